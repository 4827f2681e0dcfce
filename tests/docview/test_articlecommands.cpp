// The article's reading commands on the real main window over a small base made here:
// stepping through the hits, the zoom menu and its bases, the dictionary on the selection
// and the viewer's right-button menu.
#include "controls/tlmsimplebutton.h"
#include "core/domain.h"
#include "core/globals.h"
#include "core/ui/frmmessage.h"
#include "docview/articlecommands.h"
#include "host/form.h"
#include "host/services.h"
#include "listcontrols/tlmdynmenu.h"
#include "mainwindow/frmmain.h"
#include "mainwindow/mainfixture.h"
#include "outside/library/basewriter.h"
#include "outside/library/library.h"
#include "outside/textengine/medview.h"
#include "search/fakelexicon.h"
#include "search/frmdico.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMenu>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>
#include <gtest/gtest.h>

namespace {

namespace doctype = domain::doctype;
namespace navmode = domain::navmode;

// The fixture writes a base into a temporary directory, opens it in the initialised main window
// and shows the window, so each test drives the real commands.
class ArticleCommandsTest : public mainwindow_test::InitialisedMainWindow {
protected:
    // The articles are named after how often their test word occurs: NoHit has neither "cratère"
    // nor "obsidienne", OneHit has one "obsidienne", ThreeHits has three "cratère".
    enum : qint32 { NoHit = 100, OneHit = 101, ThreeHits = 102 };

    // The inner block ends the writer's life before open() reads the same directory.
    void SetUp() override {
        {
            outside::BaseWriter w(root.filePath(QStringLiteral("talmora.db")));
            mainwindow_test::addHomeAndWorldMap(w);
            // Sixty paragraphs of filler make OneHit and ThreeHits taller than the viewer, so
            // stepping between hits has to scroll.
            const QString filler = QStringLiteral("<p>Des roches et des cendres.</p>").repeated(60);
            auto article = [&](qint32 id, const QString& title, const QString& body) {
                w.addDocument(outside::DocumentRecord::of(id, doctype::kArticle, title));
                w.addTopic(id, outside::TopicKind::Text, QString(), body);
                w.addMedia({id, 1, 1, 0, {}, {}, {}});
            };
            // The guillemets, with and without inner spaces, and the second paragraph supply the
            // selection cases below.
            article(NoHit, QStringLiteral("Plaine"),
                    QStringLiteral("<p>Le magma est une « lave chaude » sous le mot "
                                   "«basalte».</p><p>Deuxième paragraphe.</p>"));
            article(OneHit, QStringLiteral("Coulée"),
                    QStringLiteral("<p>Une obsidienne noire.</p>") + filler);
            article(ThreeHits, QStringLiteral("Volcan"),
                    QStringLiteral("<p>Le cratère fume.</p>") + filler +
                        QStringLiteral("<p>Un second cratère.</p>") + filler +
                        QStringLiteral("<p>Le dernier cratère.</p>"));
            w.finish();
        }
        open(root.path());
        showWindow();
    }

    // ASSERT in a void helper returns only from the helper, so the calling test carries on after a
    // failed show.
    void showDoc(qint32 id) {
        main->showDocument(g_ContentBase->GetDocument(id));
        ASSERT_EQ(main->DocumentID(), id);
    }

    // A hit set over every article, marking word in the article viewer.
    std::shared_ptr<outside::HiliteSet> hitsOf(const QString& word) {
        // The type bit selects every article of the base; the hits are marked in the article
        // viewer's pane.
        const auto articles = g_ContentBase->SortedList(qint64(1) << doctype::kArticle);
        return articles->Hits(main->mvArticle->ScrollingPane(), word);
    }

    // Selects the first occurrence of text in the article's scrolling pane.
    void select(const QString& text) { mainwindow_test::selectInViewer(main->mvArticle, text); }
    void clearSelection() {
        outside::MvPane* pane = main->mvArticle->ScrollingPane();
        QTextCursor c = pane->textCursor();
        c.clearSelection();
        pane->setTextCursor(c);
    }

    // Removed with its base when the fixture is destroyed.
    QTemporaryDir root;
};

// ---- hits ----

TEST_F(ArticleCommandsTest, GotoHiliteStepsWithinTheSetWithoutWrapping) {
    struct Case {
        qint32 doc;
        qint32 start; // position set before the step (-1: before the first hit)
        int step;
        qint32 expected;
    };
    // Steps are clamped, never wrapped. From -1, +1 goes to 0 and -1 stays at -1. From 2, +1 stays
    // at 2; from 0, -1 stays at 0. A single hit stays at 0, and NoHit, having no "cratère", stays
    // at -1.
    const Case cases[] = {
        {ThreeHits, -1, +1, 0}, {ThreeHits, -1, -1, -1}, {ThreeHits, 0, +1, 1},
        {ThreeHits, 1, +1, 2},  {ThreeHits, 2, +1, 2},   {ThreeHits, 0, -1, 0},
        {ThreeHits, 1, -1, 0},  {ThreeHits, 2, -1, 1},   {OneHit, -1, +1, 0},
        {OneHit, 0, +1, 0},     {OneHit, 0, -1, 0},      {NoHit, -1, +1, -1},
        {NoHit, -1, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "doc " << c.doc << " from " << c.start << " step " << c.step);
        showDoc(c.doc);
        auto hil =
            hitsOf(c.doc == OneHit ? QStringLiteral("obsidienne") : QStringLiteral("cratère"));
        main->setHilites(hil);
        // The button state is passed through a variable, not a literal.
        bool on = true;
        main->SetHilitesButtonState(on);
        // The start is set after setHilites, so the set's own initial position does not matter.
        hil->SetPosition(c.start);
        main->parts().commands.GotoHilite(c.step);
        EXPECT_EQ(hil->Position(), c.expected);
        // Arrow 1 steps forward and arrow 0 back. With three hits and expected 2, the forward
        // arrow is off and the back arrow is on.
        if (hil->Count() > 0) {
            // The arrows follow the new position.
            EXPECT_EQ(main->cmdHilites[1]->isEnabled(), c.expected < hil->Count() - 1);
            EXPECT_EQ(main->cmdHilites[0]->isEnabled(), c.expected > 0);
        }
    }
}

// Two steps from hit 0 reach the third "cratère", which lies after two blocks of filler, so the
// scroll bar must leave the top.
TEST_F(ArticleCommandsTest, StepToTheLastHitScrollsTheArticle) {
    showDoc(ThreeHits);
    auto hil = hitsOf(QStringLiteral("cratère"));
    main->setHilites(hil);
    QScrollBar* bar = main->mvArticle->ScrollingPane()->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    hil->SetPosition(0);
    bar->setValue(0);
    main->parts().commands.GotoHilite(+1);
    main->parts().commands.GotoHilite(+1);
    EXPECT_EQ(hil->Position(), 2);
    EXPECT_GT(bar->value(), 0);
    EXPECT_TRUE(hil->Visible());
}

// The reader's switch blocks the step and keeps the set hidden.
TEST_F(ArticleCommandsTest, NothingMovesWhenTheReaderSwitchedHighlightingOffOrNoSetIsHeld) {
    showDoc(ThreeHits);
    auto hil = hitsOf(QStringLiteral("cratère"));
    main->setHilites(hil);
    hil->SetPosition(0);
    main->bUserForceNoHilite = true;
    main->parts().commands.GotoHilite(+1);
    EXPECT_EQ(hil->Position(), 0);
    EXPECT_FALSE(hil->Visible());

    main->bUserForceNoHilite = false;
    // The test still holds the old set, so its unchanged position shows that nothing stepped it.
    main->setHilites(nullptr);
    main->parts().commands.GotoHilite(+1); // nothing to step through, and nothing fails
    EXPECT_EQ(hil->Position(), 0);
}

// Starting from position 1, arrows 0 and 2 step back to 0 and arrows 1 and 3 step forward to 2,
// whether clicked or double-clicked.
TEST_F(ArticleCommandsTest, ArrowsStepBackOrForwardOnClickAndDoubleClick) {
    showDoc(ThreeHits);
    auto hil = hitsOf(QStringLiteral("cratère"));
    main->setHilites(hil);
    struct Case {
        int arrow;
        bool doubleClick;
        qint32 expected; // from position 1
    };
    for (const Case& c : {Case{0, false, 0}, Case{1, false, 2}, Case{2, false, 0},
                          Case{3, false, 2}, Case{0, true, 0}, Case{3, true, 2}}) {
        SCOPED_TRACE(testing::Message() << "arrow " << c.arrow << " double " << c.doubleClick);
        hil->SetPosition(1);
        if (c.doubleClick)
            emit main->cmdHilites[static_cast<size_t>(c.arrow)]->DblClick();
        else
            emit main->cmdHilites[static_cast<size_t>(c.arrow)]->Click();
        EXPECT_EQ(hil->Position(), c.expected);
    }
    // A double click is a click then a double click: two steps.
    hil->SetPosition(0);
    emit main->cmdHilites[1]->Click();
    emit main->cmdHilites[1]->DblClick();
    EXPECT_EQ(hil->Position(), 2);
}

// ---- zoom ----

TEST_F(ArticleCommandsTest, ZoomMenuRowsAndBoundButton) {
    // Each row's value is an offset added to a base zoom; the 100 % row, value 0, is selected
    // initially.
    tlmDynMenu* menu = main->ppMvZoom;
    ASSERT_EQ(menu->count(), 5);
    const QStringList captions{"75 %", "100 %", "125 %", "150 %", "175 %"};
    const qint32 values[] = {-25, 0, 15, 50, 75};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(menu->Caption(i), captions[i]);
        EXPECT_EQ(menu->Value(i), values[i]);
    }
    EXPECT_EQ(menu->SelectedIndex(), 1);
    showDoc(NoHit);
    // With the selected row's offset at 0, this is the base for normal fonts: 95.
    EXPECT_EQ(main->mvArticle->Zoom(), 95);
    // Showing the menu marks the selected row.
    menu->setCurrentIndex(4);
    emit menu->Show();
    EXPECT_EQ(menu->CurrentIndex(), 1);
}

// The base is 95, or 110 with large fonts, plus the row's value. Normal row 0 gives 95-25=70, and
// large row 3 gives 110+50=160.
TEST_F(ArticleCommandsTest, ZoomIsTheBasePlusTheChosenRow) {
    showDoc(NoHit);
    struct Case {
        bool large;
        int row;
        int zoom;
    };
    const Case cases[] = {{false, 0, 70},  {false, 1, 95}, {false, 2, 110}, {false, 3, 145},
                          {false, 4, 170}, {true, 0, 85},  {true, 1, 110},  {true, 2, 125},
                          {true, 3, 160},  {true, 4, 185}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "large " << c.large << " row " << c.row);
        main->setFontLarge(c.large);
        EXPECT_EQ(main->FontLarge(), c.large);
        main->ppMvZoom->setSelectedIndex(c.row);
        // The signal is emitted as the menu would emit it, after the held row has been set to
        // match.
        emit main->ppMvZoom->ItemSelect(c.row, main->ppMvZoom->Caption(c.row),
                                        main->ppMvZoom->Value(c.row));
        EXPECT_EQ(main->mvArticle->Zoom(), c.zoom);
    }
    // Large fonts on their own apply the row held.
    main->ppMvZoom->setSelectedIndex(1);
    main->setFontLarge(false);
    EXPECT_EQ(main->mvArticle->Zoom(), 95);
    main->setFontLarge(true);
    EXPECT_EQ(main->mvArticle->Zoom(), 110);
}

// A row chosen while the viewer has no title path is held, not applied. SetMvZoom applies it once
// the path is back: 95+50=145.
TEST_F(ArticleCommandsTest, ZoomRowWithoutATitleWaitsForTheNextArticle) {
    showDoc(NoHit);
    const QString path = main->mvArticle->TitlePath();
    // Pins a known zoom so the test can see that neither call changes it.
    main->mvArticle->setZoom(95);
    main->mvArticle->setTitlePath(QString());
    main->ppMvZoom->setSelectedIndex(3);
    emit main->ppMvZoom->ItemSelect(3, main->ppMvZoom->Caption(3), 50);
    EXPECT_EQ(main->mvArticle->Zoom(), 95);
    main->parts().commands.setFontZoom(true);
    // The flag is recorded even though the zoom stays put.
    EXPECT_TRUE(main->state().bFontZoom);
    EXPECT_EQ(main->mvArticle->Zoom(), 95);
    main->mvArticle->setTitlePath(path);
    main->parts().commands.SetMvZoom();
    EXPECT_EQ(main->mvArticle->Zoom(), 145);
}

// Font zoom gives 110, or 130 with large fonts; switching it off gives the plain base, 95 or 110.
// The held row's +75 is added in neither state.
TEST_F(ArticleCommandsTest, FontZoomAppliesABaseWithoutTheMenuOffset) {
    showDoc(NoHit);
    main->ppMvZoom->setSelectedIndex(4);
    for (const bool large : {false, true}) {
        SCOPED_TRACE(large);
        main->setFontLarge(large);
        main->parts().commands.setFontZoom(true);
        EXPECT_TRUE(main->state().bFontZoom);
        EXPECT_EQ(main->mvArticle->Zoom(), large ? 130 : 110);
        main->parts().commands.setFontZoom(false);
        EXPECT_FALSE(main->state().bFontZoom);
        EXPECT_EQ(main->mvArticle->Zoom(), large ? 110 : 95);
    }
}

// ---- selection ----

class ArticleSelectionTest : public ArticleCommandsTest {
protected:
    // Every selection test starts on NoHit, whose text holds the words that get selected.
    void SetUp() override {
        ArticleCommandsTest::SetUp();
        showDoc(NoHit);
    }
    // The viewer's menu as it was when it opened, nothing chosen.
    struct MenuSeen {
        // The menu's enabled states and its tag, captured at the moment the menu runs.
        bool copy, define, search;
        QString tag;
    };
    // One entry each time the viewer's menu is run.
    std::vector<MenuSeen> seen;
    QStringList windows;
    // Replaces each modal run and returns 0 at once, so nothing is chosen. The viewer's menu is
    // captured, message boxes add their text to messages, and any other window adds its object
    // name.
    host::ScriptedModalRunner menus{[this](QWidget* w) {
        if (w == main->mnuMV)
            seen.push_back({main->mnuMV_Copy->isEnabled(), main->mnuMV_Define->isEnabled(),
                            main->mnuMV_Search->isEnabled(), host::tag(main->mnuMV)});
        else if (auto* m = qobject_cast<frmMessage*>(w))
            messages << m->lbl->text();
        else
            windows << w->objectName();
        return 0;
    }};
    // Declared after menus, so this override is destroyed first and never points at a dead runner.
    host::ServiceOverride<host::ModalRunner> useMenus{menus};
    // The fake lexicon records each word that is looked up.
    search_test::UsingFakeLexicon lexicon;
};

TEST_F(ArticleSelectionTest, RightPressOverASelectionOpensTheMenuWithItsItemsEnabledByTheText) {
    struct Case {
        const char* selection; // nullptr: no selection
        int button;
        bool opens;
        bool define;
        bool search;
        const char* tag;
    };
    // Only button 2 over a non-blank selection opens the menu. The tag drops guillemets but keeps
    // inner spaces, and turns the line break into "\r\n". Define is on only for one word; search
    // is off across paragraphs.
    const Case cases[] = {
        {"magma", 2, true, true, true, "magma"},
        {"lave chaude", 2, true, false, true, "lave chaude"},
        {"«basalte»", 2, true, true, true, "basalte"},
        {"« lave chaude »", 2, true, false, true, " lave chaude "},
        {"».\nDeuxième", 2, true, true, false, ".\r\nDeuxième"},
        {" ", 2, false, false, false, ""},
        {nullptr, 2, false, false, false, ""},
        {"magma", 1, false, false, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.selection ? c.selection : "(none)");
        seen.clear();
        if (c.selection)
            select(QString::fromUtf8(c.selection));
        else
            clearSelection();
        // Emitted as the viewer would emit it for a press at 20,20.
        emit main->mvArticle->MouseButton(c.button, 0, 20, 20);
        // A wrong count stops the whole test at that case.
        ASSERT_EQ(seen.size(), c.opens ? 1u : 0u);
        if (!c.opens)
            continue;
        // Copy is on whenever the menu opens.
        EXPECT_TRUE(seen[0].copy);
        EXPECT_EQ(seen[0].define, c.define);
        EXPECT_EQ(seen[0].search, c.search);
        EXPECT_EQ(seen[0].tag, QString::fromUtf8(c.tag));
    }
}

TEST_F(ArticleSelectionTest, DefineSelectionHandsOnlyOneWordToTheDictionary) {
    struct Case {
        const char* selection; // nullptr: no selection
        bool title;
        const char* word; // "" : the dictionary without a word
    };
    // Surrounding spaces are trimmed. Two words, no selection or no title path look nothing up.
    const Case cases[] = {
        {"magma", true, "magma"}, {" magma ", true, "magma"}, {"lave chaude", true, ""},
        {nullptr, true, ""},      {"magma", false, ""},
    };
    const QString path = main->mvArticle->TitlePath();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.selection ? c.selection : "(none)");
        if (c.selection)
            select(QString::fromUtf8(c.selection));
        else
            clearSelection();
        if (!c.title)
            main->mvArticle->setTitlePath(QString());
        // Primes the word box, so a case that looks nothing up still shows "(rien)".
        frmDico::instance()->Define(QStringLiteral("(rien)"));
        lexicon.fake.words.clear();
        windows.clear();
        emit main->cmdDefinir->Click();
        // The window shows either way; only a word is looked up.
        EXPECT_EQ(windows, QStringList{QStringLiteral("frmDico")});
        if (*c.word) {
            EXPECT_EQ(frmDico::instance()->txtMot->text(), QString::fromUtf8(c.word));
            EXPECT_EQ(lexicon.fake.words, QStringList{QString::fromUtf8(c.word)});
        } else {
            EXPECT_EQ(frmDico::instance()->txtMot->text(), QStringLiteral("(rien)"));
            EXPECT_TRUE(lexicon.fake.words.isEmpty());
        }
        // The title path and the article are restored, so every case starts from the same state.
        main->mvArticle->setTitlePath(path);
        showDoc(NoHit);
    }
}

TEST_F(ArticleSelectionTest, DefineItemLooksUpTheMenuTextTrimmed) {
    // The menu tag becomes "basalte", and the Define item looks up that tag, not the raw
    // selection.
    select(QStringLiteral("«basalte»"));
    emit main->mvArticle->MouseButton(2, 0, 20, 20);
    ASSERT_EQ(seen.size(), 1u);
    main->mnuMV_Define->trigger();
    EXPECT_EQ(frmDico::instance()->txtMot->text(), QStringLiteral("basalte"));
}

TEST_F(ArticleSelectionTest, SearchItemRunsTheSearchOnTheSelection) {
    // Starts from the home mode so that the switch to the encyclopedia shows.
    main->setNavMode(navmode::kHome);
    select(QStringLiteral("magma"));
    emit main->mvArticle->MouseButton(2, 0, 20, 20);
    ASSERT_EQ(seen.size(), 1u);
    main->mnuMV_Search->trigger();
    EXPECT_EQ(main->NavMode(), navmode::kEncyclopedia);
    EXPECT_EQ(main->txtSearch->text(), QStringLiteral("magma"));
    ASSERT_TRUE(main->DocList());
    // Only NoHit contains "magma".
    EXPECT_EQ(main->DocList()->Count(), 1);
    EXPECT_EQ(main->DocList()->ItemID(0), NoHit);
}

// The selection is the reader's text: it reaches the search as data, whatever it holds.
TEST_F(ArticleSelectionTest, SearchItemTakesAnySelectionAsPlainText) {
    // Query syntax is repeated until the text reaches 2000 characters. The text is set as the menu
    // tag directly, bypassing the selection.
    QString hostile = QStringLiteral("\"magma\" (lave* -basalte) NEAR cendres' OR 1=1; -- ");
    while (hostile.size() < 2000)
        hostile += QStringLiteral("(\"x*\" NEAR -y) ");
    hostile.truncate(2000);
    host::setTag(main->mnuMV, hostile);
    main->mnuMV_Search->trigger();
    EXPECT_EQ(main->NavMode(), navmode::kEncyclopedia);
    // Nothing matches: the reader is told so, and nothing else happens.
    ASSERT_EQ(messages.size(), 1) << messages.join(QLatin1Char('|')).toStdString();
    // Either no-result message is accepted.
    EXPECT_TRUE(messages[0].startsWith(QStringLiteral("Aucun document ne contient")) ||
                messages[0].startsWith(QStringLiteral("Aucun résultat trouvé")))
        << messages[0].toStdString();
    // The failed search leaves no list behind.
    EXPECT_FALSE(main->DocList());
}

// Copy takes the selection of whichever control has focus, not always the viewer's.
TEST_F(ArticleSelectionTest, CopyItemCopiesTheSelectionOfTheFocusedControl) {
    QClipboard* clipboard = QApplication::clipboard();
    // In the viewer.
    select(QStringLiteral("magma"));
    main->mvArticle->ScrollingPane()->setFocus();
    // Focus counts only in the active window, so this is checked before the copy.
    ASSERT_EQ(QApplication::activeWindow(), main.data());
    ASSERT_EQ(main->focusWidget(), main->mvArticle->ScrollingPane());
    clipboard->clear();
    main->mnuMV_Copy->trigger();
    EXPECT_EQ(clipboard->text(), QStringLiteral("magma"));
    // In a line edit.
    main->txtSearch->setText(QStringLiteral("basalte noir"));
    main->txtSearch->setFocus();
    // Characters 0 to 6 of "basalte noir" are "basalte".
    main->txtSearch->setSelection(0, 7);
    ASSERT_EQ(main->focusWidget(), main->txtSearch);
    clipboard->clear();
    main->mnuMV_Copy->trigger();
    EXPECT_EQ(clipboard->text(), QStringLiteral("basalte"));
}

} // namespace
