#pragma once
// The one place where the program hooks a window's events. Everything that hooks a
// window (the subclassing service, the title bar) registers here, and each hooked
// window gets a single dispatcher, its only filter from us. For every event the
// dispatcher runs
//   1. the before-part of each hook that wants one, in the order the hooks came;
//   2. the window's own handling, unless a before-part took the event;
//   3. the after-part of each hook that wants one, in the same order.
// Every hook sees every event it asks for, whatever the others do with it.
//
// An event with no after-part is left to Qt once the before-parts have run, so a
// filter installed on the window earlier still sees it. An event with an after-part
// has had the window's own handling inside the dispatcher and stops there: a filter
// that must see those too is installed after the first hook.
#include <QtGlobal>

class QEvent;
class QWidget;

class WindowHook {
public:
    enum class Phase { None, Before, After };

    // Whether this hook wants the event, and on which side of the window's own
    // handling. Asked of every hook before any of them runs.
    virtual Phase hookPhase(QWidget* window, const QEvent* event) const = 0;
    // The hook's part. Before: true takes the event (the window's own handling does
    // not run; the other hooks still see it). After: the answer is not used. The
    // part may add or remove hooks, or destroy the window.
    virtual bool hookEvent(QWidget* window, QEvent* event) = 0;

protected:
    WindowHook() = default;
    WindowHook(const WindowHook&) = delete;
    WindowHook& operator=(const WindowHook&) = delete;
    // Removes the hook from every window.
    virtual ~WindowHook();
};

namespace windowhook {

// Adds hook to window's hooks, after those it has; adding it again does nothing.
void add(QWidget* window, WindowHook* hook);
// Removes hook from window's hooks; safe from inside a hook's part.
void remove(QWidget* window, WindowHook* hook);
// Removes hook from every window.
void removeAll(WindowHook* hook);
// The window has a hook.
bool isHooked(const QWidget* window);

} // namespace windowhook
