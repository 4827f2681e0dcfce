#pragma once
// Keys as the behaviour is written: Windows virtual-key numbers.
#include <QHash>
#include <QSet>
#include <Qt>
#include <optional>

class QKeyEvent;

namespace host {

enum VirtualKey : int {
    VK_BACK = 8,
    VK_TAB = 9,
    VK_RETURN = 13,
    VK_SHIFT = 16,
    VK_CONTROL = 17,
    VK_MENU = 18,
    VK_ESCAPE = 27,
    VK_SPACE = 32,
    VK_PRIOR = 33,
    VK_NEXT = 34,
    VK_END = 35,
    VK_HOME = 36,
    VK_LEFT = 37,
    VK_UP = 38,
    VK_RIGHT = 39,
    VK_DOWN = 40,
    VK_INSERT = 45,
    VK_DELETE = 46,
    VK_F1 = 112,
    VK_NUMPAD0 = 96,
    VK_MULTIPLY = 106,
    VK_ADD = 107,
    VK_SUBTRACT = 109,
    VK_DECIMAL = 110,
    VK_DIVIDE = 111,
    VK_OEM_PLUS = 187,
    VK_OEM_COMMA = 188,
    VK_OEM_MINUS = 189,
    VK_OEM_PERIOD = 190
};

// Qt key to virtual-key number; 0 for a key with none. Without the keypad flag a
// key is taken as the main keyboard's ("+" is VK_OEM_PLUS); the event form tells the
// numeric keypad apart ("+" there is VK_ADD, digits VK_NUMPAD0..9).
int virtualKey(int qtKey, bool keypad = false);
int virtualKey(const QKeyEvent* e);

// Shift = 1, Ctrl = 2, Alt = 4, as the key handlers' Shift argument; the keypad
// flag is left out so that "Ctrl alone" compares equal to 2.
int shiftState(Qt::KeyboardModifiers m);
inline constexpr int kShiftBit = 1;
inline constexpr int kCtrlBit = 2;
inline constexpr int kAltBit = 4;

// Mouse buttons as the handlers' Button argument: left 1, right 2, middle 4; the
// held buttons of a move are the sum of those.
int vbButton(Qt::MouseButton b);
int vbButtons(Qt::MouseButtons b);

// A key as a window acts on it at its release: its virtual-key number and the modifier
// state (Shift 1, Ctrl 2, Alt 4) that was held when it went down.
struct KeyStroke {
    int key = 0;
    int shift = 0;
};

// Whether a press repeats a key held down. X11 repeats a held key as a release and a press of
// the same moment, and Qt marks the pair as a repeat only when it finds the press already
// queued behind the release, which a busy display often defeats: the pair then comes
// unmarked. A press at the very moment its key was let go is a repeat all the same; no hand
// presses a key again within the millisecond it let it go.
class RepeatWatch {
public:
    bool repeats(const QKeyEvent* press) const;
    // Every release of the window's keys, marked or not.
    void released(const QKeyEvent* release);

private:
    int m_key = 0;
    quint64 m_at = 0;
};

// "Act on a release only when its press reached this window": remembers the keys pressed
// here, each with the modifiers held at its press. A person lets go of a chord in either
// order, Ctrl a little before the S as often as after it, so the release is read with the
// modifiers of its press, never with those still held when it comes.
// A held key acts once: its repeats, marked or not (RepeatWatch), are no press, and the
// releases of a key whose repeats came here read nothing, so that a key held in a window
// that took its press, or held on into this one, never acts at each repeat here. Every
// release of the window's keys goes through release() or anyRelease(), the repeats' too.
class KeyTracker {
public:
    // Records a press; returns the virtual key (0 for a repeat or an unmapped key).
    int press(const QKeyEvent* e);
    // The release of a key whose press was recorded here (forgotten now), with the modifiers
    // of that press; nothing for a key that went down elsewhere, once only.
    std::optional<KeyStroke> release(const QKeyEvent* e);
    // For the windows that act on every release, wherever the key went down: with the
    // modifiers of its press when the press came here, else with those held at the release.
    // Nothing for a repeat, a key whose repeats came here, or a key without a virtual-key
    // number.
    std::optional<KeyStroke> anyRelease(const QKeyEvent* e);
    void clear() {
        m_down.clear();
        m_repeating.clear();
    }
    bool isDown(int vk) const { return m_down.contains(vk); }

private:
    std::optional<KeyStroke> take(const QKeyEvent* e, bool fromAnywhere);

    // Virtual key -> modifier state at its press.
    QHash<int, int> m_down;
    // Keys whose repeats came here without their press: held on from elsewhere, or held on
    // after their first release here acted.
    QSet<int> m_repeating;
    RepeatWatch m_repeats;
};

} // namespace host
