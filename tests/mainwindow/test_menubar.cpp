// The menu bar's menus and the menus beside it, on the real main window over the sample
// base: where they open, what they list at each opening, what their choices do, and the
// ring that Left and Right walk between the bar's menus.
#include "mainfixture.h"

#include "controls/tlmsimplebutton.h"
#include "core/domain.h"
#include "core/settings.h"
#include "core/ui/frmoptions.h"
#include "core/ui/htmlhelp.h"
#include "host/colors.h"
#include "host/services.h"
#include "listcontrols/tlmdynmenu.h"
#include "mainwindow/menubar.h"
#include "outside/library/archivefolder.h"
#include "outside/library/history.h"
#include "outside/library/library.h"
#include "panels/frmpanier.h"
#include "search/frmdico.h"
#include "search/frmsearchin.h"
#include "support/testing.h"

#include <QFrame>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <cstdlib>
#include <gtest/gtest.h>
#include <utility>
#include <vector>

namespace navmode = domain::navmode;
namespace scope = domain::scope;
namespace tool = domain::tool;

using namespace mainwindow_test;
using testing_support::grabImage;

namespace {

using Row = std::pair<QString, qint32>;

// Collects every row as its caption and value, top row first, so one EXPECT_EQ compares a menu's
// whole content and order; an empty menu gives an empty vector.
std::vector<Row> rowsOf(const tlmDynMenu* menu) {
    std::vector<Row> rows;
    for (int i = 0; i < menu->count(); ++i)
        rows.emplace_back(menu->Caption(i), menu->Value(i));
    return rows;
}

// Documents of the sample that the history tests visit, in this order.
constexpr qint32 kVisited[] = {2001, 2002, 2003, 2004, 2005, 2006, 2007, 2008, 2009,
                               2010, 2501, 2502, 2503, 2504, 2505, 2506, 2507, 2508,
                               2509, 2510, 2511, 3001, 3002, 3003, 3004, 3005, 3006};

// Helpers drive the menus the way a reader does: through the main window's mouse and keyboard
// rather than by calling the menus directly.
class MenuBarTest : public WithSampleMainWindow {
protected:
    void TearDown() override {
        // The archives window outlives a test, so documents or folders a test filed are removed
        // before the base fixture tears down; either the window or its folder may be absent, and
        // then nothing is cleared.
        if (frmPanier* archives = frmPanier::instance(); archives && archives->Folder())
            archives->Folder()->Clear();
        WithSampleMainWindow::TearDown();
    }

    // The history as [home, visited...], the last one current; the window's own document
    // is left as it is.
    void historyOf(int visited) {
        // Receives each document stepped over by Back; its value is not used.
        std::shared_ptr<outside::Document> doc;
        // Steps back until Back refuses, so the current entry is the oldest one, the home page.
        while (g_History->Back(doc)) {
        }
        // Entry 0 must be the home page, id 0, before anything is added.
        ASSERT_EQ(g_History->ItemID(0), 0);
        // Entry k+1 is kVisited[k]; for example historyOf(4) leaves entries [0, 2001, 2002, 2003,
        // 2004], with 2004 current.
        for (int k = 0; k < visited; ++k)
            g_History->Add(g_ContentBase->GetDocument(kVisited[k]), -1);
        // If entries from an earlier case were still in the history, the count would differ and
        // the test stops here.
        ASSERT_EQ(g_History->Count(), visited + 1);
    }

    // A full click at one point: press and release both land where the pointer was moved.
    void mouseOn(QWidget* w, QPoint at) {
        QWindow* win = main->windowHandle();
        // Through the main window, which hands the mouse to an open menu wherever it stands.
        const QPoint p = main->mapFromGlobal(w->mapToGlobal(at));
        QTest::mouseMove(win, p);
        QTest::mousePress(win, Qt::LeftButton, {}, p);
        QTest::mouseRelease(win, Qt::LeftButton, {}, p);
    }
    // The button pressed and released with the mouse: its menu opens.
    void openByMouse(tlmSimpleButton* button) { mouseOn(button, button->rect().center()); }
    // Row row of a menu drawn top down, clicked.
    void clickRow(tlmDynMenu* menu, int row) {
        // Rows are ItemHeight tall below a one-pixel top border, so the click aims at the middle
        // of the row, just right of the text offset; with h = 18, row 2 is clicked at y = 1 + 36 +
        // 9 = 46.
        const int h = menu->ItemHeight();
        mouseOn(menu, QPoint(menu->ItemOffsetX() + 5, 1 + h * row + h / 2));
    }

    // Hides the four menus of the ring, so each ring case starts with none open.
    void closeMenus() {
        for (tlmDynMenu* m : {main->ppNav, main->ppHist, main->ppFind, main->ppTool})
            m->hide();
    }
};

// ---- built once at load ----

TEST_F(MenuBarTest, EachMenuIsPlacedAndBoundOnceAtLoad) {
    // Where each menu stands in the main window after loading, its width when load fixes one, and
    // the button that opens it. The three bar menus open at y 21 with width 146, the others just
    // under their button.
    const struct {
        const char* name;
        tlmDynMenu* menu;
        tlmSimpleButton* button; // bound as its PopupMenu, nullptr: bound later by others
        QPoint pos;
        int width; // -1: not set at load
    } cases[] = {
        {"ppNav", main->ppNav, main->cmdNav, {main->cmdNav->x(), 21}, 146},
        {"ppFind", main->ppFind, main->cmdFind, {main->cmdFind->x(), 21}, 146},
        {"ppTool", main->ppTool, main->cmdTool, {main->cmdTool->x(), 21}, 146},
        {"ppHist",
         main->ppHist,
         main->cmdHist,
         {main->cmdHist->x(), main->cmdHist->y() + main->cmdHist->height()},
         -1},
        {"ppAuthor",
         main->ppAuthor,
         nullptr,
         {main->cmdAuthor->x(), main->cmdAuthor->y() + main->cmdAuthor->height()},
         -1},
        {"ppRub",
         main->ppRub,
         nullptr,
         {main->cmdRub->x(), main->cmdRub->y() + main->cmdRub->height()},
         -1},
        {"ppHistReq",
         main->ppHistReq,
         main->cmdHistReq,
         {main->txtSearch->x() - 1, main->cmdHistReq->y() + main->cmdHistReq->height()},
         -1},
        {"ppMvZoom",
         main->ppMvZoom,
         main->cmdMvZoom,
         {main->cmdMvZoom->x(), main->cmdMvZoom->y() + main->cmdMvZoom->height() + 1},
         main->cmdMvZoom->width() - 15},
    };
    // Every menu must be placed, bound to its button where one is named, and still hidden.
    for (const auto& c : cases) {
        // Names the failing menu in the test output.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.menu->pos(), c.pos);
        // A width of -1 means load does not set one, so it is not checked.
        if (c.width >= 0) {
            EXPECT_EQ(c.menu->width(), c.width);
        }
        // ppAuthor and ppRub are not checked here: no button owns them at load.
        if (c.button) {
            EXPECT_EQ(c.button->PopupMenu(), c.menu);
        }
        // Menus are only placed at load; none is opened.
        EXPECT_TRUE(c.menu->isHidden());
    }
    // These two menus are the ones whose width is left to their content.
    EXPECT_TRUE(main->ppAuthor->Autosize());
    EXPECT_TRUE(main->ppRub->Autosize());
    // The values are the ids that ppTool_ItemSelect receives: the tools test below opens the
    // dictionary with 1, printing with 2, export with 3 and help with 5.
    EXPECT_EQ(
        rowsOf(main->ppTool),
        (std::vector<Row>{
            {"Imprimer", 2}, {"Exporter", 3}, {"Dictionnaire", 1}, {"Options", 4}, {"Aide", 5}}));
    // The captions are the zoom steps and the values what each row sends when chosen.
    EXPECT_EQ(rowsOf(main->ppMvZoom),
              (std::vector<Row>{
                  {"75 %", -25}, {"100 %", 0}, {"125 %", 15}, {"150 %", 50}, {"175 %", 75}}));
    // Row 1, "100 %", is the one selected at load.
    EXPECT_EQ(main->ppMvZoom->SelectedIndex(), 1);
    // The zoom rows' text starts 15 pixels in.
    EXPECT_EQ(main->ppMvZoom->ItemOffsetX(), 15);
    // The zoom button opens its menu without staying pressed.
    EXPECT_FALSE(main->cmdMvZoom->Toggle());
    // Filled at each opening only.
    EXPECT_EQ(main->ppHist->count(), 0);
    EXPECT_EQ(main->ppFind->count(), 0);
}

// ---- the history menu ----

TEST_F(MenuBarTest, TheHistoryListsTheTwentyNewestAndAChoiceUsesTheCountOfItsOpening) {
    // Worked cases. With 24 visits the history has entries 0 to 24; 21 steps back make entry 3
    // current. Only the 20 newest are listed, entries 24 down to 5. The mark is n - 1 - current =
    // 21, one past the last row. Row 0 is entry 24, kVisited[23]. With 2 visits and one step back
    // there are 3 rows, entry 1 current at row 1, and row 2 is the home page, id 0.
    const struct {
        int visited;    // documents after the home page
        int backs;      // steps back from the newest
        int rows;       // listed
        int marked;     // CurrentIndex
        int chosen;     // row clicked
        qint32 shownId; // the document the choice shows
    } cases[] = {
        // 25 entries: 24 down to 5; the current entry (3) is older than any row.
        {24, 21, 20, 21, 0, kVisited[23]},
        // 3 entries: all of them, newest first, the current one marked.
        {2, 1, 3, 1, 2, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.visited);
        historyOf(c.visited);
        std::shared_ptr<outside::Document> doc;
        for (int k = 0; k < c.backs; ++k)
            ASSERT_TRUE(g_History->Back(doc));
        // Read before opening: row r stands for entry n - 1 - r, newest on top.
        const qint32 n = g_History->Count();
        openByMouse(main->cmdHist);
        ASSERT_TRUE(main->ppHist->isVisible());
        EXPECT_FALSE(main->ppHist->ReverseOrder()) << "newest on top";
        ASSERT_EQ(main->ppHist->count(), c.rows);
        for (int r = 0; r < c.rows; ++r) {
            const qint32 entry = n - 1 - r;
            EXPECT_EQ(main->ppHist->Value(r), g_History->ItemID(entry)) << r;
            EXPECT_EQ(main->ppHist->Caption(r), g_History->ItemTextPart(entry, 0)) << r;
            // Each row keeps its entry's type beside its caption and id.
            EXPECT_EQ(main->ppHist->items()[r].STYPE, g_History->ItemType(entry)) << r;
        }
        EXPECT_EQ(main->ppHist->CurrentIndex(), c.marked);
        // A real click on the row, after which the menu must close and show that entry's document.
        clickRow(main->ppHist, c.chosen);
        EXPECT_FALSE(main->ppHist->isVisible());
        EXPECT_EQ(main->ppHist->count(), 0) << "emptied at closing";
        EXPECT_EQ(main->DocumentID(), c.shownId);
    }
    // The history grew with that choice: a late choice still counts from its opening.
    historyOf(4);
    // Five entries are listed: entries 4 down to 0.
    openByMouse(main->cmdHist);
    ASSERT_EQ(main->ppHist->count(), 5);
    // Closed first, which empties the rows; the choice below still resolves.
    main->ppHist->hide();
    // Adds a sixth entry after the opening: counted from now, row 1 would be entry 4, kVisited[3].
    g_History->Add(g_ContentBase->GetDocument(kVisited[10]), -1);
    // Row 1 counted from the opening's five entries is entry 3, kVisited[2], which is what must
    // show.
    main->parts().menus.ppHist_ItemSelect(1);
    EXPECT_EQ(main->DocumentID(), kVisited[2]);
    EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
}

// ---- the search menu ----

TEST_F(MenuBarTest, TheSearchMenuOffersTheScopesThatHoldAtItsOpening) {
    // How many entries the document list holds, whether the sources button is hidden, greyed or
    // usable, and what the archives hold.
    enum List { NoList, OneEntry, TwoEntries };
    enum Sources { SourcesHidden, SourcesDisabled, SourcesOn };
    // A folder holding a document, as the link assistant files them; empty folders only.
    enum Archives { ArchivesEmpty, ArchivesDocument, ArchivesFolder, ArchivesEmptyFolders };
    // Each caption is paired in the table with the scope value its row sends: 120, 110, 130, 140,
    // 10 and 90.
    const QString in = QStringLiteral("dans le document"),
                  results = QStringLiteral("dans les résultats"),
                  sources = QStringLiteral("dans les sources"),
                  archives = QStringLiteral("dans mes archives"),
                  encyclopedia = QStringLiteral("dans l'encyclopédie"),
                  author = QStringLiteral("par auteur");
    // Read from the table: "dans le document" appears only with the article shown, "dans les
    // résultats" only with two entries outside mode 80, and "dans mes archives" only when a
    // document is filed, directly or in a folder. Mode 10 never offers the encyclopedia, and mode
    // 100 never offers authors.
    const struct {
        qint32 mode;
        bool article;
        List list;
        Sources src;
        Archives arch;
        std::vector<Row> rows;
    } cases[] = {
        {10,
         true,
         TwoEntries,
         SourcesHidden,
         ArchivesEmpty,
         {{in, 120}, {results, 110}, {sources, 130}, {author, 90}}},
        {10, false, OneEntry, SourcesHidden, ArchivesEmpty, {{sources, 130}, {author, 90}}},
        // The atlas never searches its list.
        {80,
         false,
         TwoEntries,
         SourcesOn,
         ArchivesDocument,
         {{sources, 130}, {archives, 140}, {encyclopedia, 10}, {author, 90}}},
        {100,
         false,
         OneEntry,
         SourcesHidden,
         ArchivesFolder,
         {{archives, 140}, {encyclopedia, 10}}},
        {30,
         true,
         NoList,
         SourcesDisabled,
         ArchivesEmpty,
         {{in, 120}, {encyclopedia, 10}, {author, 90}}},
        {100, false, OneEntry, SourcesHidden, ArchivesEmptyFolders, {{encyclopedia, 10}}},
        {30,
         false,
         TwoEntries,
         SourcesOn,
         ArchivesEmpty,
         {{results, 110}, {sources, 130}, {encyclopedia, 10}, {author, 90}}},
    };
    frmPanier* panier = frmPanier::instance();
    ASSERT_TRUE(panier->Folder());
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mode << " " << c.article << " " << c.list << " "
                                        << c.src << " " << c.arch);
        main->setNavMode(c.mode);
        // No list, or one of two sorted lists of the base, set before the menu is opened.
        main->SetDocList(c.list == NoList     ? nullptr
                         : c.list == OneEntry ? g_ContentBase->SortedList(qint64(1) << 6)
                                              : g_ContentBase->SortedList(qint64(1) << 1),
                         QString(), 0);
        main->frmArticle->setVisible(c.article);
        main->cmdSources->setVisible(c.src != SourcesHidden);
        main->cmdSources->setEnabled(c.src == SourcesOn);
        const std::shared_ptr<outside::ArchiveFolder> root = panier->Folder();
        // The archives are emptied at each case, so what one case filed never reaches the next.
        root->Clear();
        if (c.arch == ArchivesDocument)
            root->AddDocument(g_ContentBase->GetDocument(2001), -1);
        if (c.arch == ArchivesFolder || c.arch == ArchivesEmptyFolders)
            root->AddFolder(0, QStringLiteral("Dossier"));
        if (c.arch == ArchivesFolder)
            root->Folder(0)->AddDocument(g_ContentBase->GetDocument(2001), -1);

        // Opened with the mouse, so the rows are those built at this opening from the state just
        // set.
        openByMouse(main->cmdFind);
        ASSERT_TRUE(main->ppFind->isVisible());
        EXPECT_EQ(rowsOf(main->ppFind), c.rows);
        // Escape closes the menu, which must also drop its rows.
        QTest::keyClick(main->ppFind, Qt::Key_Escape);
        EXPECT_FALSE(main->ppFind->isVisible());
        EXPECT_EQ(main->ppFind->count(), 0) << "emptied at closing";
        QTest::qWait(100); // the menu's gate between two key events
    }
}

TEST_F(MenuBarTest, SearchChoicesSwitchSectionsOrOpenThePromptOnlyWhenThereIsOne) {
    frmPanier* panier = frmPanier::instance();
    // The archives start hidden, so any showing below comes from a choice.
    panier->hideForm();
    // No prompt yet: no scope opens anything, not even the archives holding a document.
    ASSERT_FALSE(main->m_searchWnd);
    // Even with a document filed, no scope may open the archives without a prompt.
    panier->Folder()->AddDocument(g_ContentBase->GetDocument(2001), -1);
    // The four scopes that would need the prompt: each must pass quietly while there is none.
    for (qint32 scope : {110, 120, 130, 140}) {
        SCOPED_TRACE(scope);
        EXPECT_NO_THROW(main->parts().menus.ppFind_ItemSelect(scope));
        EXPECT_FALSE(panier->isVisible());
    }

    // A prompt window is made and handed to the main window, so choices can now open it.
    auto* prompt = new frmSearchIn(main, *main);
    main->m_searchWnd = prompt;
    // Archives made only of empty folders are nothing to search: 140 then opens nothing. With a
    // document in the folder, 140 opens the prompt on the archives and shows them; 120 opens the
    // prompt alone.
    const struct {
        qint32 value;
        bool archivesHoldSomething;
        qint32 scope; // 0: the prompt stays closed
        bool archivesShown;
    } scopes[] = {
        {140, false, 0, false},
        {140, true, 140, true},
        {120, false, 120, false},
    };
    for (const auto& s : scopes) {
        SCOPED_TRACE(s.value);
        prompt->hideForm();
        panier->hideForm();
        panier->Folder()->Clear();
        // A folder always: only a document, here filed inside it, is something to search.
        panier->Folder()->AddFolder(0, QStringLiteral("Dossier"));
        if (s.archivesHoldSomething)
            panier->Folder()->Folder(0)->AddDocument(g_ContentBase->GetDocument(2001), -1);
        // Sent as the menu's own signal, so the connection made at load is what runs the choice.
        emit main->ppFind->ItemSelect(0, QString(), s.value);
        EXPECT_EQ(prompt->isVisible(), s.scope != 0);
        if (s.scope) {
            EXPECT_EQ(prompt->WindowType(), s.scope);
        }
        EXPECT_EQ(panier->isVisible(), s.archivesShown);
    }
    prompt->hideForm();

    // "dans l'encyclopédie" and "par auteur": their sections, the authors' with the navigator.
    main->setNavMode(navmode::kArt);
    // The encyclopedia choice must leave the navigator as it was; the authors' choice turns it on.
    main->setNavigator(false);
    main->parts().menus.ppFind_ItemSelect(scope::kEncyclopedia);
    EXPECT_EQ(main->NavMode(), navmode::kEncyclopedia);
    EXPECT_EQ(main->DocumentID(), 1);
    EXPECT_EQ(main->cmdSection->Caption(), QStringLiteral("Encyclopédie"));
    EXPECT_FALSE(main->Navigator());
    main->parts().menus.ppFind_ItemSelect(scope::kByAuthor);
    EXPECT_EQ(main->NavMode(), navmode::kAuthors);
    EXPECT_EQ(main->DocumentID(), 10);
    EXPECT_TRUE(main->Navigator());
    EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
}

// ---- the sections menu ----

TEST_F(MenuBarTest, ArtChosenInParcoursOpensTheArtSection) {
    openByMouse(main->cmdNav);
    ASSERT_TRUE(main->ppNav->isVisible());
    ASSERT_EQ(main->ppNav->Caption(8), QStringLiteral("Art"));
    // Row 8, checked to be "Art", clicked as a reader would.
    clickRow(main->ppNav, 8);
    EXPECT_FALSE(main->ppNav->isVisible());
    EXPECT_EQ(main->NavMode(), navmode::kArt);
    EXPECT_EQ(main->cmdSection->Caption(), QStringLiteral("Art"));
    // The art section opens on document 3.
    EXPECT_EQ(main->DocumentID(), 3);
    // Remembered for the next opening.
    EXPECT_EQ(main->ppNav->SelectedIndex(), 8);
}

// ---- the ring ----

TEST_F(MenuBarTest, LeftAndRightWalkTheRingAndTheMenuOpenedHoldsTheKeyboard) {
    // The ring is Nav, Hist, Find, Tool, then back to Nav; a greyed history button is left out, so
    // Right from Nav goes to Find and Left from Find goes to Nav.
    const struct {
        tlmDynMenu* from;
        Qt::Key key;
        bool histEnabled;
        tlmDynMenu* opens;
    } cases[] = {
        {main->ppNav, Qt::Key_Right, true, main->ppHist},
        {main->ppNav, Qt::Key_Right, false, main->ppFind},
        {main->ppNav, Qt::Key_Left, true, main->ppTool},
        {main->ppNav, Qt::Key_Left, false, main->ppTool},
        {main->ppHist, Qt::Key_Right, true, main->ppFind},
        {main->ppHist, Qt::Key_Left, true, main->ppNav},
        {main->ppFind, Qt::Key_Right, true, main->ppTool},
        {main->ppFind, Qt::Key_Right, false, main->ppTool},
        {main->ppFind, Qt::Key_Left, true, main->ppHist},
        {main->ppFind, Qt::Key_Left, false, main->ppNav},
        {main->ppTool, Qt::Key_Right, true, main->ppNav},
        {main->ppTool, Qt::Key_Right, false, main->ppNav},
        {main->ppTool, Qt::Key_Left, true, main->ppFind},
        {main->ppTool, Qt::Key_Left, false, main->ppFind},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.from->objectName().toStdString() << " "
                     << (c.key == Qt::Key_Right ? "Right" : "Left") << " " << c.histEnabled);
        closeMenus();
        QTest::qWait(100); // the menus' gate between two key events
        // Set before the menu opens, so the ring sees the button's state for this case.
        main->cmdHist->setEnabled(c.histEnabled);
        // The menu's calling control is the bar button that owns it; its CallPopup opens the menu
        // as a press would.
        auto* button = static_cast<tlmSimpleButton*>(c.from->CallingControl());
        ASSERT_TRUE(button->CallPopup());
        ASSERT_TRUE(c.from->isVisible());
        // The menu opened holds the keyboard, so the arrow key sent to it is the one that moves
        // the ring.
        ASSERT_EQ(hookedMenu(), c.from);
        QTest::keyClick(c.from, c.key);
        EXPECT_FALSE(c.from->isVisible());
        EXPECT_TRUE(c.opens->isVisible());
        // After one step the keyboard belongs to the menu just opened.
        EXPECT_EQ(hookedMenu(), c.opens);
    }
    closeMenus();
}

// ---- the tools menu ----

TEST_F(MenuBarTest, EachToolClosesTheMenuThenOpensItsWindow) {
    QTemporaryDir noHelp;
    // A help file in a fresh empty folder, which is never there, so help answers with its "cannot
    // find" message.
    const QString helpFile = noHelp.filePath(QStringLiteral("tlm9.chm"));
    HtmlHelpInit(0, helpFile);
    // Pages opened beside the program are recorded instead of opened.
    host::RecordingPageOpener pages;
    host::ServiceOverride<host::PageOpener> usePages(pages);
    const struct {
        qint32 value;
        QString opened; // the modal window or message
        bool closesMenu;
    } cases[] = {
        {1, QStringLiteral("frmDico"), true},
        {2, QStringLiteral("frmPrint"), true},
        {3, QStringLiteral("frmExport"), true},
        // Help opens beside the program: the menu is not in its way.
        {5, QStringLiteral("Impossible de trouver le fichier d'aide \"%1\"").arg(helpFile), false},
    };
    // Called before and after the loop, so the dictionary case starts from the same lexicon state
    // and leaves none behind.
    frmDico::ForgetLexicon();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        bool menuOpen = true;
        // Stands in for every modal window: it notes whether the tool menu was still visible when
        // the window came, and records the message text or the window's object name.
        host::ScriptedModalRunner hand([&](QWidget* w) {
            menuOpen = main->ppTool->isVisible();
            if (auto* m = qobject_cast<frmMessage*>(w))
                messages << m->lbl->text();
            else
                messages << w->objectName();
            return 0;
        });
        host::ServiceOverride<host::ModalRunner> useHand(hand);
        messages.clear();
        // The menu is open before the choice, so closing it first can be seen.
        ASSERT_TRUE(main->cmdTool->CallPopup());
        main->parts().menus.ppTool_ItemSelect(c.value);
        // Exactly one window or message per tool.
        EXPECT_EQ(messages, QStringList{c.opened});
        EXPECT_EQ(menuOpen, !c.closesMenu);
        // Help leaves the menu open, so it is closed before the next case.
        main->ppTool->hide();
    }
    frmDico::ForgetLexicon();
    HtmlHelpClose();

    // 6, offered by no row: the services page of the templates.
    main->parts().menus.ppTool_ItemSelect(tool::kServerPage);
    ASSERT_EQ(pages.opened.size(), 1);
    EXPECT_TRUE(pages.opened[0].isLocalFile());
    EXPECT_TRUE(pages.opened[0].toLocalFile().endsWith(QStringLiteral("/templates/serveur.htm")));
}

TEST_F(MenuBarTest, OptionsThenTheToolTipsFollowTheirSetting) {
    ASSERT_FALSE(main->cmdNav->toolTip().isEmpty());
    int dialogs = 0;
    // Inside the dialog the setting is switched off, yet the tips must stay until the dialog
    // returns.
    host::ScriptedModalRunner hand([&](QWidget* w) {
        if (qobject_cast<frmOptions*>(w)) {
            ++dialogs;
            // As the dialog leaves it when the reader switched the tips off.
            g_ContentBase->SaveSetting(outside::kUserRoot, kSettingToolTips, QStringLiteral("0"));
            EXPECT_FALSE(main->cmdNav->toolTip().isEmpty()) << "tips follow after the dialog";
        }
        return 0;
    });
    host::ServiceOverride<host::ModalRunner> useHand(hand);
    // Row 3, "Options", sends value 4.
    emit main->ppTool->ItemSelect(3, QStringLiteral("Options"), 4);
    EXPECT_EQ(dialogs, 1);
    // After the dialog, the tip setting "0" leaves the buttons without tips.
    EXPECT_TRUE(main->cmdNav->toolTip().isEmpty());
}

// ---- the recent requests ----

TEST_F(MenuBarTest, ARecentRequestGoesIntoTheBoxAsOneTrimmedLine) {
    main->setNavMode(navmode::kArt);
    // Value 10 moves the art section to the encyclopedia; the caption's leading tab, inner tab and
    // line ending become "vol can", single spaces and no ends.
    emit main->ppHistReq->ItemSelect(0, QStringLiteral(" \tvol\tcan\r\n"), 10);
    EXPECT_EQ(main->NavMode(), navmode::kEncyclopedia);
    EXPECT_EQ(main->txtSearch->text(), QStringLiteral("vol can"));
    // Closing the menu puts its button back to its normal look.
    main->cmdHistReq->setEnabled(true);
    ASSERT_TRUE(main->cmdHistReq->CallPopup());
    // Pressed by hand: hiding the menu must set it back to normal.
    main->cmdHistReq->setState(tlmControl::StatePressed);
    main->ppHistReq->hide();
    EXPECT_EQ(main->cmdHistReq->State(), tlmControl::StateNormal);
}

// ---- looks ----

TEST_F(MenuBarTest, OneMenuOfEachLookDrawsItsRowsBordersAndHighlight) {
    // The border colour of ppAuthor differs from the others; the rest are shared by every menu.
    constexpr host::ColorRef kBorder = 0x461400, kOwnBorder = 0x7D4123, kRow = 0xEFDED6,
                             kRowBorder = 0xFFF5F0, kHighlight = 0xC29484, kBack = 0xBEA096;
    const struct {
        tlmDynMenu* menu;
        host::ColorRef border;
    } cases[] = {
        {main->ppNav, kBorder},       {main->ppMvZoom, kBorder},  {main->ppTool, kBorder},
        {main->ppAuthor, kOwnBorder}, {main->ppHistReq, kBorder}, {main->ppHist, kBorder},
    };
    for (const auto& c : cases) {
        tlmDynMenu* m = c.menu;
        SCOPED_TRACE(m->objectName().toStdString());
        // Each menu is rebuilt with two rows, none current and the second highlighted, so every
        // look is compared on the same content.
        m->Clear();
        m->setReverseOrder(false);
        m->AddItem(QStringLiteral("Un"), 1);
        m->AddItem(QStringLiteral("Deux"), 2);
        m->setCurrentIndex(-1);
        m->setSelectedIndex(1);
        const QImage img = grabImage(m);
        const int h = m->ItemHeight();
        auto at = [&](int x, int y) { return host::fromQColor(img.pixelColor(x, y)); };
        // Outer border at the corner, then the row border one pixel in, then the row fill two
        // pixels further.
        EXPECT_EQ(at(0, 0), c.border);
        EXPECT_EQ(at(1, 1), kRowBorder);
        EXPECT_EQ(at(3, 3), kRow);
        // The same three layers one row lower, with the highlighted fill.
        EXPECT_EQ(at(1, 1 + h), kRowBorder); // the highlighted row's border
        EXPECT_EQ(at(3, 3 + h), kHighlight);
        // Below the rows, near the bottom, lies the menu's background.
        EXPECT_EQ(at(m->width() / 2, m->height() - 3), kBack);
        // Its text in the highlighted colour: the lightest pixel of the caption, smoothed.
        QColor lightest(Qt::black);
        // Searches the highlighted row's text area, right of the text offset and inside the
        // border, for its lightest pixel.
        for (int x = m->ItemOffsetX(); x < m->width() - 2; ++x)
            for (int y = 3 + h; y < 2 * h; ++y)
                if (img.pixelColor(x, y).lightness() > lightest.lightness())
                    lightest = img.pixelColor(x, y);
        // The highlighted text is drawn in the row border's colour.
        const QColor text = host::toQColor(kRowBorder);
        // Smoothed text may not reach the exact colour, so a summed distance of up to 48 over red,
        // green and blue is accepted.
        EXPECT_LE(std::abs(lightest.red() - text.red()) +
                      std::abs(lightest.green() - text.green()) +
                      std::abs(lightest.blue() - text.blue()),
                  48)
            << lightest.name().toStdString();
    }
}

} // namespace
