// The search within a scope: the prompt "Rechercher dans..." (its scope, its keys, its
// showing and hiding) and the main window's search in the result list, the article, the
// sources and the archives, on the real main window over a small base made here.
#include "controls/tlmsimplebutton.h"
#include "core/domain.h"
#include "core/globals.h"
#include "docview/frmsecond.h"
#include "mainwindow/frmmain.h"
#include "mainwindow/mainfixture.h"
#include "mainwindow/menubar.h"
#include "outside/library/archivefolder.h"
#include "outside/library/basewriter.h"
#include "outside/library/library.h"
#include "outside/tlist/tlist.h"
#include "panels/frmpanier.h"
#include "search/frmsearchin.h"

#include <QCursor>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

namespace doctype = domain::doctype;

using DocPtr = std::shared_ptr<outside::Document>;
using ListPtr = std::shared_ptr<outside::DocumentList>;

// Tests the scoped search on an initialised main window over a small base written into a temporary
// folder at set-up: four articles linked from document 0, and two sources documents, each a child
// of one article, with words placed so that each scope finds a known set. The frmSearchIn prompt
// is created on the window and given a scope with setWindowType. SearchIn shows it, and Enter or
// its button passes the text to the window's SearchIn. The window then lists results, sets hits on
// the article or on the sources window, or marks archive rows. When nothing is found it shows
// kNothing followed by the trimmed word.
const QString kNothing = QStringLiteral("Aucun document ne contient : ");

class SearchInTest : public mainwindow_test::InitialisedMainWindow {
protected:
    // Document ids in the base written below; the scope numbers 110 to 140 used by the tests form
    // a separate range.
    enum : qint32 {
        Volcano = 100, // "lave" twice, "mer"; its sources: 150
        Quake = 101,   // "magma"; its sources: 151
        Glacier = 102, // "mer"
        Desert = 103,
        VolcanoSources = 150, // "lave", "basalte"
        QuakeSources = 151,   // "basalte"
    };

    void SetUp() override {
        // The archives reopen the file of the settings.
        core_test::userSettings().clear();
        {
            // Scoped so the writer finishes and is destroyed before open() reads the base.
            outside::BaseWriter w(root.filePath(QStringLiteral("talmora.db")));
            mainwindow_test::addHomeAndWorldMap(w);
            auto doc = [&](qint32 id, int type, const char* title, const char* text) {
                w.addDocument(outside::DocumentRecord::of(id, type, QString::fromUtf8(title)));
                w.addTopic(id, outside::TopicKind::Text, QString(),
                           QStringLiteral("<p>%1</p>").arg(QString::fromUtf8(text)));
                if (type == 17)
                    w.addMedia({id, 1, 1, 0, {}, {}, {}});
            };
            doc(Volcano, doctype::kArticle, "Volcan",
                "Le volcan crache de la lave. La lave coule vers la mer.");
            doc(Quake, doctype::kArticle, "Séisme", "La terre tremble au-dessus du magma.");
            doc(Glacier, doctype::kArticle, "Glacier", "La glace fond lentement vers la mer.");
            doc(Desert, doctype::kArticle, "Désert", "Le sable brûle sous un mirage.");
            doc(VolcanoSources, doctype::kSources, "Sources du volcan",
                "Traité de la lave et du basalte.");
            doc(QuakeSources, doctype::kSources, "Sources du séisme",
                "Étude du basalte et des failles.");
            w.addChild(Volcano, VolcanoSources);
            w.addChild(Quake, QuakeSources);
            // Document 0 links the four articles; showList uses these links as the result list.
            for (qint32 id : {Volcano, Quake, Glacier, Desert})
                w.addLink(0, id);
            w.finish();
        }
        open(root.path());
        // open can fail with a fatal assertion, and the remaining set-up would then act on no
        // window.
        if (HasFatalFailure())
            return;
        showWindow();
        mainwindow_test::addSecondaryWindows(main);
        // Stored in the window's own member, so the window's code, such as the search menu,
        // reaches this same prompt.
        main->m_searchWnd = new frmSearchIn(main, *main);
        // A QPointer turns null if the prompt is deleted, which the closing test checks.
        prompt = main->m_searchWnd;
    }

    void TearDown() override {
        InitialisedMainWindow::TearDown();
        // Cleared again after the base fixture's tear-down, so the next test starts with empty
        // settings.
        core_test::userSettings().clear();
    }

    DocPtr doc(qint32 id) const { return g_ContentBase->GetDocument(id); }
    // The four articles as the current result list.
    ListPtr showList() {
        ListPtr list = doc(0)->Links();
        // The caption "Mes articles" reappears inside the captions of lists found within this one.
        main->SetDocList(list, QStringLiteral("Mes articles"), 10);
        return main->DocList();
    }
    void search(qint32 scope, const QString& text) {
        qint32 mode = scope;
        QString expr = text;
        main->SearchIn(mode, expr);
    }
    static QList<qint32> ids(const ListPtr& list) {
        QList<qint32> out;
        // A null list yields no ids.
        for (qint32 i = 0; list && i < list->Count(); ++i)
            out << list->ItemID(i);
        return out;
    }
    // The prompt open on scope with text typed in its box.
    void openPrompt(qint32 scope, const QString& text) {
        // The scope is set before SearchIn, which shows the prompt only for one of the four
        // scopes.
        prompt->setWindowType(scope);
        prompt->SearchIn();
        ASSERT_TRUE(prompt->isVisible());
        prompt->txtSearch->setFocus();
        // Typed with real keys, so the box's own key handling runs.
        QTest::keyClicks(prompt->txtSearch, text);
    }

    QTemporaryDir root;
    QPointer<frmSearchIn> prompt;
};

// ---- the prompt ----

TEST_F(SearchInTest, PromptLooksAsDesigned) {
    prompt->setWindowType(domain::scope::kDocument);
    prompt->SearchIn();
    EXPECT_EQ(prompt->windowTitle(), QStringLiteral("Rechercher dans..."));
    EXPECT_EQ(prompt->Label1->text(), QStringLiteral("Vous voulez rechercher"));
    EXPECT_EQ(prompt->Label2->text(), QStringLiteral("le ou les termes suivants :"));
    EXPECT_EQ(prompt->cmdSearchIn->Caption(), QStringLiteral("Rechercher"));
    EXPECT_EQ(prompt->cmdCancel->Caption(), QStringLiteral("Annuler"));
    EXPECT_EQ(host::toolTipText(prompt->cmdCancel), QStringLiteral("Annuler et fermer la fenêtre"));
    EXPECT_TRUE(host::toolTipText(prompt->cmdSearchIn).isEmpty());
    // The size and the control positions are measured from the client area's top-left, so the
    // window frame plays no part.
    EXPECT_EQ(prompt->contentsRect().size(), QSize(230, 136));
    EXPECT_EQ(prompt->txtSearch->geometry(),
              QRect(prompt->contentsRect().topLeft() + QPoint(13, 44), QSize(200, 22)));
    EXPECT_EQ(prompt->cmdSearchIn->geometry().topLeft(),
              prompt->contentsRect().topLeft() + QPoint(41, 107));
    EXPECT_EQ(prompt->cmdCancel->geometry().topLeft(),
              prompt->contentsRect().topLeft() + QPoint(126, 107));
    // The background and the outline along the client edges.
    const QImage shot = prompt->grab().toImage();
    const QPoint inside = prompt->contentsRect().topLeft();
    // Five pixels inside is the background; the first and last client columns (0 and 229) are the
    // outline.
    EXPECT_EQ(shot.pixelColor(inside + QPoint(5, 100)), host::toQColor(0xEFDED6));
    EXPECT_EQ(shot.pixelColor(inside + QPoint(0, 100)), host::toQColor(0xC29484));
    EXPECT_EQ(shot.pixelColor(inside + QPoint(229, 100)), host::toQColor(0xC29484));
}

TEST_F(SearchInTest, WindowTypeStoresAScopeAndItsQuestionAndAnythingElseAsZero) {
    // Only 110, 120, 130 and 140 are stored; any other value, including 115 and -110, becomes 0
    // and shows the archives question. The last row sets a valid scope again after a zero one.
    const struct {
        qint32 set;
        qint32 stored;
        const char* question;
    } cases[] = {
        {110, 110, "dans les résultats ?"}, {120, 120, "dans le document ?"},
        {130, 130, "dans les sources ?"},   {140, 140, "dans vos archives ?"},
        {999, 0, "dans vos archives ?"},    {0, 0, "dans vos archives ?"},
        {115, 0, "dans vos archives ?"},    {-110, 0, "dans vos archives ?"},
        {110, 110, "dans les résultats ?"},
    };
    // Before any setWindowType call, the prompt shows the document question.
    EXPECT_EQ(prompt->lblWhere->text(), QStringLiteral("dans le document ?"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.set);
        prompt->setWindowType(c.set);
        EXPECT_EQ(prompt->WindowType(), c.stored);
        EXPECT_EQ(prompt->lblWhere->text(), QString::fromUtf8(c.question));
    }
}

TEST_F(SearchInTest, SearchInShowsAnEmptyBoxOnlyWithAScope) {
    // 999 is not a scope, so SearchIn neither shows the prompt nor loads it.
    prompt->setWindowType(999);
    prompt->SearchIn();
    EXPECT_FALSE(prompt->isVisible());
    EXPECT_FALSE(prompt->isLoaded());

    openPrompt(domain::scope::kDocument, QStringLiteral("lave"));
    // Hidden and then shown again: the box comes back empty although "lave" was typed.
    prompt->hideForm();
    prompt->SearchIn();
    EXPECT_TRUE(prompt->isVisible());
    EXPECT_TRUE(prompt->txtSearch->text().isEmpty());
    // The scope outlives the hiding.
    EXPECT_EQ(prompt->WindowType(), domain::scope::kDocument);
}

TEST_F(SearchInTest, PlacedAtTheCursorOnlyAtItsFirstShowing) {
    // The first showing places the prompt from the cursor; after the user moves it, a later
    // showing keeps the moved position whatever the cursor does.
    QCursor::setPos(300, 200);
    prompt->setWindowType(domain::scope::kDocument);
    prompt->SearchIn();
    const QPoint first = prompt->pos();
    prompt->move(first + QPoint(40, 30));
    prompt->hideForm();
    QCursor::setPos(20, 20);
    prompt->SearchIn();
    EXPECT_EQ(prompt->pos(), first + QPoint(40, 30));
}

TEST_F(SearchInTest, EnterSearchesKeepsThePromptOpenAndSelectsTheText) {
    // Volcano holds "lave" twice, so a search there finds two hits.
    main->showDocument(doc(Volcano));
    // Any modifiers: Enter and Shift+Enter alike.
    for (Qt::KeyboardModifiers mods :
         {Qt::KeyboardModifiers(), Qt::KeyboardModifiers(Qt::ShiftModifier)}) {
        SCOPED_TRACE(int(mods));
        // Hits are cleared each round, so the second round cannot pass on the first round's hits.
        main->setHilites(nullptr);
        openPrompt(domain::scope::kDocument, QStringLiteral("lave"));
        QTest::keyClick(prompt->txtSearch, Qt::Key_Return, mods);
        ASSERT_TRUE(main->Hilites());
        EXPECT_EQ(main->Hilites()->Count(), 2);
        EXPECT_TRUE(prompt->isVisible());
        EXPECT_EQ(prompt->txtSearch->text(), QStringLiteral("lave")) << "nothing inserted";
        EXPECT_EQ(prompt->txtSearch->selectedText(), QStringLiteral("lave"));
        EXPECT_EQ(prompt->focusWidget(), prompt->txtSearch);
    }
    EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
}

TEST_F(SearchInTest, TheButtonSearchesAsEnterDoes) {
    main->showDocument(doc(Volcano));
    // With blanks around the word, the search still finds the two hits, and the box keeps the text
    // untrimmed and selects it.
    openPrompt(domain::scope::kDocument, QStringLiteral("  lave "));
    QTest::mouseClick(prompt->cmdSearchIn, Qt::LeftButton);
    ASSERT_TRUE(main->Hilites());
    EXPECT_EQ(main->Hilites()->Count(), 2);
    EXPECT_TRUE(prompt->isVisible());
    EXPECT_EQ(prompt->txtSearch->selectedText(), QStringLiteral("  lave "));
}

TEST_F(SearchInTest, ABlankTextSearchesNothingAndIsSelectedAgain) {
    main->showDocument(doc(Volcano));
    openPrompt(domain::scope::kDocument, QStringLiteral("   "));
    // The cursor is placed among the blanks, so the full selection afterwards can only come from
    // the search handling.
    prompt->txtSearch->setCursorPosition(1);
    QTest::keyClick(prompt->txtSearch, Qt::Key_Return);
    EXPECT_FALSE(main->Hilites());
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_EQ(prompt->txtSearch->selectedText(), QStringLiteral("   "));
    EXPECT_TRUE(prompt->isVisible());
}

TEST_F(SearchInTest, AnEnterPressedBeforeThePromptAppearedDoesNothing) {
    main->showDocument(doc(Volcano));
    openPrompt(domain::scope::kDocument, QStringLiteral("zorglub"));
    // Only the release reaches the prompt: the press went to the window that opened it.
    QTest::keyRelease(prompt->txtSearch, Qt::Key_Return);
    EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
    // The next whole key searches, once.
    QTest::keyClick(prompt->txtSearch, Qt::Key_Return);
    // Exactly one message with the word after kNothing: the earlier lone release searched nothing.
    EXPECT_EQ(messages, QStringList{kNothing + "zorglub"});
}

TEST_F(SearchInTest, EnterOnAButtonIsTheButtonsOwn) {
    main->showDocument(doc(Volcano));
    openPrompt(domain::scope::kDocument, QStringLiteral("zorglub"));
    prompt->cmdSearchIn->setFocus();
    // Enter on the focused search button runs exactly one search.
    QTest::keyClick(prompt->cmdSearchIn, Qt::Key_Return);
    EXPECT_EQ(messages, QStringList{kNothing + "zorglub"}) << "one search, not two";
    prompt->cmdCancel->setFocus();
    // Enter on the focused cancel button only hides the prompt and adds no message.
    QTest::keyClick(prompt->cmdCancel, Qt::Key_Return);
    EXPECT_FALSE(prompt->isVisible());
    EXPECT_EQ(messages.size(), 1);
}

TEST_F(SearchInTest, EscCancelAndCloseOnlyHideThePrompt) {
    // Four ways to close, each tried on a freshly opened prompt; every one only hides it, keeping
    // it loaded with its scope and its text.
    const std::function<void()> closers[] = {
        [&] { QTest::keyClick(prompt->txtSearch, Qt::Key_Escape); },
        [&] { QTest::keyClick(prompt->txtSearch, Qt::Key_Escape, Qt::ControlModifier); },
        [&] { QTest::mouseClick(prompt->cmdCancel, Qt::LeftButton); },
        [&] { prompt->close(); },
    };
    int i = 0;
    for (const auto& closeIt : closers) {
        SCOPED_TRACE(i++);
        openPrompt(domain::scope::kSources, QStringLiteral("lave"));
        closeIt();
        // Fails if closing deleted the prompt, since the QPointer would then be null.
        ASSERT_TRUE(prompt);
        EXPECT_FALSE(prompt->isVisible());
        EXPECT_TRUE(prompt->isLoaded());
        EXPECT_EQ(prompt->WindowType(), domain::scope::kSources);
        EXPECT_EQ(prompt->txtSearch->text(), QStringLiteral("lave")) << "nothing inserted";
    }
    EXPECT_TRUE(messages.isEmpty());
}

// ---- the scopes ----

TEST_F(SearchInTest, ResultsWithoutAListDoNothing) {
    ASSERT_FALSE(main->DocList());
    // The results scope with no current list returns before searching: no list, no hits, no
    // message.
    search(110, QStringLiteral("mer"));
    EXPECT_FALSE(main->DocList());
    EXPECT_FALSE(main->Hilites());
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(SearchInTest, ResultsGiveANewListAndOneHitSetToBothWindows) {
    showList();
    openPrompt(domain::scope::kResults, QStringLiteral("mer"));
    // Among the four listed articles, only Volcano and Glacier contain "mer".
    QTest::keyClick(prompt->txtSearch, Qt::Key_Return);
    const ListPtr found = main->DocList();
    ASSERT_TRUE(found);
    EXPECT_EQ(ids(found), (QList<qint32>{Volcano, Glacier}));
    EXPECT_EQ(found->Caption(), QStringLiteral("Recherche \"mer\" dans la liste: Mes articles"));
    ASSERT_TRUE(main->Hilites());
    // The same hit set serves as the window's hits and as the result list's hits.
    EXPECT_EQ(main->state().m_ResultHilites, main->Hilites());
    EXPECT_TRUE(prompt->isVisible()) << "two entries: the prompt stays";

    // One entry: the main window closes the prompt when it shows the list.
    QTest::keyClicks(prompt->txtSearch, QStringLiteral("lave"));
    QTest::keyClick(prompt->txtSearch, Qt::Key_Return);
    EXPECT_EQ(ids(main->DocList()), QList<qint32>{Volcano});
    EXPECT_EQ(main->DocList()->Caption(),
              QStringLiteral("Recherche \"lave\" dans la liste: Recherche \"mer\" dans la liste: "
                             "Mes articles"));
    EXPECT_FALSE(prompt->isVisible());
    EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
}

TEST_F(SearchInTest, NothingFoundShowsTheLibrarysWordsAndChangesNothing) {
    const ListPtr list = showList();
    main->showDocument(doc(Volcano));
    // An article search runs first, so there are hits that a failed search must leave in place.
    search(120, QStringLiteral("lave"));
    const auto hits = main->Hilites();
    ASSERT_TRUE(hits);
    for (qint32 scope : {110, 120, 130}) {
        SCOPED_TRACE(scope);
        messages.clear();
        // An earlier search's hits, which the rows of a list found in the list would take.
        main->state().m_ResultHilites = hits;
        // The sources scope needs a sources document shown in the second window.
        if (scope == 130)
            main->m_secondWnd->DisplayDocument(doc(VolcanoSources), 0);
        // Blanks around the word; the message shows it trimmed.
        search(scope, QStringLiteral("  zorglub "));
        EXPECT_EQ(messages, QStringList{kNothing + "zorglub"});
        EXPECT_EQ(main->DocList(), list);
        EXPECT_EQ(main->Hilites(), hits);
        // The search in the list drops them before it searches, found or not.
        EXPECT_EQ(main->state().m_ResultHilites, scope == 110 ? nullptr : hits);
        EXPECT_EQ(main->DocumentID(), Volcano);
    }
}

TEST_F(SearchInTest, DocumentShowsItsHitsFromTheFirst) {
    main->showDocument(doc(Volcano));
    main->bUserForceNoHilite = false;
    search(120, QStringLiteral("lave"));
    const auto hits = main->Hilites();
    ASSERT_TRUE(hits) << messages.join('|').toStdString() << " doc " << main->DocumentID();
    // The first of the two hits is current, so the previous-hit button is off and the next-hit
    // button is on.
    EXPECT_EQ(hits->Count(), 2);
    EXPECT_EQ(hits->Position(), 0);
    EXPECT_TRUE(hits->Visible());
    EXPECT_TRUE(main->cmdHilitesOF->Value());
    EXPECT_FALSE(main->cmdHilites[0]->Enabled()) << "at the first hit";
    EXPECT_TRUE(main->cmdHilites[1]->Enabled());
    EXPECT_FALSE(main->DocList()) << "no list of its own";
    EXPECT_TRUE(messages.isEmpty());
}

// Found in other documents only: the article would show nothing and the reader would not
// know why.
TEST_F(SearchInTest, DocumentWithAWordFoundOnlyElsewhereSaysNothingFound) {
    main->showDocument(doc(Volcano));
    // "magma" appears only in Quake, not in the Volcano article on show.
    search(120, QStringLiteral("magma"));
    EXPECT_EQ(messages, QStringList{kNothing + "magma"});
    EXPECT_FALSE(main->Hilites());
    EXPECT_FALSE(main->cmdHilitesOF->Value());
    EXPECT_FALSE(main->DocList());
}

TEST_F(SearchInTest, SourcesGiveATitledListHitsToTheSourcesWindowAndHideThePrompt) {
    main->m_secondWnd->DisplayDocument(doc(VolcanoSources), 0);
    const struct {
        const char* word;
        QList<qint32> found;
    } cases[] = {
        {"basalte", {VolcanoSources, QuakeSources}},
        // The article holds the word too, but only the sources are searched.
        {"lave", {VolcanoSources}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.word);
        main->m_secondWnd->setHilites(nullptr);
        openPrompt(domain::scope::kSources, QString::fromUtf8(c.word));
        QTest::keyClick(prompt->txtSearch, Qt::Key_Return);
        ASSERT_TRUE(main->DocList());
        QList<qint32> found = ids(main->DocList());
        std::sort(found.begin(), found.end()); // ranked
        EXPECT_EQ(found, c.found);
        EXPECT_EQ(main->DocList()->Caption(),
                  QStringLiteral("Recherche \"%1\" dans les sources").arg(c.word));
        ASSERT_TRUE(main->m_secondWnd->Hilites());
        // The hits are limited to the sources document on show, not to its article.
        EXPECT_TRUE(main->m_secondWnd->Hilites()->InScope(VolcanoSources));
        EXPECT_FALSE(main->m_secondWnd->Hilites()->InScope(Volcano));
        EXPECT_FALSE(prompt->isVisible());
    }
    EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
}

// The sources window never showed a document: its viewer has no data. The central handler
// finds the title again for it, and the search runs once more and goes through.
TEST_F(SearchInTest, SourcesWithoutDataAreFoundAgainAndSearched) {
    // A list is shown, but the sources window was never given a document, unlike in the previous
    // test.
    showList();
    search(130, QStringLiteral("basalte"));
    EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
    EXPECT_EQ(discRequests, 0);
    ASSERT_TRUE(main->DocList());
    EXPECT_EQ(main->DocList()->Caption(), QStringLiteral("Recherche \"basalte\" dans les sources"));
    EXPECT_TRUE(main->m_secondWnd->Hilites());
}

TEST_F(SearchInTest, ArchivesMarkTheirFoundRows) {
    frmPanier* archives = frmPanier::instance();
    // Desert goes to row 0 and Volcano to row 1; only Volcano contains "lave".
    archives->AddDocument(doc(Desert), -1, -1);
    archives->AddDocument(doc(Volcano), -1, -1);
    // " lave " is trimmed and finds Volcano, so its row alone is marked with kHitBack and becomes
    // the selected row.
    search(140, QStringLiteral(" lave "));
    EXPECT_EQ(archives->tlist->itemBackColor(1), frmPanier::kHitBack);
    EXPECT_NE(archives->tlist->itemBackColor(0), frmPanier::kHitBack);
    EXPECT_EQ(archives->tlist->listIndex(), 1);
    EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
}

// ---- opening from the search menu ----

TEST_F(SearchInTest, TheMenuOpensThePromptOnItsScope) {
    // These three scopes open the prompt directly; scope 140 follows its own rule, tested next.
    for (qint32 scope : {110, 120, 130}) {
        SCOPED_TRACE(scope);
        prompt->hideForm();
        main->parts().menus.ppFind_ItemSelect(scope);
        EXPECT_TRUE(prompt->isVisible());
        EXPECT_EQ(prompt->WindowType(), scope);
    }
}

TEST_F(SearchInTest, TheMenuOpensTheArchivesScopeOnlyOnArchivesThatHoldSomething) {
    frmPanier* archives = frmPanier::instance();
    // The archives have a root folder but no document yet, so 140 opens neither the prompt nor the
    // archives window.
    ASSERT_TRUE(archives->Folder());
    archives->hideForm();
    main->parts().menus.ppFind_ItemSelect(140);
    EXPECT_FALSE(prompt->isVisible());
    EXPECT_FALSE(archives->isVisible());

    // An empty folder holds nothing to search; a document filed in it does, and the archives
    // window comes first.
    const qint32 folder = archives->AddFolder(0, QStringLiteral("Dossier"));
    main->parts().menus.ppFind_ItemSelect(140);
    EXPECT_FALSE(prompt->isVisible());
    archives->AddDocument(doc(Volcano), -1, folder);
    main->parts().menus.ppFind_ItemSelect(140);
    EXPECT_TRUE(archives->isVisible());
    EXPECT_TRUE(prompt->isVisible());
    EXPECT_EQ(prompt->WindowType(), 140);
}

} // namespace
