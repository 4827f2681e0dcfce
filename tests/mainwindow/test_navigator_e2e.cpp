// The navigator as a reader uses it: the reader started on the sample base, a keyword's
// result list handed to it as the keyword search hands it, then everything by mouse.
#include "controls/tlmbmparrow.h"
#include "controls/tlmdragger.h"
#include "controls/tlmsimplebutton.h"
#include "core/globals.h"
#include "host/form.h"
#include "host/services.h"
#include "listcontrols/tlmpiclist.h"
#include "listcontrols/tlmvirtuallist.h"
#include "mainwindow/appmain.h"
#include "mainwindow/frmmain.h"
#include "mainwindow/mainfixture.h"
#include "outside/library/library.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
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
