#pragma once
// Stepping through a list's rows with a pair of arrows.
#include <QtGlobal>

// One step round a list of n rows (n > 0): next from the last row goes to the first and
// previous from the first to the last; with no row chosen, next is the first row and
// previous the last.
inline qint32 steppedRow(qint32 row, int step, qint32 n) {
    if (row < 0)
        return step < 0 ? n - 1 : 0;
    return (row + step + n) % n;
}
