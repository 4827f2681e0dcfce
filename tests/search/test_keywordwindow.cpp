// The keyword window "Préciser la recherche ": its keyword list (counts, plural, exact
// matches in bold, the room for the scroll bar), the reader's choice of a keyword, the two
// buttons, the keys and closes that hide it, and the size it never goes below.
#include "controls/tlmsimplebutton.h"
#include "core/domain.h"
#include "core/globals.h"
#include "host/error.h"
#include "host/form.h"
#include "host/lineshape.h"
#include "listcontrols/tlmvirtuallist.h"
#include "mainwindow/frmmain.h"
#include "mainwindow/mainfixture.h"
#include "outside/library/errors.h"
#include "outside/library/library.h"
#include "outside/textengine/medview.h"
#include "outside/tlist/tlist.h"
#include "search/frmthesaurus.h"
#include "search/pageparams.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

namespace {

namespace doctype = domain::doctype;

// Ids shared by buildBase and the tests: articles from 100, keywords from 200, so no keyword id
// can equal an article id; later checks compare lists against Religion and Nantes and expect
// KwWar's number in a filled page.
enum : qint32 {
    WorldWar = 100,
    HundredYears = 101,
    Religion = 102,
    Nantes = 103,
    Battles = 104,
    KwWar = 200,
    KwWorldWar = 201,
    KwHundredYears = 202,
    KwReligion = 203,
    KwBattle = 210, // 210..229: "Bataille 01".."Bataille 20"
};
// Battle keywords give the list more rows than it shows: at the 22-pixel row height the tests
// expect, 20 rows need 440 pixels, which the scroll bar test requires to exceed the list's height.
constexpr int kBattles = 20;

// A base whose keywords give one row ("cent ans", partial), four ("guerre": the exact
// keyword and three partial ones) and twenty ("bataille", more than the list shows).
void buildBase(const QString& folder) {
    using outside::DocumentRecord;
    outside::BaseWriter w(folder + QStringLiteral("/talmora.db"));
    mainwindow_test::addHomeAndWorldMap(w);
    // Four of the five bodies contain "guerre", Nantes among them, although no keyword linked to
    // Nantes is titled "guerre"; that lets a test tell the full-text list from a keyword's list.
    const struct {
        qint32 id;
        const char* title;
        const char* body;
    } articles[] = {
        {WorldWar, "Guerre mondiale", "<p>La guerre mondiale embrasa le monde.</p>"},
        {HundredYears, "Guerre de Cent Ans", "<p>Une longue guerre entre deux royaumes.</p>"},
        {Religion, "Guerres de religion", "<p>Les guerres de religion, guerre civile.</p>"},
        {Nantes, "Édit de Nantes", "<p>L'édit mit fin à la guerre de religion.</p>"},
        {Battles, "Batailles", "<p>Une bataille après l'autre.</p>"},
    };
    // Each article becomes a document of the fixed type 17 with one text topic holding its HTML
    // body unchanged.
    for (const auto& a : articles) {
        w.addDocument(DocumentRecord::of(a.id, 17, QString::fromUtf8(a.title)));
        w.addTopic(a.id, outside::TopicKind::Text, QString(), QString::fromUtf8(a.body));
    }
    // The number of documents linked here is the count the window shows: "guerre" 3, "Guerres de
    // religion" 2, the rest 1; only "guerre" equals the typed word exactly, so only its row is
    // bold.
    const struct {
        qint32 id;
        const char* title;
        QVector<qint32> docs;
    } keywords[] = {
        {KwWar, "guerre", {WorldWar, HundredYears, Religion}},
        {KwWorldWar, "Guerre mondiale", {WorldWar}},
        {KwHundredYears, "Guerre de Cent Ans", {HundredYears}},
        {KwReligion, "Guerres de religion", {Religion, Nantes}},
    };
    // Keyword documents stay out of the full text of a keyword search, whose first document
    // opens by itself.
    const auto keyword = [](qint32 id, const QString& title) {
        DocumentRecord doc = DocumentRecord::of(id, doctype::kKeyword, title);
        doc.group = QStringLiteral("X");
        return doc;
    };
    for (const auto& k : keywords) {
        w.addDocument(keyword(k.id, QString::fromUtf8(k.title)));
        for (qint32 doc : k.docs)
            w.addLink(k.id, doc);
        w.addKeyword(k.id);
    }
    // Titles are padded to two digits with arg(i + 1, 2, 10, '0'): i = 0 gives "Bataille 01", i =
    // 19 gives "Bataille 20"; every one links to the single Battles article.
    for (int i = 0; i < kBattles; ++i) {
        w.addDocument(keyword(KwBattle + i,
                              QStringLiteral("Bataille %1").arg(i + 1, 2, 10, QLatin1Char('0'))));
        w.addLink(KwBattle + i, Battles);
        w.addKeyword(KwBattle + i);
    }
    w.finish();
}

// The keywords of expression, as the search's lookup gives them.
std::shared_ptr<outside::KeywordMatches> lookup(const QString& expression) {
    // Lookup fills count as an out value, which this helper discards; only the returned keyword
    // set is used.
    qint16 count = -1;
    return g_ContentBase->KeywordIndex()->Lookup(expression, false, 3, 7, count);
}

// A keyword set whose title of one keyword cannot be read.
class UnreadableMatches : public outside::KeywordMatches {
public:
    // Copies the real set and remembers the one index whose title read must fail.
    UnreadableMatches(const outside::KeywordMatches& real, qint32 failAt)
        : KeywordMatches(real), m_failAt(failAt) {}
    // The title at m_failAt raises NotAvailable with "mot clé illisible"; every other index reads
    // through the real set, so a fill stops partway with the earlier rows already added.
    QString ItemTitle(qint32 index) const override {
        if (index == m_failAt)
            outside::raise(outside::code::NotAvailable, QStringLiteral("mot clé illisible"));
        return KeywordMatches::ItemTitle(index);
    }

private:
    qint32 m_failAt;
};

using mainwindow_test::rowCentre;

// Each test builds a fresh base in its own temporary folder, opens it in the main window and takes
// the keyword window singleton; the QPointer turns null once that window is deleted, which
// TearDown relies on.
class KeywordWindow : public mainwindow_test::InitialisedMainWindow {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        buildBase(folder.path());
        open(folder.path());
        showWindow();
        window = frmThesaurus::instance();
    }
    void TearDown() override {
        InitialisedMainWindow::TearDown();
        // The base TearDown runs first, so this check proves that closing down the main window
        // also deleted the keyword window.
        ASSERT_TRUE(window.isNull()); // it went with the main window
    }

    // Shows the window, active, as the reader finds it.
    void showActive() {
        // showForm alone does not make the window active; setActiveWindow lets key clicks reach
        // it, and waiting for exposure makes its geometry and row positions valid for mouse
        // clicks.
        window->showForm();
        QApplication::setActiveWindow(window);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    }

    // The search of expression from the main window's viewer, as the search box runs it.
    void searchFor(const QString& expression) {
        // Search takes the expression and mode by reference and may rewrite both, so copies are
        // passed.
        QString expr = expression;
        qint32 mode = 10;
        ASSERT_TRUE(window->Search(main->mvArticle, expr, mode)) << expression.toStdString();
        // UserChoice reports that the search ended in the keyword window rather than in a list of
        // its own.
        ASSERT_TRUE(window->UserChoice()) << "the keyword window did not open";
    }

    // Rows as the list reports them: a leading space, the keyword, a tab and the count, e.g. "
    // guerre\t3".
    QStringList rowTexts() const {
        QStringList out;
        for (int i = 0; i < window->lstThesaurus->listCount(); ++i)
            out << window->lstThesaurus->itemText(i);
        return out;
    }

    QTemporaryDir folder;
    QPointer<frmThesaurus> window;
};

} // namespace

TEST_F(KeywordWindow, ListShowsEachKeywordWithItsCountAndTheExactOnesInBold) {
    const struct {
        const char* expression;
        QStringList rows;
        QList<bool> bold;
        const char* count;
    } cases[] = {
        {"cent ans", {QStringLiteral(" Guerre de Cent Ans\t1")}, {false}, "( 1 possibilité )"},
        {"guerre",
         {QStringLiteral(" guerre\t3"), QStringLiteral(" Guerre de Cent Ans\t1"),
          QStringLiteral(" Guerre mondiale\t1"), QStringLiteral(" Guerres de religion\t2")},
         {true, false, false, false},
         "( 4 possibilités )"},
    };
    outside::TList* list = window->lstThesaurus;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expression);
        // Choosing a row before refilling lets the listIndex check below prove that
        // FillKeywordList clears a previous choice.
        if (list->listCount() > 0)
            list->setListIndex(0); // a choice in the previous list
        window->FillKeywordList(list, lookup(QString::fromUtf8(c.expression)));
        // The keyword in the first column, its number of results in the second.
        QStringList got = rowTexts(), want = c.rows;
        // Row order is not part of the expectation, so both lists are sorted before comparing.
        got.sort();
        want.sort();
        EXPECT_EQ(got, want);
        for (int i = 0; i < list->listCount(); ++i) {
            // Boldness is looked up by row text in the case's own order; QList::value gives false
            // for a text not found, whose index is -1.
            EXPECT_EQ(list->cellBold(i, 0), c.bold.value(c.rows.indexOf(list->itemText(i)))) << i;
            EXPECT_FALSE(list->cellBold(i, 1)) << i;
        }
        // The count label follows the plural: "( 1 possibilité )" for one row, "( 4 possibilités
        // )" for four.
        EXPECT_EQ(window->Lbl[1]->text(), QString::fromUtf8(c.count));
        // After every fill: no row chosen, rows 22 pixels high, painting back on and no override
        // cursor left behind.
        EXPECT_EQ(list->listIndex(), -1);
        EXPECT_EQ(list->rowHeight(), 22);
        EXPECT_TRUE(list->redraw());
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }
    // The header and look set at load.
    EXPECT_EQ(list->headerHeight(), 30);
    EXPECT_EQ(list->columnHeader(0), QStringLiteral("   Mots clés"));
    EXPECT_EQ(list->columnHeader(1), QStringLiteral("Nombre de résultats"));
    EXPECT_EQ(list->font().family(), QStringLiteral("Arial"));
    EXPECT_EQ(list->font().pointSizeF(), 10.0);

    // No keyword set: the count goes, the rows stay.
    window->FillKeywordList(list, nullptr);
    EXPECT_EQ(window->Lbl[1]->text(), QString());
    EXPECT_EQ(list->listCount(), 4);
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(KeywordWindow, AnUnreadableKeywordIsReportedAndTheRowsBeforeItStay) {
    outside::TList* list = window->lstThesaurus;
    // A first fill of twenty rows with row 5 chosen, so the failing fill must start from a list
    // that has both rows and a choice.
    window->FillKeywordList(list, lookup(QStringLiteral("bataille")));
    list->setListIndex(5);
    const auto real = lookup(QStringLiteral("guerre"));
    // Failing at index 2 leaves rows 0 and 1, so the expected count is 2; the reader gets one
    // message ending in the raised text and no count.
    window->FillKeywordList(list, std::make_shared<UnreadableMatches>(*real, 2));
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages.front().endsWith(QStringLiteral("mot clé illisible")));
    EXPECT_EQ(list->listCount(), 2);
    EXPECT_EQ(window->Lbl[1]->text(), QString());
    // Painting and the pointer are back.
    EXPECT_TRUE(list->redraw());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(KeywordWindow, FirstColumnLeavesRoomForTheScrollBarOnlyWhenRowsOverflow) {
    showActive();
    outside::TList* list = window->lstThesaurus;
    // The first column's full width is whatever the list leaves after the count column.
    const int full = list->width() - list->columnWidth(1);
    window->FillKeywordList(list, lookup(QStringLiteral("guerre")));
    EXPECT_EQ(list->columnWidth(0), full);
    window->FillKeywordList(list, lookup(QStringLiteral("bataille")));
    // 20 rows times 22 pixels must overflow the list, or the narrowed column below would prove
    // nothing.
    ASSERT_GT(kBattles * 22, list->height());
    // With rows overflowing, the first column gives up 13 pixels for the scroll bar.
    EXPECT_EQ(list->columnWidth(0), full - 13);
    // Tall enough for every row: the room goes again; wider, the column follows.
    window->resize(window->width() + 40, window->height() + kBattles * 22 - list->height());
    ASSERT_EQ(list->height(), kBattles * 22);
    EXPECT_EQ(list->columnWidth(0), list->width() - list->columnWidth(1));
    EXPECT_EQ(list->width(), full + list->columnWidth(1) + 40);
    // The rule under the header follows the list's width.
    EXPECT_EQ(window->ln->line(), QLine(0, 29, list->width(), 29));
}

TEST_F(KeywordWindow, ChoosingAKeywordShowsItsDocumentsWithTheHitsOfTheWholeSearch) {
    searchFor(QStringLiteral("guerre"));
    outside::TList* list = window->lstThesaurus;
    const int row = rowTexts().indexOf(QStringLiteral(" Guerres de religion\t2"));
    ASSERT_GE(row, 0);
    // The terms of the whole typed expression, against which the chosen keyword's hits are
    // checked.
    const auto wholeSearch = outside::SearchQuery::parse(QStringLiteral("guerre")).terms();
    // Every way of choosing a row, and those that choose nothing.
    const struct {
        const char* name;
        std::function<void()> act;
        bool chosen;
    } ways[] = {
        {"left click",
         [&] { QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rowCentre(list, row)); },
         true},
        {"right click",
         [&] { QTest::mouseClick(list->viewport(), Qt::RightButton, {}, rowCentre(list, row)); },
         true},
        {"Enter",
         [&] {
             list->setListIndex(row);
             QTest::keyClick(list, Qt::Key_Return);
         },
         true},
        {"Space",
         [&] {
             list->setListIndex(row);
             QTest::keyClick(list, Qt::Key_Space);
         },
         true},
        {"header", [&] { QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(30, 10)); },
         false},
        {"below the rows",
         [&] { QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rowCentre(list, 8)); },
         false},
    };
    // Each way starts with no list in the main window and both buttons off, so enabled buttons and
    // a list afterwards can only come from the choice.
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        showActive();
        main->SetDocList(nullptr, QString(), 10);
        for (int i = 1; i <= 2; ++i)
            window->cmdSearch[i]->setEnabled(false);
        way.act();
        EXPECT_EQ(window->cmdSearch[1]->Enabled(), way.chosen);
        EXPECT_EQ(window->cmdSearch[2]->Enabled(), way.chosen);
        if (!way.chosen) {
            EXPECT_EQ(main->DocList(), nullptr);
            continue;
        }
        const auto docs = main->DocList();
        ASSERT_NE(docs, nullptr);
        EXPECT_EQ(docs, window->DocList());
        // The keyword's documents in the order they were linked in buildBase.
        EXPECT_EQ(docs->Ids(), (QVector<qint32>{Religion, Nantes}));
        EXPECT_EQ(docs->Caption(), QStringLiteral("Liste des résultats correspondant à la "
                                                  "requête : Guerres de religion"));
        // The hits are those of the typed expression, over the keyword's documents.
        const auto hits = window->Hilites();
        ASSERT_NE(hits, nullptr);
        EXPECT_EQ(main->Hilites(), hits);
        ASSERT_EQ(hits->Query().terms().size(), wholeSearch.size());
        EXPECT_EQ(hits->Query().terms().front().words, wholeSearch.front().words);
        // Hits are scoped to the keyword's documents: Nantes is one of them, WorldWar is not,
        // although both were found by the full text of "guerre".
        EXPECT_TRUE(hits->InScope(Nantes));
        EXPECT_FALSE(hits->InScope(WorldWar));
        // A keyword search's list: the main window keeps the window's hits and marks the
        // rows reached through a keyword.
        EXPECT_TRUE(main->tltList->BoldIfContext());
        EXPECT_TRUE(window->isVisible());
    }
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(KeywordWindow, ADoubleClickOnARowChoosesItAndHidesTheWindow) {
    searchFor(QStringLiteral("guerre"));
    showActive();
    outside::TList* list = window->lstThesaurus;
    const QPoint at = rowCentre(list, 0);
    // The single click chooses the row first; the double click then chooses it again and hides the
    // window, which stays loaded.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(window->isLoaded());
    EXPECT_EQ(main->DocList(), window->DocList());
    // The caption is rebuilt from the row text: mid(1) drops the leading space and the section
    // before the tab drops the count, so " guerre\t3" gives "guerre".
    EXPECT_EQ(window->DocList()->Caption(),
              QStringLiteral("Liste des résultats correspondant à la requête : ") +
                  list->itemText(0).mid(1).section(QLatin1Char('\t'), 0, 0));
}

TEST_F(KeywordWindow, CancellingTheChoiceGoesBackToTheFullTextList) {
    searchFor(QStringLiteral("guerre"));
    const auto fullTextCaption = main->DocList()->Caption();
    ASSERT_EQ(fullTextCaption,
              QStringLiteral("Liste des résultats correspondant à la requête : guerre"));
    showActive();
    outside::TList* list = window->lstThesaurus;

    // Without a choice: both buttons off, the list stays.
    const auto before = main->DocList();
    window->cmdSearch[1]->setEnabled(true);
    window->cmdSearch[2]->setEnabled(true);
    // With no row chosen, the first button turns both buttons off and leaves the main window's
    // list untouched.
    window->cmdSearch_Click(1);
    EXPECT_FALSE(window->cmdSearch[1]->Enabled());
    EXPECT_FALSE(window->cmdSearch[2]->Enabled());
    EXPECT_EQ(main->DocList(), before);

    // After one: the full text of the whole expression again, with its hits.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rowCentre(list, 0));
    ASSERT_NE(main->DocList(), before);
    // Going back gives a new list with the full-text caption; it contains Nantes, which no keyword
    // titled "guerre" links, so it comes from the full text and not from a keyword.
    QTest::mouseClick(window->cmdSearch[1], Qt::LeftButton);
    EXPECT_EQ(list->listIndex(), -1);
    EXPECT_FALSE(window->cmdSearch[1]->Enabled());
    EXPECT_FALSE(window->cmdSearch[2]->Enabled());
    ASSERT_NE(main->DocList(), nullptr);
    EXPECT_EQ(main->DocList(), window->DocList());
    EXPECT_EQ(main->DocList()->Caption(), fullTextCaption);
    EXPECT_TRUE(main->DocList()->Ids().contains(Nantes));
    EXPECT_EQ(main->Hilites(), window->Hilites());
    EXPECT_TRUE(messages.isEmpty());
}

TEST(KeywordPage, ParametersNameTheDataPathTheKeywordAndItsNumber) {
    // Values go in unchanged as "|name=value" pairs in a fixed order; empty strings and -1 pass
    // through as they are.
    EXPECT_EQ(qznappParams(QStringLiteral("/data/"), QStringLiteral("Guerres de religion"), 203),
              QStringLiteral("|dataPath=/data/|entryTitle=Guerres de religion|entryID=203"));
    EXPECT_EQ(qznappParams(QString(), QString(), -1),
              QStringLiteral("|dataPath=|entryTitle=|entryID=-1"));
}

TEST_F(KeywordWindow, TheInternetPageIsAskedForTheChosenKeyword) {
    searchFor(QStringLiteral("guerre"));
    // No row chosen: nothing.
    window->lstThesaurus->setListIndex(-1);
    window->cmdSearch_Click(2);
    EXPECT_TRUE(messages.isEmpty());
    // A row: the keyword's page is filled and opened; the buttons stay as they are.
    host::RecordingPageOpener opener;
    host::ServiceOverride<host::PageOpener> useOpener(opener);
    // The template is written into the base's template folder, which is created first; its two
    // placeholders are replaced with the chosen keyword's title and number.
    const QString templ = g_ContentBase->TemplateFolder() + QStringLiteral("qznapp.htp");
    QDir().mkpath(g_ContentBase->TemplateFolder());
    {
        QFile f(templ);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("<h1>{{entryTitle}}</h1><p>{{entryID}}</p>");
    }
    // Row 0 is the "guerre" keyword, as the expected page shows with KwWar's number.
    window->lstThesaurus->setListIndex(0);
    window->cmdSearch[1]->setEnabled(true);
    window->cmdSearch[2]->setEnabled(true);
    window->cmdSearch_Click(2);
    EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
    ASSERT_EQ(opener.opened.size(), 1);
    QFile page(opener.opened[0].toLocalFile());
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(page.readAll()),
              QStringLiteral("<h1>guerre</h1><p>%1</p>").arg(KwWar));
    EXPECT_TRUE(window->cmdSearch[1]->Enabled());
    EXPECT_TRUE(window->cmdSearch[2]->Enabled());

    // Without its template: the failure is reported, nothing opened.
    QFile::remove(templ);
    // Once the template is gone, one message is shown whose text carries "(106)", and the opener
    // is not called again.
    window->cmdSearch_Click(2);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages.front().contains(QStringLiteral("(106)")))
        << messages.front().toStdString();
    EXPECT_EQ(opener.opened.size(), 1);
}

TEST_F(KeywordWindow, EscAndCtrlWHideTheWindowOtherKeysDoNot) {
    const struct {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        bool hides;
    } cases[] = {
        {"Esc", Qt::Key_Escape, {}, true},
        {"Ctrl+W", Qt::Key_W, Qt::ControlModifier, true},
        {"Shift+Esc", Qt::Key_Escape, Qt::ShiftModifier, false},
        {"Ctrl+Esc", Qt::Key_Escape, Qt::ControlModifier, false},
        {"Alt+Esc", Qt::Key_Escape, Qt::AltModifier, false},
        {"W", Qt::Key_W, {}, false},
        {"Ctrl+Shift+W", Qt::Key_W, Qt::ControlModifier | Qt::ShiftModifier, false},
        {"Enter", Qt::Key_Return, {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The window is shown again for each case, since a hiding key leaves it hidden for the
        // next.
        showActive();
        // Only Esc with no modifier and exactly Ctrl+W hide it; any extra modifier or another key
        // leaves it shown, and it always stays loaded.
        QTest::keyClick(window->lstThesaurus, c.key, c.modifiers);
        EXPECT_EQ(!window->isVisible(), c.hides);
        EXPECT_TRUE(window->isLoaded());
    }
    // A key pressed before the window was shown (in the main window) and released in it.
    showActive();
    for (const auto& key : {std::pair{Qt::Key_Escape, Qt::KeyboardModifiers()},
                            std::pair{Qt::Key_W, Qt::KeyboardModifiers(Qt::ControlModifier)}}) {
        // A release with no press inside the window, as when the key went down in the main window,
        // must not hide it.
        QTest::keyRelease(window->lstThesaurus, key.first, key.second);
        EXPECT_TRUE(window->isVisible());
    }
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(KeywordWindow, ClosingHidesTheWindowWhichStaysForTheNextSearch) {
    const struct {
        const char* name;
        std::function<void()> close;
    } cases[] = {
        {"system close", [&] { window->close(); }},
        {"close button",
         [&] {
             // Button 1 of the title bar is taken as the close button; pressing and releasing on
             // its centre closes through the title bar rather than through close().
             const QPoint onClose = window->titleBar.buttonRect(1).center();
             QTest::mousePress(window, Qt::LeftButton, {}, onClose);
             QTest::mouseRelease(window, Qt::LeftButton, {}, onClose);
         }},
    };
    frmThesaurus* const object = window;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        showActive();
        c.close();
        // Pending deferred deletions are run so that a window scheduled for deletion would show up
        // as a null pointer here.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_FALSE(window.isNull());
        EXPECT_FALSE(window->isVisible());
        EXPECT_TRUE(window->isLoaded());
        EXPECT_EQ(frmThesaurus::existing(), object);
    }
    // The program's own unload goes through.
    EXPECT_TRUE(window->unload(host::UnloadMode::Code));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull());
}

TEST_F(KeywordWindow, TheWindowIsOwnedByTheMainWindowAndNeverSmallerThanAtLoad) {
    EXPECT_EQ(window->parentWidget(), main.data());
    EXPECT_TRUE(window->isWindow());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Préciser la recherche "));
    showActive();
    EXPECT_EQ(window->focusWidget(), window->lstThesaurus);
    // The load size is also the minimum: a request below it snaps back to 451 by 434, while a
    // larger one is kept.
    const QSize load(451, 434);
    EXPECT_EQ(window->size(), load);
    EXPECT_EQ(window->titleBar.SizeX(), 451);
    EXPECT_EQ(window->titleBar.SizeY(), 434);
    // Rolled up, the window may not be narrower than at load nor lower than 100 pixels.
    EXPECT_EQ(window->titleBar.SizeXMin(), 451); // rolled up, as wide as at load
    EXPECT_EQ(window->titleBar.SizeYMin(), 100);
    window->resize(300, 200);
    EXPECT_EQ(window->size(), load);
    window->resize(600, 500);
    EXPECT_EQ(window->size(), QSize(600, 500));
    // The controls follow the inner size.
    const QRect c = window->contentsRect();
    // Offsets are fixed from the inner rectangle; at 600 by 500 the list frame is 17 pixels
    // narrower and 143 pixels lower than the contents, and the buttons are anchored to its bottom
    // and sides.
    EXPECT_EQ(window->cadreTlist->geometry(),
              QRect(c.left() + 9, c.top() + 86, c.width() - 17, c.height() - 143));
    EXPECT_EQ(window->cmdSearch[1]->geometry(), QRect(c.left() + 18, c.bottom() + 1 - 49, 117, 20));
    EXPECT_EQ(window->cmdSearch[2]->geometry(),
              QRect(c.right() + 1 - 184 - 12, c.bottom() + 1 - 44, 184, 17));
    EXPECT_EQ(window->lstThesaurus->geometry(), QRect(QPoint(0, 0), window->cadreTlist->size()));
    // Rolled up it keeps its width, 100 pixels high; unrolled it comes back.
    window->titleBar.Minimize();
    EXPECT_EQ(window->size(), QSize(600, 100));
    window->titleBar.Minimize();
    EXPECT_EQ(window->size(), QSize(600, 500));
}

TEST_F(KeywordWindow, ADiscChangeDropsTheResultListsHits) {
    // Hits are set on the main window's state by hand so that the disc change is the only thing
    // that can clear them.
    main->state().m_ResultHilites = mainwindow_test::someHits();
    emit main->DiscChanged();
    EXPECT_EQ(main->state().m_ResultHilites, nullptr);
}
