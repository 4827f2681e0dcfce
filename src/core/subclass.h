#pragma once
// Lets an object receive chosen messages of any window of the program without
// owning it: a sink subscribes per window and per message, and runs before or
// after the window's own handling. Window messages are the Windows numbers the
// behaviour is written in; one table maps them to Qt event types. The service is one
// hook of each window's dispatcher (core/windowhook.h), beside the title bar's.
#include <QEvent>
#include <QtGlobal>

class QWidget;

// A message sink. Destroying a sink ends all its subscriptions, so a window never
// calls a sink that has gone; a sink that is also a QObject is watched as such too.
class ISubclass {
public:
    // When the window's own handling runs: 2 = before the sinks, 1 = after them,
    // any other value = not at all.
    virtual qint32 MsgResponse() const = 0;
    virtual void setMsgResponse(qint32 value) = 0;
    // One subscribed message (msg is the number subscribed, event the Qt event).
    // The answer is what the window answers when its own handling does not run last.
    virtual bool WindowProc(QWidget* window, qint32 msg, QEvent* event) = 0;

protected:
    ISubclass() = default;
    ISubclass(const ISubclass&) = delete;
    ISubclass& operator=(const ISubclass&) = delete;
    virtual ~ISubclass();
};

namespace MSubclass {

// The window messages subscribers may ask for.
enum Message : qint32 {
    WM_MOVE = 3,          // Move
    WM_SIZE = 5,          // Resize
    WM_ACTIVATE = 6,      // WindowActivate, WindowDeactivate
    WM_SETFOCUS = 7,      // FocusIn
    WM_KILLFOCUS = 8,     // FocusOut
    WM_PAINT = 15,        // Paint
    WM_CLOSE = 16,        // Close
    WM_SHOWWINDOW = 24,   // Show, Hide
    WM_KEYDOWN = 256,     // KeyPress
    WM_KEYUP = 257,       // KeyRelease
    WM_MOUSEMOVE = 512,   // MouseMove
    WM_LBUTTONDOWN = 513, // MouseButtonPress, left button
    WM_LBUTTONUP = 514,   // MouseButtonRelease, left button
    WM_LBUTTONDBLCLK = 515,
    WM_RBUTTONDOWN = 516,
    WM_RBUTTONUP = 517,
    WM_RBUTTONDBLCLK = 518,
    WM_MBUTTONDOWN = 519,
    WM_MBUTTONUP = 520,
    WM_MBUTTONDBLCLK = 521,
    WM_MOUSEWHEEL = 522, // Wheel
    WM_MOUSELEAVE = 675, // Leave
};

inline constexpr int kErrCantSubclass = 13081;
inline constexpr int kErrAlreadyHandled = 13082;
inline constexpr int kErrInvalidWindow = 13083;
inline constexpr int kErrExternalWindow = 13084;

// The message number an event stands for; 0 when the table has none.
qint32 messageOf(const QEvent* event);
// Whether msg is one the table knows.
bool isKnownMessage(qint32 msg);

// Subscribes sink to msg of window, after the sinks already subscribed to it.
// Throws host::Error 13083 (no window), 13084 (a window of another thread), 13081
// (a message the table does not know: the window cannot be hooked for it), 13082
// (this sink already holds msg of this window); nothing is changed then.
void AttachMessage(ISubclass* sink, QWidget* window, qint32 msg);
// Ends one subscription. What was never subscribed is left alone; safe from
// inside a sink's WindowProc, including for the sink being called.
void DetachMessage(ISubclass* sink, QWidget* window, qint32 msg);
// Ends every subscription of sink (its destruction does this).
void DetachAll(ISubclass* sink);

// The window lives in this thread, the only one whose windows may be hooked.
bool IsWindowInProcess(const QWidget* window);

// Bookkeeping, for the holders and tests.
bool isHooked(const QWidget* window);
int windowCount(const QWidget* window);
int messageCount(const QWidget* window, qint32 msg);

} // namespace MSubclass
