/*
 * Tests of tlmArrow drawn inside a tlmSimpleButton: the points built for each shape type, which
 * pixels take the shape, border and shadow colours by light origin and border size, the colours
 * chosen by state and Enabled, how the state passes between arrow and button, mouse and CallClick
 * behaviour, and the order properties are read from a bag. Each test builds a Scene, sets the
 * arrow's properties, then either grabs the button's image cropped to the arrow's rectangle and
 * checks pixel colours, or counts spied signals.
 */
#include "controls/tlmarrow.h"
#include "controls/tlmsimplebutton.h"

#include "host/colors.h"
#include "host/propertybag.h"
#include "host/services.h"
#include "support/testing.h"

#include <QApplication>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using testing_support::grabImage;

namespace {

// Each ColorRef is paired with the QColor on the next line that the tests expect its pixels to
// show, so a grabbed pixel is compared with a Qt colour directly.
constexpr host::ColorRef kShape = 0x0000FF, kBorder = 0xFF0000, kShadow = 0x00FF00;
const QColor shapeQ = Qt::red, borderQ = Qt::blue, shadowQ = Qt::green;

// A white window holding a button that holds an arrow.
struct Scene {
    // The window parents the line edit, the button and the arrow, so destroying the Scene deletes
    // them all.
    QWidget window;
    tlmSimpleButton* button;
    tlmArrow* arrow;
    // By default an 11 x 11 arrow at (20, 5) in the button; the button's back colours are all
    // white and its border 0, so any non-white pixel in the crop is the arrow's ink.
    explicit Scene(QSize arrowSize = QSize(11, 11), QPoint at = QPoint(20, 5)) {
        window.resize(200, 100);
        window.setAutoFillBackground(true);
        QPalette pal = window.palette();
        pal.setColor(QPalette::Window, Qt::white);
        window.setPalette(pal);
        // A second widget to hold the focus (given below), so no test starts with the focus on the
        // button.
        auto* text = new QLineEdit(&window);
        text->setGeometry(10, 70, 100, 20);
        button = new tlmSimpleButton(&window);
        button->setGeometry(10, 10, 60, 30);
        button->setBackColor(0xFFFFFF);
        button->setBackColorOver(0xFFFFFF);
        button->setBackColorDown(0xFFFFFF);
        button->setBorderSize(0);
        arrow = new tlmArrow(button);
        arrow->setGeometry(QRect(at, arrowSize));
        window.show();
        QApplication::setActiveWindow(&window);
        // Pixels are grabbed only once the window is exposed, so the images hold painted content.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
        text->setFocus();
        // The mouse is parked far from the button so that no test starts with the arrow hovered
        // (state 2).
        QTest::mouseMove(window.windowHandle(), QPoint(190, 90));
    }
    // The arrow is the button's child, so its geometry is in the button's coordinates: the crop's
    // pixel (0, 0) is the arrow's top-left corner.
    QImage arrowImage() { return grabImage(button).copy(arrow->geometry()); }
    QWindow* win() { return window.windowHandle(); }
    // QTest mouse events go to the window handle, so arrow-local points are mapped to window
    // coordinates.
    QPoint onArrow(int x, int y) { return arrow->mapTo(&window, QPoint(x, y)); }
};

// Sets the four state variants of each colour family, counting from each family's Normal slot, so
// the colours seen no longer depend on state or Enabled.
void colourIt(tlmArrow* a) {
    for (int col = 0; col < 4; ++col) {
        a->setColor(static_cast<tlmArrow::ColorSlot>(tlmArrow::ShapeNormal + col), kShape);
        a->setColor(static_cast<tlmArrow::ColorSlot>(tlmArrow::BorderNormal + col), kBorder);
        a->setColor(static_cast<tlmArrow::ColorSlot>(tlmArrow::ShadowNormal + col), kShadow);
    }
}

// The first painted (not white) pixel met walking from `from` in steps of `step`.
QColor firstInk(const QImage& img, QPoint from, QPoint step) {
    // Walks until it leaves the image; with only white met it returns an invalid QColor, which
    // matches no expected colour.
    for (QPoint p = from; img.rect().contains(p); p += step) {
        if (img.pixelColor(p) != QColor(Qt::white))
            return img.pixelColor(p);
    }
    return QColor();
}

} // namespace

// In a 9 x 5 rectangle type 0 points left (tip at (0, 2), base one column past the right edge,
// from -1 to 5), 1 up, 2 right, 3 down.
TEST(Arrow, ShapePointsPerType) {
    Scene s(QSize(9, 5));
    tlmArrow* a = s.arrow;
    const struct {
        int type;
        QPolygon points;
    } cases[] = {
        {0, QPolygon({{9, -1}, {0, 2}, {9, 5}})},
        {1, QPolygon({{0, 4}, {4, 0}, {8, 4}})},
        {2, QPolygon({{0, 0}, {8, 2}, {0, 4}})},
        {3, QPolygon({{0, 0}, {4, 4}, {8, 0}})},
    };
    for (const auto& c : cases) {
        a->setShapeType(c.type);
        EXPECT_EQ(a->shapePoints(), c.points) << c.type;
    }
    // An unknown type keeps the points last built.
    a->setShapeType(7);
    EXPECT_EQ(a->shapePoints(), cases[3].points);
}

// Type 3 over 9 x 5: the whole top row is filled, the single apex pixel at (4, 4), and the corners
// of row 1 stay white.
TEST(Arrow, TheKeywordBoxArrowPaintsASolidDownTriangle) {
    Scene s(QSize(9, 5));
    tlmArrow* a = s.arrow;
    a->setShapeType(3);
    a->setShapeColor(0x7D4123);
    const QImage img = s.arrowImage();
    const QColor c = host::toQColor(0x7D4123);
    for (int x = 0; x < 9; ++x)
        EXPECT_EQ(img.pixelColor(x, 0), c) << x;
    EXPECT_EQ(img.pixelColor(4, 4), c);
    EXPECT_EQ(img.pixelColor(3, 4), QColor(Qt::white));
    EXPECT_EQ(img.pixelColor(5, 4), QColor(Qt::white));
    EXPECT_EQ(img.pixelColor(0, 1), QColor(Qt::white));
    EXPECT_EQ(img.pixelColor(8, 1), QColor(Qt::white));
    EXPECT_EQ(img.pixelColor(4, 2), c);
}

TEST(Arrow, LightEdgeByShapeAndLightOrigin) {
    // Which of the two slanted edges takes the shadow colour; the other is dark.
    enum Edge { Upper, Lower, Left, Right };
    // Indexed [type][origin]; the row comments name the direction the shape points.
    const Edge table[4][4] = {
        {Upper, Upper, Lower, Lower}, // left
        {Right, Left, Right, Left},   // up
        {Upper, Upper, Lower, Lower}, // right
        {Right, Left, Right, Left},   // down
    };
    for (int type = 0; type < 4; ++type) {
        for (int origin = 0; origin < 4; ++origin) {
            // Border 0 has no edges, so both scans meet the shape colour; 1 and 3 check thin and
            // thick edges.
            for (int border : {0, 1, 3}) {
                SCOPED_TRACE(testing::Message()
                             << "type " << type << " origin " << origin << " border " << border);
                // A fresh default 11 x 11 Scene for each of the 48 combinations, so no colour or
                // shape is carried over.
                Scene s;
                tlmArrow* a = s.arrow;
                colourIt(a);
                a->setShapeType(type);
                a->setLightOrigin(origin);
                a->setBorderSize(border);
                const QImage img = s.arrowImage();
                QColor first, second; // upper/left edge, lower/right edge
                // Even types point left or right, their slanted edges above and below, so column 5
                // is scanned from the top and from the bottom; odd types scan row 5 from the left
                // and from the right.
                if (type % 2 == 0) {
                    first = firstInk(img, QPoint(5, 0), QPoint(0, 1));
                    second = firstInk(img, QPoint(5, 10), QPoint(0, -1));
                } else {
                    first = firstInk(img, QPoint(0, 5), QPoint(1, 0));
                    second = firstInk(img, QPoint(10, 5), QPoint(-1, 0));
                }
                if (border == 0) {
                    EXPECT_EQ(first, shapeQ);
                    EXPECT_EQ(second, shapeQ);
                    continue;
                }
                const Edge lit = table[type][origin];
                // Upper and Left are what the first scan meets; the second scan then sees the
                // other colour.
                const bool firstLit = lit == Upper || lit == Left;
                EXPECT_EQ(first, firstLit ? shadowQ : borderQ);
                EXPECT_EQ(second, firstLit ? borderQ : shadowQ);
            }
        }
    }
}

// In the default 11 x 11 rectangle the base of type 0 is column 10, of type 2 column 0, of type 3
// row 0, and each is drawn in the border colour.
TEST(Arrow, BaseEdgeIsDarkAndTheLeftArrowsBaseIsOnTheLastColumn) {
    Scene s;
    tlmArrow* a = s.arrow;
    colourIt(a);
    a->setBorderSize(1);
    a->setShapeType(0);
    QImage img = s.arrowImage();
    EXPECT_EQ(img.pixelColor(10, 5), borderQ);
    a->setShapeType(2);
    img = s.arrowImage();
    EXPECT_EQ(img.pixelColor(0, 5), borderQ);
    a->setShapeType(3);
    img = s.arrowImage();
    EXPECT_EQ(img.pixelColor(5, 0), borderQ);
}

// Type 4, a 12 x 10 box, hovered (state 2) with light origin 3, which lights the bottom and right
// edges; the fill ignores the hover colour.
TEST(Arrow, BoxUsesTheNormalColoursButTheRightLightEdgeFollowsTheState) {
    Scene s(QSize(12, 10));
    tlmArrow* a = s.arrow;
    a->setShapeType(4);
    a->setShapeColor(0x0000FF);
    a->setShapeColorOver(0x00FFFF);
    a->setBorderColor(0xFF0000);
    a->setShadowColor(0x00FF00);
    a->setShadowColorOver(0xFF00FF);
    a->setState(2);
    a->setLightOrigin(3);
    QImage img = s.arrowImage();
    EXPECT_EQ(img.pixelColor(5, 5), QColor(Qt::red));      // normal fill while hovered
    EXPECT_EQ(img.pixelColor(5, 9), QColor(Qt::green));    // bottom light edge
    EXPECT_EQ(img.pixelColor(11, 5), QColor(Qt::magenta)); // right edge: the state's shadow
    EXPECT_EQ(img.pixelColor(0, 5), QColor(Qt::blue));     // left: the outline
    // Origin 0 lights the top and left edges instead, and the right edge becomes outline.
    a->setLightOrigin(0);
    img = s.arrowImage();
    EXPECT_EQ(img.pixelColor(5, 0), QColor(Qt::green));
    EXPECT_EQ(img.pixelColor(0, 5), QColor(Qt::green));
    EXPECT_EQ(img.pixelColor(11, 5), QColor(Qt::blue));
}

// State 0 takes the normal colour, 2 the hover one, 1 the pressed one; state 9 leaves the pressed
// colour in place, and Enabled false takes the disabled colour over any state.
TEST(Arrow, StateColoursFollowTheState) {
    Scene s;
    tlmArrow* a = s.arrow;
    a->setShapeColor(0x000001);
    a->setShapeColorOver(0x000002);
    a->setShapeColorDown(0x000003);
    a->setShapeColorDisabled(0x000004);
    EXPECT_EQ(a->currentShapeColor(), 0x000001u);
    a->setState(2);
    EXPECT_EQ(a->currentShapeColor(), 0x000002u);
    a->setState(1);
    EXPECT_EQ(a->currentShapeColor(), 0x000003u);
    a->setState(9);
    EXPECT_EQ(a->currentShapeColor(), 0x000003u);
    a->setEnabled(false);
    EXPECT_EQ(a->currentShapeColor(), 0x000004u);
}

// The state set on the arrow reaches the button, and the button's echo back raises no second
// "State" change on the arrow.
TEST(Arrow, StateGoesToTheButtonAndBackOnce) {
    Scene s;
    QSignalSpy arrowChanges(s.arrow, &tlmControl::propertyChanged);
    s.arrow->setState(2);
    EXPECT_EQ(s.button->State(), 2);
    EXPECT_EQ(s.arrow->State(), 2);
    int stateMarks = 0;
    for (const auto& args : arrowChanges)
        stateMarks += args.at(0).toString() == QStringLiteral("State");
    EXPECT_EQ(stateMarks, 1);
    // The button's own state also flows down to the arrow.
    s.button->setState(1);
    EXPECT_EQ(s.arrow->State(), 1);
}

// The arrow's state is not pushed into a disabled button, which stays at 0.
TEST(Arrow, ADisabledButtonDoesNotTakeTheArrowsState) {
    Scene s;
    s.button->setEnabled(false);
    EXPECT_FALSE(s.arrow->Enabled()); // the button passes its Enabled on
    s.arrow->setEnabled(true);
    s.arrow->setState(2);
    EXPECT_EQ(s.button->State(), 0);
}

// Hovering gives both state 2; a left press gives both state 1 and one MouseDown.
TEST(Arrow, PressGivesTheButtonThePressedLook) {
    Scene s;
    QSignalSpy down(s.arrow, &tlmArrow::MouseDown);
    QTest::mouseMove(s.win(), s.onArrow(5, 5));
    EXPECT_EQ(s.arrow->State(), 2);
    EXPECT_EQ(s.button->State(), 2);
    QTest::mousePress(s.win(), Qt::LeftButton, {}, s.onArrow(5, 5));
    EXPECT_EQ(s.arrow->State(), 1);
    EXPECT_EQ(s.button->State(), 1);
    EXPECT_EQ(down.count(), 1);
}

// Dragging off the pressed arrow drops its state to 0, yet the left release there still raises one
// MouseUp and one Click.
TEST(Arrow, LeftReleaseClicksWhereverItIsRightReleaseNever) {
    Scene s;
    QSignalSpy click(s.arrow, &tlmArrow::Click), up(s.arrow, &tlmArrow::MouseUp);
    QTest::mouseMove(s.win(), s.onArrow(5, 5));
    QTest::mousePress(s.win(), Qt::LeftButton, {}, s.onArrow(5, 5));
    QTest::mouseMove(s.win(), s.onArrow(40, 40));
    EXPECT_EQ(s.arrow->State(), 0);
    QTest::mouseRelease(s.win(), Qt::LeftButton, {}, s.onArrow(40, 40));
    EXPECT_EQ(s.arrow->State(), 0);
    EXPECT_EQ(up.count(), 1);
    EXPECT_EQ(click.count(), 1);

    // A right click raises neither signal and leaves the hover state, the mouse being on the
    // arrow.
    QTest::mouseMove(s.win(), s.onArrow(5, 5));
    QTest::mouseClick(s.win(), Qt::RightButton, {}, s.onArrow(5, 5));
    EXPECT_EQ(up.count(), 1);
    EXPECT_EQ(click.count(), 1);
    EXPECT_EQ(s.arrow->State(), 2);
}

TEST(Arrow, CallClickPressesAndAnswersFalseWhenHiddenOrDisabled) {
    // The manual clock stands in for the host clock, so CallClick's 100-tick press is measured
    // without a real wait.
    host::ManualClock clock;
    host::ServiceOverride<host::Clock> useClock(clock);
    Scene s;
    QSignalSpy click(s.arrow, &tlmArrow::Click);
    const qint64 t0 = clock.tickCount();
    EXPECT_TRUE(s.arrow->CallClick());
    EXPECT_EQ(clock.tickCount() - t0, 100);
    EXPECT_EQ(click.count(), 1);
    // After CallClick the arrow is back to state 0; disabled or hidden it answers false and raises
    // no Click.
    EXPECT_EQ(s.arrow->State(), 0);
    s.arrow->setEnabled(false);
    EXPECT_FALSE(s.arrow->CallClick());
    s.arrow->setEnabled(true);
    s.arrow->hide();
    EXPECT_FALSE(s.arrow->CallClick());
    EXPECT_EQ(click.count(), 1);
}

// Disabling raises a single property change, and the next grab, which paints, shows the disabled
// colour in the top row of the down triangle.
TEST(Arrow, DisablingShowsAtTheNextRepaintNotAtOnce) {
    Scene s;
    tlmArrow* a = s.arrow;
    a->setShapeType(3);
    a->setShapeColor(0x0000FF);
    a->setShapeColorDisabled(0x00FF00);
    QSignalSpy changed(a, &tlmControl::propertyChanged);
    a->setEnabled(false);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(s.arrowImage().pixelColor(5, 0), QColor(Qt::green));
}

TEST(Arrow, LayoutOrderAndDefaults) {
    Scene s;
    host::PropertyBag bag;
    bag.write(QStringLiteral("ShapeType"), 3);
    bag.write(QStringLiteral("ShapeColor"), 0x7D4123);
    bag.clearReadLog();
    // Only two keys are in the bag, yet the log lists every property in its fixed order, in lower
    // case.
    s.arrow->ReadProperties(bag);
    const QStringList expected = {"shapetype",
                                  "bordercolor",
                                  "bordercolordisabled",
                                  "bordercolorover",
                                  "bordercolordown",
                                  "shadowcolor",
                                  "shadowcolordisabled",
                                  "shadowcolorover",
                                  "shadowcolordown",
                                  "shapecolor",
                                  "shapecolordisabled",
                                  "shapecolorover",
                                  "shapecolordown",
                                  "enabled",
                                  "state",
                                  "showtips",
                                  "bordersize",
                                  "lightorigin"};
    EXPECT_EQ(bag.readLog(), expected);
    // Keys missing from the bag take their defaults: type 3 over 11 x 11 spans (0, 0), (5, 10),
    // (10, 0).
    EXPECT_EQ(s.arrow->shapePoints(), QPolygon({{0, 0}, {5, 10}, {10, 0}}));
    EXPECT_EQ(s.arrow->currentShapeColor(), 0x7D4123u);
    host::PropertyBag out;
    s.arrow->WriteProperties(out);
    // Writing gives back only the two properties that differ from their defaults.
    EXPECT_EQ(out.keys(), QStringList({"shapecolor", "shapetype"}));
}
