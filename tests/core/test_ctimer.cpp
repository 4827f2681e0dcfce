#include "core/ctimer.h"
#include "host/error.h"
#include "support/testing.h"
#include "virtualtimers.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

// Counts the system timers made and killed, and can refuse to make them.
struct FakeSystemTimers {
    int started = 0;
    int stopped = 0;
    int nextId = 1000;
    bool fail = false;
    std::vector<int> live;

    FakeSystemTimers() {
        MTimer::setSystemTimersForTests({[this](int) {
                                             if (fail)
                                                 return 0;
                                             ++started;
                                             live.push_back(nextId);
                                             return nextId++;
                                         },
                                         [this](int id) {
                                             ++stopped;
                                             std::erase(live, id);
                                         }});
    }
    ~FakeSystemTimers() { MTimer::setSystemTimersForTests({}); }
};

void expectError(const std::function<void()>& f, int code, const char* text) {
    try {
        f();
        ADD_FAILURE() << "no error raised";
    } catch (const host::Error& e) {
        EXPECT_EQ(e.number(), host::makeErrorNumber(code));
        EXPECT_EQ(e.description(), QString::fromLatin1(text));
        EXPECT_EQ(e.source(), host::windowProcSource());
    }
}

} // namespace

// The one test on the system's own timers; the others run on a replaceable clock.
TEST(CTimer, TicksAtItsIntervalUntilSetToZero) {
    CTimer t;
    QSignalSpy ticks(&t, &CTimer::ThatTime);
    t.setInterval(20);
    EXPECT_EQ(t.Interval(), 20);
    EXPECT_NE(t.TimerID(), 0);
    QElapsedTimer clock;
    clock.start();
    EXPECT_TRUE(ticks.wait(10000));
    EXPECT_GE(clock.elapsed(), 15);
    // It goes on ticking: the third tick comes however long a busy machine keeps it waiting.
    ASSERT_EVENTUALLY(ticks.count() >= 3, 10000);
    t.setInterval(0);
    EXPECT_EQ(t.Interval(), 0);
    EXPECT_EQ(t.TimerID(), 0);
    const int after = int(ticks.count());
    QTest::qWait(80);
    EXPECT_EQ(ticks.count(), after);
}

TEST(CTimer, IntervalChangesOnlyWhenItDiffers) {
    FakeSystemTimers sys;
    CTimer t;
    const int usedBefore = MTimer::usedSlots();
    struct Step {
        int set, interval, started, stopped;
    } steps[] = {
        {0, 0, 0, 0},   // stopped timer set to 0: nothing
        {50, 50, 1, 0}, // starts
        {50, 50, 1, 0}, // same value: no second system timer
        {80, 80, 2, 1}, // another value: old killed, new made
        {-5, 0, 2, 2},  // negative stops like 0
        {-5, 0, 2, 2},  // and again does nothing
    };
    for (const Step& s : steps) {
        t.setInterval(s.set);
        EXPECT_EQ(t.Interval(), s.interval) << s.set;
        EXPECT_EQ(sys.started, s.started) << s.set;
        EXPECT_EQ(sys.stopped, s.stopped) << s.set;
    }
    EXPECT_EQ(MTimer::usedSlots(), usedBefore);
}

TEST(CTimer, FailedSystemTimerRaises13652AndLeavesItStopped) {
    FakeSystemTimers sys;
    sys.fail = true;
    CTimer t;
    expectError([&] { t.setInterval(100); }, 13652, "Can't create system timer");
    EXPECT_EQ(t.Interval(), 0);
    EXPECT_EQ(t.TimerID(), 0);
    EXPECT_TRUE(sys.live.empty());
}

TEST(CTimer, FullTableRaises13651AndLeavesNoSystemTimer) {
    FakeSystemTimers sys;
    const int free = MTimer::kSlots - MTimer::usedSlots();
    std::vector<std::unique_ptr<CTimer>> timers;
    for (int i = 0; i < free; ++i) {
        timers.push_back(std::make_unique<CTimer>());
        timers.back()->setInterval(1000);
    }
    CTimer extra;
    expectError([&] { extra.setInterval(1000); }, 13651,
                "No more than 10 timers allowed per class");
    EXPECT_EQ(extra.Interval(), 0);
    EXPECT_EQ(extra.TimerID(), 0);
    EXPECT_EQ(int(sys.live.size()), free);

    // Letting go of a running timer frees its slot and kills its system timer.
    timers.pop_back();
    EXPECT_EQ(int(sys.live.size()), free - 1);
    extra.setInterval(1000);
    EXPECT_EQ(extra.Interval(), 1000);
    EXPECT_EQ(MTimer::usedSlots(), MTimer::kSlots);
}

TEST(CTimer, TickGoesToTheTimerHoldingItsIdentifier) {
    FakeSystemTimers sys;
    CTimer a, b;
    a.setInterval(10);
    b.setInterval(10);
    QSignalSpy ta(&a, &CTimer::ThatTime), tb(&b, &CTimer::ThatTime);
    MTimer::TimerProc(b.TimerID());
    MTimer::TimerProc(999999); // nobody's
    EXPECT_EQ(ta.count(), 0);
    EXPECT_EQ(tb.count(), 1);
}

TEST(CTimer, HandlerMayStopOrDestroyItsOwnTimer) {
    core_test::VirtualTimers clock;
    auto t = std::make_unique<CTimer>();
    int ticks = 0;
    QObject::connect(t.get(), &CTimer::ThatTime, [&] {
        ++ticks;
        t->setInterval(0);
    });
    t->setInterval(5);
    clock.advance(80); // sixteen intervals
    EXPECT_EQ(ticks, 1);
    EXPECT_EQ(clock.running(), 0);

    // Destroyed from its own tick: no further tick reaches anything.
    auto* raw = new CTimer;
    int destroyedTicks = 0;
    QObject::connect(raw, &CTimer::ThatTime, [&] {
        ++destroyedTicks;
        delete raw;
    });
    raw->setInterval(5);
    clock.advance(80);
    EXPECT_EQ(destroyedTicks, 1);
    EXPECT_EQ(clock.running(), 0);
}
