#include "controls/tlmsimplebutton.h"
#include "core/ui/titlebar.h"
#include "host/colors.h"
#include "host/form.h"
#include "host/lineshape.h"
#include "support/testing.h"

#include <QApplication>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>
#include <QWindow>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

using testing_support::grabImage;

namespace {

const QColor kActive = host::toQColor(0x7D4123);
const QColor kInactive = host::toQColor(0xBEBEBE);
const QColor kButtonFrame = host::toQColor(0xC29484);
const QColor kGlyph = host::toQColor(0xFFF5F0);
const QColor kGlyphPressed(0xFF, 0xEA, 0x00);
const QColor kBack = host::toQColor(0xEFDED6);

// A secondary window as the program's dialogs make them, holding its title bar.
class TestDialog : public QWidget {
public:
    TestDialog(QWidget* owner, bool sizable, bool autosize)
        : QWidget(owner, Qt::Tool | Qt::FramelessWindowHint) {
        setWindowTitle(QStringLiteral("Recherche"));
        resize(300, 200);
        tlmTitleBar::setThickFrame(this, sizable);
        titleBar.setAutosize(autosize);
        titleBar.SubClass(this);
        titleBar.setSizeX(200);
        titleBar.setSizeY(150);
        titleBar.setSizeXMin(150);
        titleBar.setSizeYMin(24);
        QObject::connect(&titleBar, &tlmTitleBar::Resize, this,
                         [this](int w, int h) { resize(w, h); });
    }
    tlmTitleBar titleBar;

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), kBack); }
};

struct Scene {
    QWidget owner;
    std::unique_ptr<TestDialog> dlg;
    QWidget other; // another window, to take the activation away
    explicit Scene(bool sizable = false, bool autosize = false) {
        owner.resize(800, 600);
        owner.show();
        dlg = std::make_unique<TestDialog>(&owner, sizable, autosize);
        dlg->move(100, 100);
        dlg->show();
        other.resize(50, 50);
        other.show();
        activate(dlg.get());
        EXPECT_TRUE(QTest::qWaitForWindowExposed(dlg.get()));
    }
    void activate(QWidget* w) {
        // Through the window system, as a click or the keyboard would do it.
        QCoreApplication::processEvents();
        w->activateWindow();
        QCoreApplication::processEvents();
    }
    QWindow* win() { return dlg->windowHandle(); }
    void press(QPoint p) { QTest::mousePress(win(), Qt::LeftButton, Qt::NoModifier, p); }
    void move(QPoint p) { QTest::mouseMove(win(), p); }
    void release(QPoint p) { QTest::mouseRelease(win(), Qt::LeftButton, Qt::NoModifier, p); }
    void click(QPoint p) {
        press(p);
        release(p);
    }
};

QPoint centre(const QRect& r) {
    return r.center();
}

} // namespace

TEST(TitleBar, GeometryFollowsTheFrame) {
    // Button boxes: frame 3 (4 sizable), 13 pixels square, the rightmost ending
    // top + 2 pixels from the window's right edge; the strip inside the frame.
    const struct {
        bool sizable;
        QRect strip, close, rollUp, client;
    } cases[] = {
        {false, QRect(3, 3, 294, 15), QRect(281, 4, 13, 13), QRect(268, 4, 13, 13),
         QRect(3, 19, 294, 178)},
        {true, QRect(4, 4, 292, 15), QRect(280, 5, 13, 13), QRect(267, 5, 13, 13),
         QRect(4, 20, 292, 176)},
    };
    for (const auto& c : cases) {
        Scene s(c.sizable, true);
        EXPECT_EQ(s.dlg->titleBar.captionRect(), c.strip) << c.sizable;
        EXPECT_EQ(s.dlg->titleBar.buttonRect(1), c.close) << c.sizable;
        EXPECT_EQ(s.dlg->titleBar.buttonRect(2), c.rollUp) << c.sizable;
        EXPECT_EQ(s.dlg->titleBar.clientRect(), c.client) << c.sizable;
        EXPECT_EQ(s.dlg->contentsRect(), c.client) << c.sizable;
    }
}

TEST(TitleBar, PaintsTheCaptionAndTheCloseButton) {
    Scene s;
    QImage img = grabImage(s.dlg.get());
    // Strip (3, 3)-(297, 18): caption colour up to its last column and row.
    EXPECT_EQ(img.pixelColor(3, 3), kActive);
    EXPECT_EQ(img.pixelColor(296, 17), kActive);
    EXPECT_NE(img.pixelColor(297, 10), kActive);
    EXPECT_NE(img.pixelColor(150, 18), kActive);
    EXPECT_EQ(img.pixelColor(150, 19), kBack); // the window's own area below
    EXPECT_NE(img.pixelColor(2, 10), kActive);

    // Close button: box (281, 4)-(294, 17), outline one pixel inside it.
    EXPECT_EQ(img.pixelColor(282, 5), kButtonFrame);
    EXPECT_EQ(img.pixelColor(292, 15), kButtonFrame);
    EXPECT_EQ(img.pixelColor(283, 6), kActive); // inside not filled
    // The cross: (285, 8)-(290, 13) and (289, 8)-(284, 13), end points left out.
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(img.pixelColor(285 + i, 8 + i), kGlyph) << i;
        EXPECT_EQ(img.pixelColor(289 - i, 8 + i), kGlyph) << i;
    }
    EXPECT_EQ(img.pixelColor(290, 13), kActive);
    EXPECT_EQ(img.pixelColor(284, 13), kActive);

    s.activate(&s.other);
    img = grabImage(s.dlg.get());
    EXPECT_EQ(img.pixelColor(3, 3), kInactive);
    EXPECT_EQ(img.pixelColor(283, 6), kInactive);
    EXPECT_EQ(img.pixelColor(285, 8), kGlyph);
}

TEST(TitleBar, IconAndCaptionText) {
    Scene s;
    // 16 x 16 icon, black background, a white 2 x 2 dot at (5, 5), last row red.
    QImage icon(16, 16, QImage::Format_RGB32);
    icon.fill(Qt::black);
    for (int i = 0; i < 4; ++i)
        icon.setPixelColor(5 + i % 2, 5 + i / 2, Qt::white);
    for (int x = 0; x < 16; ++x)
        icon.setPixelColor(x, 15, Qt::red);
    s.dlg->titleBar.setResIcon(QPixmap::fromImage(icon));
    s.dlg->setWindowTitle(QString());
    QImage img = grabImage(s.dlg.get());
    // At (3 + 2, 3): black shows the caption, the icon's last row falls off the strip.
    EXPECT_EQ(img.pixelColor(10, 8), QColor(Qt::white));
    EXPECT_EQ(img.pixelColor(6, 4), kActive);
    EXPECT_NE(img.pixelColor(10, 18), QColor(Qt::red));
    EXPECT_EQ(img.pixelColor(12, 17), kActive);

    auto whiteColumns = [](const QImage& im, int from, int to) {
        QList<int> cols;
        for (int x = from; x < to; ++x)
            for (int y = 3; y < 18; ++y)
                if (im.pixelColor(x, y) == QColor(Qt::white)) {
                    cols.append(x);
                    break;
                }
        return cols;
    };
    // No title: the strip and the icon only.
    EXPECT_TRUE(whiteColumns(img, 21, 297).isEmpty());

    // Text starts 4 pixels after the icon (x 25), leading spaces dropped.
    s.dlg->setWindowTitle(QStringLiteral("   Options"));
    img = grabImage(s.dlg.get());
    QList<int> cols = whiteColumns(img, 21, 297);
    ASSERT_FALSE(cols.isEmpty());
    EXPECT_GE(cols.first(), 25);
    EXPECT_LE(cols.first(), 27);
    EXPECT_LT(cols.last(), 25 + 120);

    // Too long for the strip: cut short, never past its end.
    s.dlg->setWindowTitle(QString(200, QLatin1Char('W')));
    img = grabImage(s.dlg.get());
    cols = whiteColumns(img, 21, 300);
    ASSERT_FALSE(cols.isEmpty());
    EXPECT_LT(cols.last(), 297);
    EXPECT_GT(cols.last(), 297 - 40);
}

TEST(TitleBar, CloseButtonClosesOnlyWhenReleasedOverItself) {
    Scene s;
    QSignalSpy clicks(&s.dlg->titleBar, &tlmTitleBar::Click);
    const QPoint onClose = centre(s.dlg->titleBar.buttonRect(1));

    // Press, leave the button, release: no close, no Click.
    s.press(onClose);
    EXPECT_EQ(s.dlg->titleBar.heldButton(), 1);
    EXPECT_EQ(QWidget::mouseGrabber(), s.dlg.get());
    EXPECT_EQ(grabImage(s.dlg.get()).pixelColor(285, 8), kGlyphPressed);
    s.move(QPoint(150, 10));
    EXPECT_FALSE(s.dlg->titleBar.pressedLook());
    EXPECT_EQ(grabImage(s.dlg.get()).pixelColor(285, 8), kGlyph);
    s.release(QPoint(150, 10));
    EXPECT_EQ(clicks.count(), 0);
    EXPECT_TRUE(s.dlg->isVisible());
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);

    // Press, leave, come back, release: closed, then Click(1).
    bool visibleAtClick = true;
    QObject::connect(&s.dlg->titleBar, &tlmTitleBar::Click, s.dlg.get(),
                     [&](int) { visibleAtClick = s.dlg->isVisible(); });
    s.press(onClose);
    s.move(QPoint(150, 10));
    s.move(onClose);
    EXPECT_TRUE(s.dlg->titleBar.pressedLook());
    s.release(onClose);
    ASSERT_EQ(clicks.count(), 1);
    EXPECT_EQ(clicks.at(0).at(0).toInt(), 1);
    EXPECT_FALSE(s.dlg->isVisible());
    EXPECT_FALSE(visibleAtClick); // the close ran before Click
}

TEST(TitleBar, OnAnInactiveWindowOnlyTheCloseButtonReacts) {
    // A roll-up button on a window that does not roll up when deactivated.
    Scene s(false, false);
    s.dlg->titleBar.setNumberOfButtons(2);
    s.dlg->titleBar.setStyle(2, 1);
    s.dlg->titleBar.setPositionFromRight(2, 2);
    s.dlg->titleBar.setVisible(2, true);
    s.activate(&s.other);
    ASSERT_FALSE(s.dlg->isActiveWindow());

    s.press(centre(s.dlg->titleBar.buttonRect(2)));
    EXPECT_EQ(s.dlg->titleBar.heldButton(), 0);
    s.release(centre(s.dlg->titleBar.buttonRect(2)));
    s.activate(&s.other);

    s.press(centre(s.dlg->titleBar.buttonRect(1)));
    EXPECT_EQ(s.dlg->titleBar.heldButton(), 1);
    QCoreApplication::processEvents();
    EXPECT_TRUE(s.dlg->isActiveWindow());
    s.release(QPoint(150, 10));
}

TEST(TitleBar, DeactivationDuringAPressReleasesTheMouse) {
    Scene s;
    QSignalSpy clicks(&s.dlg->titleBar, &tlmTitleBar::Click);
    const QPoint onClose = centre(s.dlg->titleBar.buttonRect(1));
    s.press(onClose);
    ASSERT_EQ(QWidget::mouseGrabber(), s.dlg.get());
    s.activate(&s.other);
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
    EXPECT_EQ(s.dlg->titleBar.heldButton(), 0);
    s.release(onClose);
    EXPECT_EQ(clicks.count(), 0);
    EXPECT_TRUE(s.dlg->isVisible());
}

TEST(TitleBar, DraggingTheCaptionMovesTheWindow) {
    Scene s;
    const QPoint start = s.dlg->pos();
    s.press(QPoint(60, 10));
    s.move(QPoint(100, 40));
    EXPECT_EQ(s.dlg->pos(), start + QPoint(40, 30));
    s.release(QPoint(60, 10)); // relative to the moved window: back where it was pressed
    EXPECT_EQ(s.dlg->pos(), start + QPoint(40, 30));
    EXPECT_EQ(s.dlg->size(), QSize(300, 200));
}

TEST(TitleBar, RollsUpWhenDeactivatedAndUnrollsWhenActivated) {
    Scene s(true, true);
    QSignalSpy resizes(&s.dlg->titleBar, &tlmTitleBar::Resize);
    s.dlg->resize(320, 210);
    EXPECT_EQ(s.dlg->titleBar.SizeXLast(), 320);
    EXPECT_EQ(s.dlg->titleBar.SizeYLast(), 210);

    s.activate(&s.other);
    EXPECT_TRUE(s.dlg->titleBar.Minimized());
    ASSERT_EQ(resizes.count(), 1);
    EXPECT_EQ(resizes.at(0), (QList<QVariant>{320, 24}));
    EXPECT_EQ(s.dlg->size(), QSize(320, 24));
    EXPECT_FALSE(tlmTitleBar::hasThickFrame(s.dlg.get())); // no sizing while rolled up
    // Rolled up, the height is fixed, the width kept at least SizeXMin.
    s.dlg->resize(100, 300);
    EXPECT_EQ(s.dlg->size(), QSize(150, 24));
    s.dlg->resize(320, 24);

    // Button 2 shows the down arrow: frame 3 now, so box (288, 4)-(301, 17),
    // r = (289, 5)-(300, 16), x = 294; the head runs from (294, 14) up to the left.
    QImage img = grabImage(s.dlg.get());
    EXPECT_EQ(img.pixelColor(289, 5), kButtonFrame);
    EXPECT_EQ(img.pixelColor(289, 8), kButtonFrame); // the title strip's bottom line
    EXPECT_EQ(img.pixelColor(294, 14), kGlyph);
    EXPECT_EQ(img.pixelColor(293, 13), kGlyph);
    EXPECT_NE(img.pixelColor(293, 10), kGlyph);

    s.activate(s.dlg.get());
    EXPECT_FALSE(s.dlg->titleBar.Minimized());
    EXPECT_EQ(resizes.last(), (QList<QVariant>{320, 210}));
    EXPECT_EQ(s.dlg->size(), QSize(320, 210));
    EXPECT_TRUE(tlmTitleBar::hasThickFrame(s.dlg.get()));
    // Up arrow again: frame 4, box (287, 5)-(300, 18), r = (288, 6)-(299, 17), x = 293,
    // the head from (293, 10) down to the left.
    img = grabImage(s.dlg.get());
    EXPECT_EQ(img.pixelColor(293, 10), kGlyph);
    EXPECT_EQ(img.pixelColor(292, 11), kGlyph);
    EXPECT_NE(img.pixelColor(292, 15), kGlyph);
}

TEST(TitleBar, RollsUpWhileAControlOfTheWindowIsHovered) {
    // The hovered control's leave tracker watches the window's activation too: both
    // must see the deactivation.
    Scene s(true, true);
    auto* button = new tlmSimpleButton(s.dlg.get());
    button->setGeometry(
        QRect(s.dlg->titleBar.clientRect().topLeft() + QPoint(20, 20), QSize(80, 24)));
    button->show();
    s.move(button->geometry().center() - QPoint(10, 0));
    s.move(button->geometry().center());
    ASSERT_EQ(button->State(), 2);

    s.activate(&s.other);
    EXPECT_TRUE(s.dlg->titleBar.Minimized());
    EXPECT_EQ(s.dlg->size(), QSize(300, 24));
    EXPECT_EQ(button->State(), 0);

    s.activate(s.dlg.get());
    EXPECT_FALSE(s.dlg->titleBar.Minimized());
    EXPECT_EQ(s.dlg->size(), QSize(300, 200));
    // Painting still goes through the window first, then the caption over it.
    const QImage img = grabImage(s.dlg.get());
    EXPECT_EQ(img.pixelColor(150, 10), kActive);
    EXPECT_EQ(img.pixelColor(150, 150), kBack);
}

TEST(TitleBar, SizeSettersTakeEffectAtTheNextSizeChange) {
    // Unrolled 300 x 200 with minimum 200 x 150; rolled up 24 pixels high.
    const struct {
        const char* name;
        std::function<void(tlmTitleBar&)> set;
        QSize resizeTo, after;
    } cases[] = {
        {"SizeX up", [](tlmTitleBar& t) { t.setSizeX(400); }, QSize(350, 200), QSize(400, 200)},
        {"SizeY up", [](tlmTitleBar& t) { t.setSizeY(260); }, QSize(300, 210), QSize(300, 260)},
        {"Minimized", [](tlmTitleBar& t) { t.setMinimized(true); }, QSize(320, 210),
         QSize(320, 24)},
        {"SizeX down", [](tlmTitleBar& t) { t.setSizeX(100); }, QSize(120, 200), QSize(120, 200)},
    };
    for (const auto& c : cases) {
        Scene s(true, true);
        c.set(s.dlg->titleBar);
        EXPECT_EQ(s.dlg->size(), QSize(300, 200)) << c.name; // stored only
        s.dlg->resize(c.resizeTo);
        EXPECT_EQ(s.dlg->size(), c.after) << c.name;
    }
}

TEST(TitleBar, RollUpButtonRollsAndUnrolls) {
    Scene s(false, true);
    QSignalSpy clicks(&s.dlg->titleBar, &tlmTitleBar::Click);
    const QPoint onRoll = centre(s.dlg->titleBar.buttonRect(2));
    s.click(onRoll);
    EXPECT_TRUE(s.dlg->titleBar.Minimized());
    EXPECT_EQ(s.dlg->height(), 24);
    s.click(centre(s.dlg->titleBar.buttonRect(2)));
    EXPECT_FALSE(s.dlg->titleBar.Minimized());
    EXPECT_EQ(s.dlg->size(), QSize(300, 200));
    ASSERT_EQ(clicks.count(), 2);
    EXPECT_EQ(clicks.at(1).at(0).toInt(), 2);

    // SizeXMin set while rolled up asks for (SizeXMin, SizeYMin) at once.
    s.click(centre(s.dlg->titleBar.buttonRect(2)));
    QSignalSpy resizes(&s.dlg->titleBar, &tlmTitleBar::Resize);
    s.dlg->titleBar.setSizeXMin(180);
    ASSERT_EQ(resizes.count(), 1);
    EXPECT_EQ(resizes.at(0), (QList<QVariant>{180, 24}));
}

TEST(TitleBar, NeverSmallerThanItsMinimumNorLargerThan5000) {
    Scene s(true, false);
    s.dlg->resize(100, 100);
    EXPECT_EQ(s.dlg->size(), QSize(200, 150));
    s.dlg->resize(6000, 7000);
    EXPECT_EQ(s.dlg->size(), QSize(5000, 5000));
    s.dlg->resize(300, 200);

    // Sizing by the frame: the right edge dragged far left stops at SizeX; the bottom
    // edge dragged down grows the window.
    s.press(QPoint(298, 100));
    s.move(QPoint(-400, 100));
    EXPECT_EQ(s.dlg->width(), 200);
    s.release(QPoint(100, 100));
    s.press(QPoint(100, 198));
    s.move(QPoint(100, 248));
    EXPECT_EQ(s.dlg->height(), 250);
    s.release(QPoint(100, 248));
    // A fixed window is not sized by its frame.
    Scene fixed(false, false);
    const QPoint pos = fixed.dlg->pos();
    fixed.press(QPoint(298, 100));
    fixed.move(QPoint(250, 100));
    fixed.release(QPoint(250, 100));
    EXPECT_EQ(fixed.dlg->size(), QSize(300, 200));
    EXPECT_EQ(fixed.dlg->pos(), pos);
}

TEST(TitleBar, ButtonPropertiesIgnoreNumbersOutOfRange) {
    tlmTitleBar t;
    EXPECT_EQ(t.NumberOfButtons(), 1);
    EXPECT_EQ(t.Style(1), 0);
    EXPECT_EQ(t.PositionFromRight(1), 1);
    EXPECT_TRUE(t.visible(1));
    EXPECT_FALSE(t.Autosize());
    t.setNumberOfButtons(0);
    EXPECT_EQ(t.NumberOfButtons(), 1);
    t.setStyle(3, 1);
    t.setPositionFromRight(0, 4);
    EXPECT_EQ(t.Style(3), 0);
    EXPECT_EQ(t.PositionFromRight(0), 0);
    t.setNumberOfButtons(3); // new buttons: every field 0
    EXPECT_EQ(t.Style(3), 0);
    EXPECT_EQ(t.PositionFromRight(3), 0);
    EXPECT_FALSE(t.visible(3));
    EXPECT_EQ(t.PositionFromRight(1), 1);
    t.setAutosize(true);
    EXPECT_EQ(t.NumberOfButtons(), 2);
    EXPECT_EQ(t.Style(2), 1);
    EXPECT_EQ(t.PositionFromRight(2), 2);
    t.setAutosize(false);
    EXPECT_EQ(t.NumberOfButtons(), 1);
    // Not hooked: rolling up still tells the holder, SubClass(nullptr) does nothing.
    t.SubClass(nullptr);
    EXPECT_EQ(t.hookedWindow(), nullptr);
    EXPECT_TRUE(t.captionRect().isEmpty());
}

TEST(TitleBar, ClicksInTheClientAreaReachTheWindow) {
    Scene s;
    struct Counter : QObject {
        int presses = 0;
        bool eventFilter(QObject*, QEvent* e) override {
            presses += e->type() == QEvent::MouseButtonPress;
            return false;
        }
    } counter;
    QWidget* child = new QWidget(s.dlg.get());
    child->setGeometry(s.dlg->titleBar.clientRect());
    child->installEventFilter(&counter);
    child->show();
    s.click(QPoint(150, 100));
    EXPECT_EQ(counter.presses, 1);
    s.click(QPoint(150, 10));
    EXPECT_EQ(counter.presses, 1);
}

TEST(TitleBar, CloseButtonOfAWindowThatOnlyHides) {
    QWidget owner;
    owner.show();
    host::Form form(&owner, Qt::Tool | Qt::FramelessWindowHint);
    form.resize(200, 100);
    form.setCloseMeansHide(true);
    tlmTitleBar bar;
    bar.SubClass(&form);
    QSignalSpy clicks(&bar, &tlmTitleBar::Click);
    form.showForm();
    form.activateWindow();
    QCoreApplication::processEvents();
    const QPoint onClose = bar.buttonRect(1).center();
    QTest::mouseClick(form.windowHandle(), Qt::LeftButton, Qt::NoModifier, onClose);
    EXPECT_EQ(clicks.count(), 1);
    EXPECT_FALSE(form.isVisible());
    EXPECT_TRUE(form.isLoaded());
}

namespace {

// A window whose design has a shape, placed before or after its title bar hooked it.
class ShapedDialog : public QWidget {
public:
    explicit ShapedDialog(bool shapeFirst) : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint) {
        setWindowTitle(QStringLiteral("Mots clés"));
        resize(300, 200);
        if (shapeFirst)
            makeShape();
        titleBar.SubClass(this);
        if (!shapeFirst)
            makeShape();
    }
    tlmTitleBar titleBar;
    host::LineShape* shape = nullptr;

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), kBack); }

private:
    void makeShape() {
        shape = new host::LineShape(host::LineShape::Kind::Rectangle, this);
        shape->setRect(QRect(50, 50, 51, 51));
        shape->setColor(0x0000FF);
    }
};

} // namespace

TEST(TitleBar, TheWindowsShapesAreDrawnUnderItsFrameWhicheverCameFirst) {
    for (bool shapeFirst : {true, false}) {
        ShapedDialog dlg(shapeFirst);
        dlg.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
        dlg.activateWindow();
        QCoreApplication::processEvents();
        const QImage img = grabImage(&dlg);
        EXPECT_EQ(img.pixelColor(50, 70), QColor(Qt::red)) << shapeFirst;
        EXPECT_EQ(img.pixelColor(70, 70), kBack) << shapeFirst;
        EXPECT_EQ(img.pixelColor(150, 10), dlg.isActiveWindow() ? kActive : kInactive)
            << shapeFirst;
    }
}
