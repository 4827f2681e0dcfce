/*
 * Shows a bound document list as rows of a grid: whole, or, past kWholeListLimit entries, as a
 * window of rows beside the control's own scroll bar. setDocList picks the mode, and setVirtual
 * binds the same list again for the new mode. FillFromTop builds or shifts the window; the scroll
 * bar's value, growing resizes and row height changes drive it. m_top (entry in grid row 0) and
 * m_selected (selected entry) map rows to entries as entry = m_top + grid row. Setters record
 * their property names, and reading a layout clears that record.
 */
#include "listcontrols/tlmvirtuallist.h"

#include "core/mainmodule.h"
#include "host/error.h"
#include "host/units.h"
#include "outside/library/document.h"
#include "outside/library/documentlist.h"
#include "outside/tlist/tlist.h"

#include <QCoreApplication>
#include <QEvent>
#include <QResizeEvent>
#include <QScrollBar>
#include <QStyle>

#include <algorithm>

namespace {

// The grid draws each row this many twips taller than the row height it is given
// (its separating space), and the window arithmetic counts it.
constexpr int kRowGapTwips = 30;

// The grid's row height in pixels for a row height in twips.
int gridRowPixels(int twips) {
    // Example: at 15 twips per pixel a 270-twip row gives (270 + 30) / 15 = 20 pixels. The floor
    // of 1 keeps a tiny height from giving a zero-pixel row.
    return std::max(1, host::roundHalfEven(double(twips + kRowGapTwips) / host::twipsPerPixelY()));
}

} // namespace

// Builds the grid and a hidden scroll bar and routes focus to the grid. The click and key handlers
// run inside host::guarded.
tlmVirtualList::tlmVirtualList(QWidget* parent) : QWidget(parent) {
    m_grid = new outside::TList(this);
    m_grid->setObjectName(QStringLiteral("List1"));
    m_vScroll = new QScrollBar(Qt::Vertical, this);
    m_vScroll->setObjectName(QStringLiteral("vScroll"));
    m_vScroll->setMinimum(0);
    m_vScroll->setSingleStep(1);
    m_vScroll->hide();
    setFocusProxy(m_grid);

    m_grid->setAppendFlag(true);
    m_grid->setUseMaskColor(true);
    m_grid->setMaskColor(0);
    m_grid->setLeftMargin(300);
    // The grid starts from the default m_rowHeight of 270 twips, the same default ReadProperties
    // uses.
    m_grid->setRowHeight(gridRowPixels(m_rowHeight));
    // Lets eventFilter take wheel turns in virtual mode.
    m_grid->viewport()->installEventFilter(this);

    connect(m_grid, &outside::TList::itemClick, this,
            [this](int row, int flag) { host::guarded([&] { onGridItemClick(row, flag); }); });
    connect(m_grid, &outside::TList::cellClick, this, [this](outside::TListCell cell, int button) {
        host::guarded([&] { onGridCellClick(cell, button); });
    });
    connect(m_grid, &outside::TList::keyDown, this,
            [this](int& key, int shift) { host::guarded([&] { onGridKeyDown(key, shift); }); });
    connect(m_grid, &outside::TList::currentRowChanged, this,
            [this](int row) { onGridRowChanged(row); });
    connect(m_vScroll, &QScrollBar::valueChanged, this, [this](int v) { onScroll(v); });

    // Starts in whole-list mode with no list: setVirtual binds the null list, which clears the
    // grid and returns early. The names it records ("Virtual", "DocList") are then dropped, so a
    // new control reports no changes.
    setVirtual(false);
    m_changed.clear();
}

tlmVirtualList::~tlmVirtualList() = default;

// Records each name once, in the order of its first change, but emits propertyChanged on every
// call.
void tlmVirtualList::PropertyChanged(const QString& name) {
    if (!m_changed.contains(name))
        m_changed.append(name);
    emit propertyChanged(name);
}

void tlmVirtualList::InitProperties() {
    // -1 differs from 0, so setId(0) does not return early and the grid receives controlId 0.
    m_id = -1;
    setId(0);
    m_changed.clear();
}

// ---------------------------------------------------------------------------
// Properties

void tlmVirtualList::setId(qint32 value) {
    if (value == m_id)
        return;
    m_id = value;
    PropertyChanged(QStringLiteral("ID"));
    // The id is mirrored on the grid as the dynamic property "controlId".
    m_grid->setProperty("controlId", value);
}

QFont tlmVirtualList::Font() const {
    return m_grid->font();
}
void tlmVirtualList::setFont(const QFont& f) {
    m_grid->setFont(f);
    PropertyChanged(QStringLiteral("Font"));
}

host::ColorRef tlmVirtualList::GridColor() const {
    return m_grid->gridColor();
}
void tlmVirtualList::setGridColor(host::ColorRef c) {
    m_grid->setGridColor(c);
    PropertyChanged(QStringLiteral("GridColor"));
}

host::ColorRef tlmVirtualList::BackColor() const {
    return m_grid->backColor();
}
void tlmVirtualList::setBackColor(host::ColorRef c) {
    m_grid->setBackColor(c);
    // The one colour is set as both the grid's back colour and its grid back colour.
    m_grid->setGridBackColor(c);
    PropertyChanged(QStringLiteral("BackColor"));
}

host::ColorRef tlmVirtualList::ForeColor() const {
    return m_grid->foreColor();
}
void tlmVirtualList::setForeColor(host::ColorRef c) {
    m_grid->setForeColor(c);
    PropertyChanged(QStringLiteral("ForeColor"));
}

host::ColorRef tlmVirtualList::SelBackColor() const {
    return m_grid->selBackColor();
}
void tlmVirtualList::setSelBackColor(host::ColorRef c) {
    m_grid->setSelBackColor(c);
    PropertyChanged(QStringLiteral("SelBackColor"));
}

host::ColorRef tlmVirtualList::SelForeColor() const {
    return m_grid->selForeColor();
}
void tlmVirtualList::setSelForeColor(host::ColorRef c) {
    m_grid->setSelForeColor(c);
    PropertyChanged(QStringLiteral("SelForeColor"));
}

qint32 tlmVirtualList::ListCount() const {
    return m_list ? m_list->Count() : 0;
}

void tlmVirtualList::setRowHeight(qint16 twips) {
    if (twips == m_rowHeight || twips <= 0)
        return;
    // Clearing leaves the grid with no rows, so FillFromTop takes its whole-refill branch and
    // rebuilds every row at the new height from the present top entry.
    m_grid->clear();
    m_rowHeight = twips;
    m_grid->setRowHeight(gridRowPixels(twips));
    PropertyChanged(QStringLiteral("RowHeight"));
    FillFromTop(m_top);
}

void tlmVirtualList::setHasIcon(bool on) {
    if (on == m_hasIcon)
        return;
    m_hasIcon = on;
    PropertyChanged(QStringLiteral("HasIcon"));
    host::guarded([&] {
        // Grid row k holds entry m_top + k, so its picture comes from that entry's type. Turning
        // icons off sets an empty pixmap, and slot 2 copies slot 1.
        for (int k = 0; k < m_grid->listCount(); ++k) {
            const QPixmap pic = on ? GetResPicture(m_list->ItemType(m_top + k)) : QPixmap();
            m_grid->setItemPicture(k, 1, pic);
            m_grid->setItemPicture(k, 2, m_grid->itemPicture(k, 1));
        }
    });
}

void tlmVirtualList::setAutoSelect(bool on) {
    // There is no equality check, so each write records "AutoSelect" as changed.
    m_autoSelect = on;
    PropertyChanged(QStringLiteral("AutoSelect"));
}

host::ColorRef tlmVirtualList::IconMaskColor() const {
    return m_grid->maskColor();
}
void tlmVirtualList::setIconMaskColor(host::ColorRef c) {
    // Setting a mask colour also turns mask use on.
    m_grid->setUseMaskColor(true);
    m_grid->setMaskColor(c);
    PropertyChanged(QStringLiteral("IconMaskColor"));
}

std::shared_ptr<outside::Document> tlmVirtualList::SelectedDocument() const {
    const qint32 i = ListIndex();
    if (!m_list || i < 0)
        return nullptr;
    return m_list->Item(i);
}

qint16 tlmVirtualList::LeftMargin() const {
    // The grid's margin is rounded half to even to fit a qint16.
    return static_cast<qint16>(host::roundHalfEven(m_grid->leftMargin()));
}
void tlmVirtualList::setLeftMargin(qint16 v) {
    m_grid->setLeftMargin(v);
    PropertyChanged(QStringLiteral("LeftMargin"));
}

void tlmVirtualList::setBoldIfContext(bool on) {
    if (on == m_bold)
        return;
    host::guarded([&] {
        // Rows already shown are restyled here, bold when the entry's ItemContext is not -1.
        // m_bold is set afterwards, and setRow reads it for rows added later.
        for (int k = 0; k < m_grid->listCount(); ++k) {
            const bool bold = on && m_list && m_list->ItemContext(m_top + k) != -1;
            m_grid->setItemBold(k, bold);
        }
    });
    m_bold = on;
}

// ---------------------------------------------------------------------------
// Layout

void tlmVirtualList::ReadProperties(const host::PropertyBag& bag) {
    // The font is stored as QFont::toString text; an empty or missing value keeps the widget's
    // font.
    const QString font = bag.readString(QStringLiteral("Font"), QString());
    QFont f = QWidget::font();
    if (!font.isEmpty())
        f.fromString(font);
    m_grid->setFont(f);
    // Each setter gets the same default that WriteProperties uses, so a layout storing nothing
    // rebuilds the default control.
    setBackColor(bag.readColor(QStringLiteral("BackColor"), 255));
    setForeColor(bag.readColor(QStringLiteral("ForeColor"), 255));
    setSelBackColor(bag.readColor(QStringLiteral("SelBackColor"), 255));
    setSelForeColor(bag.readColor(QStringLiteral("SelForeColor"), 255));
    setGridColor(bag.readColor(QStringLiteral("GridColor"), 255));
    setRowHeight(static_cast<qint16>(bag.readInt(QStringLiteral("RowHeight"), 270)));
    setHasIcon(bag.readBool(QStringLiteral("HasIcon"), false));
    setIconMaskColor(bag.readColor(QStringLiteral("IconMaskColor"), 0));
    setAutoSelect(bag.readBool(QStringLiteral("AutoSelect"), true));
    // The margin goes straight to the grid, without recording a change.
    m_grid->setLeftMargin(bag.readInt(QStringLiteral("LeftMargin"), 300));
    setId(bag.readInt(QStringLiteral("ID"), 0));
    setBoldIfContext(bag.readBool(QStringLiteral("BoldIfContext"), false));
    // Reading a layout is not a change: the names recorded by the setters above are dropped.
    m_changed.clear();
}

void tlmVirtualList::WriteProperties(host::PropertyBag& bag) const {
    // Each value is written with the same default ReadProperties falls back to.
    bag.write(QStringLiteral("Font"), Font().toString(), QWidget::font().toString());
    bag.write(QStringLiteral("BackColor"), BackColor(), 255u);
    bag.write(QStringLiteral("ForeColor"), ForeColor(), 255u);
    bag.write(QStringLiteral("SelBackColor"), SelBackColor(), 255u);
    bag.write(QStringLiteral("SelForeColor"), SelForeColor(), 255u);
    bag.write(QStringLiteral("GridColor"), GridColor(), 255u);
    bag.write(QStringLiteral("RowHeight"), int(m_rowHeight), 270);
    bag.write(QStringLiteral("HasIcon"), m_hasIcon, false);
    bag.write(QStringLiteral("IconMaskColor"), IconMaskColor(), 0u);
    bag.write(QStringLiteral("AutoSelect"), m_autoSelect, true);
    bag.write(QStringLiteral("LeftMargin"), int(LeftMargin()), 300);
    bag.write(QStringLiteral("ID"), m_id, 0);
    bag.write(QStringLiteral("BoldIfContext"), m_bold, false);
}

int tlmVirtualList::scrollWidth() const {
    // The style's scroll bar width is used both to narrow the grid and to place the bar at the
    // right edge.
    return style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_vScroll);
}

double tlmVirtualList::gridHeightTwips() const {
    // The grid always takes the control's inner height; reading the control's own
    // height also holds before a hidden control has laid out its children.
    return double(height()) * host::twipsPerPixelY();
}

void tlmVirtualList::layoutChildren() {
    const int w = width();
    const int h = height();
    // In virtual mode the grid leaves the bar's width free on the right; otherwise it takes the
    // full width.
    const int gridWidth = m_virtual ? std::max(0, w - scrollWidth()) : w;
    m_grid->setGeometry(0, 0, gridWidth, h);
    // Column 0 is the control's width plus 10 twips, in pixels. At 400 pixels and 15 twips per
    // pixel, (6000 + 10) / 15 = 400.67 rounds to 401.
    m_grid->setColumnWidth(
        0, host::roundHalfEven((double(w) * host::twipsPerPixelX() + 10) / host::twipsPerPixelX()));
    // Runs before the bar is placed: for the new height it may show or hide the bar and resize the
    // grid.
    updateScrollRange();
    m_vScroll->setGeometry(std::max(0, w - scrollWidth()), 0, scrollWidth(), h);
    // Raised so the bar paints over the grid where they overlap.
    m_vScroll->raise();
}

void tlmVirtualList::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    layoutChildren();
    // Only growth refills: a taller grid has room for more rows, while a shorter one keeps its
    // extra rows below the edge. m_lastGridHeight is the previous height in twips.
    if (m_virtual && gridHeightTwips() > m_lastGridHeight)
        FillFromTop(m_top);
    m_lastGridHeight = host::roundHalfEven(gridHeightTwips());
}

bool tlmVirtualList::eventFilter(QObject* watched, QEvent* e) {
    // In virtual mode the grid holds only the window: the wheel moves the window.
    if (watched == m_grid->viewport() && e->type() == QEvent::Wheel && m_virtual) {
        // The bar applies the wheel itself, and its valueChanged refills the window. Returning
        // true keeps the grid from scrolling its partial window.
        QCoreApplication::sendEvent(m_vScroll, e);
        return true;
    }
    return QWidget::eventFilter(watched, e);
}

// ---------------------------------------------------------------------------
// Binding and the window

void tlmVirtualList::setDocList(std::shared_ptr<outside::DocumentList> list) {
    // The count is taken before anything changes, so an error from it leaves the control as it
    // was.
    const qint32 n = list ? list->Count() : 0;
    m_grid->clear();
    // A new list forgets the old selection.
    m_selected = -1;
    m_list = std::move(list);
    PropertyChanged(QStringLiteral("DocList"));
    // When the count is on the other side of kWholeListLimit, setVirtual switches mode and binds
    // this same list again. In that nested call the mode already matches, so the recursion stops
    // after one step.
    if (n > kWholeListLimit && !m_virtual) {
        setVirtual(true);
        return;
    }
    if (n <= kWholeListLimit && m_virtual) {
        setVirtual(false);
        return;
    }
    updateScrollRange();
    if (n <= 0)
        return;
    // Moving the bar to 0 refills through onScroll only if its value changes; the fill below
    // covers a bar already at 0.
    if (m_virtual)
        m_vScroll->setValue(0);
    // With m_top at -1, FillFromTop measures the shift from 0, so d equals the requested top.
    m_top = -1;
    FillFromTop(0);
    // Last, so that a handler reading the list finds it filled and selected. The list's own
    // Visible decides (not its frame's): a list in a hidden or not yet shown navigator still
    // reports the entry it chose.
    if (m_autoSelect) {
        // Entry 0 is selected even while hidden. The click handler runs only for a control that is
        // not hidden, so ItemClickQZ is raised only then.
        setListIndex(0);
        if (!isHidden())
            onGridItemClick(m_grid->listIndex(), 0);
    }
}

void tlmVirtualList::setVirtual(bool on) {
    m_virtual = on;
    PropertyChanged(QStringLiteral("Virtual"));
    // The bar's visibility and the grid's width and scroll bar setting all follow the mode.
    m_vScroll->setVisible(on);
    m_grid->resize(on ? std::max(0, width() - scrollWidth()) : width(), height());
    m_grid->setScrollBars(on ? 0 : 2);
    // Rebinding refills the grid for the new mode. A mode that does not fit the list's count is
    // switched straight back by setDocList.
    setDocList(m_list);
}

int tlmVirtualList::windowRows() const {
    const double h = gridHeightTwips();
    const double r = m_rowHeight;
    // Counts a partly shown row, each row taking r + 30 twips. At 3000 twips of height and
    // 270-twip rows, (3000 + 299) / 300 = 10.997 rounds to 11; the result is capped at the list's
    // count.
    int rows = host::roundHalfEven((h + r + kRowGapTwips - 1) / (r + kRowGapTwips));
    if (m_list)
        rows = std::min<qint64>(rows, m_list->Count());
    return rows;
}

void tlmVirtualList::updateScrollRange() {
    if (!m_list || !m_virtual)
        return;
    const double h = gridHeightTwips();
    const double r = m_rowHeight;
    const double n = m_list->Count();
    // This is the highest top entry. At 500 entries and the same sizes, 500 - 10.997 + 1 = 490.003
    // rounds to 490; it is 0 when the window holds every entry.
    const int max =
        std::max(0, host::roundHalfEven(n - (h + r + kRowGapTwips - 1) / (r + kRowGapTwips) + 1));
    m_vScroll->setMaximum(max);
    // A range of 0..0 has nothing to scroll, so the bar hides and the grid takes the full width. A
    // range that appears shows the bar and narrows the grid again.
    if (m_vScroll->minimum() == m_vScroll->maximum()) {
        m_vScroll->hide();
        m_grid->resize(width(), height());
    } else if (m_vScroll->isHidden()) {
        m_vScroll->show();
        m_grid->resize(std::max(0, width() - scrollWidth()), height());
    }
}

void tlmVirtualList::setRow(qint32 i, int r) {
    // The row text is the entry's text after one leading space.
    const QString text = QLatin1Char(' ') + outside::rowText(*m_list, i);
    // A row inside the present grid is inserted at r. A row past the end is appended, and newIndex
    // gives the row it got.
    if (r < m_grid->listCount()) {
        m_grid->insertItem(text, r);
    } else {
        m_grid->setAppendFlag(false);
        m_grid->addItem(text);
        r = m_grid->newIndex();
    }
    const qint32 id = m_list->ItemID(i);
    // Each grid row keeps the document id and its entry index as item data, and the id as row
    // data.
    m_grid->setItemData(QStringLiteral("docid"), r, id);
    m_grid->setItemData(QStringLiteral("index"), r, i);
    if (m_bold)
        m_grid->setItemBold(r, m_list->ItemContext(i) != -1);
    m_grid->setRowData(r, id);
    if (m_hasIcon) {
        m_grid->setItemPicture(r, 1, GetResPicture(m_list->ItemType(i)));
        m_grid->setItemPicture(r, 2, m_grid->itemPicture(r, 1));
    }
}

void tlmVirtualList::fillRows(qint32 e, int c, int g, qint32 t) {
    const qint32 n = m_list->Count();
    // A run passing the list's end has its count cut to n - t, and the per-row test below stops at
    // entry n - 1. Example: 500 entries, top 490, 11 rows gives c = 10, entries 490 to 499.
    if (e + c > n)
        c = n - t;
    for (int j = 0; j < c; ++j)
        if (e + j < n)
            setRow(e + j, g + j);
}

void tlmVirtualList::FillFromTop(qint32 t) {
    if (!m_list)
        return;
    // The wait cursor and frozen redraw last for the whole refill. Both are undone after the
    // catch, so a failure does not leave them set.
    setCursor(Qt::WaitCursor);
    m_grid->setRedraw(false);
    try {
        if (m_virtual) {
            const int p = m_grid->listCount();
            const int w = windowRows();
            // The page step is the window size (at least 1), so a page click moves by one window.
            m_vScroll->setPageStep(std::max(1, w));
            // Clamping the top to 0..maximum keeps the last window filling the grid.
            t = std::max(0, std::min(t, m_vScroll->maximum()));
            // d is how far the top moves; a top of 0 or -1 counts as 0.
            const qint32 d = m_top > 0 ? t - m_top : t;
            // A shift of a whole window or more shares no rows with the old one, so the window is
            // rebuilt from t.
            if (std::abs(d) >= p) {
                m_grid->clear();
                fillRows(t, w, 0, t);
            } else if (d >= 0) {
                // Moving down by d: the first d rows leave and c = w - p + d entries are appended.
                // Example: 11 rows, top 100 to 103: the rows for 100 to 102 go, and 111 to 113
                // fill grid rows 8 to 10.
                for (qint32 k = 0; k < d; ++k)
                    m_grid->removeItem(0);
                const int c = w - p + d;
                if (c > 0)
                    fillRows(m_top + p, c, p - d, t);
            } else {
                // Moving up by k: the bottom is cut to w - k rows, then the k entries from t are
                // inserted from row 0. Example: top 100 to 97: entries 100 to 107 stay and 97 to
                // 99 go into rows 0 to 2.
                const int k = -d;
                while (m_grid->listCount() > w - k)
                    m_grid->removeItem(m_grid->listCount() - 1);
                fillRows(t, k, 0, t);
            }
            m_top = t;
            m_grid->setTopRow(0);
        } else {
            // Whole-list mode writes every entry at its own index, so grid rows equal entries.
            const qint32 n = m_list->Count();
            for (qint32 i = 0; i < n; ++i)
                setRow(i, i);
            m_top = 0;
        }
        // After a refill the grid highlight follows m_selected, or clears when that entry is
        // outside the window.
        syncGridSelection();
    } catch (const std::exception&) {
        // The window stays as far as it got; the next refill or bind repairs it.
    }
    m_grid->setRedraw(true);
    unsetCursor();
}

void tlmVirtualList::syncGridSelection() {
    // Example: entry 150 with top 140 is grid row 10. With 11 rows and top 139 it would be row 11,
    // past the window, so -1.
    const int g = m_selected - m_top;
    m_grid->setListIndex(m_selected >= 0 && g >= 0 && g < m_grid->listCount() ? g : -1);
}

// ---------------------------------------------------------------------------
// Selection

qint32 tlmVirtualList::ListIndex() const {
    if (!m_virtual) {
        // Whole-list mode reads the grid's own row, since rows equal entries; any negative becomes
        // -1.
        const int g = m_grid->listIndex();
        return g < 0 ? -1 : g;
    }
    return m_selected;
}

void tlmVirtualList::setListIndex(qint32 i) {
    const int present = m_grid->listCount();
    // An entry outside the window moves the bar to it. valueChanged then refills through onScroll
    // with that entry on top, clamped to the range.
    if (m_virtual && (i < m_top || i >= m_top + present))
        m_vScroll->setValue(std::clamp(i, m_vScroll->minimum(), m_vScroll->maximum()));
    const int rows = m_grid->listCount();
    // Example: 500 entries, i = 600: the bar stops at 490, and row 110 is clamped to row 9, entry
    // 499. A negative index selects nothing.
    const int g = std::clamp<qint64>(qint64(i) - m_top, -1, rows - 1);
    m_grid->setListIndex(g);
    // Recomputed from the grid row, so a clamped request records the entry actually selected.
    m_selected = g < 0 ? -1 : m_top + g;
    PropertyChanged(QStringLiteral("ListIndex"));
}

void tlmVirtualList::onGridRowChanged(int row) {
    // Keeps the selection in entry terms when the grid's own row changes.
    m_selected = row < 0 ? -1 : m_top + row;
}

// ---------------------------------------------------------------------------
// Events

void tlmVirtualList::onGridItemClick(int a, int b) {
    // Outside event mode 1, the grid's row and flag pass through as ItemClick.
    if (m_eventMode != 1) {
        emit ItemClick(a, b);
        return;
    }
    // Mode 1 raises ItemClickQZ with the entry index and its document id, only for a real row with
    // a selection.
    const qint32 i = ListIndex();
    if (m_list && a != -1 && i >= 0)
        emit ItemClickQZ(i, m_list->ItemID(i));
}

void tlmVirtualList::onGridCellClick(const outside::TListCell& cell, int button) {
    // Only button 1 is handled.
    if (button != 1)
        return;
    // In mode 1 a cell in grid row 1 counts as item 0. Row 0 becomes -1, which onGridItemClick
    // ignores.
    if (m_eventMode == 1)
        onGridItemClick(cell.gridRow - 1, 1);
    else
        emit GridCellClick(cell, 1);
}

// A key moving up stops on the first entry: walked past it to no row, the list would leave
// Enter nothing to open.
qint32 tlmVirtualList::notAboveTheFirst(qint32 i) const {
    return ListCount() > 0 ? std::max<qint32>(i, 0) : i;
}

void tlmVirtualList::onGridKeyDown(int& key, int) {
    const double h = gridHeightTwips();
    const double r = m_rowHeight;
    // Handled movement keys are set to 0 after the move; Enter keeps its code.
    switch (key) {
    case 38: // Up
        setListIndex(notAboveTheFirst(ListIndex() - 1));
        key = 0;
        break;
    case 40: // Down
        // setListIndex clamps a step past the last entry to the last row.
        setListIndex(ListIndex() + 1);
        key = 0;
        break;
    case 34: // Page Down
        // A page is (h + r - 1) / r rows, without the row gap. At 3000 twips and 270-twip rows,
        // 3269 / 270 = 12.1 rounds to 12.
        setListIndex(host::roundHalfEven(ListIndex() + (h + r - 1) / r));
        key = 0;
        break;
    case 33: // Page Up
        setListIndex(notAboveTheFirst(host::roundHalfEven(ListIndex() - (h + r - 1) / r)));
        key = 0;
        break;
    case 13: {
        // Enter opens the selected entry; with nothing selected there is nothing to open.
        const qint32 i = ListIndex();
        if (m_list && i >= 0)
            emit ItemClickQZ(i, m_list->ItemID(i));
        break;
    }
    default:
        break;
    }
}

void tlmVirtualList::onScroll(int value) {
    // Every value change of the bar refills the window: drag, click, wheel or setValue.
    FillFromTop(value);
}
