#pragma once
// The window-frame measures the program's own captions and layouts are drawn with:
// those of the classic Windows look at 96 dots per inch, in logical pixels. Our
// secondary windows are frameless and paint their frame and caption themselves, so
// these numbers, not the desktop's, set their geometry.

namespace sysmetrics {

enum Index {
    SM_CXBORDER = 5,
    SM_CYBORDER = 6,
    SM_CYCAPTION = 4,
    SM_CXDLGFRAME = 7,
    SM_CYDLGFRAME = 8,
    SM_CXSIZE = 30,
    SM_CYSIZE = 31,
    SM_CXFRAME = 32,
    SM_CYFRAME = 33,
    SM_CXEDGE = 45,
    SM_CYEDGE = 46,
    SM_CYSMCAPTION = 51,
    SM_CXSMSIZE = 52,
    SM_CYSMSIZE = 53,
};

// The measure in pixels; 0 for an index not listed above.
int GetSystemMetrics(int index);

} // namespace sysmetrics
