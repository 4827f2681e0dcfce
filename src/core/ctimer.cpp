/*
 * Runs every CTimer through one program-wide table of 100 slots. setInterval kills any old system
 * timer through TimerDestroy, stores the period and calls TimerCreate, which starts a system timer
 * on a single TickRouter owned by the application object and files the timer in the first free
 * slot. Each tick reaches the router's timerEvent and then TimerProc, which looks the identifier
 * up among the slots and pulses its holder. Tests may swap the start and stop calls for their own.
 */
#include "core/ctimer.h"

#include "host/error.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimerEvent>
#include <array>

// Lets the table code set CTimer's private identifier through its friend declaration.
struct MTimerAccess {
    static void setId(CTimer* t, qint32 id) { t->m_timerId = id; }
};

namespace {

// Receives every system tick of the program and hands it to the table.
class TickRouter : public QObject {
public:
    using QObject::QObject;

protected:
    void timerEvent(QTimerEvent* e) override { MTimer::TimerProc(e->timerId()); }
};

struct Table {
    std::array<CTimer*, MTimer::kSlots> entries{};
    // Lookups by identifier scan only the slots below this mark.
    int highWater = 0; // 1-based number of the highest slot ever filled; never lowered
    MTimer::SystemTimers replacement;
};

Table& table() {
    static Table t;
    return t;
}

TickRouter* router() {
    // Guarded so a router destroyed with the application is built again; with no application
    // object there is none, and every start answers 0.
    static QPointer<TickRouter> r;
    if (!r && QCoreApplication::instance())
        r = new TickRouter(QCoreApplication::instance());
    return r;
}

int startSystemTimer(int intervalMs) {
    if (table().replacement.start)
        return table().replacement.start(intervalMs);
    TickRouter* r = router();
    // QObject::startTimer answers 0 when it cannot start a timer, the failure value TimerCreate
    // tests for.
    return r ? r->startTimer(intervalMs) : 0;
}

void stopSystemTimer(int id) {
    if (table().replacement.stop) {
        table().replacement.stop(id);
        return;
    }
    if (TickRouter* r = router())
        r->killTimer(id);
}

host::Error timerError(int code) {
    const char* text = code == MTimer::kErrTooManyTimers
                           ? "No more than 10 timers allowed per class"
                           : "Can't create system timer";
    return host::Error(host::makeErrorNumber(code), QString::fromLatin1(text),
                       host::windowProcSource());
}

} // namespace

CTimer::CTimer(QObject* parent) : QObject(parent) {}

CTimer::~CTimer() {
    if (m_interval > 0) {
        m_interval = 0;
        MTimer::TimerDestroy(this);
    }
}

void CTimer::setInterval(qint32 value) {
    if (value <= 0) {
        if (m_interval > 0) {
            m_interval = 0;
            MTimer::TimerDestroy(this);
        }
        return;
    }
    if (value == m_interval)
        return;
    // A new period replaces the running system timer: the old one is killed before the new one
    // starts.
    if (m_interval != 0)
        MTimer::TimerDestroy(this);
    // Stored before TimerCreate, which reads the period back through Interval().
    m_interval = value;
    // A full table throws from TimerCreate itself, through this call.
    if (!MTimer::TimerCreate(this))
        throw timerError(MTimer::kErrNoSystemTimer);
}

void CTimer::PulseTimer() {
    emit ThatTime();
}

namespace MTimer {

bool TimerCreate(CTimer* timer) {
    if (!timer)
        return false;
    const int id = startSystemTimer(timer->Interval());
    // Set before the failure check; on failure setInterval(0) finds no slot holding id 0, so it
    // only zeroes the period.
    MTimerAccess::setId(timer, id);
    if (id == 0) {
        timer->setInterval(0);
        return false;
    }
    Table& t = table();
    for (int i = 0; i < kSlots; ++i) {
        if (!t.entries[i]) {
            t.entries[i] = timer;
            t.highWater = std::max(t.highWater, i + 1);
            return true;
        }
    }
    // No free slot: the system timer just made must not tick for a timer the table
    // does not know, so it is killed and the timer left stopped.
    stopSystemTimer(id);
    MTimerAccess::setId(timer, 0);
    timer->setInterval(0);
    throw timerError(kErrTooManyTimers);
}

bool TimerDestroy(CTimer* timer) {
    if (!timer)
        return false;
    Table& t = table();
    const qint32 id = timer->TimerID();
    for (int i = 0; i < t.highWater; ++i) {
        CTimer* held = t.entries[i];
        if (held && held->TimerID() == id) {
            stopSystemTimer(id);
            t.entries[i] = nullptr;
            MTimerAccess::setId(timer, 0);
            return true;
        }
    }
    return false;
}

// Counts all 100 slots, not only those below the high-water mark.
int usedSlots() {
    int n = 0;
    for (CTimer* t : table().entries)
        n += t ? 1 : 0;
    return n;
}

int highWaterMark() {
    return table().highWater;
}

void setSystemTimersForTests(SystemTimers timers) {
    table().replacement = std::move(timers);
}

void TimerProc(int id) {
    Table& t = table();
    for (int i = 0; i < t.highWater; ++i) {
        CTimer* held = t.entries[i];
        if (held && held->TimerID() == id) {
            // The handler may stop, restart or destroy this very timer: nothing of it
            // is touched after the pulse.
            held->PulseTimer();
            return;
        }
    }
}

} // namespace MTimer
