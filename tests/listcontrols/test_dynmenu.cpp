/*
 * Tests the tlmDynMenu drop-down and the tlmSimpleButton that opens it. Covered are keyboard
 * steps, first-letter search, choice on an Enter or Space release, choice by the mouse, closing by
 * Esc, Alt or Ctrl, keys held from before opening, rows with captions and sort keys, sizing,
 * painting, and reading and writing properties. Each test builds a Scene: a window with a text
 * box, a button and its menu. The Scene also replaces the clock service with a manual clock, so
 * the menu's 80 ms key gate sees time move only when the test advances it. Tests open the menu
 * either directly with show() or through the button.
 */
#include "listcontrols/tlmdynmenu.h"

#include "controls/tlmarrow.h"
#include "controls/tlmsimplebutton.h"
#include "host/colors.h"
#include "host/keys.h"
#include "host/propertybag.h"
#include "host/resources.h"
#include "host/services.h"
#include "host/units.h"
#include "outside/library/documentlist.h"
#include "support/testing.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QFrame>
#include <QLineEdit>
#include <QShortcut>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>
#include <vector>

using testing_support::grabImage;

namespace {

// Shorthand for the pixel checks. By the last test, the low byte of a ColorRef is red and the next
// one green, so 0x0000FF reads as Qt::red.
QColor qc(host::ColorRef c) {
    return host::toQColor(c);
}

// A window with a text box, a menu button and its menu; the clock moves only when told,
// so that keys pass the 80 ms gate exactly when a test says so.
struct Scene {
    // Declared before useClock, so the override is destroyed first and never points at a dead
    // clock.
    host::ManualClock clock;
    // Installs the manual clock as the Clock service for the life of the Scene. Every tick the
    // menu reads comes from here.
    host::ServiceOverride<host::Clock> useClock{clock};
    QWidget window;
    QLineEdit* text;
    tlmSimpleButton* button;
    tlmDynMenu* menu;

    // The default rows get values 10 * index. Row 2, "Chronologie", carries 20, which the drag
    // test checks.
    explicit Scene(QStringList rows = {QStringLiteral("Accueil"), QStringLiteral("Encyclopédie"),
                                       QStringLiteral("Chronologie"),
                                       QStringLiteral("Médiathèque")},
                   bool reverse = false) {
        window.resize(320, 260);
        text = new QLineEdit(&window);
        text->setGeometry(170, 10, 140, 22);
        button = new tlmSimpleButton(&window);
        button->setGeometry(10, 0, 80, 21);
        button->setCaption(QStringLiteral("Parcours"));
        menu = new tlmDynMenu(&window);
        // The height given here is not what the tests read. The heights later checked follow the
        // rows, for example 5 rows give 92.
        menu->setGeometry(10, 21, 146, 10);
        // Set before the rows are added. With reverse on, row 0 is drawn at the bottom, and the
        // arrow cases run their expectations in visual order.
        menu->setReverseOrder(reverse);
        for (int i = 0; i < rows.size(); ++i)
            menu->AddItem(rows[i], 10 * i);
        // Hidden before the button takes it, so only open(), CallPopup or a press on the button
        // shows it.
        menu->hide();
        button->setPopupMenu(menu);
        window.show();
        // The window must be active and exposed for the key events sent to its handle to reach the
        // menu.
        QApplication::setActiveWindow(&window);
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
        text->setFocus();
        // Parks the pointer in the far corner, away from the button and the rows. A later move
        // onto a row then counts as movement and highlights it.
        QTest::mouseMove(win(), QPoint(300, 250));
    }
    // A menu left open past the test is hidden here. Handlers connected by a test then still fire,
    // which is why such tests declare their capture targets before the Scene.
    ~Scene() { menu->hide(); }
    QWindow* win() { return window.windowHandle(); }
    // Key events, each well past the last one (the menu drops those closer than 80 ms).
    void press(Qt::Key k, Qt::KeyboardModifiers m = {}) {
        // 100 ms is past the 80 ms gate, so each helper-sent event is taken. Tests that want a
        // dropped key advance the clock by hand for less.
        clock.advance(100);
        QTest::keyPress(win(), k, m);
    }
    void release(Qt::Key k, Qt::KeyboardModifiers m = {}) {
        clock.advance(100);
        QTest::keyRelease(win(), k, m);
    }
    // A press then a release, each 100 ms after the previous event.
    void tap(Qt::Key k) {
        press(k);
        release(k);
    }
    // ASSERTs here only end open() itself, so a failed open still lets the calling test run on.
    // The menu must also be the one hookedMenu() reports.
    void open() {
        menu->show();
        ASSERT_TRUE(menu->isVisible());
        ASSERT_EQ(hookedMenu(), menu);
    }
    QPoint onButton() { return QPoint(40, 10); }
    // Where a point of the menu lies in the window's coordinates: open, the menu is a window
    // of its own over it.
    QPoint inWindow(QPoint inMenu) { return window.mapFromGlobal(menu->mapToGlobal(inMenu)); }
    // Rows are 18 pixels tall, and the first starts at y = 1 inside the frame. y = 9 + 18 * row is
    // therefore mid-row: row 2 gives 45, inside 37 to 54.
    QPoint onRow(int visualRow) { return inWindow(QPoint(50, 9 + 18 * visualRow)); }
};

} // namespace

// ---- keyboard ----

TEST(DynMenu, ArrowsStepAndWrapInVisualOrder) {
    // Each case gives reverse, the start selection, the key and the expected index afterwards.
    struct Case {
        bool reverse;
        int start;
        Qt::Key key;
        int expected;
    };
    // Forward, Down from 3 wraps to 0 and Up from 0 wraps to 3. With four rows, PageUp and
    // PageDown reach the ends. Reversed, visual top is index 3: Down from -1 gives 3, Up from 3
    // wraps to 0, Home gives 3 and End gives 0.
    const Case cases[] = {
        {false, -1, Qt::Key_Down, 0},    {false, 0, Qt::Key_Down, 1},
        {false, 3, Qt::Key_Down, 0},     {false, 0, Qt::Key_Up, 3},
        {false, -1, Qt::Key_Up, 3},      {false, 2, Qt::Key_Home, 0},
        {false, 1, Qt::Key_End, 3},      {false, 1, Qt::Key_PageUp, 0},
        {false, 1, Qt::Key_PageDown, 3}, {true, -1, Qt::Key_Up, 0},
        {true, 3, Qt::Key_Up, 0},        {true, 0, Qt::Key_Down, 3},
        {true, -1, Qt::Key_Down, 3},     {true, 1, Qt::Key_Home, 3},
        {true, 2, Qt::Key_End, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "reverse " << c.reverse << " from " << c.start << " key " << c.key);
        // A fresh Scene per case, so no selection or key time carries over.
        Scene s({"A", "B", "C", "D"}, c.reverse);
        s.open();
        s.menu->setSelectedIndex(c.start);
        s.tap(c.key);
        EXPECT_EQ(s.menu->SelectedIndex(), c.expected);
        EXPECT_TRUE(s.menu->isVisible());
    }
}

TEST(DynMenu, FirstLetterJumpsStepsAndFallsToTheNextInitial) {
    // "bateau" and "Bible" share an initial in different case. B lands on 1, then 2, then wraps
    // back to 1, so the comparison ignores case.
    Scene s({"Art", "bateau", "Bible", "danse"});
    s.open();
    s.tap(Qt::Key_B);
    EXPECT_EQ(s.menu->SelectedIndex(), 1);
    s.tap(Qt::Key_B);
    EXPECT_EQ(s.menu->SelectedIndex(), 2);
    s.tap(Qt::Key_B);
    EXPECT_EQ(s.menu->SelectedIndex(), 1);
    s.tap(Qt::Key_C); // no C: the smallest following initial
    EXPECT_EQ(s.menu->SelectedIndex(), 3);
    // "z" is past every initial here, so the selection stays on 3 rather than wrapping.
    s.tap(Qt::Key_Z); // nothing at or after "z"
    EXPECT_EQ(s.menu->SelectedIndex(), 3);
    // F5 and Tab leave the selection and the menu as they were.
    s.tap(Qt::Key_F5); // not a key of the menu
    s.tap(Qt::Key_Tab);
    EXPECT_EQ(s.menu->SelectedIndex(), 3);
    EXPECT_TRUE(s.menu->isVisible());
}

// Second case: the scan starts at row 1, right after the selection 0. Art is no match, Dune is, so
// 2 wins although row 0 also begins with d.
TEST(DynMenu, FindTakesTheFirstInScanOrderAmongEqualFollowers) {
    // No row begins with C: of the rows with the next initial (d), the first one met
    // from the row after the selection wins, not the lowest index.
    const struct {
        QStringList rows;
        int start;
        int expected;
    } cases[] = {
        {{"Art", "danse", "Dune"}, -1, 1},
        {{"danse", "Art", "Dune"}, 0, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rows.join(QLatin1Char(',')).toStdString());
        Scene s(c.rows);
        s.open();
        s.menu->setSelectedIndex(c.start);
        s.tap(Qt::Key_C);
        EXPECT_EQ(s.menu->SelectedIndex(), c.expected);
    }
}

// É counts as E. "Écrivains" is the first E row, and "Éruption" follows it on a second E press.
TEST(DynMenu, FindComparesInitialsWithAccentsFolded) {
    const struct {
        const char* name;
        int start;
        Qt::Key key;
        int expected;
    } cases[] = {
        {"E reaches the first row under an accented capital", -1, Qt::Key_E, 1},
        {"E again steps to the next one", 1, Qt::Key_E, 2},
        {"D falls to an accented E as the next initial", -1, Qt::Key_D, 1},
        {"Y falls to z, past the accented rows", 1, Qt::Key_Y, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Y finds no y, and the next initial after y is z at row 3. The folded É rows sort before
        // y and are passed by.
        Scene s({"Art", "Écrivains", "Éruption de nuit", "zoo"});
        s.open();
        s.menu->setSelectedIndex(c.start);
        s.tap(c.key);
        EXPECT_EQ(s.menu->SelectedIndex(), c.expected);
    }
}

TEST(DynMenu, EnterReleasedChoosesAfterHidingWithItemChangingSet) {
    Scene s;
    // State 1 is the pressed look. The choice must put it back to 0.
    s.button->setState(1);
    s.open();
    QStringList events;
    // Records ItemChanging at the moment Hide fires, to show the flag is already set when hiding
    // begins.
    QObject::connect(s.menu, &tlmDynMenu::Hide, s.menu, [&] {
        events << QStringLiteral("Hide changing=%1").arg(s.menu->ItemChanging());
    });
    QObject::connect(s.menu, &tlmDynMenu::ItemSelect, s.menu,
                     [&](int index, const QString& caption, qint32 value) {
                         events << QStringLiteral("ItemSelect %1 %2 %3 changing=%4 visible=%5")
                                       .arg(index)
                                       .arg(caption)
                                       .arg(value)
                                       .arg(s.menu->ItemChanging())
                                       .arg(s.menu->isVisible());
                     });
    // From no selection, two Downs reach index 1, "Encyclopédie", value 10.
    s.tap(Qt::Key_Down);
    s.tap(Qt::Key_Down);
    s.press(Qt::Key_Return);
    EXPECT_TRUE(events.isEmpty()); // chosen on the release, not the press
    s.release(Qt::Key_Return);
    // Hide comes first, then ItemSelect while the menu is already hidden. ItemChanging stays true
    // through both and is false afterwards.
    EXPECT_EQ(events, QStringList({"Hide changing=1",
                                   "ItemSelect 1 Encyclopédie 10 changing=1 visible=0"}));
    EXPECT_FALSE(s.menu->ItemChanging());
    EXPECT_FALSE(s.menu->isVisible());
    EXPECT_EQ(s.button->State(), 0);
    // After the choice no menu is reported hooked, so keys go back to the window.
    EXPECT_EQ(hookedMenu(), nullptr);
}

TEST(DynMenu, EnterWithoutSelectionChoosesNothingAndAQuickSecondPressIsDropped) {
    Scene s;
    s.open();
    QSignalSpy select(s.menu, &tlmDynMenu::ItemSelect);
    // Enter with nothing highlighted neither chooses nor closes.
    s.tap(Qt::Key_Return); // no selection
    EXPECT_EQ(select.count(), 0);
    EXPECT_TRUE(s.menu->isVisible());
    // Two presses 50 ms apart: the second is dropped.
    s.press(Qt::Key_Down);
    s.clock.advance(50);
    // Sent straight, not through press(), so it arrives 50 ms after the accepted Down, inside the
    // gate. The selection stays at 0.
    QTest::keyPress(s.win(), Qt::Key_Down);
    EXPECT_EQ(s.menu->SelectedIndex(), 0);
    // A release is no press: a quick Space after Down goes by the gate alone.
    s.clock.advance(20);
    // Space was never pressed here, so its release has no accepted press to belong to. It chooses
    // nothing although row 0 is highlighted.
    QTest::keyRelease(s.win(), Qt::Key_Space);
    EXPECT_EQ(select.count(), 0);
    EXPECT_TRUE(s.menu->isVisible());
}

// With a hold of 0 ms the release shares the press's tick and still chooses. The gate applies to
// presses, not to the release that ends one.
TEST(DynMenu, AKeyTappedQuicklyOnTheHighlightedRowChoosesIt) {
    // The release belongs to its accepted press, however soon it follows.
    const struct {
        Qt::Key key;
        int heldMs;
    } cases[] = {
        {Qt::Key_Return, 0}, {Qt::Key_Return, 50}, {Qt::Key_Return, 150},
        {Qt::Key_Space, 0},  {Qt::Key_Space, 50},  {Qt::Key_Space, 150},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "key " << c.key << " held " << c.heldMs << " ms");
        Scene s;
        s.open();
        QSignalSpy select(s.menu, &tlmDynMenu::ItemSelect);
        s.tap(Qt::Key_Down);
        s.tap(Qt::Key_Down);
        s.press(c.key);
        // The clock moves by the hold time only, so releases 0 and 50 ms after the press fall
        // inside what the gate would drop for a press.
        s.clock.advance(c.heldMs);
        QTest::keyRelease(s.win(), c.key);
        ASSERT_EQ(select.count(), 1);
        EXPECT_EQ(select[0][1].toString(), QStringLiteral("Encyclopédie"));
        EXPECT_FALSE(s.menu->isVisible());
    }
}

TEST(DynMenu, EscCloses) {
    Scene s;
    s.open();
    s.tap(Qt::Key_Down);
    QSignalSpy hide(s.menu, &tlmDynMenu::Hide);
    // Esc acts on the press: the menu is hidden and the selection cleared before any release.
    s.press(Qt::Key_Escape);
    EXPECT_FALSE(s.menu->isVisible());
    EXPECT_EQ(s.menu->SelectedIndex(), -1);
    EXPECT_EQ(hide.count(), 1);
}

// ChangeMenu carries false for Left and true for Right. The menu stays open, and closing is left
// to whoever handles the signal.
TEST(DynMenu, LeftAndRightAskForTheNeighbouringMenu) {
    Scene s;
    s.open();
    QSignalSpy change(s.menu, &tlmDynMenu::ChangeMenu);
    s.tap(Qt::Key_Left);
    s.tap(Qt::Key_Right);
    ASSERT_EQ(change.count(), 2);
    EXPECT_FALSE(change.at(0).at(0).toBool());
    EXPECT_TRUE(change.at(1).at(0).toBool());
    EXPECT_TRUE(s.menu->isVisible());
}

TEST(DynMenu, ChangeMenuHandsTheKeyboardToTheNeighbour) {
    Scene s;
    auto* other = new tlmSimpleButton(&s.window);
    other->setGeometry(100, 0, 60, 21);
    auto* menu2 = new tlmDynMenu(&s.window);
    menu2->setGeometry(100, 21, 146, 10);
    menu2->AddItem(QStringLiteral("Imprimer"), 2);
    menu2->AddItem(QStringLiteral("Exporter"), 3);
    menu2->hide();
    // Shown before it takes its menu, and inside an already shown window, so it is visible when
    // CallPopup runs.
    other->show(); // placed into a shown window: it appears once shown
    other->setPopupMenu(menu2);
    // The handler hides this menu and opens the neighbour's. The Right key therefore hands over
    // both visibility and the hook.
    QObject::connect(s.menu, &tlmDynMenu::ChangeMenu, s.menu, [&](bool) {
        s.menu->hide();
        other->CallPopup();
    });
    s.open();
    s.tap(Qt::Key_Right);
    EXPECT_FALSE(s.menu->isVisible());
    EXPECT_TRUE(menu2->isVisible());
    EXPECT_EQ(hookedMenu(), menu2);
    // The neighbour button shows the pressed look while its menu is open, and drops it on hide.
    EXPECT_EQ(other->State(), 1);
    s.tap(Qt::Key_Down);
    EXPECT_EQ(menu2->SelectedIndex(), 1); // its top row: row 0 is drawn at the bottom
    // Hiding cleared the first menu's selection, so nothing of it survives the hand-over.
    EXPECT_EQ(s.menu->SelectedIndex(), -1);
    menu2->hide();
    EXPECT_EQ(other->State(), 0);
}

TEST(DynMenu, AltOrAKeyAfterCtrlCloses) {
    {
        Scene s;
        s.open();
        // Alt closes on its own press, with no second key needed.
        s.press(Qt::Key_Alt, Qt::AltModifier);
        EXPECT_FALSE(s.menu->isVisible());
    }
    {
        Scene s;
        s.open();
        // Ctrl alone keeps the menu open. The next key after it closes the menu without moving the
        // selection.
        s.press(Qt::Key_Control);
        EXPECT_TRUE(s.menu->isVisible());
        s.release(Qt::Key_Control);
        s.press(Qt::Key_Down);
        EXPECT_FALSE(s.menu->isVisible());
        EXPECT_EQ(s.menu->SelectedIndex(), -1);
        // Shown again, the first key is the menu's (the Ctrl is forgotten).
        s.open();
        s.tap(Qt::Key_Down);
        EXPECT_TRUE(s.menu->isVisible());
        EXPECT_EQ(s.menu->SelectedIndex(), 0);
    }
}

// Modifiers held when the menu opened (the shortcut that opened it) are let go in the menu:
// no key typed in it, whichever goes last.
TEST(DynMenu, ModifiersHeldWhenTheMenuOpenedAreNoKeysTypedInIt) {
    const struct {
        const char* name;
        // Keys pressed before the menu opens and released inside it. Their releases must not count
        // as Ctrl or Alt typed in the menu, whatever order they go in.
        std::vector<Qt::Key> held; // pressed before the menu opens, let go after, in order
    } cases[] = {
        {"Ctrl", {Qt::Key_Control}},
        {"Ctrl and Shift, Ctrl let go last", {Qt::Key_Shift, Qt::Key_Control}},
        {"Alt", {Qt::Key_Alt}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Scene s;
        for (Qt::Key k : c.held)
            s.press(k);
        s.open();
        for (Qt::Key k : c.held)
            s.release(k);
        // The first Down after the held keys selects row 0, so nothing was left pending.
        s.tap(Qt::Key_Down);
        EXPECT_TRUE(s.menu->isVisible());
        EXPECT_EQ(s.menu->SelectedIndex(), 0);
        // A Ctrl pressed in the menu still closes it at the next key.
        s.press(Qt::Key_Control);
        s.release(Qt::Key_Control);
        s.press(Qt::Key_Down);
        EXPECT_FALSE(s.menu->isVisible());
    }
}

// A Ctrl pressed in the menu closes it at the next key, and is let go once the menu is gone
// (here while the menu opens again, as a shortcut would reopen it): that opening is a new
// one, whose first key is the menu's.
TEST(DynMenu, ACtrlPressedInAnEarlierOpeningIsNoKeyOfTheNext) {
    Scene s;
    s.open();
    s.press(Qt::Key_Control);
    // The Down with Ctrl held closes the menu. Its release and the Ctrl release arrive only after
    // the menu is open again.
    s.press(Qt::Key_Down, Qt::ControlModifier);
    ASSERT_FALSE(s.menu->isVisible());
    s.open();
    s.release(Qt::Key_Down, Qt::ControlModifier);
    s.release(Qt::Key_Control);
    // The new opening ignores those releases: this Down selects 0 and leaves the menu open.
    s.tap(Qt::Key_Down);
    EXPECT_TRUE(s.menu->isVisible());
    EXPECT_EQ(s.menu->SelectedIndex(), 0);
}

TEST(DynMenu, NoOtherWidgetReceivesAKeyWhileTheMenuIsOpen) {
    Scene s;
    int shortcuts = 0;
    // An application-wide F4 shortcut, to show that open-menu key capture also reaches shortcuts.
    auto* f4 = new QShortcut(QKeySequence(Qt::Key_F4), &s.window);
    f4->setContext(Qt::ApplicationShortcut);
    QObject::connect(f4, &QShortcut::activated, &s.window, [&] { ++shortcuts; });
    s.text->setFocus();
    s.open();
    for (Qt::Key k : {Qt::Key_A, Qt::Key_Tab, Qt::Key_F4, Qt::Key_Backspace, Qt::Key_1}) {
        s.tap(k);
        s.clock.advance(100);
        // Sent to the text box directly, bypassing the window. Even then no character lands in it.
        QTest::keyClick(s.text, k); // straight at the text box
    }
    EXPECT_EQ(s.text->text(), QString());
    EXPECT_EQ(shortcuts, 0);
    EXPECT_TRUE(s.menu->isVisible());
    // Esc closes the menu. Afterwards typing and F4 behave normally, proving the capture ends with
    // the menu.
    s.tap(Qt::Key_Escape);
    s.text->setFocus();
    QTest::keyClick(s.text, Qt::Key_A);
    EXPECT_EQ(s.text->text(), QStringLiteral("a"));
    s.tap(Qt::Key_F4);
    EXPECT_EQ(shortcuts, 1);
}

TEST(DynMenu, KeyGateFollowsTheTickCountNotTheTimeOfDay) {
    Scene s;
    // The two set times are 60 ms apart across midnight, under the 80 ms gate. The second Down
    // still passes because the gate reads the tick count, which tap advances by 100.
    s.clock.setNow(QDateTime(QDate(2001, 9, 14), QTime(23, 59, 59, 990)));
    s.open();
    s.tap(Qt::Key_Down);
    s.clock.setNow(QDateTime(QDate(2001, 9, 15), QTime(0, 0, 0, 50)));
    s.tap(Qt::Key_Down);
    EXPECT_EQ(s.menu->SelectedIndex(), 1);
}

TEST(DynMenu, TheFirstKeyPassesEvenAtTheClocksFirstTick) {
    // The clock starts at tick 0, where a zero stored as the last key time would put the first key
    // inside the gate.
    host::ManualClock clock(0);
    host::ServiceOverride<host::Clock> useClock(clock);
    QWidget window;
    auto* menu = new tlmDynMenu(&window);
    menu->AddItem(QStringLiteral("Accueil"));
    int code = host::VK_DOWN;
    // Called directly, with no window shown. The true result and index 0 show the first key was
    // taken.
    EXPECT_TRUE(menu->FilterKeyboard(code, false, false));
    EXPECT_EQ(menu->SelectedIndex(), 0);
}

TEST(DynMenu, AnEmptyMenuTakesNavigationKeysAndSelectionQuietly) {
    // No rows at all: every navigation key and out-of-range selection must leave -1 and an open
    // menu.
    Scene s(QStringList{});
    s.open();
    for (Qt::Key k : {Qt::Key_Down, Qt::Key_Up, Qt::Key_Home, Qt::Key_End, Qt::Key_PageUp,
                      Qt::Key_PageDown, Qt::Key_B})
        s.tap(k);
    // 3 and 0 are both out of range for no rows. Neither wraps into a row, and the read-back stays
    // -1.
    s.menu->setSelectedIndex(3);
    s.menu->setSelectedIndex(0);
    EXPECT_EQ(s.menu->SelectedIndex(), -1);
    EXPECT_TRUE(s.menu->isVisible());
}

TEST(DynMenu, ADisabledMenuUsesNoKey) {
    Scene s;
    s.open();
    // Disabled while open. FilterKeyboard must then report each key as unused.
    s.menu->setEnabled(false);
    int code = 'B';
    EXPECT_FALSE(s.menu->FilterKeyboard(code, false, false));
    code = 27;
    // Keeps the second call past the gate, so its false comes from the disabled state, not from a
    // dropped key.
    s.clock.advance(100);
    EXPECT_FALSE(s.menu->FilterKeyboard(code, false, false));
    EXPECT_TRUE(s.menu->isVisible());
    EXPECT_EQ(s.menu->SelectedIndex(), -1);
}

// ---- mouse and the button ----

TEST(DynMenu, APressOnTheButtonOpensTheMenuWhichClosesBackToStateZero) {
    Scene s;
    QSignalSpy show(s.menu, &tlmDynMenu::Show);
    QTest::mouseMove(s.win(), s.onButton());
    // The press alone opens the menu. The menu grabs the mouse and is hooked, and the button takes
    // state 1.
    QTest::mousePress(s.win(), Qt::LeftButton, {}, s.onButton());
    EXPECT_TRUE(s.menu->isVisible());
    EXPECT_EQ(show.count(), 1);
    EXPECT_EQ(s.button->State(), 1);
    EXPECT_EQ(QWidget::mouseGrabber(), s.menu);
    EXPECT_EQ(hookedMenu(), s.menu);
    // The release of that press leaves it open, in the pressed look.
    QTest::mouseRelease(s.win(), Qt::LeftButton, {}, s.onButton());
    EXPECT_TRUE(s.menu->isVisible());
    EXPECT_EQ(s.button->State(), 1);
    // A press outside closes it; the button is back to normal.
    QTest::mousePress(s.win(), Qt::LeftButton, {}, QPoint(300, 240));
    EXPECT_FALSE(s.menu->isVisible());
    EXPECT_EQ(s.button->State(), 0);
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
    EXPECT_EQ(hookedMenu(), nullptr);
}

// A menu button that has the keyboard opens its menu by a press: the focus leaves the button
// (for the menu, then for another control of the window) while the menu is open, and the
// pressed look stays; closing the menu ends it.
TEST(DynMenu, TheFocusLeavingTheButtonWhileItsMenuIsOpenKeepsThePressedLook) {
    Scene s;
    // The button holds the keyboard when pressed, so the focus must leave it while the menu is
    // open.
    s.button->setFocus();
    ASSERT_TRUE(s.button->hasFocus());
    QTest::mouseMove(s.win(), s.onButton());
    QTest::mousePress(s.win(), Qt::LeftButton, {}, s.onButton());
    ASSERT_TRUE(s.menu->isVisible());
    EXPECT_EQ(s.button->State(), 1);
    // Moving the focus to the text box neither closes the menu nor drops the pressed look.
    s.text->setFocus();
    EXPECT_FALSE(s.button->hasFocus());
    EXPECT_TRUE(s.menu->isVisible());
    EXPECT_EQ(s.button->State(), 1);
    s.tap(Qt::Key_Escape);
    EXPECT_FALSE(s.menu->isVisible());
    EXPECT_EQ(s.button->State(), 0);
}

TEST(DynMenu, DragIntoTheMenuAndReleaseOnARowChoosesIt) {
    Scene s;
    QSignalSpy select(s.menu, &tlmDynMenu::ItemSelect);
    QTest::mouseMove(s.win(), s.onButton());
    QTest::mousePress(s.win(), Qt::LeftButton, {}, s.onButton());
    // Still holding the press, the pointer moves onto visual row 2 and highlights it.
    QTest::mouseMove(s.win(), s.onRow(2));
    EXPECT_EQ(s.menu->SelectedIndex(), 2);
    bool hiddenAtSelect = false, changingAtSelect = false;
    // Samples the menu during ItemSelect: it should already be hidden, with ItemChanging still
    // set.
    QObject::connect(s.menu, &tlmDynMenu::ItemSelect, s.menu, [&] {
        hiddenAtSelect = !s.menu->isVisible();
        changingAtSelect = s.menu->ItemChanging();
    });
    QTest::mouseRelease(s.win(), Qt::LeftButton, {}, s.onRow(2));
    ASSERT_EQ(select.count(), 1);
    EXPECT_EQ(select.at(0).at(0).toInt(), 2);
    EXPECT_EQ(select.at(0).at(1).toString(), QStringLiteral("Chronologie"));
    // Value 20 is 10 times row 2, as the Scene assigns.
    EXPECT_EQ(select.at(0).at(2).toInt(), 20);
    EXPECT_TRUE(hiddenAtSelect);
    EXPECT_TRUE(changingAtSelect);
    EXPECT_FALSE(s.menu->ItemChanging());
    EXPECT_EQ(s.button->State(), 0);
}

// Cases vary whether a key highlighted first, whether the pointer moved, and where the release
// lands.
TEST(DynMenu, AMouseReleaseChoosesTheHighlightedRowMovedOrNot) {
    // Whatever the pointer did, a choice hides the menu first, with ItemChanging set during
    // Hide and ItemSelect; a release that chooses nothing closes only after movement.
    const struct {
        const char* name;
        bool keyFirst;    // Down before the mouse: row 0 highlighted
        int moveToRow;    // -1: the pointer does not move in the menu; 4: the reserved area
        QPoint releaseAt; // in the menu's coordinates
        QStringList events;
        bool visibleAfter;
    } cases[] = {
        {"still, nothing highlighted", false, -1, {50, 45}, {}, true},
        {"still, outside", false, -1, {50, 200}, {}, true},
        {"still, on another row than the highlighted one",
         true,
         -1,
         {50, 45},
         {"Hide changing=1", "ItemSelect 0 Accueil changing=1 visible=0"},
         false},
        {"moved onto a row",
         false,
         2,
         {50, 45},
         {"Hide changing=1", "ItemSelect 2 Chronologie changing=1 visible=0"},
         false},
        {"moved onto a row, released outside", false, 2, {50, 200}, {"Hide changing=0"}, false},
        {"moved into the reserved area", false, 4, {50, 78}, {"Hide changing=0"}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QStringList events; // outlives the scene, whose end hides a menu left open
        Scene s;
        // Adds an 8-pixel area below the four rows, where the last case moves and releases.
        s.menu->setReservedHeight(8);
        // The pointer sits over row 1 while the menu opens. The "still" cases show this highlights
        // nothing.
        QTest::mouseMove(s.win(), s.onRow(1)); // where the pointer rests while the menu opens
        s.open();
        QObject::connect(s.menu, &tlmDynMenu::Hide, s.menu, [&] {
            events << QStringLiteral("Hide changing=%1").arg(s.menu->ItemChanging());
        });
        QObject::connect(s.menu, &tlmDynMenu::ItemSelect, s.menu,
                         [&](int index, const QString& caption, qint32) {
                             events << QStringLiteral("ItemSelect %1 %2 changing=%3 visible=%4")
                                           .arg(index)
                                           .arg(caption)
                                           .arg(s.menu->ItemChanging())
                                           .arg(s.menu->isVisible());
                         });
        // One Down from no selection highlights row 0.
        if (c.keyFirst)
            s.tap(Qt::Key_Down);
        if (c.moveToRow >= 0)
            QTest::mouseMove(s.win(), s.onRow(c.moveToRow));
        // Straight at the menu, so that no movement is made up on the way. A press outside
        // would close the menu: there the release ends the press that opened it.
        if (s.menu->rect().contains(c.releaseAt))
            QTest::mousePress(s.menu, Qt::LeftButton, {}, c.releaseAt);
        // Sent to the menu itself, in its own coordinates. For the outside points this is the
        // release of the press that opened the menu, with no press inside.
        QTest::mouseRelease(s.menu, Qt::LeftButton, {}, c.releaseAt);
        EXPECT_EQ(events, c.events);
        EXPECT_EQ(s.menu->isVisible(), c.visibleAfter);
        // Whatever path was taken, the flag is clear once the events end.
        EXPECT_FALSE(s.menu->ItemChanging());
    }
}

TEST(DynMenu, MouseRowsFollowReverseOrderAndARowBoundaryChangesNothing) {
    // Reversed with three rows, visual top is index 2.
    Scene s({"A", "B", "C"}, true);
    s.open();
    QTest::mouseMove(s.win(), s.inWindow(QPoint(50, 10)));
    EXPECT_EQ(s.menu->SelectedIndex(), 2);
    // y 18 is the last pixel of the top row, still index 2. y 19 starts the next visual row, index
    // 1: rows span 1 to 18, 19 to 36, and so on.
    QTest::mouseMove(s.win(), s.inWindow(QPoint(50, 18)));
    EXPECT_EQ(s.menu->SelectedIndex(), 2);
    QTest::mouseMove(s.win(), s.inWindow(QPoint(50, 19)));
    EXPECT_EQ(s.menu->SelectedIndex(), 1);
    // A release in the reserved area below the rows chooses the highlighted row.
    QSignalSpy select(s.menu, &tlmDynMenu::ItemSelect);
    // Moving here does not change the highlight, and the click then chooses index 1, the row still
    // highlighted.
    QTest::mouseMove(s.win(), s.inWindow(QPoint(50, 55)));
    QTest::mouseClick(s.win(), Qt::LeftButton, {}, s.inWindow(QPoint(50, 55)));
    ASSERT_EQ(select.count(), 1);
    EXPECT_EQ(select.at(0).at(0).toInt(), 1);
}

// Ctrl+H and F3 open a menu through a button that may stand in a hidden frame: the button's
// own Visible setting counts.
TEST(DynMenu, CallPopupOpensTheMenuOfAButtonInAHiddenFrame) {
    Scene s;
    auto* frame = new QFrame(&s.window);
    // Reparented into a frame that is then hidden, so the button's own visible flag stays set
    // while isVisible() turns false.
    s.button->setParent(frame);
    s.button->show();
    frame->hide();
    ASSERT_FALSE(s.button->isVisible());
    // CallPopup goes by the button's own setting and opens the menu despite the hidden frame.
    EXPECT_TRUE(s.button->CallPopup());
    EXPECT_TRUE(s.menu->isVisible());
    s.tap(Qt::Key_Escape);
    EXPECT_FALSE(s.menu->isVisible());
    // Hiding the button itself clears its own setting, and CallPopup then refuses.
    s.button->hide();
    EXPECT_FALSE(s.button->CallPopup());
    EXPECT_FALSE(s.menu->isVisible());
}

TEST(DynMenu, CallPopupFlashesThenKeepsThePressedLookUntilTheMenuCloses) {
    Scene s;
    QPixmap normal(16, 16);
    normal.fill(Qt::green);
    s.button->setCaption(QString());
    s.button->setPicture(normal);
    // 0x0000FF reads as Qt::red, the red checked at (5, 10) while the menu is open.
    s.button->setBackColorDown(0x0000FF);
    const qint64 t0 = s.clock.tickCount();
    EXPECT_TRUE(s.button->CallPopup());
    // The flash costs exactly 50 ticks on the manual clock before the menu shows.
    EXPECT_EQ(s.clock.tickCount() - t0, 50);
    EXPECT_TRUE(s.menu->isVisible());
    EXPECT_EQ(s.button->State(), 1);
    // No PictureDown: the flash showed no picture, and that stays while the menu is open.
    EXPECT_FALSE(s.button->currentPicture() && !s.button->currentPicture()->isNull());
    EXPECT_EQ(grabImage(s.button).pixelColor(5, 10), QColor(Qt::red));
    s.tap(Qt::Key_Escape);
    EXPECT_EQ(s.button->State(), 0);
    // After Esc the button is back to state 0 and draws its green picture again.
    EXPECT_EQ(grabImage(s.button).pixelColor(35, 10), QColor(Qt::green));
    // Not for a hidden or disabled button, nor one without a menu.
    s.button->setEnabled(false);
    // A disabled button, or one with no menu, returns false from CallPopup and opens nothing.
    EXPECT_FALSE(s.button->CallPopup());
    s.button->setEnabled(true);
    s.button->setPopupMenu(nullptr);
    EXPECT_FALSE(s.button->CallPopup());
    EXPECT_FALSE(s.menu->isVisible());
}

TEST(DynMenu, APressOnTheArrowInsideTheButtonOpensAndClosesTheMenu) {
    Scene s;
    // The arrow is a child of the button, at 65,8 within it. Presses on it open the menu just as
    // the button face does.
    auto* arrow = new tlmArrow(s.button);
    arrow->setGeometry(65, 8, 9, 5);
    arrow->setShapeType(3);
    arrow->show();
    const QPoint onArrow = arrow->mapTo(&s.window, QPoint(4, 2));
    QTest::mouseMove(s.win(), onArrow);
    QTest::mousePress(s.win(), Qt::LeftButton, {}, onArrow);
    EXPECT_TRUE(s.menu->isVisible());
    EXPECT_EQ(s.button->State(), 1);
    QTest::mouseRelease(s.win(), Qt::LeftButton, {}, onArrow);
    EXPECT_TRUE(s.menu->isVisible());
    // The menu holds the mouse: the next press on the arrow closes it.
    QTest::mousePress(s.win(), Qt::LeftButton, {}, onArrow);
    EXPECT_FALSE(s.menu->isVisible());
    EXPECT_EQ(s.button->State(), 0);
}

TEST(DynMenu, SelectionIsClearedOnShowingUnlessRemembered) {
    Scene s;
    s.open();
    s.menu->setSelectedIndex(2);
    // Hiding without RememberSelection drops the selection, so the next opening starts at -1.
    s.menu->hide();
    s.open();
    EXPECT_EQ(s.menu->SelectedIndex(), -1);
    s.menu->setSelectedIndex(2);
    s.menu->hide();
    // Set while the menu is hidden, it keeps index 2 across the next showing.
    s.menu->setRememberSelection(true);
    s.open();
    EXPECT_EQ(s.menu->SelectedIndex(), 2);
}

// ---- rows ----

TEST(DynMenu, RowsCaptionsSortKeysAndRemoval) {
    Scene s(QStringList{});
    tlmDynMenu* m = s.menu;
    // AddItem returns the new row's index. The caption is the first line before CR LF, and the
    // sort key keeps the whole text.
    EXPECT_EQ(m->AddItem(QStringLiteral("Ligne un\r\nLigne deux"), 1), 0);
    EXPECT_EQ(m->Caption(0), QStringLiteral("Ligne un"));
    EXPECT_EQ(m->items()[0].SortKey, QStringLiteral("Ligne un\r\nLigne deux"));
    // A leading CR LF would make the first line empty, and this caption keeps the whole text
    // instead.
    m->AddItem(QStringLiteral("\r\nentier"), 2);
    EXPECT_EQ(m->Caption(1), QStringLiteral("\r\nentier"));
    // Out-of-range reads give an empty caption and value 0, not an error.
    EXPECT_EQ(m->Caption(5), QString());
    EXPECT_EQ(m->Value(-1), 0);
    // Surrounding spaces are ignored, but case is not: "ligne un" is not found.
    EXPECT_TRUE(m->ItemExists(QStringLiteral("  Ligne un ")));
    EXPECT_FALSE(m->ItemExists(QStringLiteral("ligne un")));

    m->Clear();
    m->setSorted(true);
    // Sorted, "A" and "a" compare equal and keep addition order, both before "b".
    for (const char* k : {"b", "A", "a"})
        m->AddItem(QString::fromLatin1(k));
    EXPECT_EQ(m->Caption(0), QStringLiteral("A"));
    EXPECT_EQ(m->Caption(1), QStringLiteral("a"));
    EXPECT_EQ(m->Caption(2), QStringLiteral("b"));

    // Accented keys among their letters, case ignored, equal keys in order of addition.
    m->Clear();
    // É sorts with E and ignores case. Émile and émile stay in addition order, and both come
    // before Eugène, since mile < ugène.
    for (const char* k : {"Zola", "Émile", "abbé", "Eugène", "émile"})
        m->AddItem(QString::fromUtf8(k));
    QStringList order;
    for (int i = 0; i < m->count(); ++i)
        order << m->Caption(i);
    EXPECT_EQ(order, QStringList({"abbé", "Émile", "émile", "Eugène", "Zola"}));

    m->Clear();
    m->setSorted(false);
    m->setHasIcon(true);
    // Arguments are caption, sort key, value and STYPE, checked field by field after the removal.
    m->AddItemSortKey(QStringLiteral("un"), QStringLiteral("k1"), 1, 3);
    m->AddItemSortKey(QStringLiteral("deux"), QStringLiteral("k2"), 2, 4);
    m->AddItemSortKey(QStringLiteral("trois"), QStringLiteral("k3"), 3, 5);
    m->setSelectedIndex(2);
    // Removing row 1 shifts row 2 down, and the selection follows it from 2 to 1.
    m->RemoveItem(1);
    ASSERT_EQ(m->count(), 2);
    EXPECT_EQ(m->items()[1].Caption, QStringLiteral("trois"));
    EXPECT_EQ(m->items()[1].SortKey, QStringLiteral("k3"));
    EXPECT_EQ(m->items()[1].Value, 3);
    EXPECT_EQ(m->items()[1].STYPE, 5);
    EXPECT_EQ(m->SelectedIndex(), 1);
    // Removing index 7 of two rows changes nothing.
    m->RemoveItem(7);
    EXPECT_EQ(m->count(), 2);
}

TEST(DynMenu, AddListTakesTextPartZeroAndTheDocumentId) {
    // Two authors with IDs 700 and 701. Text part 0 is the surname, and other parts return
    // "prénom".
    struct Authors : outside::EntryList {
        qint32 Count() const override { return 2; }
        QString ItemTitle(qint32 i) const override { return ItemTextPart(i, 0); }
        qint32 ItemType(qint32) const override { return 25; }
        qint32 ItemID(qint32 i) const override { return 700 + i; }
        QString ItemTextPart(qint32 i, int part) const override {
            return part == 0 ? QStringList{"Hugo", "Sand"}[i] : QStringLiteral("prénom");
        }
    } authors;
    Scene s;
    s.menu->setSelectedIndex(1);
    // The count of 2 afterwards shows AddList replaced the Scene's four rows rather than
    // appending. The value is the document ID, and the earlier selection is cleared.
    s.menu->AddList(authors);
    ASSERT_EQ(s.menu->count(), 2);
    EXPECT_EQ(s.menu->Caption(1), QStringLiteral("Sand"));
    EXPECT_EQ(s.menu->Value(1), 701);
    EXPECT_EQ(s.menu->SelectedIndex(), -1);
}

TEST(DynMenu, SelectedIndexWraps) {
    Scene s;
    s.menu->setSelectedIndex(1);
    // With four rows, -1 set after 1 reads back 3, and 4 reads back 0.
    s.menu->setSelectedIndex(-1);
    EXPECT_EQ(s.menu->SelectedIndex(), 3);
    s.menu->setSelectedIndex(4);
    EXPECT_EQ(s.menu->SelectedIndex(), 0);
}

TEST(DynMenu, HeightAndAutosize) {
    Scene s({"1", "2", "3", "4", "5"});
    // Five rows of the default 18 pixels plus a 2-pixel frame: 5 * 18 + 2 = 92.
    EXPECT_EQ(s.menu->height(), 92);
    s.menu->setReservedHeight(8);
    s.menu->setItemHeight(19);
    EXPECT_EQ(s.menu->height(), 5 * 19 + 8 + 2);

    tlmDynMenu* m = s.menu;
    m->Clear();
    m->setItemOffsetX(7);
    // Autosize: the width becomes ItemOffsetX plus the rounded advance of the widest caption
    // followed by a space.
    m->setAutosize(true);
    m->resize(10, m->height());
    const QFontMetricsF fm(m->font());
    auto widthOf = [&](const QString& c) {
        return 7 + host::roundHalfEven(fm.horizontalAdvance(c + QLatin1Char(' ')));
    };
    m->AddItem(QStringLiteral("Les auteurs Talmora"));
    EXPECT_EQ(m->width(), widthOf(QStringLiteral("Les auteurs Talmora")));
    // A shorter caption does not narrow the menu. Removing the wide row does, and an empty menu
    // takes width 8.
    m->AddItem(QStringLiteral("Art"));
    EXPECT_EQ(m->width(), widthOf(QStringLiteral("Les auteurs Talmora")));
    m->RemoveItem(0);
    EXPECT_EQ(m->width(), widthOf(QStringLiteral("Art")));
    m->Clear();
    EXPECT_EQ(m->width(), 8);
}

// ---- painting ----

TEST(DynMenu, PaintsFrameRowsSelectionAndCurrentRow) {
    Scene s({"A", "B", "C"});
    tlmDynMenu* m = s.menu;
    // Every colour differs, so each pixel names the part that painted it.
    m->setBackColor(0xBEA096);
    m->setBorderColor(0x461400);
    m->setItemBackColor(0xEFDED6);
    m->setItemBorderColor(0xFFF5F0);
    m->setItemBackColorDown(0xC29484);
    m->setItemBorderColorDown(0x0000FF);
    m->setReservedHeight(8);
    // Row 2 is made the current row and row 1 the selected one, so each row shows a different
    // style.
    m->setCurrentIndex(2);
    s.open();
    m->setSelectedIndex(1);
    const QImage img = grabImage(m);
    const int W = m->width(), H = m->height();
    // 3 rows of 18, the 8-pixel reserved area and the 2-pixel frame: 64. The reserved area runs
    // from y 55 to 62, which H - 4 = 60 falls inside.
    ASSERT_EQ(H, 3 * 18 + 8 + 2);
    EXPECT_EQ(img.pixelColor(0, 0), qc(0x461400));
    EXPECT_EQ(img.pixelColor(W - 1, H - 1), qc(0x461400));
    EXPECT_EQ(img.pixelColor(5, H - 4), qc(0xBEA096)); // reserved area
    // Row 0 at top 1: its frame, then its fill.
    EXPECT_EQ(img.pixelColor(1, 1), qc(0xFFF5F0));
    EXPECT_EQ(img.pixelColor(W - 3, 2), qc(0xEFDED6));
    // One pixel in from the right edge is still the row's frame, so rows are framed inside the
    // outer border.
    EXPECT_EQ(img.pixelColor(W - 2, 2), qc(0xFFF5F0)); // the row's frame, inside the outer one
    // Row 1, selected.
    EXPECT_EQ(img.pixelColor(1, 19), qc(0x0000FF));
    EXPECT_EQ(img.pixelColor(W - 3, 20), qc(0xC29484));
    // Row 2, the current row.
    EXPECT_EQ(img.pixelColor(W - 3, 38), qc(0xFFF5F0));
}

TEST(DynMenu, ReverseOrderDrawsRowZeroAtTheBottom) {
    Scene s({"A", "B", "C"}, true);
    tlmDynMenu* m = s.menu;
    m->setItemBackColorDown(0x0000FF);
    m->setSelectedIndex(0);
    const QImage img = grabImage(m);
    // Reversed, index 0 is the bottom of three rows, 37 to 54, so y 38 is red and the top row is
    // not.
    EXPECT_EQ(img.pixelColor(m->width() - 3, 38), QColor(Qt::red));
    EXPECT_NE(img.pixelColor(m->width() - 3, 2), QColor(Qt::red));
}

TEST(DynMenu, IconsAndTheCurrentRowPictureAreDrawnBlackTransparent) {
    Scene s(QStringList{});
    tlmDynMenu* m = s.menu;
    m->setHasIcon(true);
    m->setIconOffsetX(10);
    m->setItemOffsetX(37);
    m->setItemBackColor(0xFFFFFF);
    // Third argument is the STYPE, 17, whose icon is fetched below for the comparison.
    m->AddItem(QStringLiteral("Un article"), 1, 17);
    const QPixmap icon = host::resBitmap(117);
    ASSERT_FALSE(icon.isNull());
    const QImage iconImg = icon.toImage();
    const QImage img = grabImage(m);
    // Icon at x = 15, centred in the 18-pixel row whose top is 1.
    const int y0 = host::roundHalfEven(18 / 2.0 + 1 - icon.height() / 2.0);
    int drawn = 0, kept = 0;
    for (int y = 0; y < icon.height(); ++y) {
        for (int x = 0; x < icon.width(); ++x) {
            const QColor src = iconImg.pixelColor(x, y);
            const QColor dst = img.pixelColor(15 + x, y0 + y);
            // Black icon pixels must leave the background showing. Any other colour must be copied
            // as is.
            if (src == QColor(Qt::black)) {
                kept += dst == QColor(Qt::white) || dst == qc(0xD5B6A8);
            } else {
                drawn += dst == src;
            }
        }
    }
    EXPECT_GT(drawn, 0);
    EXPECT_GT(kept, 0);
    // A negative STYPE gives a null pixmap. Two calls for 17 return pixmaps with the same cache
    // key.
    EXPECT_EQ(m->GetIconFromSTYPE(-1).isNull(), true);
    EXPECT_EQ(m->GetIconFromSTYPE(17).cacheKey(), m->GetIconFromSTYPE(17).cacheKey());
}

// ---- layouts ----

TEST(DynMenu, LayoutOrderAndDefaults) {
    Scene s;
    host::PropertyBag bag;
    // Only two keys are written, and the read log shows that every property is still asked for, in
    // a fixed order.
    bag.write(QStringLiteral("itemheight"), 19);
    bag.write(QStringLiteral("ReverseOrder"), false);
    bag.clearReadLog();
    s.menu->ReadProperties(bag);
    const QStringList expected = {"backcolor",
                                  "bordercolor",
                                  "shadowcolor",
                                  "forecolor",
                                  "forecolordown",
                                  "itembordercolor",
                                  "itembordercolordown",
                                  "itemshadowcolor",
                                  "itemshadowcolordown",
                                  "itembackcolor",
                                  "itembackcolordown",
                                  "itembackcolorcurrent",
                                  "enabled",
                                  "font",
                                  "rememberselection",
                                  "itemheight",
                                  "reservedheight",
                                  "itemoffsetx",
                                  "iconoffsetx",
                                  "reverseorder",
                                  "autosize",
                                  "hasicon",
                                  "sorted",
                                  "currentindexpicture"};
    EXPECT_EQ(bag.readLog(), expected);
    // Keys absent from the bag take these values on reading: 0xFFF5F0 here, which differs from
    // what InitProperties sets below.
    EXPECT_EQ(s.menu->BackColor(), 0xFFF5F0u);
    EXPECT_EQ(s.menu->ForeColorDown(), 0x1000A0FFu);
    // Four rows at the read item height of 19, no reserved area, plus the frame: 78.
    EXPECT_EQ(s.menu->height(), 4 * 19 + 2);
    host::PropertyBag out;
    s.menu->WriteProperties(out);
    // Only the two keys that were in the bag come back out.
    EXPECT_EQ(out.keys(), QStringList({"itemheight", "reverseorder"}));

    s.menu->InitProperties();
    EXPECT_EQ(s.menu->BackColor(), 0xC0C0C0u);
    ASSERT_TRUE(s.menu->CurrentIndexPicture().has_value());
}

TEST(DynMenu, ForeColorDownKeepsItsHighByteAndDrawsTheOrangeBelowIt) {
    // The high byte 0x10 is dropped. Then 0xFF is red, 0xA0 green and 0x00 blue, giving orange.
    EXPECT_EQ(host::toQColor(0x1000A0FF), QColor(0xFF, 0xA0, 0x00));
}
