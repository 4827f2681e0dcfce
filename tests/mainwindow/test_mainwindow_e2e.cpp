// The reader as a person meets it: started on the sample base through the real start
// routine, typed into, and closed.
#include "controls/tlmsimplebutton.h"
#include "core/domain.h"
#include "core/globals.h"
#include "host/form.h"
#include "host/services.h"
#include "mainwindow/appmain.h"
#include "mainwindow/frmmain.h"
#include "mainwindow/mainfixture.h"
#include "outside/media/flashplayer.h"
#include "outside/media/mediaengine.h"
#include "panels/tlmephemeride.h"
#include "support/testing.h"

#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QSettings>
#include <QTest>
#include <gtest/gtest.h>

namespace navmode = domain::navmode;

namespace {

// The reader's window closed as a person closes it, and what it leaves gone.
void closeReader(QPointer<frmMain> main) {
    if (main)
        main->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// What the main window shows when it first comes up: its home movie's state and picture.
class FirstShow : public QObject {
public:
    bool seen = false;
    bool moviePlaying = false;
    int frame = -1;
    QImage movie;

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        auto* main = qobject_cast<frmMain*>(o);
        if (e->type() == QEvent::Show && main && !seen) {
            seen = true;
            moviePlaying = main->swfAMP->Playing();
            frame = main->swfAMP->CurrentFrame();
            movie = testing_support::grabImage(main->swfAMP);
        }
        return false;
    }
};

} // namespace

TEST(ReaderEndToEnd, StartsOnTheHomePageTakesTypingAndClosesForGood) {
    mainwindow_test::SampleReader reader;
    const QStringList& messages = reader.messages;
    ASSERT_EQ(Main(), StartResult::Running);
    EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
    QPointer<frmMain> main = frmMain::instance();
    ASSERT_NE(main, nullptr);
    QApplication::setActiveWindow(main);

    // The home page of the encyclopedia section, in the dark window, search box ready.
    EXPECT_TRUE(main->isVisible());
    EXPECT_EQ(main->windowTitle(), QStringLiteral("CD-Talmora"));
    EXPECT_EQ(main->size(), QSize(800, 600));
    EXPECT_EQ(main->NavMode(), navmode::kEncyclopedia);
    EXPECT_EQ(main->DocumentID(), 0);
    EXPECT_FALSE(main->ephAccueil->isHidden());
    EXPECT_EQ(main->focusWidget(), main->txtSearch);
    EXPECT_TRUE(main->txtSearch->isVisible());
    EXPECT_TRUE(main->cmdSearch->isVisible());
    EXPECT_EQ(main->cmdSearch->Caption(), QStringLiteral("chercher"));
    const QList<std::pair<tlmSimpleButton*, QString>> menuRow = {
        {main->cmdNav, QStringLiteral("Parcours")},
        {main->cmdHist, QStringLiteral("Historique")},
        {main->cmdFind, QStringLiteral("Rechercher")},
        {main->cmdTool, QStringLiteral("Outils")},
        {main->cmdPanier, QStringLiteral("Mes archives")},
    };
    for (const auto& [button, caption] : menuRow) {
        EXPECT_TRUE(button->isVisible()) << caption.toStdString();
        EXPECT_EQ(button->Caption(), caption);
    }

    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("volcan"));
    EXPECT_EQ(main->txtSearch->text(), QStringLiteral("volcan"));

    // The window's close request ends the run: nothing stays behind.
    main->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(main, nullptr);
    EXPECT_EQ(frmMain::instance(), nullptr);
    EXPECT_TRUE(host::loadedForms().isEmpty());
    int shown = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        shown += w->isVisible() ? 1 : 0;
    EXPECT_EQ(shown, 0);
    EXPECT_EQ(g_History, nullptr);
    EXPECT_EQ(g_ContentBase, nullptr);
    QSettings stored = core_test::userSettings();
    for (int n = 1; n <= 20; ++n)
        EXPECT_TRUE(stored.contains(QStringLiteral("Recent %1").arg(n))) << n;
    EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
}

// The home's movie opens on a picture of its own (a ring, the title, no buttons) before it
// stops on its menu: the window comes up only once its home is complete, and what the reader
// sees first is the home that stays.
TEST(ReaderEndToEnd, TheWindowComesUpOnlyOnceItsHomeIsComplete) {
    mainwindow_test::SampleReader reader;
    FirstShow first;
    qApp->installEventFilter(&first);
    ASSERT_EQ(Main(), StartResult::Running);
    qApp->removeEventFilter(&first);
    QPointer<frmMain> main = frmMain::instance();
    ASSERT_NE(main, nullptr);
    ASSERT_TRUE(first.seen);
    const outside::FlashPlayer* home = main->swfAMP;
    ASSERT_GT(home->TotalFrames(), 1);
    EXPECT_FALSE(first.moviePlaying) << "shown on frame " << first.frame;
    EXPECT_EQ(first.frame, home->TotalFrames() - 1);
    EXPECT_FALSE(home->Playing());
    EXPECT_EQ(first.movie, testing_support::grabImage(main->swfAMP));
    EXPECT_TRUE(reader.messages.isEmpty()) << reader.messages.join('\n').toStdString();
    closeReader(main);
}

// The media engine is readied once the window is up, from the event loop, while the reader
// is idle; the video player then makes its session, with no file yet.
TEST(ReaderEndToEnd, TheMediaAreReadiedOnlyOnceTheWindowIsUp) {
    mainwindow_test::SampleReader reader;
    outside::ScriptedMediaEngine engine;
    engine.unprepared = true;
    host::ServiceOverride<outside::MediaEngine> useEngine{engine};
    ASSERT_EQ(Main(), StartResult::Running);
    QPointer<frmMain> main = frmMain::instance();
    ASSERT_NE(main, nullptr);
    EXPECT_TRUE(main->isVisible());
    EXPECT_EQ(engine.asked, 0);
    EXPECT_EVENTUALLY(engine.asked > 0, 30000);
    EXPECT_TRUE(engine.sessions.isEmpty());
    engine.finishPreparing();
    ASSERT_EQ(engine.sessions.size(), 1);
    EXPECT_TRUE(engine.last()->calls.isEmpty());
    closeReader(main);
}
