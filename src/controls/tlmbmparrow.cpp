/*
 * Draws a picture-shaped arrow: the picture, stretched to the control and optionally mirrored,
 * becomes a one-bit mask whose white pixels show the background colour and all others the shape
 * colour. Recolor picks the current shape and background pair for a state; setters, the enable
 * change and ReadProperties call it, and setState moves between normal, hovered and pressed from
 * mouse events, mouseLeft and hiding.
 */
#include "controls/tlmbmparrow.h"

#include "host/gdi.h"
#include "host/keys.h"
#include "host/propertybag.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <algorithm>

namespace {

using ColorRef = host::ColorRef;

// Indexed by ColorSlot, four columns per family (normal, hovered, pressed, disabled); kKeys names
// each slot for saving and change notices.
constexpr ColorRef kDefaults[tlmBmpArrow::ColorSlotCount] = {
    0xC0C0C0, 0xE0E0E0, 0x808080, 0xC0D0E0, // shape
    0xC0C0C0, 0xE0E0E0, 0x808080, 0xC0D0E0, // back
};

const char* const kKeys[tlmBmpArrow::ColorSlotCount] = {
    "ShapeColor", "ShapeColorOver", "ShapeColorDown", "ShapeColorDisabled",
    "BackColor",  "BackColorOver",  "BackColorDown",  "BackColorDisabled",
};

// The order in which layouts list the colours.
constexpr tlmBmpArrow::ColorSlot kOrder[] = {
    tlmBmpArrow::ShapeNormal,   tlmBmpArrow::ShapeDisabledSlot, tlmBmpArrow::ShapeOverSlot,
    tlmBmpArrow::ShapeDownSlot, tlmBmpArrow::BackNormal,        tlmBmpArrow::BackDisabledSlot,
    tlmBmpArrow::BackOverSlot,  tlmBmpArrow::BackDownSlot,
};

// Source span [first, last) of destination pixel d when n source pixels are stretched over
// m destination pixels; at least one pixel wide.
std::pair<int, int> sourceSpan(int d, int n, int m) {
    // The 64-bit product keeps d × n from overflowing. Shrinking 3 pixels to 2 gives spans [0,1)
    // and [1,3); stretching 2 to 5 gives [0,1) three times, then [1,2) twice, so each destination
    // pixel reads at least one source pixel.
    const int first = static_cast<int>(static_cast<qint64>(d) * n / m);
    const int last = static_cast<int>(static_cast<qint64>(d + 1) * n / m);
    return {std::min(first, n - 1), std::max(last, first + 1)};
}

} // namespace

tlmBmpArrow::tlmBmpArrow(QWidget* parent) : tlmControl(parent) {
    setMouseTracking(true);
    ReadProperties(host::PropertyBag());
}

tlmBmpArrow::~tlmBmpArrow() = default;

void tlmBmpArrow::setColor(ColorSlot slot, ColorRef c) {
    m_colors[slot] = c;
    Recolor(State());
    PropertyChanged(QLatin1String(kKeys[slot]));
    Refresh();
}

void tlmBmpArrow::setFlipHorizontal(bool on) {
    if (on == m_flipH)
        return;
    m_flipH = on;
    PropertyChanged(QStringLiteral("FlipHorizontal"));
    Refresh();
}

void tlmBmpArrow::setFlipVertical(bool on) {
    if (on == m_flipV)
        return;
    m_flipV = on;
    PropertyChanged(QStringLiteral("FlipVertical"));
    Refresh();
}

void tlmBmpArrow::setPicture(const Picture& p) {
    m_picture = p;
    PropertyChanged(QStringLiteral("Picture"));
    Refresh();
}

// Unlike tlmArrow, no containing button is told of the change.
void tlmBmpArrow::setState(int s) {
    if (s == State())
        return;
    storeState(s);
    Recolor(s);
    PropertyChanged(QStringLiteral("State"));
    Refresh();
}

void tlmBmpArrow::Recolor(int s) {
    // A disabled control always takes the disabled pair; LookNone leaves the colours as they were.
    const int col = Enabled() ? lookColumn(s) : LookDisabled;
    if (col == LookNone)
        return;
    m_shapeNow = m_colors[ShapeNormal + col];
    m_backNow = m_colors[BackNormal + col];
}

// Returns at least 1 × 1 pixels, all bits clear when there is no picture or the requested size is
// empty. The flips pick mirrored source rows and columns, so nothing is mirrored afterwards.
QImage tlmBmpArrow::faceMask(int w, int h) const {
    QImage mask(std::max(w, 1), std::max(h, 1), QImage::Format_Mono);
    mask.fill(0);
    if (!m_picture || m_picture->isNull() || w <= 0 || h <= 0)
        return mask;
    const QImage src = m_picture->toImage().convertToFormat(QImage::Format_RGB32);
    const int sw = src.width(), sh = src.height();
    if (sw <= 0 || sh <= 0)
        return mask;
    // The picture goes to monochrome as it is stretched: white pixels become set bits, all
    // others clear bits. Where the picture is shrunk, the pixels that fall together are
    // combined so that a dark pixel wins (the stretching mode that keeps black on white).
    std::vector<std::pair<int, int>> cols(static_cast<size_t>(w)), rows(static_cast<size_t>(h));
    for (int x = 0; x < w; ++x)
        cols[static_cast<size_t>(x)] = sourceSpan(x, sw, w);
    for (int y = 0; y < h; ++y)
        rows[static_cast<size_t>(y)] = sourceSpan(y, sh, h);
    for (int y = 0; y < h; ++y) {
        const auto [y0, y1] = rows[static_cast<size_t>(y)];
        for (int x = 0; x < w; ++x) {
            const auto [x0, x1] = cols[static_cast<size_t>(x)];
            bool white = true;
            // A destination pixel stays white only if every source pixel in its span is pure
            // white; the first other pixel ends both loops.
            for (int sy = y0; sy < y1 && white; ++sy) {
                const int py = m_flipV ? sh - 1 - sy : sy;
                const QRgb* line = reinterpret_cast<const QRgb*>(src.constScanLine(py));
                for (int sx = x0; sx < x1; ++sx) {
                    const int px = m_flipH ? sw - 1 - sx : sx;
                    // The top byte is masked off: only the red, green and blue bytes must all be
                    // 0xFF.
                    if ((line[px] & 0xFFFFFF) != 0xFFFFFF) {
                        white = false;
                        break;
                    }
                }
            }
            mask.setPixel(x, y, white ? 1 : 0);
        }
    }
    return mask;
}

void tlmBmpArrow::paintSurface(QPainter& p) {
    const int W = width(), H = height();
    const QColor back = host::toQColor(m_backNow);
    p.fillRect(QRect(0, 0, W, H), back);
    if (!m_picture || m_picture->isNull()) {
        // No face: a red diagonal says so.
        host::gdiLine(p, 0, 0, W, H, host::toQColor(0x0000FF));
        return;
    }
    QImage face = faceMask(W, H);
    // Mask bit 0 (a non-white picture pixel) paints in the shape colour and bit 1 (white) in the
    // background, so white parts of the picture vanish into the fill.
    face.setColor(0, host::toQColor(m_shapeNow).rgb());
    face.setColor(1, back.rgb());
    p.drawImage(QRect(0, 0, W, H), face);
}

void tlmBmpArrow::changeEvent(QEvent* e) {
    // The base drops the state to 0 on disabling; this control keeps the stored state and only
    // shows the disabled pair, then the normal pair once enabled again.
    const int kept = State();
    tlmControl::changeEvent(e);
    if (e->type() == QEvent::EnabledChange)
        storeState(kept);
}

void tlmBmpArrow::enabledChanged(bool) {
    // The state passed matters only once enabled again: the disabled pair is taken whatever it is,
    // and a re-enabled control shows the normal pair even while its kept state is hovered or
    // pressed.
    Recolor(StateNormal);
    Refresh();
}

bool tlmBmpArrow::isInside(const QPointF& p) const {
    return p.x() >= 0 && p.y() >= 0 && p.x() <= width() && p.y() <= height();
}

void tlmBmpArrow::mousePressEvent(QMouseEvent* e) {
    const QPointF pos = e->position();
    // Presses outside the bounds are ignored; self guards against deletion by listeners of the
    // state change.
    if (!isInside(pos))
        return;
    QPointer<tlmBmpArrow> self(this);
    setState(StatePressed);
    if (self)
        emit MouseDown(vbButton(e->button()), host::shiftState(e->modifiers()),
                       static_cast<float>(pos.x()), static_cast<float>(pos.y()));
}

void tlmBmpArrow::mouseMoveEvent(QMouseEvent* e) {
    if (!Enabled())
        return;
    if (isInside(e->position())) {
        // Tracking starts on each move inside and ends in mouseLeft or hideEvent; a move with
        // vbButtons reporting 1 shows pressed, any other hovered.
        beginMouseTracking();
        setState(vbButtons(e->buttons()) == 1 ? StatePressed : StateHovered);
    } else {
        setState(StateNormal);
    }
}

void tlmBmpArrow::mouseReleaseEvent(QMouseEvent* e) {
    if (!Enabled())
        return;
    const QPointF pos = e->position();
    const bool inside = isInside(pos);
    QPointer<tlmBmpArrow> self(this);
    setState(inside ? StateHovered : StateNormal);
    // Click needs the left button released inside the control.
    if (self && inside && e->button() == Qt::LeftButton) {
        emit MouseUp(1, host::shiftState(e->modifiers()), static_cast<float>(pos.x()),
                     static_cast<float>(pos.y()));
        if (self)
            emit Click();
    }
}

void tlmBmpArrow::mouseLeft() {
    setState(StateNormal);
    endMouseTracking();
}

void tlmBmpArrow::hideEvent(QHideEvent* e) {
    // A hidden arrow drops back to normal so it does not reappear hovered or pressed.
    setState(StateNormal);
    endMouseTracking();
    tlmControl::hideEvent(e);
}

void tlmBmpArrow::ReadProperties(const host::PropertyBag& bag) {
    m_flipV = bag.readBool(QStringLiteral("FlipVertical"), false);
    m_flipH = bag.readBool(QStringLiteral("FlipHorizontal"), false);
    for (ColorSlot s : kOrder)
        m_colors[s] = bag.readColor(QLatin1String(kKeys[s]), kDefaults[s]);
    setEnabled(bag.readBool(QStringLiteral("Enabled"), true));
    storeState(bag.readInt(QStringLiteral("State"), 0));
    storeShowTips(bag.readBool(QStringLiteral("ShowTips"), true));
    // setPicture, unlike the stored state, sends its change notice and repaints.
    setPicture(readPicture(bag, QStringLiteral("Picture")));
    Recolor(State());
    invalidateSurface();
}

void tlmBmpArrow::WriteProperties(host::PropertyBag& bag) const {
    bag.write(QStringLiteral("FlipVertical"), m_flipV, false);
    bag.write(QStringLiteral("FlipHorizontal"), m_flipH, false);
    for (ColorSlot s : kOrder)
        bag.write(QLatin1String(kKeys[s]), m_colors[s], kDefaults[s]);
    bag.write(QStringLiteral("Enabled"), Enabled(), true);
    bag.write(QStringLiteral("State"), State(), 0);
    bag.write(QStringLiteral("ShowTips"), ShowTips(), true);
    writePicture(bag, QStringLiteral("Picture"), m_picture);
}
