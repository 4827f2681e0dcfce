// The navigator as a reader uses it: the reader started on the sample base, a keyword's
// result list handed to it as the keyword search hands it, then everything by mouse.
#include "controls/tlmbmparrow.h"
#include "controls/tlmdragger.h"
#include "controls/tlmsimplebutton.h"
#include "controls/tlmtitle.h"
#include "core/domain.h"
#include "core/globals.h"
#include "host/form.h"
#include "host/services.h"
#include "listcontrols/tlmautocomplist.h"
#include "listcontrols/tlmclassif.h"
#include "listcontrols/tlmpiclist.h"
#include "listcontrols/tlmvirtuallist.h"
#include "mainwindow/appmain.h"
#include "mainwindow/frmmain.h"
#include "mainwindow/mainfixture.h"
#include "outside/library/history.h"
#include "outside/library/library.h"
#include "outside/tlist/tlist.h"
#include "search/frmthesaurus.h"
#include "support/testing.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTest>
#include <gtest/gtest.h>

namespace {

void click(QWidget* w, QPoint at = QPoint()) {
    mainwindow_test::clickShown(w, at.isNull() ? w->rect().center() : at);
}

// The left button held down on the bar at grab and moved by delta, then released there.
void drag(tlmDragger* bar, QPoint grab, QPoint delta) {
    QTest::mousePress(bar, Qt::LeftButton, {}, grab);
    const QPointF to = grab + delta;
    QMouseEvent move(QEvent::MouseMove, to, bar->mapToGlobal(to), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(bar, &move);
    QTest::mouseRelease(bar, Qt::LeftButton, {}, (grab + delta));
}

} // namespace

TEST(NavigatorEndToEnd, AKeywordsResultListReadByMouse) {
    mainwindow_test::SampleReader reader;
    ASSERT_EQ(Main(), StartResult::Running);
    QPointer<frmMain> main = frmMain::instance();
    ASSERT_NE(main, nullptr);
    QApplication::setActiveWindow(main);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(main));
    // The lists' frame where the encyclopedia mode puts it: its lists one pixel below its top,
    // the bar's highest place at that top.
    main->state().m_NavigTop = main->frmNavig[1]->y();
    main->tltList->move(main->tltList->x(), 1);
    main->plList->move(main->plList->x(), 1);

    // The keyword search hands its list (typing the word comes with the keyword search).
    qint16 found = 0;
    const auto keywords =
        g_ContentBase->KeywordIndex()->Lookup(QStringLiteral("découverte"), false, 3, 7, found);
    const std::shared_ptr<outside::DocumentList> list = keywords->Results(0);
    ASSERT_EQ(list->Count(), 10);
    main->SetDocList(list, QString(), 10);
    EXPECT_TRUE(main->Navigator());
    EXPECT_EQ(main->DocumentID(), list->ItemID(0));
    EXPECT_EQ(main->lblResCount->text(), QStringLiteral("1/10 résultats"));
    // Seen whole: the label grows with its text.
    EXPECT_GE(main->lblResCount->width(), main->lblResCount->sizeHint().width());

    // Next entry: the second, a photo.
    click(main->cmdNavList[1]);
    EXPECT_EQ(main->DocumentID(), list->ItemID(1));
    EXPECT_EQ(main->lblResCount->text(), QStringLiteral("2/10 résultats"));

    // The list of media: the photo is its first thumbnail and stays chosen.
    click(main->cmdNavig);
    ASSERT_FALSE(main->cmdNavig->Value());
    ASSERT_TRUE(main->plList->isVisible());
    EXPECT_FALSE(main->tltList->isVisible());
    EXPECT_EQ(main->plList->ListCount(), 6);
    EXPECT_EQ(main->plList->ListIndex(), 0);
    EXPECT_EQ(main->lblResCount->text(), QStringLiteral("1/6 résultats"));

    // The second thumbnail: the fourth entry, a photo of the ocean.
    main->plList->repaint();
    click(main->plList, main->plList->CellOrigin(1) + QPoint(30, 30));
    EXPECT_EQ(main->DocumentID(), list->ItemID(3));
    EXPECT_EQ(main->lblResCount->text(), QStringLiteral("2/6 résultats"));

    // The bar dragged by its corner to 400 pixels: the lists follow, and the text view,
    // back again, keeps the width and shows the same entry.
    tlmDragger* bar = main->drgNavig[0];
    const QPoint corner(bar->width() - 8, bar->height() / 2);
    drag(bar, corner, QPoint(400 - bar->width(), 0));
    EXPECT_EQ(bar->width(), 400);
    EXPECT_EQ(main->frmNavig[1]->width(), 400);
    click(main->cmdNavig);
    EXPECT_TRUE(main->tltList->isVisible());
    EXPECT_EQ(bar->width(), 400);
    EXPECT_EQ(main->frmNavig[1]->width(), 400);
    EXPECT_EQ(main->tltList->ListIndex(), 3);
    EXPECT_EQ(main->lblResCount->text(), QStringLiteral("4/10 résultats"));

    // The history's back arrow: the photo seen before.
    click(main->cmdNavHist[0]);
    EXPECT_EQ(main->DocumentID(), list->ItemID(1));

    // The navigator button closes the pane and opens it again.
    click(main->cmdNavShow);
    EXPECT_FALSE(main->Navigator());
    EXPECT_FALSE(main->tltList->isVisible());
    EXPECT_FALSE(bar->isVisible());
    click(main->cmdNavShow);
    EXPECT_TRUE(main->Navigator());
    EXPECT_TRUE(main->tltList->isVisible());
    EXPECT_EQ(bar->width(), 400);

    main->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(main, nullptr);
    EXPECT_TRUE(reader.messages.isEmpty()) << reader.messages.join('\n').toStdString();
}

namespace {

class NavigatorByHand : public mainwindow_test::WithSampleMainWindow {
protected:
    void TearDown() override {
        if (frmThesaurus* t = frmThesaurus::existing())
            t->hide();
        WithSampleMainWindow::TearDown();
    }
    // Where a press on cell c of the picture list lands.
    QPoint cell(int c) const { return main->plList->CellOrigin(c) + QPoint(30, 30); }
};

} // namespace

// The thumbnails of the picture view, scrolled by the wheel: a press opens the document the
// cell shows; a later list that fits all its cells stays in place under the wheel, each of
// its thumbnails still answering the pointer and a press.
TEST_F(NavigatorByHand, TheThumbnailsAnswerAfterTheWheel) {
    main->resize(800, 600);
    QCoreApplication::processEvents();
    tlmPicList* pictures = main->plList;

    // Six maps, a page of two cells: the wheel shows the next page.
    mainwindow_test::searchFor(main, QStringLiteral("carte"));
    click(main->cmdNavig);
    ASSERT_TRUE(pictures->isVisible());
    ASSERT_EQ(pictures->ListCount(), 6);
    const int page = pictures->VisibleColumns() * pictures->VisibleRows();
    ASSERT_GE(page, 2);
    ASSERT_LT(page, 6);
    mainwindow_test::wheelShown(pictures, cell(0), -1);
    ASSERT_EQ(pictures->FirstPic(), page);
    click(pictures, cell(1));
    EXPECT_EQ(pictures->ListIndex(), page + 1);
    EXPECT_EQ(main->DocumentID(), pictures->DocList()->ItemID(page + 1));

    // The sea: one photo, which the page holds; the picture view stays.
    mainwindow_test::searchFor(main, QStringLiteral("mer"));
    ASSERT_TRUE(pictures->isVisible());
    ASSERT_EQ(pictures->ListCount(), 1);
    const qint32 shown = main->DocumentID();
    ASSERT_NE(shown, pictures->DocList()->ItemID(0));
    mainwindow_test::wheelShown(pictures, cell(0), -1);
    EXPECT_EQ(pictures->FirstPic(), 0);
    mainwindow_test::pointerTo(pictures, cell(0));
    EXPECT_EQ(host::toolTipText(pictures), pictures->DocList()->ItemTitle(0));
    click(pictures, cell(0));
    EXPECT_EQ(main->DocumentID(), pictures->DocList()->ItemID(0));
}

// In the encyclopedia, unfolding the classification tree over an article shows the tree's
// list and leaves the article in view; a theme chosen in the tree opens the first document of
// its list, as every list of that mode does.
TEST_F(NavigatorByHand, TheTreeUnfoldsOverTheArticleAndAThemeChosenOpensItsFirstDocument) {
    mainwindow_test::searchFor(main, QStringLiteral("volcan"));
    ASSERT_EQ(main->NavMode(), domain::navmode::kEncyclopedia);
    ASSERT_EQ(main->DocumentID(), 2001);
    ASSERT_EQ(main->lblTitle->Caption(), QStringLiteral("Volcan"));
    const qint32 recorded = g_History->Count();
    QWidget* focused = QApplication::focusWidget();
    QTest::keyClick(focused ? focused : main.data(), Qt::Key_F11);
    tlmClassif* tree = main->classif;
    ASSERT_FALSE(tree->Folded());
    EXPECT_EQ(tree->Document()->ID(), tree->rootId());
    EXPECT_EQ(main->tltList->ListCount(), main->DocList()->Count());
    EXPECT_EQ(main->DocumentID(), 2001);
    EXPECT_EQ(main->lblTitle->Caption(), QStringLiteral("Volcan"));
    EXPECT_EQ(g_History->Count(), recorded);

    outside::TList* lower = tree->tlChildren();
    int row = -1;
    for (int r = 0; r < lower->listCount(); ++r)
        if (lower->itemText(r).startsWith(QStringLiteral("Sciences (")))
            row = r;
    ASSERT_GE(row, 0);
    mainwindow_test::clickShown(lower->viewport(), mainwindow_test::rowCentre(lower, row));
    ASSERT_EQ(tree->Document()->Title(), QStringLiteral("Sciences"));
    const std::shared_ptr<outside::DocumentList> list = main->DocList();
    ASSERT_TRUE(list);
    ASSERT_GT(list->Count(), 1);
    EXPECT_EQ(main->DocumentID(), list->ItemID(0));
    EXPECT_EQ(main->tltList->ListIndex(), 0);
    EXPECT_EQ(main->lblResCount->text(), QStringLiteral("1/%1 résultats").arg(list->Count()));
    // The tree stays open beside the list.
    EXPECT_FALSE(tree->Folded());
}

namespace {

// « Les auteurs Talmora », then « Tous les auteurs » on its page: the navigator's box over the
// list of every author, whose rows read surname first.
class AuthorsBoxByHand : public mainwindow_test::WithSampleMainWindow {
protected:
    void SetUp() override {
        WithSampleMainWindow::SetUp();
        if (HasFatalFailure())
            return;
        mainwindow_test::chooseSection(main, 11);
        ASSERT_EQ(main->DocumentID(), 10);
        mainwindow_test::clickMovieZone(main->swfAMP, QStringLiteral("qz:cmd?auteurs"));
        box = main->aclList->textBox();
        ASSERT_TRUE(box->isVisible());
        mainwindow_test::clickShown(box, QPoint(box->width() / 3, box->height() / 2));
        ASSERT_EQ(QApplication::focusWidget(), box);
    }
    void typeIn(const QString& text) { QTest::keyClicks(QApplication::focusWidget(), text); }

    QLineEdit* box = nullptr;
};

} // namespace

// The box completes what is typed to the row as it reads, so the next letter goes on from
// the letters typed.
TEST_F(AuthorsBoxByHand, TheBoxCompletesTheTypedSurnameToTheRowAsItReads) {
    ASSERT_TRUE(main->aclList->DocList());
    typeIn(QStringLiteral("ver"));
    EXPECT_EVENTUALLY_EQ(box->text(), QStringLiteral("Verdier Paul"), 20000);
    EXPECT_EQ(box->selectedText(), QStringLiteral("dier Paul"));
    typeIn(QStringLiteral("d"));
    EXPECT_EQ(box->text(), QStringLiteral("Verd"));
    EXPECT_EVENTUALLY_EQ(box->text(), QStringLiteral("Verdier Paul"), 20000);
    EXPECT_EQ(box->selectedText(), QStringLiteral("ier Paul"));
    EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
}

// One author reads one way in the box: Enter and Esc show the row's own text, surname first,
// as the completion and a click on the row do.
TEST_F(AuthorsBoxByHand, EnterAndEscShowTheAuthorAsTheRowReads) {
    const QString row = QStringLiteral("Marchal Inès");
    typeIn(QStringLiteral("ma"));
    ASSERT_EVENTUALLY_EQ(box->text(), row, 20000);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(box->text(), row);
    ASSERT_TRUE(main->DocList());
    EXPECT_EQ(main->DocList()->Caption(),
              QStringLiteral("Liste des articles correspondant à l'auteur : Inès Marchal"));

    // Back in the box, the next author browsed, then Esc: the chosen one again.
    mainwindow_test::clickShown(box, QPoint(box->width() / 3, box->height() / 2));
    ASSERT_EQ(QApplication::focusWidget(), box);
    QTest::keyClick(box, Qt::Key_Down);
    ASSERT_NE(box->text(), row);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_EQ(box->text(), row);
    EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
}
