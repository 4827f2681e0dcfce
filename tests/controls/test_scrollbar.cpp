/*
 * Checks the scroll bar's geometry, drawing, hit zones, value rules, mouse handling, timer-driven
 * repeats and layout keys. Scene shows a 17 × 241 bar with range 0..2, a page of 2 and a 10-pixel
 * thumb, with every colour distinct so grabbed pixels identify what painted them. ManualTimers
 * replaces MTimer's system timers while it lives, recording each timer's interval and letting a
 * test fire the repeat by hand. Tests create it before their Scene, so that the bar's timers go
 * through it and it outlives the bar. The send helpers deliver synthetic mouse events straight to
 * the bar.
 */
#include "controls/tlmscrollbar.h"

#include "core/ctimer.h"
#include "host/colors.h"
#include "host/propertybag.h"
#include "support/testing.h"

#include <QApplication>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>
#include <map>

using testing_support::grabImage;
using Bar = tlmScrollBar;

namespace {

QColor qc(host::ColorRef c) {
    return host::toQColor(c);
}

// System timers that tick only when told to; remembers the interval of each live timer.
struct ManualTimers {
    // Fake timer ids count up from 5000, so every started timer gets a new id.
    int nextId = 5000;
    std::map<int, int> live; // id -> interval
    ManualTimers() {
        // The start hook stores the interval under a new id and returns that id. The kill hook
        // forgets the id, so live holds only running timers.
        MTimer::setSystemTimersForTests({[this](int ms) {
                                             live[nextId] = ms;
                                             return nextId++;
                                         },
                                         [this](int id) { live.erase(id); }});
    }
    // Hands MTimer an empty hook set when the test ends.
    ~ManualTimers() { MTimer::setSystemTimersForTests({}); }
    // Ticks the one live timer once; false when none runs.
    bool tick() {
        if (live.empty())
            return false;
        // Calls MTimer's callback for the lowest live id, as if the system timer had elapsed. With
        // one live timer, that timer is the bar's repeat.
        MTimer::TimerProc(live.begin()->first);
        return true;
    }
    // Returns 0 when no timer is live, otherwise the interval the bar last asked for.
    int interval() const { return live.empty() ? 0 : live.begin()->second; }
    // The bar's value after each tick while the repeat runs, at most bound ticks: a repeat
    // that never stops shows as a list that goes on, not as a test that never ends.
    std::vector<int> valuesWhileRepeating(const Bar* bar, int bound = 100) {
        std::vector<int> seen;
        // Stops as soon as the bar kills its timer, or after bound ticks.
        for (int i = 0; i < bound && tick(); ++i)
            seen.push_back(bar->Value());
        return seen;
    }
};

// The grid's bar: 17 x 241, range 0..2, a page of 2, a 10-pixel thumb, every colour its own.
struct Scene {
    QWidget window;
    Bar* bar;
    // h lets one test build a bar shorter than its two arrow zones.
    explicit Scene(int h = 241) {
        window.resize(100, 300);
        bar = new Bar(&window);
        bar->setGeometry(10, 10, 17, h);
        // The expected numbers below fit a track of 241 − 2 × 27 = 187 pixels and thumb height 187
        // × page / (range + page) = 187 × 2 / 4 = 93.5.
        bar->setMax(2);
        bar->setLargeChange(2);
        bar->setCursorWidth(10);
        bar->setBackColor(0xFFFFFF);
        bar->setBorderColor(0x102030);
        bar->setLineColor(0xD5B6A8);
        bar->setCursorColor(0xC29484);
        bar->setCursorColorOver(0x00A0FF);
        bar->setCursorColorDown(0x00EAFF);
        bar->setArrowColor(0x203040);
        bar->setArrowColorOver(0x405060);
        bar->setArrowColorDown(0x506070);
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
};

// Builds a mouse event at pos in the widget's coordinates, with the matching global position, and
// sends it synchronously to the widget.
void send(QWidget* w, QEvent::Type type, QPoint pos, Qt::MouseButton button,
          Qt::MouseButtons buttons) {
    QMouseEvent e(type, QPointF(pos), w->mapToGlobal(QPointF(pos)), button, buttons,
                  Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}
void press(QWidget* w, QPoint pos) {
    send(w, QEvent::MouseButtonPress, pos, Qt::LeftButton, Qt::LeftButton);
}
// Sends a move with the left button held.
void drag(QWidget* w, QPoint pos) {
    send(w, QEvent::MouseMove, pos, Qt::NoButton, Qt::LeftButton);
}
// Sends a move with no button held.
void hover(QWidget* w, QPoint pos) {
    send(w, QEvent::MouseMove, pos, Qt::NoButton, Qt::NoButton);
}
void release(QWidget* w, QPoint pos) {
    send(w, QEvent::MouseButtonRelease, pos, Qt::LeftButton, Qt::NoButton);
}

} // namespace

TEST(ScrollBar, ThumbTrackAndArrowsAreDrawnWhereTheGeometrySays) {
    Scene s;
    Bar* b = s.bar;
    EXPECT_EQ(b->thumbWidth(), 10);
    // The height is 187 × 2 / (2 + 2) = 93.5. It stays fractional here, and drawing rounds it to
    // pixels.
    EXPECT_DOUBLE_EQ(b->thumbHeight(), 93.5);

    const QColor thumb = qc(0xC29484), line = qc(0xD5B6A8), back = qc(0xFFFFFF);
    const QColor arrow = qc(0x203040), border = qc(0x102030);
    QImage img = grabImage(b);
    // Value 0: the thumb's outline from (3, 27) to (12, 119).
    EXPECT_EQ(img.pixelColor(3, 27), thumb);
    EXPECT_EQ(img.pixelColor(12, 119), thumb);
    EXPECT_EQ(img.pixelColor(2, 27), back);
    EXPECT_EQ(img.pixelColor(3, 120), back);
    EXPECT_EQ(img.pixelColor(13, 119), back);
    EXPECT_EQ(img.pixelColor(6, 60), back); // the thumb is filled with BackColor
    // Track line, two columns at x 8, rows 27 to 212, below the thumb here.
    EXPECT_EQ(img.pixelColor(8, 150), line);
    EXPECT_EQ(img.pixelColor(7, 212), line);
    EXPECT_EQ(img.pixelColor(8, 213), back);
    EXPECT_EQ(img.pixelColor(9, 150), back);
    // Frame and arrows: the upward arrow at (2, 5), the downward one at (2, 222).
    EXPECT_EQ(img.pixelColor(0, 0), border);
    EXPECT_EQ(img.pixelColor(16, 240), border);
    EXPECT_EQ(img.pixelColor(7, 5), arrow);   // row 0, column 5
    EXPECT_EQ(img.pixelColor(2, 5), back);    // row 0, column 0
    EXPECT_EQ(img.pixelColor(2, 10), arrow);  // row 5, column 0
    EXPECT_EQ(img.pixelColor(7, 235), arrow); // reversed: its last row is the tip
    EXPECT_EQ(img.pixelColor(2, 230), arrow); // reversed row 8 = row 5

    b->setValue(2);
    img = grabImage(b);
    EXPECT_EQ(img.pixelColor(3, 121), thumb);
    EXPECT_EQ(img.pixelColor(12, 213), thumb);
    EXPECT_EQ(img.pixelColor(8, 60), line); // the track now shows above the thumb
    EXPECT_EQ(img.pixelColor(3, 214), back);
}

// Odd widths drop to the even number below (7 → 6, 1 → 0). A width too large for this 17-pixel bar
// stops at 14.
TEST(ScrollBar, ThumbWidthIsEvenAndFitsTheBar) {
    Scene s;
    const std::pair<int, double> cases[] = {{7, 6}, {10, 10}, {50, 14}, {1, 0}};
    for (auto [requested, expected] : cases) {
        s.bar->setCursorWidth(requested);
        EXPECT_EQ(s.bar->thumbWidth(), expected) << requested;
    }
}

TEST(ScrollBar, ZonesUnderThePointer) {
    Scene s;
    struct Case {
        int x, y, zone;
    } cases[] = {
        {8, 23, Bar::ZoneTopArrow}, {8, 0, Bar::ZoneTopArrow}, {8, 218, Bar::ZoneBottomArrow},
        {8, 24, Bar::ZoneTrack},    {8, 217, Bar::ZoneTrack},  {8, 122, Bar::ZoneTrack},
        {8, 27, Bar::ZoneThumb},    {8, 121, Bar::ZoneThumb},  {1, 60, Bar::ZoneNone},
        {2, 60, Bar::ZoneThumb},    {16, 60, Bar::ZoneThumb},  {17, 60, Bar::ZoneNone},
        {18, 10, Bar::ZoneNone},    {-1, 10, Bar::ZoneNone},
    };
    for (const Case& c : cases)
        EXPECT_EQ(s.bar->HitTest(c.x, c.y), c.zone) << c.x << "," << c.y;
}

TEST(ScrollBar, ValueSetterClampsAndSignalsOnlyChanges) {
    Scene s;
    Bar* b = s.bar;
    QSignalSpy change(b, &Bar::Change);
    // Clamping −1 gives 0, which is no change, so no Change is raised. 99 clamps to 2 and raises
    // the one Change, and setting 2 again raises nothing.
    b->setValue(-1);
    EXPECT_EQ(b->Value(), 0);
    b->setValue(99);
    EXPECT_EQ(b->Value(), 2);
    b->setValue(2);
    EXPECT_EQ(change.count(), 1);
    b->setMax(1); // Value follows the range down
    EXPECT_EQ(b->Value(), 1);
    EXPECT_EQ(change.count(), 2);
    b->setMax(10);
    b->setMin(5);
    EXPECT_EQ(b->Value(), 5);
    b->setValue(3);
    EXPECT_EQ(b->Value(), 5);
    b->setMin(11); // above Max: ignored
    b->setMax(4);  // below min: ignored
    // A large change of 0 is refused as well, so LargeChange stays 2.
    b->setLargeChange(0);
    EXPECT_EQ(b->min(), 5);
    EXPECT_EQ(b->Max(), 10);
    EXPECT_EQ(b->LargeChange(), 2);
}

TEST(ScrollBar, ValueFromThumbPositionAtBothEnds) {
    Scene s;
    Bar* b = s.bar; // centre at min y 74, track room 93.5
    // y values before the first thumb centre (74) give Min, and values past the last centre (74 +
    // 93.5 ≈ 167) give Max. y 121 lies about halfway along and gives 1.
    const std::pair<int, int> cases[] = {{-500, 0}, {0, 0},   {74, 0},  {121, 1},
                                         {167, 2},  {168, 2}, {240, 2}, {900, 2}};
    for (auto [y, v] : cases)
        EXPECT_EQ(b->ValueFromY(y), v) << y;
    b->setMax(40);
    b->setMin(10);
    EXPECT_EQ(b->ValueFromY(-500), 10);
    EXPECT_EQ(b->ValueFromY(900), 40);
}

TEST(ScrollBar, DraggingTheThumbFollowsThePointerBeyondTheEnds) {
    Scene s;
    Bar* b = s.bar;
    b->setMax(20);
    QSignalSpy scrolls(b, &Bar::scroll);
    const int top = b->thumbTop();
    // Pressing inside the thumb starts a drag. Each move, even outside the bar, sets the value
    // clamped to the range, and each of the three moves raises scroll.
    press(b, QPoint(8, top + 2));
    EXPECT_EQ(b->zone(), Bar::ZoneThumb);
    EXPECT_EQ(b->State(), Bar::StatePressed);
    drag(b, QPoint(8, 500)); // below the bar
    EXPECT_EQ(b->Value(), 20);
    drag(b, QPoint(8, -80)); // above it
    EXPECT_EQ(b->Value(), 0);
    drag(b, QPoint(8, 120));
    EXPECT_GT(b->Value(), 0);
    EXPECT_LT(b->Value(), 20);
    EXPECT_EQ(scrolls.count(), 3);
    release(b, QPoint(8, 120));
    // The pointer is still over the bar after release, so the state falls back to hovered, and the
    // thumb is filled with the over colour rather than the down colour.
    EXPECT_EQ(b->State(), Bar::StateHovered);
    // The thumb is pressed only while held: the fill follows the state.
    const QColor over = qc(0x00A0FF);
    EXPECT_EQ(grabImage(b).pixelColor(6, b->thumbTop() + 3), over);
}

TEST(ScrollBar, ArrowPressAtTheEndScrollsWithoutChange) {
    ManualTimers timers;
    Scene s;
    Bar* b = s.bar;
    QSignalSpy change(b, &Bar::Change), scrolls(b, &Bar::scroll);
    // At value 0 the up arrow can move nothing, so it raises scroll but not Change. The down arrow
    // then steps by 1 and raises both at the press.
    press(b, QPoint(8, 10));
    release(b, QPoint(8, 10));
    EXPECT_EQ(b->Value(), 0);
    EXPECT_EQ(change.count(), 0);
    EXPECT_EQ(scrolls.count(), 1);
    press(b, QPoint(8, 230));
    EXPECT_EQ(b->Value(), 1);
    EXPECT_EQ(change.count(), 1);
    EXPECT_EQ(scrolls.count(), 2);
    release(b, QPoint(8, 230));
}

TEST(ScrollBar, HeldArrowRepeatsAfter200ThenEvery60Milliseconds) {
    ManualTimers timers;
    Scene s;
    Bar* b = s.bar;
    b->setMax(100);
    QSignalSpy scrolls(b, &Bar::scroll);
    press(b, QPoint(8, 230));
    EXPECT_EQ(b->Value(), 1);
    ASSERT_EQ(timers.live.size(), 1u);
    // The first repeat waits 200 ms, and each tick re-arms the timer at 60 ms.
    EXPECT_EQ(timers.interval(), 200);
    EXPECT_EQ(grabImage(b).pixelColor(7, 235), qc(0x506070)); // pressed arrow colour
    timers.tick();
    EXPECT_EQ(b->Value(), 2);
    EXPECT_EQ(timers.interval(), 60);
    timers.tick();
    timers.tick();
    EXPECT_EQ(b->Value(), 4);
    // One scroll comes from the press and one from each of the three ticks: 1 + 3 = 4.
    EXPECT_EQ(scrolls.count(), 4);
    release(b, QPoint(8, 230));
    EXPECT_TRUE(timers.live.empty());
    EXPECT_EQ(b->Value(), 4);
}

TEST(ScrollBar, PointerLeavingEndsTheRepeats) {
    ManualTimers timers;
    Scene s;
    Bar* b = s.bar;
    b->setMax(100);
    hover(b, QPoint(8, 230)); // arms the hover-end tracker
    press(b, QPoint(8, 230));
    ASSERT_FALSE(timers.live.empty());
    // A Leave event alone, with the button still held, kills the timer and clears the zone. No
    // further tick can then step the value past the press's 1.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(b, &leave);
    EXPECT_TRUE(timers.live.empty());
    EXPECT_EQ(b->zone(), Bar::ZoneNone);
    EXPECT_FALSE(timers.tick());
    EXPECT_EQ(b->Value(), 1);
}

TEST(ScrollBar, HeldTrackPagesTowardThePointerAndLandsOnIt) {
    ManualTimers timers;
    Scene s;
    Bar* b = s.bar;
    b->setMax(100);
    b->setLargeChange(10); // thumb 17 high, centre at min 36, room 170
    ASSERT_EQ(b->HitTest(8, 200), Bar::ZoneTrack);
    // With the centre at 36 and a room of 170, y 200 gives (200 − 36) / 170 × 100 ≈ 96.47, which
    // is the 96 asserted here.
    ASSERT_EQ(b->ValueFromY(200), 96);
    QSignalSpy scrolls(b, &Bar::scroll);
    press(b, QPoint(8, 200));
    // A track press pages once at the press itself: 0 + 10 = 10.
    EXPECT_EQ(b->Value(), 10);
    EXPECT_EQ(timers.interval(), 200);
    // Each tick pages 10 toward the value under the pointer. The last step lands on 96 instead of
    // passing it. That makes 10 scrolls: 1 press plus 9 ticks.
    const std::vector<int> expected = {20, 30, 40, 50, 60, 70, 80, 90, 96};
    EXPECT_EQ(timers.valuesWhileRepeating(b), expected);
    EXPECT_TRUE(timers.live.empty()); // landed: the repeat stopped
    EXPECT_EQ(scrolls.count(), 10);
    release(b, QPoint(8, 200));

    // Upward, with the pointer moved while the repeat runs: the target follows it.
    press(b, QPoint(8, 40)); // above the thumb (now near the bottom)
    // The press pages up at once: 96 − 10 = 86.
    EXPECT_EQ(b->Value(), 86);
    drag(b, QPoint(8, 140)); // value under the pointer: 61
    ASSERT_EQ(b->ValueFromY(140), 61);
    // The target follows the pointer to 61, so the values go 86 → 76 → 66, and then 61 rather than
    // 56.
    EXPECT_EQ(timers.valuesWhileRepeating(b), (std::vector<int>{76, 66, 61}));
    EXPECT_TRUE(timers.live.empty());
}

TEST(ScrollBar, ReleaseLetsThePageRepeatStopAtItsNextTick) {
    ManualTimers timers;
    Scene s;
    Bar* b = s.bar;
    b->setMax(100);
    b->setLargeChange(10);
    press(b, QPoint(8, 200));
    // Release leaves the timer running. Its next tick stops the repeat without paging, so the
    // value stays at the press's 10.
    release(b, QPoint(8, 200));
    EXPECT_FALSE(timers.live.empty());
    timers.tick();
    EXPECT_TRUE(timers.live.empty());
    EXPECT_EQ(b->Value(), 10);
}

TEST(ScrollBar, DisabledBarDrawsNoThumbAndIgnoresPresses) {
    Scene s;
    Bar* b = s.bar;
    b->setCursorColorDisabled(0x445566);
    b->setArrowColorDisabled(0x778899);
    // Disabled, the bar draws no thumb outline. The whole track from 27 to H − 27 takes the
    // disabled thumb colour, the arrows take theirs, and presses raise no scroll.
    b->setEnabled(false);
    QSignalSpy scrolls(b, &Bar::scroll);
    const QImage img = grabImage(b);
    EXPECT_EQ(img.pixelColor(3, 27), qc(0xFFFFFF)); // no thumb outline
    EXPECT_EQ(img.pixelColor(8, 27), qc(0x445566));
    EXPECT_EQ(img.pixelColor(8, 213), qc(0x445566)); // the whole track, 27 to H - 27
    EXPECT_EQ(img.pixelColor(8, 214), qc(0xFFFFFF));
    EXPECT_EQ(img.pixelColor(7, 5), qc(0x778899));
    press(b, QPoint(8, 230));
    release(b, QPoint(8, 230));
    EXPECT_EQ(scrolls.count(), 0);
    EXPECT_EQ(b->Value(), 0);
}

// An empty range and a thumb filling its track both divided by zero once.
TEST(ScrollBar, EmptyRangeAndFullThumbStaySound) {
    ManualTimers timers;
    {
        Scene s;
        Bar* b = s.bar;
        // Max 0 leaves an empty range. There is no thumb, the track line runs its whole length, no
        // point is in the thumb zone, and every y maps to 0. The two presses raise one scroll in
        // total and no Change.
        b->setMax(0);
        const QImage img = grabImage(b);
        EXPECT_EQ(img.pixelColor(3, 27), qc(0xFFFFFF)); // no thumb
        EXPECT_EQ(img.pixelColor(8, 27), qc(0xD5B6A8));
        EXPECT_EQ(img.pixelColor(8, 213), qc(0xD5B6A8));
        EXPECT_EQ(b->HitTest(8, 120), Bar::ZoneNone);
        EXPECT_EQ(b->ValueFromY(300), 0);
        QSignalSpy change(b, &Bar::Change), scrolls(b, &Bar::scroll);
        press(b, QPoint(8, 120));
        release(b, QPoint(8, 120));
        press(b, QPoint(8, 230));
        release(b, QPoint(8, 230));
        EXPECT_EQ(change.count(), 0);
        EXPECT_EQ(scrolls.count(), 1);
    }
    {
        Scene s;
        Bar* b = s.bar;
        b->setMax(10);
        // A minimum thumb height of 241 − 54 = 187 fills the track between the 27-pixel ends,
        // leaving no room to travel. ValueFromY and a drag must still give values inside 0..10.
        b->setCursorMinHeight(241 - 54);
        EXPECT_EQ(b->ValueFromY(0), 0);
        EXPECT_EQ(b->ValueFromY(b->thumbHeight() / 2 + 27), 0);
        EXPECT_EQ(b->ValueFromY(200), 10);
        press(b, QPoint(8, 100));
        drag(b, QPoint(8, 120));
        release(b, QPoint(8, 120));
        EXPECT_GE(b->Value(), 0);
        EXPECT_LE(b->Value(), 10);
    }
    {
        Scene s(40); // shorter than its two arrow zones
        s.bar->setMax(10);
        EXPECT_EQ(s.bar->ValueFromY(30), 10);
        // Painting this bar must complete. The image itself is not checked.
        grabImage(s.bar);
    }
}

TEST(ScrollBar, LayoutIsReadInOrderAndWrittenUnderItsKeys) {
    Bar b;
    host::PropertyBag bag;
    // pagesize is the key under which LargeChange is read.
    bag.write(QStringLiteral("pagesize"), 4);
    bag.write(QStringLiteral("max"), 9);
    bag.write(QStringLiteral("value"), 12); // stored as read
    bag.write(QStringLiteral("cursorcolorover"), 0xD5B6A8u);
    bag.clearReadLog();
    b.ReadProperties(bag);
    // The expected read order. The log records each key in lower case, so the list is lowered
    // before it is compared.
    const QStringList order = {"Min",
                               "Max",
                               "Value",
                               "Enabled",
                               "PageSize",
                               "CursorMinHeight",
                               "LineColor",
                               "BackColor",
                               "BorderColor",
                               "CursorWidth",
                               "CursorColor",
                               "CursorColorOver",
                               "CursorColorDown",
                               "CursorColorDisabled",
                               "ArrowColor",
                               "ArrowColorOver",
                               "ArrowColorDown",
                               "ArrowColorDisabled"};
    QStringList lower;
    for (const QString& k : order)
        lower << k.toLower();
    EXPECT_EQ(bag.readLog(), lower);
    EXPECT_EQ(b.LargeChange(), 4);
    EXPECT_EQ(b.Value(), 12);
    EXPECT_EQ(b.CursorColorOver(), 0xD5B6A8u);

    host::PropertyBag out;
    b.WriteProperties(out);
    // Only the four keys put in the bag are written back, under their lower-case names.
    EXPECT_EQ(out.keys(), (QStringList{"cursorcolorover", "max", "pagesize", "value"}));
}
