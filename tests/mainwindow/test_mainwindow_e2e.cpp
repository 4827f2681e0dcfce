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
#include "panels/tlmephemeride.h"

#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QSettings>
#include <QTest>
#include <gtest/gtest.h>

namespace navmode = domain::navmode;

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
