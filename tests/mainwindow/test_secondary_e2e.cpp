// The windows beside the article as a reader uses them, on the real main window over the
// sample base: the summary following the reading place, the sources, an author chosen in
// the authors menu and one of the author's articles opened from the list, the gallery of
// the article's media, back to the article at a media, and Esc.
#include "controls/tlmsimplebutton.h"
#include "controls/tlmtitle.h"
#include "docview/frmsecond.h"
#include "listcontrols/tlmdynmenu.h"
#include "listcontrols/tlmpiclist.h"
#include "mainfixture.h"
#include "outside/library/library.h"
#include "outside/textengine/medview.h"
#include "outside/tlist/tlist.h"
#include "search/frmthesaurus.h"
#include "support/testing.h"
#include "xdisplay.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

using namespace mainwindow_test;

namespace {

class SideWindowsByHand : public WithSampleSideWindows {
protected:
    void SetUp() override {
        WithSampleSideWindows::SetUp();
        if (HasFatalFailure())
            return;
        searchVolcan();
    }
    void searchVolcan() {
        mainwindow_test::searchFor(main, QStringLiteral("volcan"));
        ASSERT_EQ(main->DocumentID(), 2001);
    }
    static QStringList rows(const outside::TList* list) {
        QStringList r;
        for (int i = 0; i < list->listCount(); ++i)
            r << list->itemText(i);
        return r;
    }
};

TEST_F(SideWindowsByHand, SummarySourcesAuthorAndGallery) {
    // "Sommaire": over the left column, below the top band, with the word count.
    mainwindow_test::clickShown(main->cmdSom);
    frmSecond* som = main->m_somWnd;
    ASSERT_TRUE(som->isVisible());
    EXPECT_EQ(som->windowTitle(), QStringLiteral("Sommaire"));
    EXPECT_EQ(som->x(), main->frameGeometry().x());
    EXPECT_EQ(som->frameGeometry().y(), main->geometry().y() + 95);
    EXPECT_TRUE(som->lblArtInfos->isVisible());
    // The figures are the article's own, counted from its text by the base's index (the
    // sample declares none): not a round figure that the text does not bear out.
    EXPECT_EQ(som->lblArtInfos->text().toStdString(),
              "Cet article comporte 473 mots\nSoit une page standard");
    EXPECT_TRUE(som->mvText->ScrollingPane()->toPlainText().contains(
        QStringLiteral("Naissance d'un volcan")));

    // The keyword opened the article at its first hit, in its introduction: the summary
    // shows its head.
    EXPECT_EQ(som->ShownContext(), 0x100);

    // To the end of the article: the summary follows the section read at the top.
    outside::MvPane* pane = main->mvArticle->ScrollingPane();
    pane->setFocus();
    QTest::keyClick(pane, Qt::Key_End, Qt::ControlModifier);
    QCoreApplication::processEvents();
    const MainState& st = main->state();
    ASSERT_GT(st.m_SomIndex, 1);
    ASSERT_LT(size_t(st.m_SomIndex), st.m_SomAnchors.size());
    EXPECT_EQ(som->ShownContext(), st.m_SomAnchors[size_t(st.m_SomIndex)].key);

    // "Sources".
    mainwindow_test::clickShown(main->cmdSources);
    frmSecond* second = main->m_secondWnd;
    ASSERT_TRUE(second->isVisible());
    EXPECT_EQ(second->windowTitle(), QStringLiteral("Sources"));
    EXPECT_EQ(second->Title(), QStringLiteral("Sources : Volcan"));
    // The title stands in the window, below its title bar.
    EXPECT_TRUE(second->lblTitle->isVisible());
    EXPECT_TRUE(second->titleBar.clientRect().contains(second->lblTitle->geometry()));

    // "Bastien Rioux" in the authors menu: the author's notice and links.
    ASSERT_NO_FATAL_FAILURE(chooseAuthor(main, QStringLiteral("Bastien Rioux")));
    EXPECT_EQ(second->windowTitle(), QStringLiteral("Auteur"));
    EXPECT_EQ(second->Title(), QStringLiteral("Bastien Rioux"));
    ASSERT_EQ(rows(second->tlist),
              (QStringList{QStringLiteral(" Volcan"), QStringLiteral(" Violon")}));

    // "Violon" opens in the main window.
    mainwindow_test::clickShown(second->tlist->viewport(), rowCentre(second->tlist, 1));
    EXPECT_EQ(main->Document()->Title(), QStringLiteral("Violon"));

    // Back to "Volcan"; a double click on the strip's first thumbnail opens the gallery.
    searchVolcan();
    ASSERT_GE(main->plMedia->ListCount(), 1);
    // The strip lies under the navigator's list: closed, it lets the strip show.
    if (main->frmNavig[1]->isVisible())
        QTest::keyClick(main, Qt::Key_F9);
    // The summary and the author's window lie over the left column: Esc closes them.
    for (frmSecond* w : {som, second})
        if (w->isVisible()) {
            w->activateWindow();
            QTest::keyClick(w, Qt::Key_Escape);
        }
    const QPoint first = main->plMedia->CellOrigin(0) + QPoint(8, 8);
    mainwindow_test::clickShown(main->plMedia, first);
    mainwindow_test::dclickShown(main->plMedia, first);
    frmSecond* gallery = main->m_mediaWnd;
    ASSERT_TRUE(gallery->isVisible());
    EXPECT_EQ(gallery->windowTitle(), QStringLiteral("Médias de l'article"));
    EXPECT_TRUE(gallery->titleBar.clientRect().contains(gallery->cmdBackDocPic->geometry()));
    EXPECT_EQ(rows(gallery->tlist).size(), 3);
    EXPECT_EQ(gallery->tlist->listIndex(), 0);
    EXPECT_EQ(main->Document()->Title(), QStringLiteral("Coulée de lave"));

    // "Revenir à l'article": "Volcan" at that media's place.
    mainwindow_test::clickShown(gallery->cmdBackDocPic);
    EXPECT_EQ(main->DocumentID(), 2001);
    EXPECT_EQ(main->Document()->Context(), 0x200);

    // Esc hides the gallery.
    gallery->activateWindow();
    QTest::keyClick(gallery, Qt::Key_Escape);
    EXPECT_FALSE(gallery->isVisible());
}

// A window opened by a click takes the keyboard: Esc, pressed where the keyboard then is,
// closes it without a click into it first. The reader then clicks the main window again,
// which the window system makes the active one.
TEST_F(SideWindowsByHand, AWindowOpenedByAClickTakesTheKeyboardSoEscClosesIt) {
    RUN_ON_AN_X_DISPLAY();
    frmSecond* second = main->m_secondWnd;
    showsAsOnADesktop(second);
    const auto chooseRioux = [&] { chooseAuthor(main, QStringLiteral("Bastien Rioux")); };
    const struct {
        const char* title;
        std::function<void()> open;
    } roads[] = {
        {"Sources", [&] { clickShown(main->cmdSources); }},
        {"Auteur", chooseRioux},
    };
    for (const auto& road : roads) {
        SCOPED_TRACE(road.title);
        QApplication::setActiveWindow(main);
        ASSERT_EQ(QApplication::activeWindow(), main.data());
        ASSERT_NO_FATAL_FAILURE(road.open());
        ASSERT_TRUE(second->isVisible());
        ASSERT_EQ(second->windowTitle(), QString::fromUtf8(road.title));
        EXPECT_EVENTUALLY_EQ(QApplication::activeWindow(), static_cast<QWidget*>(second), 20000);
        keyWhereTheKeyboardIs(Qt::Key_Escape);
        EXPECT_FALSE(second->isVisible());
        second->hide();
    }
    EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
}

// « Afficher les médias de l'article » comes back whichever way the reader closes the gallery:
// Esc, Ctrl+W (its Ctrl let go first or last) or the close button; a click on it opens the
// gallery again.
TEST_F(SideWindowsByHand, EveryWayOfClosingTheGalleryGivesItsButtonBack) {
    RUN_ON_AN_X_DISPLAY();
    frmSecond* gallery = main->m_mediaWnd;
    showsAsOnADesktop(gallery);
    // A key event where the keyboard is, with the modifiers held just before it.
    const auto play = [](bool press, Qt::Key key, Qt::KeyboardModifiers held = {}) {
        QWidget* target = QApplication::focusWidget();
        if (!target)
            target = QApplication::activeWindow();
        ASSERT_NE(target, nullptr) << "no window has the keyboard";
        QTest::simulateEvent(target, press, key, held, QString(), false);
    };
    const Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
    const struct {
        const char* way;
        std::function<void()> close;
    } ways[] = {
        {"Esc",
         [&] {
             play(true, Qt::Key_Escape);
             play(false, Qt::Key_Escape);
         }},
        {"Ctrl+W, W let go first",
         [&] {
             play(true, Qt::Key_Control);
             play(true, Qt::Key_W, ctrl);
             play(false, Qt::Key_W, ctrl);
             // The window system hands the keyboard back to the main window, which gets
             // the Ctrl's release.
             if (!gallery->isVisible())
                 QApplication::setActiveWindow(main);
             play(false, Qt::Key_Control, ctrl);
         }},
        {"Ctrl+W, Ctrl let go first",
         [&] {
             play(true, Qt::Key_Control);
             play(true, Qt::Key_W, ctrl);
             play(false, Qt::Key_Control, ctrl);
             play(false, Qt::Key_W);
         }},
        {"the close button",
         [&] {
             const QPoint at = gallery->titleBar.buttonRect(1).center();
             QTest::mouseClick(gallery->windowHandle(), Qt::LeftButton, {}, at);
         }},
    };

    // The strip lies under the navigator's list: closed, it lets the strip show. A double
    // click on its first thumbnail opens the gallery and that medium.
    if (main->frmNavig[1]->isVisible())
        QTest::keyClick(main, Qt::Key_F9);
    QApplication::setActiveWindow(main);
    ASSERT_EQ(QApplication::activeWindow(), main.data());
    const QPoint first = main->plMedia->CellOrigin(0) + QPoint(8, 8);
    clickShown(main->plMedia, first);
    dclickShown(main->plMedia, first);
    ASSERT_TRUE(gallery->isVisible());
    ASSERT_EQ(main->Document()->Title(), QStringLiteral("Coulée de lave"));
    ASSERT_TRUE(ownVisible(main->cmdMedias));
    EXPECT_FALSE(main->cmdMedias->Enabled());
    for (const auto& w : ways) {
        SCOPED_TRACE(w.way);
        EXPECT_EVENTUALLY_EQ(QApplication::activeWindow(), static_cast<QWidget*>(gallery), 20000);
        w.close();
        EXPECT_FALSE(gallery->isVisible());
        EXPECT_TRUE(ownVisible(main->cmdMedias));
        EXPECT_TRUE(main->cmdMedias->Enabled());
        // The button opens the gallery again, and is off while it is open. The click makes
        // the main window the active one, as the window system does.
        QApplication::setActiveWindow(main);
        clickShown(main->cmdMedias);
        ASSERT_TRUE(gallery->isVisible());
        EXPECT_EQ(gallery->windowTitle(), QStringLiteral("Médias de l'article"));
        EXPECT_FALSE(main->cmdMedias->Enabled());
    }
    EXPECT_EQ(main->Document()->Title(), QStringLiteral("Coulée de lave"));
    EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
}

} // namespace
