/*
 * A draggable bar: a filled strip with one cut or rounded corner that also shapes the window, a
 * caption placed left, right or centred, and a dotted grip over the rest. Dragging with the left
 * button alone moves its top edge, and, when leftCorner() or rightCorner() holds, also changes its
 * width from that side. Each change happens only once the pointer has gone more than 30 pixels,
 * and values are clamped by MinWidth/MaxWidth and MinHeight/MaxHeight; size and position reports
 * go out as ChangeSize. The caption colour follows State, which the base's tracker returns to
 * normal on leave, and layouts are read and written in one key order, with afterLoad reapplying
 * shape and colour.
 */
#include "controls/tlmdragger.h"

#include "host/gdi.h"
#include "host/propertybag.h"
#include "host/units.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// The outline colour is fixed here; it is neither a property nor stored in layouts.
constexpr host::ColorRef kOutlineColor = 0xC29484;

} // namespace

tlmDragger::tlmDragger(QWidget* parent) : tlmControl(parent) {
    // Mouse tracking delivers move events with no button held, so the pointer shape and hover
    // state follow the pointer.
    setMouseTracking(true);
    // Reading an empty bag sets every property to its default and runs afterLoad.
    ReadProperties(host::PropertyBag());
}

tlmDragger::~tlmDragger() = default;

// ---- properties ----

void tlmDragger::setBorderStyle(int v) {
    // Only 0 (no outline) and 1 (outline) are accepted; any other value is ignored without a
    // notice.
    if (v != 0 && v != 1)
        return;
    m_borderStyle = v;
    PropertyChanged(QStringLiteral("BorderStyle"));
    Refresh();
}

void tlmDragger::setMargin(int& field, int v, const char* name) {
    // Zero and negative values are ignored, so a margin set through here is at least 1.
    if (v <= 0)
        return;
    field = v;
    PropertyChanged(QLatin1String(name));
    Refresh();
}

void tlmDragger::setMarginText(int v) {
    setMargin(m_marginText, v, "MarginText");
}
void tlmDragger::setMarginTop(int v) {
    setMargin(m_marginTop, v, "MarginTop");
}
void tlmDragger::setMarginLeft(int v) {
    setMargin(m_marginLeft, v, "MarginLeft");
}
void tlmDragger::setMarginRight(int v) {
    setMargin(m_marginRight, v, "MarginRight");
}

void tlmDragger::setColorField(ColorRef& field, ColorRef c, const char* name) {
    // There is no comparison, so setting the present colour still marks the property and repaints.
    field = c;
    PropertyChanged(QLatin1String(name));
    Refresh();
}

void tlmDragger::setBackColor(ColorRef c) {
    setColorField(m_backColor, c, "BackColor");
}
void tlmDragger::setTextColor(ColorRef c) {
    setColorField(m_textColor, c, "TextColor");
}
void tlmDragger::setTextColorOver(ColorRef c) {
    setColorField(m_textColorOver, c, "TextColorOver");
}
void tlmDragger::setTextColorDown(ColorRef c) {
    setColorField(m_textColorDown, c, "TextColorDown");
}
void tlmDragger::setTextColorDisabled(ColorRef c) {
    setColorField(m_textColorDisabled, c, "TextColorDisabled");
}

void tlmDragger::setCornerStyle(int v) {
    m_cornerStyle = v;
    // The shape is rebuilt before Refresh because the window mask, not only the painted look,
    // depends on corner style, width and position.
    rebuildShape();
    PropertyChanged(QStringLiteral("CornerStyle"));
    Refresh();
}

void tlmDragger::setCornerWidth(int v) {
    // A negative width leaves the value as it was, but the shape is still rebuilt, the property
    // marked and the look repainted.
    if (v >= 0)
        m_cornerWidth = v;
    rebuildShape();
    PropertyChanged(QStringLiteral("CornerWidth"));
    Refresh();
}

void tlmDragger::settextPosition(int v) {
    m_textPosition = v;
    PropertyChanged(QStringLiteral("TextPos"));
    Refresh();
}

void tlmDragger::setdraggable(bool on) {
    // Only the flag changes here; clamp and the mouse handlers read it at once, and the text
    // colour follows at the next repaint.
    m_draggable = on;
    PropertyChanged(QStringLiteral("Draggable"));
}

void tlmDragger::setCornerPosition(int v) {
    m_cornerPosition = v;
    rebuildShape();
    PropertyChanged(QStringLiteral("CornerPos"));
    Refresh();
}

void tlmDragger::setCaption(const QString& s) {
    m_caption = s;
    PropertyChanged(QStringLiteral("BarText"));
    Refresh();
}

void tlmDragger::setminWidth(int v) {
    // The value is kept in 0..MaxWidth, for example 2500 with MaxWidth 2000 becomes 2000; a result
    // equal to the present minimum does nothing.
    if (v < 0)
        v = 0;
    if (v > m_maxWidth)
        v = m_maxWidth;
    if (v == m_minWidth)
        return;
    m_minWidth = v;
    PropertyChanged(QStringLiteral("MinWidth"));
    // The width is clamped to the new limits. The QPointer tells whether the control survived the
    // resize's handlers, and ChangeSize is raised here only when the width really changed.
    const int before = width();
    QPointer<tlmDragger> self(this);
    CheckCurrentSize();
    if (self && width() != before)
        RaiseChangeSize();
}

void tlmDragger::setmaxWidth(int v) {
    // Only a lower bound applies here: a maximum below MinWidth becomes MinWidth.
    if (v < m_minWidth)
        v = m_minWidth;
    if (v == m_maxWidth)
        return;
    m_maxWidth = v;
    PropertyChanged(QStringLiteral("MaxWidth"));
    const int before = width();
    QPointer<tlmDragger> self(this);
    CheckCurrentSize();
    if (self && width() != before)
        RaiseChangeSize();
}

void tlmDragger::setminHeight(int v) {
    if (v < 0)
        v = 0;
    if (v > m_maxHeight)
        v = m_maxHeight;
    if (v == m_minHeight)
        return;
    m_minHeight = v;
    PropertyChanged(QStringLiteral("MinHeight"));
    // clamp limits the top position y() with the height bounds, so y(), not height(), is compared
    // before and after.
    const int before = y();
    QPointer<tlmDragger> self(this);
    CheckCurrentSize();
    if (self && y() != before)
        RaiseChangeSize();
}

void tlmDragger::setmaxHeight(int v) {
    if (v < m_minHeight)
        v = m_minHeight;
    if (v == m_maxHeight)
        return;
    m_maxHeight = v;
    PropertyChanged(QStringLiteral("MaxHeight"));
    const int before = y();
    QPointer<tlmDragger> self(this);
    CheckCurrentSize();
    if (self && y() != before)
        RaiseChangeSize();
}

// ---- size and position ----

void tlmDragger::RaiseChangeSize() {
    // Reports the present geometry: left and top in the container, then width and height.
    emit ChangeSize(x(), y(), width(), height());
}

bool tlmDragger::clamp(int& w, int& t) const {
    // A bar that cannot be dragged is never clamped; the values stay as given and the result is
    // false.
    if (!m_draggable)
        return false;
    const int w0 = w, t0 = t;
    // The width is kept in MinWidth..MaxWidth and the top t in MinHeight..MaxHeight, for example w
    // 2100 with MaxWidth 2000 becomes 2000 and the call returns true.
    if (w > m_maxWidth)
        w = m_maxWidth;
    else if (w < m_minWidth)
        w = m_minWidth;
    if (t > m_maxHeight)
        t = m_maxHeight;
    else if (t < m_minHeight)
        t = m_minHeight;
    return w != w0 || t != t0;
}

bool tlmDragger::CheckCurrentSize() {
    int w = width(), t = y();
    if (!clamp(w, t))
        return false;
    QPointer<tlmDragger> self(this);
    // The height is kept and only the width is resized; the top is then moved, unless the resize's
    // handlers deleted the control.
    resize(w, height());
    if (self)
        move(x(), t);
    return true;
}

// ---- shape ----

QPolygon tlmDragger::shapePolygon(int p) const {
    // p insets every edge by p pixels. CornerPos chooses the cut corner, 0 top-left, 1 top-right,
    // 2 bottom-left and 3 bottom-right, cut CW pixels along its edges.
    const int W = width(), H = height(), CW = m_cornerWidth;
    const double d = p / std::sqrt(2.0);
    switch (m_cornerPosition) {
    case 0:
        return QPolygon({{p, H - p}, {W - p, H - p}, {W - p, p}, {CW, p}, {p, CW}});
    case 1:
        // For the top-right cut the diagonal's ends are pushed by p divided by the square root of
        // 2, for example p 5 and CW 6 give d about 3.54 and a y of roundHalfEven(9.54) = 10. With
        // p 0 (the window shape) the ends are simply (W, CW) and (W - CW, 0).
        return QPolygon({{p, H - p},
                         {W - p, H - p},
                         {W - p, host::roundHalfEven(d + CW)},
                         {host::roundHalfEven(W - CW - d), p},
                         {p, p}});
    case 2:
        return QPolygon({{CW, H - p}, {W - p, H - p}, {W - p, p}, {p, p}, {p, H - CW - 1}});
    case 3:
        return QPolygon({{p, H - p}, {W - CW - 1, H - p}, {W - p, H - CW - 1}, {W - p, p}, {p, p}});
    default:
        // Any other CornerPos gives an empty polygon, which makes shapeRegion empty, so setShape
        // hides the whole control.
        return QPolygon();
    }
}

QPolygon tlmDragger::outlinePolygon() const {
    // The outline runs on the last pixel column and row (W - 1, H - 1), so its lines lie inside
    // the widget.
    const int W = width(), H = height(), CW = m_cornerWidth;
    QPolygon pts;
    switch (m_cornerPosition) {
    case 0:
        pts = QPolygon({{0, H - 1}, {W - 1, H - 1}, {W - 1, 0}, {CW, 0}, {0, CW}});
        break;
    case 1:
        pts = QPolygon({{0, H - 1}, {W - 1, H - 1}, {W - 1, CW}, {W - CW - 1, 0}, {0, 0}});
        break;
    case 2:
        pts = QPolygon({{CW, H - 1}, {W - 1, H - 1}, {W - 1, 0}, {0, 0}, {0, H - CW - 1}});
        break;
    case 3:
        pts = QPolygon({{0, H - 1}, {W - CW - 1, H - 1}, {W - 1, H - CW - 1}, {W - 1, 0}, {0, 0}});
        break;
    default:
        return QPolygon();
    }
    // The first point is repeated so that drawing consecutive pairs also draws the closing edge.
    pts << pts.first();
    return pts;
}

QRegion tlmDragger::shapeRegion() const {
    const QPolygon poly = shapePolygon(0);
    if (poly.isEmpty())
        return QRegion();
    QRegion r(poly, Qt::WindingFill);
    // Only CornerStyle 0 together with CornerPos 3 rounds the corner; every other combination
    // keeps the straight cut.
    if (m_cornerStyle == 0 && m_cornerPosition == 3) {
        // The bottom-right corner rounded: an ellipse in the box (l, t) - (r, b), right and
        // bottom edges excluded.
        const int W = width(), H = height(), CW = m_cornerWidth;
        // For example W 100, H 20 and CW 6 give l 88 and t 8, so the ellipse's box is 13 x 13 from
        // (88, 8).
        const int l = W - 2 * CW, t = H - 2 * CW;
        r = r.united(QRegion(QRect(l, t, W + 1 - l, H + 1 - t), QRegion::Ellipse));
    }
    return r;
}

void tlmDragger::rebuildShape() {
    setShape(shapeRegion());
}

// ---- painting ----

QFont tlmDragger::captionFont() const {
    QFont f(QStringLiteral("Arial"));
    // The caption is 140 twips high, in pixels and at least 1, for example 15 twips per pixel
    // gives 9.33, so 9.
    f.setPixelSize(std::max(1, host::roundHalfEven(140.0 / host::twipsPerPixelY())));
    return f;
}

void tlmDragger::drawGrip(QPainter& p, int x0, int x1) {
    const int H = height();
    // With an outline the grip keeps 4 pixels from the top and bottom, without one it keeps 2.
    const int y0 = m_borderStyle == 1 ? 4 : 2;
    const int y1 = m_borderStyle == 1 ? H - 4 : H - 2;
    if (x1 <= x0 || y1 <= y0)
        return;
    // The pattern: a dot of the text colour on every second pixel of every second row, counted
    // from the surface's origin; the rest back colour.
    const QColor back = host::toQColor(m_backColor);
    const QColor dot = host::toQColor(m_textColor);
    p.fillRect(QRect(x0, y0, x1 - x0, y1 - y0), back);
    // The start is rounded up to an even coordinate, for example x0 5 starts at 6, so pieces drawn
    // side by side share one pattern.
    for (int y = y0 + (y0 & 1); y < y1; y += 2)
        for (int x = x0 + (x0 & 1); x < x1; x += 2)
            p.fillRect(QRect(x, y, 1, 1), dot);
}

void tlmDragger::paintSurface(QPainter& p) {
    const int W = width(), H = height();
    // The first clip is the whole control, so the fill and the outline reach every edge.
    p.setClipRect(QRect(0, 0, W, H));
    p.fillRect(QRect(0, 0, W, H), host::toQColor(m_backColor));
    if (m_borderStyle == 1) {
        const QPolygon pts = outlinePolygon();
        const QColor c = host::toQColor(kOutlineColor);
        for (int i = 0; i + 1 < pts.size(); ++i)
            host::gdiLine(p, pts[i].x(), pts[i].y(), pts[i + 1].x(), pts[i + 1].y(), c);
    }

    // Caption and grip are then clipped to the rectangle from (MarginLeft, 1) to (W - 2, H - 2),
    // which keeps them below the top row and inside the outline's right and bottom lines.
    p.setClipRect(QRect(QPoint(m_marginLeft, 1), QPoint(W - 2, H - 2)));
    const QFont f = captionFont();
    // The caption width is measured before the empty check but is used only when there is text.
    const int cw = host::roundHalfEven(QFontMetricsF(f, this).horizontalAdvance(m_caption));
    if (m_caption.isEmpty()) {
        // Without text the clip is replaced by the shape inset by MarginTop, so the grip fills the
        // bar and keeps that distance from every edge, the cut included.
        p.setClipRegion(QRegion(shapePolygon(m_marginTop), Qt::WindingFill));
        drawGrip(p, 0, W);
        return;
    }
    int cx = 0;
    // TextPos 0 puts the text after MarginLeft with the grip to its right, 1 puts it before
    // MarginRight with the grip to its left, and 2 centres it with grip pieces on both sides. Any
    // other value puts the text at 0 with no grip.
    switch (m_textPosition) {
    case 0:
        cx = m_marginLeft;
        drawGrip(p, m_marginLeft + cw + m_marginText, W);
        break;
    case 1:
        cx = W - m_marginRight - cw;
        drawGrip(p, 0, cx - m_marginText);
        break;
    case 2:
        // For example W 100 with a 30-pixel caption gives cx 35, and with MarginText 5 and
        // MarginLeft 2 the grip pieces run from 2 to 30 and from 70 to 96.
        cx = host::roundHalfEven((W - cw) / 2.0);
        if (cx - m_marginText - m_marginLeft > 0)
            drawGrip(p, m_marginLeft, cx - m_marginText);
        if (W - 4 > cx + cw + m_marginText)
            drawGrip(p, cx + cw + m_marginText, W - 4);
        break;
    default:
        cx = 0;
        break;
    }
    // The colour depends on the Enabled value read from the layout and on Draggable, not on the
    // widget's own enabled flag.
    if (m_layoutEnabled && m_draggable) {
        switch (State()) {
        case StateNormal:
            m_textNow = m_textColor;
            break;
        case StatePressed:
            m_textNow = m_textColorDown;
            break;
        case StateHovered:
            m_textNow = m_textColorOver;
            break;
        default:
            break; // the colour stays as it was
        }
    } else {
        m_textNow = m_textColorDisabled;
    }
    // The caption's cell starts 2 pixels below the top.
    drawTextAt(p, QPointF(cx, 2), m_caption, f, host::toQColor(m_textNow));
}

// ---- mouse ----

int tlmDragger::pointerZone(double x) const {
    // The bar counts as sizable only when MinWidth and MaxWidth differ; otherwise the corner sides
    // also show the vertical-move pointer.
    const bool sizable = m_minWidth != m_maxWidth;
    if (leftCorner()) {
        // Within 25 pixels of the left edge the pointer goes diagonal: CornerPos 2 gets
        // PointerNESW and other positions get PointerNWSE, mirrored for the right side.
        if (x < 25 && sizable)
            return m_cornerPosition == 2 ? PointerNESW : PointerNWSE;
        return PointerNS;
    }
    if (rightCorner()) {
        if (x > width() - 25 && sizable)
            return m_cornerPosition == 3 ? PointerNWSE : PointerNESW;
        return PointerNS;
    }
    // When neither corner side applies, the control's default pointer shows.
    return PointerDefault;
}

void tlmDragger::setPointer(int code) {
    m_pointerNow = code;
    Qt::CursorShape shape;
    // Codes without a standard shape, the default code among them, drop the control's own cursor,
    // so the container's cursor shows.
    if (standardPointerShape(code, &shape))
        setCursor(shape);
    else
        unsetCursor();
}

void tlmDragger::mousePressEvent(QMouseEvent* e) {
    if (!m_draggable)
        return;
    const QPointF pos = e->position();
    setState(StatePressed);
    // The grab point is measured from the side being dragged: from the left edge when leftCorner()
    // holds, otherwise from the right edge. For example, a width of 200 with a press at x 190
    // gives 10.
    m_grabX = host::roundHalfEven(leftCorner() ? pos.x() : width() - pos.x());
    m_grabY = host::roundHalfEven(pos.y());
    // The zone at the press fixes the pointer, and whether the width may change, for the whole
    // drag.
    m_pressPointer = pointerZone(pos.x());
}

void tlmDragger::mouseMoveEvent(QMouseEvent* e) {
    const QPointF pos = e->position();
    // Only the left button alone counts as dragging; with other buttons held too, it is a plain
    // move.
    const bool leftOnly = vbButtons(e->buttons()) == 1;
    if (!m_draggable)
        setPointer(PointerArrow);
    else if (leftOnly)
        setPointer(m_pressPointer);
    else
        setPointer(pointerZone(pos.x()));

    // Edges count as inside here, and a pressed bar stays pressed while the pointer moves over it.
    if (m_draggable && pos.x() >= 0 && pos.x() <= width() && pos.y() >= 0 && pos.y() <= height()) {
        beginMouseTracking();
        if (State() != StatePressed && State() != StateHovered)
            setState(StateHovered);
    }

    int newWidth = 0;
    // From the left side the new width is width + grab - x, so moving left widens the bar. From
    // the right side it is x + grab, for example a grab of 10 with the pointer at 250 gives 260.
    // Neither side leaves 0, which clamp raises to MinWidth.
    if (leftCorner())
        newWidth = host::roundHalfEven(width() + m_grabX - pos.x());
    else if (rightCorner())
        newWidth = host::roundHalfEven(pos.x() + m_grabX);
    // The new top keeps the grabbed point under the pointer: top + y - grab.
    int newTop = host::roundHalfEven(y() + pos.y() - m_grabY);
    // The values are clamped even when no drag is under way; they are used below only when the
    // left button alone drags a draggable bar.
    clamp(newWidth, newTop);

    if (!leftOnly || !m_draggable)
        return;
    QPointer<tlmDragger> self(this);
    bool due = false;
    // The top moves only once it differs from the present one by more than 30 pixels, so small
    // moves change nothing.
    if (std::abs(newTop - y()) > 30) {
        move(x(), newTop);
        due = true;
    }
    if (!self)
        return;
    // A drag begun in the vertical-move zone never changes the width.
    if (m_pressPointer != PointerNS && (leftCorner() || rightCorner())) {
        const int current = width();
        // The width changes once it differs by more than 30 pixels, or when shrinking reaches
        // MinWidth, so the last small step down to the minimum still happens.
        if (std::abs(newWidth - current) > 30 || (newWidth < current && newWidth == m_minWidth)) {
            // The resize reports the change itself.
            due = false;
            // From the left side, for example x 100, width 200 and a new width of 150 give x 150,
            // so the right edge stays at 300; setGeometry also applies the new top.
            if (rightCorner())
                resize(newWidth, height());
            else // the right edge stays where it is
                setGeometry(x() + current - newWidth, newTop, newWidth, height());
        }
    }
    if (self && due)
        emit ChangeSize(x(), newTop, width(), height());
}

void tlmDragger::mouseReleaseEvent(QMouseEvent* e) {
    QPointer<tlmDragger> self(this);
    // ChangeSize is raised on every release, whether or not anything moved, and the guard stops
    // here if a receiver deleted the control.
    RaiseChangeSize();
    if (!self)
        return;
    const QPointF pos = e->position();
    // Edges count as outside here.
    const bool inside = pos.x() > 0 && pos.x() < width() && pos.y() > 0 && pos.y() < height();
    setState(inside ? StateHovered : StateNormal);
}

void tlmDragger::mouseDoubleClickEvent(QMouseEvent*) {
    // The second press of a double click only reports the double click.
    emit DblClick();
}

void tlmDragger::mouseLeft() {
    // By the time this runs, the base's tracker has stopped. Releasing it lets the next move over
    // the bar create and arm a fresh one.
    if (State() != StateNormal)
        setState(StateNormal);
    endMouseTracking();
}

void tlmDragger::resizeEvent(QResizeEvent* e) {
    // The base marks the look stale first.
    tlmControl::resizeEvent(e);
    QPointer<tlmDragger> self(this);
    // Clamping may resize again, which can run this handler once more inside the call.
    CheckCurrentSize();
    if (!self)
        return;
    // The window shape follows the new size, then the look is redrawn at once and the new geometry
    // reported.
    rebuildShape();
    Refresh();
    RaiseChangeSize();
}

void tlmDragger::showEvent(QShowEvent* e) {
    tlmControl::showEvent(e);
    // The look is only marked stale, because the paint that follows showing recomposes it.
    rebuildShape();
    invalidateSurface();
    RaiseChangeSize();
}

void tlmDragger::hideEvent(QHideEvent* e) {
    // Tracking ends and the state goes back to normal, so the bar shows neither hovered nor
    // pressed when it appears again.
    endMouseTracking();
    setState(StateNormal);
    tlmControl::hideEvent(e);
}

// ---- layout ----

void tlmDragger::afterLoad() {
    // The current text colour starts as TextColor and is kept until a paint picks one by state.
    m_textNow = m_textColor;
    rebuildShape();
    invalidateSurface();
}

void tlmDragger::InitProperties() {
    ReadProperties(host::PropertyBag());
}

// Values are stored directly, without the setters' range checks, property marks or repaints, and
// afterLoad then rebuilds the shape and marks the look stale. WriteProperties writes the keys in
// this same order.
void tlmDragger::ReadProperties(const host::PropertyBag& bag) {
    m_minWidth = bag.readInt(QStringLiteral("MinWidth"), 0);
    m_maxWidth = bag.readInt(QStringLiteral("MaxWidth"), 2000);
    m_minHeight = bag.readInt(QStringLiteral("MinHeight"), 0);
    m_maxHeight = bag.readInt(QStringLiteral("MaxHeight"), 2000);
    m_caption = bag.readString(QStringLiteral("BarText"), QStringLiteral("Tirer"));
    m_draggable = bag.readBool(QStringLiteral("Draggable"), true);
    m_cornerPosition = bag.readInt(QStringLiteral("CornerPos"), 3);
    m_textPosition = bag.readInt(QStringLiteral("TextPos"), 1);
    m_cornerWidth = bag.readInt(QStringLiteral("CornerWidth"), 6);
    m_cornerStyle = bag.readInt(QStringLiteral("CornerStyle"), 1);
    m_textColor = bag.readColor(QStringLiteral("TextColor"), 0xC29484);
    m_textColorOver = bag.readColor(QStringLiteral("TextColorOver"), 0xC29484);
    m_textColorDown = bag.readColor(QStringLiteral("TextColorDown"), 0xC29484);
    m_textColorDisabled = bag.readColor(QStringLiteral("TextColorDisabled"), 0xC29484);
    m_backColor = bag.readColor(QStringLiteral("BackColor"), 0xEFDED6);
    m_borderStyle = bag.readInt(QStringLiteral("BorderStyle"), 1);
    m_marginTop = bag.readInt(QStringLiteral("MarginTop"), 5);
    m_marginText = bag.readInt(QStringLiteral("MarginText"), 5);
    m_marginLeft = bag.readInt(QStringLiteral("MarginLeft"), 2);
    m_marginRight = bag.readInt(QStringLiteral("MarginRight"), 10);
    // Enabled goes into the layout flag that chooses the text colour, not into the widget's
    // enabled state.
    m_layoutEnabled = bag.readBool(QStringLiteral("Enabled"), true);
    afterLoad();
}

void tlmDragger::WriteProperties(host::PropertyBag& bag) const {
    bag.write(QStringLiteral("MinWidth"), m_minWidth, 0);
    bag.write(QStringLiteral("MaxWidth"), m_maxWidth, 2000);
    bag.write(QStringLiteral("MinHeight"), m_minHeight, 0);
    bag.write(QStringLiteral("MaxHeight"), m_maxHeight, 2000);
    bag.write(QStringLiteral("BarText"), m_caption, QStringLiteral("Tirer"));
    bag.write(QStringLiteral("Draggable"), m_draggable, true);
    bag.write(QStringLiteral("CornerPos"), m_cornerPosition, 3);
    bag.write(QStringLiteral("TextPos"), m_textPosition, 1);
    bag.write(QStringLiteral("CornerWidth"), m_cornerWidth, 6);
    bag.write(QStringLiteral("CornerStyle"), m_cornerStyle, 1);
    bag.write(QStringLiteral("TextColor"), m_textColor, 0xC29484u);
    bag.write(QStringLiteral("TextColorOver"), m_textColorOver, 0xC29484u);
    bag.write(QStringLiteral("TextColorDown"), m_textColorDown, 0xC29484u);
    bag.write(QStringLiteral("TextColorDisabled"), m_textColorDisabled, 0xC29484u);
    bag.write(QStringLiteral("BackColor"), m_backColor, 0xEFDED6u);
    bag.write(QStringLiteral("BorderStyle"), m_borderStyle); // always written
    bag.write(QStringLiteral("MarginTop"), m_marginTop, 5);
    bag.write(QStringLiteral("MarginText"), m_marginText, 5);
    bag.write(QStringLiteral("MarginLeft"), m_marginLeft, 2);
    bag.write(QStringLiteral("MarginRight"), m_marginRight, 10);
}
