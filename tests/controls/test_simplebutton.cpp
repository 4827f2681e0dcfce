/*
 * Tests the simple button: how state and toggle value choose its colours and pictures, how
 * pictures, captions, frames and the onglet shape are placed and drawn, mouse and key handling
 * with the Click, MouseDown, MouseUp and DblClick signals, CallClick under a manual clock, and
 * layout reading and writing. Scene shows one button, moves the focus to a line edit and the
 * pointer away, so each test starts in State 0. giveEverySlotItsColour fills every colour and
 * picture slot with a value derived from its index, so a grabbed pixel names its slot. The states
 * used are 0 normal, 1 pressed and 2 hovered, while 5 has no look.
 */
#include "controls/tlmsimplebutton.h"

#include "host/colors.h"
#include "host/form.h"
#include "host/propertybag.h"
#include "host/services.h"
#include "host/units.h"
#include "support/testing.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using testing_support::grabImage;
using testing_support::solidPixmap;
using B = tlmSimpleButton;

namespace {

// Converts a host colour for comparison with pixels from grabImage.
QColor qc(host::ColorRef c) {
    return host::toQColor(c);
}

// A window with one button, shown so that mouse and focus reach it. A text box holds the
// focus (a button that gets the focus shows its hovered look) and the pointer starts away.
struct Scene {
    QWidget window;
    QLineEdit* text;
    B* button;
    // The default size is 60 × 20, and the expected pixel positions in several tests assume it.
    explicit Scene(QSize size = QSize(60, 20)) {
        window.resize(200, 120);
        text = new QLineEdit(&window);
        text->setGeometry(10, 90, 100, 20);
        button = new B(&window);
        button->setGeometry(10, 10, size.width(), size.height());
        window.show();
        QApplication::setActiveWindow(&window);
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
        text->setFocus();
        // The pointer is parked outside the button, so hover is off before the test begins.
        QTest::mouseMove(window.windowHandle(), QPoint(190, 60));
        EXPECT_EQ(button->State(), 0);
    }
    QWindow* win() { return window.windowHandle(); }
    QPoint at(int x, int y) { return button->mapTo(&window, QPoint(x, y)); }
};

// Each colour and picture slot gets a colour of its own, so a grabbed pixel names its slot.
host::ColorRef slotColor(int slot) {
    // Each channel steps differently per slot (+9, −5, +37 mod 256), so slots get distinct
    // colours; slot 0 gives (20, 200, 0).
    return host::rgb(20 + slot * 9, 200 - slot * 5, (slot * 37) % 256);
}
// Picture colours use another formula, so they stay apart from the slot colours checked next to
// them.
QColor pictureColor(int slot) {
    return QColor(250 - slot * 20, 10 + slot * 25, 128);
}

void giveEverySlotItsColour(B* b) {
    // Every colour slot and every picture slot is set, so no look falls back to a default or to
    // another slot.
    for (int s = 0; s < B::ColorSlotCount; ++s)
        b->setColor(static_cast<B::ColorSlot>(s), slotColor(s));
    for (int s = 0; s < B::PictureSlotCount; ++s)
        b->setPicture(static_cast<B::PictureSlot>(s), solidPixmap(16, 16, pictureColor(s)));
}

} // namespace

// Every look of the button paints the back, frame and picture of its own slots.
TEST(SimpleButton, EveryStatePaintsItsColoursAndPicture) {
    struct Case {
        const char* name;
        bool enabled, toggled;
        int state;
        int column; // 0 normal, 1 hovered, 2 pressed, 3 disabled
    };
    // column is the offset of the look from its Normal slot. A toggle that is on adds 4 to the
    // back, fore and picture slots, but not to the shadow and border slots.
    const Case cases[] = {
        {"normal", true, false, 0, 0},     {"hovered", true, false, 2, 1},
        {"pressed", true, false, 1, 2},    {"disabled", false, false, 0, 3},
        {"on, normal", true, true, 0, 0},  {"on, hovered", true, true, 2, 1},
        {"on, pressed", true, true, 1, 2}, {"on, disabled", false, true, 0, 3},
    };
    for (const Case& c : cases) {
        Scene s;
        B* b = s.button;
        giveEverySlotItsColour(b);
        b->setToggle(true);
        b->setValue(c.toggled);
        b->setEnabled(c.enabled);
        b->setState(c.state == 0 ? 2 : 0); // force a state change to choose the look
        b->setState(c.state);
        // t is the offset to the toggled slots when the button is on.
        const int t = c.toggled ? 4 : 0;
        const QImage img = grabImage(b);
        SCOPED_TRACE(c.name);
        // 60 x 20: the frame box in the shadow colour, bottom and right edges in the border
        // colour (LightOrigin 0), the back colour inside, a 16 x 16 picture at (22, 2).
        EXPECT_EQ(img.pixelColor(5, 10), qc(slotColor(B::BackNormal + t + c.column)));
        EXPECT_EQ(img.pixelColor(0, 0), qc(slotColor(B::ShadowNormal + c.column)));
        EXPECT_EQ(img.pixelColor(0, 10), qc(slotColor(B::ShadowNormal + c.column)));
        EXPECT_EQ(img.pixelColor(30, 19), qc(slotColor(B::BorderNormal + c.column)));
        EXPECT_EQ(img.pixelColor(59, 0), qc(slotColor(B::BorderNormal + c.column)));
        // A 16 × 16 picture centred in 60 × 20 spans (22, 2) to (37, 17), since (60 − 16) / 2 = 22
        // and (20 − 16) / 2 = 2. Columns 21 and 38 just outside it show the back colour.
        EXPECT_EQ(img.pixelColor(22, 2), pictureColor(B::PicNormal + t + c.column));
        EXPECT_EQ(img.pixelColor(37, 17), pictureColor(B::PicNormal + t + c.column));
        EXPECT_EQ(img.pixelColor(21, 10), qc(slotColor(B::BackNormal + t + c.column)));
        EXPECT_EQ(img.pixelColor(38, 10), qc(slotColor(B::BackNormal + t + c.column)));
        EXPECT_EQ(b->currentForeColor(), slotColor(B::ForeNormal + t + c.column));
    }
}

// A picture that is not set falls back along the table of pictures.
TEST(SimpleButton, PictureFallbacks) {
    struct Case {
        const char* name;
        std::vector<B::PictureSlot> set;
        bool enabled, toggled;
        int state;
        int expected; // slot, or -1 for no picture
    };
    // As these cases expect: hovered without PicOver shows PicDown if set, else PicNormal. Pressed
    // without PicDown shows PicNormal, not PicOver. Normal without PicNormal shows nothing. A
    // toggle that is on falls back to the toggle slots, not to the off ones.
    const Case cases[] = {
        {"hovered: Down before Picture", {B::PicNormal, B::PicDown}, true, false, 2, B::PicDown},
        {"hovered: Picture", {B::PicNormal}, true, false, 2, B::PicNormal},
        {"pressed: Picture", {B::PicNormal, B::PicOver}, true, false, 1, B::PicNormal},
        {"disabled: Picture", {B::PicNormal, B::PicDown}, false, false, 0, B::PicNormal},
        {"normal: no fallback", {B::PicDown, B::PicOver}, true, false, 0, -1},
        {"on, hovered: PictureToggle",
         {B::PicToggleNormal, B::PicDown},
         true,
         true,
         2,
         B::PicToggleNormal},
        {"on, hovered: ToggleDown",
         {B::PicToggleNormal, B::PicToggleDown},
         true,
         true,
         2,
         B::PicToggleDown},
        {"on, disabled: PictureToggle",
         {B::PicToggleNormal, B::PicDisabled},
         false,
         true,
         0,
         B::PicToggleNormal},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scene s;
        B* b = s.button;
        // Every back colour is white, so (30, 10) is white wherever no picture is drawn.
        b->setBackColor(0xFFFFFF);
        b->setBackColorToggle(0xFFFFFF);
        b->setBackColorDisabled(0xFFFFFF);
        b->setBackColorToggleDisabled(0xFFFFFF);
        b->setBackColorOver(0xFFFFFF);
        b->setBackColorToggleOver(0xFFFFFF);
        b->setBackColorDown(0xFFFFFF);
        for (B::PictureSlot slot : c.set)
            b->setPicture(slot, solidPixmap(16, 16, pictureColor(slot)));
        b->setToggle(true);
        b->setValue(c.toggled);
        b->setEnabled(c.enabled);
        // State 5 first, so that setting the case's state is a change that chooses the look.
        b->setState(5);
        b->setState(c.state);
        const QColor at = grabImage(b).pixelColor(30, 10);
        EXPECT_EQ(at, c.expected < 0 ? QColor(Qt::white) : pictureColor(c.expected));
    }
}

TEST(SimpleButton, StateWithoutALookKeepsThePreviousLookAndReachesContainedControls) {
    Scene s;
    B* b = s.button;
    auto* inner = new B(b);
    // State 5 has no look of its own. The hovered back colour stays, yet State reports 5, and the
    // contained button receives it too.
    b->setState(2);
    const auto back = b->currentBackColor();
    b->setState(5);
    EXPECT_EQ(b->State(), 5);
    EXPECT_EQ(b->currentBackColor(), back);
    EXPECT_EQ(inner->State(), 5);
}

TEST(SimpleButton, PictureIsPlacedByAlignmentAndPaddings) {
    // 100 x 20; a 32 x 16 picture.
    struct Case {
        int alignH, alignV, padL, padT, padR, padB;
        QPoint topLeft;
    };
    // Centred both ways, the picture sits at ((100 − 32) / 2, (20 − 16) / 2) = (34, 2). alignV 1
    // puts the bottom at 20 − padding: y 4, or 2 with a bottom padding of 2. Alignment 0 uses the
    // left and top paddings. alignH 1 with a right padding of 4 gives x = 100 − 4 − 32 = 64.
    // Alignment 7 uses (0, 0) whatever the paddings. A left padding of 6 centres in 6..100, giving
    // x = 6 + 31 = 37.
    const Case cases[] = {
        {2, 2, 0, 0, 0, 0, {34, 2}}, {2, 1, 0, 0, 0, 0, {34, 4}}, {0, 0, 5, 3, 0, 0, {5, 3}},
        {1, 1, 0, 0, 4, 2, {64, 2}}, {7, 7, 9, 9, 9, 9, {0, 0}},  {2, 2, 6, 0, 0, 0, {37, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.alignH << "," << c.alignV);
        Scene s(QSize(100, 20));
        B* b = s.button;
        // With no border, the picture may reach row and column 0.
        b->setBorderSize(0);
        b->setBackColor(0xFFFFFF);
        b->setPictureAlignH(c.alignH);
        b->setPictureAlignV(c.alignV);
        b->setPicturePaddingLeft(c.padL);
        b->setPicturePaddingTop(c.padT);
        b->setPicturePaddingRight(c.padR);
        b->setPicturePaddingBottom(c.padB);
        b->setPicture(solidPixmap(32, 16, Qt::red));
        const QImage img = grabImage(b);
        EXPECT_EQ(img.pixelColor(c.topLeft), QColor(Qt::red));
        EXPECT_EQ(img.pixelColor(c.topLeft + QPoint(31, 15)), QColor(Qt::red));
        if (c.topLeft.x() > 0) {
            EXPECT_EQ(img.pixelColor(c.topLeft + QPoint(-1, 0)), QColor(Qt::white));
        }
        if (c.topLeft.y() > 0) {
            EXPECT_EQ(img.pixelColor(c.topLeft + QPoint(0, -1)), QColor(Qt::white));
        }
    }
}

TEST(SimpleButton, PictureHeightFollowsTheVerticalTwipsPerPixel) {
    // At 12 twips a pixel a 16-pixel picture counts as 20 pixels: bottom-aligned in a
    // 20-pixel button it starts at y = 0.
    host::TwipsPerPixelOverride tpp(15, 12);
    Scene s(QSize(100, 20));
    B* b = s.button;
    b->setBorderSize(0);
    b->setBackColor(0xFFFFFF);
    b->setPictureAlignV(1);
    b->setPicture(solidPixmap(32, 16, Qt::red));
    // The height is counted as 16 × 15 / 12 = 20, while the width of 32 is unchanged.
    EXPECT_EQ(B::pictureSizeInPixels(solidPixmap(32, 16, Qt::red)), QSize(32, 20));
    EXPECT_EQ(grabImage(b).pixelColor(40, 0), QColor(Qt::red));
}

TEST(SimpleButton, LightOriginChoosesTheDarkEdges) {
    struct Case {
        int origin;
        bool top, bottom, left, right;
    };
    // Origin 0 darkens the bottom and right edges, 1 the bottom and left, 2 the top and right, and
    // 3 the top and left.
    const Case cases[] = {{0, false, true, false, true},
                          {1, false, true, true, false},
                          {2, true, false, false, true},
                          {3, true, false, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.origin);
        Scene s;
        B* b = s.button;
        b->setShadowColor(0x00FF00);
        b->setBorderColor(0x0000FF);
        // Leaving and re-entering state 0 applies the frame colours just set, as the next test but
        // one shows.
        b->setState(2);
        b->setState(0);
        b->setLightOrigin(c.origin);
        const QImage img = grabImage(b);
        // The test expects the border colour to show as red on dark edges and the shadow colour as
        // green on light ones.
        auto edge = [&](bool dark) { return dark ? QColor(Qt::red) : QColor(Qt::green); };
        EXPECT_EQ(img.pixelColor(30, 0), edge(c.top));
        EXPECT_EQ(img.pixelColor(30, 19), edge(c.bottom));
        EXPECT_EQ(img.pixelColor(0, 10), edge(c.left));
        EXPECT_EQ(img.pixelColor(59, 10), edge(c.right));
    }
}

TEST(SimpleButton, NoFrameWhenBorderSizeIsZero) {
    Scene s;
    B* b = s.button;
    b->setBackColor(0xFFFFFF);
    // With a border size of 0 no frame is drawn, and the corners show the back colour.
    b->setBorderSize(0);
    const QImage img = grabImage(b);
    EXPECT_EQ(img.pixelColor(0, 0), QColor(Qt::white));
    EXPECT_EQ(img.pixelColor(59, 19), QColor(Qt::white));
}

TEST(SimpleButton, FrameColoursSetLaterShowFromTheNextStateChange) {
    Scene s;
    B* b = s.button;
    b->setState(2);
    b->setState(0);
    b->setShadowColor(0x00FF00);
    // A frame colour set while a look is in force waits. The corner keeps the previous shadow
    // colour until the state goes to 2 and back to 0.
    EXPECT_EQ(grabImage(b).pixelColor(0, 0), qc(0xEFEFEF));
    b->setState(2);
    b->setState(0);
    EXPECT_EQ(grabImage(b).pixelColor(0, 0), QColor(Qt::green));
}

TEST(SimpleButton, CaptionIsDrawnInTheTextColourAtItsAlignedPlace) {
    Scene s(QSize(100, 30));
    B* b = s.button;
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(14);
    // Without antialiasing, pixels in the fore colour (expected as red) mark exactly the caption's
    // ink.
    f.setStyleStrategy(QFont::NoAntialias);
    b->setFont(f);
    b->setBorderSize(0);
    b->setBackColor(0xFFFFFF);
    b->setForeColor(0x0000FF);
    b->setCaptionAlignH(0);
    b->setCaptionPaddingLeft(7);
    b->setCaption(QStringLiteral("Valider"));
    const QFontMetricsF fm(b->font());
    const int tw = host::roundHalfEven(fm.horizontalAdvance(QStringLiteral("Valider")));
    const int th = host::roundHalfEven(fm.height());
    // The caption is centred in 30 rows: y = roundHalfEven((30 − th) / 2). Horizontally it starts
    // after the left padding of 7.
    const int y = host::roundHalfEven((30 - th) / 2.0);
    const QImage img = grabImage(b);
    QRect ink;
    // Grows ink to the bounding box of every caption pixel.
    for (int py = 0; py < img.height(); ++py)
        for (int px = 0; px < img.width(); ++px)
            if (img.pixelColor(px, py) == QColor(Qt::red))
                ink |= QRect(px, py, 1, 1);
    ASSERT_FALSE(ink.isEmpty());
    EXPECT_GE(ink.left(), 7);
    EXPECT_LE(ink.right(), 7 + tw);
    EXPECT_GE(ink.top(), y);
    EXPECT_LE(ink.bottom(), y + th);
}

TEST(SimpleButton, ToggledCaptionAndEmptyCaptions) {
    Scene s(QSize(100, 30));
    B* b = s.button;
    b->setCaption(QStringLiteral("Plier"));
    b->setCaptionToggle(QStringLiteral("Déplier"));
    b->setToggle(true);
    b->setBackColor(0xFFFFFF);
    b->setBackColorToggle(0xFFFFFF);
    b->setBorderSize(0);
    const QImage off = grabImage(b);
    b->setValue(true);
    const QImage on = grabImage(b);
    // Off and on draw their own captions. With both captions empty, white backgrounds and no
    // border, the grabbed image is plain white.
    EXPECT_NE(off, on);
    b->setCaption(QString());
    b->setCaptionToggle(QString());
    QImage blank(on.size(), on.format());
    blank.fill(Qt::white);
    EXPECT_EQ(grabImage(b), blank);
}

TEST(SimpleButton, FitCaptionsCutsOneCharacterAPassDownToTheEllipsis) {
    const QString caption = QStringLiteral("Chronologies");
    const QString e = QString(QChar(0x2026));
    Scene s(QSize(300, 20));
    B* b = s.button;
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(12);
    b->setFont(f);
    const QFontMetricsF fm(f);
    // floor(advance) + 1 is the smallest whole width that the test treats as holding t. The
    // exact-width check below shows that a width equal to the advance cuts the caption.
    auto fitsIn = [&](const QString& t) { return int(std::floor(fm.horizontalAdvance(t))) + 1; };

    // Wide enough for the first 10 characters and the ellipsis, not for 11.
    b->resize(fitsIn(caption.left(10) + e), 20);
    b->setCaption(caption);
    // One pass removes one character before the ellipsis, so the ten-character result is kept
    // until the width shrinks by one more character.
    EXPECT_EQ(b->fittedCaption(), caption.left(10) + e);
    b->resize(fitsIn(caption.left(9) + e), 20);
    EXPECT_EQ(b->fittedCaption(), caption.left(9) + e);
    // Exactly as wide as the available width: cut; one pixel more: whole. Word spacing tops
    // a two-word caption up to a whole number of pixels, so that the room can equal it.
    const QString twoWords = QStringLiteral("Les chronologies");
    QFont spaced = f;
    const double natural = fm.horizontalAdvance(twoWords);
    // Adds the gap up to the next whole pixel as word spacing, so the two-word caption's width is
    // a whole number that the button can be resized to.
    spaced.setWordSpacing(std::ceil(natural) - natural);
    const double exact = QFontMetricsF(spaced).horizontalAdvance(twoWords);
    ASSERT_EQ(exact, std::round(exact));
    b->setFont(spaced);
    b->setCaption(twoWords);
    b->resize(int(exact), 20);
    EXPECT_NE(b->fittedCaption(), twoWords);
    b->resize(int(exact) + 1, 20);
    EXPECT_EQ(b->fittedCaption(), twoWords);
    b->setFont(f);
    b->setCaption(caption);
    b->resize(300, 20);
    EXPECT_EQ(b->fittedCaption(), caption);
    // Paddings that leave no width: the ellipsis alone; one character is never cut.
    b->setCaptionPaddingLeft(150);
    b->setCaptionPaddingRight(150);
    EXPECT_EQ(b->fittedCaption(), e);
    b->setCaption(QStringLiteral("X"));
    // A single character is never cut, even where the ellipsis alone was shown.
    EXPECT_EQ(b->fittedCaption(), QStringLiteral("X"));
}

TEST(SimpleButton, SettersCompareFirst) {
    Scene s;
    B* b = s.button;
    b->setCaption(QStringLiteral("Ok"));
    // Setters that receive the current value emit no propertyChanged, and the first real change
    // emits exactly one.
    QSignalSpy changed(b, &tlmControl::propertyChanged);
    b->setCaption(QStringLiteral("Ok"));
    b->setForeColor(b->ForeColor());
    b->setState(b->State());
    b->setCaptionAlignH(b->CaptionAlignH());
    EXPECT_EQ(changed.count(), 0);
    b->setToggle(true);
    EXPECT_EQ(changed.count(), 1);
    // Value is ignored on a button that is not a toggle.
    b->setToggle(false);
    // With Toggle off, setValue(true) leaves Value false.
    b->setValue(true);
    EXPECT_FALSE(b->Value());
}

TEST(SimpleButton, ColourSettersApplyAtOnceOnlyToTheLookInForce) {
    Scene s;
    B* b = s.button;
    b->setState(2);
    b->setState(0);
    b->setBackColorOver(0x0000FF); // not the look in force
    // Still the back colour in force before setBackColorOver, because the hovered look is not
    // showing.
    EXPECT_EQ(grabImage(b).pixelColor(5, 10), qc(0xC0C0C0));
    b->setBackColor(0x00FF00);
    EXPECT_EQ(grabImage(b).pixelColor(5, 10), QColor(Qt::green));
    b->setPictureOver(solidPixmap(16, 16, Qt::red)); // hovered look only
    // currentPicture stays unset or null, because a hover-only picture does not reach the normal
    // look.
    EXPECT_FALSE(b->currentPicture() && !b->currentPicture()->isNull());
    b->setPicture(solidPixmap(16, 16, Qt::blue));
    EXPECT_EQ(grabImage(b).pixelColor(30, 10), QColor(Qt::blue));
}

TEST(SimpleButton, DisablingShowsTheDisabledLookAndResetsTheState) {
    Scene s;
    B* b = s.button;
    auto* inner = new B(b);
    b->setState(2);
    b->setEnabled(false);
    // Disabling drops the state to 0, disables the contained button, and paints the disabled back
    // colour. Enabling brings back the normal back colour.
    EXPECT_EQ(b->State(), 0);
    EXPECT_FALSE(inner->Enabled());
    EXPECT_EQ(grabImage(b).pixelColor(5, 10), qc(0xC0D0E0));
    b->setEnabled(true);
    EXPECT_TRUE(inner->Enabled());
    EXPECT_EQ(grabImage(b).pixelColor(5, 10), qc(0xC0C0C0));
}

// ---- input ----

TEST(SimpleButton, ClickRaisesClickAndEndsHovered) {
    Scene s;
    B* b = s.button;
    QSignalSpy click(b, &B::Click), up(b, &B::MouseUp), down(b, &B::MouseDown);
    QTest::mouseMove(s.win(), s.at(30, 10));
    EXPECT_EQ(b->State(), 2);
    QTest::mousePress(s.win(), Qt::LeftButton, {}, s.at(30, 10));
    EXPECT_EQ(b->State(), 1);
    QTest::mouseRelease(s.win(), Qt::LeftButton, {}, s.at(30, 10));
    EXPECT_EQ(b->State(), 2);
    EXPECT_EQ(click.count(), 1);
    ASSERT_EQ(up.count(), 1);
    // MouseUp carries the button first (1 for left) and the x position third (30 here).
    EXPECT_EQ(up.at(0).at(0).toInt(), 1);
    EXPECT_FLOAT_EQ(up.at(0).at(2).toFloat(), 30.f);
    EXPECT_EQ(down.count(), 1);
}

TEST(SimpleButton, PressMoveOutReleaseOutsideRaisesNothing) {
    Scene s;
    B* b = s.button;
    QSignalSpy click(b, &B::Click), up(b, &B::MouseUp);
    QTest::mouseMove(s.win(), s.at(30, 10));
    QTest::mousePress(s.win(), Qt::LeftButton, {}, s.at(30, 10));
    QTest::mouseMove(s.win(), s.at(120, 50));
    // Moving out while held drops the state to 0. A release outside then raises neither Click nor
    // MouseUp.
    EXPECT_EQ(b->State(), 0);
    QTest::mouseRelease(s.win(), Qt::LeftButton, {}, s.at(120, 50));
    EXPECT_EQ(b->State(), 0);
    EXPECT_EQ(click.count(), 0);
    EXPECT_EQ(up.count(), 0);
}

TEST(SimpleButton, RightClickNeverPressesNorClicks) {
    Scene s;
    B* b = s.button;
    QSignalSpy click(b, &B::Click), up(b, &B::MouseUp), down(b, &B::MouseDown);
    QTest::mouseMove(s.win(), s.at(30, 10));
    QTest::mousePress(s.win(), Qt::RightButton, {}, s.at(30, 10));
    // A right press keeps the hovered state and never clicks, but MouseDown and MouseUp still
    // fire, MouseUp with button 2.
    EXPECT_EQ(b->State(), 2);
    QTest::mouseRelease(s.win(), Qt::RightButton, {}, s.at(30, 10));
    EXPECT_EQ(b->State(), 2);
    EXPECT_EQ(click.count(), 0);
    EXPECT_EQ(down.count(), 1);
    ASSERT_EQ(up.count(), 1);
    EXPECT_EQ(up.at(0).at(0).toInt(), 2);
}

TEST(SimpleButton, HoverEndsWhenThePointerLeaves) {
    Scene s;
    B* b = s.button;
    QTest::mouseMove(s.win(), s.at(30, 10));
    EXPECT_EQ(b->State(), 2);
    QTest::mouseMove(s.win(), s.at(120, 60));
    EXPECT_EQ(b->State(), 0);
    QTest::mouseMove(s.win(), s.at(30, 10));
    EXPECT_EQ(b->State(), 2);
    b->hide();
    // Hiding ends the hover as well, without any pointer move.
    EXPECT_EQ(b->State(), 0);
}

TEST(SimpleButton, ToggleValueFlipsOnLeftClickOnly) {
    Scene s;
    B* b = s.button;
    b->setToggle(true);
    QSignalSpy click(b, &B::Click);
    QTest::mouseMove(s.win(), s.at(30, 10));
    QTest::mouseClick(s.win(), Qt::LeftButton, {}, s.at(30, 10));
    EXPECT_TRUE(b->Value());
    // After a left click a toggle ends in state 0, not hovered. The test moves the pointer again
    // before each later click.
    EXPECT_EQ(b->State(), 0);
    EXPECT_EQ(click.count(), 1);
    QTest::mouseMove(s.win(), s.at(31, 10));
    QTest::mouseClick(s.win(), Qt::RightButton, {}, s.at(31, 10));
    EXPECT_TRUE(b->Value());
    QTest::mouseMove(s.win(), s.at(30, 10));
    QTest::mouseClick(s.win(), Qt::LeftButton, {}, s.at(30, 10));
    EXPECT_FALSE(b->Value());
    EXPECT_EQ(click.count(), 2);
}

TEST(SimpleButton, SpaceOnAFocusedToggleFlipsValueWithOneClick) {
    Scene s;
    B* b = s.button;
    b->setToggle(true);
    b->setFocus();
    QSignalSpy click(b, &B::Click);
    QTest::keyPress(b, Qt::Key_Space);
    // Space shows the pressed state at its press. Its release flips Value and raises one Click,
    // and a full Return key does the same again.
    EXPECT_EQ(b->State(), 1);
    QTest::keyRelease(b, Qt::Key_Space);
    EXPECT_TRUE(b->Value());
    EXPECT_EQ(b->State(), 0);
    EXPECT_EQ(click.count(), 1);
    QTest::keyClick(b, Qt::Key_Return);
    EXPECT_FALSE(b->Value());
    EXPECT_EQ(click.count(), 2);
}

// Space and Enter click a focused button at their release, once however long they are held,
// and only when the button saw their press: a key held on from a window that closed on its
// press (a file dialog taking Enter) clicks nothing.
TEST(SimpleButton, AKeyClicksOnceAndOnlyWhenTheButtonSawItsPress) {
    for (Qt::Key key : {Qt::Key_Space, Qt::Key_Return}) {
        for (const auto& road : testing_support::kKeyRoads) {
            SCOPED_TRACE(std::string(key == Qt::Key_Space ? "Space " : "Enter ") + road.name);
            Scene s;
            B* b = s.button;
            b->setFocus();
            QSignalSpy click(b, &B::Click);
            testing_support::sendKeyAlong(b, key, road);
            // The state always ends at 0, whether or not the key clicked.
            EXPECT_EQ(click.count(), road.pressedHere ? 1 : 0);
            EXPECT_EQ(b->State(), 0);
        }
    }
}

TEST(SimpleButton, DoubleClickRaisesOneClickAndOneDblClick) {
    Scene s;
    B* b = s.button;
    QSignalSpy click(b, &B::Click), dbl(b, &B::DblClick);
    QTest::mouseMove(s.win(), s.at(30, 10));
    // A double click counts as one Click and one DblClick, not two Clicks.
    QTest::mouseDClick(s.win(), Qt::LeftButton, {}, s.at(30, 10));
    EXPECT_EQ(dbl.count(), 1);
    EXPECT_EQ(click.count(), 1);
}

// ---- CallClick ----

TEST(SimpleButton, CallClickPressesWaitsAndFlipsAToggle) {
    // ManualClock replaces the clock service while useClock lives, so CallClick's pause advances
    // the tick count without a real wait.
    host::ManualClock clock;
    host::ServiceOverride<host::Clock> useClock(clock);
    Scene s;
    B* b = s.button;
    b->setToggle(true);
    b->setBackColorDown(0x0000FF);
    QList<int> statesAtClick;
    QObject::connect(b, &B::Click, b, [&] { statesAtClick << b->State(); });
    QList<QColor> painted;
    const qint64 t0 = clock.tickCount();
    EXPECT_TRUE(b->CallClick());
    // CallClick pauses 100 ticks. Click fires once the state is back to 0, and a toggle flips on
    // each call.
    EXPECT_EQ(clock.tickCount() - t0, 100);
    EXPECT_TRUE(b->Value());
    EXPECT_EQ(b->State(), 0);
    EXPECT_EQ(statesAtClick, QList<int>{0});
    EXPECT_TRUE(b->CallClick());
    EXPECT_FALSE(b->Value());
}

TEST(SimpleButton, CallClickShowsThePressedLookDuringThePause) {
    struct SpyClock : host::ManualClock {
        B* button = nullptr;
        QColor seen;
        // Grabs the button during CallClick's pause, before the clock advances. The down back
        // colour is expected to show as red.
        void sleep(int ms) override {
            seen = grabImage(button).pixelColor(5, 10);
            ManualClock::sleep(ms);
        }
    } clock;
    host::ServiceOverride<host::Clock> useClock(clock);
    Scene s;
    clock.button = s.button;
    s.button->setBackColorDown(0x0000FF);
    EXPECT_TRUE(s.button->CallClick());
    EXPECT_EQ(clock.seen, QColor(Qt::red));
}

TEST(SimpleButton, CallClickOnADisabledOrHiddenButtonDoesNothing) {
    host::ManualClock clock;
    host::ServiceOverride<host::Clock> useClock(clock);
    for (bool hide : {false, true}) {
        Scene s;
        B* b = s.button;
        b->setToggle(true);
        if (hide)
            b->hide();
        else
            b->setEnabled(false);
        QSignalSpy click(b, &B::Click);
        QSignalSpy changed(b, &tlmControl::propertyChanged);
        const qint64 t0 = clock.tickCount();
        // A disabled or hidden button returns false without a pause, a Click, or any property
        // change.
        EXPECT_FALSE(b->CallClick());
        EXPECT_EQ(click.count(), 0);
        EXPECT_EQ(changed.count(), 0);
        EXPECT_FALSE(b->Value());
        EXPECT_EQ(clock.tickCount(), t0);
    }
}

TEST(SimpleButton, CallClickCountsTheButtonsOwnVisibleSetting) {
    host::ManualClock clock;
    host::ServiceOverride<host::Clock> useClock(clock);
    Scene s;
    auto* frame = new QWidget(&s.window);
    auto* b = new B(frame);
    // Only the button's own visibility setting counts, so a hidden parent still lets CallClick
    // run.
    frame->hide(); // the frame is hidden, the button's own setting stays on
    EXPECT_TRUE(b->CallClick());
}

// ---- tab shape ----

TEST(SimpleButton, TabRegionAndOutline) {
    struct Case {
        QSize size;
        bool value;
        QPolygon region, outline;
    };
    // The right side slants from the top (x 89 or 90) to the bottom-right corner, and the top-left
    // corner is cut by 2. A selected tab's outline ends one pixel after the bottom-left corner,
    // leaving the bottom open, while an unselected one closes along row 20.
    const Case cases[] = {
        {{100, 22},
         true,
         QPolygon({{100, 22}, {89, 0}, {2, 0}, {0, 2}, {0, 22}}),
         QPolygon({{99, 21}, {88, 0}, {2, 0}, {0, 2}, {0, 21}, {1, 21}})},
        {{100, 21},
         false,
         QPolygon({{100, 21}, {90, 0}, {2, 0}, {0, 2}, {0, 21}}),
         QPolygon({{100, 21}, {89, 0}, {2, 0}, {0, 2}, {0, 20}, {99, 20}})},
    };
    for (const Case& c : cases) {
        Scene s(c.size);
        B* b = s.button;
        b->setToggle(true);
        b->setValue(c.value);
        b->setOnglet(true);
        EXPECT_EQ(b->tabRegionPolygon(), c.region);
        EXPECT_EQ(b->tabOutline(), c.outline);
        // setOnglet installs a window mask from the region, which leaves the cut corners outside
        // it.
        EXPECT_FALSE(b->mask().isEmpty());
        // The cut corners are outside the window region.
        EXPECT_FALSE(b->mask().contains(QPoint(0, 0)));
        EXPECT_FALSE(b->mask().contains(QPoint(c.size.width() - 2, 1)));
        EXPECT_TRUE(b->mask().contains(QPoint(5, 5)));
    }
}

TEST(SimpleButton, TabOutlineIsDrawnInsteadOfTheFrame) {
    Scene s(QSize(100, 22));
    B* b = s.button;
    b->setBackColor(0xFFFFFF);
    b->setBackColorToggle(0xFFFFFF);
    b->setOnglet(true);
    QImage img = grabImage(b);
    // The expected outline colour here comes from the defaults, not from anything set in this
    // test.
    const QColor outline = qc(0xC29484);
    EXPECT_EQ(img.pixelColor(0, 10), outline);
    EXPECT_EQ(img.pixelColor(50, 0), outline);
    EXPECT_EQ(img.pixelColor(50, 21), outline); // not selected: the bottom edge is closed
    b->setToggle(true);
    b->setValue(true);
    img = grabImage(b);
    EXPECT_EQ(img.pixelColor(50, 21), QColor(Qt::white)); // selected: open towards the panel
    // A border size of 0 removes the outline but keeps the mask. Turning onglet off clears the
    // mask.
    b->setBorderSize(0);
    img = grabImage(b);
    EXPECT_EQ(img.pixelColor(0, 10), QColor(Qt::white));
    EXPECT_FALSE(b->mask().isEmpty());
    b->setOnglet(false);
    EXPECT_TRUE(b->mask().isEmpty());
}

// ---- layouts ----

TEST(SimpleButton, LayoutReadsInOrderWithTwinsAsDefaults) {
    Scene s;
    B* b = s.button;
    host::PropertyBag bag;
    bag.write(QStringLiteral("forecolor"), 0x0000FF);
    bag.write(QStringLiteral("State"), 1);
    bag.write(QStringLiteral("Toggle"), true);
    bag.write(QStringLiteral("ControlID"), 7);
    bag.clearReadLog();
    b->ReadProperties(bag);
    // ForeColorToggle is not in the bag, so it takes the fore colour just read. The stored State
    // 1, with Toggle true, brings Value back on.
    EXPECT_EQ(b->ForeColorToggle(), 0x0000FFu);
    EXPECT_EQ(b->BackColorToggleOver(), 0xE0E0E0u);
    EXPECT_TRUE(b->Value()); // stored pressed comes back on
    EXPECT_EQ(b->id(), 7);
    // The log lists reads in order: controlid and four picture keys come first, onglet comes last,
    // and each twin is read after the value it defaults to.
    const QStringList log = bag.readLog();
    const QStringList expectedStart = {QStringLiteral("controlid"), QStringLiteral("pictureover"),
                                       QStringLiteral("picturedisabled"),
                                       QStringLiteral("picturedown"), QStringLiteral("picture")};
    EXPECT_EQ(log.mid(0, 5), expectedStart);
    auto before = [&](const char* a, const char* z) {
        return log.indexOf(QLatin1String(a)) < log.indexOf(QLatin1String(z));
    };
    EXPECT_TRUE(before("caption", "captionalignv"));
    EXPECT_TRUE(before("font", "fonttoggle"));
    EXPECT_TRUE(before("fonttoggle", "forecolor"));
    EXPECT_TRUE(before("forecolordisabled", "forecolortoggle"));
    EXPECT_TRUE(before("forecolortoggledisabled", "backcolor"));
    EXPECT_TRUE(before("bordercolordisabled", "toggle"));
    EXPECT_TRUE(before("enabled", "state"));
    EXPECT_TRUE(before("state", "showtips"));
    EXPECT_EQ(log.last(), QStringLiteral("onglet"));
}

TEST(SimpleButton, LayoutRoundTripWritesOnlyWhatDiffersFromDefaults) {
    Scene s;
    B* b = s.button;
    b->ReadProperties(host::PropertyBag());
    host::PropertyBag empty;
    b->WriteProperties(empty);
    // A button read from an empty bag writes nothing back.
    EXPECT_TRUE(empty.isEmpty()) << empty.toText().toStdString();

    b->setCaption(QStringLiteral("Annuler"));
    b->setForeColor(0x7D4123);
    b->setBackColor(0xFFF5F0);
    b->setBackColorOver(0x00A0FF);
    b->setForeColorToggle(0x123456);
    b->setOnglet(true);
    b->setPicture(solidPixmap(4, 4, Qt::red));
    b->setId(12);
    host::PropertyBag bag;
    b->WriteProperties(bag);
    // A twin equal to its source is not written, while one set on its own is.
    EXPECT_FALSE(bag.contains(QStringLiteral("ForeColorToggleOver"))); // equal to its twin
    EXPECT_TRUE(bag.contains(QStringLiteral("ForeColorToggle")));
    EXPECT_FALSE(bag.contains(QStringLiteral("FontToggle")));
    EXPECT_TRUE(bag.contains(QStringLiteral("controlid")));

    auto* copy = new B(&s.window);
    copy->ReadProperties(bag);
    host::PropertyBag again;
    copy->WriteProperties(again);
    // A copy that reads the bag writes back the same keys.
    EXPECT_EQ(again.keys(), bag.keys());
    EXPECT_EQ(copy->Caption(), QStringLiteral("Annuler"));
    EXPECT_EQ(copy->ForeColorToggle(), 0x123456u);
    EXPECT_EQ(copy->ForeColorToggleOver(), 0x555555u);
    EXPECT_TRUE(copy->Onglet());
    EXPECT_EQ(copy->id(), 12);
    ASSERT_TRUE(copy->picture(B::PicNormal).has_value());
}

TEST(SimpleButton, FontToggleFollowsFontUntilSetOnItsOwn) {
    Scene s;
    B* b = s.button;
    QFont f(QStringLiteral("Verdana"));
    f.setPointSizeF(12);
    b->setFont(f);
    // FontToggle follows every setFont until setFontToggle is called. After that it keeps its own
    // value.
    EXPECT_EQ(b->FontToggle(), f);
    QFont g = b->Font();
    g.setPointSizeF(9);
    b->setFont(g);
    EXPECT_EQ(b->Font().pointSizeF(), 9);
    EXPECT_EQ(b->FontToggle().pointSizeF(), 9);
    QFont bold = g;
    bold.setBold(true);
    b->setFontToggle(bold);
    b->setFont(f);
    EXPECT_TRUE(b->FontToggle().bold());
    // A toggle that is on draws in FontToggle; disabled it keeps the last enabled font.
    b->setToggle(true);
    b->setValue(true);
    // A toggle that is on draws in FontToggle, and disabling it keeps that font.
    EXPECT_TRUE(b->font().bold());
    b->setEnabled(false);
    EXPECT_TRUE(b->font().bold());
}

TEST(SimpleButton, ShowTipsCopiesTheTagIntoTheToolTip) {
    Scene s;
    B* b = s.button;
    host::setTag(b, QStringLiteral("Valider votre choix et fermer la fenêtre"));
    // The setter copies the tag into the tool tip, and turning it off clears the tip. Reading a
    // layout only stores the flag and leaves the tip empty.
    b->setShowTips(true);
    EXPECT_EQ(host::toolTipText(b), QStringLiteral("Valider votre choix et fermer la fenêtre"));
    b->setShowTips(false);
    EXPECT_EQ(host::toolTipText(b), QString());
    host::PropertyBag bag;
    bag.write(QStringLiteral("ShowTips"), true);
    b->ReadProperties(bag); // loading stores the flag only
    EXPECT_TRUE(b->ShowTips());
    EXPECT_EQ(host::toolTipText(b), QString());
}

TEST(SimpleButton, NewPlacementTakesTheHostsNameAsCaption) {
    Scene s;
    B* b = s.button;
    b->setObjectName(QStringLiteral("cmdValider"));
    // InitProperties takes the caption from the object name, sets ForeColorToggle to 0, and leaves
    // the normal picture present but null and the toggle picture absent.
    b->InitProperties();
    EXPECT_EQ(b->Caption(), QStringLiteral("cmdValider"));
    EXPECT_EQ(b->ForeColorToggle(), 0u);
    ASSERT_TRUE(b->picture(B::PicNormal).has_value());
    EXPECT_TRUE(b->picture(B::PicNormal)->isNull());
    EXPECT_FALSE(b->picture(B::PicToggleNormal).has_value());
}

TEST(SimpleButton, MousePointerTakesTheCursorResourceElseAStandardPointer) {
    Scene s;
    B* b = s.button;
    b->setMousePointer(101); // the program's pointing hand
    EXPECT_EQ(b->cursor().shape(), Qt::BitmapCursor);
    // The test expects 101 to load a bitmap cursor and 11 to give the wait cursor. 0 unsets the
    // cursor and is stored as 0.
    b->setMousePointer(11);
    EXPECT_EQ(b->cursor().shape(), Qt::WaitCursor);
    b->setMousePointer(0);
    EXPECT_FALSE(b->testAttribute(Qt::WA_SetCursor));
    EXPECT_EQ(b->MousePointer(), 0);
}
