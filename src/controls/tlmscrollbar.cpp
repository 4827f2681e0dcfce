/*
 * Runs an owner-drawn vertical scroll bar: Value moves between Min and Max, with an arrow at each
 * end and a thumb whose height reflects the page size (LargeChange). ComputeThumb derives the
 * thumb's size from the control size and range. thumbTop and ValueFromY map between values and y
 * positions, and HitTest splits a point into zones. The mouse handlers set the zone and the hover
 * or press state, step Value, and start a repeat timer for the arrows (m_Timer) or for paging
 * (m_Timer1). Each tick checks the zone and state again before stepping. setValue clamps and
 * raises Change; mouse-driven steps also raise scroll.
 */
#include "controls/tlmscrollbar.h"

#include "core/ctimer.h"
#include "host/error.h"
#include "host/gdi.h"
#include "host/propertybag.h"
#include "host/units.h"

#include <QMouseEvent>
#include <QPainter>
#include <cmath>

namespace {

using ColorRef = host::ColorRef;
using host::roundHalfEven;

// Indexed by ColorSlot in the same order as kKeys.
constexpr ColorRef kDefaults[tlmScrollBar::ColorSlotCount] = {
    0x000000, // LineColor
    0xFFFFFF, // BackColor
    0x000000, // BorderColor
    0xFFFFFF, // CursorColor
    0x0000FF, // CursorColorOver
    0x00FF00, // CursorColorDown
    0xDDDDDD, // CursorColorDisabled
    0xFFFFFF, // ArrowColor
    0x0000FF, // ArrowColorOver
    0x00FF00, // ArrowColorDown
    0xDDDDDD, // ArrowColorDisabled
};

// Each name is both the property-bag key and the name passed to PropertyChanged for that slot.
const char* const kKeys[tlmScrollBar::ColorSlotCount] = {
    "LineColor",       "BackColor",       "BorderColor",         "CursorColor",
    "CursorColorOver", "CursorColorDown", "CursorColorDisabled", "ArrowColor",
    "ArrowColorOver",  "ArrowColorDown",  "ArrowColorDisabled",
};

// The upward arrow, 12 x 14, two bytes a row, most significant bit leftmost: a 0 bit takes
// the arrow colour, a 1 bit the background.
constexpr unsigned char kArrowRows[14][2] = {
    {0xF9, 0xF0}, {0xF9, 0xF0}, {0xCF, 0x30}, {0xCF, 0x30}, {0xF9, 0xF0},
    {0x39, 0xC0}, {0x3F, 0xC0}, {0xFF, 0xF0}, {0xF9, 0xF0}, {0xF9, 0xF0},
    {0xFF, 0xF0}, {0xFF, 0xF0}, {0xF9, 0xF0}, {0xF9, 0xF0},
};

// A held arrow or track press steps once at the press, again after 200 ms, then every 60 ms.
constexpr int kFirstDelay = 200; // ms from a press to the first repeat
constexpr int kRepeat = 60;      // ms between repeats

QColor qc(ColorRef c) {
    return host::toQColor(c);
}

// Starts a repeat timer; a timer that cannot be made leaves the press without repeats.
std::unique_ptr<CTimer> startRepeat(QObject* owner, void (tlmScrollBar::*tick)()) {
    auto timer = std::make_unique<CTimer>();
    // The member pointer is called on owner, so one helper serves both repeat kinds. Passing owner
    // as the context object ties the connection to the bar's lifetime.
    QObject::connect(timer.get(), &CTimer::ThatTime, owner,
                     [owner, tick] { (static_cast<tlmScrollBar*>(owner)->*tick)(); });
    try {
        // Each timer starts with the first-repeat delay; its first tick switches it to kRepeat.
        timer->setInterval(kFirstDelay);
    } catch (const host::Error&) {
        return nullptr;
    }
    return timer;
}

void setInterval(const std::unique_ptr<CTimer>& t, int ms) {
    // A press whose timer could not be made has no timer, and there is nothing to change. An
    // interval of 0 is how the ticks stop their own timer.
    if (!t)
        return;
    try {
        t->setInterval(ms);
    } catch (const host::Error&) {
        // The repeat simply ends.
    }
}

} // namespace

tlmScrollBar::tlmScrollBar(QWidget* parent) : tlmControl(parent) {
    // Tracking lets moves without a button reach mouseMoveEvent, which sets the hover zone.
    setMouseTracking(true);
    InitProperties();
}

tlmScrollBar::~tlmScrollBar() {
    // Both repeat timers are destroyed before tracking ends.
    m_Timer.reset();
    m_Timer1.reset();
    StopTracking();
}

// ---- properties ----

void tlmScrollBar::setMax(int v) {
    // A maximum below Min or below 0 is refused. When Max drops under Value, Value follows through
    // setValue and raises Change: with Min 0, Max 100 and Value 80, setMax(50) leaves Value at 50.
    if (v < m_min || v < 0)
        return;
    m_max = v;
    PropertyChanged(QStringLiteral("Max"));
    ComputeThumb();
    if (m_value > m_max)
        setValue(m_max);
    Refresh();
}

void tlmScrollBar::setMin(int v) {
    // Mirrors setMax: a minimum above Max or below 0 is refused, and a Value below the new Min is
    // raised to it.
    if (v > m_max || v < 0)
        return;
    m_min = v;
    PropertyChanged(QStringLiteral("Min"));
    ComputeThumb();
    if (m_value < m_min)
        setValue(m_min);
    Refresh();
}

void tlmScrollBar::setValue(int v) {
    // A negative value is refused outright rather than clamped. Other values are clamped into
    // Min..Max: with Min 10 and Max 20, 25 becomes 20, and -1 leaves Value as it was. No change
    // means no Change.
    if (v < 0)
        return;
    if (v > m_max)
        v = m_max;
    if (v < m_min)
        v = m_min;
    if (v == m_value)
        return;
    m_value = v;
    PropertyChanged(QStringLiteral("Value"));
    Refresh();
    emit Change();
}

void tlmScrollBar::setLargeChange(int v) {
    // Zero or negative pages are refused; ComputeThumb would divide by this value.
    if (v <= 0)
        return;
    // LargeChange is stored under the bag key "PageSize" (see ReadProperties).
    m_largeChange = v;
    ComputeThumb();
    PropertyChanged(QStringLiteral("LargeChange"));
    Refresh();
}

void tlmScrollBar::setTransparent(bool on) {
    m_transparent = on;
    PropertyChanged(QStringLiteral("Transparent"));
    Refresh();
}

void tlmScrollBar::setCursorWidth(int v) {
    // No range check here: ComputeThumb caps the used width at the control width minus 2.
    m_cursorWidth = v;
    ComputeThumb();
    PropertyChanged(QStringLiteral("CursorWidth"));
    Refresh();
}

void tlmScrollBar::setCursorMinHeight(int v) {
    m_cursorMinHeight = v;
    ComputeThumb();
    PropertyChanged(QStringLiteral("CursorMinHeight"));
    Refresh();
}

void tlmScrollBar::setColor(ColorSlot slot, ColorRef c) {
    // An equal colour returns without marking or repainting.
    if (m_colors[slot] == c)
        return;
    m_colors[slot] = c;
    PropertyChanged(QLatin1String(kKeys[slot]));
    Refresh();
}

void tlmScrollBar::InitProperties() {
    ReadProperties(host::PropertyBag());
}

void tlmScrollBar::ReadProperties(const host::PropertyBag& bag) {
    m_min = bag.readInt(QStringLiteral("Min"), 0);
    m_max = bag.readInt(QStringLiteral("Max"), 32767);
    m_value = bag.readInt(QStringLiteral("Value"), 0);
    setEnabled(bag.readBool(QStringLiteral("Enabled"), true));
    m_largeChange = bag.readInt(QStringLiteral("PageSize"), 1);
    m_cursorMinHeight = bag.readInt(QStringLiteral("CursorMinHeight"), 3);
    m_colors[LineSlot] = bag.readColor(QLatin1String(kKeys[LineSlot]), kDefaults[LineSlot]);
    m_colors[BackSlot] = bag.readColor(QLatin1String(kKeys[BackSlot]), kDefaults[BackSlot]);
    m_colors[BorderSlot] = bag.readColor(QLatin1String(kKeys[BorderSlot]), kDefaults[BorderSlot]);
    m_cursorWidth = bag.readInt(QStringLiteral("CursorWidth"), 6);
    // The slots from CursorSlot onward are read in enum order, after CursorWidth.
    for (int s = CursorSlot; s < ColorSlotCount; ++s)
        m_colors[s] = bag.readColor(QLatin1String(kKeys[s]), kDefaults[s]);
    // No zone is hovered or pressed after loading.
    m_zone = ZoneNone;
    ComputeThumb();
    invalidateSurface();
}

void tlmScrollBar::WriteProperties(host::PropertyBag& bag) const {
    bag.write(QStringLiteral("Min"), m_min, 0);
    bag.write(QStringLiteral("Max"), m_max, 32767);
    bag.write(QStringLiteral("Value"), m_value, 0);
    bag.write(QStringLiteral("Enabled"), Enabled(), true);
    bag.write(QStringLiteral("PageSize"), m_largeChange, 1);
    bag.write(QStringLiteral("CursorMinHeight"), m_cursorMinHeight, 3);
    for (int s : {LineSlot, BackSlot, BorderSlot})
        bag.write(QLatin1String(kKeys[s]), m_colors[s], kDefaults[s]);
    bag.write(QStringLiteral("CursorWidth"), m_cursorWidth, 6);
    for (int s = CursorSlot; s < ColorSlotCount; ++s)
        bag.write(QLatin1String(kKeys[s]), m_colors[s], kDefaults[s]);
}

// ---- geometry ----

void tlmScrollBar::ComputeThumb() {
    // Without a range (or a page) the thumb keeps the size it had: nothing draws it then.
    if (m_largeChange == 0 || m_max == m_min)
        return;
    const int W = width(), H = height();
    double r = m_cursorWidth;
    // Capped at W - 2, then rounded down to an even number: CursorWidth 7 in a 20 px bar gives 6;
    // CursorWidth 8 in a 6 px bar gives 4.
    if (r > W - 2)
        r = W - 2;
    m_thumbW = roundHalfEven(std::floor(r / 2) * 2);
    // Pages count the range plus one page: Min 0, Max 99 and LargeChange 10 give 10.9 pages. A
    // track 160 px high between the arrows then gives a thumb of about 14.7 px, never below
    // CursorMinHeight.
    const double pages = (double(m_max) + m_largeChange - m_min) / m_largeChange;
    m_thumbH = (H - 2.0 * kArrowHeight) / pages;
    if (m_thumbH < m_cursorMinHeight)
        m_thumbH = m_cursorMinHeight;
}

int tlmScrollBar::thumbCentreAtMin() const {
    // The thumb's centre y at Min: half a thumb below the top arrow.
    return roundHalfEven(m_thumbH / 2 + kArrowHeight);
}

int tlmScrollBar::thumbTop() const {
    if (m_max <= m_min)
        return kArrowHeight;
    // Room is how far the thumb's top can travel. Value halfway between Min and Max puts the top
    // half the room below its place at Min.
    const double room = height() - 2.0 * kArrowHeight - m_thumbH;
    return roundHalfEven(double(m_value - m_min) / (double(m_max) - m_min) * room +
                         thumbCentreAtMin() - m_thumbH / 2);
}

int tlmScrollBar::HitTest(int x, int y) const {
    // Points left or right of the control hit nothing. Near each end, within kArrowHit, is an
    // arrow whatever x is.
    const int W = width(), H = height();
    if (x < 0 || x > W)
        return ZoneNone;
    if (y < kArrowHit)
        return ZoneTopArrow;
    if (y > H - kArrowHit)
        return ZoneBottomArrow;
    // A bar without a range has no thumb and nothing to press between its arrows.
    if (m_max <= m_min)
        return ZoneNone;
    const int w = int(std::floor(m_thumbW));
    // The thumb column allows 3 px of slack on each side. In a 20 px bar with a 6 px thumb, xb is
    // 8 and x from 6 to 16 counts; a point between the arrows outside that column hits nothing.
    const int xb = roundHalfEven(W / 2 - (w - 1) / 2.0);
    if (x <= xb - 3 || x >= xb + m_thumbW + 3)
        return ZoneNone;
    const int top = thumbTop();
    // Inside the column, a point more than a pixel above or below the thumb is the track.
    if (y <= top - 1 || y >= top + m_thumbH + 1)
        return ZoneTrack;
    return ZoneThumb;
}

int tlmScrollBar::ValueFromY(int y) const {
    // The inverse of thumbTop, measured from the thumb's centre. With Min 0, Max 100 and 100 px of
    // room, y = c + 50 gives 50. The result is clamped into the range.
    const int c = thumbCentreAtMin();
    const double room = (height() - 2.0 * kArrowHeight) - m_thumbH;
    double v;
    if (room <= 0) {
        // The thumb cannot move: above its centre means the start, below it the end.
        v = y <= c ? m_min : m_max;
    } else {
        v = roundHalfEven((y - c) / room * (double(m_max) - m_min) + m_min);
    }
    if (v < m_min)
        v = m_min;
    if (v > m_max)
        v = m_max;
    return int(v);
}

// ---- painting ----

QColor tlmScrollBar::arrowColor(int zoneOfArrow) const {
    // Only the arrow that holds the zone shows the pressed or hover colour; the other arrow keeps
    // the normal or disabled colour.
    if (m_zone == zoneOfArrow && State() == StatePressed)
        return qc(m_colors[ArrowDownSlot]);
    if (m_zone == zoneOfArrow && State() == StateHovered)
        return qc(m_colors[ArrowOverSlot]);
    return qc(Enabled() ? m_colors[ArrowSlot] : m_colors[ArrowDisabledSlot]);
}

void tlmScrollBar::paintSurface(QPainter& p) {
    const int W = width(), H = height();
    const bool enabled = Enabled();
    // A disabled bar, or one without a range, draws no thumb.
    const bool hasThumb = enabled && m_max > m_min;

    QColor back = qc(m_colors[BackSlot]);
    // Transparent replaces only this fill with the parent's background; the thumb and the arrow
    // glyphs still use BackColor.
    if (m_transparent && parentWidget())
        back = parentWidget()->palette().color(parentWidget()->backgroundRole());
    p.fillRect(QRect(0, 0, W, H), back);

    host::gdiFrame(p, 0, 0, W - 1, H - 1, qc(m_colors[BorderSlot]));

    // Track line, 2 pixels wide, end row excluded.
    const int c = thumbCentreAtMin();
    int y1 = kArrowHeight, y2 = H - kArrowHeight;
    // With a thumb, the line runs from the thumb's top at Min to its bottom at Max, last row
    // excluded; without one, it runs between the arrows.
    if (hasThumb) {
        y1 = roundHalfEven(c - m_thumbH / 2);
        y2 = roundHalfEven((H - 2.0 * kArrowHeight - m_thumbH) + c + m_thumbH / 2 - 1);
    }
    const int xl = W / 2;
    if (y2 > y1)
        p.fillRect(QRect(xl - 1, y1, 2, y2 - y1),
                   qc(enabled ? m_colors[LineSlot] : m_colors[CursorDisabledSlot]));

    if (hasThumb) {
        const int w = int(std::floor(m_thumbW));
        const int h = int(std::floor(m_thumbH));
        const int x0 = roundHalfEven(W / 2 - w / 2.0);
        const int y0 = thumbTop();
        // BackColor fills the thumb unless it is pressed or hovered; CursorColor is only its
        // frame.
        QColor fill = qc(m_colors[BackSlot]);
        if (m_zone == ZoneThumb && State() == StatePressed)
            fill = qc(m_colors[CursorDownSlot]);
        else if (m_zone == ZoneThumb && State() == StateHovered)
            fill = qc(m_colors[CursorOverSlot]);
        host::gdiFillRect(p, QRect(x0, y0, w, h), fill);
        // The frame is drawn only for a thumb at least one pixel in each direction.
        if (w > 0 && h > 0)
            host::gdiFrame(p, x0, y0, x0 + w - 1, y0 + h - 1, qc(m_colors[CursorSlot]));
    }

    // The 12 px glyph is centred; the bottom arrow starts at H - 19, so its 14 rows end 5 px above
    // the bottom, as the top arrow starts 5 px below the top.
    const int ax = roundHalfEven(W / 2.0 - 6);
    DrawArrowGlyph(p, ax, 5, false, arrowColor(ZoneTopArrow));
    DrawArrowGlyph(p, ax, H - 19, true, arrowColor(ZoneBottomArrow));
}

void tlmScrollBar::DrawArrowGlyph(QPainter& p, int x, int y, bool reversed,
                                  const QColor& fore) const {
    const QColor back = qc(m_colors[BackSlot]);
    QImage glyph(12, 14, QImage::Format_RGB32);
    for (int row = 0; row < 14; ++row) {
        // Reversed reads the rows bottom-up, flipping the upward arrow into the downward one.
        const auto& bits = kArrowRows[reversed ? 13 - row : row];
        for (int col = 0; col < 12; ++col) {
            // Column 9 reads byte 1, bit 6.
            const bool set = (bits[col / 8] >> (7 - col % 8)) & 1;
            glyph.setPixelColor(col, row, set ? back : fore);
        }
    }
    p.drawImage(x, y, glyph);
}

// ---- input ----

void tlmScrollBar::setZoneAndPress(int zone, int press) {
    m_zone = zone;
    // The caller checks for a change first; this always stores the zone and state and repaints.
    storeState(press);
    Refresh();
}

bool tlmScrollBar::insideSurface(const QPointF& pos) const {
    // Inclusive on all four edges, matching HitTest's x test.
    return pos.x() >= 0 && pos.y() >= 0 && pos.x() <= width() && pos.y() <= height();
}

bool tlmScrollBar::event(QEvent* e) {
    // The bar keeps the mouse while disabled: its presses do nothing, and they do not fall
    // through to the control behind it.
    if (!Enabled()) {
        switch (e->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
            e->accept();
            return true;
        default:
            break;
        }
    }
    return tlmControl::event(e);
}

void tlmScrollBar::mousePressEvent(QMouseEvent* e) {
    // Only a left press inside the bar on an enabled bar acts.
    if (e->button() != Qt::LeftButton || !Enabled() || !insideSurface(e->position()))
        return;
    const int x = roundHalfEven(e->position().x());
    const int y = roundHalfEven(e->position().y());
    const int z = HitTest(x, y);
    if (z != m_zone || State() != StatePressed)
        setZoneAndPress(z, StatePressed);
    if (m_zone == ZoneTopArrow || m_zone == ZoneBottomArrow) {
        // The value steps one unit toward the pressed arrow. scroll is raised even when the clamp
        // leaves Value unchanged.
        setValue(m_value + (m_zone == ZoneTopArrow ? -1 : 1));
        emit scroll();
        // The old timer is destroyed before a new one replaces it, so a quick second press never
        // leaves two repeating.
        m_Timer.reset();
        m_Timer = startRepeat(this, &tlmScrollBar::ArrowRepeat);
    } else if (m_zone == ZoneTrack) {
        const int t = ValueFromY(y);
        // A track press moves one page toward the pointer: with Value 50, LargeChange 10 and the
        // pointer at the place of 80, Value becomes 60.
        setValue(m_value + m_largeChange * (t < m_value ? -1 : 1));
        emit scroll();
        m_Timer1.reset();
        m_Timer1 = startRepeat(this, &tlmScrollBar::PageRepeat);
    }
    // PageRepeat aims at this y on each tick.
    if (m_zone == ZoneThumb || m_zone == ZoneTrack)
        m_heldY = y;
}

void tlmScrollBar::mouseMoveEvent(QMouseEvent* e) {
    if (!Enabled())
        return;
    const int x = roundHalfEven(e->position().x());
    const int y = roundHalfEven(e->position().y());
    const Qt::MouseButtons buttons = e->buttons();
    if (!insideSurface(e->position())) {
        // Outside the bar, a thumb drag still follows the pointer's y; ValueFromY clamps it to the
        // ends.
        if ((buttons & Qt::LeftButton) && State() == StatePressed && m_zone == ZoneThumb) {
            setValue(ValueFromY(y));
            emit scroll();
        }
        return;
    }
    // Called on every move inside the bar.
    StartTracking();
    const int z = HitTest(x, y);
    // With no button down, the zone under the pointer becomes the hovered one.
    if (buttons == Qt::NoButton) {
        if (z != m_zone || State() != StateHovered)
            setZoneAndPress(z, StateHovered);
    } else if (buttons & Qt::LeftButton) {
        if (State() == StatePressed) {
            if (m_zone == ZoneThumb) {
                // Dragging the thumb sets Value straight from the pointer's y.
                setValue(ValueFromY(y));
                emit scroll();
            } else if (m_zone == ZoneTrack) {
                // A held track press follows the pointer, so the page repeat aims at its new
                // place.
                m_heldY = y;
            }
        } else {
            // The button went down elsewhere and came in held: the zone shows pressed but nothing
            // steps.
            setZoneAndPress(z, StatePressed);
        }
    }
}

void tlmScrollBar::mouseReleaseEvent(QMouseEvent* e) {
    if (Enabled()) {
        if (!insideSurface(e->position())) {
            // Released outside, no zone stays lit; released inside, the zone under the pointer
            // shows hovered.
            if (m_zone != ZoneNone || State() != StateNormal)
                setZoneAndPress(ZoneNone, StateNormal);
        } else {
            const int z =
                HitTest(roundHalfEven(e->position().x()), roundHalfEven(e->position().y()));
            if (z != m_zone || State() != StateHovered)
                setZoneAndPress(z, StateHovered);
        }
    }
    // The page repeat is left running: its next tick finds the press over and stops.
    m_Timer.reset();
}

void tlmScrollBar::ArrowRepeat() {
    // The first tick arrives after kFirstDelay and sets kRepeat for the next ones.
    if ((m_zone == ZoneTopArrow || m_zone == ZoneBottomArrow) && State() == StatePressed) {
        setInterval(m_Timer, kRepeat);
        setValue(m_value + (m_zone == ZoneTopArrow ? -1 : 1));
        emit scroll();
    } else {
        // Stopped here, released at the next press (this tick runs inside the timer).
        setInterval(m_Timer, 0);
    }
}

void tlmScrollBar::PageRepeat() {
    // The press ended or moved off the track: the timer stops itself.
    if (m_zone != ZoneTrack || State() != StatePressed) {
        setInterval(m_Timer1, 0);
        return;
    }
    setInterval(m_Timer1, kRepeat);
    const int t = ValueFromY(m_heldY);
    const int d = t > m_value ? 1 : -1;
    // The next value is computed in 64 bits so Value plus a page cannot overflow int.
    const qint64 n = qint64(m_value) + qint64(d) * m_largeChange;
    const int towardTarget = n < t ? 1 : -1;
    // With Value 50, LargeChange 10 and the target 75, the ticks give 60, then 70. At the next
    // tick 80 passes 75, so Value lands on 75 and the repeat stops. A target equal to Value gives
    // d = -1 and n = 40; it stops at once without moving.
    if (towardTarget != d) {
        // The next page would reach or pass the pointer: land on it and stop.
        setValue(t);
        emit scroll();
        setInterval(m_Timer1, 0);
    } else {
        setValue(int(n));
        emit scroll();
    }
}

void tlmScrollBar::mouseLeft() {
    // The pointer left: no zone is lit, and both repeats end.
    m_zone = ZoneNone;
    m_Timer.reset();
    m_Timer1.reset();
    Refresh();
    StopTracking();
}

void tlmScrollBar::StartTracking() {
    beginMouseTracking();
}

void tlmScrollBar::StopTracking() {
    endMouseTracking();
}

void tlmScrollBar::enabledChanged(bool enabled) {
    // A disabled bar keeps no hover or press colour; event swallows its mouse input until it is
    // enabled again.
    if (!enabled)
        m_zone = ZoneNone;
    Refresh();
}

void tlmScrollBar::resizeEvent(QResizeEvent* e) {
    tlmControl::resizeEvent(e);
    // The thumb's width and height depend on the control's size.
    ComputeThumb();
    // Painted with the rest of the window: a synchronous repaint inside the resize of the
    // main window would repaint the whole window at every step of a frame drag.
    update();
}

void tlmScrollBar::hideEvent(QHideEvent* e) {
    StopTracking();
    // A hidden bar gets no release: no repeat may outlive its press.
    m_Timer.reset();
    m_Timer1.reset();
    tlmControl::hideEvent(e);
}
