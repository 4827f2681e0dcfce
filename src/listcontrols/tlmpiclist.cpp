/*
 * Shows the documents of a library list as a scrolling grid of thumbnail cells, each with a frame,
 * a type icon and a fitted title, and reports presses and double-clicks on them. Everything is
 * painted first into an off-screen canvas that follows the control's size and pixel ratio;
 * paintEvent only copies from it. m_firstPic, the list index of the top-left cell, ties the scroll
 * bar, the hit test and the drawing together, and SyncScrollBar keeps the bar's range and value in
 * step with it. Geometry setters recompute columns and rows through UpdateGridLayout before
 * anything is repainted, and thumbnails come from a cache of slots that FindSlot and LoadThumbnail
 * fill.
 */
#include "listcontrols/tlmpiclist.h"

#include "controls/tlmscrollbar.h"
#include "controls/transparentblit.h"
#include "core/mainmodule.h"
#include "host/error.h"
#include "host/form.h"
#include "host/gdi.h"
#include "host/propertybag.h"
#include "host/services.h"
#include "host/units.h"
#include "outside/library/document.h"
#include "outside/library/documentlist.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QWheelEvent>
#include <cmath>

namespace {

using host::roundHalfEven;

// Converted to pixels in placeScrollBar, so the bar's width follows the screen's twips per pixel.
constexpr int kScrollBarTwips = 255; // vScroll's design width
// The angle delta of one standard wheel notch.
constexpr int kWheelNotch = 120;

QColor qc(host::ColorRef c) {
    return host::toQColor(c);
}

// floor(a / b) for whole numbers of any sign (b > 0).
int floorDiv(int a, int b) {
    // Division in C++ truncates toward zero, so a negative quotient with a remainder is lowered by
    // one: floorDiv(-5, 4) gives -2, not -1.
    int q = a / b;
    if ((a % b != 0) && (a < 0))
        --q;
    return q;
}

} // namespace

tlmPicList::tlmPicList(QWidget* parent) : tlmControl(parent) {
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);

    m_vScroll = new tlmScrollBar(this);
    // The bar starts disabled; SyncScrollBar sets its real range once a list is bound.
    m_vScroll->setMax(2);
    m_vScroll->setValue(2);
    m_vScroll->setLineColor(0xD5B6A8);
    m_vScroll->setBorderColor(0xFFFFFF);
    m_vScroll->setCursorWidth(10);
    m_vScroll->setCursorColor(0xC29484);
    m_vScroll->setCursorColorOver(0xD5B6A8);
    m_vScroll->setCursorColorDown(0xD5B6A8);
    m_vScroll->setArrowColor(0xC29484);
    m_vScroll->setArrowColorOver(0x00A0FF);
    m_vScroll->setArrowColorDown(0x00EAFF);
    m_vScroll->setEnabled(false);
    // Moving the bar scrolls the grid to the bar's row.
    connect(m_vScroll, &tlmScrollBar::scroll, this, &tlmPicList::ScrollToBarValue);
    placeScrollBar();

    // A 7-point character height, in pixels.
    m_titleFont = QFont(QStringLiteral("Arial"));
    // The title font is sized in pixels from twips, and is at least 1 pixel high.
    m_titleFont.setPixelSize(std::max(1, roundHalfEven(140.0 / host::twipsPerPixelY())));

    // Sets defaults through the colour setters, which paint the canvas and lay out the grid.
    InitProperties();
}

tlmPicList::~tlmPicList() {
    // The cache is released with the control.
    FreeCache();
}

// ---- properties ----

void tlmPicList::setNoFocus(bool on) {
    m_noFocus = on;
    // Without NoFocus the list takes the focus on a click only.
    setFocusPolicy(on ? Qt::NoFocus : Qt::ClickFocus);
    PropertyChanged(QStringLiteral("NoFocus"));
}

bool tlmPicList::setGeometryValue(int& field, int v, const char* name) {
    // Zero, negative or unchanged values are ignored, and the false result tells callers to skip
    // their own follow-up work.
    if (v <= 0 || v == field)
        return false;
    field = v;
    UpdateGridLayout();
    PropertyChanged(QLatin1String(name));
    return true;
}

void tlmPicList::setPicMaxWidth(int v) {
    if (!setGeometryValue(m_picMaxWidth, v, "PicMaxWidth"))
        return;
    // The thumbnail box size changes the cache's slots, so the cache is allocated again.
    AllocateCache();
    repaintGrid();
}

void tlmPicList::setPicMaxHeight(int v) {
    if (!setGeometryValue(m_picMaxHeight, v, "PicMaxHeight"))
        return;
    AllocateCache();
    repaintGrid();
}

void tlmPicList::setMaxPicLoaded(int v) {
    if (v <= 0 || v == m_maxPicLoaded)
        return;
    // The count is rounded up to whole rows of 10: 95 becomes 100, 1 becomes 10.
    m_cacheRows = (v + 9) / 10;
    m_maxPicLoaded = m_cacheRows * 10;
    PropertyChanged(QStringLiteral("MaxPicLoaded"));
    AllocateCache();
}

// Each generated setter only relays out and repaints; the cache is left as it is.
#define TLM_PICLIST_GEOMETRY(Name, field)                                                          \
    void tlmPicList::set##Name(int v) {                                                            \
        if (setGeometryValue(field, v, #Name))                                                     \
            repaintGrid();                                                                         \
    }
TLM_PICLIST_GEOMETRY(TextHeight, m_textHeight)
TLM_PICLIST_GEOMETRY(IconHeight, m_iconHeight)
TLM_PICLIST_GEOMETRY(MarginTop, m_marginTop)
TLM_PICLIST_GEOMETRY(MarginLeft, m_marginLeft)
TLM_PICLIST_GEOMETRY(MarginRight, m_marginRight)
TLM_PICLIST_GEOMETRY(MarginHPic, m_marginHPic)
TLM_PICLIST_GEOMETRY(MarginVPic, m_marginVPic)
#undef TLM_PICLIST_GEOMETRY

void tlmPicList::setPicAlignH(int v) {
    if (v == m_picAlignH)
        return;
    m_picAlignH = v;
    // The cache is emptied, as it is for the picture back colour below.
    ClearCache();
    PropertyChanged(QStringLiteral("PicAlignH"));
    repaintGrid();
}

void tlmPicList::setBackColor(ColorRef c) {
    if (c == m_backColor)
        return;
    m_backColor = c;
    PropertyChanged(QStringLiteral("BackColor"));
    repaintGrid();
}

void tlmPicList::setBackPicColor(ColorRef c) {
    if (c == m_backPicColor)
        return;
    m_backPicColor = c;
    ClearCache();
    PropertyChanged(QStringLiteral("BackPicColor"));
    repaintGrid();
}

void tlmPicList::setTextColor(ColorRef c) {
    if (c == m_textColor)
        return;
    m_textColor = c;
    PropertyChanged(QStringLiteral("TextColor"));
    repaintGrid();
}

void tlmPicList::setCadreColor(ColorRef c) {
    if (c == m_cadreColor)
        return;
    m_cadreColor = c;
    PropertyChanged(QStringLiteral("CadreColor"));
    repaintGrid();
}

void tlmPicList::setCadreColorSelected(ColorRef c) {
    if (c == m_cadreColorSelected)
        return;
    m_cadreColorSelected = c;
    PropertyChanged(QStringLiteral("CadreColorSelected"));
    // Only the selection frame is redrawn in the new colour.
    DrawSelectionFrame(m_listIndex, true);
}

int tlmPicList::ListCount() const {
    // With no list bound the count is 0.
    return m_docList ? m_docList->Count() : 0;
}

void tlmPicList::setDocList(ListPtr list) {
    // Each binding starts the cache's choice of a slot to reuse on a fresh sequence.
    host::randomSource().reseed();
    m_docList = std::move(list);
    PropertyChanged(QStringLiteral("DocList"));
    // SetFirstPic(0) places the grid at the top of the new list.
    SetFirstPic(0);
    // The selection is dropped without clearing its frame; the full repaint below covers it.
    m_listIndex = -1;
    ClearCache();
    m_vScroll->setValue(0);
    SyncScrollBar();
    // The cache exists before the first cells are drawn, so that a first binding shows its
    // thumbnails at once rather than empty boxes.
    if (m_docList && !m_cacheCreated)
        CreateCache();
    FillGridBackground();
    repaintGrid();
}

void tlmPicList::setListIndex(int i) {
    // Out-of-range indexes, -1 included, change nothing, so the old selection stays.
    if (i < 0 || i >= ListCount())
        return;
    ClearPreviousFrame(m_listIndex);
    m_listIndex = i;
    PropertyChanged(QStringLiteral("ListIndex"));
    const int shown = cols() * rows();
    // Already visible: only the frames change, without scrolling.
    if (m_firstPic <= i && i <= m_firstPic + shown - 1) {
        DrawSelectionFrame(i, true);
        return;
    }
    int first;
    // Scrolls just enough to show the row. Going up, that row becomes the top one; going down, it
    // becomes the bottom one: cols 4, rows 3, i 30 gives first (7 - 3 + 1) × 4 = 20, showing cells
    // 20 to 31.
    if (i < m_firstPic)
        first = (i / cols()) * cols();
    else
        first = (i / cols() - rows() + 1) * cols();
    SetFirstPic(first);
    SyncScrollBar();
    repaintGrid();
}

// ---- layout ----

void tlmPicList::UpdateGridLayout() {
    // Width less both margins, divided by the cell width and floored. A zero size or an
    // overflowing margin still leaves one column and one row.
    int c = 1, r = 1;
    if (cellW() > 0)
        c = floorDiv(width() - m_marginRight - m_marginLeft, cellW());
    if (cellH() > 0)
        r = floorDiv(height() - m_marginTop, cellH());
    m_visibleColumns = c > 0 ? c : 1;
    m_visibleRows = r > 0 ? r : 1;
}

QPoint tlmPicList::CellOrigin(int c) const {
    // The column keeps the sign of c; the row is floored (a cell above the shown window lies
    // above the grid).
    return QPoint(m_marginLeft + (c % cols()) * cellW(),
                  m_marginTop + floorDiv(c, cols()) * cellH());
}

void tlmPicList::SetFirstPic(int v) {
    // With no list the grid always sits at 0.
    if (!m_docList) {
        m_firstPic = 0;
    } else {
        const int n = ListCount();
        const int s = rows() * cols();
        // A value at or past the end keeps the present first cell. A value too near the end is
        // pulled back so a full screen shows: n 25, s 12, v 20 gives 13.
        if (v < n)
            m_firstPic = n - v < s ? std::max(n - s, 0) : v;
    }
    PropertyChanged(QStringLiteral("FirstPic"));
}

void tlmPicList::SyncScrollBar() {
    if (!m_docList)
        return;
    const int n = ListCount();
    // The bar is used only when the rows needed exceed the rows shown. With n 25, cols 4, rows 3:
    // 7 rows are needed, so the maximum is 7 - 3 = 4, and the bar pages by 3 rows.
    if (double(n) / cols() > rows()) {
        m_vScroll->setMax((n + cols() - 1) / cols() - rows());
        m_vScroll->setValue(m_firstPic / cols());
        m_vScroll->setLargeChange(rows());
        m_vScroll->setEnabled(true);
    } else {
        m_vScroll->setEnabled(false);
    }
}

void tlmPicList::ScrollToBarValue() {
    const int v = m_vScroll->Value();
    // The grid always starts at a whole row; an unchanged row does no painting.
    if (v * cols() == m_firstPic)
        return;
    m_firstPic = v * cols();
    // Only the area left of the scroll bar is painted.
    PaintGrid(QRegion(0, 0, scrollLeft(), height()));
}

void tlmPicList::placeScrollBar() {
    // The bar is pinned to the right edge over the full height.
    const int w = roundHalfEven(double(kScrollBarTwips) / host::twipsPerPixelX());
    m_vScroll->setGeometry(width() - w, 0, w, height());
}

int tlmPicList::scrollLeft() const {
    return m_vScroll->x();
}

int tlmPicList::gridRight() const {
    return m_marginLeft + cols() * cellW();
}

int tlmPicList::PicListHitTest(int x, int y) const {
    if (cellW() <= 0 || cellH() <= 0)
        return -1;
    const int col = floorDiv(x - m_marginLeft, cellW());
    const int row = floorDiv(y - m_marginTop, cellH());
    // Points left of or above the margins floor to a negative cell and miss. Rows 0 through rows()
    // inclusive are accepted, so the row just below the full rows answers too.
    if (col < 0 || row < 0 || col > cols() - 1 || row > rows())
        return -1;
    return col + row * cols();
}

void tlmPicList::resizeEvent(QResizeEvent* e) {
    tlmControl::resizeEvent(e);
    placeScrollBar();
    const int oldCols = m_visibleColumns, oldRows = m_visibleRows;
    UpdateGridLayout();
    ensureCanvas();
    // Only a change in columns or rows moves cells; otherwise only the uncovered parts are
    // painted.
    if (oldCols == m_visibleColumns && oldRows == m_visibleRows) {
        // The grid keeps its cells; only what the resize uncovered is painted.
        QRegion rest(rect());
        rest -= QRect(0, 0, gridRight(), m_marginTop + rows() * cellH());
        PaintGrid(rest);
        return;
    }
    // The first cell is snapped back to the start of its row under the new column count.
    SetFirstPic(m_firstPic / cols() * cols());
    // Brings the selection back into view; with no selection (-1) nothing happens.
    setListIndex(m_listIndex);
    SyncScrollBar();
    repaintGrid();
}

// ---- painting ----

void tlmPicList::ensureCanvas() {
    const qreal dpr = devicePixelRatioF();
    // The canvas is sized in device pixels and is never smaller than 1 by 1.
    const QSize want(qRound(std::max(1, width()) * dpr), qRound(std::max(1, height()) * dpr));
    if (m_canvas.size() == want && qFuzzyCompare(m_canvas.devicePixelRatio(), dpr))
        return;
    QPixmap next(want);
    next.setDevicePixelRatio(dpr);
    next.fill(qc(m_backColor));
    // The old content is carried over; the area the resize adds starts in the back colour.
    if (!m_canvas.isNull()) {
        QPainter p(&next);
        p.drawPixmap(0, 0, m_canvas);
    }
    m_canvas = next;
}

void tlmPicList::repaintGrid() {
    PaintGrid(QRegion(rect()));
}

void tlmPicList::PaintGrid(const QRegion& limit) {
    ensureCanvas();
    {
        QPainter p(&m_canvas);
        // The clip limits only the margin fills; DrawCells uses the region on its own to skip
        // cells.
        p.setClipRegion(limit);
        const QColor back = qc(m_backColor);
        p.fillRect(QRect(0, 0, m_marginLeft, height()), back);
        p.fillRect(QRect(0, 0, width(), m_marginTop), back);
        // The strip between the last column and the scroll bar.
        p.fillRect(QRect(gridRight(), 0, scrollLeft() - gridRight(), height()), back);
    }
    if (ListCount() == 0)
        FillGridBackground();
    else
        DrawCells(m_firstPic, &limit);
    // Schedules a repaint of the region from the canvas.
    update(limit);
}

void tlmPicList::FillGridBackground() {
    ensureCanvas();
    QPainter p(&m_canvas);
    p.fillRect(QRect(0, 0, scrollLeft(), height()), qc(m_backColor));
    update(QRect(0, 0, scrollLeft(), height()));
}

void tlmPicList::DrawCells(int first, const QRegion* limit) {
    const int n = ListCount();
    // Drawing goes two rows past the full ones, so the partly visible row is complete when
    // scrolling reveals it.
    const int lastRow = rows() + 2; // visible rows, the partly visible one and one more
    int lastCell = -1;
    // Cells past the list are emptied, all of them when the grid starts past its end: a
    // thumbnail left painted there would answer neither a press nor the pointer.
    if (first < 0 || first >= n)
        first = n;
    // Cells outside the region are skipped but still count toward lastCell, so the fill below does
    // not erase them.
    for (int d = first; d < n; ++d) {
        const int c = d - first;
        if (c / cols() >= lastRow)
            break;
        lastCell = c;
        const QRect cell(CellOrigin(c), QSize(cellW(), cellH()));
        if (limit && !limit->intersects(cell))
            continue;
        DrawCell(d, c);
    }
    QPainter p(&m_canvas);
    const QColor back = qc(m_backColor);
    // Every cell after the last one reached, up to cols × lastRow, is filled with the back colour;
    // this fill ignores the region.
    for (int c = lastCell + 1; c <= cols() * lastRow; ++c)
        p.fillRect(QRect(CellOrigin(c), QSize(cellW(), cellH())), back);
}

void tlmPicList::DrawCell(int d, int c) {
    if (d < 0 || d >= ListCount())
        return;
    // A document without a cache slot is loaded first; a slot of -1 still gives a framed cell
    // without a thumbnail.
    int slot = FindSlot(d);
    if (slot == -1)
        slot = LoadThumbnail(d);
    QImage cell;
    // When the cell cannot be built (no cache, a zero cell size or an unreadable entry index), a
    // framed "not available" square is drawn instead.
    if (RenderCell(d, slot, cell)) {
        QPainter p(&m_canvas);
        p.drawImage(CellOrigin(c), cell);
    } else {
        drawNotAvailable(c);
    }
    // The selection frame is drawn again over the new cell, or the cell would paint it away.
    if (d == m_listIndex)
        DrawSelectionFrame(d, true);
}

void tlmPicList::drawNotAvailable(int c) {
    const QPoint o = CellOrigin(c);
    const int side = m_picMaxHeight; // a square, also when the box is wider than high
    QPainter p(&m_canvas);
    host::gdiFrameRect(p, QRect(o, QSize(side, side)), qc(m_cadreColor));
    p.setFont(font());
    p.setPen(palette().color(QPalette::WindowText));
    p.setClipRect(QRect(o, QSize(side, side)));
    p.drawText(QRect(o, QSize(side, side)), Qt::AlignLeft | Qt::AlignTop,
               QStringLiteral("Non Disponible"));
}

QString tlmPicList::titleShown(int d) const {
    if (d < 0 || d >= ListCount())
        return QString();
    // A title the library cannot read shows as empty.
    try {
        return fittedTitle(m_docList->ItemTitle(d));
    } catch (const host::Error&) {
        return QString();
    }
}

QString tlmPicList::fittedTitle(const QString& title) const {
    const QFontMetrics fm(m_titleFont);
    // The room is the picture box and its two frame pixels.
    const int room = m_picMaxWidth + 2;
    if (fm.horizontalAdvance(title) <= room)
        return title;
    const QString tail = QStringLiteral(" ...");
    // Binary search over prefix lengths keeps the longest prefix that fits beside the tail. If
    // even the tail does not fit, the result is the tail alone.
    const int avail = room - fm.horizontalAdvance(tail);
    int lo = 0, hi = int(title.size());
    // The longest prefix whose width fits (widths only grow with the prefix).
    while (lo < hi) {
        const int mid = (lo + hi + 1) / 2;
        if (fm.horizontalAdvance(title.left(mid)) <= avail)
            lo = mid;
        else
            hi = mid - 1;
    }
    return title.left(lo) + tail;
}

bool tlmPicList::RenderCell(int d, int slot, QImage& cell) {
    // Without a created cache, no cell is built and the caller draws the unavailable box.
    if (d < 0 || d >= ListCount() || !m_cacheCreated || m_cache.isNull())
        return false;
    if (cellW() <= 0 || cellH() <= 0)
        return false;
    cell = QImage(cellW(), cellH(), QImage::Format_RGB32);
    if (cell.isNull())
        return false;
    QPainter p(&cell);
    p.fillRect(cell.rect(), qc(m_backColor));
    // The thumbnail sits one pixel in, inside the frame drawn next.
    if (slot != -1)
        p.drawImage(QPoint(1, 1), m_cache, slotRect(slot));
    host::gdiFrame(p, 0, 0, m_picMaxWidth, m_picMaxHeight, qc(m_cadreColor));

    int type = 0;
    QString title;
    // When ItemType throws, both the type and the title stay empty; when only ItemTitle throws,
    // the type is kept.
    try {
        type = m_docList->ItemType(d);
        title = m_docList->ItemTitle(d);
    } catch (const host::Error&) {
        // An entry the library cannot read keeps its frame and picture only.
    }
    const QPixmap icon = GetResPicture(type);
    if (!icon.isNull()) {
        const QSizeF s = icon.deviceIndependentSize();
        // Converts the icon's pixel size through HIMETRIC and twips back to pixels, floored on
        // each axis.
        const int iw =
            int(std::floor(host::himetricToTwips(host::pixelsToHimetric(qRound(s.width()))) /
                           host::twipsPerPixelX()));
        const int ih =
            int(std::floor(host::himetricToTwips(host::pixelsToHimetric(qRound(s.height()))) /
                           host::twipsPerPixelY()));
        // The icon is centred horizontally below the title band.
        DrawTransparentBitmap(p, roundHalfEven((m_picMaxWidth - iw) / 2.0),
                              m_picMaxHeight + m_textHeight + 2, iw, ih, icon);
    }

    const QString s = fittedTitle(title);
    const QFontMetrics fm(m_titleFont);
    // Centred in the framed width: picMaxWidth 98 and a title 40 pixels wide give x = (100 - 40) /
    // 2 = 30.
    const int x = roundHalfEven((m_picMaxWidth + 2 - fm.horizontalAdvance(s)) / 2.0);
    const QRect band(QPoint(x, m_picMaxHeight + 2),
                     QPoint(m_picMaxWidth + 2 - 1, m_picMaxHeight + 2 + m_textHeight - 1));
    p.setFont(m_titleFont);
    p.setPen(qc(m_textColor));
    // Titles sit on the off-screen cell's own white text background.
    p.setBackgroundMode(Qt::OpaqueMode);
    p.setBackground(Qt::white);
    p.setClipRect(band);
    p.drawText(band, Qt::AlignLeft | Qt::AlignTop, s);
    return true;
}

void tlmPicList::DrawSelectionFrame(int d, bool selected) {
    if (!m_docList || d < 0)
        return;
    // The cell's place is taken relative to the first shown cell, so an index above the window
    // lies above the grid.
    const QPoint o = CellOrigin(d - m_firstPic);
    // The frame spans picMaxWidth + 2 pixels by picMaxHeight + 2 pixels, around the picture box
    // only.
    const QRect r(o, QPoint(o.x() + m_picMaxWidth + 1, o.y() + m_picMaxHeight + 1));
    ensureCanvas();
    {
        QPainter p(&m_canvas);
        host::gdiFrame(p, r.left(), r.top(), r.right(), r.bottom(),
                       qc(selected ? m_cadreColorSelected : m_cadreColor));
    }
    update(r);
}

void tlmPicList::ClearPreviousFrame(int previous) {
    // An index outside a window around the shown cells is not redrawn; with -1 the frame call
    // returns at once.
    if (m_firstPic - 10 <= previous && previous <= m_firstPic + (cols() + 5) * rows())
        DrawSelectionFrame(previous, false);
}

void tlmPicList::paintSurface(QPainter& p) {
    p.drawPixmap(0, 0, m_canvas);
}

void tlmPicList::paintEvent(QPaintEvent* e) {
    ensureCanvas();
    QPainter p(this);
    // Each rectangle is copied from the canvas scaled by its pixel ratio, so the canvas keeps full
    // resolution on high-density screens.
    for (const QRect& r : e->region())
        p.drawPixmap(r, m_canvas,
                     QRectF(r.topLeft() * m_canvas.devicePixelRatio(),
                            r.size() * m_canvas.devicePixelRatio()));
}

// ---- mouse ----

void tlmPicList::mousePressEvent(QMouseEvent* e) {
    // The pointer position is rounded to whole pixels before the hit test.
    const int c =
        PicListHitTest(roundHalfEven(e->position().x()), roundHalfEven(e->position().y()));
    if (c < 0 || !m_docList)
        return;
    const int d = m_firstPic + c;
    if (d >= ListCount())
        return;
    // Selects the cell before the document is read, so the selection stays even when the library
    // throws and no signal is raised.
    ClearPreviousFrame(m_listIndex);
    m_listIndex = d;
    DrawSelectionFrame(d, true);
    repaintGrid();
    DocumentPtr doc;
    try {
        doc = m_docList->Item(m_listIndex);
    } catch (const host::Error&) {
        return;
    }
    emit PreviewClick(doc, m_listIndex);
}

void tlmPicList::mouseDoubleClickEvent(QMouseEvent*) {
    // Opens the current selection, whatever cell the pointer is over.
    if (m_listIndex < 0 || !m_docList)
        return;
    DocumentPtr doc;
    try {
        doc = m_docList->Item(m_listIndex);
    } catch (const host::Error&) {
        return;
    }
    emit PreviewDblClick(doc, m_listIndex);
}

void tlmPicList::mouseMoveEvent(QMouseEvent* e) {
    QString tip;
    if (m_docList) {
        const int c =
            PicListHitTest(roundHalfEven(e->position().x()), roundHalfEven(e->position().y()));
        const int d = m_firstPic + c;
        if (c >= 0 && d < ListCount()) {
            try {
                tip = m_docList->ItemTitle(d);
            } catch (const host::Error&) {
                tip.clear();
            }
            // The ligature characters U+0153 and U+0152 are replaced by OE in the tip.
            tip.replace(QChar(0x0153), QLatin1String("OE"));
            tip.replace(QChar(0x0152), QLatin1String("OE"));
        }
    }
    // An empty tip is written only to clear one already set.
    if (!tip.isEmpty() || !host::toolTipText(this).isEmpty())
        host::setToolTipText(this, tip);
}

void tlmPicList::wheelEvent(QWheelEvent* e) {
    // Horizontal-only wheel events are passed on to the parent.
    const int dy = e->angleDelta().y();
    if (dy == 0) {
        e->ignore();
        return;
    }
    // A list that fits has nothing to scroll; the bar keeps the range of a longer list bound
    // before, which would take the grid past the end of this one.
    if (!m_vScroll->Enabled()) {
        // The gathered steps are dropped, so a later long list starts counting from zero.
        m_wheelRest = 0;
        e->accept();
        return;
    }
    e->accept();
    // A notch moves one page; finer wheels gather their steps into notches.
    m_wheelRest += dy;
    if (std::abs(m_wheelRest) < kWheelNotch)
        return;
    // Turning the wheel away from the user (positive delta) scrolls up. Three steps of 40 add up
    // to one page.
    const int direction = m_wheelRest > 0 ? -1 : 1;
    m_wheelRest = 0;
    // The step is clamped to the bar's range.
    int v = m_vScroll->Value() + m_vScroll->LargeChange() * direction;
    if (v < m_vScroll->min())
        v = m_vScroll->min();
    if (v > m_vScroll->Max())
        v = m_vScroll->Max();
    m_vScroll->setValue(v);
    ScrollToBarValue();
}

// ---- persisted layout ----

void tlmPicList::InitProperties() {
    m_noFocus = false;
    setFocusPolicy(Qt::ClickFocus);
    // Defaults are set straight into the fields; only the colours go through setters.
    m_picMaxWidth = m_picMaxHeight = 98;
    m_maxPicLoaded = 100;
    m_cacheRows = 10;
    m_textHeight = 18;
    m_iconHeight = 14;
    m_marginTop = 20;
    m_marginLeft = 14;
    m_marginRight = 20;
    m_marginHPic = 6;
    m_marginVPic = 8;
    m_picAlignH = 2;
    m_textColor = 0;
    m_cadreColor = 0xDDDDDD;
    m_cadreColorSelected = 0xFF;
    m_backColor = ~0xFFFFFFu; // force the setters
    m_backPicColor = ~0xFFFFFFu;
    setBackColor(0xFFFFFF);
    setBackPicColor(0xFFFFFF);
    UpdateGridLayout();
}

void tlmPicList::ReadProperties(const host::PropertyBag& bag) {
    m_noFocus = bag.readBool(QStringLiteral("NoFocus"), false);
    setFocusPolicy(m_noFocus ? Qt::NoFocus : Qt::ClickFocus);
    m_picMaxWidth = bag.readInt(QStringLiteral("PicMaxWidth"), 98);
    const int maxLoaded = bag.readInt(QStringLiteral("MaxPicLoaded"), 100);
    // A negative count gives zero cache rows: -20 becomes 0.
    m_cacheRows = std::max(0, (maxLoaded + 9) / 10);
    m_maxPicLoaded = m_cacheRows * 10;
    m_picMaxHeight = bag.readInt(QStringLiteral("PicMaxHeight"), 98);
    m_textHeight = bag.readInt(QStringLiteral("TextHeight"), 18);
    m_iconHeight = bag.readInt(QStringLiteral("IconHeight"), 14);
    m_marginTop = bag.readInt(QStringLiteral("MarginTop"), 20);
    m_marginLeft = bag.readInt(QStringLiteral("MarginLeft"), 14);
    m_marginRight = bag.readInt(QStringLiteral("MarginRight"), 20);
    m_marginHPic = bag.readInt(QStringLiteral("MarginHPic"), 6);
    m_marginVPic = bag.readInt(QStringLiteral("MarginVPic"), 8);
    m_picAlignH = bag.readInt(QStringLiteral("PicAlignH"), 2);
    const ColorRef back = bag.readColor(QStringLiteral("BackColor"), 0xFFFFFF);
    const ColorRef backPic = bag.readColor(QStringLiteral("BackPicColor"), 0xFFFFFF);
    m_textColor = bag.readColor(QStringLiteral("TextColor"), 0);
    m_cadreColor = bag.readColor(QStringLiteral("CadreColor"), 0xDDDDDD);
    m_cadreColorSelected = bag.readColor(QStringLiteral("CadreColorSelected"), 0xFF);
    // The inverted values differ from any colour read, so both setters paint.
    m_backColor = ~back;
    m_backPicColor = ~backPic;
    setBackColor(back);
    setBackPicColor(backPic);
    UpdateGridLayout();
    // The cache follows the sizes just read.
    AllocateCache();
}

void tlmPicList::WriteProperties(host::PropertyBag& bag) const {
    // Each value is written with the same default that ReadProperties uses for it.
    bag.write(QStringLiteral("NoFocus"), m_noFocus, false);
    bag.write(QStringLiteral("PicMaxWidth"), m_picMaxWidth, 98);
    bag.write(QStringLiteral("MaxPicLoaded"), m_maxPicLoaded, 100);
    bag.write(QStringLiteral("PicMaxHeight"), m_picMaxHeight, 98);
    bag.write(QStringLiteral("TextHeight"), m_textHeight, 18);
    bag.write(QStringLiteral("IconHeight"), m_iconHeight, 14);
    bag.write(QStringLiteral("MarginTop"), m_marginTop, 20);
    bag.write(QStringLiteral("MarginLeft"), m_marginLeft, 14);
    bag.write(QStringLiteral("MarginRight"), m_marginRight, 20);
    bag.write(QStringLiteral("MarginHPic"), m_marginHPic, 6);
    bag.write(QStringLiteral("MarginVPic"), m_marginVPic, 8);
    bag.write(QStringLiteral("PicAlignH"), m_picAlignH, 2);
    bag.write(QStringLiteral("BackColor"), m_backColor, 0xFFFFFFu);
    bag.write(QStringLiteral("BackPicColor"), m_backPicColor, 0xFFFFFFu);
    bag.write(QStringLiteral("TextColor"), m_textColor, 0u);
    bag.write(QStringLiteral("CadreColor"), m_cadreColor, 0xDDDDDDu);
    bag.write(QStringLiteral("CadreColorSelected"), m_cadreColorSelected, 0xFFu);
}
