// The library assistant window with a recording assistant object: its home, the classics
// page (genre, theme pairs, tonality, "Changer de genre"), the literary paths (univers,
// refine), the discovery, hiding and showing, failures.
#include "bibliofixture.h"
#include "core/domain.h"
#include "core/ui/htmlhelp.h"
#include "core/ui/titlebar.h"
#include "host/form.h"
#include "host/services.h"
#include "outside/library/document.h"
#include "support/testing.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QTest>
#include <gtest/gtest.h>

namespace navmode = domain::navmode;

namespace {

using namespace biblio_test;
using mainwindow_test::ownVisible;

// Empty subclass, so these tests run under the name Biblio with the fixture's window(),
// classics(), paths(), fake, messages and main.
class Biblio : public BiblioWindow {};

// The home page as each test checks it: on first showing, after the home button and on a fresh
// window. Both assistant frames, both counts, help, the path's reset and the two page titles are
// hidden. The assistant's own title and left pictures stay visible.
void expectHome(const frmBiblio* w) {
    EXPECT_FALSE(ownVisible(w->frmAssistant[0]));
    EXPECT_FALSE(ownVisible(w->frmAssistant[1]));
    EXPECT_FALSE(ownVisible(w->lblDocCount[0]));
    EXPECT_FALSE(ownVisible(w->lblDocCount[1]));
    EXPECT_FALSE(ownVisible(w->cmdHelp));
    EXPECT_FALSE(ownVisible(w->cmdReset[1]));
    EXPECT_FALSE(ownVisible(w->imgTitre[0]));
    EXPECT_FALSE(ownVisible(w->imgTitre[1]));
    EXPECT_TRUE(ownVisible(w->imgTitreAssistant));
    EXPECT_TRUE(ownVisible(w->imgLeftAssistant));
    // The three choices the tests click: index 0 opens the classics (Restart(1), "+Un classique"),
    // 1 the paths (Restart(0), DrawUnivers(6)) and 2 the discovery ("+À découvrir").
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(ownVisible(w->lblTitre[i]));
        EXPECT_TRUE(ownVisible(w->cmdChoixAssist[i]));
    }
}

TEST_F(Biblio, ShowsItsHomeCentredOnTheMainWindowAndAsksTheAssistantNothing) {
    // No window exists before the first window() call, so the checks below see a window created by
    // this test.
    EXPECT_EQ(frmBiblio::existing(), nullptr);
    frmBiblio* w = window();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Assistant"));
    EXPECT_TRUE(w->windowFlags() & Qt::Tool);
    EXPECT_TRUE(w->keyPreview());
    EXPECT_EQ(w->parentWidget(), main.data());
    EXPECT_EQ(w->size(), QSize(590, 356));
    EXPECT_EQ(w->titleBar.SizeYMin(), 87);
    EXPECT_TRUE(w->titleBar.Autosize());
    EXPECT_FALSE(w->titleBar.ResIcon().isNull());
    // Centres may differ by up to 2 in x plus y: an offset of (1,1) passes, (2,1) fails.
    const QPoint offset = w->frameGeometry().center() - main->frameGeometry().center();
    EXPECT_LE(offset.manhattanLength(), 2) << offset.x() << "," << offset.y();
    EXPECT_EQ(w->assistant(), fake);
    // Showing the home asks the assistant nothing; the first call comes only with a choice.
    EXPECT_TRUE(fake->calls.isEmpty()) << fake->calls.join(' ').toStdString();
    expectHome(w);
    EXPECT_EQ(w->lblTitre[0]->text(),
              QStringLiteral("L'Assistant bibliothécaire ne vous propose que des ouvrages de "
                             "référence. C'est ici le rayon des valeurs sûres."));
    // Before any genre the action group is in front.
    EXPECT_TRUE(ownVisible(w->frmAction));
    EXPECT_FALSE(ownVisible(w->frmMonde));
    // The caption keeps its trailing space; the assistant is asked "Errance" trimmed (see the
    // mouse test's asked list).
    EXPECT_EQ(w->chkAction[2]->Caption(), QStringLiteral("Errance "));
    // Before any draw the univers buttons carry placeholder captions such as "Choix 6".
    EXPECT_EQ(w->chkUnivers[5]->Caption(), QStringLiteral("Choix 6"));
    EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
}

TEST_F(Biblio, TheClassicsListEveryClassicAtOnceWithTheGenresAloneEnabled) {
    frmBiblio* w = window();
    const auto before = main->DocList();
    click(w->cmdChoixAssist[0]);
    // The classics restart the assistant with argument 1 before adding the classic criterion; the
    // paths use Restart(0).
    EXPECT_EQ(fake->calls, QStringList({"Restart(1)", "+Un classique"}));
    ASSERT_NE(fake->lastList, nullptr);
    // The main window now holds the list the assistant returned last, a different object from the
    // one it had before the click.
    EXPECT_EQ(main->DocList(), fake->lastList);
    EXPECT_NE(main->DocList(), before);
    EXPECT_EQ(w->lblDocCount[0]->text(), QStringLiteral("9"));
    EXPECT_TRUE(ownVisible(w->lblDocCount[0]));
    EXPECT_TRUE(ownVisible(w->frmAssistant[0]));
    EXPECT_FALSE(ownVisible(w->frmAssistant[1]));
    // The classics frame sits at y 72, as the paths frame does later.
    EXPECT_EQ(w->frmAssistant[0]->y(), 72);
    EXPECT_TRUE(ownVisible(w->imgTitre[0]));
    EXPECT_FALSE(ownVisible(w->imgTitreAssistant));
    EXPECT_FALSE(ownVisible(w->cmdChoixAssist[0]));
    EXPECT_FALSE(ownVisible(w->lblTitre[2]));
    EXPECT_FALSE(ownVisible(w->cmdHelp));
    EXPECT_TRUE(ownVisible(w->cmdReset[0]));
    // Only the four genres are clickable on a new classics page; actions, worlds and tonalities
    // stay disabled until a genre is chosen.
    EXPECT_EQ(enabledButtons(w->chkGenre), QList<int>({0, 1, 2, 3}));
    EXPECT_TRUE(enabledButtons(w->chkAction).isEmpty());
    EXPECT_TRUE(enabledButtons(w->chkMonde).isEmpty());
    EXPECT_TRUE(enabledButtons(w->chkTonalite).isEmpty());
    EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
}

TEST_F(Biblio, AGenreClickedWithTheMouseBringsItsThemesAndTheSelectableOnes) {
    frmBiblio* w = classics();
    // The fake answers these three captions as not selectable. Of the groups checked here, only
    // tonality 2 ("Ironie", see the tonality test) is affected: worlds stay all enabled,
    // tonalities all but 2.
    fake->unselectable = {"Ruse", "Ironie", "Mort"};
    // A real mouse move and click go through the widget's event handling rather than click(), so
    // the window must be exposed first.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    tlmSimpleButton* poesie = w->chkGenre[1];
    QTest::mouseMove(poesie, QPoint(30, 9));
    QTest::mouseClick(poesie, Qt::LeftButton, {}, QPoint(30, 9));
    EXPECT_TRUE(poesie->Value());
    EXPECT_EQ(fake->calls, QStringList({"+Poésie"}));
    // The selection keeps the order of the choices: classic first, then genre.
    EXPECT_EQ(fake->selection(), QStringList({"Un classique", "Poésie"}));
    EXPECT_EQ(w->lblDocCount[0]->text(), QStringLiteral("8"));
    EXPECT_EQ(main->DocList(), fake->lastList);
    // Once a genre is on, every genre button is disabled; only the page's reset frees them again.
    EXPECT_TRUE(enabledButtons(w->chkGenre).isEmpty());
    // Poetry puts the worlds group in front and hides the actions; genres 2 and 3 bring the
    // actions instead.
    EXPECT_TRUE(ownVisible(w->frmMonde));
    EXPECT_FALSE(ownVisible(w->frmAction));
    EXPECT_EQ(enabledButtons(w->chkMonde), QList<int>({0, 1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(enabledButtons(w->chkTonalite), QList<int>({0, 1, 3, 4, 5, 6, 7, 8}));
    // Every button that is off is asked, actions first, by its trimmed caption.
    EXPECT_EQ(fake->asked.size(), 25);
    // The first three asked are action themes, each caption trimmed.
    EXPECT_EQ(fake->asked.mid(0, 3), QStringList({"Destin", "Érotisme", "Errance"}));
    EXPECT_EQ(fake->asked.last(), QStringLiteral("Scepticisme"));
}

TEST_F(Biblio, ANovelOrAPlayBringsTheActions) {
    frmBiblio* w = classics();
    click(w->chkGenre[3]);
    EXPECT_TRUE(ownVisible(w->frmAction));
    EXPECT_FALSE(ownVisible(w->frmMonde));
    // With the play genre all seven action buttons are enabled, since the fake has nothing
    // unselectable by default here.
    EXPECT_EQ(enabledButtons(w->chkAction).size(), 7);
    EXPECT_EQ(fake->calls, QStringList({"+Théâtre"}));
}

// Each theme group holds at most two themes; pair.newest and pair.older index its buttons, with -1
// for none.
TEST_F(Biblio, ThemePairsKeepTheTwoNewestInTheirOrder) {
    struct Case {
        const char* what;
        bool worlds;
        // Each case's fields: calls is the assistant record after the genre click; on, the buttons
        // left on; newest and older, the pair.
        QList<int> clicks; // each click toggles that button
        QStringList calls;
        QList<int> on;
        int newest, older;
    };
    // Trace of the first case: Destin then Érotisme go on; Mort needs room, so the oldest, Destin,
    // is dropped with "-Destin" before "+Mort". That leaves {1,3}, newest 3, older 1. A theme
    // switched off by its own click is recorded with the same "+" entry as when it went on.
    const QList<Case> cases = {
        {"a third theme drops the oldest",
         false,
         {0, 1, 3},
         {"+Destin", "+Érotisme", "-Destin", "+Mort"},
         {1, 3},
         3,
         1},
        {"off the newest: the older is the newest",
         false,
         {0, 1, 1},
         {"+Destin", "+Érotisme", "+Érotisme"},
         {0},
         0,
         -1},
        {"off the older: the newer stays, a new one keeps both",
         false,
         {0, 1, 0, 2},
         {"+Destin", "+Érotisme", "+Destin", "+Errance"},
         {1, 2},
         2,
         1},
        {"worlds: four in a row leave the last two",
         true,
         {0, 1, 2, 3},
         {"+Amour", "+Beauté", "-Amour", "+Bonheur", "-Beauté", "+Désir"},
         {2, 3},
         3,
         2},
        {"worlds: one on and off", true, {4, 4}, {"+Étrangeté", "+Étrangeté"}, {}, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        frmBiblio* w = classics();
        // The worlds cases pick genre 1 for the worlds group, the others genre 2 for the actions
        // group.
        click(w->chkGenre[c.worlds ? 1 : 2]);
        // Cleared after the genre click, so only the theme clicks are compared with c.calls.
        fake->calls.clear();
        QVector<tlmSimpleButton*>& group = c.worlds ? w->chkMonde : w->chkAction;
        for (int k : c.clicks)
            click(group[k]);
        EXPECT_EQ(fake->calls, c.calls);
        EXPECT_EQ(onButtons(group), c.on);
        const frmBiblio::ThemePair pair = c.worlds ? w->worldThemes() : w->actionThemes();
        EXPECT_EQ(pair.newest, c.newest);
        EXPECT_EQ(pair.older, c.older);
        // The selection holds exactly the switched-on themes beside the classic and genre.
        EXPECT_EQ(fake->selection().size(), 2 + c.on.size());
        EXPECT_EQ(main->DocList(), fake->lastList);
    }
    EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
}

TEST_F(Biblio, ASecondTonalitySwitchesTheFirstOff) {
    frmBiblio* w = classics();
    click(w->chkGenre[0]);
    fake->calls.clear();
    click(w->chkTonalite[0]);
    click(w->chkTonalite[2]);
    // Tonalities hold one at a time: the old one is dropped with "-" before the new one is added.
    EXPECT_EQ(fake->calls, QStringList({"+Angoisse", "-Angoisse", "+Ironie"}));
    EXPECT_EQ(onButtons(w->chkTonalite), QList<int>({2}));
    EXPECT_EQ(fake->selection(),
              QStringList({"Un classique", "Autobiographie et essai", "Ironie"}));
}

TEST_F(Biblio, ChangingGenreStartsThePageAgainWithTheGroupInFrontKept) {
    frmBiblio* w = classics();
    click(w->chkGenre[1]);
    click(w->chkMonde[0]);
    click(w->chkMonde[1]);
    click(w->chkTonalite[5]);
    fake->calls.clear();
    // The page's reset restarts the assistant and re-adds the classic, clears every button and
    // re-enables only the genres. The group last in front (worlds, from poetry) stays in front,
    // with no pair left.
    click(w->cmdReset[0]);
    EXPECT_EQ(fake->calls, QStringList({"Restart(1)", "+Un classique"}));
    EXPECT_TRUE(onButtons(w->chkMonde).isEmpty());
    EXPECT_TRUE(onButtons(w->chkTonalite).isEmpty());
    EXPECT_TRUE(onButtons(w->chkGenre).isEmpty());
    EXPECT_EQ(enabledButtons(w->chkGenre).size(), 4);
    EXPECT_TRUE(enabledButtons(w->chkMonde).isEmpty());
    EXPECT_TRUE(enabledButtons(w->chkAction).isEmpty());
    EXPECT_TRUE(enabledButtons(w->chkTonalite).isEmpty());
    EXPECT_TRUE(ownVisible(w->frmMonde));
    EXPECT_EQ(w->worldThemes().newest, -1);
    EXPECT_EQ(w->worldThemes().older, -1);
    EXPECT_EQ(w->lblDocCount[0]->text(), QStringLiteral("9"));
}

TEST_F(Biblio, AnEmptySelectionShowsZeroAndEmptiesTheMainList) {
    // A count of -1 for every selection stands for an empty result: the label shows 0 and the main
    // window gets no list.
    fake->count = [](const QStringList&) { return -1; };
    frmBiblio* w = window();
    click(w->cmdChoixAssist[0]);
    EXPECT_EQ(w->lblDocCount[0]->text(), QStringLiteral("0"));
    EXPECT_EQ(main->DocList(), nullptr);
    EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
}

TEST_F(Biblio, APathStartsWithDrawnUniversAndAnEmptyMainList) {
    fake->nextDraw = {"Univers 1", "Univers 2", "Univers 3", "Univers 4"};
    frmBiblio* w = window();
    click(w->cmdChoixAssist[0]);
    ASSERT_NE(main->DocList(), nullptr);
    // Back home first, so the path starts after the classics have filled the main list.
    click(w->cmdBackContent);
    click(w->cmdChoixAssist[1]);
    // The calls are read from the path's Restart(0) on, skipping the classics' earlier calls.
    EXPECT_EQ(fake->calls.mid(fake->calls.indexOf("Restart(0)")),
              QStringList({"Restart(0)", "DrawUnivers(6)"}));
    // Starting a path empties the main list the classics had set.
    EXPECT_EQ(main->DocList(), nullptr);
    EXPECT_EQ(w->lblDocCount[1]->text(), QStringLiteral("0"));
    EXPECT_TRUE(ownVisible(w->lblDocCount[1]));
    EXPECT_TRUE(ownVisible(w->cmdAffiner));
    EXPECT_TRUE(ownVisible(w->cmdHelp));
    EXPECT_TRUE(ownVisible(w->cmdReset[1]));
    EXPECT_FALSE(ownVisible(w->imgFleche));
    EXPECT_TRUE(w->lblHistory->text().isEmpty());
    EXPECT_EQ(w->frmAssistant[1]->y(), 72);
    // Four names drawn for six buttons: buttons 0 to 3 show and are enabled, 4 and 5 hidden and
    // disabled, none on.
    for (int k = 0; k < 6; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(ownVisible(w->chkUnivers[k]), k < 4);
        EXPECT_EQ(w->chkUnivers[k]->Enabled(), k < 4);
        EXPECT_FALSE(w->chkUnivers[k]->Value());
    }
    EXPECT_EQ(w->chkUnivers[3]->Caption(), QStringLiteral("Univers 4"));
}

// The tests' program has no help file beside it: the path's help button says so, as the
// tools menu's « Aide » does, instead of doing nothing.
TEST_F(Biblio, TheHelpButtonSaysWhenTheHelpFileIsMissing) {
    // Precondition: with a help file present the button would open it instead of reporting.
    ASSERT_FALSE(QFile::exists(defaultHelpFilePath()));
    frmBiblio* w = window();
    click(w->cmdChoixAssist[1]);
    ASSERT_TRUE(ownVisible(w->cmdHelp));
    const QStringList missing{QStringLiteral("Impossible de trouver le fichier d'aide \"%1\"")
                                  .arg(defaultHelpFilePath())};
    messages.clear();
    QTest::mouseClick(w->cmdHelp, Qt::LeftButton, {}, w->cmdHelp->rect().center());
    // The message may arrive after the click returns, so it is awaited for up to 30000 ms; the
    // window stays shown.
    EXPECT_EVENTUALLY_EQ(messages, missing, 30000);
    EXPECT_TRUE(w->isVisible());
}

TEST_F(Biblio, AUniversShowsItsListUpToSixHundredWorksAndTheRefineButtonWhenItHelps) {
    struct Case {
        int works; // -1: no list
        bool on;
        int shown;
    };
    QList<Case> cases;
    // 5 counts × on/off × 1 or 3 univers shown: 20 cases.
    for (int works : {-1, 5, 6, 600, 601})
        for (bool on : {true, false})
            for (int shown : {1, 3})
                cases.append({works, on, shown});
    const QStringList all = {"Univers 1", "Univers 2", "Univers 3"};
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 works, %2, %3 shown")
                         .arg(c.works)
                         .arg(c.on ? "on" : "off")
                         .arg(c.shown)
                         .toStdString());
        frmBiblio* w = paths(all.mid(0, c.shown));
        tlmSimpleButton* b = w->chkUnivers[0];
        // For a switch-off case, the first click switches on and its call is cleared, so only the
        // second click ("-Univers 1") is checked.
        if (!c.on) {
            click(b);
            fake->calls.clear();
        }
        const int works = c.works;
        // Set after that first click, so the chosen count governs only the checked click.
        fake->count = [works](const QStringList&) { return works; };
        click(b);
        EXPECT_EQ(fake->calls, QStringList({(c.on ? "+" : "-") + QStringLiteral("Univers 1")}));
        // A list is shown only for 0 to 600 works. For 601 or -1 the label reads 0 and the main
        // list is emptied.
        const bool shown = c.works >= 0 && c.works <= 600;
        EXPECT_EQ(w->lblDocCount[1]->text(), QString::number(shown ? c.works : 0));
        // Refine shows on any switch-off with a list shown, or on a switch-on with more than 5
        // works and more than one univers. E.g. 6 works with 3 shown shows it, 5 works or 1 shown
        // does not.
        EXPECT_EQ(ownVisible(w->cmdAffiner), shown && (!c.on || (c.works > 5 && c.shown > 1)));
        EXPECT_EQ(main->DocList(), shown ? fake->lastList : nullptr);
        // Restores a count of -1 for an empty selection and kWorks otherwise, so the next case's
        // paths() setup does not use this case's count.
        fake->count = [](const QStringList& s) { return s.isEmpty() ? -1 : kWorks; };
    }
}

TEST_F(Biblio, ASecondUniversSwitchesTheFirstOff) {
    frmBiblio* w = paths({"Univers 1", "Univers 2", "Univers 3"});
    click(w->chkUnivers[0]);
    click(w->chkUnivers[2]);
    // As with tonalities, the univers on is dropped with "-" before the new one is added.
    EXPECT_EQ(fake->calls, QStringList({"+Univers 1", "-Univers 1", "+Univers 3"}));
    EXPECT_EQ(onButtons(w->chkUnivers), QList<int>({2}));
}

TEST_F(Biblio, RefiningWritesThePathKeepsTheChosenUniversAndDrawsNewOnes) {
    frmBiblio* w =
        paths({"Univers 1", "Univers 2", "Univers 3", "Univers 4", "Univers 5", "Univers 6"});
    for (int k = 0; k < 6; ++k)
        EXPECT_TRUE(ownVisible(w->chkUnivers[k]));
    click(w->chkUnivers[1]);
    fake->nextDraw = {"Univers 7", "Univers 8", "Univers 9"};
    click(w->cmdAffiner);
    // Refine adds nothing to the assistant itself: it only draws six new univers, keeping the
    // univers already chosen in the selection.
    EXPECT_EQ(fake->calls, QStringList({"+Univers 2", "DrawUnivers(6)"}));
    EXPECT_EQ(fake->selection(), QStringList({"Univers 2"}));
    EXPECT_EQ(w->lblHistory->text(), QStringLiteral("Univers 2"));
    // Once the path has a step, an arrow shows beside it.
    EXPECT_TRUE(ownVisible(w->imgFleche));
    for (int k = 0; k < 6; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(ownVisible(w->chkUnivers[k]), k < 3);
        EXPECT_EQ(w->chkUnivers[k]->Enabled(), k < 3);
        EXPECT_FALSE(w->chkUnivers[k]->Value());
    }
    // The three drawn names fill the buttons in order, so button 2 shows the third, "Univers 9".
    EXPECT_EQ(w->chkUnivers[2]->Caption(), QStringLiteral("Univers 9"));

    click(w->chkUnivers[0]);
    fake->nextDraw = {"Univers 10"};
    click(w->cmdAffiner);
    // Each refine appends the chosen univers to the path with " > ": here button 0 held "Univers
    // 7".
    EXPECT_EQ(w->lblHistory->text(), QStringLiteral("Univers 2 > Univers 7"));
    EXPECT_EQ(fake->selection(), QStringList({"Univers 2", "Univers 7"}));

    // Nothing chosen: the path stays, the arrow goes; nothing drawn hides every button.
    fake->nextDraw.clear();
    click(w->cmdAffiner);
    EXPECT_EQ(w->lblHistory->text(), QStringLiteral("Univers 2 > Univers 7"));
    EXPECT_FALSE(ownVisible(w->imgFleche));
    for (int k = 0; k < 6; ++k)
        EXPECT_FALSE(ownVisible(w->chkUnivers[k]));
    EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
}

TEST_F(Biblio, ResettingThePathEmptiesItAndTheMainList) {
    frmBiblio* w = paths({"Univers 1", "Univers 2"});
    click(w->chkUnivers[0]);
    click(w->cmdAffiner);
    ASSERT_FALSE(w->lblHistory->text().isEmpty());
    fake->calls.clear();
    click(w->cmdReset[1]);
    // The path's reset asks the assistant for a restart and six new univers.
    EXPECT_EQ(fake->calls, QStringList({"Restart(0)", "DrawUnivers(6)"}));
    EXPECT_TRUE(w->lblHistory->text().isEmpty());
    EXPECT_FALSE(ownVisible(w->imgFleche));
    EXPECT_EQ(main->DocList(), nullptr);
}

TEST_F(Biblio, DiscoveryOpensTheDrawnWorkAndUnloadsTheWindow) {
    // Two values returned in turn. The window's own seeding takes the first, so the test calls
    // next() once to be back at 0.7 for the draw.
    host::SequenceRandom random({0.7, 0.1});
    host::ServiceOverride<host::RandomSource> useRandom(random);
    // Four works to pick from for any non-empty selection.
    fake->count = [](const QStringList& s) { return s.isEmpty() ? -1 : 4; };
    QPointer<frmBiblio> w = window();
    // Seeded anew first: the sequence starts again at 0.7, so entry int(0.7 x 4) = 2.
    random.next();
    click(w->cmdChoixAssist[2]);
    EXPECT_EQ(fake->calls, QStringList({"Restart(1)", "+À découvrir"}));
    EXPECT_EQ(main->DocumentID(), kFirstWork + 2);
    // The window is no longer reachable at once; the object is deleted only when deferred
    // deletions are processed.
    EXPECT_EQ(frmBiblio::existing(), nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w.isNull());
    EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();

    // The next showing is a new window at its home, with a new assistant object.
    auto second = std::make_shared<RecordingAssistant>(nullptr);
    // Replaces the assistant factory, so the next window asks it for its assistant object.
    frmBiblio::setAssistantSource([second] { return second; });
    frmBiblio* again = window();
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->isVisible());
    EXPECT_EQ(again->assistant(), second);
    expectHome(again);
}

TEST_F(Biblio, DiscoveryWithNothingToPickReportsOnceAndKeepsTheWindow) {
    // Both an empty result (-1) and a result of 0 works give one message with code 102. The window
    // stays and the main window's document is unchanged.
    for (int works : {-1, 0}) {
        SCOPED_TRACE(works);
        messages.clear();
        fake->count = [works](const QStringList&) { return works; };
        frmBiblio* w = window();
        const qint32 shown = main->DocumentID();
        click(w->cmdChoixAssist[2]);
        ASSERT_EQ(messages.size(), 1);
        EXPECT_TRUE(messages[0].startsWith(QStringLiteral("(102)"))) << messages[0].toStdString();
        EXPECT_EQ(frmBiblio::existing(), w);
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(main->DocumentID(), shown);
    }
}

TEST_F(Biblio, HidingAndShowingAgainKeepsPageButtonsCountsAndPlace) {
    frmBiblio* w = classics();
    click(w->chkGenre[2]);
    click(w->chkAction[4]);
    w->move(w->x() + 40, w->y() + 30);
    const QPoint place = w->pos();
    const QString count = w->lblDocCount[0]->text();
    fake->calls.clear();
    // Escape hides the window but keeps it loaded, so showAssistant() shows the same object
    // without asking the assistant anything.
    QTest::keyClick(w, Qt::Key_Escape);
    EXPECT_FALSE(w->isVisible());
    EXPECT_TRUE(w->isLoaded());
    frmBiblio::showAssistant();
    EXPECT_EQ(frmBiblio::existing(), w);
    EXPECT_TRUE(w->isVisible());
    // The moved place is kept across the hiding.
    EXPECT_EQ(w->pos(), place);
    EXPECT_TRUE(ownVisible(w->frmAssistant[0]));
    EXPECT_EQ(onButtons(w->chkAction), QList<int>({4}));
    EXPECT_TRUE(w->chkGenre[2]->Value());
    EXPECT_EQ(w->lblDocCount[0]->text(), count);
    EXPECT_TRUE(fake->calls.isEmpty()) << fake->calls.join(' ').toStdString();

    // Ctrl+W and the window's close hide it too; Esc with a modifier does not.
    QTest::keyClick(w, Qt::Key_Escape, Qt::ShiftModifier);
    EXPECT_TRUE(w->isVisible());
    QTest::keyClick(w, Qt::Key_W, Qt::ControlModifier);
    EXPECT_FALSE(w->isVisible());
    frmBiblio::showAssistant();
    w->close();
    EXPECT_FALSE(w->isVisible());
    // Closing only hides: the loaded window is still the one existing.
    EXPECT_EQ(frmBiblio::existing(), w);
}

TEST_F(Biblio, TheHomeButtonLeavesTheSelectionAndTheMainListAlone) {
    frmBiblio* w = classics();
    click(w->chkGenre[0]);
    const auto list = main->DocList();
    ASSERT_NE(list, nullptr);
    fake->calls.clear();
    click(w->cmdBackContent);
    expectHome(w);
    // The home button neither restarts the assistant nor touches the main list; only the count
    // label is reset to 0.
    EXPECT_EQ(main->DocList(), list);
    EXPECT_TRUE(fake->calls.isEmpty());
    EXPECT_EQ(fake->selection(), QStringList({"Un classique", "Autobiographie et essai"}));
    EXPECT_EQ(w->lblDocCount[0]->text(), QStringLiteral("0"));
}

TEST_F(Biblio, ANavigationModeChangeHidesTheLoadedWindowAndNeverLoadsOne) {
    // Mode changes with no window loaded must not create one.
    main->setNavMode(navmode::kLibrary);
    main->setNavMode(navmode::kEncyclopedia);
    EXPECT_EQ(frmBiblio::existing(), nullptr);
    frmBiblio* w = window();
    main->setNavMode(navmode::kLibrary);
    // With a window loaded, the mode change hides it without unloading it.
    EXPECT_FALSE(w->isVisible());
    EXPECT_TRUE(w->isLoaded());
}

TEST_F(Biblio, AFailingAssistantIsReportedOnceAndTheWindowStays) {
    frmBiblio* w = window();
    // A base without the classics' criterion.
    fake->unselectable.clear();
    auto broken = [this] {
        struct NoClassic : RecordingAssistant {
            using RecordingAssistant::RecordingAssistant;
            // Raises UnknownCriterion for the classic criterion only; every other name goes to the
            // recording assistant.
            qint16 CriterionIndex(const QString& name) override {
                if (name == QStringLiteral("Un classique"))
                    outside::raise(outside::code::UnknownCriterion,
                                   QStringLiteral("Critère inconnu : ") + name);
                return RecordingAssistant::CriterionIndex(name);
            }
        };
        return std::make_shared<NoClassic>(nullptr);
    };
    // The old window is unloaded and deleted first, so window() builds a new one that asks the new
    // source.
    w->unload();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const auto noClassic = broken();
    frmBiblio::setAssistantSource([noClassic] { return noClassic; });
    w = window();
    click(w->cmdChoixAssist[0]);
    ASSERT_EQ(messages.size(), 1);
    // The failure is reported once, with its code in brackets.
    EXPECT_EQ(messages[0], QStringLiteral("(107) Critère inconnu : Un classique"));
    // Restart(1) came before the failing criterion lookup, and "+Un classique" never followed.
    EXPECT_EQ(noClassic->calls, QStringList({"Restart(1)"}));
    EXPECT_TRUE(w->isVisible());
    // The page is shown as far as the failure left it: its reset was where it ended.
    EXPECT_FALSE(ownVisible(w->frmAssistant[0]));
}

} // namespace
