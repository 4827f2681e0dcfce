/*
 * Draws and runs a window's own frame, caption strip and caption buttons once SubClass has hooked
 * the window through windowhook. hookEvent sees the window's events: mouse presses on a button
 * hold it until release, presses elsewhere in the caption or frame move or size the window, and
 * painting goes over the window's own. Minimize rolls the window up to a strip and back, and
 * activation changes drive it. It only emits Resize, so whoever owns the window applies the size.
 * The track-size limits follow the rolled state. Setters only loosen them, and the next Resize
 * event applies them exactly. hookedBars lets placement code find a window's bar through of().
 */
#include "core/ui/titlebar.h"

#include "controls/transparentblit.h"
#include "core/resize.h"
#include "core/systemmetrics.h"
#include "host/colors.h"
#include "host/error.h"
#include "host/gdi.h"
#include "host/units.h"

#include <QApplication>
#include <QFontMetrics>
#include <QHash>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QWindow>
#include <cmath>

using namespace sysmetrics;

namespace {

// Fixed colours of the caption, its text, the button frames and the glyphs, as host colour
// references that host::toQColor converts.
constexpr host::ColorRef kCaptionActive = 0x7D4123;
constexpr host::ColorRef kCaptionInactive = 0xBEBEBE;
constexpr host::ColorRef kCaptionText = 0xFFFFFF;
constexpr host::ColorRef kButtonFrame = 0xC29484;
constexpr host::ColorRef kGlyph = 0xFFF5F0;
// &H1000EAFF: the pen takes the colour of the low three bytes.
constexpr host::ColorRef kGlyphPressed = 0x1000EAFF & 0x00FFFFFF;

constexpr host::ColorRef kSys3DLight = 0x80000016;
constexpr host::ColorRef kSys3DDarkShadow = 0x80000015;
constexpr host::ColorRef kSysHighlight = 0x80000014;
constexpr host::ColorRef kSysShadow = 0x80000010;
constexpr host::ColorRef kSysFace = 0x8000000F;

// Dynamic property set on the window itself, so whether it has a sizing frame is read from the
// window by hasThickFrame, even by code without the bar.
const char* const kThickFrameProperty = "talmoraThickFrame";

// The title bar of each hooked window, for those who place the window.
QHash<const QWidget*, tlmTitleBar*>& hookedBars() {
    // Keyed by window pointer. An entry can outlive its window, so of() also checks that the bar
    // still hooks that window.
    static QHash<const QWidget*, tlmTitleBar*> bars;
    return bars;
}

// A Windows rectangle: right and bottom excluded.
struct WinRect {
    int left, top, right, bottom;
    // Right and bottom are exclusive, so they become width and height directly: {2, 3, 10, 8}
    // gives QRect(2, 3, 8, 5).
    QRect toQRect() const { return QRect(left, top, right - left, bottom - top); }
};

// Verdana with a character cell 15 pixels high, bold like the system's caption font.
QFont captionFont() {
    // Built once. It tries pixel sizes from 15 down to 5 and keeps the first whose line height
    // fits in 15. If none fits, size 5 stays set.
    static const QFont font = [] {
        QFont f(QStringLiteral("Verdana"));
        f.setBold(true);
        for (int px = 15; px > 4; --px) {
            f.setPixelSize(px);
            if (QFontMetrics(f).height() <= 15)
                break;
        }
        return f;
    }();
    return font;
}

// Rows of the raised edge, outside first, then the face colour to the frame's width.
void paintFrame(QPainter& p, int w, int h, int fx, int fy) {
    const QColor light = host::toQColor(kSys3DLight), dark = host::toQColor(kSys3DDarkShadow),
                 hi = host::toQColor(kSysHighlight), shadow = host::toQColor(kSysShadow),
                 face = host::toQColor(kSysFace);
    // Face-colour rings from the third pixel inwards. Horizontal rows are drawn only while i < fy
    // and side columns only while i < fx, so unequal frames still fill. With fx = fy = 4, rings 2
    // and 3 are filled.
    for (int i = 2; i < std::max(fx, fy); ++i) {
        if (i < fy) {
            host::gdiFillRect(p, QRect(i, i, w - 2 * i, 1), face);
            host::gdiFillRect(p, QRect(i, h - 1 - i, w - 2 * i, 1), face);
        }
        if (i < fx) {
            host::gdiFillRect(p, QRect(i, i, 1, h - 2 * i), face);
            host::gdiFillRect(p, QRect(w - 1 - i, i, 1, h - 2 * i), face);
        }
    }
    // The two edge rings are drawn after the face, so they stay on top. The highlight and light
    // lines stop short at the far ends, so the shadow and dark lines own the bottom-right corners.
    host::gdiFillRect(p, QRect(1, 1, w - 3, 1), hi);
    host::gdiFillRect(p, QRect(1, 1, 1, h - 3), hi);
    host::gdiFillRect(p, QRect(1, h - 2, w - 2, 1), shadow);
    host::gdiFillRect(p, QRect(w - 2, 1, 1, h - 2), shadow);
    host::gdiFillRect(p, QRect(0, 0, w - 1, 1), light);
    host::gdiFillRect(p, QRect(0, 0, 1, h - 1), light);
    host::gdiFillRect(p, QRect(0, h - 1, w, 1), dark);
    host::gdiFillRect(p, QRect(w - 1, 0, 1, h), dark);
}

} // namespace

tlmTitleBar::tlmTitleBar(QObject* parent) : QObject(parent) {
    // A new bar starts with a single button. setAutosize adds the roll-up one.
    InitDefaultButton();
}

tlmTitleBar::~tlmTitleBar() {
    // Unhooking first ends any press and lets a grabbed mouse go before the buttons go.
    UnSubClass();
    m_buttons.clear();
}

void tlmTitleBar::InitDefaultButton() {
    m_buttons.resize(1);
    m_buttons[0] = Button{0, 1, true};
}

void tlmTitleBar::setResIcon(const QPixmap& icon) {
    m_resIcon = icon;
    repaintCaption();
}

void tlmTitleBar::setMinimized(bool v) {
    m_minimized = v;
    // Only loosening, not applying: the window is not resized by the setter. The stored limits
    // apply exactly on the window's next Resize event.
    loosenLimits();
}

void tlmTitleBar::setSizeX(qint32 v) {
    m_sizeX = v;
    loosenLimits();
}

void tlmTitleBar::setSizeY(qint32 v) {
    m_sizeY = v;
    loosenLimits();
}

void tlmTitleBar::setSizeXMin(qint32 v) {
    m_sizeXMin = v;
    loosenLimits();
    // While the window is rolled up with autosize on, a new strip minimum asks the owner to resize
    // to it at once.
    if (Autosize() && m_minimized)
        emit Resize(m_sizeXMin, m_sizeYMin);
}

void tlmTitleBar::setSizeYMin(qint32 v) {
    m_sizeYMin = v;
    loosenLimits();
    if (Autosize() && m_minimized)
        emit Resize(m_sizeXMin, m_sizeYMin);
}

void tlmTitleBar::setAutosize(bool on) {
    // Turning autosize off drops back to the single button. setNumberOfButtons repaints in both
    // paths.
    if (!on) {
        setNumberOfButtons(1);
        return;
    }
    setNumberOfButtons(2);
    m_buttons[1] = Button{1, 2, true};
    repaintCaption();
}

void tlmTitleBar::setNumberOfButtons(int n) {
    // A count below 1 is ignored, so there is always a first button.
    if (n < 1)
        return;
    m_buttons.resize(n); // new buttons start with every field 0 / false
    // A held button that no longer exists ends its press and releases the grab, so a later release
    // cannot act on a missing index.
    if (m_held && m_pressIndex >= n)
        endPress();
    repaintCaption();
}

int tlmTitleBar::PositionFromRight(int n) const {
    // n counts from 1 (m_buttons[n - 1]). For an n that validButton rejects, getters answer 0 or
    // false and setters do nothing.
    return validButton(n) ? m_buttons[n - 1].positionFromRight : 0;
}

void tlmTitleBar::setPositionFromRight(int n, int v) {
    if (!validButton(n))
        return;
    m_buttons[n - 1].positionFromRight = v;
    repaintCaption();
}

int tlmTitleBar::Style(int n) const {
    return validButton(n) ? m_buttons[n - 1].style : 0;
}

void tlmTitleBar::setStyle(int n, int v) {
    if (!validButton(n))
        return;
    m_buttons[n - 1].style = v;
    repaintCaption(); // the frame is drawn again
}

bool tlmTitleBar::visible(int n) const {
    return validButton(n) && m_buttons[n - 1].visible;
}

void tlmTitleBar::setVisible(int n, bool v) {
    if (!validButton(n))
        return;
    m_buttons[n - 1].visible = v;
    repaintCaption();
}

void tlmTitleBar::setThickFrame(QWidget* window, bool on) {
    if (window)
        window->setProperty(kThickFrameProperty, on);
}

bool tlmTitleBar::hasThickFrame(const QWidget* window) {
    return window && window->property(kThickFrameProperty).toBool();
}

void tlmTitleBar::SubClass(QWidget* window) {
    if (!window)
        return;
    // Hooking the same window again does nothing. Hooking another window unhooks the current one
    // first.
    if (m_hooked && m_window == window)
        return;
    UnSubClass();
    m_window = window;
    m_hooked = true;
    // Remembered because Minimize takes the sizing frame away while the window is rolled up and
    // gives it back when it unrolls.
    m_hadThickFrame = hasThickFrame(window);
    if (m_hadThickFrame)
        window->setMouseTracking(true); // the sizing frame shows its cursors on hover
    windowhook::add(window, this);
    hookedBars().insert(window, this);
    // A window hooked while rolled up keeps the unrolled size already stored.
    if (!m_minimized) {
        m_sizeXLast = window->width();
        m_sizeYLast = window->height();
    }
    applyLimits();
    updateClientMargins();
    repaintCaption();
}

void tlmTitleBar::UnSubClass() {
    if (!m_hooked)
        return;
    // The press ends before the hook goes, so a grabbed mouse is released while the window is
    // still known.
    endPress();
    // By value: a window already gone left its entry behind.
    hookedBars().removeIf(
        [this](QHash<const QWidget*, tlmTitleBar*>::iterator it) { return it.value() == this; });
    if (m_window) {
        windowhook::remove(m_window, this);
        if (m_cursorSet)
            m_window->unsetCursor();
    }
    m_cursorSet = false;
    m_hooked = false;
    m_window = nullptr;
}

const tlmTitleBar* tlmTitleBar::of(const QWidget* window) {
    const tlmTitleBar* bar = hookedBars().value(window);
    // Answers nullptr for a stale entry whose bar has since hooked another window or none.
    return bar && bar->m_window == window ? bar : nullptr;
}

// ---- geometry ----

int tlmTitleBar::frameX() const {
    // Thickness of the system's sizing frame when the window has one, else the dialog frame's.
    return hasThickFrame(m_window) ? GetSystemMetrics(SM_CXFRAME) : GetSystemMetrics(SM_CXDLGFRAME);
}

int tlmTitleBar::frameY() const {
    return hasThickFrame(m_window) ? GetSystemMetrics(SM_CYFRAME) : GetSystemMetrics(SM_CYDLGFRAME);
}

int tlmTitleBar::captionHeight() const {
    // Tool windows get the small caption height.
    const bool tool = m_window && (m_window->windowFlags() & Qt::Tool) == Qt::Tool;
    return GetSystemMetrics(tool ? SM_CYSMCAPTION : SM_CYCAPTION);
}

QRect tlmTitleBar::captionRect() const {
    if (!m_window)
        return QRect();
    const int fx = frameX(), fy = frameY();
    // The strip is one pixel shorter than captionHeight. The last row is the line that
    // paintFrameAndCaption draws under it.
    return WinRect{fx, fy, m_window->width() - fx, fy + captionHeight() - 1}.toQRect();
}

QRect tlmTitleBar::buttonRectAt(int index) const {
    if (!m_window || index < 0 || index >= m_buttons.size())
        return QRect();
    const bool tool = (m_window->windowFlags() & Qt::Tool) == Qt::Tool;
    const int frame =
        hasThickFrame(m_window) ? GetSystemMetrics(SM_CYFRAME) : GetSystemMetrics(SM_CYEDGE) + 1;
    const int size = GetSystemMetrics(tool ? SM_CYSMSIZE : SM_CYSIZE) - 2;
    const int caption = GetSystemMetrics(tool ? SM_CYSMCAPTION : SM_CYCAPTION);
    // A square vertically centred in the caption below the frame. It counts positionFromRight
    // button widths in from the right edge, plus the top margin and 2. With, say, frame 3, caption
    // 19 and size 16, top is 4. On a 300-pixel-wide window, position 1 gives left = 300 - (16 + 4
    // + 2) = 278.
    const int top = frame + (caption - size) / 2;
    const int left = m_window->width() - (m_buttons[index].positionFromRight * size + top + 2);
    return WinRect{left, top, left + size, top + size}.toQRect();
}

QRect tlmTitleBar::buttonRect(int n) const {
    return validButton(n) ? buttonRectAt(n - 1) : QRect();
}

QRect tlmTitleBar::clientRect() const {
    if (!m_window)
        return QRect();
    const int fx = frameX(), fy = frameY();
    // The same area that updateClientMargins reserves for the window's children.
    return WinRect{fx, fy + captionHeight(), m_window->width() - fx, m_window->height() - fy}
        .toQRect();
}

QSize tlmTitleBar::minTrackSize() const {
    // Rolled up, the minimum is the strip's. Unrolled, SizeX and SizeY are the minimum.
    return m_minimized ? QSize(m_sizeXMin, m_sizeYMin) : QSize(m_sizeX, m_sizeY);
}

QSize tlmTitleBar::maxTrackSize() const {
    // Rolled up, the height is pinned to SizeYMin, so the strip cannot be sized taller.
    return m_minimized ? QSize(kMaxTrackSize, m_sizeYMin) : QSize(kMaxTrackSize, kMaxTrackSize);
}

void tlmTitleBar::applyLimits() {
    if (!m_hooked || !m_window)
        return;
    // Sets the limits exactly. Used on hooking, on rolling up or down, and on every Resize event.
    m_appliedMin = minTrackSize();
    m_appliedMax = maxTrackSize();
    ::applyTrackSizes(m_window, m_appliedMin, m_appliedMax);
}

// What the window allows now grows to take in the stored limits, which never resizes
// it: a size the program asks for next is not held back by the old limits, and the
// size change it brings applies the stored ones exactly.
void tlmTitleBar::loosenLimits() {
    if (!m_hooked || !m_window)
        return;
    // Example: applied minimum 200x100 and stored 300x50 give an applied minimum of 200x50.
    // Nothing allowed before is forbidden until the next applyLimits.
    m_appliedMin = m_appliedMin.boundedTo(minTrackSize());
    m_appliedMax = m_appliedMax.expandedTo(maxTrackSize());
    ::applyTrackSizes(m_window, m_appliedMin, m_appliedMax);
}

void tlmTitleBar::updateClientMargins() {
    if (!m_window)
        return;
    const int fx = frameX(), fy = frameY();
    // Keeps layouts and children out of the painted frame and caption.
    m_window->setContentsMargins(fx, fy + captionHeight(), fx, fy);
}

void tlmTitleBar::repaintCaption() {
    // Only the frame's top and the caption are repainted.
    if (m_window)
        m_window->update(QRect(0, 0, m_window->width(), frameY() + captionHeight()));
}

Qt::Edges tlmTitleBar::frameEdgesAt(const QPoint& pos) const {
    Qt::Edges edges;
    // Only a window with a sizing frame has sizing edges.
    if (!m_window || !hasThickFrame(m_window))
        return edges;
    const int w = m_window->width(), h = m_window->height();
    const int fx = frameX(), fy = frameY();
    // Near a corner, an edge's zone turns the corner as far as a caption is high.
    const int corner = captionHeight();
    const bool left = pos.x() < fx, right = pos.x() >= w - fx;
    const bool top = pos.y() < fy, bottom = pos.y() >= h - fy;
    if (!left && !right && !top && !bottom)
        return edges;
    // Example: width 300, frame 4 and caption 19. The point (10, 2) is on the top edge and within
    // 19 of the left, so it sizes as the top-left corner.
    if (left || ((top || bottom) && pos.x() < corner))
        edges |= Qt::LeftEdge;
    if (right || ((top || bottom) && pos.x() >= w - corner))
        edges |= Qt::RightEdge;
    if (top || ((left || right) && pos.y() < corner))
        edges |= Qt::TopEdge;
    if (bottom || ((left || right) && pos.y() >= h - corner))
        edges |= Qt::BottomEdge;
    return edges;
}

// ---- roll-up and actions ----

void tlmTitleBar::Minimize() {
    // Toggles the roll. It refuses only to roll up without autosize, so a rolled-up window can
    // always unroll.
    if (!Autosize() && !m_minimized)
        return;
    // The Resize slot may delete the bar, so the repaint at the end checks it is still alive.
    QPointer<tlmTitleBar> self(this);
    m_inMinimize = true; // the limits may resize the window meanwhile: not a size to keep
    int width, height;
    if (m_minimized) {
        if (m_hadThickFrame)
            setThickFrame(m_window, true);
        m_minimized = false;
        width = m_sizeXLast;
        height = m_sizeYLast;
    } else {
        if (m_hadThickFrame)
            setThickFrame(m_window, false);
        m_minimized = true;
        // The width is the last unrolled one either way; only the height changes to the strip's.
        width = m_sizeXLast;
        height = m_sizeYMin;
    }
    applyLimits();
    updateClientMargins();
    m_inMinimize = false;
    // The bar never resizes the window itself. The owner's slot applies the size, and its Resize
    // event then applies the limits exactly.
    emit Resize(width, height);
    if (self && m_window)
        m_window->update();
}

void tlmTitleBar::DoButtonAction(int n) {
    // Button 1 closes and button 2 toggles the roll. Other buttons only emit Click.
    if (n == 1) {
        if (m_window)
            m_window->close();
    } else if (n == 2) {
        Minimize();
    }
}

void tlmTitleBar::endPress() {
    m_held = false;
    m_look = 0;
    m_drag = Drag::None;
    // The mouse is released only if this bar grabbed it and the window still holds it.
    if (m_grabbed && m_window && QWidget::mouseGrabber() == m_window)
        m_window->releaseMouse();
    m_grabbed = false;
}

// ---- window events ----

WindowHook::Phase tlmTitleBar::hookPhase(QWidget* window, const QEvent* event) const {
    // Mouse and geometry events come Before, so the bar can take them from the window. Activation
    // comes After.
    if (window != m_window || !m_window)
        return Phase::None;
    switch (event->type()) {
    case QEvent::Resize:
    case QEvent::WindowTitleChange:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::MouseButtonRelease:
        return Phase::Before;
    case QEvent::Paint: // the frame and caption go over the window's own painting
    case QEvent::WindowActivate:
    case QEvent::WindowDeactivate:
        return Phase::After;
    default:
        return Phase::None;
    }
}

bool tlmTitleBar::hookEvent(QWidget* window, QEvent* event) {
    if (window != m_window || !m_window)
        return false;
    switch (event->type()) {
    case QEvent::Resize:
        // The limits set since the last size change take effect now; they may size the
        // window once more meanwhile.
        applyLimits();
        // Only an unrolled size the reader or the program chose is kept as the size to unroll to.
        if (m_window && !m_minimized && !m_inMinimize) {
            m_sizeXLast = m_window->width();
            m_sizeYLast = m_window->height();
        }
        return false;
    case QEvent::Paint: {
        QPainter p(window);
        paintFrameAndCaption(p);
        return false;
    }
    case QEvent::WindowTitleChange:
        repaintCaption();
        return false;
    case QEvent::WindowActivate:
    case QEvent::WindowDeactivate:
        onActivation(event->type() == QEvent::WindowActivate);
        return false;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        return onMousePress(static_cast<QMouseEvent*>(event));
    case QEvent::MouseMove:
        return onMouseMove(static_cast<QMouseEvent*>(event));
    case QEvent::MouseButtonRelease:
        return onMouseRelease(static_cast<QMouseEvent*>(event));
    default:
        return false;
    }
}

void tlmTitleBar::TakeKeyboard(QWidget* focus) {
    QWidget* w = m_window;
    if (!w)
        return;
    // Failures while taking the keyboard are ignored.
    host::ignoringErrors([&] {
        // Shown is not active: the window system hands the keyboard over only when asked.
        w->activateWindow();
        if (focus)
            focus->setFocus(Qt::ActiveWindowFocusReason);
    });
}

void tlmTitleBar::onActivation(bool active) {
    // Losing the window during a press ends it, without action, and lets the mouse go.
    // The activation a press itself brings about arrives after it and leaves it alone.
    if (!active)
        endPress();
    QPointer<tlmTitleBar> self(this);
    // Losing activation rolls the window up and regaining it unrolls it. Minimize itself refuses
    // to roll up without autosize.
    if (!active && !m_minimized)
        Minimize();
    else if (active && m_minimized)
        Minimize();
    if (self)
        repaintCaption();
}

bool tlmTitleBar::onMousePress(QMouseEvent* e) {
    QWidget* w = m_window;
    const QPoint pos = e->position().toPoint();
    const int fx = frameX(), fy = frameY();
    // The hit zone spans the full caption height inside the side frames, unlike captionRect's
    // strip.
    const QRect captionHit(fx, fy, w->width() - 2 * fx, captionHeight());
    const Qt::Edges edges = frameEdgesAt(pos);
    // Returning false hands presses in the window's own area to the window.
    if (!captionHit.contains(pos) && !edges)
        return false; // the window's own area
    // Other buttons and double clicks on the caption or frame are swallowed. The bar still owns
    // the mouse until every button is up.
    if (e->button() != Qt::LeftButton || e->type() == QEvent::MouseButtonDblClick) {
        m_mouseOwned = true;
        return true;
    }
    m_mouseOwned = true;
    m_look = 0;
    const bool active = w->isActiveWindow();

    if (captionHit.contains(pos)) {
        for (int i = 0; i < m_buttons.size(); ++i) {
            // On an inactive window only close buttons react.
            if (!active && m_buttons[i].style != 0)
                continue;
            if (!m_buttons[i].visible)
                continue;
            if (buttonRectAt(i).contains(pos)) {
                if (!active)
                    w->activateWindow();
                m_look = kLookPressed;
                m_pressIndex = i;
                m_held = true;
                // The grab keeps the release coming to this window even when the pointer leaves
                // it.
                w->grabMouse();
                m_grabbed = true;
                repaintCaption();
                return true;
            }
        }
    }
    if (!active)
        w->activateWindow();
    repaintCaption();

    // Not on a button: the press moves the window, or sizes it by its frame. The
    // window system does it where it can; otherwise the moves do it here.
    QWindow* handle = w->windowHandle();
    if (edges) {
        if (handle && handle->startSystemResize(edges)) {
            m_mouseOwned = false; // the window system has the mouse now
            return true;
        }
        m_drag = Drag::Resize;
        m_dragEdges = edges;
    } else {
        if (handle && handle->startSystemMove()) {
            m_mouseOwned = false;
            return true;
        }
        m_drag = Drag::Move;
    }
    // Manual drag fallback: the start pointer and geometry are what later moves are measured from.
    m_dragStartGlobal = e->globalPosition().toPoint();
    m_dragStartGeometry = w->geometry();
    return true;
}

bool tlmTitleBar::onMouseMove(QMouseEvent* e) {
    QWidget* w = m_window;
    const QPoint pos = e->position().toPoint();
    if (m_held) {
        // While the button is held, its look follows the pointer in and out. Releasing outside
        // cancels the action.
        const bool inside = buttonRectAt(m_pressIndex).contains(pos);
        if (inside && m_look != kLookPressed) {
            m_look = kLookPressed;
            repaintCaption();
        } else if (!inside && m_look != 0) {
            m_look = 0;
            repaintCaption();
        }
        return true;
    }
    if (m_drag == Drag::Move) {
        w->move(m_dragStartGeometry.topLeft() + e->globalPosition().toPoint() - m_dragStartGlobal);
        return true;
    }
    if (m_drag == Drag::Resize) {
        const QPoint d = e->globalPosition().toPoint() - m_dragStartGlobal;
        // The limits as they stand now, as the window system asks for them while sizing.
        const QSize hi = maxTrackSize(), lo = minTrackSize().boundedTo(hi);
        QRect g = m_dragStartGeometry;
        // The moving edge stops where the limits say; the opposite one stays put.
        if (m_dragEdges & Qt::RightEdge)
            g.setWidth(std::clamp(g.width() + d.x(), lo.width(), hi.width()));
        if (m_dragEdges & Qt::BottomEdge)
            g.setHeight(std::clamp(g.height() + d.y(), lo.height(), hi.height()));
        // The right side stays fixed. With right 399, width 300 and d.x = -50, the width becomes
        // 350 and the left becomes 399 + 1 - 350 = 50.
        if (m_dragEdges & Qt::LeftEdge)
            g.setLeft(g.right() + 1 - std::clamp(g.width() - d.x(), lo.width(), hi.width()));
        if (m_dragEdges & Qt::TopEdge)
            g.setTop(g.bottom() + 1 - std::clamp(g.height() - d.y(), lo.height(), hi.height()));
        w->setGeometry(g);
        return true;
    }
    // Moves are swallowed after a press the bar owned, until every button is up.
    if (m_mouseOwned)
        return true;
    // Hovering the sizing frame shows which way it sizes.
    const Qt::Edges edges = e->buttons() == Qt::NoButton ? frameEdgesAt(pos) : Qt::Edges();
    if (edges) {
        const bool diagonalDown =
            (edges == (Qt::LeftEdge | Qt::TopEdge)) || (edges == (Qt::RightEdge | Qt::BottomEdge));
        const bool diagonalUp =
            (edges == (Qt::RightEdge | Qt::TopEdge)) || (edges == (Qt::LeftEdge | Qt::BottomEdge));
        const Qt::CursorShape shape = diagonalDown ? Qt::SizeFDiagCursor
                                      : diagonalUp ? Qt::SizeBDiagCursor
                                      : (edges & (Qt::LeftEdge | Qt::RightEdge))
                                          ? Qt::SizeHorCursor
                                          : Qt::SizeVerCursor;
        w->setCursor(shape);
        m_cursorSet = true;
        return true;
    }
    if (m_cursorSet) {
        w->unsetCursor();
        m_cursorSet = false;
    }
    return false;
}

bool tlmTitleBar::onMouseRelease(QMouseEvent* e) {
    if (!m_mouseOwned)
        return false;
    // Ownership ends with the last button up, even if the released one was not the left.
    if (e->buttons() == Qt::NoButton)
        m_mouseOwned = false;
    if (e->button() != Qt::LeftButton)
        return true;
    if (!m_held) {
        m_drag = Drag::None;
        return true;
    }
    const int index = m_pressIndex;
    // The action fires only when the release is inside the button that was pressed.
    const bool inside = buttonRectAt(index).contains(e->position().toPoint());
    endPress();
    repaintCaption();
    if (inside) {
        QPointer<tlmTitleBar> self(this);
        // Converts the 0-based index back to the 1-based button number. Click is emitted after the
        // action, and only if the bar survived it.
        DoButtonAction(index + 1);
        if (self)
            emit Click(index + 1);
    }
    return true;
}

// ---- painting ----

void tlmTitleBar::paintFrameAndCaption(QPainter& p) {
    QWidget* w = m_window;
    // Frame, caption line, caption, then buttons, so the buttons lie over the caption fill.
    paintFrame(p, w->width(), w->height(), frameX(), frameY());
    // The line under the caption strip.
    const int fx = frameX(), fy = frameY(), caption = captionHeight();
    host::gdiFillRect(p, QRect(fx, fy + caption - 1, w->width() - 2 * fx, 1),
                      host::toQColor(kSysFace));
    DrawCaption(p, w->isActiveWindow());
    for (int i = 0; i < m_buttons.size(); ++i) {
        if (m_buttons[i].visible)
            DrawButton(p, i, m_held && i == m_pressIndex ? m_look : 0);
    }
}

void tlmTitleBar::DrawCaption(QPainter& p, bool active) {
    const QRect strip = captionRect();
    if (strip.isEmpty())
        return;
    p.save();
    // Clipping keeps the icon and title inside the strip.
    p.setClipRect(strip);
    host::gdiFillRect(p, strip, host::toQColor(active ? kCaptionActive : kCaptionInactive));

    int textLeft = strip.left() + 4;
    if (!m_resIcon.isNull()) {
        // The picture's size as the layouts measure it, rounded down.
        const QSizeF logical = m_resIcon.deviceIndependentSize();
        // The icon size goes pixels to himetric to twips to pixels, floored, as the layouts
        // measure it. An icon of width 0 leaves the text at its usual offset.
        const int iw =
            int(std::floor(host::himetricToTwips(host::pixelsToHimetric(qRound(logical.width()))) /
                           host::twipsPerPixelX()));
        const int ih =
            int(std::floor(host::himetricToTwips(host::pixelsToHimetric(qRound(logical.height()))) /
                           host::twipsPerPixelY()));
        const int iconLeft = strip.left() + 2;
        DrawTransparentBitmap(p, iconLeft, strip.top(), iw, ih, m_resIcon, 0, 0);
        if (iw > 0)
            textLeft = iconLeft + iw + 4;
    }

    // At most 254 characters, with leading spaces dropped, then elided to the room left of the
    // icon.
    QString text = m_window->windowTitle().left(254);
    qsizetype lead = 0;
    while (lead < text.size() && text.at(lead) == QLatin1Char(' '))
        ++lead;
    text = text.mid(lead);
    if (!text.isEmpty()) {
        const QRect textRect(textLeft, strip.top(), strip.right() + 1 - textLeft, strip.height());
        if (textRect.width() > 0) {
            const QFont font = captionFont();
            const QFontMetrics fm(font);
            p.setFont(font);
            p.setPen(host::toQColor(kCaptionText));
            p.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                       fm.elidedText(text, Qt::ElideRight, textRect.width()));
        }
    }
    p.restore();
}

void tlmTitleBar::DrawButton(QPainter& p, int index, int look) {
    const QRect box = buttonRectAt(index);
    // An index outside the buttons gives an empty box and draws nothing.
    if (box.isEmpty())
        return;
    // r: the box shrunk by one pixel on every side, as a Windows rectangle.
    const WinRect r{box.left() + 1, box.top() + 1, box.right(), box.bottom()};
    host::gdiFrameRect(p, r.toQRect(), host::toQColor(kButtonFrame));
    const QColor pen = host::toQColor(look == kLookPressed ? kGlyphPressed : kGlyph);
    // Style 0 is a cross and style 1 an arrow under a strip. Any other style draws only the frame.
    switch (m_buttons[index].style) {
    case 0: // close cross
        host::gdiLine(p, r.left + 3, r.top + 3, r.right - 3, r.bottom - 3, pen);
        host::gdiLine(p, r.right - 4, r.top + 3, r.left + 2, r.bottom - 3, pen);
        break;
    case 1: { // roll-up arrow under a title strip
        host::gdiFrameRect(p, WinRect{r.left, r.top, r.right, r.top + 4}.toQRect(),
                           host::toQColor(kButtonFrame));
        // The centre column, rounded half to even. With left 10 and right 26, 15 / 2 = 7.5 rounds
        // to 8, so x is 18.
        const int x = r.left + host::roundHalfEven((r.right - 1 - r.left) / 2.0);
        // The arrow points up while unrolled and down while rolled up.
        if (!m_minimized) {
            host::gdiLine(p, x, r.top + 4, x, r.bottom - 1, pen);
            host::gdiLine(p, x, r.top + 4, x - 3, r.top + 7, pen);
            host::gdiLine(p, x, r.top + 4, x + 3, r.top + 7, pen);
        } else {
            host::gdiLine(p, x, r.bottom - 2, x, r.top + 3, pen);
            host::gdiLine(p, x, r.bottom - 2, x - 3, r.bottom - 5, pen);
            host::gdiLine(p, x, r.bottom - 2, x + 3, r.bottom - 5, pen);
        }
        break;
    }
    default:
        break;
    }
}
