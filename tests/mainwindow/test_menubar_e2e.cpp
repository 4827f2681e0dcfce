// The menu bar as a reader uses it, on the real main window over the sample base with the
// article "Volcan" shown: each menu opened with the mouse, read, closed with Esc, and the
// ring walked with Right and Left.
#include "mainfixture.h"

#include "controls/tlmsimplebutton.h"
#include "core/domain.h"
#include "host/services.h"
#include "listcontrols/tlmautocomplist.h"
#include "listcontrols/tlmdynmenu.h"
#include "support/testing.h"
#include "xdisplay.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace navmode = domain::navmode;

using namespace mainwindow_test;

namespace {

class MenuBarByHand : public WithSampleVolcanArticle {
protected:
    void click(tlmSimpleButton* button) {
        QWindow* win = main->windowHandle();
        const QPoint p = button->mapTo(main, button->rect().center());
        QTest::mouseMove(win, p);
        QTest::mousePress(win, Qt::LeftButton, {}, p);
        QTest::mouseRelease(win, Qt::LeftButton, {}, p);
    }
    // A key pressed and released on whatever holds the keyboard; the menus take no two key
    // events closer than 80 ms.
    void key(Qt::Key k) {
        QTest::qWait(100);
        QWidget* target = hookedMenu() ? static_cast<QWidget*>(hookedMenu()) : main.data();
        QTest::keyPress(target, k);
        QTest::qWait(100);
        QTest::keyRelease(hookedMenu() ? static_cast<QWidget*>(hookedMenu()) : main.data(), k);
    }
    // The one bar menu open, which holds the keyboard; nullptr when none is open.
    tlmDynMenu* openMenu() {
        tlmDynMenu* open = nullptr;
        for (tlmDynMenu* m : {main->ppNav, main->ppHist, main->ppFind, main->ppTool}) {
            if (m->isVisible()) {
                EXPECT_EQ(open, nullptr) << "two menus open";
                open = m;
            }
        }
        if (open) {
            EXPECT_EQ(hookedMenu(), open);
        }
        return open;
    }
    static int rowOf(const tlmDynMenu* menu, const QString& caption) {
        for (int i = 0; i < menu->count(); ++i)
            if (menu->Caption(i) == caption)
                return i;
        return -1;
    }
};

TEST_F(MenuBarByHand, EachBarMenuOpensByMouseAndLeftAndRightWalkTheRing) {
    ASSERT_TRUE(main->cmdHist->Enabled());
    const struct {
        tlmSimpleButton* button;
        tlmDynMenu* menu;
        QString top, bottom; // first and last rows
    } menus[] = {
        {main->cmdNav, main->ppNav, QStringLiteral("Accueil"),
         QStringLiteral("Les auteurs Talmora")},
        {main->cmdHist, main->ppHist, QStringLiteral("Volcan"), QStringLiteral("Accueil")},
        {main->cmdFind, main->ppFind, QStringLiteral("dans le document"),
         QStringLiteral("par auteur")},
        {main->cmdTool, main->ppTool, QStringLiteral("Imprimer"), QStringLiteral("Aide")},
    };
    for (const auto& m : menus) {
        SCOPED_TRACE(m.button->Caption().toStdString());
        click(m.button);
        ASSERT_EQ(openMenu(), m.menu);
        ASSERT_GT(m.menu->count(), 1);
        EXPECT_EQ(m.menu->Caption(0), m.top);
        EXPECT_EQ(m.menu->Caption(m.menu->count() - 1), m.bottom);
        key(Qt::Key_Escape);
        EXPECT_EQ(openMenu(), nullptr);
    }

    click(main->cmdNav);
    const struct {
        Qt::Key key;
        tlmDynMenu* opens;
    } walk[] = {
        {Qt::Key_Right, main->ppHist}, {Qt::Key_Right, main->ppFind}, {Qt::Key_Right, main->ppTool},
        {Qt::Key_Right, main->ppNav},  {Qt::Key_Left, main->ppTool},  {Qt::Key_Left, main->ppFind},
        {Qt::Key_Left, main->ppHist},  {Qt::Key_Left, main->ppNav},
    };
    for (const auto& step : walk) {
        key(step.key);
        ASSERT_EQ(openMenu(), step.opens) << step.opens->objectName().toStdString();
        EXPECT_GT(step.opens->count(), 0);
    }
    key(Qt::Key_Escape);
    EXPECT_EQ(openMenu(), nullptr);
    // Nothing chosen on the way.
    EXPECT_EQ(main->DocumentID(), 2001);
    EXPECT_EQ(main->NavMode(), navmode::kEncyclopedia);
    EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
}

// « Rechercher » › « par auteur » opens the authors' box with the navigator, and the letters
// the reader types next go into it, as on a desktop where the closed menu gives the keyboard
// back to the window.
TEST_F(MenuBarByHand, ParAuteurGivesTheKeyboardToTheAuthorsBox) {
    RUN_ON_AN_X_DISPLAY();
    click(main->cmdFind);
    ASSERT_EQ(openMenu(), main->ppFind);
    const int row = rowOf(main->ppFind, QStringLiteral("par auteur"));
    ASSERT_GE(row, 0);
    clickMenuRow(main->ppFind, row);
    ASSERT_EQ(openMenu(), nullptr);
    ASSERT_EQ(main->NavMode(), navmode::kAuthors);
    ASSERT_TRUE(main->aclList->isVisible());

    QLineEdit* box = main->aclList->textBox();
    EXPECT_EVENTUALLY_EQ(QApplication::focusWidget(), static_cast<QWidget*>(box), 20000);
    for (Qt::Key k : {Qt::Key_V, Qt::Key_E, Qt::Key_R})
        keyWhereTheKeyboardIs(k);
    EXPECT_TRUE(box->text().startsWith(QStringLiteral("ver"), Qt::CaseInsensitive))
        << box->text().toStdString();
    EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
}

} // namespace

namespace {

// Brisk taps of Down in "Parcours": the menu drops a key only within 80 ms of the last
// accepted press, so each tap at these paces moves the highlight one row. The clock is one
// the test moves: each hold and gap is exactly what the row says.
TEST_F(MenuBarByHand, BriskTapsOfDownEachMoveTheHighlight) {
    const struct {
        int heldMs;
        int gapMs;
    } paces[] = {{70, 70}, {50, 60}, {30, 100}};
    host::ManualClock clock(host::tickCount() + 1000);
    host::ServiceOverride<host::Clock> useClock(clock);
    for (const auto& pace : paces) {
        SCOPED_TRACE(testing::Message()
                     << "held " << pace.heldMs << " ms, " << pace.gapMs << " ms between");
        click(main->cmdNav);
        ASSERT_EQ(openMenu(), main->ppNav);
        ASSERT_GE(main->ppNav->count(), 6);
        // A first tap well after any earlier key lights the first row.
        clock.advance(1000);
        QTest::keyPress(main->ppNav, Qt::Key_Home);
        clock.advance(100);
        QTest::keyRelease(main->ppNav, Qt::Key_Home);
        ASSERT_EQ(main->ppNav->SelectedIndex(), 0);
        clock.advance(1000);
        for (int tap = 0; tap < 4; ++tap) {
            QTest::keyPress(main->ppNav, Qt::Key_Down);
            clock.advance(pace.heldMs);
            QTest::keyRelease(main->ppNav, Qt::Key_Down);
            clock.advance(pace.gapMs);
        }
        EXPECT_EQ(main->ppNav->SelectedIndex(), 4);
        clock.advance(1000);
        QTest::keyPress(main->ppNav, Qt::Key_Escape);
        clock.advance(100);
        QTest::keyRelease(main->ppNav, Qt::Key_Escape);
        ASSERT_EQ(openMenu(), nullptr);
    }
    EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
}

// The reader's hand on a menu row: the key pressed, held so long, released. The clock is
// one the test moves, so that the hold is exactly what the row says.
TEST_F(MenuBarByHand, AKeyReleasedOnTheHighlightedRowChoosesItHoweverQuickTheTap) {
    const struct {
        const char* name;
        Qt::Key key;
        int heldMs;
    } taps[] = {
        {"Enter held", Qt::Key_Return, 150},
        {"Enter tapped in 50 ms", Qt::Key_Return, 50},
        {"Space held", Qt::Key_Space, 150},
        {"Space tapped in 50 ms", Qt::Key_Space, 50},
    };
    host::ManualClock clock(host::tickCount() + 1000);
    host::ServiceOverride<host::Clock> useClock(clock);
    for (const auto& t : taps) {
        SCOPED_TRACE(t.name);
        main->setNavMode(navmode::kEncyclopedia);
        main->showDocument(main->GetDoc(2001));
        click(main->cmdNav);
        ASSERT_EQ(openMenu(), main->ppNav);
        // Down until "Art" is highlighted, a key every 100 ms.
        for (int i = 0; i < main->ppNav->count() &&
                        main->ppNav->SelectedIndex() != rowOf(main->ppNav, QStringLiteral("Art"));
             ++i) {
            clock.advance(100);
            QTest::keyPress(main->ppNav, Qt::Key_Down);
            clock.advance(100);
            QTest::keyRelease(main->ppNav, Qt::Key_Down);
        }
        ASSERT_EQ(main->ppNav->Caption(main->ppNav->SelectedIndex()), QStringLiteral("Art"));
        clock.advance(100);
        QTest::keyPress(main->ppNav, t.key);
        clock.advance(t.heldMs);
        QTest::keyRelease(main->ppNav, t.key);
        EXPECT_EQ(openMenu(), nullptr);
        EXPECT_EQ(main->NavMode(), navmode::kArt);
        EXPECT_EQ(main->cmdSection->Caption(), QStringLiteral("Art"));
    }
    EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
}

} // namespace
