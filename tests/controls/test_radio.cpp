/*
 * Exercises the radio control inside a shown window. Scene puts two members of the optTaille array
 * in a group box, puts a third control named optSon outside it with the same index 1, and gives
 * the focus to a line edit first. Each test changes a Scene through setters, focus changes,
 * simulated clicks or keys, and then checks Value, focus policy, the frame's title, the Click
 * signal, or grabbed pixels. Before the window is shown, Scene writes each radio's layout and
 * reads it back, so every test starts from the state a load produces.
 */
#include "controls/tlmradio.h"

#include "host/colors.h"
#include "host/form.h"
#include "host/propertybag.h"
#include "support/testing.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using testing_support::grabImage;
using R = tlmRadio;

namespace {

// Converts a host colour to a QColor, so expected colours can be compared with pixels from
// grabImage.
QColor qc(host::ColorRef c) {
    return host::toQColor(c);
}

// Three distinct colours, so a grabbed pixel shows whether the fore, hilite or disable colour
// painted it.
constexpr host::ColorRef kFore = 0x7D4123, kHilite = 0x0000FF, kDisable = 0xBEBEBE;

// Builds one member. The object name groups members into an array, the control index is the
// member's place in it, and the tag is the text the frame's title begins with when the member is
// selected.
R* makeRadio(QWidget* parent, const QString& name, int index, const QString& tag,
             const QString& caption, QRect geometry) {
    auto* r = new R(parent);
    r->setObjectName(name);
    host::setControlIndex(r, index);
    host::setTag(r, tag);
    r->setCaption(caption);
    r->setForeColor(kFore);
    r->setHiliteColor(kHilite);
    r->setDisableColor(kDisable);
    r->setGeometry(geometry);
    return r;
}

// The options window's font-size group in a frame, a second group beside it, and a text box
// that holds the focus first.
struct Scene {
    // The window owns every widget below through Qt parenting, so destroying the Scene frees them
    // all.
    QWidget window;
    QLineEdit* text;
    QGroupBox* frame;
    R* small;
    R* large;
    R* other;
    Scene() {
        window.resize(300, 200);
        text = new QLineEdit(&window);
        text->setGeometry(10, 10, 100, 20);
        frame = new QGroupBox(&window);
        frame->setGeometry(10, 40, 280, 80);
        QPalette pal = frame->palette();
        pal.setColor(QPalette::Window, qc(0xEFDED6));
        frame->setPalette(pal);
        // small and large share the name optTaille and differ only in index, which makes them one
        // array inside frame.
        small =
            makeRadio(frame, QStringLiteral("optTaille"), 0, QStringLiteral("Taille des polices"),
                      QStringLiteral("petite"), QRect(10, 20, 120, 20));
        large =
            makeRadio(frame, QStringLiteral("optTaille"), 1, QStringLiteral("Taille des polices"),
                      QStringLiteral("grande"), QRect(140, 20, 120, 20));
        // It has the same index as large but another name and parent. The tests use it to show
        // that selecting a member of optTaille leaves another array alone.
        other = makeRadio(&window, QStringLiteral("optSon"), 1, QStringLiteral("Son"),
                          QStringLiteral("oui"), QRect(10, 150, 120, 20));
        // Round-trips each radio through its own written layout. The layout test below shows that
        // such a load takes the container's back colour and starts unselected.
        for (R* r : {small, large, other})
            r->ReadProperties(layoutOf(r));
        window.show();
        // The window is activated and exposed before the focus is set, so that focus changes and
        // clicks reach the widgets. Focus starts in the line edit, so no radio begins focused.
        QApplication::setActiveWindow(&window);
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
        text->setFocus();
    }
    // Returns what WriteProperties puts in a fresh bag.
    static host::PropertyBag layoutOf(R* r) {
        host::PropertyBag bag;
        r->WriteProperties(bag);
        return bag;
    }
    QWindow* win() { return window.windowHandle(); }
    // QTest clicks go to the window handle, so a point inside a radio is mapped to window
    // coordinates.
    QPoint at(R* r, int x, int y) { return r->mapTo(&window, QPoint(x, y)); }
};

} // namespace

TEST(Radio, SelectingAMemberClearsTheOthersAndTitlesTheFrame) {
    Scene s;
    // other is selected first, so the later checks can show that selecting members of optTaille
    // never clears it.
    s.other->setValue(true);
    s.small->setValue(true);
    // The title is the tag, then " : ", then the caption of the selected member.
    EXPECT_EQ(s.frame->title(), QStringLiteral("Taille des polices : petite"));
    s.large->setValue(true);
    EXPECT_TRUE(s.large->Value());
    EXPECT_FALSE(s.small->Value());
    EXPECT_EQ(s.frame->title(), QStringLiteral("Taille des polices : grande"));
    // Only the selected member is a tab stop.
    EXPECT_EQ(s.large->focusPolicy(), Qt::StrongFocus);
    // ClickFocus keeps the unselected member reachable by the mouse but out of the tab order.
    EXPECT_EQ(s.small->focusPolicy(), Qt::ClickFocus);
    // Another array with the same index is never touched.
    EXPECT_TRUE(s.other->Value());
    EXPECT_EQ(s.other->focusPolicy(), Qt::StrongFocus);
    // Value false from a program affects only that member.
    s.large->setValue(false);
    EXPECT_FALSE(s.large->Value());
    // Clearing one member from code never selects another, so the array can end with nothing
    // selected.
    EXPECT_FALSE(s.small->Value());
}

TEST(Radio, AnEmptyTagStillWritesTheSeparator) {
    Scene s;
    // An empty tag leaves only the separator, giving "" + " : " + "petite".
    host::setTag(s.small, QString());
    s.small->setValue(true);
    EXPECT_EQ(s.frame->title(), QStringLiteral(" : petite"));
}

TEST(Radio, TabbingInSelectsWithoutClickAndAClickSelectsWithClick) {
    Scene s;
    QSignalSpy smallClick(s.small, &R::Click), largeClick(s.large, &R::Click);
    QSignalSpy changed(s.small, &R::propertyChanged);
    // Arriving by Tab selects the member and sets its focus flag, but raises no Click.
    s.small->setFocus(Qt::TabFocusReason);
    EXPECT_TRUE(s.small->Value());
    EXPECT_TRUE(s.small->hasFocusFlag());
    EXPECT_EQ(smallClick.count(), 0);

    // A real click moves both the selection and the focus flag to large and raises exactly one
    // Click on it.
    QTest::mouseClick(s.win(), Qt::LeftButton, {}, s.at(s.large, 50, 10));
    EXPECT_TRUE(s.large->Value());
    EXPECT_FALSE(s.small->Value());
    EXPECT_FALSE(s.small->hasFocusFlag());
    EXPECT_EQ(largeClick.count(), 1);
}

// The reader chose "grande"; the program then selects "petite" while "grande" keeps the focus.
// The focus coming back to "grande" with the window, or after a popup menu closed, is no
// choice: the program's selection stays.
TEST(Radio, FocusReturningWithTheWindowOrAPopupSelectsNothing) {
    Scene s;
    QTest::mouseClick(s.win(), Qt::LeftButton, {}, s.at(s.large, 50, 10));
    ASSERT_TRUE(s.large->hasFocus());
    s.small->setValue(true);
    ASSERT_FALSE(s.large->Value());

    // A second shown window takes activation, and large loses its focus flag. Reactivating the
    // first window returns the focus without making it a choice.
    QWidget elsewhere;
    elsewhere.show();
    QApplication::setActiveWindow(&elsewhere);
    EXPECT_FALSE(s.large->hasFocusFlag());
    QApplication::setActiveWindow(&s.window);
    ASSERT_TRUE(s.large->hasFocus());
    EXPECT_TRUE(s.large->hasFocusFlag());
    EXPECT_FALSE(s.large->Value());
    EXPECT_TRUE(s.small->Value());
    EXPECT_EQ(s.frame->title(), QStringLiteral("Taille des polices : petite"));

    s.small->setValue(true); // the program's choice, whatever happened above
    QMenu popup(&s.window);
    popup.addAction(QStringLiteral("Copier"));
    // The popup takes the focus away while it is open. Closing it gives the focus back to large,
    // which must again leave the program's selection in place.
    popup.popup(s.window.mapToGlobal(QPoint(10, 10)));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&popup));
    EXPECT_FALSE(s.large->hasFocusFlag());
    popup.close();
    ASSERT_TRUE(s.large->hasFocus());
    EXPECT_TRUE(s.large->hasFocusFlag());
    EXPECT_FALSE(s.large->Value());
    EXPECT_TRUE(s.small->Value());
}

// The reader chose "grande", the program then selected "petite" while "grande" kept the
// focus: a click on "grande" marks it again, and its Click finds it marked.
TEST(Radio, AClickOnTheFocusedMemberTheProgramUnselectedSelectsItBeforeClick) {
    Scene s;
    QTest::mouseClick(s.win(), Qt::LeftButton, {}, s.at(s.large, 50, 10));
    ASSERT_TRUE(s.large->hasFocus());
    s.small->setValue(true);
    ASSERT_FALSE(s.large->Value());
    std::vector<bool> markedAtClick;
    // Records large's Value at the moment Click fires, which shows that the selection happens
    // before the signal.
    QObject::connect(s.large, &R::Click, s.large,
                     [&] { markedAtClick.push_back(s.large->Value()); });
    QTest::mouseClick(s.win(), Qt::LeftButton, {}, s.at(s.large, 50, 10));
    EXPECT_EQ(markedAtClick, std::vector<bool>{true});
    EXPECT_TRUE(s.large->Value());
    EXPECT_FALSE(s.small->Value());
    EXPECT_EQ(s.frame->title(), QStringLiteral("Taille des polices : grande"));
    // A right click chooses nothing.
    s.small->setValue(true);
    // A right click on a focused, unselected member neither selects it nor adds an entry to
    // markedAtClick.
    QTest::mouseClick(s.win(), Qt::RightButton, {}, s.at(s.large, 50, 10));
    EXPECT_FALSE(s.large->Value());
    EXPECT_EQ(markedAtClick.size(), 1u);
}

// Space selects the focused member and clicks it at its release, once however long it is
// held, and only when the member saw its press: a key held on from a window that closed on
// its press (a message answered by Space) chooses nothing.
TEST(Radio, SpaceSelectsOnceAndOnlyWhenTheMemberSawItsPress) {
    // Each road is one way the Space key can arrive. Only when pressedHere is true has the radio
    // seen the press, and only then must Space select large and raise one Click.
    for (const auto& road : testing_support::kKeyRoads) {
        SCOPED_TRACE(road.name);
        const bool chosen = road.pressedHere;
        Scene s;
        s.large->setFocus(Qt::OtherFocusReason);
        s.small->setValue(true);
        ASSERT_TRUE(s.large->hasFocus());
        ASSERT_FALSE(s.large->Value());
        QSignalSpy click(s.large, &R::Click);
        testing_support::sendKeyAlong(s.large, Qt::Key_Space, road);
        EXPECT_EQ(s.large->Value(), chosen);
        EXPECT_EQ(s.small->Value(), !chosen);
        EXPECT_EQ(click.count(), chosen ? 1 : 0);
        // Another key afterwards raises no further Click.
        QTest::keyClick(s.large, Qt::Key_A);
        EXPECT_EQ(click.count(), chosen ? 1 : 0);
    }
}

TEST(Radio, MarksFollowShapeSelectionAndEnabled) {
    Scene s;
    R* r = s.small;
    r->setAlignV(2); // the mark from y 6 to 14 in a box 20 high
    const QColor back = qc(0xEFDED6);
    struct Case {
        int shape;
        bool value, enabled;
        QColor outline, centre;
    };
    // Shape 1 paints both the outline and the centre of a disabled, selected mark in the disable
    // colour. Shape 0 keeps the fore-coloured outline.
    const Case cases[] = {
        {1, false, true, qc(kFore), back},
        {1, true, true, qc(kFore), qc(kHilite)},
        {1, true, false, qc(kDisable), qc(kDisable)},
        {0, false, true, qc(kFore), back},
        {0, true, true, qc(kFore), qc(kHilite)},
        {0, true, false, qc(kFore), qc(kDisable)}, // a square keeps its outline colour
    };
    for (const Case& c : cases) {
        r->setDrawShape(c.shape);
        // Each case re-enables the radio, selects it or its sibling, and only then applies its
        // enabled flag, so disabled cases are drawn with the selection already in place.
        r->setEnabled(true);
        if (c.value)
            r->setValue(true);
        else
            s.large->setValue(true);
        r->setEnabled(c.enabled);
        const QImage img = grabImage(r);
        // With the mark spanning y 6 to 14, column 0 at y 10 lies on its edge and column 4 at its
        // centre. Pixel (4, 3) lies above it and must show the frame's background.
        EXPECT_EQ(img.pixelColor(0, 10), c.outline) << c.shape << c.value << c.enabled;
        EXPECT_EQ(img.pixelColor(4, 10), c.centre) << c.shape << c.value << c.enabled;
        EXPECT_EQ(img.pixelColor(4, 3), back);
    }
}

TEST(Radio, MarkPlacementFollowsAlignV) {
    Scene s;
    R* r = s.small;
    r->setDrawShape(0);
    // Font height used by the alignV 0 case.
    const double th = QFontMetricsF(r->font(), r).height();
    const struct {
        int alignV, top;
    } cases[] = {
        {0, static_cast<int>(std::nearbyint(th * 11 / 13 - 8))},
        {1, 20 - 8 - 1},
        {2, 6},
        {7, 0},
    };
    for (const auto& c : cases) {
        r->setAlignV(c.alignV);
        const QImage img = grabImage(r);
        // Rows top and top + 8 both carry the outline, and the row above top must not.
        EXPECT_EQ(img.pixelColor(4, c.top), qc(kFore)) << c.alignV;
        EXPECT_EQ(img.pixelColor(4, c.top + 8), qc(kFore)) << c.alignV;
        if (c.top > 0) {
            EXPECT_NE(img.pixelColor(4, c.top - 1), qc(kFore)) << c.alignV;
        }
    }
}

TEST(Radio, SmallBoxHasAnInnerDotOfRadiusOne) {
    Scene s;
    R* r = s.small;
    r->setAlignV(2);
    // With a 4-pixel box centred in 20 rows, the mark spans y 8 to 12. The selected centre pixel
    // must be the hilite colour even at this size.
    r->setBoxSize(4); // centre (2, 10)
    r->setValue(true);
    EXPECT_EQ(grabImage(r).pixelColor(2, 10), qc(kHilite));
}

TEST(Radio, CaptionStartsAfterTheMarginAndFocusUnderlinesIt) {
    Scene s;
    R* r = s.small;
    r->setAlignV(2);
    r->setCaption(QStringLiteral("mmm"));
    const QFontMetricsF fm(r->font(), r);
    // The caption begins after the box size of 8 and the horizontal margin of 30. The check below
    // allows up to 3 pixels of side bearing.
    const int left = 8 + 30;
    // The caption is centred in 20 rows, so its bottom row is round((20 − h) / 2 + h) − 1, and the
    // focus underline is drawn there.
    const int underline =
        static_cast<int>(std::nearbyint((20 - fm.height()) / 2 + fm.height())) - 1;
    // Returns the first column from x 9 onward that holds any pixel other than the frame's
    // background, or −1 if there is none.
    auto inkColumns = [&](const QImage& img) {
        int first = -1;
        for (int x = 9; x < img.width() && first < 0; ++x)
            for (int y = 0; y < img.height(); ++y)
                if (img.pixelColor(x, y) != qc(0xEFDED6)) {
                    first = x;
                    break;
                }
        return first;
    };
    QImage img = grabImage(r);
    EXPECT_GE(inkColumns(img), left);
    EXPECT_LE(inkColumns(img), left + 3);
    // A point halfway along the caption, used to find the underline.
    const int mid = left + 1 + static_cast<int>(fm.horizontalAdvance(r->Caption()) / 2);
    EXPECT_NE(img.pixelColor(mid, underline), qc(kFore));
    r->setFocus();
    img = grabImage(r);
    EXPECT_EQ(img.pixelColor(mid, underline), qc(kFore));
    EXPECT_EQ(img.pixelColor(left + 1, underline), qc(kFore));
    // Disabled, the caption takes the disable colour (the focus has gone elsewhere): no ink
    // darker than it; enabled, the ink reaches far darker.
    auto darkestRed = [](const QImage& im) {
        int red = 255;
        for (int y = 0; y < im.height(); ++y)
            for (int x = 9; x < im.width(); ++x)
                red = std::min(red, im.pixelColor(x, y).red());
        return red;
    };
    // The focus is moved away first, so the underline adds no ink and only the caption colour is
    // measured.
    s.text->setFocus();
    EXPECT_LT(darkestRed(grabImage(r)), 0x80);
    r->setEnabled(false);
    const int disabledInk = darkestRed(grabImage(r));
    // Disabled ink stays in red between 0xBE and 0xD6, while enabled ink above went below 0x80.
    EXPECT_GE(disabledInk, 0xBE);
    EXPECT_LT(disabledInk, 0xD6);
}

TEST(Radio, LayoutDefaultsOrderAndBackColourFromTheContainer) {
    Scene s;
    R* r = s.small;
    host::PropertyBag empty;
    // The log is cleared so that it records just this load's reads, in order.
    empty.clearReadLog();
    r->ReadProperties(empty);
    EXPECT_EQ(empty.readLog(),
              QStringList({"forecolor", "font", "alignv", "marginh", "caption", "enabled",
                           "hilitecolor", "disablecolor", "boxsize", "drawshape"}));
    EXPECT_EQ(r->ForeColor(), 0u);
    EXPECT_EQ(r->DisableColor(), 0x555555u);
    EXPECT_EQ(r->BoxSize(), 8);
    EXPECT_EQ(r->MarginH(), 30);
    EXPECT_EQ(r->DrawShape(), 1);
    EXPECT_EQ(r->Caption(), QStringLiteral("optTaille")); // the control's name
    EXPECT_EQ(r->BackColor(), 0xEFDED6u);
    EXPECT_FALSE(r->Value());
    host::PropertyBag written;
    r->WriteProperties(written);
    // With every property at its default, WriteProperties writes nothing at all.
    EXPECT_TRUE(written.isEmpty()) << written.toText().toStdString();

    r->setBackColor(0x123456);
    r->setHiliteColor(0x7D4123);
    r->setAlignV(2);
    r->setValue(true);
    r->setEnabled(false);
    host::PropertyBag bag;
    r->WriteProperties(bag);
    // BackColor and Value are not stored. Reading the bag back restores the container's colour and
    // no selection, while the stored hilite colour, alignment and enabled flag return.
    EXPECT_FALSE(bag.contains(QStringLiteral("BackColor")));
    EXPECT_FALSE(bag.contains(QStringLiteral("Value")));
    r->ReadProperties(bag);
    EXPECT_EQ(r->BackColor(), 0xEFDED6u); // every load takes the container's
    EXPECT_FALSE(r->Value());             // and starts unselected
    EXPECT_EQ(r->HiliteColor(), 0x7D4123u);
    EXPECT_EQ(r->AlignV(), 2);
    EXPECT_FALSE(r->Enabled());
}
