#include "core/systemmetrics.h"

namespace sysmetrics {

int GetSystemMetrics(int index) {
    switch (index) {
    case SM_CXBORDER:
    case SM_CYBORDER:
        return 1;
    case SM_CYCAPTION:
        return 19; // caption buttons 18 high plus the line under the caption
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME:
        return 3;
    case SM_CXSIZE:
    case SM_CYSIZE:
        return 18;
    case SM_CXFRAME:
    case SM_CYFRAME:
        return 4;
    case SM_CXEDGE:
    case SM_CYEDGE:
        return 2;
    case SM_CYSMCAPTION:
        return 16; // small caption buttons 15 high plus the line under the caption
    case SM_CXSMSIZE:
        return 12;
    case SM_CYSMSIZE:
        return 15;
    default:
        return 0;
    }
}

} // namespace sysmetrics
