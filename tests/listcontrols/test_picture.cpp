#include "listcontrols/tlmpicture.h"

#include "host/colors.h"
#include "host/propertybag.h"
#include "host/services.h"
#include "support/testing.h"

#include <QApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>
#include <cmath>
#include <gtest/gtest.h>

using testing_support::grabImage;
using testing_support::solidPixmap;

namespace {

// A 400 x 300 window holding a 200 x 100 viewer at (50, 40), centred both ways: 3000 x 1500
// twips. The default picture is 400 x 200 pixels (6000 x 3000 twips).
struct Scene {
    QWidget window;
    tlmPicture* pic;
    explicit Scene(QSize picture = QSize(400, 200)) {
        window.resize(400, 300);
        pic = new tlmPicture(&window);
        pic->setGeometry(50, 40, 200, 100);
        pic->setAlignH(2);
        pic->setAlignV(2);
        pic->setBackColor(0xFFFFFF);
        pic->setForeColor(0x000000);
        if (!picture.isEmpty())
            pic->setPicture(solidPixmap(picture.width(), picture.height(), Qt::red));
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
    // The picture point (twips of the drawn picture, divided by the zoom) at the centre.
    QPointF centrePoint() const {
        return QPointF((pic->widthTwips() / 2 - pic->offsetX()) / pic->ZoomFactor(),
                       (pic->heightTwips() / 2 - pic->offsetY()) / pic->ZoomFactor());
    }
};

void send(QWidget* w, QEvent::Type type, QPoint pos, Qt::MouseButton button,
          Qt::MouseButtons buttons) {
    QMouseEvent e(type, QPointF(pos), w->mapToGlobal(QPointF(pos)), button, buttons,
                  Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

// Answers the right-button menu by choosing the row with this caption.
host::ScriptedModalRunner choose(const QString& caption, QStringList* seen = nullptr) {
    return host::ScriptedModalRunner([caption, seen](QWidget* w) {
        auto* menu = qobject_cast<QMenu*>(w);
        EXPECT_NE(menu, nullptr);
        if (seen)
            *seen << QStringLiteral("menu");
        for (QAction* a : menu->actions())
            if (a->text() == caption && a->isEnabled())
                a->trigger();
        return 0;
    });
}

} // namespace

TEST(Picture, NewPictureIsCentredAtItsNaturalSizeWithoutAZoomEvent) {
    Scene s;
    tlmPicture* p = s.pic;
    EXPECT_EQ(p->picWidth(), 6000);
    EXPECT_EQ(p->picHeight(), 3000);
    EXPECT_EQ(p->offsetX(), -1500);
    EXPECT_EQ(p->offsetY(), -750);
    p->setZoomFactor(2);
    QSignalSpy zooms(p, &tlmPicture::Zoom);
    p->setPicture(solidPixmap(100, 50, Qt::blue));
    EXPECT_EQ(p->ZoomFactor(), 1.0f);
    EXPECT_EQ(zooms.count(), 0);
    EXPECT_EQ(p->offsetX(), 750); // 1500 wide in 3000: centred with room to spare
    EXPECT_TRUE(p->isEnabled());  // created disabled, enabled when shown
}

TEST(Picture, ZoomKeepsThePointAtTheCentre) {
    Scene s;
    tlmPicture* p = s.pic;
    QSignalSpy zooms(p, &tlmPicture::Zoom);
    // Move the picture first: press at the centre, drag 40 px left and 30 px up.
    send(p, QEvent::MouseButtonPress, QPoint(100, 50), Qt::LeftButton, Qt::LeftButton);
    send(p, QEvent::MouseMove, QPoint(60, 20), Qt::NoButton, Qt::LeftButton);
    send(p, QEvent::MouseButtonRelease, QPoint(60, 20), Qt::LeftButton, Qt::NoButton);
    ASSERT_EQ(p->offsetX(), -2100);
    ASSERT_EQ(p->offsetY(), -1200);
    const QPointF before = s.centrePoint();
    for (float z : {1.5f, 3.0f, 0.75f, 1.0f}) {
        p->setZoomFactor(z);
        const QPointF after = s.centrePoint();
        EXPECT_NEAR(after.x(), before.x(), 1.0) << z;
        EXPECT_NEAR(after.y(), before.y(), 1.0) << z;
    }
    EXPECT_EQ(zooms.count(), 4);
    EXPECT_EQ(zooms.at(0).at(0).toFloat(), 1.0f);
    EXPECT_EQ(zooms.at(0).at(1).toFloat(), 1.5f);
    EXPECT_EQ(p->picWidth(), 6000);
}

TEST(Picture, ZoomFactorOfZeroOrLessIsRefused) {
    Scene s;
    tlmPicture* p = s.pic;
    p->setZoomFactor(2);
    QSignalSpy zooms(p, &tlmPicture::Zoom);
    for (float z : {0.0f, -1.0f, std::nanf("")})
        p->setZoomFactor(z);
    EXPECT_EQ(p->ZoomFactor(), 2.0f);
    EXPECT_EQ(p->picWidth(), 12001);
    EXPECT_EQ(zooms.count(), 0);

    Scene empty(QSize(0, 0)); // no picture: nothing to size
    empty.pic->setZoomFactor(2);
    EXPECT_EQ(empty.pic->ZoomFactor(), 1.0f);
    EXPECT_EQ(empty.pic->picWidth(), 0);
}

TEST(Picture, DragStopsStrictlyShortOfTheEdges) {
    // Press at the centre (RefX = -3000, RefY = -1500); each case moves to one point.
    struct Case {
        QPoint to;
        int offX, offY;
    } cases[] = {
        {{150, 70}, -750, -450},  // inside both bounds
        {{200, 70}, -1500, -450}, // x would reach 0: that axis stays
        {{0, 70}, -1500, -450},   // x would reach W - PicW exactly: stays
        {{1, 70}, -2985, -450},   // one pixel inside
        {{150, 100}, -750, -750}, // y would reach 0
        {{180, 52}, -1500, -750}, // moved only 30 twips down: nothing moves
    };
    for (const Case& c : cases) {
        Scene s;
        tlmPicture* p = s.pic;
        send(p, QEvent::MouseButtonPress, QPoint(100, 50), Qt::LeftButton, Qt::LeftButton);
        send(p, QEvent::MouseMove, c.to, Qt::NoButton, Qt::LeftButton);
        EXPECT_EQ(p->offsetX(), c.offX) << c.to.x() << "," << c.to.y();
        EXPECT_EQ(p->offsetY(), c.offY) << c.to.x() << "," << c.to.y();
    }
    // A picture smaller than the control, centred, does not move at all.
    Scene small(QSize(100, 50));
    const int x0 = small.pic->offsetX(), y0 = small.pic->offsetY();
    send(small.pic, QEvent::MouseButtonPress, QPoint(100, 50), Qt::LeftButton, Qt::LeftButton);
    send(small.pic, QEvent::MouseMove, QPoint(10, 5), Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(small.pic->offsetX(), x0);
    EXPECT_EQ(small.pic->offsetY(), y0);
    EXPECT_EQ(small.pic->cursor().shape(), Qt::ArrowCursor);
    Scene large;
    EXPECT_EQ(large.pic->cursor().shape(), Qt::OpenHandCursor);
}

TEST(Picture, MenuRowsAndZoomSteps) {
    Scene s;
    tlmPicture* p = s.pic;
    auto rows = p->menuRows();
    ASSERT_EQ(rows.size(), 5);
    EXPECT_EQ(rows[0].caption, QStringLiteral("Zoom avant"));
    EXPECT_EQ(rows[1].caption, QStringLiteral("Zoom arrière"));
    EXPECT_EQ(rows[2].caption, QStringLiteral("Afficher tout"));
    EXPECT_TRUE(rows[3].separator);
    EXPECT_EQ(rows[4].caption, QStringLiteral("Plein écran"));
    EXPECT_TRUE(rows[0].enabled && rows[1].enabled);
    EXPECT_FALSE(rows[2].enabled);
    EXPECT_FALSE(rows[4].checked);

    const float in[] = {1.5f, 2.25f, 3.375f, 3.375f};
    for (float z : in) {
        p->mnuPicture_Zoom(0);
        EXPECT_FLOAT_EQ(p->ZoomFactor(), z);
    }
    rows = p->menuRows();
    EXPECT_FALSE(rows[0].enabled);
    EXPECT_TRUE(rows[2].enabled);
    p->mnuPicture_Zoom(2);
    EXPECT_EQ(p->ZoomFactor(), 1.0f);
    EXPECT_FALSE(p->menuRows()[2].enabled);
    const float out[] = {0.6666667f, 0.4444444f, 0.2962963f, 0.1975309f, 0.1975309f};
    for (float z : out) {
        p->mnuPicture_Zoom(1);
        EXPECT_NEAR(p->ZoomFactor(), z, 1e-6);
    }
    rows = p->menuRows();
    EXPECT_FALSE(rows[1].enabled);
    EXPECT_TRUE(rows[0].enabled);
    // A zoom set by the host leaves the rows as they were.
    p->setZoomFactor(1);
    EXPECT_FALSE(p->menuRows()[1].enabled);
}

TEST(Picture, RightPressOpensTheMenuAndZoomsOnThatPoint) {
    Scene s;
    tlmPicture* p = s.pic;
    QStringList order;
    auto runner = choose(QStringLiteral("Zoom avant"), &order);
    host::ServiceOverride<host::ModalRunner> use(runner);
    QObject::connect(p, &tlmControl::MouseDown, p, [&](int button, int, float x, float y) {
        order << QStringLiteral("down %1 %2 %3").arg(button).arg(x).arg(y);
    });
    send(p, QEvent::MouseButtonPress, QPoint(150, 75), Qt::RightButton, Qt::RightButton);
    EXPECT_EQ(order, (QStringList{"menu", "down 2 2250 1125"}));
    EXPECT_EQ(p->ZoomFactor(), 1.5f);
    EXPECT_EQ(p->refX(), -750);
    // The point under the pointer (2250, 1125 twips) is now at the centre.
    EXPECT_EQ(p->offsetX(), -4125);
    EXPECT_EQ(p->offsetY(), -2062);

    p->setMenu(false);
    send(p, QEvent::MouseButtonPress, QPoint(150, 75), Qt::RightButton, Qt::RightButton);
    EXPECT_EQ(runner.count(), 1);
}

TEST(Picture, FullScreenWithCaptionAndCreditAndBack) {
    Scene s;
    tlmPicture* p = s.pic;
    p->setPicture(solidPixmap(100, 50, Qt::red)); // 1500 x 750 twips: room around it in full screen
    p->setCaption(QStringLiteral("Vue du port"));
    p->setCopyright(QStringLiteral("© Atelier"));
    QList<bool> before;
    QObject::connect(p, &tlmPicture::BeforeFullScreen, p, [&](bool& state) { before << state; });
    QSignalSpy after(p, &tlmPicture::AfterFullScreen);
    EXPECT_TRUE(p->captionRect().isEmpty());

    p->setFullScreen(true);
    EXPECT_TRUE(p->FullScreen());
    EXPECT_EQ(p->geometry(), QRect(0, 0, 400, 300));
    EXPECT_EQ(before, QList<bool>{true});
    ASSERT_EQ(after.count(), 1);
    EXPECT_TRUE(after.at(0).at(0).toBool());
    EXPECT_TRUE(p->menuRows()[4].checked);
    // Picture centred at (150, 125)-(250, 175); caption ends 50 twips above its top, the credit
    // line starts 50 twips below its bottom and ends at its right edge.
    const QRectF cap = p->captionRect(), credit = p->copyrightRect();
    EXPECT_DOUBLE_EQ(cap.left(), 150);
    EXPECT_NEAR(cap.bottom(), 125 - 50.0 / 15, 1e-9);
    EXPECT_NEAR(credit.right(), 250, 1e-9);
    EXPECT_NEAR(credit.top(), 175 + 50.0 / 15, 1e-9);
    auto inkIn = [&](const QRectF& r) {
        const QImage img = grabImage(p);
        int ink = 0;
        for (int y = int(r.top()); y < int(r.bottom()); ++y)
            for (int x = int(r.left()); x < int(r.right()); ++x)
                ink += img.pixelColor(x, y) != QColor(Qt::white);
        return ink;
    };
    EXPECT_GT(inkIn(cap), 0);
    EXPECT_GT(inkIn(credit), 0);
    EXPECT_EQ(grabImage(p).pixelColor(200, 150), QColor(Qt::red));

    p->mnuPicture_FullScreen(); // back
    EXPECT_FALSE(p->FullScreen());
    EXPECT_EQ(p->geometry(), QRect(50, 40, 200, 100));
    EXPECT_FALSE(p->menuRows()[4].checked);
    EXPECT_EQ(before, (QList<bool>{true, false}));
    EXPECT_EQ(inkIn(QRectF(0, 0, 200, 100).adjusted(0, 0, 0, -80)), 0);
}

TEST(Picture, FullScreenRefusedByTheHostAndDroppedByAResize) {
    Scene s;
    tlmPicture* p = s.pic;
    QSignalSpy after(p, &tlmPicture::AfterFullScreen);
    QObject::connect(p, &tlmPicture::BeforeFullScreen, p, [](bool& state) { state = false; });
    p->setFullScreen(true);
    EXPECT_FALSE(p->FullScreen());
    EXPECT_EQ(p->geometry(), QRect(50, 40, 200, 100));
    ASSERT_EQ(after.count(), 1);
    EXPECT_FALSE(after.at(0).at(0).toBool());

    // The window in its normal state: a resize leaves the full screen as the menu does, back
    // to its place, behind its siblings, the host told.
    Scene t;
    auto* sibling = new QWidget(&t.window);
    sibling->setGeometry(0, 0, 100, 100);
    sibling->show();
    QSignalSpy left(t.pic, &tlmPicture::AfterFullScreen);
    t.pic->setFullScreen(true);
    ASSERT_EQ(t.window.childAt(60, 50), t.pic);
    t.pic->resize(300, 200);
    EXPECT_FALSE(t.pic->FullScreen());
    EXPECT_EQ(t.pic->geometry(), QRect(50, 40, 200, 100));
    EXPECT_EQ(t.window.childAt(60, 50), sibling);
    ASSERT_EQ(left.count(), 2);
    EXPECT_FALSE(left.at(1).at(0).toBool());
    EXPECT_FALSE(t.pic->menuRows()[4].checked);
}

TEST(Picture, StretchFitsThePictureWithItsProportions) {
    Scene s(QSize(0, 0));
    tlmPicture* p = s.pic;
    p->setStretch(true);
    p->setPicture(solidPixmap(400, 300, Qt::red)); // 4:3 in a 2:1 control
    EXPECT_EQ(p->picHeight(), 1500);
    EXPECT_EQ(p->picWidth(), 2000);
    EXPECT_EQ(p->offsetX(), 500);
    EXPECT_EQ(p->offsetY(), 0);
    const QImage img = grabImage(p);
    EXPECT_EQ(img.pixelColor(100, 50), QColor(Qt::red));
    EXPECT_EQ(img.pixelColor(20, 50), QColor(Qt::white));
    p->setZoomFactor(2); // fitted again: nothing visible changes
    EXPECT_EQ(p->picWidth(), 2000);
}

TEST(Picture, SettingThePresentValueChangesNothing) {
    Scene s;
    tlmPicture* p = s.pic;
    p->setCaption(QStringLiteral("Vue du port"));
    p->setCopyright(QStringLiteral("© Atelier"));
    // Move the picture away from its centred place.
    send(p, QEvent::MouseButtonPress, QPoint(100, 50), Qt::LeftButton, Qt::LeftButton);
    send(p, QEvent::MouseMove, QPoint(60, 20), Qt::NoButton, Qt::LeftButton);
    send(p, QEvent::MouseButtonRelease, QPoint(60, 20), Qt::LeftButton, Qt::NoButton);
    ASSERT_EQ(p->offsetX(), -2100);
    ASSERT_EQ(p->offsetY(), -1200);

    QSignalSpy changed(p, &tlmControl::propertyChanged);
    p->setCaption(p->Caption());
    p->setCopyright(p->Copyright());
    p->setRedraw(p->Redraw());
    p->setStretch(p->Stretch());
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(p->offsetX(), -2100); // the picture stays where the reader put it
    EXPECT_EQ(p->offsetY(), -1200);

    p->setStretch(true); // a real change still takes the picture back to the corner
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(p->offsetX(), 0);
    EXPECT_EQ(p->offsetY(), 0);
}

TEST(Picture, LayoutReadsInOrderAndStartsAtZoomOne) {
    QWidget host;
    tlmPicture p(&host);
    host::PropertyBag bag;
    bag.write(QStringLiteral("zoomfactor"), 2.5);
    bag.write(QStringLiteral("alignh"), 2);
    bag.write(QStringLiteral("menu"), false);
    bag.write(QStringLiteral("picture"), solidPixmap(20, 10, Qt::green));
    bag.clearReadLog();
    p.ReadProperties(bag);
    const QStringList order = {"backcolor",   "forecolor", "font",       "backstyle",
                               "borderstyle", "autosize",  "alignh",     "alignv",
                               "marginh",     "marginv",   "zoomfactor", "stretch",
                               "menu",        "caption",   "copyright",  "picture"};
    EXPECT_EQ(bag.readLog(), order);
    EXPECT_EQ(p.ZoomFactor(), 1.0f);
    EXPECT_EQ(p.AlignH(), 2);
    EXPECT_FALSE(p.menu());
    EXPECT_EQ(p.picWidth(), 300);
    host::PropertyBag out;
    p.WriteProperties(out);
    EXPECT_EQ(out.keys(), (QStringList{"alignh", "menu", "picture"}));
}

// Shrink to fit: a picture larger than the control shows whole, centred, with its
// proportions, at zoom 1; one that fits keeps its natural size; the fit follows the control's
// size, and a zoom starts from the fitted size.
TEST(Picture, ShrinkToFitShowsALargePictureWhole) {
    Scene s(QSize(0, 0)); // a control of 200 x 100 pixels
    tlmPicture* p = s.pic;
    p->setShrinkToFit(true);
    p->setPicture(solidPixmap(400, 300, Qt::red));
    EXPECT_FLOAT_EQ(p->ZoomFactor(), 1.0f);
    QRectF shown = p->pictureRect();
    EXPECT_NEAR(shown.height(), 100, 0.1);
    EXPECT_NEAR(shown.width(), 400.0 / 3, 0.1);
    EXPECT_NEAR(shown.center().x(), 100, 0.1);
    EXPECT_NEAR(shown.top(), 0, 0.1);

    p->resize(600, 400); // room for the whole picture: its natural size
    EXPECT_EQ(p->pictureRect().size(), QSizeF(400, 300));
    p->resize(200, 100);
    p->setZoomFactor(2.0f);
    EXPECT_NEAR(p->pictureRect().height(), 200, 0.1);
    EXPECT_NEAR(p->pictureRect().center().x(), 100, 0.1);

    p->setPicture(solidPixmap(100, 50, Qt::red));
    EXPECT_EQ(p->pictureRect(), QRectF(50, 25, 100, 50));
}
