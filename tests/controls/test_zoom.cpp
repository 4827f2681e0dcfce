/*
 * Checks the zoom bar inside a button frame: how a click or drag at a given x steps or sets its
 * value, the order of its user and change signals, how its bounds clamp the value, how it draws
 * the current cell, fill and state pictures, how hover and the frame's state set its state, and
 * how its layout properties are read and written. Each test builds a fresh Scene, which parks the
 * pointer away so the bar starts in state 0. Tests then drive the bar with real mouse events,
 * mapped from bar coordinates into the window.
 */
#include "controls/tlmsimplebutton.h"
#include "controls/tlmzoom.h"

#include "host/colors.h"
#include "host/propertybag.h"
#include "support/testing.h"

#include <QApplication>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using testing_support::grabImage;
using testing_support::solidPixmap;
using Z = tlmZoom;

namespace {

// Converts a host colour value to QColor, so grabbed pixels can be compared with the colours the
// bar was given.
QColor qc(host::ColorRef c) {
    return host::toQColor(c);
}

// Back and fore colours given to every Scene's bar; the fill colours checked below are separate
// values.
constexpr host::ColorRef kBack = 0x2D1405, kFore = 0xFFFFFF;

// The main window's zoom bar: 82 x 10, values 1 to 3, inside a button frame. A text box
// holds the focus (a focused button shows, and passes on, its hovered look).
struct Scene {
    // The top-level window owns the text box, frame and bar as Qt children, so destroying the
    // Scene destroys them all.
    QWidget window;
    tlmSimpleButton* frame;
    Z* zoom;
    Scene() {
        window.resize(200, 100);
        auto* text = new QLineEdit(&window);
        text->setGeometry(10, 70, 100, 20);
        frame = new tlmSimpleButton(&window);
        frame->setGeometry(10, 10, 100, 30);
        // The bar's parent is the frame; the hover test shows the frame's state passing on to the
        // bar.
        zoom = new Z(frame);
        zoom->setGeometry(9, 10, 82, 10);
        zoom->setBackColor(kBack);
        zoom->setForeColor(kFore);
        // With the minimum at 1 (the value the bounds test finds) and the maximum at 3, the bar
        // has three value cells.
        zoom->setMaxValue(3);
        window.show();
        // The window is made active and waited for, so mouse and focus events reach it before any
        // test drives it.
        QApplication::setActiveWindow(&window);
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
        text->setFocus();
        // Parks the pointer in an empty corner far from the frame, so the bar starts unhovered, in
        // state 0.
        QTest::mouseMove(win(), QPoint(190, 90));
        EXPECT_EQ(zoom->State(), 0);
    }
    QWindow* win() { return window.windowHandle(); }
    // Maps a point in the bar's own coordinates into the window, where QTest sends its events; y =
    // 5 is the middle of the 10-pixel-high bar.
    QPoint at(int x, int y = 5) { return zoom->mapTo(&window, QPoint(x, y)); }
    // A click is a press and a release at the same point; the drag test shows that a press alone
    // changes nothing.
    void click(int x) {
        QTest::mousePress(win(), Qt::LeftButton, {}, at(x));
        QTest::mouseRelease(win(), Qt::LeftButton, {}, at(x));
    }
};

} // namespace

// Each case starts from a value, clicks at x and checks the value and the step signals. x = 20, 40
// and 60 pick the cells of 1, 2 and 3. x = 70 steps up (1 to 2, ClickUp) and x = 10 steps down (3
// to 2, ClickDown). x = 17 and 65 leave the value as it was. After every click the state is back
// to 0.
TEST(Zoom, ReleasePositionsStepOrSetTheValue) {
    Scene s;
    Z* z = s.zoom;
    const struct {
        int start, x, value;
        int up, down; // ClickUp / ClickDown raised
    } cases[] = {
        {2, 20, 1, 0, 0}, {1, 40, 2, 0, 0}, {1, 60, 3, 0, 0}, {1, 70, 2, 1, 0},
        {3, 10, 2, 0, 1}, {2, 17, 2, 0, 0}, {2, 65, 2, 0, 0},
    };
    for (const auto& c : cases) {
        z->setValue(c.start);
        // Fresh spies for each case, so the counts are per click.
        QSignalSpy up(z, &Z::ClickUp), down(z, &Z::ClickDown);
        s.click(c.x);
        EXPECT_EQ(z->Value(), c.value) << c.x;
        EXPECT_EQ(up.count(), c.up) << c.x;
        EXPECT_EQ(down.count(), c.down) << c.x;
        EXPECT_EQ(z->State(), 0) << c.x;
    }
}

// Each handler records the value the bar holds while it runs, showing that both signals are raised
// while Value() still returns the old value.
TEST(Zoom, UserChangesAreReportedBeforeTheValueChanges) {
    Scene s;
    Z* z = s.zoom;
    QStringList events;
    QObject::connect(z, &Z::UserChangedValue, [&](int o, int n) {
        events << QStringLiteral("user %1 %2 (%3)").arg(o).arg(n).arg(z->Value());
    });
    QObject::connect(z, &Z::ValueChanged, [&](int o, int n) {
        events << QStringLiteral("changed %1 %2 (%3)").arg(o).arg(n).arg(z->Value());
    });
    s.click(40);
    EXPECT_EQ(events, QStringList({"user 1 2 (1)", "changed 1 2 (1)"}));
    events.clear();
    z->setValue(3); // from code: no user event
    EXPECT_EQ(events, QStringList({"changed 2 3 (2)"}));
    events.clear();
    QSignalSpy up(z, &Z::ClickUp);
    s.click(70); // plus at the maximum
    EXPECT_EQ(up.count(), 1);
    // At the maximum the plus still raises ClickUp and a user event with old and new both 3, but
    // no ValueChanged.
    EXPECT_EQ(events, QStringList({"user 3 3 (3)"}));
}

// A press at x = 20 enters state 1 and reports nothing. Each later move with the button held
// reports the old and new value, even within the same cell: 22 and 25 each give (1, 1), and 40
// gives (1, 2).
TEST(Zoom, DraggingAlongTheCellsSetsEachCellCrossed) {
    Scene s;
    Z* z = s.zoom;
    QList<QPair<int, int>> user;
    QObject::connect(z, &Z::UserChangedValue, [&](int o, int n) { user << qMakePair(o, n); });
    QTest::mousePress(s.win(), Qt::LeftButton, {}, s.at(20));
    EXPECT_EQ(z->State(), 1);
    EXPECT_TRUE(user.isEmpty()); // a press changes nothing
    // Moves with the left button held (QTest's move carries no buttons: send them).
    auto drag = [&](int x) {
        // Sent straight to the bar in its own coordinates, with no button changing but the left
        // one held, as a drag move.
        QMouseEvent e(QEvent::MouseMove, QPointF(x, 5), z->mapToGlobal(QPointF(x, 5)), Qt::NoButton,
                      Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(z, &e);
    };
    drag(22);
    drag(25);
    drag(40);
    EXPECT_EQ(user, (QList<QPair<int, int>>{{1, 1}, {1, 1}, {1, 2}}));
    EXPECT_EQ(z->Value(), 2);
    EXPECT_EQ(z->State(), 1);
    // The release ends the drag and returns the bar to state 0.
    QTest::mouseRelease(s.win(), Qt::LeftButton, {}, s.at(40));
    EXPECT_EQ(z->State(), 0);
}

// Trace: value 3 with the maximum lowered to 2 becomes 2. A maximum of -5 is raised to the
// minimum, 1. A minimum of 20 over a maximum of 10 is lowered to 10 and the value follows.
// setValue(50) is cut to 10.
TEST(Zoom, BoundsKeepTheValueInRange) {
    Scene s;
    Z* z = s.zoom;
    z->setValue(3);
    z->setMaxValue(2);
    EXPECT_EQ(z->Value(), 2);
    s.click(60); // the cell of 3 gives the maximum
    EXPECT_EQ(z->Value(), 2);
    z->setMaxValue(-5);
    EXPECT_EQ(z->MaxValue(), 1); // raised to MinValue
    EXPECT_EQ(z->Value(), 1);
    z->setMaxValue(10);
    z->setMinValue(20);
    EXPECT_EQ(z->MinValue(), 10); // lowered to MaxValue
    EXPECT_EQ(z->Value(), 10);
    z->setValue(50);
    EXPECT_EQ(z->Value(), 10);
    // Stepping at the ends of the 16-bit range stays in range.
    z->setMinValue(-32768);
    z->setMaxValue(32767);
    z->setValue(32767);
    // x = 70 is the plus and x = 5 the minus; neither moves the value past 32767 or -32768.
    s.click(70);
    EXPECT_EQ(z->Value(), 32767);
    z->setValue(-32768);
    s.click(5);
    EXPECT_EQ(z->Value(), -32768);
}

// With value 2, the current cell's brackets span x = 34 to 51. They are four-pixel corners on rows
// 0 and 9, with arms down rows 1, 2, 7 and 8 at x = 34 and 51, in the fore colour. The pixels just
// outside them stay in the back colour.
TEST(Zoom, BracketsAndFillMarkTheCurrentCell) {
    Scene s;
    Z* z = s.zoom;
    z->setValue(2);
    const QColor fore = qc(kFore), back = qc(kBack);
    QImage img = grabImage(z);
    for (int row : {0, 9}) {
        for (int x : {34, 35, 36, 37, 48, 49, 50, 51})
            EXPECT_EQ(img.pixelColor(x, row), fore) << x << "," << row;
        for (int x : {33, 38, 47, 52})
            EXPECT_EQ(img.pixelColor(x, row), back) << x << "," << row;
    }
    for (int row : {1, 2, 7, 8}) {
        EXPECT_EQ(img.pixelColor(34, row), fore) << row;
        EXPECT_EQ(img.pixelColor(51, row), fore) << row;
    }
    EXPECT_EQ(img.pixelColor(34, 3), back);
    EXPECT_EQ(img.pixelColor(51, 6), back);
    EXPECT_EQ(img.pixelColor(40, 5), back); // no fill in state 0

    // States 2 and 1 each fill inside the brackets with their own colour. The middle row next to
    // the arms, and rows 1 and 8 between the corners, keep the back colour.
    for (const auto& [state, fill] : {std::pair{2, qc(0x00A0FF)}, std::pair{1, qc(0x00EAFF)}}) {
        z->setState(state);
        img = grabImage(z);
        EXPECT_EQ(img.pixelColor(36, 2), fill) << state;
        EXPECT_EQ(img.pixelColor(49, 7), fill) << state;
        EXPECT_EQ(img.pixelColor(35, 5), back) << state;
        EXPECT_EQ(img.pixelColor(50, 5), back) << state;
        EXPECT_EQ(img.pixelColor(40, 1), back) << state;
        EXPECT_EQ(img.pixelColor(40, 8), back) << state;
    }
}

// The plain picture shows in states 0 and 2 and the down picture in state 1. Once an over picture
// exists, it replaces the plain one in state 2.
TEST(Zoom, BackgroundPictureFollowsTheState) {
    Scene s;
    Z* z = s.zoom;
    z->setBackPicture(solidPixmap(82, 10, Qt::red));
    z->setBackPictureDown(solidPixmap(82, 10, Qt::blue));
    const struct {
        int state;
        QColor colour;
    } cases[] = {{0, Qt::red}, {2, Qt::red}, {1, Qt::blue}};
    for (const auto& c : cases) {
        z->setState(c.state);
        EXPECT_EQ(grabImage(z).pixelColor(5, 5), c.colour) << c.state;
    }
    z->setBackPictureOver(solidPixmap(82, 10, Qt::green));
    z->setState(2);
    EXPECT_EQ(grabImage(z).pixelColor(5, 5), QColor(Qt::green));
    // A state with no look draws no picture over the back colour.
    z->setState(7);
    EXPECT_EQ(grabImage(z).pixelColor(5, 5), qc(kBack));
}

// Hovering the bar gives state 2 and leaving it gives 0; setting the frame's state to 2 or 0 gives
// the bar the same state.
TEST(Zoom, HoverAndTheHoldingButtonsStateShowTheFill) {
    Scene s;
    Z* z = s.zoom;
    QTest::mouseMove(s.win(), s.at(40));
    EXPECT_EQ(z->State(), 2);
    QTest::mouseMove(s.win(), QPoint(190, 90));
    EXPECT_EQ(z->State(), 0);
    s.frame->setState(2);
    EXPECT_EQ(z->State(), 2);
    s.frame->setState(0);
    EXPECT_EQ(z->State(), 0);
}

TEST(Zoom, LayoutKeepsUnusedValuesAndBoxWidth) {
    Scene s;
    Z* z = s.zoom;
    // Reading an empty bag logs every key the bar asks for, in order, and leaves defaults: back
    // colour 0x73, white fore colour, box width 17, value 1.
    host::PropertyBag empty;
    empty.clearReadLog();
    z->ReadProperties(empty);
    EXPECT_EQ(empty.readLog(),
              QStringList({"backcolor", "forecolor", "startcolor", "endcolor", "value", "minvalue",
                           "maxvalue", "boxwidth", "font", "expand", "backpicture",
                           "backpictureover", "backpicturedown"}));
    EXPECT_EQ(z->BackColor(), 0x73u);
    EXPECT_EQ(z->ForeColor(), 0xFFFFFFu);
    EXPECT_EQ(z->BoxWidth(), 17);
    EXPECT_EQ(z->Value(), 1);
    host::PropertyBag written;
    z->WriteProperties(written);
    // With every value at its default, nothing is written.
    EXPECT_TRUE(written.isEmpty()) << written.toText().toStdString();

    // StartColor and Expand are read though nothing here checks them on screen; they must still be
    // written back out.
    host::PropertyBag bag;
    bag.write(QStringLiteral("StartColor"), 0x111111u);
    bag.write(QStringLiteral("Expand"), true);
    bag.write(QStringLiteral("BoxWidth"), 1);
    bag.write(QStringLiteral("MaxValue"), 3);
    bag.write(QStringLiteral("Value"), 2);
    bag.write(QStringLiteral("BackColor"), kBack);
    bag.write(QStringLiteral("BackPicture"), QVariant::fromValue(solidPixmap(82, 10, Qt::red)));
    z->ReadProperties(bag);
    EXPECT_EQ(z->BoxWidth(), 1);
    EXPECT_EQ(z->Value(), 2);
    // BoxWidth changes nothing on screen: cells stay 17 wide.
    EXPECT_EQ(grabImage(z).pixelColor(34, 0), qc(kFore));
    host::PropertyBag again;
    z->WriteProperties(again);
    // The keys written again equal exactly the keys that were read.
    EXPECT_EQ(again.keys(), bag.keys());
    EXPECT_EQ(again.readColor(QStringLiteral("StartColor"), 0), 0x111111u);
    EXPECT_TRUE(again.readBool(QStringLiteral("Expand"), false));
    // A picture taken away stays away, even saved over a layout that held one.
    z->setBackPicture(tlmControl::Picture());
    z->WriteProperties(again);
    z->ReadProperties(again);
    EXPECT_FALSE(z->BackPicture());
}
