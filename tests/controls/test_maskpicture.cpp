/*
 * Checks tlmMaskPicture. Without a mask the whole rectangle shows the picture and takes the mouse;
 * with a mask, its white pixels fall outside the shape and presses there reach the widget beneath.
 * Mouse signals inside report the button, shift state and position in twips, and HasLines paints
 * two rules at fixed pixel rows whatever the twips per pixel. Properties round-trip through a bag.
 * Scene lays a press-counting Behind widget over the whole window, under a 200x60 control at (10,
 * 10).
 */
#include "controls/tlmmaskpicture.h"

#include "host/colors.h"
#include "host/propertybag.h"
#include "host/units.h"
#include "support/testing.h"

#include <QApplication>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using testing_support::grabImage;
using testing_support::solidPixmap;
using M = tlmMaskPicture;

namespace {

// Left half white (outside), right half black (inside).
QPixmap halfMask(int w, int h) {
    // RGB32 carries no alpha, so each mask pixel is exactly white or black.
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(Qt::white);
    for (int y = 0; y < h; ++y)
        for (int x = w / 2; x < w; ++x)
            img.setPixelColor(x, y, Qt::black);
    return QPixmap::fromImage(img);
}

// A widget that counts the presses that reach it.
class Behind : public QWidget {
public:
    using QWidget::QWidget;
    int presses = 0;

protected:
    // Counts the presses the control lets through its mask.
    void mousePressEvent(QMouseEvent*) override { ++presses; }
};

struct Scene {
    QWidget window;
    Behind* behind;
    M* pic;
    Scene() {
        window.resize(300, 100);
        behind = new Behind(&window);
        behind->setGeometry(0, 0, 300, 100);
        pic = new M(&window);
        pic->setGeometry(10, 10, 200, 60);
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
    QWindow* win() { return window.windowHandle(); }
    QPoint at(int x, int y) { return pic->mapTo(&window, QPoint(x, y)); }
};

} // namespace

TEST(MaskPicture, WithoutAMaskTheWholeRectangleShowsThePictureAndHearsTheMouse) {
    Scene s;
    s.pic->setPicture(solidPixmap(200, 60, Qt::red));
    EXPECT_EQ(grabImage(s.pic).pixelColor(5, 5), QColor(Qt::red));
    EXPECT_EQ(grabImage(s.pic).pixelColor(195, 55), QColor(Qt::red));
    QSignalSpy down(s.pic, &M::MouseDown);
    QTest::mousePress(s.win(), Qt::LeftButton, {}, s.at(5, 5));
    QTest::mouseRelease(s.win(), Qt::LeftButton, {}, s.at(5, 5));
    EXPECT_EQ(down.count(), 1);
    // A press on the unmasked control never reaches Behind.
    EXPECT_EQ(s.behind->presses, 0);
}

TEST(MaskPicture, WhiteAreasOfTheMaskAreOutsideTheControl) {
    Scene s;
    s.pic->setPicture(solidPixmap(200, 60, Qt::red));
    s.pic->setMaskPicture(halfMask(200, 60));
    // x 50 lies in the white left half and x 150 in the black right half.
    EXPECT_FALSE(s.pic->shapeRegion().contains(QPoint(50, 30)));
    EXPECT_TRUE(s.pic->shapeRegion().contains(QPoint(150, 30)));

    QSignalSpy down(s.pic, &M::MouseDown), up(s.pic, &M::MouseUp), move(s.pic, &M::MouseMove);
    QTest::mousePress(s.win(), Qt::LeftButton, {}, s.at(50, 30));
    QTest::mouseRelease(s.win(), Qt::LeftButton, {}, s.at(50, 30));
    // The press through the white half lands on Behind and emits no MouseDown.
    EXPECT_EQ(s.behind->presses, 1);
    EXPECT_EQ(down.count(), 0);

    // Inside, the events report twips.
    QTest::mouseMove(s.win(), s.at(150, 30));
    // The press uses the left button with Shift, and both leading arguments are expected to be 1;
    // 150 pixels at 15 twips each give 2250.
    QTest::mousePress(s.win(), Qt::LeftButton, Qt::ShiftModifier, s.at(150, 30));
    QTest::mouseRelease(s.win(), Qt::LeftButton, {}, s.at(150, 30));
    ASSERT_EQ(down.count(), 1);
    EXPECT_EQ(down.at(0).at(0).toInt(), 1);
    EXPECT_EQ(down.at(0).at(1).toInt(), 1);
    EXPECT_FLOAT_EQ(down.at(0).at(2).toFloat(), 150.f * 15);
    EXPECT_FLOAT_EQ(down.at(0).at(3).toFloat(), 30.f * 15);
    EXPECT_EQ(up.count(), 1);
    // The mouseMove before the press emits at least one MouseMove, carrying the same twip
    // position.
    ASSERT_GE(move.count(), 1);
    EXPECT_FLOAT_EQ(move.at(0).at(2).toFloat(), 150.f * 15);
    EXPECT_EQ(s.behind->presses, 1);
}

TEST(MaskPicture, RulesShowOnlyWithHasLines) {
    Scene s;
    M* m = s.pic;
    m->resize(200, 60);
    m->setPicture(solidPixmap(200, 60, Qt::white));
    const QColor rule = host::toQColor(0xD1A982);
    // Before HasLines is set, row 21 shows the plain picture.
    EXPECT_EQ(grabImage(m).pixelColor(50, 21), QColor(Qt::white));
    m->setHasLines(true);
    EXPECT_TRUE(m->HasLines());
    QImage img = grabImage(m);
    // The two rules are one pixel high: row 21 from x 0 to 183 and row 43 from 0 to 131, with row
    // 22 still white.
    EXPECT_EQ(img.pixelColor(0, 21), rule);
    EXPECT_EQ(img.pixelColor(183, 21), rule);
    EXPECT_EQ(img.pixelColor(184, 21), QColor(Qt::white));
    EXPECT_EQ(img.pixelColor(0, 43), rule);
    EXPECT_EQ(img.pixelColor(131, 43), rule);
    EXPECT_EQ(img.pixelColor(132, 43), QColor(Qt::white));
    EXPECT_EQ(img.pixelColor(50, 22), QColor(Qt::white));
    m->setHasLines(false);
    EXPECT_FALSE(m->HasLines());
    EXPECT_EQ(grabImage(m).pixelColor(50, 21), QColor(Qt::white));
}

TEST(MaskPicture, RulesKeepTheirPixelsAtAnotherResolution) {
    Scene s;
    M* m = s.pic;
    // At 12 twips per pixel the stored twips give the same pixel rows as 15 did: 252 / 12 = 21,
    // 2208 / 12 = 184 and 516 / 12 = 43.
    host::TwipsPerPixelOverride dpi(12, 12);
    m->ReadProperties(host::PropertyBag());
    m->ReadProperties(host::PropertyBag()); // loading again does not scale twice
    EXPECT_EQ(m->lineTwips(0), QLine(-12, 252, 2208, 252));
    EXPECT_EQ(m->lineTwips(1), QLine(0, 516, 1584, 516));
    EXPECT_EQ(m->linePixels(0), QLine(-1, 21, 184, 21));
    EXPECT_EQ(m->linePixels(1), QLine(0, 43, 132, 43));
}

TEST(MaskPicture, LayoutRoundTrip) {
    Scene s;
    M* m = s.pic;
    host::PropertyBag empty;
    // The bag logs the names it is asked for, so the read order can be checked.
    empty.clearReadLog();
    m->ReadProperties(empty);
    EXPECT_EQ(empty.readLog(), QStringList({"picture", "maskpicture", "haslines"}));
    EXPECT_FALSE(m->HasLines());
    host::PropertyBag written;
    m->WriteProperties(written);
    // Defaults write nothing.
    EXPECT_TRUE(written.isEmpty());

    m->setPicture(solidPixmap(10, 10, Qt::red));
    m->setMaskPicture(halfMask(10, 10));
    m->setHasLines(true);
    host::PropertyBag bag;
    m->WriteProperties(bag);
    auto* copy = new M(&s.window);
    copy->resize(10, 10);
    copy->ReadProperties(bag);
    EXPECT_TRUE(copy->HasLines());
    ASSERT_TRUE(copy->picture().has_value());
    ASSERT_TRUE(copy->maskPicture().has_value());
    // The copy's shape, taken from the mask in the bag, leaves out (2, 2) in the white half.
    EXPECT_FALSE(copy->shapeRegion().contains(QPoint(2, 2)));
}
