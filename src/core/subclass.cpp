/*
 * Keeps, for each hooked window, per-message lists of subscribed sinks, and adds one shared Hook
 * to the window's dispatcher while the window has any subscription. For each event the dispatcher
 * asks hookPhase whether and when the hook runs, then hookEvent, which turns the event into a
 * message number through kMessages and calls the sinks in subscription order. A window's record is
 * made on its first AttachMessage and dropped through unhook when its count falls to zero or the
 * window is destroyed; a sink's destructor ends its subscriptions through DetachAll.
 */
#include "core/subclass.h"

#include "core/windowhook.h"
#include "host/error.h"

#include <QHash>
#include <QList>
#include <QMouseEvent>
#include <QPointer>
#include <QThread>
#include <QWidget>

namespace MSubclass {
namespace {

// One row per event type and button; several types can share one message, and a row with a button
// matches only a mouse event of that button.
struct MessageRow {
    qint32 msg;
    QEvent::Type type;
    Qt::MouseButton button; // Qt::NoButton: any
};

// Window messages and the Qt events that stand for them.
const MessageRow kMessages[] = {
    {WM_MOVE, QEvent::Move, Qt::NoButton},
    {WM_SIZE, QEvent::Resize, Qt::NoButton},
    {WM_ACTIVATE, QEvent::WindowActivate, Qt::NoButton},
    {WM_ACTIVATE, QEvent::WindowDeactivate, Qt::NoButton},
    {WM_SETFOCUS, QEvent::FocusIn, Qt::NoButton},
    {WM_KILLFOCUS, QEvent::FocusOut, Qt::NoButton},
    {WM_PAINT, QEvent::Paint, Qt::NoButton},
    {WM_CLOSE, QEvent::Close, Qt::NoButton},
    {WM_SHOWWINDOW, QEvent::Show, Qt::NoButton},
    {WM_SHOWWINDOW, QEvent::Hide, Qt::NoButton},
    {WM_KEYDOWN, QEvent::KeyPress, Qt::NoButton},
    {WM_KEYUP, QEvent::KeyRelease, Qt::NoButton},
    {WM_MOUSEMOVE, QEvent::MouseMove, Qt::NoButton},
    {WM_LBUTTONDOWN, QEvent::MouseButtonPress, Qt::LeftButton},
    {WM_LBUTTONUP, QEvent::MouseButtonRelease, Qt::LeftButton},
    {WM_LBUTTONDBLCLK, QEvent::MouseButtonDblClick, Qt::LeftButton},
    {WM_RBUTTONDOWN, QEvent::MouseButtonPress, Qt::RightButton},
    {WM_RBUTTONUP, QEvent::MouseButtonRelease, Qt::RightButton},
    {WM_RBUTTONDBLCLK, QEvent::MouseButtonDblClick, Qt::RightButton},
    {WM_MBUTTONDOWN, QEvent::MouseButtonPress, Qt::MiddleButton},
    {WM_MBUTTONUP, QEvent::MouseButtonRelease, Qt::MiddleButton},
    {WM_MBUTTONDBLCLK, QEvent::MouseButtonDblClick, Qt::MiddleButton},
    {WM_MOUSEWHEEL, QEvent::Wheel, Qt::NoButton},
    {WM_MOUSELEAVE, QEvent::Leave, Qt::NoButton},
};

struct SinkRec {
    quint64 serial; // tells a subscription from a later one of a sink at the same address
    ISubclass* sink;
    QPointer<QObject> object; // set when the sink is a QObject
    bool isObject;

    // False once the QObject part of a QObject sink has been destroyed; such a record may stay
    // listed but is skipped when calling and ignored by the duplicate check.
    bool alive() const { return !isObject || !object.isNull(); }
};

struct WindowRec {
    QPointer<QWidget> window;
    QMetaObject::Connection destroyedConnection;
    int count = 0; // subscriptions on the window, all messages and sinks together
    // Keyed by message number; a message's list is erased when its last record goes, so no empty
    // list stays.
    QHash<qint32, QList<SinkRec>> sinks;
};

// The service's part in each hooked window's dispatcher: one for all windows.
class Hook : public WindowHook {
public:
    Phase hookPhase(QWidget* window, const QEvent* event) const override;
    bool hookEvent(QWidget* window, QEvent* event) override;
};

struct Registry {
    // Keyed by the window's address, which is only compared, so it still finds the record while
    // the window is being destroyed.
    QHash<const QObject*, WindowRec> windows;
    quint64 nextSerial = 1;
};

Registry& registry() {
    static Registry r;
    return r;
}

Hook* hook() {
    // Never destroyed: windows may outlive every other static of the program.
    static Hook* const h = new Hook;
    return h;
}

host::Error subclassError(int code) {
    const char* text = "";
    switch (code) {
    case kErrCantSubclass:
        text = "Can't subclass window";
        break;
    case kErrAlreadyHandled:
        text = "Message already handled by another class";
        break;
    case kErrInvalidWindow:
        text = "Invalid window";
        break;
    default:
        text = "Can't modify external window";
        break;
    }
    return host::Error(host::makeErrorNumber(code), QString::fromLatin1(text),
                       host::windowProcSource());
}

void unhook(const QObject* key) {
    Registry& r = registry();
    auto it = r.windows.find(key);
    if (it == r.windows.end())
        return;
    // The destroyed connection is cut first so it cannot call unhook again for a record that is
    // gone; the hook is removed only from a window still alive.
    QObject::disconnect(it->destroyedConnection);
    if (it->window)
        windowhook::remove(it->window, hook());
    r.windows.erase(it);
}

// True only while the subscription with this serial is still listed for msg and its sink alive; a
// sink detached and attached again gets a new serial, so its old copy does not count.
bool stillSubscribed(const QObject* key, qint32 msg, quint64 serial) {
    Registry& r = registry();
    auto it = r.windows.constFind(key);
    if (it == r.windows.constEnd())
        return false;
    const auto list = it->sinks.constFind(msg);
    if (list == it->sinks.constEnd())
        return false;
    for (const SinkRec& s : *list)
        if (s.serial == serial)
            return s.alive();
    return false;
}

const SinkRec* firstAlive(const QList<SinkRec>& sinks) {
    for (const SinkRec& s : sinks)
        if (s.alive())
            return &s;
    return nullptr;
}

// The window's own handling runs before the sinks when the first one says so (2).
WindowHook::Phase Hook::hookPhase(QWidget* window, const QEvent* event) const {
    const qint32 msg = messageOf(event);
    if (msg == 0)
        return Phase::None;
    const Registry& r = registry();
    auto it = r.windows.constFind(window);
    if (it == r.windows.constEnd())
        return Phase::None;
    // The first alive sink alone decides the phase for the whole message; value() gives an empty
    // list when the message has no subscriptions.
    const SinkRec* first = firstAlive(it->sinks.value(msg));
    if (!first)
        return Phase::None; // the window's own handling, unchanged
    return first->sink->MsgResponse() == 2 ? Phase::After : Phase::Before;
}

// Runs the sinks; before the window's own handling, takes the event unless the last
// sink has it run after them (1).
bool Hook::hookEvent(QWidget* window, QEvent* event) {
    const qint32 msg = messageOf(event);
    const QObject* key = window;
    // Sinks may attach, detach or destroy anything while they run: work on a copy
    // and check each one is still subscribed before calling it.
    const QList<SinkRec> sinks = registry().windows.value(key).sinks.value(msg);
    QPointer<QWidget> guard(window);
    const qsizetype n = sinks.size();
    qint32 lastResponse = 0;
    for (qsizetype i = 0; i < n && guard; ++i) {
        const SinkRec& s = sinks[i];
        if (!stillSubscribed(key, msg, s.serial))
            continue;
        // Read before the call: if the sink detaches itself or is destroyed in WindowProc, this
        // value stands for the last sink.
        const qint32 responseBefore = s.sink->MsgResponse();
        s.sink->WindowProc(window, msg, event);
        if (i == n - 1)
            lastResponse =
                stillSubscribed(key, msg, s.serial) ? s.sink->MsgResponse() : responseBefore;
    }
    // Example: two sinks, the last with MsgResponse 1: the event is not taken and the window's own
    // handling runs after them; if the last sink was skipped, lastResponse stays 0 and the event
    // is taken.
    return lastResponse != 1;
}

} // namespace

qint32 messageOf(const QEvent* event) {
    if (!event)
        return 0;
    const QEvent::Type type = event->type();
    for (const MessageRow& row : kMessages) {
        if (row.type != type)
            continue;
        if (row.button == Qt::NoButton)
            return row.msg;
        // Only rows with a button reach here, and those are mouse event types. A right-button
        // release passes the left-button row and gives WM_RBUTTONUP (517); a button the table
        // lacks gives 0.
        if (static_cast<const QMouseEvent*>(event)->button() == row.button)
            return row.msg;
    }
    return 0;
}

bool isKnownMessage(qint32 msg) {
    for (const MessageRow& row : kMessages)
        if (row.msg == msg)
            return true;
    return false;
}

bool IsWindowInProcess(const QWidget* window) {
    return window && window->thread() == QThread::currentThread();
}

void AttachMessage(ISubclass* sink, QWidget* window, qint32 msg) {
    if (!window || !sink)
        throw subclassError(kErrInvalidWindow);
    if (!IsWindowInProcess(window))
        throw subclassError(kErrExternalWindow);
    if (!isKnownMessage(msg))
        throw subclassError(kErrCantSubclass);
    Registry& r = registry();
    auto it = r.windows.find(window);
    // Only an alive record of the same sink counts as a duplicate; a dead one left by a destroyed
    // QObject sink does not block.
    if (it != r.windows.end()) {
        for (const SinkRec& s : it->sinks.value(msg))
            if (s.sink == sink && s.alive())
                throw subclassError(kErrAlreadyHandled);
    } else {
        WindowRec rec;
        rec.window = window;
        const QObject* key = window;
        rec.destroyedConnection =
            QObject::connect(window, &QObject::destroyed, [key] { unhook(key); });
        windowhook::add(window, hook());
        it = r.windows.insert(window, rec);
    }
    SinkRec s{r.nextSerial++, sink, nullptr, false};
    // A QObject sink is also watched through a QPointer, so its record stops being alive once the
    // object is gone.
    if (QObject* o = dynamic_cast<QObject*>(sink)) {
        s.object = o;
        s.isObject = true;
    }
    it->sinks[msg].append(s);
    ++it->count;
}

void DetachMessage(ISubclass* sink, QWidget* window, qint32 msg) {
    Registry& r = registry();
    auto it = r.windows.find(window);
    if (it == r.windows.end())
        return;
    auto list = it->sinks.find(msg);
    if (list == it->sinks.end())
        return;
    for (qsizetype i = 0; i < list->size(); ++i) {
        if (list->at(i).sink != sink)
            continue;
        list->removeAt(i);
        // The list goes before unhook, which drops the whole window record and would leave this
        // iterator invalid; nothing is touched after it.
        if (list->isEmpty())
            it->sinks.erase(list);
        if (--it->count <= 0)
            unhook(window);
        return;
    }
}

void DetachAll(ISubclass* sink) {
    Registry& r = registry();
    QList<const QObject*> emptied;
    // Emptied windows are collected and unhooked after the loop, because unhook erases from the
    // same hash being walked.
    for (auto it = r.windows.begin(); it != r.windows.end(); ++it) {
        for (auto list = it->sinks.begin(); list != it->sinks.end();) {
            const qsizetype before = list->size();
            // Every record of the sink goes, dead ones too, and count falls by as many.
            list->removeIf([sink](const SinkRec& s) { return s.sink == sink; });
            it->count -= int(before - list->size());
            list = list->isEmpty() ? it->sinks.erase(list) : std::next(list);
        }
        if (it->count <= 0)
            emptied.append(it.key());
    }
    for (const QObject* key : emptied)
        unhook(key);
}

bool isHooked(const QWidget* window) {
    return registry().windows.contains(window);
}

int windowCount(const QWidget* window) {
    return registry().windows.value(window).count;
}

int messageCount(const QWidget* window, qint32 msg) {
    const Registry& r = registry();
    auto it = r.windows.constFind(window);
    return it == r.windows.constEnd() ? 0 : int(it->sinks.value(msg).size());
}

} // namespace MSubclass

ISubclass::~ISubclass() {
    MSubclass::DetachAll(this);
}
