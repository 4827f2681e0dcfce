/*
 * Turns Qt key, modifier and mouse-button values into the Windows-style numbers the handlers use,
 * and decides which key releases a window acts on. virtualKey feeds both RepeatWatch and
 * KeyTracker. RepeatWatch spots repeat presses by matching a press's timestamp against a
 * release's. KeyTracker records presses with their modifiers and hands each one back once, at its
 * release. One release record is shared by all windows, so a key still held when the focus moves
 * still reads as repeating.
 */
#include "host/keys.h"

#include <QKeyEvent>

namespace host {

// The keypad test comes first because one Qt key can stand for two virtual keys: Key_5 with the
// flag gives VK_NUMPAD0 + 5 = 101, and without it '5' = 53. Keypad keys not listed fall through to
// the main-keyboard table.
int virtualKey(int k, bool keypad) {
    if (keypad) {
        if (k >= Qt::Key_0 && k <= Qt::Key_9)
            return VK_NUMPAD0 + (k - Qt::Key_0);
        switch (k) {
        case Qt::Key_Plus:
            return VK_ADD;
        case Qt::Key_Minus:
            return VK_SUBTRACT;
        case Qt::Key_Asterisk:
            return VK_MULTIPLY;
        case Qt::Key_Slash:
            return VK_DIVIDE;
        case Qt::Key_Period:
        case Qt::Key_Comma:
            return VK_DECIMAL;
        default:
            break; // navigation keys of the keypad are the same keys
        }
    }
    // Letters, digits and F-keys map by offset: Key_C gives 'C' = 67, and Key_F5 gives VK_F1 + 4 =
    // 116.
    if (k >= Qt::Key_A && k <= Qt::Key_Z)
        return 'A' + (k - Qt::Key_A);
    if (k >= Qt::Key_0 && k <= Qt::Key_9)
        return '0' + (k - Qt::Key_0);
    if (k >= Qt::Key_F1 && k <= Qt::Key_F24)
        return VK_F1 + (k - Qt::Key_F1);
    switch (k) {
    case Qt::Key_Backspace:
        return VK_BACK;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return VK_TAB;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return VK_RETURN;
    case Qt::Key_Shift:
        return VK_SHIFT;
    case Qt::Key_Control:
        return VK_CONTROL;
    case Qt::Key_Alt:
        return VK_MENU;
    case Qt::Key_Escape:
        return VK_ESCAPE;
    case Qt::Key_Space:
        return VK_SPACE;
    case Qt::Key_PageUp:
        return VK_PRIOR;
    case Qt::Key_PageDown:
        return VK_NEXT;
    case Qt::Key_End:
        return VK_END;
    case Qt::Key_Home:
        return VK_HOME;
    case Qt::Key_Left:
        return VK_LEFT;
    case Qt::Key_Up:
        return VK_UP;
    case Qt::Key_Right:
        return VK_RIGHT;
    case Qt::Key_Down:
        return VK_DOWN;
    case Qt::Key_Insert:
        return VK_INSERT;
    case Qt::Key_Delete:
        return VK_DELETE;
    case Qt::Key_Plus:
        return VK_OEM_PLUS;
    case Qt::Key_Minus:
        return VK_OEM_MINUS;
    case Qt::Key_Comma:
        return VK_OEM_COMMA;
    case Qt::Key_Period:
        return VK_OEM_PERIOD;
    default:
        return 0;
    }
}

// A null event gives 0, the same as an unmapped key.
int virtualKey(const QKeyEvent* e) {
    return e ? virtualKey(e->key(), e->modifiers().testFlag(Qt::KeypadModifier)) : 0;
}

// The bits combine, so Shift and Ctrl together give 1 | 2 = 3.
int shiftState(Qt::KeyboardModifiers m) {
    int s = 0;
    if (m & Qt::ShiftModifier)
        s |= 1;
    if (m & Qt::ControlModifier)
        s |= 2;
    if (m & Qt::AltModifier)
        s |= 4;
    return s;
}

int vbButton(Qt::MouseButton b) {
    switch (b) {
    case Qt::LeftButton:
        return 1;
    case Qt::RightButton:
        return 2;
    case Qt::MiddleButton:
        return 4;
    default:
        return 0;
    }
}

// Left and right held together give 1 | 2 = 3; other buttons add nothing.
int vbButtons(Qt::MouseButtons b) {
    return (b & Qt::LeftButton ? 1 : 0) | (b & Qt::RightButton ? 2 : 0) |
           (b & Qt::MiddleButton ? 4 : 0);
}

namespace {

// The last release of a key seen by any window. A key held down while a window opens on its
// press comes to the new window as unmarked pairs whose first release went to the window that
// raised it: the new window must still know the next press for a repeat.
struct LastRelease {
    // Zero in both fields means no release yet, which pressAtItsRelease never matches.
    int key = 0;
    quint64 at = 0;
} g_lastRelease;

bool pressAtItsRelease(const QKeyEvent* e, int key, quint64 at) {
    // Events made by the program itself carry no moment.
    return key != 0 && e->timestamp() != 0 && e->timestamp() == at && virtualKey(e) == key;
}

} // namespace

// The window's own last release is tried first, then the one shared by all windows, so a pair
// whose release went to another window still counts.
bool RepeatWatch::repeats(const QKeyEvent* e) const {
    if (!e)
        return false;
    if (e->isAutoRepeat())
        return true;
    return pressAtItsRelease(e, m_key, m_at) ||
           pressAtItsRelease(e, g_lastRelease.key, g_lastRelease.at);
}

void RepeatWatch::released(const QKeyEvent* e) {
    if (!e)
        return;
    // This runs for every release, auto-repeat ones too, so the press of the same moment can be
    // matched.
    m_key = virtualKey(e);
    m_at = e->timestamp();
    g_lastRelease = {m_key, m_at};
}

int KeyTracker::press(const QKeyEvent* e) {
    if (!e)
        return 0;
    const int vk = virtualKey(e);
    // A repeat of a key not held down here marks it as repeating, so its later releases give
    // nothing.
    if (m_repeats.repeats(e)) {
        if (vk && !m_down.contains(vk))
            m_repeating.insert(vk);
        return 0;
    }
    // A fresh press stores the modifiers held now and clears any repeating mark left from an
    // earlier hold.
    if (vk) {
        m_down.insert(vk, shiftState(e->modifiers()));
        m_repeating.remove(vk);
    }
    return vk;
}

// Tracing S held here: the press is stored. The first unmarked release finds it and returns S
// once. The press of that same moment is a repeat, so it marks S repeating. Every later release,
// the final one too, then gives nothing.
std::optional<KeyStroke> KeyTracker::take(const QKeyEvent* e, bool fromAnywhere) {
    if (!e)
        return std::nullopt;
    // This comes before any early return, so even releases that give nothing feed the repeat
    // watch.
    m_repeats.released(e);
    const int vk = virtualKey(e);
    if (e->isAutoRepeat() || !vk)
        return std::nullopt;
    const bool repeating = m_repeating.remove(vk);
    const auto it = m_down.constFind(vk);
    if (it != m_down.constEnd()) {
        const KeyStroke stroke{vk, it.value()};
        // The entry is erased so that a second release of the same key gives nothing.
        m_down.erase(it);
        return stroke;
    }
    if (!fromAnywhere || repeating)
        return std::nullopt;
    return KeyStroke{vk, shiftState(e->modifiers())};
}

std::optional<KeyStroke> KeyTracker::release(const QKeyEvent* e) {
    return take(e, false);
}

std::optional<KeyStroke> KeyTracker::anyRelease(const QKeyEvent* e) {
    return take(e, true);
}

} // namespace host
