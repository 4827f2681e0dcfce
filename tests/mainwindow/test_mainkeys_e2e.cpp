// The main window's keys as a reader uses them on the real window over the sample base,
// every step a key event: a search, the zoom, the archives, the history and sections menus
// walked with the keyboard, the help of each section, printing and the about box.
#include "controls/tlmbmparrow.h"
#include "controls/tlmtitle.h"
#include "core/domain.h"
#include "core/ui/htmlhelp.h"
#include "listcontrols/tlmdynmenu.h"
#include "mainfixture.h"
#include "outside/chrono/chronoview.h"
#include "outside/help/helpviewer.h"
#include "outside/help/htmlhelp.h"
#include "outside/tlist/tlist.h"
#include "panels/frmpanier.h"
#include "search/frmthesaurus.h"
#include "support/testing.h"

#include <QKeySequence>
#include <QTest>
#include <algorithm>
#include <gtest/gtest.h>
#include <vector>

namespace doctype = domain::doctype;
namespace navmode = domain::navmode;

using namespace mainwindow_test;

namespace {

class KeysScenario : public WithSampleVolcanArticle {
protected:
    void SetUp() override {
        WithSampleVolcanArticle::SetUp();
        if (HasFatalFailure())
            return;
        HtmlHelpInit(0, QStringLiteral(TALMORA_BINARY_DIR "/tlm9.chm"));
    }

    // A key pressed and released as the keyboard sends it: to the focused control, at a
    // reader's pace (an open menu takes no key event closer than 80 ms to the last one).
    void key(Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QTest::qWait(100);
        QWidget* target = QApplication::focusWidget();
        if (!target)
            target = main->focusWidget() ? main->focusWidget() : main.data();
        QTest::keyPress(target, k, mods);
        QTest::qWait(100);
        QTest::keyRelease(target, k, mods);
    }

    void backToTheWindow() {
        // The help window's own activation comes first.
        QTest::qWait(100);
        main->activateWindow();
        QTest::qWait(100);
        ASSERT_EQ(QApplication::activeWindow(), main.data());
    }

    QString helpTopic() const {
        const outside::HelpViewer* v = outside::htmlhelp::viewer();
        return v && v->isVisible() ? v->currentTopic() : QString();
    }

    QStringList archiveRows() const {
        QStringList rows;
        const outside::TList* tree = frmPanier::instance()->tlist;
        for (int i = 0; i < tree->listCount(); ++i)
            rows << tree->itemText(i).trimmed();
        return rows;
    }

    // The dialogs' titles, each answered at once.
    QStringList dialogs;
    host::ScriptedModalRunner answers{[this](QWidget* w) {
        dialogs << w->windowTitle();
        return 2;
    }};
    host::ServiceOverride<host::ModalRunner> useAnswers{answers};
};

} // namespace

TEST_F(KeysScenario, AReaderDrivesTheWindowWithTheKeyboard) {
    // "volcan" typed and Enter: the fixture's search.
    ASSERT_EQ(main->DocumentID(), 2001);
    const QString title = main->Document()->Title();

    key(Qt::Key_L, Qt::ControlModifier);
    key(Qt::Key_L, Qt::ControlModifier);
    EXPECT_EQ(main->mvArticle->Zoom(), 145);

    // Insert in the article, not in a text box: the shown document goes into the archives.
    // At the pane's right: its left part lies under the navigator's list.
    QWidget* article = main->mvArticle->ScrollingPane()->viewport();
    clickShown(article, QPoint(article->width() - 30, 5));
    key(Qt::Key_Insert);
    EXPECT_TRUE(archiveRows().contains(title)) << archiveRows().join('|').toStdString();

    key(Qt::Key_H, Qt::AltModifier);
    ASSERT_TRUE(main->ppHist->isVisible());
    EXPECT_EQ(hookedMenu(), main->ppHist);
    EXPECT_EQ(main->ppHist->Caption(0), title);
    key(Qt::Key_Escape);
    EXPECT_FALSE(main->ppHist->isVisible());

    key(Qt::Key_F1);
    EXPECT_EQ(helpTopic(), QStringLiteral("encyclopedie"));
    // The page says where the reader starts: on « Accueil », not in this section.
    const QString page = outside::htmlhelp::viewer()->currentText();
    EXPECT_TRUE(page.contains(QStringLiteral("Au démarrage, le programme affiche la page Accueil")))
        << page.toStdString();
    EXPECT_FALSE(page.contains(QStringLiteral("ouverte au démarrage"))) << page.toStdString();
    // The help has a window of its own; the reader comes back to the main one.
    backToTheWindow();

    // The menu bar's ring, walked with the arrows: each menu holds the keyboard in turn.
    key(Qt::Key_P, Qt::AltModifier);
    ASSERT_TRUE(main->ppNav->isVisible());
    EXPECT_EQ(hookedMenu(), main->ppNav);
    key(Qt::Key_Right);
    EXPECT_FALSE(main->ppNav->isVisible());
    ASSERT_TRUE(main->ppHist->isVisible());
    EXPECT_EQ(hookedMenu(), main->ppHist);
    key(Qt::Key_Right);
    EXPECT_FALSE(main->ppHist->isVisible());
    ASSERT_TRUE(main->ppFind->isVisible());
    EXPECT_EQ(hookedMenu(), main->ppFind);
    key(Qt::Key_Escape);
    EXPECT_FALSE(main->ppFind->isVisible());
    EXPECT_EQ(hookedMenu(), nullptr);

    // "Art" chosen from the sections menu with Down and Enter.
    key(Qt::Key_P, Qt::AltModifier);
    ASSERT_TRUE(main->ppNav->isVisible());
    for (int i = 0; i < main->ppNav->count() &&
                    main->ppNav->Caption(main->ppNav->SelectedIndex()) != QStringLiteral("Art");
         ++i)
        key(Qt::Key_Down);
    ASSERT_EQ(main->ppNav->Caption(main->ppNav->SelectedIndex()), QStringLiteral("Art"));
    key(Qt::Key_Return);
    EXPECT_FALSE(main->ppNav->isVisible());
    EXPECT_EQ(main->NavMode(), navmode::kArt);
    EXPECT_EQ(main->DocumentID(), 3);
    EXPECT_EQ(main->cmdSection->Caption(), QStringLiteral("Art"));

    key(Qt::Key_F1);
    EXPECT_EQ(helpTopic(), QStringLiteral("art"));
    backToTheWindow();

    key(Qt::Key_P, Qt::ControlModifier);
    EXPECT_EQ(dialogs, QStringList{QStringLiteral("Impression")});

    key(Qt::Key_F2);
    EXPECT_EQ(dialogs, (QStringList{QStringLiteral("Impression"),
                                    QStringLiteral("Au sujet de CD-Talmora")}));
    EXPECT_EQ(messages, QStringList());
}

// Insert and Delete typed in a text box edit its text and do nothing else: the shown
// document does not go into the archives, an applied chronology filter stays.
TEST_F(KeysScenario, InsertAndDeleteInATextBoxOnlyEditItsText) {
    ASSERT_EQ(main->DocumentID(), 2001);
    const QString title = main->Document()->Title();
    clickShown(main->txtSearch);
    ASSERT_EQ(QApplication::focusWidget(), main->txtSearch);
    key(Qt::Key_Home);
    key(Qt::Key_Delete);
    key(Qt::Key_Insert);
    EXPECT_EQ(main->txtSearch->text(), QStringLiteral("olcan"));
    EXPECT_FALSE(archiveRows().contains(title)) << archiveRows().join('|').toStdString();

    // "Parcours", "Chronologie", then "Guerres et batailles", "Guerre de Cent Ans".
    chooseSection(main, 2);
    ASSERT_EQ(main->DocumentType(), doctype::kChronologyEntry);
    tlmSimpleButton* wars = nullptr;
    tlmDynMenu* warsMenu = nullptr;
    for (size_t i = 0; i < main->cmdChronoFilter.size(); ++i)
        if (main->cmdChronoFilter[i]->Caption() == QStringLiteral("Guerres et batailles")) {
            wars = main->cmdChronoFilter[i];
            warsMenu = main->ppChronoFilter[i];
        }
    ASSERT_NE(wars, nullptr);
    int row = 0;
    while (row < warsMenu->count() &&
           warsMenu->Caption(row) != QStringLiteral("Guerre de Cent Ans"))
        ++row;
    ASSERT_LT(row, warsMenu->count());
    chooseMenuRow(main, wars, warsMenu, row);
    ASSERT_EQ(main->lblTitle->Caption(), QStringLiteral("Chronologie - Guerre de Cent Ans"));
    const qint32 filter = main->qzChrono->FilterID();
    ASSERT_GT(filter, 0);

    // The year box of the page: "1789" typed, then the first figure deleted.
    clickShown(main->txtSearchYear);
    ASSERT_EQ(QApplication::focusWidget(), main->txtSearchYear);
    main->txtSearchYear->selectAll();
    QTest::keyClicks(main->txtSearchYear, QStringLiteral("1789"));
    key(Qt::Key_Home);
    key(Qt::Key_Delete);
    EXPECT_EQ(main->txtSearchYear->text(), QStringLiteral("789"));
    EXPECT_EQ(main->qzChrono->FilterID(), filter);
    EXPECT_TRUE(main->cmdChronoStopFilter->Enabled());
    EXPECT_EQ(main->lblTitle->Caption(), QStringLiteral("Chronologie - Guerre de Cent Ans"));
    EXPECT_EQ(messages, QStringList());
}

// A key held down acts once, however the display sends its repeats: Insert files the shown
// document once, a shortcut that opens a dialog opens it once.
TEST_F(KeysScenario, AKeyHeldDownActsOnce) {
    using testing_support::Repeats;
    ASSERT_EQ(main->DocumentID(), 2001);
    const QString title = main->Document()->Title();
    const struct {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        QString dialog; // empty: Insert, which files the document
    } keys[] = {
        {"Insert", Qt::Key_Insert, {}, QString()},
        {"Ctrl+P", Qt::Key_P, Qt::ControlModifier, QStringLiteral("Impression")},
        {"Ctrl+S", Qt::Key_S, Qt::ControlModifier, QStringLiteral("Exportation")},
        {"F2", Qt::Key_F2, {}, QStringLiteral("Au sujet de CD-Talmora")},
    };
    QWidget* article = main->mvArticle->ScrollingPane()->viewport();
    for (Repeats how : {Repeats::Marked, Repeats::UnmarkedPairs}) {
        for (const auto& k : keys) {
            SCOPED_TRACE(std::string(k.name) +
                         (how == Repeats::Marked ? ", marked repeats" : ", unmarked repeats"));
            clickShown(article, QPoint(article->width() - 30, 5));
            const qsizetype filed = archiveRows().count(title);
            dialogs.clear();
            testing_support::holdKey(nullptr, k.key, k.mods, 25, how);
            EXPECT_EQ(archiveRows().count(title), filed + (k.dialog.isEmpty() ? 1 : 0));
            EXPECT_EQ(dialogs, k.dialog.isEmpty() ? QStringList() : QStringList{k.dialog});
        }
    }
    EXPECT_EQ(messages, QStringList());
}

namespace {

// A key of a chord as a hand moves it: pressed or released where the keyboard is, with the
// modifiers held at that moment.
struct KeyMove {
    bool press;
    Qt::Key key;
    Qt::KeyboardModifiers held;
};

} // namespace

// A menu opened by a shortcut with Ctrl opens while Ctrl is still held; Ctrl let go then is
// no key typed in the menu: Down moves its highlight, as in the menu opened by F3. Down from
// no highlight lands on the top row: the newest of three recent requests, the first author.
TEST_F(KeysScenario, TheCtrlOfTheShortcutThatOpenedAMenuDoesNotCloseIt) {
    for (const QString& request : {QStringLiteral("houle"), QStringLiteral("lave")}) {
        main->txtSearch->setFocus();
        main->txtSearch->selectAll();
        QTest::keyClicks(main->txtSearch, request);
        QTest::keyClick(main->txtSearch, Qt::Key_Return);
    }
    ASSERT_EQ(main->ppHistReq->count(), 3);
    // Back to « Volcan », whose two authors fill the author menu.
    for (int back = 0; back < 4 && main->DocumentID() != 2001; ++back)
        clickShown(main->cmdNavHist[0]);
    ASSERT_EQ(main->DocumentID(), 2001);
    const qint32 shown = main->DocumentID();
    const Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
    const Qt::KeyboardModifiers ctrlShift = Qt::ControlModifier | Qt::ShiftModifier;
    const QString newest = QStringLiteral("lave");
    const QString firstAuthor = main->ppAuthor->Caption(0);
    const struct {
        const char* name;
        std::vector<KeyMove> chord;
        tlmDynMenu* menu;
        const QString& firstDown;
    } roads[] = {
        {"F3", {{true, Qt::Key_F3, {}}, {false, Qt::Key_F3, {}}}, main->ppHistReq, newest},
        {"Ctrl+H",
         {{true, Qt::Key_Control, {}},
          {true, Qt::Key_H, ctrl},
          {false, Qt::Key_H, ctrl},
          {false, Qt::Key_Control, ctrl}},
         main->ppHistReq,
         newest},
        {"Ctrl+Shift+A, Ctrl let go last",
         {{true, Qt::Key_Control, {}},
          {true, Qt::Key_Shift, ctrl},
          {true, Qt::Key_A, ctrlShift},
          {false, Qt::Key_A, ctrlShift},
          {false, Qt::Key_Shift, ctrlShift},
          {false, Qt::Key_Control, ctrl}},
         main->ppAuthor,
         firstAuthor},
        {"Ctrl+Shift+A, Shift let go last",
         {{true, Qt::Key_Control, {}},
          {true, Qt::Key_Shift, ctrl},
          {true, Qt::Key_A, ctrlShift},
          {false, Qt::Key_A, ctrlShift},
          {false, Qt::Key_Control, ctrlShift},
          {false, Qt::Key_Shift, Qt::ShiftModifier}},
         main->ppAuthor,
         firstAuthor},
    };
    ASSERT_GE(main->ppAuthor->count(), 2);
    host::ManualClock clock(host::tickCount() + 1000);
    host::ServiceOverride<host::Clock> useClock(clock);
    const auto move = [&](const KeyMove& m) {
        clock.advance(100);
        QWidget* target = QApplication::focusWidget();
        if (!target)
            target = main.data();
        if (m.press)
            QTest::keyPress(target, m.key, m.held);
        else
            QTest::keyRelease(target, m.key, m.held);
    };
    for (const auto& road : roads) {
        SCOPED_TRACE(road.name);
        for (const KeyMove& m : road.chord)
            move(m);
        ASSERT_TRUE(road.menu->isVisible());
        ASSERT_EQ(hookedMenu(), road.menu);
        EXPECT_EQ(road.menu->SelectedIndex(), -1);
        move({true, Qt::Key_Down, {}});
        move({false, Qt::Key_Down, {}});
        EXPECT_TRUE(road.menu->isVisible());
        EXPECT_EQ(road.menu->Caption(road.menu->SelectedIndex()), road.firstDown);
        move({true, Qt::Key_Escape, {}});
        move({false, Qt::Key_Escape, {}});
        EXPECT_FALSE(road.menu->isVisible());
    }
    // Ctrl pressed in the open menu is still a Ctrl typed there: the next key closes it.
    for (const KeyMove& m : roads[1].chord)
        move(m);
    ASSERT_TRUE(main->ppHistReq->isVisible());
    move({true, Qt::Key_Control, {}});
    move({false, Qt::Key_Control, ctrl});
    move({true, Qt::Key_Down, {}});
    EXPECT_FALSE(main->ppHistReq->isVisible());
    move({false, Qt::Key_Down, {}});
    EXPECT_EQ(main->DocumentID(), shown);

    // Ctrl+H, Down, Enter: the newest request runs again.
    main->txtSearch->setFocus();
    for (const KeyMove& m : roads[1].chord)
        move(m);
    ASSERT_TRUE(main->ppHistReq->isVisible());
    move({true, Qt::Key_Down, {}});
    move({false, Qt::Key_Down, {}});
    move({true, Qt::Key_Return, {}});
    move({false, Qt::Key_Return, {}});
    EXPECT_FALSE(main->ppHistReq->isVisible());
    EXPECT_EQ(main->txtSearch->text(), newest);
    ASSERT_TRUE(main->DocList());
    EXPECT_EQ(main->DocList()->Caption(),
              QStringLiteral("Liste des résultats correspondant à la requête : ") + newest);
    EXPECT_EQ(messages, QStringList());
}

namespace {

// The flag a modifier key holds while it is down.
Qt::KeyboardModifiers flagOf(Qt::Key modifier) {
    switch (modifier) {
    case Qt::Key_Control:
        return Qt::ControlModifier;
    case Qt::Key_Shift:
        return Qt::ShiftModifier;
    case Qt::Key_Alt:
        return Qt::AltModifier;
    default:
        return {};
    }
}

// A chord as a hand plays it: the modifiers pressed in their order, the letter, then every
// key let go in letGo's order. Each event carries the modifiers the keyboard reports with
// it, those held just before it.
std::vector<KeyMove> chordMoves(const std::vector<Qt::Key>& modifiers, Qt::Key letter,
                                const std::vector<Qt::Key>& letGo) {
    std::vector<KeyMove> moves;
    Qt::KeyboardModifiers held;
    for (Qt::Key m : modifiers) {
        moves.push_back({true, m, held});
        held |= flagOf(m);
    }
    moves.push_back({true, letter, held});
    for (Qt::Key k : letGo) {
        moves.push_back({false, k, held});
        held &= ~flagOf(k);
    }
    return moves;
}

QString keyName(Qt::Key k) {
    return QKeySequence(k).toString();
}

// The keyboard's side as a reader uses it: the article "Volcan" with its side windows.
class ChordsScenario : public KeysScenario {
protected:
    void SetUp() override {
        KeysScenario::SetUp();
        if (HasFatalFailure())
            return;
        addSecondaryWindows(main);
    }
    void TearDown() override {
        hideAllBut(main);
        KeysScenario::TearDown();
    }

    // One key event where the keyboard is, a person's moment after the last one.
    void play(const KeyMove& m, int afterMs) {
        clock.advance(afterMs);
        QWidget* target = QApplication::focusWidget();
        if (!target)
            target = main.data();
        QTest::simulateEvent(target, m.press, m.key, m.held, QString(), false);
    }

    // What the keys opened: the modal dialogs by their titles, the windows beside the
    // article by theirs, the open menus by their names.
    QStringList opened() const {
        QStringList out = dialogs;
        const QList<QWidget*> windows{main->m_secondWnd, frmPanier::instance(),
                                      frmThesaurus::existing()};
        for (QWidget* w : windows)
            if (w && w->isVisible())
                out << w->windowTitle().trimmed();
        for (tlmDynMenu* menu : {main->ppAuthor, main->ppTool, main->ppNav, main->ppHist})
            if (menu->isVisible())
                out << menu->objectName();
        return out;
    }

    // Back to the article alone: an open menu closed with Esc, the windows hidden.
    void closeAll() {
        if (hookedMenu()) {
            play({true, Qt::Key_Escape, {}}, 100);
            play({false, Qt::Key_Escape, {}}, 100);
        }
        hideAllBut(main);
        QApplication::setActiveWindow(main);
        dialogs.clear();
    }

    host::ManualClock clock{host::tickCount() + 1000};
    host::ServiceOverride<host::Clock> useClock{clock};
};

} // namespace

// Keys let go of in either order, the letter last as often as first: the chord acts as it
// went down, with the modifiers held when its letter was pressed.
TEST_F(ChordsScenario, AChordActsAsItWentDownWhicheverKeyIsLetGoFirst) {
    const std::vector<Qt::Key> ctrl{Qt::Key_Control};
    const std::vector<Qt::Key> ctrlShift{Qt::Key_Control, Qt::Key_Shift};
    struct Chord {
        std::vector<Qt::Key> modifiers; // in the order they go down
        Qt::Key letter;
        QString opens;
    };
    const auto playAll = [&](const std::vector<Chord>& chords) {
        for (const Chord& c : chords) {
            // Every order in which the keys can be let go of.
            std::vector<Qt::Key> letGo = c.modifiers;
            letGo.push_back(c.letter);
            std::sort(letGo.begin(), letGo.end());
            do {
                QStringList order;
                for (Qt::Key k : letGo)
                    order << keyName(k);
                Qt::KeyboardModifiers held;
                for (Qt::Key m : c.modifiers)
                    held |= flagOf(m);
                SCOPED_TRACE(
                    QKeySequence(QKeyCombination(held, c.letter)).toString().toStdString() +
                    ", let go: " + order.join(QLatin1Char(' ')).toStdString());
                ASSERT_EQ(opened(), QStringList());
                for (const KeyMove& m : chordMoves(c.modifiers, c.letter, letGo))
                    play(m, 25);
                EXPECT_EQ(opened(), QStringList{c.opens});
                closeAll();
            } while (std::next_permutation(letGo.begin(), letGo.end()));
        }
    };
    ASSERT_EQ(main->DocumentID(), 2001);
    ASSERT_GE(main->ppAuthor->count(), 2);
    playAll({
        {ctrl, Qt::Key_S, QStringLiteral("Exportation")},
        {ctrl, Qt::Key_A, QStringLiteral("Mes archives")},
        {ctrlShift, Qt::Key_S, QStringLiteral("Sources")},
        {ctrlShift, Qt::Key_A, QStringLiteral("ppAuthor")},
        {{Qt::Key_Alt}, Qt::Key_O, QStringLiteral("ppTool")},
    });

    // "guerre" has several keywords: Ctrl+Shift+P brings their window back.
    searchFor(main, QStringLiteral("guerre"));
    frmThesaurus* keywordWindow = frmThesaurus::existing();
    ASSERT_TRUE(keywordWindow && keywordWindow->isVisible());
    closeAll();
    playAll({
        {ctrl, Qt::Key_P, QStringLiteral("Impression")},
        {ctrlShift, Qt::Key_P, QStringLiteral("Préciser la recherche")},
    });
    EXPECT_EQ(messages, QStringList());
}
