/*
 * Tests of tlmBmpArrow, which paints a picture in two colours, a shape colour for the dark or
 * coloured pixels and a back colour for the white ones, picked by state and Enabled, and a red
 * diagonal when it has no picture. The Scene puts the arrow straight in a window and gives each
 * colour slot its own colour from slotColor, so a grabbed pixel names its slot. The tests cover
 * the state colour pairs, stretching and flips, shrinking, the order of mouse signals, CallClick
 * under a manual clock, tool tips from the tag, and the bag's defaults, read order and round trip.
 */
#include "controls/tlmbmparrow.h"

#include "host/colors.h"
#include "host/form.h"
#include "host/propertybag.h"
#include "host/services.h"
#include "support/testing.h"

#include <QApplication>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using testing_support::grabImage;
using A = tlmBmpArrow;

namespace {

QColor qc(host::ColorRef c) {
    return host::toQColor(c);
}

// A picture from rows of characters: '#' black, '.' white, 'r' red.
QPixmap picture(const QStringList& rows) {
    // The width is taken from the first row, so all rows are expected to be the same length; any
    // character but '#' and 'r' gives white.
    QImage img(static_cast<int>(rows.first().size()), static_cast<int>(rows.size()),
               QImage::Format_RGB32);
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QChar c = rows[y][x];
            img.setPixelColor(x, y, c == '#' ? Qt::black : c == 'r' ? Qt::red : Qt::white);
        }
    return QPixmap::fromImage(img);
}

// Each colour slot its own colour, so that a grabbed pixel names its slot.
host::ColorRef slotColor(int slot) {
    // For example slot 0 gives rgb(30, 220, 0) and slot 1 rgb(55, 200, 53).
    return host::rgb(30 + slot * 25, 220 - slot * 20, (slot * 53) % 256);
}

struct Scene {
    QWidget window;
    QLineEdit* text;
    A* arrow;
    // A 14 x 12 arrow at (20, 10); as in the other Scene, the line edit takes the focus and the
    // mouse is parked away so the arrow starts at state 0.
    explicit Scene(QSize size = QSize(14, 12)) {
        window.resize(200, 100);
        text = new QLineEdit(&window);
        text->setGeometry(10, 70, 100, 20);
        arrow = new A(&window);
        arrow->setGeometry(QRect(QPoint(20, 10), size));
        for (int s = 0; s < A::ColorSlotCount; ++s)
            arrow->setColor(static_cast<A::ColorSlot>(s), slotColor(s));
        window.show();
        QApplication::setActiveWindow(&window);
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
        text->setFocus();
        QTest::mouseMove(window.windowHandle(), QPoint(190, 90));
    }
    QWindow* win() { return window.windowHandle(); }
    QPoint at(int x, int y) { return arrow->mapTo(&window, QPoint(x, y)); }
};

} // namespace

// The diagonal runs from (0, 0) to (13, 11) through (7, 6); the opposite corners keep BackNormal.
TEST(BmpArrow, WithoutAPictureARedDiagonalCrossesTheBackColour) {
    Scene s;
    const QImage img = grabImage(s.arrow);
    const QColor red = qc(0x0000FF);
    EXPECT_EQ(img.pixelColor(0, 0), red);
    EXPECT_EQ(img.pixelColor(13, 11), red);
    EXPECT_EQ(img.pixelColor(7, 6), red);
    EXPECT_EQ(img.pixelColor(13, 0), qc(slotColor(A::BackNormal)));
    EXPECT_EQ(img.pixelColor(0, 11), qc(slotColor(A::BackNormal)));
}

TEST(BmpArrow, EveryStatePaintsItsPairOfColours) {
    Scene s;
    A* a = s.arrow;
    // Left half black (shape), right half white (back).
    a->setPicture(picture({"#.", "#."}));
    // Each case sets Enabled and state, then both are reset so the next case starts from enabled
    // state 0.
    struct Case {
        bool enabled;
        int state;
        A::ColorSlot shape, back;
    };
    const Case cases[] = {
        {true, 0, A::ShapeNormal, A::BackNormal},
        {true, 2, A::ShapeOverSlot, A::BackOverSlot},
        {true, 1, A::ShapeDownSlot, A::BackDownSlot},
        {false, 0, A::ShapeDisabledSlot, A::BackDisabledSlot},
    };
    for (const Case& c : cases) {
        a->setEnabled(c.enabled);
        a->setState(c.state);
        const QImage img = grabImage(a);
        // The 2 x 2 picture is stretched over 14 x 12: column 2 lies in its black left half,
        // column 11 in its white right half.
        EXPECT_EQ(img.pixelColor(2, 5), qc(slotColor(c.shape))) << c.state << c.enabled;
        EXPECT_EQ(img.pixelColor(11, 5), qc(slotColor(c.back))) << c.state << c.enabled;
        a->setEnabled(true);
        a->setState(0);
    }
}

TEST(BmpArrow, PictureIsStretchedAndMirrored) {
    Scene s(QSize(8, 6));
    A* a = s.arrow;
    const QColor shape = qc(slotColor(A::ShapeNormal)), back = qc(slotColor(A::BackNormal));
    // Top-left quarter black: a 2 x 2 picture stretched over 8 x 6.
    a->setPicture(picture({"#.", ".."}));
    struct Case {
        bool flipH, flipV;
        QPoint dark; // the quarter that shows the shape colour
    };
    const Case cases[] = {
        {false, false, {1, 1}},
        {true, false, {6, 1}},
        {false, true, {1, 4}},
        {true, true, {6, 4}}, // both flips: half a turn
    };
    // A horizontal flip moves the dark quarter to the right, a vertical one to the bottom.
    for (const Case& c : cases) {
        a->setFlipHorizontal(c.flipH);
        a->setFlipVertical(c.flipV);
        const QImage img = grabImage(a);
        for (const QPoint& p : {QPoint(1, 1), QPoint(6, 1), QPoint(1, 4), QPoint(6, 4)})
            EXPECT_EQ(img.pixelColor(p), p == c.dark ? shape : back)
                << c.flipH << c.flipV << p.x() << "," << p.y();
        // The stretched quarter fills exactly half the width and half the height.
        EXPECT_EQ(img.pixelColor(c.dark.x() < 4 ? 3 : 4, c.dark.y() < 3 ? 2 : 3), shape);
        EXPECT_EQ(img.pixelColor(c.dark.x() < 4 ? 4 : 3, c.dark.y() < 3 ? 2 : 3), back);
    }
}

TEST(BmpArrow, ShrinkingKeepsDarkPixelsAndColoursCountAsShape) {
    Scene s(QSize(2, 1));
    A* a = s.arrow;
    const QColor shape = qc(slotColor(A::ShapeNormal)), back = qc(slotColor(A::BackNormal));
    // Four pixels shrunk into two: the black one still shows as shape in pixel 0 rather than being
    // blended away.
    a->setPicture(picture({"#..."}));
    QImage img = grabImage(a);
    EXPECT_EQ(img.pixelColor(0, 0), shape);
    EXPECT_EQ(img.pixelColor(1, 0), back);
    // A colour picture: only white is background.
    a->setPicture(picture({"..r."}));
    img = grabImage(a);
    EXPECT_EQ(img.pixelColor(0, 0), back);
    EXPECT_EQ(img.pixelColor(1, 0), shape);
}

TEST(BmpArrow, HoverPressAndLeftReleaseRaiseMouseUpThenClick) {
    Scene s;
    A* a = s.arrow;
    QStringList order;
    QObject::connect(a, &A::MouseUp, [&] { order << "up"; });
    QObject::connect(a, &A::Click, [&] { order << "click"; });
    QSignalSpy down(a, &A::MouseDown);
    QTest::mouseMove(s.win(), s.at(5, 5));
    EXPECT_EQ(a->State(), 2);
    EXPECT_EQ(grabImage(a).pixelColor(13, 0), qc(slotColor(A::BackOverSlot)));
    QTest::mousePress(s.win(), Qt::LeftButton, {}, s.at(5, 5));
    EXPECT_EQ(a->State(), 1);
    ASSERT_EQ(down.count(), 1);
    // The left press gives MouseDown a first argument of 1.
    EXPECT_EQ(down.at(0).at(0).toInt(), 1);
    // A release inside returns to the hover state 2, MouseUp raised before Click; leaving then
    // resets the state to 0.
    QTest::mouseRelease(s.win(), Qt::LeftButton, {}, s.at(5, 5));
    EXPECT_EQ(a->State(), 2);
    EXPECT_EQ(order, QStringList({"up", "click"}));
    QTest::mouseMove(s.win(), s.at(100, 40));
    EXPECT_EQ(a->State(), 0);
}

TEST(BmpArrow, RightReleaseOrReleaseOutsideRaisesNothing) {
    Scene s;
    A* a = s.arrow;
    QSignalSpy up(a, &A::MouseUp), click(a, &A::Click), down(a, &A::MouseDown);
    QTest::mouseMove(s.win(), s.at(5, 5));
    QTest::mousePress(s.win(), Qt::RightButton, {}, s.at(5, 5));
    // A right press also presses and raises MouseDown, but its release raises neither MouseUp nor
    // Click.
    EXPECT_EQ(a->State(), 1); // any button presses
    EXPECT_EQ(down.count(), 1);
    QTest::mouseRelease(s.win(), Qt::RightButton, {}, s.at(5, 5));
    EXPECT_EQ(a->State(), 2);
    EXPECT_EQ(up.count(), 0);
    EXPECT_EQ(click.count(), 0);

    // A left press dragged out drops the state to 0, and the release outside raises nothing.
    QTest::mousePress(s.win(), Qt::LeftButton, {}, s.at(5, 5));
    QTest::mouseMove(s.win(), s.at(60, 40));
    EXPECT_EQ(a->State(), 0);
    QTest::mouseRelease(s.win(), Qt::LeftButton, {}, s.at(60, 40));
    EXPECT_EQ(a->State(), 0);
    EXPECT_EQ(up.count(), 0);
    EXPECT_EQ(click.count(), 0);
}

TEST(BmpArrow, DisablingKeepsTheStoredStateAndComesBackInNormalColours) {
    Scene s;
    A* a = s.arrow;
    // The stored state 2 survives disabling; once enabled again it paints in the normal colours
    // until the next state change.
    a->setState(2);
    a->setEnabled(false);
    EXPECT_EQ(a->State(), 2);
    EXPECT_EQ(grabImage(a).pixelColor(13, 0), qc(slotColor(A::BackDisabledSlot)));
    a->setEnabled(true);
    EXPECT_EQ(a->State(), 2);
    EXPECT_EQ(grabImage(a).pixelColor(13, 0), qc(slotColor(A::BackNormal)));
    // Until the state next changes.
    a->setState(1);
    EXPECT_EQ(grabImage(a).pixelColor(13, 0), qc(slotColor(A::BackDownSlot)));
}

TEST(BmpArrow, CallClickPressesForAMomentAndClicks) {
    Scene s;
    A* a = s.arrow;
    host::ManualClock clock;
    host::ServiceOverride<host::Clock> useClock(clock);
    QSignalSpy click(a, &A::Click);
    QList<int> states;
    // Records each "State" change, showing CallClick's press as state 1 followed by a return to 0.
    QObject::connect(a, &A::propertyChanged, [&](const QString& name) {
        if (name == QLatin1String("State"))
            states << a->State();
    });
    const qint64 before = clock.tickCount();
    EXPECT_TRUE(a->CallClick());
    EXPECT_EQ(clock.tickCount() - before, 100);
    EXPECT_EQ(states, QList<int>({1, 0}));
    EXPECT_EQ(click.count(), 1);

    a->setEnabled(false);
    // Disabled or hidden, CallClick answers false and raises no Click, so the count stays 1.
    EXPECT_FALSE(a->CallClick());
    a->setEnabled(true);
    a->hide();
    EXPECT_FALSE(a->CallClick());
    EXPECT_EQ(click.count(), 1);
}

TEST(BmpArrow, ShowTipsCopiesTheTag) {
    Scene s;
    A* a = s.arrow;
    host::setTag(a, QStringLiteral("Revenir au document précédent"));
    // While ShowTips is on the tool tip is the tag's text; off, it is empty.
    a->setShowTips(true);
    EXPECT_EQ(host::toolTipText(a), QStringLiteral("Revenir au document précédent"));
    a->setShowTips(false);
    EXPECT_EQ(host::toolTipText(a), QString());
}

TEST(BmpArrow, LayoutDefaultsReadOrderAndRoundTrip) {
    Scene s;
    A* a = s.arrow;
    host::PropertyBag empty;
    // An empty bag leaves every property at its default, with no picture.
    a->ReadProperties(empty);
    EXPECT_EQ(a->ShapeColor(), 0xC0C0C0u);
    EXPECT_EQ(a->ShapeColorOver(), 0xE0E0E0u);
    EXPECT_EQ(a->BackColorDown(), 0x808080u);
    EXPECT_EQ(a->BackColorDisabled(), 0xC0D0E0u);
    EXPECT_TRUE(a->Enabled());
    EXPECT_TRUE(a->ShowTips());
    EXPECT_FALSE(a->picture().has_value());
    host::PropertyBag written;
    a->WriteProperties(written);
    // A control still at its defaults writes nothing.
    EXPECT_TRUE(written.isEmpty()) << written.toText().toStdString();

    // The history arrow of the main window.
    host::PropertyBag bag;
    bag.write(QStringLiteral("fliphorizontal"), true);
    bag.write(QStringLiteral("ShapeColor"), 0xD5B6A8u);
    bag.write(QStringLiteral("ShapeColorDisabled"), 0x7D4123u);
    bag.write(QStringLiteral("ShapeColorOver"), 0x00A0FFu);
    bag.write(QStringLiteral("ShapeColorDown"), 0x00EAFFu);
    for (const char* k : {"BackColor", "BackColorDisabled", "BackColorOver", "BackColorDown"})
        bag.write(QLatin1String(k), 0x2D1405u);
    bag.write(QStringLiteral("State"), 2);
    bag.write(QStringLiteral("Enabled"), false);
    bag.write(QStringLiteral("Picture"), QVariant::fromValue(picture({"#."})));
    bag.clearReadLog();
    // Every property is read in its fixed order, in lower case, whichever keys the bag holds and
    // in whichever case they were written.
    a->ReadProperties(bag);
    EXPECT_EQ(
        bag.readLog(),
        QStringList({"flipvertical", "fliphorizontal", "shapecolor", "shapecolordisabled",
                     "shapecolorover", "shapecolordown", "backcolor", "backcolordisabled",
                     "backcolorover", "backcolordown", "enabled", "state", "showtips", "picture"}));
    EXPECT_TRUE(a->FlipHorizontal());
    EXPECT_FALSE(a->Enabled());
    EXPECT_EQ(a->State(), 2);
    // Disabled, the arrow takes the disabled pair even though its stored state is 2.
    EXPECT_EQ(a->currentShapeColor(), 0x7D4123u); // the disabled pair, whatever the state
    ASSERT_TRUE(a->picture().has_value());
    host::PropertyBag again;
    a->WriteProperties(again);
    // Writing gives back exactly the keys that were read in.
    EXPECT_EQ(again.keys(), bag.keys());
}
