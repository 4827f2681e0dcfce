#include "core/windowhook.h"

#include <QCoreApplication>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QVarLengthArray>
#include <QWidget>

namespace {

struct Entry {
    quint64 serial; // tells this registration from a later one of a hook at the same address
    WindowHook* hook;
};

struct WindowRec {
    QPointer<QWidget> window;
    QMetaObject::Connection destroyedConnection;
    QList<Entry> hooks;
};

class Dispatcher : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Paint events handed back to the window's other filters (see eventFilter).
    QVarLengthArray<const QEvent*, 2> m_redelivering;
};

struct Registry {
    QHash<const QObject*, WindowRec> windows;
    quint64 nextSerial = 1;
    QPointer<Dispatcher> dispatcher;
};

Registry& registry() {
    static Registry r;
    return r;
}

Dispatcher* dispatcher() {
    Registry& r = registry();
    if (!r.dispatcher)
        r.dispatcher = new Dispatcher(QCoreApplication::instance());
    return r.dispatcher;
}

void forget(const QObject* key) {
    Registry& r = registry();
    auto it = r.windows.find(key);
    if (it == r.windows.end())
        return;
    QObject::disconnect(it->destroyedConnection);
    if (it->window && r.dispatcher)
        it->window->removeEventFilter(r.dispatcher);
    r.windows.erase(it);
}

bool stillHooked(const QObject* key, quint64 serial) {
    const Registry& r = registry();
    auto it = r.windows.constFind(key);
    if (it == r.windows.constEnd())
        return false;
    for (const Entry& e : it->hooks)
        if (e.serial == serial)
            return true;
    return false;
}

bool Dispatcher::eventFilter(QObject* watched, QEvent* event) {
    if (m_redelivering.contains(event))
        return false;
    const Registry& r = registry();
    auto it = r.windows.constFind(watched);
    if (it == r.windows.constEnd() || !it->window)
        return false;
    // Hooks may add, remove or destroy anything while they run, the window included:
    // work on a copy and check each hook is still there before calling it.
    const QList<Entry> hooks = it->hooks;
    QPointer<QWidget> window = it->window;
    QVarLengthArray<WindowHook::Phase, 4> phases;
    bool anyBefore = false, anyAfter = false;
    for (const Entry& e : hooks) {
        const WindowHook::Phase p = e.hook->hookPhase(window, event);
        phases.append(p);
        anyBefore |= p == WindowHook::Phase::Before;
        anyAfter |= p == WindowHook::Phase::After;
    }
    if (!anyBefore && !anyAfter)
        return false;

    auto runPhase = [&](WindowHook::Phase phase) {
        bool taken = false;
        for (qsizetype i = 0; i < hooks.size() && window; ++i) {
            if (phases[i] == phase && stillHooked(watched, hooks[i].serial))
                taken |= hooks[i].hook->hookEvent(window, event);
        }
        return taken;
    };
    const bool taken = runPhase(WindowHook::Phase::Before);
    if (window && anyAfter) {
        if (!taken && event->type() == QEvent::Paint) {
            // A paint goes through the window's other filters too: one that paints over
            // the window (its design's lines and shapes) would otherwise never see it.
            m_redelivering.append(event);
            QCoreApplication::sendEvent(window.data(), event);
            m_redelivering.removeOne(event);
        } else if (!taken) {
            static_cast<QObject*>(window.data())->event(event);
        }
        runPhase(WindowHook::Phase::After);
    }
    // A window destroyed meanwhile must not see the event, nor may Qt pass it on to
    // the gone window's parents.
    if (!window) {
        event->accept();
        return true;
    }
    return taken || anyAfter;
}

} // namespace

WindowHook::~WindowHook() {
    windowhook::removeAll(this);
}

namespace windowhook {

void add(QWidget* window, WindowHook* hook) {
    if (!window || !hook)
        return;
    Registry& r = registry();
    auto it = r.windows.find(window);
    if (it == r.windows.end()) {
        Dispatcher* d = dispatcher();
        WindowRec rec;
        rec.window = window;
        const QObject* key = window;
        rec.destroyedConnection =
            QObject::connect(window, &QObject::destroyed, d, [key] { forget(key); });
        window->installEventFilter(d);
        it = r.windows.insert(window, rec);
    }
    for (const Entry& e : it->hooks)
        if (e.hook == hook)
            return;
    it->hooks.append(Entry{r.nextSerial++, hook});
}

void remove(QWidget* window, WindowHook* hook) {
    Registry& r = registry();
    auto it = r.windows.find(window);
    if (it == r.windows.end())
        return;
    it->hooks.removeIf([hook](const Entry& e) { return e.hook == hook; });
    if (it->hooks.isEmpty())
        forget(window);
}

void removeAll(WindowHook* hook) {
    Registry& r = registry();
    QList<const QObject*> emptied;
    for (auto it = r.windows.begin(); it != r.windows.end(); ++it) {
        it->hooks.removeIf([hook](const Entry& e) { return e.hook == hook; });
        if (it->hooks.isEmpty())
            emptied.append(it.key());
    }
    for (const QObject* key : emptied)
        forget(key);
}

bool isHooked(const QWidget* window) {
    return registry().windows.contains(window);
}

} // namespace windowhook
