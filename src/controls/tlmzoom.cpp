/*
 * Turns mouse input into visual states and value changes, and paintSurface redraws the bar from
 * them. Every value change goes through setValue, which clamps to the bounds and raises the
 * signals. m_userAction is set just around the user's own steps so that setValue also raises
 * UserChangedValue, and setValue clears it again. Properties pass through a property bag with the
 * same default on both sides, and an empty bag gives those defaults.
 */
#include "controls/tlmzoom.h"

#include "host/gdi.h"
#include "host/propertybag.h"
#include "host/units.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <cmath>

namespace {

// Fill of the current cell while the left button is down on the bar, and while the pointer only
// hovers over it.
constexpr host::ColorRef kPressedFill = 0x00EAFF, kHoveredFill = 0x00A0FF;

} // namespace

tlmZoom::tlmZoom(QWidget* parent) : tlmControl(parent) {
    // Moves arrive even with no button held, so hovering alone can set StateHovered.
    setMouseTracking(true);
    // An empty bag makes every property take its default.
    ReadProperties(host::PropertyBag());
}

tlmZoom::~tlmZoom() = default;

void tlmZoom::setForeColor(ColorRef c) {
    if (c == m_foreColor)
        return;
    m_foreColor = c;
    PropertyChanged(QStringLiteral("ForeColor"));
    Refresh();
}

void tlmZoom::setBackColor(ColorRef c) {
    if (c == m_backColor)
        return;
    m_backColor = c;
    PropertyChanged(QStringLiteral("BackColor"));
    Refresh();
}

void tlmZoom::setBackPicture(const Picture& p) {
    m_backPicture = p;
    PropertyChanged(QStringLiteral("BackPicture"));
    Refresh();
}

void tlmZoom::setBackPictureOver(const Picture& p) {
    m_backPictureOver = p;
    PropertyChanged(QStringLiteral("BackPictureOver"));
    Refresh();
}

void tlmZoom::setBackPictureDown(const Picture& p) {
    m_backPictureDown = p;
    PropertyChanged(QStringLiteral("BackPictureDown"));
    Refresh();
}

void tlmZoom::setBoxWidth(int v) {
    m_boxWidth = static_cast<qint16>(v);
    PropertyChanged(QStringLiteral("BoxWidth"));
    Refresh();
}

void tlmZoom::setValue(int v) {
    // The bounds are 16-bit, so a step beyond them (a plus click at 32767) is brought back
    // before it could leave that range.
    if (v < m_minValue)
        v = m_minValue;
    if (v > m_maxValue)
        v = m_maxValue;
    // A slot connected to either signal may delete this bar; the guard stops setValue before it
    // touches members of a bar that is gone.
    QPointer<tlmZoom> self(this);
    // The flag is cleared before emitting, so a handler that calls setValue itself counts as a
    // program change. Example: a minus click at Value 1 with MinValue 1 raises UserChangedValue(1,
    // 1) and then returns at the next test without ValueChanged.
    if (m_userAction) {
        m_userAction = false;
        emit UserChangedValue(m_value, v);
        if (!self)
            return;
    }
    if (v == m_value)
        return;
    emit ValueChanged(m_value, v);
    if (!self)
        return;
    m_value = v;
    PropertyChanged(QStringLiteral("Value"));
    Refresh();
}

void tlmZoom::setMinValue(int v) {
    // Truncated to 16 bits first, so 40000 becomes -25536, then kept no greater than MaxValue; a
    // value below the new bound is pulled up through setValue.
    v = static_cast<qint16>(v);
    if (v > m_maxValue)
        v = m_maxValue;
    m_minValue = v;
    PropertyChanged(QStringLiteral("MinValue"));
    if (m_value < m_minValue)
        setValue(m_minValue);
}

void tlmZoom::setMaxValue(int v) {
    // Mirror of setMinValue: truncated to 16 bits, kept no smaller than MinValue, and a value
    // above the new bound is brought down through setValue.
    v = static_cast<qint16>(v);
    if (v < m_minValue)
        v = m_minValue;
    m_maxValue = v;
    PropertyChanged(QStringLiteral("MaxValue"));
    if (m_value > m_maxValue)
        setValue(m_maxValue);
}

void tlmZoom::setFont(const QFont& f) {
    QWidget::setFont(f);
    PropertyChanged(QStringLiteral("Font"));
    Refresh();
}

void tlmZoom::paintSurface(QPainter& p) {
    const int W = width(), H = height();
    p.fillRect(QRect(0, 0, W, H), host::toQColor(m_backColor));

    // A missing Over or Down picture falls back to the normal one; any other state draws no
    // picture.
    const Picture* back = nullptr;
    switch (State()) {
    case StateNormal:
        back = &m_backPicture;
        break;
    case StatePressed:
        back = m_backPictureDown ? &m_backPictureDown : &m_backPicture;
        break;
    case StateHovered:
        back = m_backPictureOver ? &m_backPictureOver : &m_backPicture;
        break;
    default:
        break;
    }
    // The picture is drawn at its own pixel size from the top-left corner, not stretched; the back
    // colour shows wherever it does not reach.
    if (back && *back && !(*back)->isNull())
        p.drawPixmap(QRect(QPoint(0, 0), pictureSizeInPixels(**back)), **back);

    // Left edge of the current cell, one end zone in. Example: MinValue 1, Value 3 gives xl = 17 +
    // 2 * 17 = 51 and xr = 68.
    const int xl = kCellWidth + (m_value - m_minValue) * kCellWidth;
    const int xr = xl + kCellWidth;
    const int b = host::roundHalfEven(H - 1.0);
    const QColor fore = host::toQColor(m_foreColor);
    // Each corner gets a 4-pixel horizontal stroke and a 3-pixel vertical stroke pointing into the
    // cell.
    host::gdiLine(p, xl, 0, xl + 4, 0, fore);
    host::gdiLine(p, xl, 0, xl, 3, fore);
    host::gdiLine(p, xr, 0, xr - 4, 0, fore);
    host::gdiLine(p, xr, 0, xr, 3, fore);
    host::gdiLine(p, xl, b, xl + 4, b, fore);
    host::gdiLine(p, xl, b, xl, b - 3, fore);
    host::gdiLine(p, xr, b, xr - 4, b, fore);
    host::gdiLine(p, xr, b, xr, b - 3, fore);

    if (State() != StateNormal)
        host::gdiBox(p, xl + 2, 2, xl + 15, H - 3,
                     host::toQColor(State() == StatePressed ? kPressedFill : kHoveredFill));
}

void tlmZoom::ClickStep(int button, double x) {
    const double W = width();
    // Only positions strictly between the end zones count, and only button value 1, which
    // mouseReleaseEvent passes for the left button; x exactly 17 or W - 17 does nothing.
    if (x > kCellWidth && x < W - kCellWidth && button == 1) {
        m_userAction = true;
        // Cell index counted from the left of the cell band, offset by MinValue. Example: x = 40
        // gives floor(23 / 17) = 1, so MinValue + 1; a cell past MaxValue is clamped by setValue.
        setValue(static_cast<int>(std::floor((x - kCellWidth) / kCellWidth)) + m_minValue);
        m_userAction = false;
    }
}

void tlmZoom::mousePressEvent(QMouseEvent* e) {
    // Pressing only changes the look; the value moves on release or on a drag.
    if (e->button() == Qt::LeftButton)
        setState(StatePressed);
}

void tlmZoom::mouseMoveEvent(QMouseEvent* e) {
    const QPointF pos = e->position();
    // Moves outside the control, which still arrive while a button is held, are ignored, so
    // dragging past either end leaves the value as it was.
    if (pos.x() < 0 || pos.x() > width() || pos.y() < 0 || pos.y() > height())
        return;
    beginMouseTracking();
    if (State() != StatePressed)
        setState(StateHovered);
    // Without the left button this sets nothing; with it, each move sets the value of the cell
    // under the pointer.
    ClickStep(vbButtons(e->buttons()), pos.x());
}

void tlmZoom::mouseReleaseEvent(QMouseEvent* e) {
    QPointer<tlmZoom> self(this);
    setState(StateNormal);
    if (!self || e->button() != Qt::LeftButton)
        return;
    const double x = e->position().x();
    const double W = width();
    // The end zones reach beyond the control: y is not looked at.
    m_userAction = true;
    // Minus zone: ClickDown comes before the step, and setValue clamps, so at MinValue only
    // UserChangedValue with equal values follows.
    if (x < kCellWidth) {
        emit ClickDown();
        if (self)
            setValue(m_value - 1);
    } else if (x > W - kCellWidth) {
        // Plus zone, mirrored: ClickUp, then one step up, clamped at MaxValue.
        emit ClickUp();
        if (self)
            setValue(m_value + 1);
    } else {
        ClickStep(1, x);
    }
    // Clears the flag when no setValue used it, as when ClickStep rejected the position, so a
    // later program change is not taken for the user's.
    if (self)
        m_userAction = false;
}

void tlmZoom::mouseLeft() {
    setState(StateNormal);
    endMouseTracking();
}

void tlmZoom::hideEvent(QHideEvent* e) {
    setState(StateNormal);
    endMouseTracking();
    tlmControl::hideEvent(e);
}

void tlmZoom::resizeEvent(QResizeEvent* e) {
    tlmControl::resizeEvent(e);
    // The bottom brackets and the fill depend on the height, so the surface is redrawn.
    Refresh();
}

void tlmZoom::InitProperties() {
    ReadProperties(host::PropertyBag());
    // A bar placed anew keeps the surface's first text colour.
    m_foreColor = 0x80000012;
}

void tlmZoom::ReadProperties(const host::PropertyBag& bag) {
    // Each default here is the one WriteProperties passes for the same key.
    m_backColor = bag.readColor(QStringLiteral("BackColor"), 0x73);
    m_foreColor = bag.readColor(QStringLiteral("ForeColor"), 0xFFFFFF);
    m_startColor = bag.readColor(QStringLiteral("StartColor"), 0xEFEFEF);
    m_endColor = bag.readColor(QStringLiteral("EndColor"), 0x333333);
    m_value = static_cast<qint16>(bag.readInt(QStringLiteral("Value"), 1));
    m_minValue = static_cast<qint16>(bag.readInt(QStringLiteral("MinValue"), 1));
    m_maxValue = static_cast<qint16>(bag.readInt(QStringLiteral("MaxValue"), 1));
    m_boxWidth = static_cast<qint16>(bag.readInt(QStringLiteral("BoxWidth"), 17));
    // The default font is the container's, so a bar without a stored font follows its host.
    const QFont hostFont = containerFont();
    QWidget::setFont(readFont(bag, QStringLiteral("Font"), hostFont));
    m_expand = bag.readBool(QStringLiteral("Expand"), false);
    m_backPicture = readPicture(bag, QStringLiteral("BackPicture"));
    m_backPictureOver = readPicture(bag, QStringLiteral("BackPictureOver"));
    m_backPictureDown = readPicture(bag, QStringLiteral("BackPictureDown"));
    // One invalidation covers every property read; no signals are raised while reading.
    invalidateSurface();
}

void tlmZoom::WriteProperties(host::PropertyBag& bag) const {
    bag.write(QStringLiteral("BackColor"), m_backColor, 0x73u);
    bag.write(QStringLiteral("ForeColor"), m_foreColor, 0xFFFFFFu);
    bag.write(QStringLiteral("StartColor"), m_startColor, 0xEFEFEFu);
    bag.write(QStringLiteral("EndColor"), m_endColor, 0x333333u);
    bag.write(QStringLiteral("Value"), m_value, 1);
    bag.write(QStringLiteral("MinValue"), m_minValue, 1);
    bag.write(QStringLiteral("MaxValue"), m_maxValue, 1);
    bag.write(QStringLiteral("BoxWidth"), m_boxWidth, 17);
    const QFont hostFont = containerFont();
    writeFont(bag, QStringLiteral("Font"), font(), hostFont);
    bag.write(QStringLiteral("Expand"), m_expand, false);
    // A picture that is none leaves its key out, as every control's pictures do: reading an
    // absent key gives none, so the round trip is the same.
    writePicture(bag, QStringLiteral("BackPicture"), m_backPicture);
    writePicture(bag, QStringLiteral("BackPictureOver"), m_backPictureOver);
    writePicture(bag, QStringLiteral("BackPictureDown"), m_backPictureDown);
}
