#pragma once
// Periodic ticks for windows and controls. Every user holds its own CTimer; one
// program-wide table (MTimer) keeps the running ones and routes each system tick
// to its timer. Ticks arrive on the user-interface thread while its event loop
// (or processEvents) runs.
#include <QObject>
#include <QtGlobal>
#include <functional>

class CTimer : public QObject {
    Q_OBJECT
public:
    explicit CTimer(QObject* parent = nullptr);
    // Letting go of a running timer stops it first: no system timer outlives its object.
    ~CTimer() override;

    CTimer(const CTimer&) = delete;
    CTimer& operator=(const CTimer&) = delete;

    // Period in milliseconds; 0 = stopped.
    qint32 Interval() const { return m_interval; }
    // <= 0 stops a running timer; the value already set does nothing (no restart);
    // any other value (re)starts the timer with that period. Throws host::Error
    // 13651 (table full) or 13652 (no system timer); the timer is then stopped.
    void setInterval(qint32 value);

    // Raises ThatTime at once; the tick router calls it on every tick.
    void PulseTimer();

    // Identifier of the running system timer, 0 = none. Kept by MTimer.
    qint32 TimerID() const { return m_timerId; }

signals:
    void ThatTime();

private:
    friend struct MTimerAccess;
    qint32 m_interval = 0;
    qint32 m_timerId = 0;
};

namespace MTimer {

inline constexpr int kSlots = 100;
inline constexpr int kErrTooManyTimers = 13651;
inline constexpr int kErrNoSystemTimer = 13652;

// Registers a timer whose Interval is set: creates its system timer and takes the
// first free slot. False when no system timer could be made (the timer is then
// stopped); throws host::Error 13651 when all slots are taken.
bool TimerCreate(CTimer* timer);
// Kills the system timer of a registered timer and frees its slot; false when the
// timer holds no slot.
bool TimerDestroy(CTimer* timer);

// Slots currently held by running timers, and the highest slot ever filled.
int usedSlots();
int highWaterMark();

// Tests replace the system timer service (e.g. by one that always fails).
// start(intervalMs) answers an identifier, 0 for failure; stop(id) kills it.
struct SystemTimers {
    std::function<int(int intervalMs)> start;
    std::function<void(int id)> stop;
};
// Installs a replacement; an empty one restores the real system timers.
void setSystemTimersForTests(SystemTimers timers);

// One tick of system timer id: pulses the timer that holds it, if any.
void TimerProc(int id);

} // namespace MTimer
