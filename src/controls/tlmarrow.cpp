/*
 * Draws the arrow control and drives its state. BuildShape turns the shape type and size into
 * three vertices, and ApplyStateColors picks the current shape, border and shadow colours for a
 * state. paintSurface draws only from those, so setters, resizes, enable changes and
 * ReadProperties rerun whichever of the two their change touches before the repaint. Mouse events
 * move the state between normal, hovered and pressed through setState, which also passes it to a
 * containing tlmSimpleButton.
 */
#include "controls/tlmarrow.h"

#include "controls/tlmpopupmenu.h"
#include "controls/tlmsimplebutton.h"
#include "host/gdi.h"
#include "host/keys.h"
#include "host/propertybag.h"

#include <QMouseEvent>
#include <QPainter>

namespace {

using ColorRef = host::ColorRef;

// Both tables are indexed by ColorSlot: each row of four runs normal, hovered, pressed, disabled,
// and kKeys gives the property name each slot is saved and reported under.
constexpr ColorRef kDefaults[tlmArrow::ColorSlotCount] = {
    0xC0C0C0, 0xE0E0E0, 0x808080, 0xC0D0E0, // shape
    0x000000, 0x000000, 0x000000, 0x000000, // border
    0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, // shadow
};

const char* const kKeys[tlmArrow::ColorSlotCount] = {
    "ShapeColor",  "ShapeColorOver",  "ShapeColorDown",  "ShapeColorDisabled",
    "BorderColor", "BorderColorOver", "BorderColorDown", "BorderColorDisabled",
    "ShadowColor", "ShadowColorOver", "ShadowColorDown", "ShadowColorDisabled",
};

// The order in which layouts list the colours.
constexpr tlmArrow::ColorSlot kReadOrder[] = {
    tlmArrow::BorderNormal,      tlmArrow::BorderDisabled, tlmArrow::BorderOver,
    tlmArrow::BorderDown,        tlmArrow::ShadowNormal,   tlmArrow::ShadowDisabled,
    tlmArrow::ShadowOver,        tlmArrow::ShadowDown,     tlmArrow::ShapeNormal,
    tlmArrow::ShapeDisabledSlot, tlmArrow::ShapeOverSlot,  tlmArrow::ShapeDownSlot,
};

} // namespace

// Mouse tracking lets moves without a button reach mouseMoveEvent, which sets the hovered look;
// the empty bag gives every property the default ReadProperties names.
tlmArrow::tlmArrow(QWidget* parent) : tlmControl(parent) {
    setMouseTracking(true);
    ReadProperties(host::PropertyBag());
}

tlmArrow::~tlmArrow() = default;

void tlmArrow::setLightOrigin(int v) {
    m_lightOrigin = v;
    PropertyChanged(QStringLiteral("LightOrigin"));
    Refresh();
}

void tlmArrow::setBorderSize(int v) {
    // Narrowed to 16 bits before it is stored, so 70000 is kept as 4464.
    m_borderSize = static_cast<qint16>(v);
    PropertyChanged(QStringLiteral("BorderSize"));
    Refresh();
}

void tlmArrow::setShapeType(int v) {
    m_shapeType = v;
    PropertyChanged(QStringLiteral("ShapeType"));
    BuildShape();
    Refresh();
}

void tlmArrow::setColor(ColorSlot slot, ColorRef c) {
    m_colors[slot] = c;
    ApplyStateColors(State());
    PropertyChanged(QLatin1String(kKeys[slot]));
    Refresh();
}

tlmSimpleButton* tlmArrow::containerButton() const {
    return qobject_cast<tlmSimpleButton*>(parentWidget());
}

// storeState sets the value alone; the colours, change notice and repaint follow here, and this
// early return ends the exchange with the button.
void tlmArrow::setState(int s) {
    if (s == State())
        return;
    storeState(s);
    ApplyStateColors(s);
    PropertyChanged(QStringLiteral("State"));
    Refresh();
    // The button stores the state before passing it back here, so each side sets the other
    // at most once.
    if (tlmSimpleButton* button = containerButton(); button && button->Enabled())
        button->setState(s);
}

// P1 is the tip: for W = 10, H = 8 a right arrow is (0,0), (9,4), (0,7). The left arrow's base
// lies one column past the control and its ends one row beyond it. ShapeBox and other values leave
// the points as they were.
void tlmArrow::BuildShape() {
    const int W = width(), H = height();
    switch (m_shapeType) {
    case ShapeLeft:
        m_points = QPolygon({QPoint(W, -1), QPoint(0, H / 2), QPoint(W, H)});
        break;
    case ShapeUp:
        m_points = QPolygon({QPoint(0, H - 1), QPoint(W / 2, 0), QPoint(W - 1, H - 1)});
        break;
    case ShapeRight:
        m_points = QPolygon({QPoint(0, 0), QPoint(W - 1, H / 2), QPoint(0, H - 1)});
        break;
    case ShapeDown:
        m_points = QPolygon({QPoint(0, 0), QPoint(W / 2, H - 1), QPoint(W - 1, 0)});
        break;
    default:
        break;
    }
}

// The column is added to each family's first slot, so all three colours come from one column; a
// disabled control always takes the disabled one, and LookNone leaves the colours unchanged.
void tlmArrow::ApplyStateColors(int s) {
    const int col = Enabled() ? lookColumn(s) : int(LookDisabled);
    if (col == LookNone)
        return;
    m_shapeNow = m_colors[ShapeNormal + col];
    m_borderNow = m_colors[BorderNormal + col];
    m_shadowNow = m_colors[ShadowNormal + col];
}

// Inclusive: on a control 10 pixels wide, x = 10 still counts as inside.
bool tlmArrow::HitTest(qreal x, qreal y) const {
    return x >= 0 && x <= width() && y >= 0 && y <= height();
}

// LightOrigin below 2 puts the light line on the top row, else on the bottom; an even value adds
// it on the left column, an odd one on the right, so 0 lights top-left and 3 bottom-right.
void tlmArrow::paintBox(QPainter& p) {
    const int W = width(), H = height();
    const QColor shadow = host::toQColor(m_colors[ShadowNormal]);
    host::gdiFrame(p, 0, 0, W - 1, H - 1, host::toQColor(m_colors[BorderNormal]));
    if (W > 2 && H > 2)
        host::gdiBox(p, 1, 1, W - 2, H - 2, host::toQColor(m_colors[ShapeNormal]));
    if (m_lightOrigin < 2)
        host::gdiLine(p, 0, 0, W, 0, shadow);
    else
        host::gdiLine(p, 0, H - 1, W, H - 1, shadow);
    if (m_lightOrigin % 2 == 0)
        host::gdiLine(p, 0, 0, 0, H, shadow);
    if (m_lightOrigin % 2 == 1)
        host::gdiLine(p, W - 1, 0, W - 1, H, host::toQColor(m_shadowNow));
}

void tlmArrow::paintTriangle(QPainter& p) {
    const QPoint P0 = m_points[0], P1 = m_points[1], P2 = m_points[2];
    const QColor shape = host::toQColor(m_shapeNow);
    // The system's polygon: its inside filled and its outline drawn in the shape colour. The
    // points name pixels, so the fill runs through the pixels' centres.
    QPolygonF inside;
    for (const QPoint& pt : m_points)
        inside << QPointF(pt) + QPointF(0.5, 0.5);
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(Qt::NoPen);
    p.setBrush(shape);
    p.drawPolygon(inside);
    p.restore();
    const int t = m_shapeType;
    // caseA gives the light (shadow) colour to the edge P0–P1, otherwise to P1–P2: it holds for a
    // left or right arrow with LightOrigin 0 or 1, and for an up or down arrow with LightOrigin 1
    // or 3.
    const bool caseA = (t % 2 == 0 && m_lightOrigin < 2) || (t % 2 == 1 && m_lightOrigin % 2 == 1);
    const bool edges = m_borderSize >= 1;
    // The outline runs along each edge in the direction its lit or dark line takes below, so
    // that the edge lines cover it pixel for pixel.
    if (edges && !caseA) {
        host::gdiLine(p, P1.x(), P1.y(), P0.x(), P0.y(), shape);
        host::gdiLine(p, P2.x(), P2.y(), P1.x(), P1.y(), shape);
    } else {
        host::gdiLine(p, P0.x(), P0.y(), P1.x(), P1.y(), shape);
        host::gdiLine(p, P1.x(), P1.y(), P2.x(), P2.y(), shape);
    }
    host::gdiLine(p, P2.x(), P2.y(), P0.x(), P0.y(), shape);
    // The end points of the polyline close on the vertices.
    for (const QPoint& v : m_points)
        p.fillRect(QRect(v, QSize(1, 1)), shape);

    if (!edges)
        return;
    const QColor shadow = host::toQColor(m_shadowNow);
    const QColor border = host::toQColor(m_borderNow);
    if (caseA) {
        host::gdiLine(p, P0.x(), P0.y(), P1.x(), P1.y(), shadow);
        // The dark edge ends one pixel past P2: for a right arrow 10 by 8, P2 = (0,7) and the line
        // runs to (-1,8).
        const int dx = t == ShapeRight ? -1 : 1;
        const int dy = t == ShapeDown ? -1 : 1;
        host::gdiLine(p, P1.x(), P1.y(), P2.x() + dx, P2.y() + dy, border);
    } else {
        host::gdiLine(p, P2.x(), P2.y(), P1.x(), P1.y(), shadow);
        // Likewise past P0: for a down arrow 10 by 8 the line runs from the tip (5,7) to (-1,-1).
        const int dx = t == ShapeLeft ? 1 : -1;
        const int dy = t == ShapeUp ? 1 : -1;
        host::gdiLine(p, P1.x(), P1.y(), P0.x() + dx, P0.y() + dy, border);
    }
    // The left triangle's base lies just outside the control: its edge goes on the last column.
    const int e = t == ShapeLeft ? -1 : 0;
    host::gdiLine(p, P2.x() + e, P2.y(), P0.x() + e, P0.y(), border);
}

void tlmArrow::paintSurface(QPainter& p) {
    if (m_shapeType == ShapeBox)
        paintBox(p);
    else
        paintTriangle(p);
}

void tlmArrow::enabledChanged(bool) {
    // On either change a grab held by this control is released, and the colours follow the new
    // enabled state.
    if (QWidget::mouseGrabber() == this)
        releaseMouse();
    ApplyStateColors(State());
    // Shown at the next repaint, not at once.
    invalidateSurface();
}

void tlmArrow::mousePressEvent(QMouseEvent* e) {
    // setState reaches the button and the change's listeners, which may delete this control, so
    // self is checked before each later use; the menu toggles only if the state stayed pressed.
    QPointer<tlmArrow> self(this);
    QPointer<tlmPopupMenu> menu;
    if (tlmSimpleButton* button = containerButton())
        menu = button->PopupMenu();
    setState(StatePressed);
    if (menu && self) {
        menu->raise();
        if (State() == StatePressed)
            menu->setVisible(!menu->isVisible());
    }
    if (self)
        emit MouseDown(vbButton(e->button()), host::shiftState(e->modifiers()),
                       static_cast<float>(e->position().x()),
                       static_cast<float>(e->position().y()));
}

void tlmArrow::mouseMoveEvent(QMouseEvent* e) {
    if (!Enabled())
        return;
    // Inside with no button held shows hovered, inside with a button held keeps the state; leaving
    // resets to normal and hands the mouse to a showing popup menu.
    if (HitTest(e->position().x(), e->position().y())) {
        if (e->buttons() == Qt::NoButton)
            setState(StateHovered);
        return;
    }
    setState(StateNormal);
    if (tlmSimpleButton* button = containerButton()) {
        if (tlmPopupMenu* menu = button->PopupMenu(); menu && menu->isVisible())
            menu->takeMouse();
    }
}

void tlmArrow::mouseReleaseEvent(QMouseEvent* e) {
    if (!Enabled())
        return;
    const QPointF pos = e->position();
    QPointer<tlmArrow> self(this);
    // The state follows where the button was let go, but MouseUp, always as button 1, and Click
    // follow any left release, inside or not.
    setState(HitTest(pos.x(), pos.y()) ? StateHovered : StateNormal);
    if (self && e->button() == Qt::LeftButton) {
        emit MouseUp(1, host::shiftState(e->modifiers()), static_cast<float>(pos.x()),
                     static_cast<float>(pos.y()));
        if (self)
            emit Click();
    }
}

void tlmArrow::resizeEvent(QResizeEvent* e) {
    tlmControl::resizeEvent(e);
    BuildShape();
}

void tlmArrow::ReadProperties(const host::PropertyBag& bag) {
    // State is stored without setState's notice, button sync or repaint; shape and colours are
    // then derived once from everything read.
    m_shapeType = bag.readInt(QStringLiteral("ShapeType"), ShapeRight);
    for (ColorSlot s : kReadOrder)
        m_colors[s] = bag.readColor(QLatin1String(kKeys[s]), kDefaults[s]);
    setEnabled(bag.readBool(QStringLiteral("Enabled"), true));
    storeState(bag.readInt(QStringLiteral("State"), 0));
    storeShowTips(bag.readBool(QStringLiteral("ShowTips"), true));
    m_borderSize = static_cast<qint16>(bag.readInt(QStringLiteral("BorderSize"), 0));
    m_lightOrigin = bag.readInt(QStringLiteral("LightOrigin"), 0);
    BuildShape();
    ApplyStateColors(State());
    invalidateSurface();
}

void tlmArrow::WriteProperties(host::PropertyBag& bag) const {
    bag.write(QStringLiteral("ShapeType"), m_shapeType, int(ShapeRight));
    for (ColorSlot s : kReadOrder)
        bag.write(QLatin1String(kKeys[s]), m_colors[s], kDefaults[s]);
    bag.write(QStringLiteral("Enabled"), Enabled(), true);
    bag.write(QStringLiteral("State"), State(), 0);
    bag.write(QStringLiteral("ShowTips"), ShowTips(), true);
    bag.write(QStringLiteral("BorderSize"), m_borderSize, 0);
    bag.write(QStringLiteral("LightOrigin"), m_lightOrigin, 0);
}
