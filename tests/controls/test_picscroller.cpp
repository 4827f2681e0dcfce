/*
 * Tests tlmPicScroller, which shows a vertical strip of Picture followed by Picture2, or Picture
 * again when Picture2 is missing. Each Tick moves the strip up one pixel, wrapping at the end. The
 * timer interval is 1000 divided by PixelsPerSecond; a speed of zero is refused when set and
 * replaced by the default 10 when loaded. Scrolling starts only when switched on with a picture
 * present. NoSystemTicks swaps MTimer's system timers for ones that never fire, so each test calls
 * Tick itself.
 */
#include "controls/tlmpicscroller.h"

#include "core/ctimer.h"
#include "host/error.h"
#include "host/propertybag.h"
#include "support/testing.h"

#include <QTest>
#include <gtest/gtest.h>

using testing_support::grabImage;
using P = tlmPicScroller;

namespace {

// Bands of colour stacked top to bottom, 10 pixels wide.
QPixmap bands(std::initializer_list<std::pair<int, QColor>> rows) {
    int h = 0;
    for (const auto& r : rows)
        h += r.first;
    QImage img(10, h, QImage::Format_RGB32);
    int y = 0;
    for (const auto& [n, c] : rows)
        for (int i = 0; i < n; ++i, ++y)
            for (int x = 0; x < 10; ++x)
                img.setPixelColor(x, y, c);
    return QPixmap::fromImage(img);
}

// System timers that never tick: the tests call Tick themselves.
struct NoSystemTicks {
    NoSystemTicks() {
        // The start function hands out ids 1, 2 and so on, and the stop function does nothing; the
        // destructor restores the timers with an empty set.
        MTimer::setSystemTimersForTests({[this](int) { return ++next; }, [](int) {}});
    }
    ~NoSystemTicks() { MTimer::setSystemTimersForTests({}); }
    int next = 0;
};

struct Scene {
    // Declared first, so the override exists before the scroller is built and is undone only after
    // the window and scroller are destroyed.
    NoSystemTicks ticks;
    QWidget window;
    P* scroller;
    Scene() {
        window.resize(100, 100);
        scroller = new P(&window);
        scroller->setGeometry(10, 10, 10, 25);
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
    // The colour of each row of the control.
    QList<QColor> rows() {
        // Samples column 5 of each of the 25 rows.
        const QImage img = grabImage(scroller);
        QList<QColor> out;
        for (int y = 0; y < img.height(); ++y)
            out << img.pixelColor(5, y);
        return out;
    }
};

QList<QColor> repeat(std::initializer_list<std::pair<int, QColor>> runs) {
    QList<QColor> out;
    for (const auto& [n, c] : runs)
        for (int i = 0; i < n; ++i)
            out << c;
    return out;
}

} // namespace

TEST(PicScroller, TimerIntervalFollowsTheSpeed) {
    Scene s;
    P* p = s.scroller;
    p->setPicture(bands({{20, Qt::red}}));
    // Each interval is 1000 / pps truncated: 16 gives 62.5, reported as 62, and 3 gives 333.
    const struct { int pps, interval; } cases[] = {{20, 50}, {3, 333}, {16, 62}, {10, 100}};
    p->setScrolling(true);
    for (const auto& c : cases) {
        p->setPixelsPerSecond(c.pps);
        EXPECT_EQ(p->timerInterval(), c.interval) << c.pps;
    }
}

TEST(PicScroller, ASpeedOfZeroIsRefused) {
    Scene s;
    P* p = s.scroller;
    p->setPicture(bands({{20, Qt::red}}));
    p->setPixelsPerSecond(20);
    p->setScrolling(true);
    // A speed of 0 throws host::Error number 11 and leaves the speed at 20 and the running timer
    // at 50.
    try {
        p->setPixelsPerSecond(0);
        FAIL() << "no error";
    } catch (const host::Error& e) {
        EXPECT_EQ(e.number(), 11);
    }
    EXPECT_EQ(p->PixelsPerSecond(), 20);
    EXPECT_EQ(p->timerInterval(), 50);
    // A stored speed of 0 loads as the default.
    host::PropertyBag bag;
    bag.write(QStringLiteral("PixelsPerSecond"), 0);
    bag.write(QStringLiteral("Scrolling"), true);
    bag.write(QStringLiteral("Picture"), QVariant::fromValue(bands({{20, Qt::red}})));
    p->ReadProperties(bag);
    // A stored 0 loads as 10, and the saved Scrolling restarts the timer at 100.
    EXPECT_EQ(p->PixelsPerSecond(), 10);
    EXPECT_EQ(p->timerInterval(), 100);
}

TEST(PicScroller, ScrollingNeedsAPictureWhenSwitchedOn) {
    Scene s;
    P* p = s.scroller;
    p->setScrolling(true);
    EXPECT_TRUE(p->Scrolling());
    // With no picture, Scrolling reads true but no timer runs, so the interval is 0.
    EXPECT_EQ(p->timerInterval(), 0);
    p->setPicture(bands({{20, Qt::red}}));
    EXPECT_EQ(p->timerInterval(), 0); // a later picture does not start it
    p->setScrolling(true);
    // Switching on again with a picture starts the timer at the default of 10 pixels per second.
    EXPECT_EQ(p->timerInterval(), 100);
    p->setScrolling(false);
    EXPECT_EQ(p->timerInterval(), 0);
}

TEST(PicScroller, TheStripMovesUpOnePixelPerTickAndRepeats) {
    Scene s;
    P* p = s.scroller;
    const QColor red(Qt::red), green(Qt::green), blue(Qt::blue);
    p->setPicture(bands({{10, red}, {10, green}}));
    p->setPicture2(bands({{10, blue}}));
    p->setScrolling(true);
    // The strip is 20 rows of Picture plus 10 of Picture2, 30 in all, and the 25-row control shows
    // its first 25.
    const QList<QColor> start = repeat({{10, red}, {10, green}, {5, blue}});
    EXPECT_EQ(s.rows(), start);
    for (int i = 0; i < 5; ++i)
        p->Tick();
    // offset counts twips, 15 per pixel here, so 5 ticks give 75.
    EXPECT_EQ(p->offset(), 5 * 15);
    EXPECT_EQ(s.rows(), repeat({{5, red}, {10, green}, {10, blue}}));
    for (int i = 0; i < 20; ++i)
        p->Tick();
    // 25 pixels down the 30-pixel strip: the end of Picture2, then Picture from its top.
    EXPECT_EQ(s.rows(), repeat({{5, blue}, {10, red}, {10, green}}));
    for (int i = 0; i < 5; ++i)
        p->Tick();
    // After 30 ticks the 30-row strip wraps and offset returns to 0.
    EXPECT_EQ(p->offset(), 0);
    EXPECT_EQ(s.rows(), start);
    // Switching off shows the strip from its top.
    for (int i = 0; i < 7; ++i)
        p->Tick();
    p->setScrolling(false);
    // Seven ticks had moved the strip, yet switching off resets offset to 0.
    EXPECT_EQ(p->offset(), 0);
    EXPECT_EQ(s.rows(), start);
}

TEST(PicScroller, WithoutASecondPictureTheFirstWrapsOntoItself) {
    Scene s;
    P* p = s.scroller;
    const QColor red(Qt::red), green(Qt::green);
    p->setPicture(bands({{10, red}, {10, green}}));
    p->Refresh();
    // The 20-row Picture repeats, so rows 20 to 24 show its red top again; after 15 ticks the view
    // starts at its green row 15.
    EXPECT_EQ(s.rows(), repeat({{10, red}, {10, green}, {5, red}}));
    for (int i = 0; i < 15; ++i)
        p->Tick();
    EXPECT_EQ(s.rows(), repeat({{5, green}, {10, red}, {10, green}}));
}

TEST(PicScroller, TicksChangeNothingWhenHiddenOrWhenTheStripIsEmpty) {
    Scene s;
    P* p = s.scroller;
    p->setPicture(bands({{20, Qt::red}}));
    p->hide();
    p->Tick();
    // A hidden control ignores the tick.
    EXPECT_EQ(p->offset(), 0);
    p->show();
    p->setPicture(QPixmap()); // a picture without an image: the strip is 0 high
    p->Tick();
    EXPECT_EQ(p->offset(), 0);
}

TEST(PicScroller, LayoutStartsScrollingWhenSavedScrolling) {
    Scene s;
    P* p = s.scroller;
    host::PropertyBag empty;
    empty.clearReadLog();
    p->ReadProperties(empty);
    EXPECT_EQ(empty.readLog(),
              QStringList({"picture", "picture2", "pixelspersecond", "scrolling"}));
    EXPECT_EQ(p->PixelsPerSecond(), 10);
    EXPECT_FALSE(p->Scrolling());
    host::PropertyBag written;
    p->WriteProperties(written);
    // Default values write nothing.
    EXPECT_TRUE(written.isEmpty());

    p->setPicture(bands({{20, Qt::red}}));
    p->setPixelsPerSecond(25);
    p->setScrolling(true);
    host::PropertyBag bag;
    p->WriteProperties(bag);
    auto* copy = new P(&s.window);
    copy->ReadProperties(bag);
    EXPECT_TRUE(copy->Scrolling());
    EXPECT_EQ(copy->PixelsPerSecond(), 25);
    // The copy restarts scrolling from the bag at 1000 / 25 = 40, from the top of the strip.
    EXPECT_EQ(copy->timerInterval(), 40);
    EXPECT_EQ(copy->offset(), 0);
}
