/*
 * Exercises the tlmDragger bar. It checks which pointer code each x gives for each corner. It
 * checks vertical moves and corner resizes, which follow the mouse only in steps of more than 30
 * pixels and stay within the min/max bounds. It also checks the caption colour in each state, the
 * painted outline and grip, and the property bag round trip. Scene builds a shown, active window
 * whose line edit holds focus, and it parks the mouse away from the bar, so each test starts with
 * the bar idle. Tests press and release through QTest on the window, while dragTo delivers
 * held-button moves straight to the bar.
 */
#include "controls/tlmdragger.h"

#include "host/colors.h"
#include "host/propertybag.h"
#include "support/testing.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QLineEdit>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using testing_support::grabImage;
using D = tlmDragger;

namespace {

// Converts host ColorRef values so expected colours can be compared with pixels of grabbed images.
QColor qc(host::ColorRef c) {
    return host::toQColor(c);
}

// The main window's bar above its navigation list: 300 x 20 at (10, 200), its width between
// 218 and 500, its Top between 100 and 300.
struct Scene {
    QWidget window;
    D* bar;
    // The default corner 3 is the bottom-right cut corner that most tests rely on. The 300x20
    // geometry at Top 200 already lies inside the width bounds 218 to 500 and the Top bounds 100
    // to 300 set after it, so the scene starts with the bar unchanged.
    explicit Scene(int corner = 3) {
        window.resize(700, 400);
        auto* text = new QLineEdit(&window);
        text->setGeometry(600, 370, 90, 20);
        bar = new D(&window);
        bar->setCornerPosition(corner);
        bar->setGeometry(10, 200, 300, 20);
        bar->setminWidth(218);
        bar->setmaxWidth(500);
        bar->setminHeight(100);
        bar->setmaxHeight(300);
        // Distinct hover and pressed caption colours let the colour test tell the two states
        // apart.
        bar->setTextColorOver(0x00A0FF);
        bar->setTextColorDown(0x00EAFF);
        window.show();
        // The window must be active and exposed before QTest mouse events reach its widgets.
        QApplication::setActiveWindow(&window);
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
        text->setFocus();
        // Parks the mouse over empty window space so the bar starts unhovered, with State 0.
        QTest::mouseMove(win(), QPoint(650, 20));
    }
    QWindow* win() { return window.windowHandle(); }
    // A point of the bar in window coordinates, where the bar is now.
    QPoint at(int x, int y) { return bar->mapTo(&window, QPoint(x, y)); }
    // The mouse moved to window point p with the left button held.
    void dragTo(QPoint p) {
        // Maps the window point into bar coordinates, so the point may lie beyond the bar. The
        // event changes no button but reports the left button held, and it is sent to the bar
        // itself rather than to whatever lies under the point.
        const QPointF local = bar->mapFrom(&window, QPointF(p));
        QMouseEvent e(QEvent::MouseMove, local, bar->mapToGlobal(local), Qt::NoButton,
                      Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(bar, &e);
    }
};

} // namespace

// Corners 0 and 3 give 8 in their resize zone and corners 1 and 2 give 6; elsewhere 7 is returned,
// and corner 7 gives 0. On the 300-wide bar, corner 3's zone starts between x 275 and 280, and
// corner 0's ends between 24 and 25.
TEST(Dragger, PointerZonesByCornerAndBounds) {
    Scene s;
    D* d = s.bar;
    const struct {
        int corner;
        bool sizable;
        double x;
        int code;
    } cases[] = {
        {3, true, 280, 8}, {3, true, 275, 7}, {1, true, 290, 6}, {1, true, 10, 7},
        {0, true, 24, 8},  {0, true, 25, 7},  {2, true, 5, 6},   {3, false, 290, 7},
        {2, false, 5, 7},  {7, true, 5, 0},
    };
    // The cases share one bar in order. Once maxWidth drops to 218 the bar itself narrows to 218,
    // so the later cases run on that width.
    for (const auto& c : cases) {
        d->setCornerPosition(c.corner);
        d->setmaxWidth(c.sizable ? 500 : 218);
        EXPECT_EQ(d->pointerZone(c.x), c.code) << c.corner << " " << c.x;
    }
}

TEST(Dragger, VerticalStepsOfMoreThanThirtyPixelsMoveTheBarWithinItsBounds) {
    Scene s;
    D* d = s.bar;
    QSignalSpy change(d, &D::ChangeSize);
    const QPoint grab = s.at(100, 10);
    QTest::mousePress(s.win(), Qt::LeftButton, {}, grab);
    // Pressing a draggable bar puts it in State 1.
    EXPECT_EQ(d->State(), 1);
    // A step of exactly 30 pixels is not applied and reports nothing; 31 is the first step that
    // moves the bar.
    s.dragTo(grab + QPoint(0, 30));
    EXPECT_EQ(d->y(), 200);
    EXPECT_EQ(change.count(), 0);
    s.dragTo(grab + QPoint(0, 31));
    EXPECT_EQ(d->y(), 231);
    ASSERT_EQ(change.count(), 1);
    // ChangeSize carries left, top, width and height, here 10, 200 + 31, 300 and 20.
    EXPECT_EQ(change.at(0), (QVariantList{10, 231, 300, 20}));
    // Far below: clamped to maxHeight; far above: to minHeight. The width never changes.
    s.dragTo(grab + QPoint(0, 180));
    // 200 + 180 = 380 would pass maxHeight, so Top stops at 300.
    EXPECT_EQ(d->y(), 300);
    // The -50 horizontal part is ignored because the press was away from the corner, and a Top 180
    // above the start falls below minHeight, so it stops at 100.
    s.dragTo(grab + QPoint(-50, -180));
    EXPECT_EQ(d->y(), 100);
    EXPECT_EQ(d->width(), 300);
    // Clearing first isolates the report sent by the release.
    change.clear();
    QTest::mouseRelease(s.win(), Qt::LeftButton, {}, grab + QPoint(-50, -180));
    ASSERT_EQ(change.count(), 1); // every release reports the size
    EXPECT_EQ(change.at(0), (QVariantList{10, 100, 300, 20}));
}

TEST(Dragger, RightCornerDragChangesTheWidthWithinItsBounds) {
    Scene s;
    D* d = s.bar;
    QSignalSpy change(d, &D::ChangeSize);
    // x 290 is 10 pixels from the right end, inside corner 3's resize zone.
    const QPoint grab = s.at(290, 10);
    QTest::mousePress(s.win(), Qt::LeftButton, {}, grab);
    EXPECT_EQ(d->currentPointer(), 8);
    s.dragTo(grab + QPoint(30, 0));
    EXPECT_EQ(d->width(), 300); // 30 or less: not applied
    s.dragTo(grab + QPoint(40, 0));
    // The right edge follows the mouse: 300 + 40 = 340, with Left unchanged at 10.
    EXPECT_EQ(d->width(), 340);
    EXPECT_EQ(d->x(), 10);
    ASSERT_GE(change.count(), 1); // from the resize
    EXPECT_EQ(change.last(), (QVariantList{10, 200, 340, 20}));
    s.dragTo(grab + QPoint(400, 0));
    // 300 + 400 = 700 is clamped to maxWidth 500.
    EXPECT_EQ(d->width(), 500);
    // Shrinking by less than 31 is applied only when it lands on minWidth.
    s.dragTo(grab + QPoint(180, 0)); // 480
    // 480 is only 20 below the current 500, so the bar keeps 500; 460 is 40 below and is applied.
    EXPECT_EQ(d->width(), 500);
    s.dragTo(grab + QPoint(160, 0)); // 460
    EXPECT_EQ(d->width(), 460);
    // Resizing mid-drag to 240 sets up a shrink that can only land on minWidth: 240 - 60 = 180
    // clamps to 218, a change of just 22.
    d->setGeometry(10, 200, 240, 20);
    s.dragTo(s.at(230, 10) - QPoint(60, 0)); // the new width clamps to 218
    EXPECT_EQ(d->width(), 218);
    QTest::mouseRelease(s.win(), Qt::LeftButton, {}, s.at(100, 10));
}

// With the left cut corner, dragging 50 pixels left widens the bar to 350 by moving Left to -40,
// so the right edge stays at 10 + 300 = 310.
TEST(Dragger, LeftCornerKeepsTheRightEdge) {
    Scene s(2);
    D* d = s.bar;
    const QPoint grab = s.at(5, 10);
    QTest::mousePress(s.win(), Qt::LeftButton, {}, grab);
    s.dragTo(grab - QPoint(50, 0));
    EXPECT_EQ(d->currentPointer(), 6);
    EXPECT_EQ(d->width(), 350);
    EXPECT_EQ(d->x() + d->width(), 310);
    QTest::mouseRelease(s.win(), Qt::LeftButton, {}, s.at(5, 10));
}

// x 100 is outside the resize zone, so the 250-pixel horizontal step is dropped while the 40-pixel
// vertical step moves Top from 200 to 240.
TEST(Dragger, APressAwayFromTheCornerMovesVerticallyOnly) {
    Scene s;
    D* d = s.bar;
    const QPoint grab = s.at(100, 10);
    QTest::mousePress(s.win(), Qt::LeftButton, {}, grab);
    s.dragTo(grab + QPoint(250, 40));
    EXPECT_EQ(d->width(), 300);
    EXPECT_EQ(d->y(), 240);
    EXPECT_EQ(d->currentPointer(), 7);
    // The release lands at window x 10 + 100 + 250 = 360, beyond the bar's right edge at 310.
    QTest::mouseRelease(s.win(), Qt::LeftButton, {}, grab + QPoint(250, 40));
    EXPECT_EQ(d->State(), 0); // released outside
}

// Lowering maxWidth to 218 narrows the bar before minWidth matches it. With no room to resize,
// even x 210 near the right end reports 7, and hovering sets State 2.
TEST(Dragger, AFixedWidthBarOnlyMovesUpAndDown) {
    Scene s;
    D* d = s.bar;
    d->setmaxWidth(218);
    d->setminWidth(218);
    EXPECT_EQ(d->width(), 218);
    QTest::mouseMove(s.win(), s.at(210, 10));
    EXPECT_EQ(d->currentPointer(), 7);
    EXPECT_EQ(d->State(), 2);
}

// With draggable off, the hover pointer is 1 and neither hover nor press changes State. Yet a
// release still emits ChangeSize once, CheckCurrentSize returns false without pulling an
// out-of-bounds geometry back, and a double click still emits DblClick.
TEST(Dragger, ABarThatIsNotDraggableStaysButReports) {
    Scene s;
    D* d = s.bar;
    d->setdraggable(false);
    QSignalSpy change(d, &D::ChangeSize), dbl(d, &D::DblClick);
    QTest::mouseMove(s.win(), s.at(100, 10));
    EXPECT_EQ(d->currentPointer(), 1);
    EXPECT_EQ(d->State(), 0);
    const QPoint grab = s.at(100, 10);
    QTest::mousePress(s.win(), Qt::LeftButton, {}, grab);
    EXPECT_EQ(d->State(), 0);
    s.dragTo(grab + QPoint(0, 60));
    EXPECT_EQ(d->y(), 200);
    QTest::mouseRelease(s.win(), Qt::LeftButton, {}, grab + QPoint(0, 60));
    EXPECT_EQ(change.count(), 1);
    d->setGeometry(10, 350, 600, 20); // out of bounds, yet left alone
    EXPECT_FALSE(d->CheckCurrentSize());
    EXPECT_EQ(d->y(), 350);
    QTest::mouseDClick(s.win(), Qt::LeftButton, {}, s.at(20, 10));
    EXPECT_EQ(dbl.count(), 1);
    // Painting sets the colour that currentTextColor reports, so the image is grabbed before each
    // colour check.
    grabImage(d);
    EXPECT_EQ(d->currentTextColor(), d->TextColorDisabled());
}

// Raising minWidth from 218 to 320 widens the 300-wide bar and emits ChangeSize twice, while
// raising minHeight to 250 moves Top from 200 and emits once. A minimum above its maximum is
// lowered to it (900 to 500), and a maximum below its minimum is raised to it (10 to 250).
TEST(Dragger, RaisingTheMinimumWidensTheBarAndReportsTwice) {
    Scene s;
    D* d = s.bar;
    QSignalSpy change(d, &D::ChangeSize);
    d->setminWidth(320);
    EXPECT_EQ(d->width(), 320);
    EXPECT_EQ(change.count(), 2);
    // The Top bounds move the bar the same way.
    change.clear();
    d->setminHeight(250);
    EXPECT_EQ(d->y(), 250);
    EXPECT_EQ(change.count(), 1);
    // A bound above its partner is brought back to it.
    d->setminWidth(900);
    EXPECT_EQ(d->minWidth(), 500);
    d->setmaxHeight(10);
    EXPECT_EQ(d->maxHeight(), 250);
}

// The caption uses TextColor at rest, TextColorOver while hovered and TextColorDown while pressed.
// A release over the bar returns it to hover, State 2, and leaving the bar returns it to State 0.
TEST(Dragger, HoverPressAndLeaveColourTheCaption) {
    Scene s;
    D* d = s.bar;
    grabImage(d);
    EXPECT_EQ(d->currentTextColor(), d->TextColor());
    QTest::mouseMove(s.win(), s.at(100, 10));
    EXPECT_EQ(d->State(), 2);
    grabImage(d);
    EXPECT_EQ(d->currentTextColor(), 0x00A0FFu);
    QTest::mousePress(s.win(), Qt::LeftButton, {}, s.at(100, 10));
    grabImage(d);
    EXPECT_EQ(d->currentTextColor(), 0x00EAFFu);
    QTest::mouseRelease(s.win(), Qt::LeftButton, {}, s.at(100, 10));
    EXPECT_EQ(d->State(), 2);
    QTest::mouseMove(s.win(), QPoint(650, 20));
    EXPECT_EQ(d->State(), 0);
}

TEST(Dragger, OutlineShapeAndGripArePaintedForTheCutCorner) {
    Scene s;
    D* d = s.bar;
    const QImage img = grabImage(d);
    const QColor outline = qc(0xC29484), back = qc(0xEFDED6), dots = qc(d->TextColor());
    // Bottom-right corner cut by 6: outline through (0,19), (293,19), (299,13), (299,0), (0,0).
    for (QPoint p : {QPoint(0, 0), QPoint(150, 0), QPoint(299, 0), QPoint(299, 13), QPoint(0, 19),
                     QPoint(293, 19), QPoint(296, 16), QPoint(0, 10)})
        EXPECT_EQ(img.pixelColor(p), outline) << p.x() << "," << p.y();
    // The pixel in the cut corner is outside the shape, while a point just inside the cut remains
    // in it.
    EXPECT_FALSE(d->shapeRegion().contains(QPoint(299, 19)));
    EXPECT_TRUE(d->shapeRegion().contains(QPoint(290, 10)));
    // The grip lies before the caption at the right: dots on even columns of even rows,
    // from 4 to 15, starting at MarginLeft (2).
    const int cw = qRound(QFontMetricsF(d->captionFont(), d).horizontalAdvance("Tirer"));
    // gripEnd takes 10, the caption's advance and 5 from the 300-pixel width; with a 25-pixel
    // caption it would be 260.
    const int gripEnd = 300 - 10 - cw - 5;
    EXPECT_EQ(img.pixelColor(2, 4), dots);
    EXPECT_EQ(img.pixelColor(3, 4), back);
    EXPECT_EQ(img.pixelColor(2, 5), back);
    EXPECT_EQ(img.pixelColor(100, 14), dots);
    EXPECT_EQ(img.pixelColor(100, 16), back);
    // Row 2 lies above the first dotted row, 4.
    EXPECT_EQ(img.pixelColor(100, 2), back);
    EXPECT_EQ(img.pixelColor(1, 4), back); // left of MarginLeft
    // Clearing bit 0 of gripEnd - 1 gives the last even column before gripEnd (258 when gripEnd is
    // 260), and the next even column is already background.
    const int lastDot = (gripEnd - 1) & ~1;
    EXPECT_EQ(img.pixelColor(lastDot, 8), dots);
    EXPECT_EQ(img.pixelColor(lastDot + 2, 8), back);
}

TEST(Dragger, EmptyCaptionFillsTheShapeWithTheGrip) {
    Scene s;
    D* d = s.bar;
    d->setCaption(QString());
    const QImage img = grabImage(d);
    const QColor dots = qc(d->TextColor()), back = qc(0xEFDED6);
    // With no caption the grip runs the whole width, with dots at x 6 and 294 of row 6.
    EXPECT_EQ(img.pixelColor(6, 6), dots);
    EXPECT_EQ(img.pixelColor(294, 6), dots);
    EXPECT_EQ(img.pixelColor(4, 6), back); // within MarginTop of the shape's edge
    EXPECT_EQ(img.pixelColor(296, 6), back);
    // Centred caption wider than the bar: no grip at all.
    d->setCaption(QStringLiteral("Tirer vers le haut ou vers le bas pour agrandir la liste "
                                 "des résultats de la recherche en cours"));
    d->settextPosition(2);
    const QImage wide = grabImage(d);
    // Every even column of row 16 from 2 to 288 is checked for a dot.
    for (int x = 2; x < 290; x += 2)
        EXPECT_NE(wide.pixelColor(x, 16), dots) << x;
}

TEST(Dragger, AnUnknownCornerShowsNothing) {
    Scene s;
    D* d = s.bar;
    d->setCornerPosition(9);
    // Corner 9 is stored as given but yields an empty shape, a mask without the bar's middle, and
    // no outline.
    EXPECT_EQ(d->CornerPosition(), 9);
    EXPECT_TRUE(d->shapeRegion().isEmpty());
    EXPECT_FALSE(d->mask().contains(QPoint(100, 10)));
    EXPECT_TRUE(d->outlinePolygon().isEmpty());
}

TEST(Dragger, RoundedCornerJoinsAnEllipseToTheShape) {
    Scene s;
    D* d = s.bar;
    // The default style cuts the corner and leaves (298, 18) out. Style 0 joins an ellipse, so
    // (297, 17) is in, while (300, 20), past the 300x20 bar, stays out.
    EXPECT_FALSE(d->shapeRegion().contains(QPoint(298, 18)));
    d->setCornerStyle(0);
    EXPECT_TRUE(d->shapeRegion().contains(QPoint(297, 17)));
    EXPECT_FALSE(d->shapeRegion().contains(QPoint(300, 20)));
    d->setCornerWidth(-3); // not stored
    // A negative width keeps the default of 6.
    EXPECT_EQ(d->CornerWidth(), 6);
}

// An empty bag yields the defaults, and writing them stores only borderstyle. A second write lists
// every key the bag set except enabled.
TEST(Dragger, LayoutDefaultsAndRoundTrip) {
    Scene s;
    D* d = s.bar;
    host::PropertyBag empty;
    d->ReadProperties(empty);
    EXPECT_EQ(d->Caption(), QStringLiteral("Tirer"));
    EXPECT_EQ(d->CornerPosition(), 3);
    EXPECT_EQ(d->maxWidth(), 2000);
    EXPECT_TRUE(d->draggable());
    host::PropertyBag written;
    d->WriteProperties(written);
    EXPECT_EQ(written.keys(), QStringList({"borderstyle"})); // always written

    host::PropertyBag bag;
    bag.write(QStringLiteral("BarText"), QString());
    bag.write(QStringLiteral("Draggable"), false);
    bag.write(QStringLiteral("CornerPos"), 1);
    bag.write(QStringLiteral("TextPos"), 0);
    bag.write(QStringLiteral("MinWidth"), 218);
    bag.write(QStringLiteral("BorderStyle"), 0);
    bag.write(QStringLiteral("MarginLeft"), 1);
    bag.write(QStringLiteral("Enabled"), false);
    d->ReadProperties(bag);
    EXPECT_EQ(d->Caption(), QString());
    EXPECT_FALSE(d->draggable());
    EXPECT_EQ(d->CornerPosition(), 1);
    EXPECT_EQ(d->textPosition(), 0);
    EXPECT_EQ(d->minWidth(), 218);
    EXPECT_EQ(d->BorderStyle(), 0);
    host::PropertyBag again;
    d->WriteProperties(again);
    // keys() reports names in lower case, whatever case they were written in.
    QStringList expected = bag.keys();
    expected.removeAll(QStringLiteral("enabled")); // read, never written
    EXPECT_EQ(again.keys(), expected);

    // Invalid margins and border styles are dropped.
    d->setMarginText(0);
    d->setBorderStyle(3);
    // MarginText 0 is refused and 5 remains; BorderStyle 3 is refused and the 0 read from the bag
    // remains.
    EXPECT_EQ(d->MarginText(), 5);
    EXPECT_EQ(d->BorderStyle(), 0);
}
