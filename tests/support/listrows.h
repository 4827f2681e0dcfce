#pragma once
// Where a person clicks to hit a row of a list view: half way across the visible rows' area,
// in the middle of the row, counted from the row shown at the top.
#include "outside/tlist/tlist.h"

#include <QPoint>

namespace testsupport {

inline QPoint rowCentre(const outside::TList* list, int row) {
    const int h = list->rowHeight();
    return QPoint(list->viewport()->width() / 2,
                  list->headerHeight() + (row - list->topRow()) * h + h / 2);
}

} // namespace testsupport
