// The recent requests as a reader meets them on the real main window over the sample base:
// two searches typed, the menu of "Afficher les requêtes précédentes" opened with the mouse,
// a request chosen again, and the menu back after the window is closed and started again.
#include "controls/tlmsimplebutton.h"
#include "listcontrols/tlmdynmenu.h"
#include "mainfixture.h"
#include "outside/library/library.h"
#include "search/frmthesaurus.h"

#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

using namespace mainwindow_test;

namespace {

const QString kListTitle = QStringLiteral("Liste des résultats correspondant à la requête : ");

class RecentRequestsByHand : public WithSampleMainWindow {
protected:
    void TearDown() override {
        if (frmThesaurus* t = frmThesaurus::existing())
            t->hide();
        WithSampleMainWindow::TearDown();
    }

    void type(const QString& text) {
        mainwindow_test::clickShown(main->txtSearch);
        main->txtSearch->selectAll();
        QTest::keyClicks(main->txtSearch, text);
        QTest::keyClick(main->txtSearch, Qt::Key_Return);
    }

    void mouseAt(QWidget* w, const QPoint& at, bool press) {
        // Through the main window, which hands the mouse to an open menu wherever it stands.
        const QPoint onWindow = main->mapFromGlobal(w->mapToGlobal(at));
        QTest::mouseMove(main->windowHandle(), onWindow);
        if (press)
            QTest::mousePress(main->windowHandle(), Qt::LeftButton, {}, onWindow);
        else
            QTest::mouseRelease(main->windowHandle(), Qt::LeftButton, {}, onWindow);
    }

    void openMenu() {
        const QPoint centre = main->cmdHistReq->rect().center();
        mouseAt(main->cmdHistReq, centre, true);
        mouseAt(main->cmdHistReq, centre, false);
        ASSERT_TRUE(main->ppHistReq->isVisible());
    }

    // The row drawn at place `place` from the top of the open menu.
    QPoint placeCentre(int place) const {
        const int h = main->ppHistReq->ItemHeight();
        return QPoint(20, h * place + h / 2);
    }

    // The caption of the row under the pointer at each place, from the top.
    QStringList drawnTopDown() {
        QStringList out;
        for (int place = 0; place < main->ppHistReq->count(); ++place) {
            mainwindow_test::pointerTo(main->ppHistReq, placeCentre(place));
            out << main->ppHistReq->Caption(main->ppHistReq->SelectedIndex());
        }
        return out;
    }
};

} // namespace

TEST_F(RecentRequestsByHand, SearchesAreListedNewestFirstReplayedAndKeptForTheNextStart) {
    EXPECT_FALSE(main->cmdHistReq->Enabled());
    type(QStringLiteral("volcan"));
    type(QStringLiteral("lave"));
    ASSERT_TRUE(main->DocList());
    EXPECT_EQ(main->DocList()->Caption(), kListTitle + QStringLiteral("lave"));
    ASSERT_TRUE(main->cmdHistReq->Enabled());

    openMenu();
    EXPECT_EQ(drawnTopDown(), (QStringList{QStringLiteral("lave"), QStringLiteral("volcan")}));

    // The oldest, at the bottom, chosen: searched again, it becomes the newest.
    mouseAt(main->ppHistReq, placeCentre(1), false);
    EXPECT_FALSE(main->ppHistReq->isVisible());
    ASSERT_TRUE(main->DocList());
    EXPECT_EQ(main->DocList()->Caption(), kListTitle + QStringLiteral("volcan"));
    EXPECT_EQ(main->txtSearch->text(), QStringLiteral("volcan"));
    ASSERT_EQ(main->ppHistReq->count(), 2);
    EXPECT_EQ(main->ppHistReq->Caption(1), QStringLiteral("volcan"));

    // Closed and started again on the same settings.
    main->unload(host::UnloadMode::Code);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(main);
    ASSERT_NO_FATAL_FAILURE(openSample());
    ASSERT_NO_FATAL_FAILURE(showWindow());
    ASSERT_TRUE(main->cmdHistReq->Enabled());
    openMenu();
    EXPECT_EQ(drawnTopDown(), (QStringList{QStringLiteral("volcan"), QStringLiteral("lave")}));
    QTest::keyClick(main->ppHistReq, Qt::Key_Escape);
}
