/*
 * A scrolling list or tree drawn by hand over a TListRows store, which keeps rows in display order
 * with a level for each row, so a row's subtree is the run up to subtreeEnd and only rows under
 * open ancestors are shown. The scroll bar's value is the shown index of the top row, and
 * painting, hit tests and key moves all convert between shown indices and row indices. Setters
 * change a row and then call changed, which also refreshes the scroll range, or repaintRows, which
 * only repaints; both do nothing while redraw is off. Keys, mouse and drags are passed on as
 * signals, and a drop itself only emits dragDrop; copyRow and insertCopy let a caller copy
 * subtrees.
 */
#include "outside/tlist/tlist.h"

#include "host/error.h"
#include "host/keys.h"
#include "host/translations.h"

#include <QCollator>
#include <QDrag>
#include <QDragEnterEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <utility>

namespace outside {
namespace {

// dragEnterEvent, dragMoveEvent and dropEvent accept only data of this format and ignore any other
// drag.
const char* const kDragMime = "application/x-talmora-tlist-row";

// Width of the +/- box column of a tree, pixels.
constexpr int kButtonColumn = 12;
// Room kept at a row's right end for the mark of a node with children of its own.
constexpr int kRowMarkRoom = 10;

} // namespace

TList::TList(QWidget* parent) : QAbstractScrollArea(parent) {
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setFocusPolicy(Qt::StrongFocus);
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    viewport()->setAutoFillBackground(false);
    verticalScrollBar()->setSingleStep(1);
    // The height follows the font plus 4 pixels until setRowHeight fixes it; changeEvent
    // recomputes it on a font change until then.
    m_rowHeight = fontMetrics().height() + 4;
    // drag(1) starts the drag through this function object rather than by calling startQtDrag
    // directly.
    m_dragStarter = [](TList* t) { t->startQtDrag(); };
    updateScrollRange();
}

TList::~TList() = default;

// ---------------------------------------------------------------------------
// Rows

void TList::clear() {
    m_rows.clear();
    m_newIndex = -1;
    m_dropTarget = -1;
    m_dropIndicator = -1;
    m_dropIndicatorOn = false;
    // -2 means no press at all, kept apart from -1, a press on no row, which a release also on no
    // row reports as itemClick(-1).
    m_pressRow = -2;
    verticalScrollBar()->setValue(0);
    changed();
}

// Walks m_insertPath, whose parts are separated by backslashes, down the tree and returns the
// deepest row it matched. The first part without a match ends the walk, so the result is its
// parent, or -1 for the top level. Example: for "A\B\C" with a top-level row A, a child B under it
// and no C under B, the result is B's row.
int TList::pathParent() const {
    const QStringList parts = m_insertPath.split(QLatin1Char('\\'), Qt::SkipEmptyParts);
    int parent = -1;
    for (const QString& part : parts) {
        // Among the children of parent (the level-0 rows for -1), the first row
        // whose text is this part.
        const int level = parent < 0 ? 0 : m_rows.at(parent).level + 1;
        const int begin = parent < 0 ? 0 : parent + 1;
        const int end = parent < 0 ? m_rows.count() : m_rows.subtreeEnd(parent);
        int found = -1;
        // Stepping by subtreeEnd visits the children of parent and skips their descendants.
        for (int r = begin; r < end; r = m_rows.subtreeEnd(r)) {
            if (m_rows.at(r).level == level && TListRows::textMatches(m_rows.at(r).text(), part)) {
                found = r;
                break;
            }
        }
        if (found < 0)
            return parent;
        parent = found;
    }
    return parent;
}

int TList::addItem(const QString& text, int parent) {
    // In path mode 2 the parent given by the caller is ignored and the insert path chooses it.
    if (m_pathMode == 2)
        parent = pathParent();
    m_newIndex = m_rows.append(text, parent);
    changed();
    return m_newIndex;
}

int TList::insertItem(const QString& text, int row) {
    m_newIndex = m_rows.insertBefore(text, row);
    changed();
    return m_newIndex;
}

void TList::removeItem(int row) {
    if (!m_rows.isValid(row))
        return;
    // end is taken before the removal, while the subtree still exists. A new-row index past the
    // subtree moves down by the subtree's size, and one inside it is dropped: removing row 4 whose
    // subtree ends at 7 turns 9 into 6 and 5 into -1.
    const int end = m_rows.subtreeEnd(row);
    if (m_rows.remove(row) > 0) {
        if (m_newIndex >= end)
            m_newIndex -= end - row;
        else if (m_newIndex >= row)
            m_newIndex = -1;
        m_dropTarget = -1;
        m_dropIndicator = -1;
        changed();
    }
}

void TList::setListIndex(int row) {
    // -1 is allowed and clears the current row; any other row out of range raises error 102.
    if (row != -1 && !m_rows.isValid(row))
        throw host::Error(host::makeErrorNumber(102),
                          QStringLiteral("(102) Index de ligne hors limites : %1").arg(row),
                          QStringLiteral("TList"));
    if (row >= 0) {
        // The closed ancestors open, and say so, as when the reader opens them: a window
        // that draws open and closed folders apart keeps its pictures right.
        QList<int> opened;
        for (int p = m_rows.parentOf(row); p >= 0; p = m_rows.parentOf(p)) {
            if (!m_rows.at(p).expanded) {
                m_rows.setExpanded(p, true);
                // Prepending puts the outermost ancestor first, so the signals below go from the
                // root downwards.
                opened.prepend(p);
            }
        }
        if (!opened.isEmpty())
            changed();
        // Passing false means a move made by the program emits no currentRowChanged; the signals
        // for the opened ancestors follow the move, so their handlers see the new current row.
        moveCurrentTo(row, false);
        for (int p : opened) {
            emit expandedChanged(p);
            emit expand(p);
        }
        return;
    }
    moveCurrentTo(row, false);
}

void TList::moveCurrentTo(int row, bool byUser) {
    const int before = m_rows.current();
    m_rows.setCurrent(row);
    if (row >= 0)
        ensureVisible(row);
    repaintRows();
    // Only a move made by the reader, and only one that changes the row, emits currentRowChanged.
    if (byUser && m_rows.current() != before)
        emit currentRowChanged(m_rows.current());
}

QString TList::itemText(int row) const {
    return m_rows.isValid(row) ? m_rows.at(row).text() : QString();
}

void TList::setItemText(int row, const QString& text) {
    if (!m_rows.isValid(row))
        return;
    m_rows.at(row).setText(text);
    repaintRows();
}

QString TList::cellValue(int row, int col) const {
    return m_rows.isValid(row) ? m_rows.at(row).cells.value(col) : QString();
}

void TList::setCellValue(int row, int col, const QString& value) {
    if (!m_rows.isValid(row) || col < 0)
        return;
    QStringList& cells = m_rows.at(row).cells;
    // Missing cells are added empty: setting column 5 of a row with two cells adds cells 2 to 4
    // empty and puts the value in cell 5.
    while (cells.size() <= col)
        cells.append(QString());
    cells[col] = value;
    repaintRows();
}

QPixmap TList::itemPicture(int row, int slot) const {
    // Slots 1 and 2 are stored at pictures[0] and pictures[1]; paintEvent draws only the first,
    // which is why setting slot 2 does not repaint.
    if (!m_rows.isValid(row) || slot < 1 || slot > 2)
        return QPixmap();
    return m_rows.at(row).pictures[slot - 1];
}

void TList::setItemPicture(int row, int slot, const QPixmap& picture) {
    if (!m_rows.isValid(row) || slot < 1 || slot > 2)
        return;
    m_rows.at(row).pictures[slot - 1] = picture;
    if (slot == 1)
        repaintRows();
}

bool TList::itemBold(int row) const {
    return m_rows.isValid(row) && m_rows.at(row).bold;
}

void TList::setItemBold(int row, bool bold) {
    if (!m_rows.isValid(row))
        return;
    m_rows.at(row).bold = bold;
    // Setting the whole row clears every per-column bold bit.
    m_rows.at(row).boldCells = 0;
    repaintRows();
}

bool TList::cellBold(int row, int col) const {
    return m_rows.isValid(row) && m_rows.at(row).cellBold(col);
}

void TList::setCellBold(int row, int col, bool bold) {
    // Per-column bold is a 32-bit mask with one bit per column, so only columns 0 to 31 can be
    // set; column 3, for example, is bit 0x8.
    if (!m_rows.isValid(row) || col < 0 || col >= 32)
        return;
    quint32& mask = m_rows.at(row).boldCells;
    mask = bold ? (mask | (1u << col)) : (mask & ~(1u << col));
    repaintRows();
}

host::ColorRef TList::itemBackColor(int row) const {
    // A row without a colour of its own reports the list's back colour.
    if (!m_rows.isValid(row) || !m_rows.at(row).backColor.isValid())
        return m_backColor;
    return host::fromQColor(m_rows.at(row).backColor);
}

void TList::setItemBackColor(int row, host::ColorRef color) {
    if (!m_rows.isValid(row))
        return;
    m_rows.at(row).backColor = host::toQColor(color);
    repaintRows();
}

void TList::clearItemBackColor(int row) {
    if (!m_rows.isValid(row))
        return;
    m_rows.at(row).backColor = QColor();
    repaintRows();
}

qint32 TList::rowData(int row) const {
    return m_rows.isValid(row) ? m_rows.at(row).rowData : 0;
}

void TList::setRowData(int row, qint32 value) {
    if (m_rows.isValid(row))
        m_rows.at(row).rowData = value;
}

QVariant TList::itemData(const QString& key, int row) const {
    return m_rows.isValid(row) ? m_rows.at(row).itemData.value(key) : QVariant();
}

void TList::setItemData(const QString& key, int row, const QVariant& value) {
    if (m_rows.isValid(row))
        m_rows.at(row).itemData.insert(key, value);
}

bool TList::itemDataExists(const QString& key, int row) const {
    return m_rows.isValid(row) && m_rows.at(row).itemData.contains(key);
}

int TList::findItemData(const QString& key, const QVariant& value, int first, int last) const {
    return m_rows.findData(key, value, first, last);
}

int TList::findText(const QString& text, int first) const {
    return m_rows.findText(text, first);
}

int TList::itemLevel(int row) const {
    return m_rows.isValid(row) ? m_rows.at(row).level : 0;
}

int TList::parentIndex(int row) const {
    return m_rows.parentOf(row);
}

bool TList::expanded(int row) const {
    return m_rows.isValid(row) && m_rows.at(row).expanded;
}

void TList::setExpanded(int row, bool on) {
    // Returning early when nothing changes means expandedChanged is emitted only on a real change.
    if (!m_rows.isValid(row) || m_rows.at(row).expanded == on)
        return;
    m_rows.setExpanded(row, on);
    // A selection hidden by the closing moves up to the closed row.
    if (!on && m_rows.current() > row && m_rows.current() < m_rows.subtreeEnd(row))
        m_rows.setCurrent(row);
    changed();
    emit expandedChanged(row);
}

int TList::rowStyle(int row) const {
    return m_rows.isValid(row) ? m_rows.at(row).rowStyle : 0;
}

void TList::setRowStyle(int row, int style) {
    if (m_rows.isValid(row))
        m_rows.at(row).rowStyle = style;
}

int TList::rowFlag(int row) const {
    return m_rows.isValid(row) ? m_rows.at(row).rowFlag : 0;
}

void TList::setRowFlag(int row, int flag) {
    if (!m_rows.isValid(row))
        return;
    m_rows.at(row).rowFlag = flag;
    repaintRows();
}

void TList::setSortMode(int mode) {
    m_sortMode = mode;
    // Only mode 2 sorts at once.
    if (mode == 2)
        sort();
}

void TList::sort() {
    // Siblings are ordered by their "sortkey" item data, compared without case under French
    // collation; a row without the key sorts as an empty string.
    QCollator collator{host::frenchLocale()};
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    const QString key = QStringLiteral("sortkey");
    m_rows.sortSiblings([&](const TListRow& a, const TListRow& b) {
        return collator.compare(a.itemData.value(key).toString(),
                                b.itemData.value(key).toString()) < 0;
    });
    // The sort moves rows, so the index of the last added row no longer holds.
    m_newIndex = -1;
    changed();
}

// ---------------------------------------------------------------------------
// View

void TList::setRedraw(bool on) {
    if (m_redraw == on)
        return;
    m_redraw = on;
    // While updates are off nothing is painted; changed on re-enabling catches up on the scroll
    // range and the picture missed meanwhile.
    viewport()->setUpdatesEnabled(on);
    if (on)
        changed();
}

void TList::setScrollBars(int mode) {
    m_scrollBars = mode;
    // Mode 0 hides the scroll bar; any other mode shows it as needed.
    setVerticalScrollBarPolicy(mode == 0 ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
    updateScrollRange();
}

int TList::topRow() const {
    return m_rows.shownRow(verticalScrollBar()->value());
}

void TList::setTopRow(int row) {
    int r = row;
    // A hidden row gives way to its nearest shown ancestor; with none, the list scrolls to the
    // top.
    while (r >= 0 && !m_rows.isShown(r))
        r = m_rows.parentOf(r);
    const int k = r < 0 ? 0 : m_rows.shownIndex(r);
    // The range is refreshed before the value is set, so a stale, shorter range cannot clamp it.
    updateScrollRange();
    verticalScrollBar()->setValue(k);
    repaintRows();
}

void TList::ensureVisible(int row) {
    const int k = m_rows.shownIndex(row);
    if (k < 0)
        return;
    updateScrollRange();
    const int top = verticalScrollBar()->value();
    const int areaHeight = viewport()->height() - m_headerHeight;
    // A list without its own scroll bar counts a row cut at the bottom as shown.
    const int fit = m_scrollBars == 0 ? std::max(1, (areaHeight + m_rowHeight - 1) / m_rowHeight)
                                      : visibleRows();
    // A row above the view becomes the top row; one below it becomes the last row that fits.
    if (k < top)
        verticalScrollBar()->setValue(k);
    else if (k >= top + fit)
        verticalScrollBar()->setValue(k - fit + 1);
}

void TList::setRowHeight(int px) {
    if (px <= 0)
        return;
    // The height counts as set even when it is unchanged, so later font changes no longer reset
    // it.
    m_rowHeightSet = true;
    if (m_rowHeight == px)
        return;
    m_rowHeight = px;
    changed();
}

void TList::setHeaderHeight(int px) {
    m_headerHeight = std::max(0, px);
    changed();
}

void TList::setColumnHeader(int col, const QString& text) {
    m_headers.insert(col, text);
    repaintRows();
}

int TList::columnWidth(int col) const {
    const auto it = m_colWidths.constFind(col);
    if (it != m_colWidths.constEnd())
        return *it;
    // An unset column 0 takes the viewport width left by the set columns after it, and any other
    // unset column is 100 pixels: with a width of 400 and column 1 set to 150, column 0 is 250.
    if (col != 0)
        return 100;
    int others = 0;
    for (auto w = m_colWidths.constBegin(); w != m_colWidths.constEnd(); ++w)
        if (w.key() > 0)
            others += *w;
    return std::max(0, viewport()->width() - others);
}

void TList::setColumnWidth(int col, int px) {
    if (col < 0)
        return;
    m_colWidths.insert(col, std::max(0, px));
    repaintRows();
}

int TList::columnLeft(int col) const {
    int x = 0;
    for (int c = 0; c < col; ++c)
        x += columnWidth(c);
    return x;
}

int TList::columnAt(int x) const {
    int left = 0;
    // Only 32 columns are checked; a point past all of them counts as column 0.
    for (int c = 0; c < 32; ++c) {
        const int w = columnWidth(c);
        if (x < left + w)
            return c;
        left += w;
    }
    return 0;
}

int TList::visibleRows() const {
    // Only whole rows count, and never fewer than one.
    return std::max(1, (viewport()->height() - m_headerHeight) / std::max(1, m_rowHeight));
}

void TList::setIndent(int px) {
    m_indent = std::max(0, px);
    repaintRows();
}

QPoint TList::toControl(const QPoint& viewportPos) const {
    return viewport()->mapTo(this, viewportPos);
}

int TList::rowAtPoint(const QPoint& p) const {
    const QPoint v = viewport()->mapFrom(this, p);
    if (v.x() < 0 || v.x() >= viewport()->width() || v.y() < m_headerHeight ||
        v.y() >= viewport()->height())
        return -1;
    // p is in control coordinates. Example: with a 20-pixel header, 18-pixel rows and scroll value
    // 10, viewport y 60 is shown index 10 + 40 / 18 = 12.
    const int k = verticalScrollBar()->value() + (v.y() - m_headerHeight) / m_rowHeight;
    return m_rows.shownRow(k);
}

void TList::setBackColor(host::ColorRef c) {
    m_backColor = c;
    repaintRows();
}
void TList::setForeColor(host::ColorRef c) {
    m_foreColor = c;
    repaintRows();
}
void TList::setSelBackColor(host::ColorRef c) {
    m_selBackColor = c;
    repaintRows();
}
void TList::setSelForeColor(host::ColorRef c) {
    m_selForeColor = c;
    repaintRows();
}
void TList::setGridColor(host::ColorRef c) {
    m_gridColor = c;
    repaintRows();
}
void TList::setMaskColor(host::ColorRef c) {
    m_maskColor = c;
    // The cached masked copies depend on the mask colour, so they are dropped when it changes.
    m_maskedCache.clear();
    repaintRows();
}
void TList::setUseMaskColor(bool on) {
    m_useMask = on;
    repaintRows();
}

void TList::setToolTipText(const QString& text) {
    setToolTip(text);
    viewport()->setToolTip(text);
}

QPixmap TList::shownPicture(const QPixmap& p) const {
    if (!m_useMask || p.isNull())
        return p;
    // The cache is keyed by the pixmap's cacheKey, so each picture is masked once and then reused.
    auto it = m_maskedCache.find(p.cacheKey());
    if (it == m_maskedCache.end()) {
        QPixmap masked = p;
        masked.setMask(p.createMaskFromColor(host::toQColor(m_maskColor)));
        it = m_maskedCache.insert(p.cacheKey(), masked);
    }
    return *it;
}

void TList::changed() {
    if (!m_redraw)
        return;
    updateScrollRange();
    viewport()->update();
}

void TList::repaintRows() {
    if (m_redraw)
        viewport()->update();
}

void TList::updateScrollRange() {
    QScrollBar* sb = verticalScrollBar();
    const int fit = visibleRows();
    const int max = std::max(0, m_rows.shownCount() - fit);
    sb->setRange(0, max);
    sb->setPageStep(fit);
}

// Rows are drawn from the scroll bar's value, so a scroll only repaints instead of moving pixels.
void TList::scrollContentsBy(int, int) {
    viewport()->update();
}

void TList::resizeEvent(QResizeEvent* e) {
    QAbstractScrollArea::resizeEvent(e);
    // visibleRows depends on the viewport height, so the range changes with the size.
    updateScrollRange();
}

void TList::changeEvent(QEvent* e) {
    if (e->type() == QEvent::FontChange && !m_rowHeightSet) {
        m_rowHeight = fontMetrics().height() + 4;
        changed();
    }
    QAbstractScrollArea::changeEvent(e);
}

int TList::contentLeft(int row) const {
    // Example: indent 16, level 2, in a tree: 2 + 32 + 12 = 46 pixels.
    return 2 + m_rows.at(row).level * m_indent + (m_rows.isTree() ? kButtonColumn : 0);
}

QRect TList::expandBox(int row) const {
    const int k = m_rows.shownIndex(row) - verticalScrollBar()->value();
    const int top = m_headerHeight + k * m_rowHeight;
    const int x = 2 + m_rows.at(row).level * m_indent;
    // A 9-by-9 box centred vertically in the row, inside the 12-pixel column before the content.
    return QRect(x, top + (m_rowHeight - 9) / 2, 9, 9);
}

void TList::paintEvent(QPaintEvent*) {
    QPainter p(viewport());
    const int w = viewport()->width();
    const int h = viewport()->height();
    p.fillRect(0, 0, w, h, host::toQColor(m_backColor));

    const QFont plain = font();
    QFont bold = plain;
    bold.setBold(true);
    const QColor fore = host::toQColor(m_foreColor);
    const QColor grid = host::toQColor(m_gridColor);

    if (m_headerHeight > 0) {
        p.setFont(plain);
        p.setPen(fore);
        for (int c = 0, x = 0; x < w && c < 32; x += columnWidth(c), ++c) {
            const int cw = columnWidth(c);
            const QString text = m_headers.value(c);
            if (!text.isEmpty())
                p.drawText(QRect(x + 3, 0, std::max(0, cw - 6), m_headerHeight),
                           Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, text);
            if (c > 0)
                p.fillRect(x, 0, 1, m_headerHeight, grid);
        }
        p.fillRect(0, m_headerHeight - 1, w, 1, grid);
    }

    const bool tree = m_rows.isTree();
    const int top = verticalScrollBar()->value();
    const int current = m_rows.current();
    // The clip keeps rows from drawing over the header.
    p.setClipRect(0, m_headerHeight, w, std::max(0, h - m_headerHeight));
    for (int k = top, y = m_headerHeight; y < h; ++k, y += m_rowHeight) {
        const int r = m_rows.shownRow(k);
        if (r < 0)
            break;
        const TListRow& row = m_rows.at(r);
        const bool selected = r == current;
        const QColor back = selected                  ? host::toQColor(m_selBackColor)
                            : row.backColor.isValid() ? row.backColor
                                                      : host::toQColor(m_backColor);
        const QColor text = selected ? host::toQColor(m_selForeColor) : fore;
        p.fillRect(0, y, w, m_rowHeight, back);

        if (tree && m_rows.hasChildren(r)) {
            const QRect box = expandBox(r);
            p.setPen(fore);
            p.drawRect(box.adjusted(0, 0, -1, -1));
            p.fillRect(box.left() + 2, box.center().y(), 5, 1, fore);
            // The horizontal bar is always drawn and the vertical one only for a closed node,
            // giving + when closed and - when open.
            if (!row.expanded)
                p.fillRect(box.center().x(), box.top() + 2, 1, 5, fore);
        }

        int x = contentLeft(r);
        const QPixmap pic = shownPicture(row.pictures[0]);
        if (!pic.isNull()) {
            const QSize ps = pic.deviceIndependentSize().toSize();
            p.drawPixmap(x, y + (m_rowHeight - ps.height()) / 2, pic);
            x += ps.width() + 3;
        } else {
            // Without a picture the text starts one pixel further in.
            x += 1;
        }

        // A text longer than the part of its cell in view ends with « … » there, at the
        // list's edge or before the row's mark, rather than cut in the middle of a letter.
        const int shownRight = w - 2 - (row.rowFlag == 1 ? kRowMarkRoom : 0);
        int colLeft = 0;
        for (int c = 0; c < row.cells.size() && colLeft < w; ++c) {
            const int cw = columnWidth(c);
            // Column 0's text starts after the indent, box and picture; other columns start 3
            // pixels inside their own left edge.
            const int textLeft = c == 0 ? x : colLeft + 3;
            const QRect cell(textLeft, y, std::max(0, colLeft + cw - textLeft - 2), m_rowHeight);
            // shown is the cell cut back to shownRight, and the text is elided to its width.
            const QRect shown(textLeft, y,
                              std::max(0, std::min(cell.right() + 1, shownRight) - textLeft),
                              m_rowHeight);
            p.save();
            p.setClipRect(cell.intersected(QRect(0, m_headerHeight, w, h - m_headerHeight)));
            p.setFont(row.cellBold(c) ? bold : plain);
            p.setPen(text);
            const QString elided =
                p.fontMetrics().elidedText(row.cells[c], Qt::ElideRight, shown.width());
            p.drawText(shown, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, elided);
            p.restore();
            colLeft += cw;
        }
        if (row.rowFlag == 1) {
            // A small triangle pointing right: the node has children of its own.
            const int cx = w - 8;
            const int cy = y + m_rowHeight / 2;
            // Four one-pixel columns of heights 7, 5, 3 and 1, centred on cy, form the triangle.
            for (int i = 0; i < 4; ++i)
                p.fillRect(cx + i, cy - 3 + i, 1, 7 - 2 * i, text);
        }
    }

    if (m_dropIndicatorOn) {
        // An indicator on no row (-1) is drawn below the last shown row; a row hidden inside a
        // closed subtree has no shown index and draws nothing.
        int k = m_dropIndicator >= 0 ? m_rows.shownIndex(m_dropIndicator) : m_rows.shownCount();
        if (k >= 0) {
            const int y = m_headerHeight + (k - top) * m_rowHeight;
            p.fillRect(0, std::max(m_headerHeight, y - 1), w, 2, fore);
        }
    }
}

// ---------------------------------------------------------------------------
// Keys

void TList::keyPressEvent(QKeyEvent* e) {
    int vk = host::virtualKey(e);
    if (vk != 0) {
        // During keyDown, m_keyRepeats says whether this press is a repeat; the exchange and
        // restore keep the value of an outer key event.
        const bool outer = std::exchange(m_keyRepeats, m_repeats.repeats(e));
        emit keyDown(vk, host::shiftState(e->modifiers()));
        m_keyRepeats = outer;
        if (vk == 0) {
            e->accept();
            return;
        }
    }
    // Return, Enter, Escape and Backspace map to 13, 27 and 8; any other key gives the first
    // character of its text only when that character is 32 or above, so control characters emit no
    // keyPress.
    int ascii = 0;
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        ascii = 13;
        break;
    case Qt::Key_Escape:
        ascii = 27;
        break;
    case Qt::Key_Backspace:
        ascii = 8;
        break;
    default:
        if (!e->text().isEmpty() && e->text().at(0).unicode() >= 32)
            ascii = e->text().at(0).unicode();
        break;
    }
    if (ascii != 0) {
        emit keyPress(ascii);
        if (ascii == 0) {
            e->accept();
            return;
        }
    }

    const int cur = m_rows.current();
    const int k = cur >= 0 ? m_rows.shownIndex(cur) : -1;
    const int n = m_rows.shownCount();
    const int page = visibleRows();
    // Moves work on shown indices; -2 means no move. With no current row, Up and Down go to the
    // first row, and PageUp gives 0 since k - page is negative.
    int target = -2;
    switch (e->key()) {
    case Qt::Key_Up:
        target = k < 0 ? 0 : std::max(0, k - 1);
        break;
    case Qt::Key_Down:
        target = k < 0 ? 0 : std::min(n - 1, k + 1);
        break;
    case Qt::Key_PageUp:
        target = std::max(0, k - page);
        break;
    case Qt::Key_PageDown:
        target = std::min(n - 1, std::max(k, 0) + page);
        break;
    case Qt::Key_Home:
        target = 0;
        break;
    case Qt::Key_End:
        target = n - 1;
        break;
    case Qt::Key_Left:
        // Left closes an open node and otherwise goes to the parent; Right only opens a node and
        // never steps into its children.
        if (cur >= 0 && m_rows.hasChildren(cur) && m_rows.at(cur).expanded)
            toggle(cur, false);
        else if (m_rows.parentOf(cur) >= 0)
            moveCurrentTo(m_rows.parentOf(cur), true);
        e->accept();
        return;
    case Qt::Key_Right:
        if (cur >= 0 && m_rows.hasChildren(cur) && !m_rows.at(cur).expanded)
            toggle(cur, true);
        e->accept();
        return;
    default:
        QAbstractScrollArea::keyPressEvent(e);
        return;
    }
    // An empty list gives n - 1 = -1 for Down and End, so nothing moves.
    if (n > 0 && target >= 0)
        moveCurrentTo(m_rows.shownRow(target), true);
    e->accept();
}

void TList::keyReleaseEvent(QKeyEvent* e) {
    // Every release goes to the repeat tracker first; auto-repeat releases then emit no keyUp.
    m_repeats.released(e);
    if (e->isAutoRepeat())
        return;
    int vk = host::virtualKey(e);
    if (vk != 0)
        emit keyUp(vk, host::shiftState(e->modifiers()));
    e->accept();
}

void TList::toggle(int row, bool open) {
    // setExpanded emits expandedChanged only on a real change, but expand or collapse is emitted
    // on every call.
    setExpanded(row, open);
    if (open)
        emit expand(row);
    else
        emit collapse(row);
}

// ---------------------------------------------------------------------------
// Mouse

void TList::mousePressEvent(QMouseEvent* e) {
    const QPoint pos = toControl(e->position().toPoint());
    const int button = host::vbButton(e->button());
    const int shift = host::shiftState(e->modifiers());
    m_afterDoubleClick = false;
    m_pressRow = -2;
    const QPoint v = e->position().toPoint();
    // A header click reports row 0, and cellDblClick numbers data rows from 1, so 0 always names
    // the header.
    if (m_headerHeight > 0 && v.y() >= 0 && v.y() < m_headerHeight) {
        emit mouseDown(button, shift, pos.x(), pos.y());
        emit cellClick(TListCell{0, columnAt(v.x())}, button);
        return;
    }
    const int row = rowAtPoint(pos);
    // A click on the box toggles the node without moving the current row and leaves m_pressRow at
    // -2, so no itemClick follows.
    if (row >= 0 && m_rows.hasChildren(row) && m_rows.isTree() && expandBox(row).contains(v)) {
        toggle(row, !m_rows.at(row).expanded);
        emit mouseDown(button, shift, pos.x(), pos.y());
        return;
    }
    // Only button numbers 1 and 2 move the current row; any press still records the row for
    // itemClick.
    if (row >= 0 && (button == 1 || button == 2))
        moveCurrentTo(row, true);
    m_pressRow = row;
    emit mouseDown(button, shift, pos.x(), pos.y());
}

void TList::mouseMoveEvent(QMouseEvent* e) {
    const QPoint pos = toControl(e->position().toPoint());
    emit mouseMove(host::vbButtons(e->buttons()), host::shiftState(e->modifiers()), pos.x(),
                   pos.y());
}

void TList::mouseReleaseEvent(QMouseEvent* e) {
    const QPoint pos = toControl(e->position().toPoint());
    const int button = host::vbButton(e->button());
    emit mouseUp(button, host::shiftState(e->modifiers()), pos.x(), pos.y());
    const int pressed = m_pressRow;
    m_pressRow = -2;
    // The release that ends a double click gives no itemClick.
    if (m_afterDoubleClick) {
        m_afterDoubleClick = false;
        return;
    }
    if (pressed != -2 && rowAtPoint(pos) == pressed)
        emit itemClick(pressed, button);
}

void TList::mouseDoubleClickEvent(QMouseEvent* e) {
    const QPoint v = e->position().toPoint();
    m_afterDoubleClick = true;
    m_pressRow = -2;
    emit dblClick();
    const int row = rowAtPoint(toControl(v));
    if (row >= 0)
        emit cellDblClick(TListCell{row + 1, columnAt(v.x())});
}

// ---------------------------------------------------------------------------
// Drag and drop

int TList::copyRow(int row) {
    if (!m_rows.isValid(row))
        return 0;
    // Copies are kept under increasing handles from 1 until releaseCopy; 0 answers an invalid row.
    m_copies[++m_lastCopy] = m_rows.copy(row);
    return m_lastCopy;
}

void TList::releaseCopy(int handle) {
    m_copies.erase(handle);
}

int TList::insertCopy(int handle, int beforeRow) {
    const auto it = m_copies.find(handle);
    if (it == m_copies.end())
        return -1;
    // The copy stays stored after insertion, so the same handle can be inserted again.
    m_newIndex = m_rows.insertCopy(it->second, beforeRow);
    changed();
    return m_newIndex;
}

void TList::drag(int action) {
    if (action == 1 && m_dragStarter)
        m_dragStarter(this);
}

void TList::startQtDrag() {
    auto* d = new QDrag(this);
    auto* mime = new QMimeData;
    // The data carries the current row's index as decimal text; dropEvent does not read it and
    // only emits dragDrop.
    mime->setData(QString::fromLatin1(kDragMime), QByteArray::number(m_rows.current()));
    d->setMimeData(mime);
    if (!m_dragIcon.isNull())
        d->setPixmap(m_dragIcon);
    // exec returns when the drag ends, and only then is the indicator turned off.
    d->exec(Qt::MoveAction);
    m_dropIndicatorOn = false;
    repaintRows();
}

void TList::dragOverFeedback(int x, int y, int state) {
    // State 1, the one dragLeaveEvent passes to dragOver, hides the indicator; other states move
    // it.
    if (state == 1) {
        m_dropIndicatorOn = false;
        repaintRows();
        return;
    }
    const QPoint v = viewport()->mapFrom(this, QPoint(x, y));
    // Near the top or bottom edge the list scrolls by a row, so a drop can reach any row.
    if (v.y() < m_headerHeight + m_rowHeight / 2)
        verticalScrollBar()->setValue(verticalScrollBar()->value() - 1);
    else if (v.y() > viewport()->height() - m_rowHeight / 2)
        verticalScrollBar()->setValue(verticalScrollBar()->value() + 1);
    // Below the last row this is -1, which paintEvent draws after the last shown row.
    m_dropIndicator = rowAtPoint(QPoint(x, y));
    m_dropIndicatorOn = true;
    repaintRows();
}

void TList::dropHitTest(int x, int y) {
    m_dropTarget = rowAtPoint(QPoint(x, y));
}

void TList::dragEnterEvent(QDragEnterEvent* e) {
    if (!e->mimeData()->hasFormat(QString::fromLatin1(kDragMime))) {
        e->ignore();
        return;
    }
    e->acceptProposedAction();
    const QPoint pos = toControl(e->position().toPoint());
    // x and y are in control coordinates; state 0 marks the entry and dragMoveEvent passes 2.
    emit dragOver(pos.x(), pos.y(), 0);
}

void TList::dragMoveEvent(QDragMoveEvent* e) {
    if (!e->mimeData()->hasFormat(QString::fromLatin1(kDragMime))) {
        e->ignore();
        return;
    }
    e->acceptProposedAction();
    const QPoint pos = toControl(e->position().toPoint());
    emit dragOver(pos.x(), pos.y(), 2);
}

void TList::dragLeaveEvent(QDragLeaveEvent*) {
    emit dragOver(-1, -1, 1);
    m_dropIndicatorOn = false;
    repaintRows();
}

void TList::dropEvent(QDropEvent* e) {
    if (!e->mimeData()->hasFormat(QString::fromLatin1(kDragMime))) {
        e->ignore();
        return;
    }
    e->acceptProposedAction();
    m_dropIndicatorOn = false;
    const QPoint pos = toControl(e->position().toPoint());
    emit dragDrop(pos.x(), pos.y());
    repaintRows();
}

} // namespace outside
