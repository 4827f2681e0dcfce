#pragma once
// System timers on a virtual clock: timers tick only when the test moves the clock,
// so a 4-second countdown runs in no time.
#include "core/ctimer.h"

#include <QtGlobal>
#include <map>

namespace core_test {

class VirtualTimers {
public:
    VirtualTimers() {
        MTimer::setSystemTimersForTests({[this](int ms) {
                                             const int id = m_nextId++;
                                             m_live[id] = {ms, m_now + ms};
                                             return id;
                                         },
                                         [this](int id) { m_live.erase(id); }});
    }
    ~VirtualTimers() { MTimer::setSystemTimersForTests({}); }
    VirtualTimers(const VirtualTimers&) = delete;
    VirtualTimers& operator=(const VirtualTimers&) = delete;

    // Moves the clock on by ms, ticking every timer that falls due on the way, in order.
    void advance(qint64 ms) {
        const qint64 end = m_now + ms;
        for (;;) {
            auto next = m_live.end();
            for (auto it = m_live.begin(); it != m_live.end(); ++it) {
                if (next == m_live.end() || it->second.due < next->second.due)
                    next = it;
            }
            if (next == m_live.end() || next->second.due > end)
                break;
            m_now = next->second.due;
            next->second.due += std::max(1, next->second.interval);
            MTimer::TimerProc(next->first); // may start or stop timers
        }
        m_now = end;
    }
    int running() const { return static_cast<int>(m_live.size()); }

private:
    struct Timer {
        int interval;
        qint64 due;
    };
    std::map<int, Timer> m_live;
    qint64 m_now = 0;
    int m_nextId = 1;
};

} // namespace core_test
