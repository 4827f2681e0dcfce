/*
 * Tests of the splash window, driven through a Splash guard that creates a dlgSplash and, on
 * leaving scope, unloads it and runs its deferred deletes. The first setProgress loads the window:
 * its designed size, white bar, place on screen and floating flag are then checked at 15 and at 12
 * twips a pixel. Progress is clamped to 0..100, never shrinks, and creeps forward on virtual timer
 * ticks. The window refuses close requests that do not come from code, and stops floating before
 * ShowMsgBox opens a box. When its timer cannot start, one error box is shown and the window is
 * gone.
 */
#include "core/ctimer.h"
#include "core/ui/dlgsplash.h"
#include "core/ui/showmsgbox.h"
#include "host/services.h"
#include "host/units.h"
#include "support/testing.h"
#include "virtualtimers.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Deletes what unload() left for the event loop.
void flushDeletes() {
    // Runs now the deleteLater calls that unload() queued, so no splash from one test is still
    // alive in the next.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

struct Splash {
    QPointer<dlgSplash> s = new dlgSplash;
    ~Splash() {
        // The QPointer is null when the window was already deleted, so nothing is unloaded or
        // deleted twice.
        if (s) {
            s->unload(host::UnloadMode::Code);
            // unload() may delete the window itself, so the pointer is checked again; a window
            // still unloading is left to the deferred delete flushed below.
            if (s && !s->isUnloading())
                delete s;
        }
        flushDeletes();
    }
    // Gives the raw pointer, which is null once the window is gone.
    dlgSplash* operator->() { return s; }
};

} // namespace

TEST(Splash, FirstUseLoadsItAtTheDesignedSize) {
    Splash s;
    EXPECT_FALSE(s->isLoaded());
    EXPECT_EQ(dlgSplash::loadedInstance(), nullptr);
    // Setting progress is the first use, and it loads the window.
    s->setProgress(5);
    EXPECT_TRUE(s->isLoaded());
    EXPECT_EQ(dlgSplash::loadedInstance(), s.s);
    EXPECT_EQ(s->size(), QSize(393, 294));
    EXPECT_EQ(s->bar()->geometry(), QRect(160, 219, 5, 10));
    EXPECT_TRUE(s->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
}

TEST(Splash, ProgressEdgeCases) {
    const struct {
        QList<int> sets;
        int expected;
    } cases[] = {
        {{25, 3}, 25}, // the bar never shrinks
        {{250}, 100},  // above 100 counts as 100
        {{-7}, 0},     // below 0 counts as 0
        {{0}, 0},      {{40, 40}, 40}, {{10, 20, 25, 80, 100}, 100}, {{99, 100}, 100},
    };
    for (const auto& c : cases) {
        // Each case gets a new window, so that no value from an earlier case can hold the bar back
        // under the never-shrink rule.
        Splash s;
        for (int v : c.sets)
            s->setProgress(v);
        EXPECT_EQ(s->Progress(), c.expected) << c.sets.size() << " values, last " << c.sets.last();
    }
}

TEST(Splash, FullBarIsOneHundredAndThreePixels) {
    for (int tpp : {15, 12}) {
        host::TwipsPerPixelOverride o(tpp, tpp);
        Splash s;
        s->setProgress(100);
        // The width in twips follows the resolution, so the bar stays 103 pixels wide: 15 * 1545 /
        // 15 = 1545 twips at 15.
        EXPECT_EQ(s->barWidth(), tpp * 1545 / 15) << tpp; // 1236 twips at 12
        EXPECT_EQ(s->bar()->width(), 103) << tpp;
        EXPECT_EQ(s->Progress(), 100) << tpp;
        // Rescaled to the resolution: same window and bar place in pixels.
        EXPECT_EQ(s->size(), QSize(393, 294)) << tpp;
        EXPECT_EQ(s->bar()->geometry(), QRect(160, 219, 103, 10)) << tpp;
    }
}

// Centred across the screen, and raised 500 twips above its middle: 33 pixels at 15 twips a
// pixel, 41 at 12.
TEST(Splash, StandsRaisedAboveTheMiddleOfTheScreen) {
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    for (int tpp : {15, 12}) {
        host::TwipsPerPixelOverride o(tpp, tpp);
        Splash s;
        s->setProgress(5);
        const QRect at = s->geometry();
        const double middleTop = screen.y() + (screen.height() - at.height()) / 2.0;
        const double middleLeft = screen.x() + (screen.width() - at.width()) / 2.0;
        EXPECT_NEAR(at.left(), middleLeft, 1) << tpp;
        // The one-pixel tolerance absorbs the rounding of 500 / 15 = 33.3 and 500 / 12 = 41.7.
        EXPECT_NEAR(middleTop - at.top(), 500.0 / tpp, 1) << tpp;
    }
}

TEST(Splash, BarIsWhiteOverThePicture) {
    Splash s;
    s->setProgress(50);
    const QImage img = testing_support::grabImage(s.s);
    EXPECT_EQ(img.pixelColor(160, 219), QColor(Qt::white));
    EXPECT_EQ(img.pixelColor(160 + s->bar()->width() - 1, 228), QColor(Qt::white));
    // A point two pixels past the bar's right edge must show the picture, not more bar.
    EXPECT_NE(img.pixelColor(160 + s->bar()->width() + 1, 224), QColor(Qt::white));
}

TEST(Splash, CreepsForwardOnTimerTicksAndStopsAtOneHundred) {
    core_test::VirtualTimers clock;
    Splash s;
    s->setProgress(25);
    // At 19 ms no tick has come yet; one tick at 20 ms gives 25 + 3 = 28, and the next 100 ms
    // bring five ticks, 28 + 15 = 43.
    clock.advance(19);
    EXPECT_EQ(s->Progress(), 25);
    clock.advance(1); // a tick every 20 ms: 3 more each
    EXPECT_EQ(s->Progress(), 28);
    clock.advance(100);
    EXPECT_EQ(s->Progress(), 43);
    s->setProgress(99);
    clock.advance(100);
    // From 99, five ticks would reach 114, but the value stops at 100.
    EXPECT_EQ(s->Progress(), 100);
}

TEST(Splash, RefusesTheUsersCloseRequest) {
    Splash s;
    s->setProgress(5);
    s->showForm();
    EXPECT_FALSE(s->close()); // the window system's close, as from the keyboard or taskbar
    EXPECT_TRUE(s->isLoaded());
    EXPECT_TRUE(s->isVisible());
    EXPECT_FALSE(s->unload(host::UnloadMode::ControlMenu));
    EXPECT_TRUE(s->isLoaded());
    // The program's own unload goes through.
    EXPECT_TRUE(s->unload(host::UnloadMode::Code));
    EXPECT_FALSE(s->isLoaded());
}

TEST(Splash, FloatingOnAndOffKeepsItsPlace) {
    Splash s;
    s->setProgress(5);
    s->showForm();
    const QPoint where = s->pos();
    s->setFloating(false);
    EXPECT_FALSE(s->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(s->isVisible());
    EXPECT_EQ(s->pos(), where);
    s->setFloating(true);
    EXPECT_TRUE(s->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(s->pos(), where);
}

TEST(ShowMsgBox, SplashStopsFloatingBeforeTheBoxOpens) {
    Splash s;
    s->setProgress(5);
    s->showForm();
    bool splashOnTop = true;
    QString title, text;
    // The runner stands in for the modal loop: it records the splash's flag while the box would be
    // open, and answers 1.
    host::ScriptedModalRunner runner([&](QWidget* w) {
        splashOnTop = s->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
        auto* box = qobject_cast<QMessageBox*>(w);
        if (box) {
            title = box->windowTitle();
            text = box->text();
        }
        return 1;
    });
    host::ServiceOverride<host::ModalRunner> use(runner);
    ShowMsgBox(QStringLiteral("Texte <b>brut</b>"), 0, QStringLiteral("Erreur lors du chargement"));
    EXPECT_EQ(runner.count(), 1);
    EXPECT_FALSE(splashOnTop);
    EXPECT_EQ(title, QStringLiteral("Erreur lors du chargement"));
    EXPECT_EQ(text, QStringLiteral("Texte <b>brut</b>"));
}

TEST(Splash, SetUpFailureSaysSoAndClosesTheSplash) {
    // No system timer can be made: the progress timer fails to start.
    MTimer::setSystemTimersForTests({[](int) { return 0; }, [](int) {}});
    QStringList titles, texts;
    host::ScriptedModalRunner runner([&](QWidget* w) {
        if (auto* box = qobject_cast<QMessageBox*>(w)) {
            titles << box->windowTitle();
            texts << box->text();
        }
        return 1;
    });
    host::ServiceOverride<host::ModalRunner> use(runner);
    {
        Splash s;
        s->setProgress(5);
        EXPECT_FALSE(s->isLoaded());
        EXPECT_EQ(dlgSplash::loadedInstance(), nullptr);
        s->setProgress(10); // gone: nothing more happens
    }
    // The real timers are restored before the assertions, because a failing ASSERT returns from
    // the test and would leave the failing timers in place.
    MTimer::setSystemTimersForTests({});
    ASSERT_EQ(titles, QStringList{QStringLiteral("Erreur lors du chargement")});
    EXPECT_FALSE(texts.first().isEmpty());
}
