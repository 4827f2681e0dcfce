/*
 * Checks host::LineShape by pixel: each test builds a 40×30 container filled with kBack, adds
 * shapes, grabs the container's image and compares single pixels with kInk or kBack. The pixels
 * show that lines leave out their end point, rectangles include both corners, zero-length lines
 * draw nothing, shapes paint over a label's picture but under child widgets, a shape's own
 * visibility survives hiding its container, and each change repaints the container.
 */
#include "host/colors.h"
#include "host/lineshape.h"
#include "support/testing.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

using host::LineShape;
using testing_support::grabImage;

namespace {

// Two distinct colours so each sampled pixel tells the shape from the background; both go through
// toQColor and fromQColor.
constexpr host::ColorRef kBack = 0x2D1405;
constexpr host::ColorRef kInk = 0x00A0FF;

// A container painted in kBack.
std::unique_ptr<QWidget> makeContainer(QWidget* w = nullptr) {
    // Takes ownership of a given widget or makes a plain QWidget; auto-filled with kBack so any
    // pixel the shape leaves alone reads as kBack.
    std::unique_ptr<QWidget> c(w ? w : new QWidget);
    c->resize(40, 30);
    c->setAutoFillBackground(true);
    QPalette pal = c->palette();
    pal.setColor(QPalette::Window, host::toQColor(kBack));
    c->setPalette(pal);
    return c;
}

// Converts back to ColorRef so pixels compare in the same form as kInk and kBack.
host::ColorRef at(const QImage& img, int x, int y) {
    return host::fromQColor(img.pixelColor(x, y));
}

// Counts the paint events a widget receives.
class PaintCounter : public QObject {
public:
    int paints = 0;

protected:
    // Returns false so the paint still happens; it only counts.
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

} // namespace

// From (2,5) to (6,5) the pixels 2 to 5 are drawn and 6 is not; reversed and diagonal cases show
// the end point is always (x2,y2), whichever way the line runs.
TEST(LineShape, LinesLeaveOutTheirEndPointInEveryDirection) {
    auto c = makeContainer();
    struct Case {
        QLine line;
        QList<QPoint> drawn;
        QPoint endPoint;
    } cases[] = {
        {QLine(2, 5, 6, 5), {{2, 5}, {5, 5}}, {6, 5}},
        {QLine(6, 5, 2, 5), {{6, 5}, {3, 5}}, {2, 5}},
        {QLine(3, 1, 3, 9), {{3, 1}, {3, 8}}, {3, 9}},
        {QLine(3, 9, 3, 1), {{3, 9}, {3, 2}}, {3, 1}},
        {QLine(1, 1, 5, 5), {{1, 1}, {4, 4}}, {5, 5}},
    };
    // One shape is moved for each case, and a fresh image is grabbed each time.
    auto* shape = new LineShape(LineShape::Kind::Line, c.get());
    shape->setColor(kInk);
    for (const Case& k : cases) {
        shape->setLine(k.line.x1(), k.line.y1(), k.line.x2(), k.line.y2());
        const QImage img = grabImage(c.get());
        for (const QPoint& p : k.drawn)
            EXPECT_EQ(at(img, p.x(), p.y()), kInk) << k.line.x1() << "," << k.line.y1();
        EXPECT_EQ(at(img, k.endPoint.x(), k.endPoint.y()), kBack) << k.line.x1();
    }
}

// Start equals end, so every pixel of the image must still be kBack.
TEST(LineShape, ZeroLengthLineDrawsNothing) {
    auto c = makeContainer();
    auto* shape = new LineShape(LineShape::Kind::Line, c.get());
    shape->setColor(kInk);
    shape->setLine(4, 4, 4, 4);
    const QImage img = grabImage(c.get());
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            ASSERT_EQ(at(img, x, y), kBack) << x << "," << y;
}

// QRect(6,5,13,8) has right 6+13-1=18 and bottom 5+8-1=12; both edges are drawn, one past them
// (19, 13) and the interior (12,9) are not.
TEST(LineShape, RectangleIsItsOutlineWithBothCorners) {
    auto c = makeContainer();
    auto* shape = new LineShape(LineShape::Kind::Rectangle, c.get());
    shape->setColor(kInk);
    shape->setRect(QRect(6, 5, 13, 8)); // right 18, bottom 12
    const QImage img = grabImage(c.get());
    for (const QPoint p :
         {QPoint(6, 5), QPoint(18, 5), QPoint(6, 12), QPoint(18, 12), QPoint(12, 5), QPoint(6, 9)})
        EXPECT_EQ(at(img, p.x(), p.y()), kInk) << p.x() << "," << p.y();
    for (const QPoint p : {QPoint(12, 9), QPoint(19, 5), QPoint(6, 13), QPoint(5, 5)})
        EXPECT_EQ(at(img, p.x(), p.y()), kBack) << p.x() << "," << p.y();
}

// A QLabel with a white pixmap is the container: the line at y=10 lies over the picture, y=11
// shows the picture, and the black child covering x 20 to 29 hides the line at (25,10).
TEST(LineShape, PaintedOverThePictureOfAPictureBoxAndUnderItsChildren) {
    auto* label = new QLabel;
    auto c = makeContainer(label);
    label->setPixmap(testing_support::solidPixmap(40, 30, host::toQColor(0xFFFFFF)));
    auto* shape = new LineShape(LineShape::Kind::Line, label);
    shape->setColor(kInk);
    shape->setLine(0, 10, 40, 10);
    auto* child = new QWidget(label);
    child->setGeometry(20, 5, 10, 10);
    child->setAutoFillBackground(true);
    QPalette pal = child->palette();
    pal.setColor(QPalette::Window, Qt::black);
    child->setPalette(pal);

    const QImage img = grabImage(label);
    EXPECT_EQ(at(img, 5, 10), kInk);      // over the picture
    EXPECT_EQ(at(img, 5, 11), 0xFFFFFFu); // the picture itself
    EXPECT_EQ(at(img, 25, 10), 0u);       // the child covers the line
}

TEST(LineShape, OwnVisibilityIsKeptAcrossTheContainersVisibility) {
    QWidget window;
    window.resize(60, 40);
    // Released from the unique_ptr because window now owns the container.
    auto* c = makeContainer(new QWidget(&window)).release();
    auto* shape = new LineShape(LineShape::Kind::Line, c);
    shape->setColor(kInk);
    shape->setLine(0, 3, 20, 3);

    // Hiding the container does not change the shape's own visibility.
    c->hide();
    EXPECT_TRUE(shape->isOwnVisible());
    c->show();
    EXPECT_EQ(at(grabImage(c), 1, 3), kInk);

    shape->setVisible(false);
    EXPECT_FALSE(shape->isOwnVisible());
    EXPECT_EQ(at(grabImage(c), 1, 3), kBack);
    // Showing the container again does not show a shape hidden on its own.
    c->hide();
    c->show();
    EXPECT_FALSE(shape->isOwnVisible());
    EXPECT_EQ(at(grabImage(c), 1, 3), kBack);
    shape->setVisible(true);
    EXPECT_EQ(at(grabImage(c), 1, 3), kInk);
}

// Events are processed before each change so pending paints settle the baseline, and after it so
// the queued repaint is delivered; each change must add at least one paint.
TEST(LineShape, EveryChangeRepaintsTheContainer) {
    auto c = makeContainer();
    auto* shape = new LineShape(LineShape::Kind::Line, c.get());
    shape->setLine(0, 0, 10, 0);
    c->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(c.get()));
    PaintCounter counter;
    c->installEventFilter(&counter);
    const std::function<void()> changes[] = {
        [&] { shape->setLine(0, 2, 10, 2); },
        [&] { shape->setColor(0xFFFFFF); },
        [&] { shape->setVisible(false); },
        [&] { shape->setVisible(true); },
    };
    for (const auto& change : changes) {
        QApplication::processEvents();
        const int before = counter.paints;
        change();
        QApplication::processEvents();
        EXPECT_GT(counter.paints, before);
    }
    c->removeEventFilter(&counter);
}

// Shapes of both kinds on one container are each painted.
TEST(LineShape, SeveralShapesShareOneContainerAndAllShow) {
    auto c = makeContainer();
    auto* a = new LineShape(LineShape::Kind::Line, c.get());
    a->setColor(kInk);
    a->setLine(0, 1, 10, 1);
    auto* b = new LineShape(LineShape::Kind::Rectangle, c.get());
    b->setColor(0xFFFFFF);
    b->setRect(QRect(2, 4, 5, 5));
    const QImage img = grabImage(c.get());
    EXPECT_EQ(at(img, 0, 1), kInk);
    EXPECT_EQ(at(img, 2, 4), 0xFFFFFFu);
}
