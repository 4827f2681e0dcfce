// Where a side window goes: the rule alone on a reader and a page of our own, then through a
// window placed at the mouse over a main window that names what its page shows first.
#include "controls/tlmsimplebutton.h"
#include "core/globals.h"
#include "core/ui/sideplace.h"
#include "core/ui/titlebar.h"
#include "support/testing.h"

#include <QApplication>
#include <QCursor>
#include <QScopeGuard>
#include <QTest>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>

namespace {

// A reader of 800 x 600 at (100, 50): its title band and first lines across the text, right
// of the left column, and a picture in the media area.
const QRect kReader(100, 50, 800, 600);
const QRect kFirstLines(318, 127, 582, 110); // x 318..899, y 127..236
const QRect kPicture(400, 300, 320, 240);    // x 400..719, y 300..539

TEST(SideWindowPlace, TheNearestPlaceInsideTheReaderThatCoversNothingInSight) {
    const sideplace::InSight page{{kFirstLines, kPicture}, {}, {}, {}};
    const struct {
        const char* why;
        sideplace::InSight inSight;
        QPoint wanted;
        QSize size;
        int strip;
        QPoint expected;
    } cases[] = {
        {"clear where wanted: stays", page, QPoint(120, 300), QSize(150, 200), 0, QPoint(120, 300)},
        {"over the first lines: just below them", page, QPoint(750, 140), QSize(150, 200), 0,
         QPoint(750, 237)},
        {"below the lines but over the picture: right of it", page, QPoint(700, 140),
         QSize(150, 200), 0, QPoint(720, 237)},
        {"over the picture's left: left of it", page, QPoint(300, 320), QSize(150, 200), 0,
         QPoint(250, 320)},
        {"past the reader's right and bottom: back inside", page, QPoint(850, 500), QSize(150, 200),
         0, QPoint(750, 450)},
        {"left of the reader: inside it", page, QPoint(0, 400), QSize(150, 200), 0,
         QPoint(100, 400)},
        {"narrow enough: beside the lines in the left column", page, QPoint(600, 60),
         QSize(150, 560), 0, QPoint(168, 60)},
        // Wider than the left column and too tall for the room under the lines: no place
        // leaves them in sight, the one that hides least of them does.
        {"too large to miss them: hides the least", page, QPoint(600, 60), QSize(250, 560), 0,
         QPoint(100, 60)},
        // No place keeps the whole window off the picture: the strip it rolls up into does
        // keep off it, and of those places the one where the window hides least.
        {"the rolled strip clears first",
         {{kPicture}, {}, {}, {}},
         QPoint(300, 280),
         QSize(400, 400),
         100,
         QPoint(100, 50)},
        {"larger than the reader: its corner inside", page, QPoint(300, 300), QSize(900, 700), 0,
         QPoint(100, 50)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(sideplace::nearestClearPlace(kReader, c.wanted, c.size, c.strip, c.inSight),
                  c.expected);
    }
}

// What comes first before what comes next: the media strip in the left column is covered
// rather than the first lines, where nothing leaves both in sight; where something does, it
// is taken.
TEST(SideWindowPlace, WhatTheReaderReadsFirstBeforeWhatHeMayWantNext) {
    const QRect strip(100, 202, 218, 448); // the left column below y 202
    const sideplace::InSight page{{kFirstLines}, {strip}, {}, {}};
    // 200 x 461 fits nowhere clear of both: left of the lines, over as little of the strip
    // as it can.
    EXPECT_EQ(sideplace::nearestClearPlace(kReader, QPoint(800, 60), QSize(200, 461), 0, page),
              QPoint(118, 50));
    // 200 x 400 fits below the lines, right of the strip.
    EXPECT_EQ(sideplace::nearestClearPlace(kReader, QPoint(800, 60), QSize(200, 400), 0, page),
              QPoint(700, 237));
    // What he may want next before what he reads on: with the result list open in the left
    // column and the text beside it, a window that must cover one covers the text.
    const QRect list(100, 50, 218, 600);
    const QRect text(318, 50, 582, 600);
    EXPECT_EQ(sideplace::nearestClearPlace(kReader, QPoint(120, 60), QSize(300, 200), 40,
                                           sideplace::InSight{{}, {list}, {}, {text}}),
              QPoint(318, 60));
}

// Each tier before the next whatever their sizes: a window that must cover either a small
// part of what comes first (the first lines, top right) or much of where the eye comes back
// along the text (the line starts, a tall band on the left) covers the line starts; and the
// line starts before the rest of the text.
TEST(SideWindowPlace, TheLineStartsComeAfterTheFirstLinesAndBeforeTheRestOfTheText) {
    const QRect firstLines(600, 50, 300, 100); // x 600..899, y 50..149
    const QRect lineStarts(100, 50, 267, 600); // x 100..366
    EXPECT_EQ(sideplace::nearestClearPlace(kReader, QPoint(400, 60), QSize(500, 550), 0,
                                           sideplace::InSight{{firstLines}, {}, {lineStarts}, {}}),
              QPoint(100, 60));
    const QRect rest(367, 50, 533, 600);
    EXPECT_EQ(sideplace::nearestClearPlace(kReader, QPoint(120, 300), QSize(300, 200), 0,
                                           sideplace::InSight{{}, {}, {lineStarts}, {rest}}),
              QPoint(367, 300));
}

// Rolled up, a window shows its strip alone: the strip takes the free room below a short text
// even where the window it unrolls to would pass the reader's bottom (it rises as it
// unrolls), rather than lie over the text's lines or the open list.
TEST(SideWindowPlace, ARolledUpStripTakesTheRoomBelowAShortText) {
    const QRect list(100, 50, 218, 600);
    const QRect text(318, 100, 582, 427); // y 100..526
    EXPECT_EQ(sideplace::nearestClearPlace(kReader, QPoint(318, 300), QSize(550, 304), 60,
                                           sideplace::InSight{{text}, {list}, {}, {}}, true),
              QPoint(318, 527));
}

// The areas passed over: none, empty ones, one outside the reader.
TEST(SideWindowPlace, AreasThatAreNotOnTheReaderChangeNothing) {
    for (const QList<QRect>& areas :
         {QList<QRect>{}, QList<QRect>{QRect()}, QList<QRect>{QRect(1000, 700, 50, 50)}})
        EXPECT_EQ(sideplace::nearestClearPlace(kReader, QPoint(300, 200), QSize(100, 100), 0,
                                               {areas, areas, areas, areas}),
                  QPoint(300, 200));
}

// Through a window: placed at the mouse, over the first lines the main window names, it goes
// below them; moved by the reader, the page's next change leaves it where he put it; left
// where it was put, it makes room for the new page.
TEST(SideWindowPlace, AWindowAtTheMouseFollowsThePageUntilTheReaderMovesIt) {
    QWidget main;
    main.setWindowFlags(Qt::FramelessWindowHint);
    main.setGeometry(0, 0, 800, 600);
    main.show();
    setMainWindow(&main);
    QList<QRect> page = {QRect(218, 77, 582, 110)};
    sideplace::setPageInSight([&] { return sideplace::InSight{page, {}, {}, {}}; });
    const auto withdraw = qScopeGuard([] {
        sideplace::setPageInSight(nullptr);
        setMainWindow(nullptr);
    });

    QWidget side(&main, Qt::Tool | Qt::FramelessWindowHint);
    side.resize(200, 150);
    QCursor::setPos(500, 100);
    sideplace::atCursor(&side);
    EXPECT_EQ(side.pos(), QPoint(500, 187));
    side.show();
    EXPECT_EQ(side.pos(), QPoint(500, 187));

    // A new page whose first lines reach lower: the window goes below them.
    page = {QRect(218, 77, 582, 200)};
    sideplace::followPage();
    EXPECT_EVENTUALLY_EQ(side.pos(), QPoint(500, 277), 30000);

    // Moved by the reader over the lines: his place holds.
    side.move(450, 90);
    page = {QRect(218, 77, 582, 120)};
    sideplace::followPage();
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
    EXPECT_EQ(side.pos(), QPoint(450, 90));
}

// A main window of 800 x 600 at the screen's corner whose page shows lines that a test
// moves, and a side window of 200 x 150 that it owns.
class AMainWindowAndASideWindow : public ::testing::Test {
protected:
    void SetUp() override {
        main.setWindowFlags(Qt::FramelessWindowHint);
        main.setGeometry(0, 0, 800, 600);
        main.show();
        setMainWindow(&main);
        sideplace::setPageInSight([this] { return sideplace::InSight{page, {}, {}, {}}; });
        side.resize(200, 150);
    }
    void TearDown() override {
        sideplace::setPageInSight(nullptr);
        setMainWindow(nullptr);
    }
    // The page changes under the side window, and the events of the change run.
    void pageChangesTo(const QRect& lines) {
        page = {lines};
        sideplace::followPage();
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }

    QWidget main;
    QWidget side{&main, Qt::Tool | Qt::FramelessWindowHint};
    QList<QRect> page = {QRect(218, 77, 582, 110)};
};

// A window the reader uses stays where it is when the page changes: clicked in, typed in,
// under the pointer, holding the keyboard. Closed and opened again, it follows the page
// again until the next use.
TEST_F(AMainWindowAndASideWindow, AWindowTheReaderUsesStaysWhereItIsUntilItCloses) {
    const QPoint away(50, 550);
    const struct {
        const char* why;
        std::function<void(QWidget&)> use;
    } uses[] = {
        {"clicked in",
         [](QWidget& w) {
             QTest::mouseClick(w.windowHandle(), Qt::LeftButton, {}, QPoint(20, 20));
         }},
        {"typed in", [](QWidget& w) { QTest::keyClick(w.windowHandle(), Qt::Key_Down); }},
        {"under the pointer", [](QWidget& w) { QCursor::setPos(w.frameGeometry().center()); }},
        {"holding the keyboard", [](QWidget& w) { QApplication::setActiveWindow(&w); }},
    };
    for (const auto& u : uses) {
        SCOPED_TRACE(u.why);
        side.hide();
        QApplication::setActiveWindow(&main);
        page = {QRect(218, 77, 582, 110)};
        QCursor::setPos(500, 100);
        sideplace::atCursor(&side);
        side.show();
        ASSERT_EQ(side.pos(), QPoint(500, 187));
        u.use(side);
        // Each use alone: the pointer away from it, the keyboard back to the main window.
        const std::string why = u.why;
        if (why != "under the pointer")
            QCursor::setPos(away);
        if (why != "holding the keyboard")
            QApplication::setActiveWindow(&main);
        pageChangesTo(QRect(218, 77, 582, 200));
        EXPECT_EQ(side.pos(), QPoint(500, 187));

        // Closed, then called again: it comes back clear of the page, and follows it.
        side.hide();
        QApplication::setActiveWindow(&main);
        QCursor::setPos(away);
        side.show();
        EXPECT_EQ(side.pos(), QPoint(500, 277));
        pageChangesTo(QRect(218, 77, 582, 250));
        EXPECT_EVENTUALLY_EQ(side.pos(), QPoint(500, 327), 30000);
    }
}

// Opened by a click on a button at the main window's top right, the window moved left to end
// inside the reader leaves that button in sight: it goes below it.
TEST_F(AMainWindowAndASideWindow, AWindowAtTheMouseLeavesTheButtonThatOpenedItInSight) {
    page = {};
    tlmSimpleButton button(&main);
    button.setGeometry(701, 0, 83, 21);
    button.show();
    QCursor::setPos(main.mapToGlobal(QPoint(741, 10)));
    sideplace::atCursor(&side);
    side.show();
    EXPECT_EQ(side.pos(), QPoint(600, 21));
    EXPECT_FALSE(
        side.frameGeometry().intersects(QRect(main.mapToGlobal(button.pos()), button.size())));
}

} // namespace
