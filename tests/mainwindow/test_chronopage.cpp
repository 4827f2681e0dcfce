// The chronology page of the real main window over a small base made here: filters from the
// category menus and the keyword box, their cancel, the walk between the menus, paging, the
// timeline's reports and the tool row's "Chronologie" button.
#include "controls/tlmsimplebutton.h"
#include "controls/tlmtitle.h"
#include "core/globals.h"
#include "docview/frmsecond.h"
#include "host/error.h"
#include "listcontrols/tlmautocomplist.h"
#include "listcontrols/tlmdynmenu.h"
#include "mainwindow/chronopage.h"
#include "mainwindow/frmmain.h"
#include "mainwindow/mainfixture.h"
#include "outside/chrono/chronoview.h"
#include "outside/library/basewriter.h"
#include "outside/library/library.h"
#include "outside/media/flashplayer.h"
#include "outside/tlist/tlist.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <optional>

namespace {

// Every error a handler reported, instead of a message box.
struct ReportedErrors {
    // Errors land here in the order the sink received them; the tests compare only the count.
    QList<host::Error> errors;
    ReportedErrors() {
        // The sink captures this, so copies are deleted, and the destructor resets the sink to an
        // empty function. Each ReportedErrors therefore counts only what is reported during its
        // own lifetime.
        host::setErrorSink([this](const host::Error& e) { errors << e; });
    }
    ~ReportedErrors() { host::setErrorSink({}); }
    ReportedErrors(const ReportedErrors&) = delete;
    ReportedErrors& operator=(const ReportedErrors&) = delete;
};

// The ids of a list, in its order.
QList<qint32> idsOf(const std::shared_ptr<outside::DocumentList>& list) {
    QList<qint32> ids;
    // The null check sits in the loop condition, so a null list yields an empty QList rather than
    // a crash.
    for (qint32 i = 0; list && i < list->Count(); ++i)
        ids << list->ItemID(i);
    return ids;
}

// A base with a chronology of 60 events over six categories: the first holds two keywords
// (so its menu ends with the row of the whole category), the others one each; a keyword
// without links; articles of types 18 and 19 that events link, and one of type 17 linking
// events out of date order.
class ChronoPageTest : public mainwindow_test::InitialisedMainWindow {
protected:
    // Keyword ids come from HundredYears + k (70..76) and category ids from Wars + c (61..66), so
    // the named values must match those offsets. Inventions is HundredYears + 6, and Volcanoes is
    // HundredYears + 2.
    enum : qint32 {
        Page = 50,        // the chronology page (type 29)
        Battle = 100,     // type 19
        Poem = 101,       // type 18
        Volcano = 102,    // type 17, links events 205 then 203
        Lonely = 103,     // type 17, no event among its links
        FirstEvent = 200, // events 200..259 in date order
        Categories = 60,  // the filter tree's root
        Wars = 61,        // first category: HundredYears, Revolution, an article
        Quakes = 62,
        Keywords = 80, // the holder of the keyword box's entries
        HundredYears = 70,
        Revolution = 71,
        Volcanoes = 72,
        Inventions = 76, // a keyword without links
        Unknown = 9999,
    };
    // Event i has id FirstEvent + i and year -500 + 40 * i. For example, i = 0 is -500 and i = 59
    // is 1860.
    static constexpr int kEvents = 60;

    void SetUp() override {
        // The writer lives in its own block, so it is destroyed before open() reads the tlm
        // directory.
        QDir(root.path()).mkpath(QStringLiteral("tlm"));
        {
            outside::BaseWriter w(root.filePath(QStringLiteral("tlm/talmora.db")));
            mainwindow_test::addHomeAndWorldMap(w);
            // Each text article gets one text topic that wraps its title in a paragraph, plus one
            // media record.
            auto text = [&](qint32 id, int type, const QString& title) {
                w.addDocument(outside::DocumentRecord::of(id, type, title));
                w.addTopic(id, outside::TopicKind::Text, QString(),
                           QStringLiteral("<p>%1</p>").arg(title));
                w.addMedia({id, 1, 1, 0, {}, {}, {}});
            };
            w.addDocument(outside::DocumentRecord::of(Page, 29, QStringLiteral("Chronologie")));
            // The page and all 60 events share type 29; only Page is registered as that type's
            // root.
            w.setRootDocument(29, Page);
            text(Battle, 19, QStringLiteral("Bataille de Crécy"));
            text(Poem, 18, QStringLiteral("Poème"));
            text(Volcano, 17, QStringLiteral("Volcan"));
            text(Lonely, 17, QStringLiteral("Isolé"));
            for (int i = 0; i < kEvents; ++i) {
                const qint32 id = FirstEvent + i;
                outside::DocumentRecord r =
                    outside::DocumentRecord::of(id, 29, QStringLiteral("Évènement %1").arg(i));
                r.part0 = QStringLiteral("Ce qui arriva en %1").arg(-500 + 40 * i);
                w.addDocument(r);
                outside::ChronoRecord c;
                c.docId = id;
                c.year = -500 + 40 * i;
                // Only even events get a month and day, so the base mixes full dates with
                // year-only ones. For example, i = 2 gives year -420, month 3, day 3; the modulos
                // keep months in 1..12 and days in 1..28.
                if (i % 2 == 0) {
                    c.month = 1 + i % 12;
                    c.day = 1 + i % 28;
                }
                w.addChronoEvent(c);
            }
            // The first event opens its article of type 19 (after one of type 17); the
            // second links an article of type 17 only; the third links nothing.
            w.addLink(FirstEvent, Volcano);
            w.addLink(FirstEvent, Battle);
            w.addLink(FirstEvent, Poem);
            w.addLink(FirstEvent + 1, Volcano);
            // Volcano links 205 before 203, so the first linked event differs from the earliest
            // one. The Chronologie button test relies on this.
            w.addLink(Volcano, FirstEvent + 5);
            w.addLink(Volcano, FirstEvent + 3);
            w.addLink(Volcano, Battle);
            w.addLink(Lonely, Battle);

            w.addDocument(outside::DocumentRecord::of(Categories, 35, QStringLiteral("Filtres")));
            // The document of type 35 becomes the root of the filter tree, and its children become
            // the six filter menus.
            w.setKindTree(35, Categories);
            const QStringList categories = {QStringLiteral("Guerres et batailles"),
                                            QStringLiteral("Séismes"),
                                            QStringLiteral("Arts"),
                                            QStringLiteral("Sciences"),
                                            QStringLiteral("Religions"),
                                            QStringLiteral("Techniques")};
            const QStringList keywords = {QStringLiteral("Guerre de Cent Ans"),
                                          QStringLiteral("Révolution"),
                                          QStringLiteral("Volcans"),
                                          QStringLiteral("Peinture"),
                                          QStringLiteral("Astronomie"),
                                          QStringLiteral("Conciles"),
                                          QStringLiteral("Inventions")};
            w.addDocument(outside::DocumentRecord::of(Keywords, 36, QStringLiteral("Mots")));
            w.setRootDocument(36, Keywords);
            // All seven keywords hang under Keywords, which feeds the keyword box; the categories
            // below take them as children too.
            for (int k = 0; k < keywords.size(); ++k) {
                w.addDocument(outside::DocumentRecord::of(HundredYears + k, 30, keywords[k]));
                w.addChild(Keywords, HundredYears + k);
            }
            for (int c = 0; c < categories.size(); ++c) {
                w.addDocument(outside::DocumentRecord::of(Wars + c, 34, categories[c]));
                w.addChild(Categories, Wars + c);
            }
            // Wars gets two keyword children, so its menu has three rows: both keywords, then the
            // whole-category row.
            w.addChild(Wars, HundredYears);
            w.addChild(Wars, Revolution);
            // Category c (from 1) gets keyword HundredYears + 1 + c. For example, Quakes (c = 1)
            // gets Volcanoes (72), and Techniques (c = 5) gets Inventions (76).
            for (int c = 1; c < categories.size(); ++c)
                w.addChild(Wars + c, HundredYears + 1 + c);
            // Out of date order on purpose: the events window keeps the link order.
            for (qint32 e : {207, 203, 205})
                w.addLink(HundredYears, e);
            // The apply test expects this article to be absent from the events window, which lists
            // events only.
            w.addLink(HundredYears, Battle);
            for (qint32 e : {210, 211})
                w.addLink(Revolution, e);
            // The category links its own events directly, not through its keywords.
            for (qint32 e : {203, 205, 207, 210, 211})
                w.addLink(Wars, e);
            w.addLink(Wars, Battle);
            for (qint32 e : {212, 213})
                w.addLink(Volcanoes, e);
            // Keywords 73, 74 and 75 link events 221, 222 and 223. The loop stops before
            // Inventions, which keeps it without links.
            for (qint32 k = Volcanoes + 1; k < Inventions; ++k)
                w.addLink(k, 220 + k - Volcanoes);
            w.finish();
        }
        // open() reports trouble through ASSERTs, which return only from the helper; the
        // HasFatalFailure check stops SetUp here instead.
        open(root.filePath(QStringLiteral("tlm")));
        if (HasFatalFailure())
            return;
        main->qzChrono->Init();
        showWindow();
        if (HasFatalFailure())
            return;
        // events() reads m_secondWnd, which these secondary windows provide before any filter can
        // open the events window.
        mainwindow_test::addSecondaryWindows(main);
        showPage();
    }
    void TearDown() override {
        InitialisedMainWindow::TearDown();
        // Clearing the user settings after the base teardown keeps state saved by one test from
        // reaching the next.
        core_test::userSettings().clear();
    }

    void showPage() {
        main->showDocument(g_ContentBase->GetDocument(Page));
        // Every case that starts from showPage relies on the page being current and the timeline
        // being shown.
        ASSERT_EQ(main->DocumentID(), Page);
        ASSERT_TRUE(main->qzChrono->isVisible());
    }
    QString title() const { return main->lblTitle->Caption(); }
    frmSecond* events() const { return main->m_secondWnd.data(); }
    // The tests use six menus, indices 0..5, matching the six categories.
    tlmDynMenu* menu(int i) const { return main->ppChronoFilter[static_cast<size_t>(i)]; }
    tlmSimpleButton* button(int i) const { return main->cmdChronoFilter[static_cast<size_t>(i)]; }
    // Each entry is the current row of menu i in order, and -1 means no row is marked. For
    // example, {1, -1, -1, -1, -1, -1} means row 1 of the first menu.
    QList<qint32> marks() const {
        QList<qint32> m;
        for (tlmDynMenu* p : main->ppChronoFilter)
            m << p->CurrentIndex();
        return m;
    }
    // Clicks row `row` of filter menu i, opened by its button, as the reader does.
    void chooseRow(int i, int row) {
        mainwindow_test::chooseMenuRow(main, button(i), menu(i), row);
    }
    // A double click of the mouse, moved onto the button first, as the reader's hand does.
    void doubleClick(QWidget* target) {
        // The events go to the main window's handle, so the button's centre is mapped into the
        // main window's coordinates.
        const QPoint at = target->mapTo(main, target->rect().center());
        QTest::mouseMove(main->windowHandle(), at);
        QTest::mouseDClick(main->windowHandle(), Qt::LeftButton, {}, at);
    }
    // The timeline's posted reports reach the window.
    static void letEventsRun() {
        // Each pass delivers what is queued so far; repeating lets reports posted while handling
        // earlier ones arrive too.
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }

    // Holds tlm/ for the base and movie/ for the timeline strip test, and is removed with the
    // fixture.
    QTemporaryDir root;
};

TEST_F(ChronoPageTest, TheFilterMenusHoldTheCategoriesKeywordsAndTheWholeCategoryRow) {
    // What the handlers rely on: the rows' values are the documents to filter on.
    ASSERT_EQ(button(0)->Caption(), QStringLiteral("Guerres et batailles"));
    // The third row exists only because Wars has two keywords, and its value is the category
    // itself.
    ASSERT_EQ(menu(0)->count(), 3);
    EXPECT_EQ(menu(0)->Value(0), HundredYears);
    EXPECT_EQ(menu(0)->Value(2), Wars);
    EXPECT_EQ(menu(1)->count(), 1);
    // Quakes has a single keyword, so its menu has no whole-category row.
    EXPECT_EQ(menu(1)->Value(0), Volcanoes);
}

struct ApplyCase {
    const char* name;
    qint32 before; // a filter applied first, 0 for none
    qint32 docId;
    const char* title;
    bool windowShown;
    const char* windowTitle; // the events window's document
    QList<qint32> windowRows;
};

TEST_F(ChronoPageTest, ApplyingAFilterDocument) {
    // This is link order (207, 203, 205), not date order, and it appears both directly and as the
    // unknown case's leftover.
    const QList<qint32> hundredYears = {207, 203, 205};
    const ApplyCase cases[] = {
        {"a keyword: its entries in link order, its articles left out", 0, HundredYears,
         "Chronologie - Guerre de Cent Ans", true, "Guerre de Cent Ans", hundredYears},
        {"a category: its own entries",
         0,
         Wars,
         "Chronologie - Guerres et batailles",
         true,
         "Guerres et batailles",
         {203, 205, 207, 210, 211}},
        {"no links: the title, and its empty list in the open window",
         HundredYears,
         Inventions,
         "Chronologie - Inventions",
         true,
         "Inventions",
         {}},
        {"no links and no window before", 0, Inventions, "Chronologie - Inventions", false, "", {}},
        {"unknown: neither title nor window", HundredYears, Unknown,
         "Chronologie - Guerre de Cent Ans", true, "Guerre de Cent Ans", hundredYears},
        {"unknown, nothing before", 0, Unknown, "Chronologie", false, "", {}},
    };
    // Each case first cancels and hides the window, and asserts that stop is disabled, so no case
    // inherits another's filter.
    for (const ApplyCase& c : cases) {
        SCOPED_TRACE(c.name);
        main->parts().chrono.cmdChronoStopFilter_Click();
        if (events()->isVisible())
            events()->hideForm();
        ASSERT_FALSE(main->cmdChronoStopFilter->Enabled());
        if (c.before)
            main->parts().chrono.ApplyChronoFilter(c.before);

        main->parts().chrono.ApplyChronoFilter(c.docId);
        // For every case the timeline takes the requested id and stop becomes enabled, even for
        // Unknown. Only the title and the window keep what the earlier filter left.
        EXPECT_EQ(main->qzChrono->FilterID(), c.docId);
        EXPECT_TRUE(main->cmdChronoStopFilter->Enabled());
        EXPECT_EQ(title(), QString::fromUtf8(c.title));
        EXPECT_EQ(events()->isVisible(), c.windowShown);
        if (c.windowShown) {
            EXPECT_EQ(events()->WindowType(), frmSecond::kEvents);
            EXPECT_EQ(events()->Title(), QString::fromUtf8(c.windowTitle));
            EXPECT_EQ(idsOf(events()->List()), c.windowRows);
            // The row count matches the expected ids, and no row is selected (listIndex -1) after
            // a filter.
            EXPECT_EQ(events()->tlist->listCount(), c.windowRows.size());
            EXPECT_EQ(events()->tlist->listIndex(), -1);
        }
    }
}

TEST_F(ChronoPageTest, AMenuRowMarksItsMenuOnlyAndAKeywordMarksNone) {
    // The box shows a prompt while unused; choosing a menu row puts the prompt back over the typed
    // "Peint".
    QLineEdit* box = main->aclKeywords->textBox();
    const QString prompt = box->text();
    ASSERT_FALSE(prompt.isEmpty());
    // Marking row 0 of menu 3 beforehand shows that choosing in menu 0 clears the other menus'
    // marks.
    menu(3)->setCurrentIndex(0);
    QTest::keyClicks(box, QStringLiteral("Peint"));

    chooseRow(0, 1);
    EXPECT_EQ(marks(), (QList<qint32>{1, -1, -1, -1, -1, -1}));
    EXPECT_EQ(box->text(), prompt);
    EXPECT_EQ(main->qzChrono->FilterID(), Revolution);
    EXPECT_EQ(title(), QStringLiteral("Chronologie - Révolution"));

    // The last row filters on the whole category.
    chooseRow(0, 2);
    // Row 2 is the whole-category row, so the filter becomes Wars itself.
    EXPECT_EQ(marks(), (QList<qint32>{2, -1, -1, -1, -1, -1}));
    EXPECT_EQ(main->qzChrono->FilterID(), Wars);

    chooseRow(1, 0);
    EXPECT_EQ(marks(), (QList<qint32>{-1, 0, -1, -1, -1, -1}));
    EXPECT_EQ(main->qzChrono->FilterID(), Volcanoes);

    box->setFocus();
    // Selecting all makes the typed text replace whatever the box holds before Return picks the
    // entry.
    box->selectAll();
    QTest::keyClicks(box, QStringLiteral("Guerre"));
    QTest::keyClick(box, Qt::Key_Return);
    // A keyword from the box leaves every menu unmarked, even the one that lists this keyword.
    EXPECT_EQ(marks(), (QList<qint32>{-1, -1, -1, -1, -1, -1}));
    EXPECT_EQ(main->qzChrono->FilterID(), HundredYears);
    EXPECT_EQ(title(), QStringLiteral("Chronologie - Guerre de Cent Ans"));
    EXPECT_TRUE(main->cmdChronoStopFilter->Enabled());
}

TEST_F(ChronoPageTest, CancellingShowsEveryEventAndHidesOnlyTheEntriesWindow) {
    chooseRow(0, 0);
    // The events window appears only after the timeline's posted reports are handled.
    letEventsRun();
    ASSERT_TRUE(events()->isVisible());
    QLineEdit* box = main->aclKeywords->textBox();
    // The reset text is compared with caption(), which the box shows again after a cancel.
    const QString prompt = main->aclKeywords->caption();
    QTest::keyClicks(box, QStringLiteral("Vol"));

    ASSERT_TRUE(main->cmdChronoStopFilter->CallClick());
    EXPECT_EQ(main->qzChrono->FilterID(), -1);
    EXPECT_FALSE(main->cmdChronoStopFilter->Enabled());
    // Both page buttons stay disabled until the timeline reports on the unfiltered chronology.
    EXPECT_FALSE(main->cmdChronoNext->Enabled());
    EXPECT_FALSE(main->cmdChronoPrevious->Enabled());
    EXPECT_EQ(title(), QStringLiteral("Chronologie"));
    EXPECT_EQ(marks(), (QList<qint32>{-1, -1, -1, -1, -1, -1}));
    EXPECT_EQ(box->text(), prompt);
    EXPECT_FALSE(events()->isVisible());

    // The whole chronology pages again once the timeline has reported.
    letEventsRun();
    // After the report, the view is back at the first page, so only Next is enabled.
    EXPECT_TRUE(main->cmdChronoNext->Enabled());
    EXPECT_FALSE(main->cmdChronoPrevious->Enabled());

    // A list of another kind stays open.
    main->parts().chrono.ApplyChronoFilter(HundredYears);
    const auto battle = g_ContentBase->GetDocument(Battle);
    qint32 none = -1;
    // The window now shows a list of kind kMedia, which a cancel leaves open; only a kEvents
    // window is hidden.
    events()->DisplayList(battle->Links(), battle, frmSecond::kMedia, none);
    events()->showForm();
    ASSERT_EQ(events()->WindowType(), frmSecond::kMedia);
    main->parts().chrono.cmdChronoStopFilter_Click();
    EXPECT_TRUE(events()->isVisible());
}

struct WalkCase {
    const char* name;
    QSet<int> enabled;
    int open;
    bool right;
    // An empty enabled set means no filter button is enabled.
    int expected; // the menu open afterwards, -1 none
};

TEST_F(ChronoPageTest, LeftAndRightPassToTheNextEnabledMenuAndStopWhenNoneIs) {
    const QSet<int> all = {0, 1, 2, 3, 4, 5};
    const WalkCase cases[] = {
        {"all, right", all, 2, true, 3},
        {"all, left", all, 2, false, 1},
        {"all, right from the last wraps", all, 5, true, 0},
        {"all, left from the first wraps", all, 0, false, 5},
        {"only the open one, right", {2}, 2, true, 2},
        {"only the open one, left", {2}, 2, false, 2},
        {"0, 2, 5: right skips", {0, 2, 5}, 2, true, 5},
        {"0, 2, 5: left skips", {0, 2, 5}, 2, false, 0},
        {"0, 2, 5: right from 5 wraps", {0, 2, 5}, 5, true, 0},
        {"0, 2, 5: left from 0 wraps", {0, 2, 5}, 0, false, 5},
        {"none, right", {}, 2, true, -1},
        {"none, left", {}, 2, false, -1},
    };
    for (const WalkCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The enabled state of the buttons decides which menus the walk may reach; all menus start
        // hidden before one is opened.
        for (int i = 0; i < 6; ++i) {
            menu(i)->hide();
            button(i)->setEnabled(c.enabled.contains(i));
        }
        menu(c.open)->show();
        // Emitting the signal directly tests the walk without keyboard input. For example, with
        // {0, 2, 5} and menu 2 open, right skips 3 and 4 and opens 5.
        emit menu(c.open)->ChangeMenu(c.right);
        // When no button is enabled, even the menu that was open ends hidden.
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(menu(i)->isVisible(), i == c.expected) << "menu " << i;
    }
}

TEST_F(ChronoPageTest, PageButtonsStepTheTimelineAndADoubleClickStepsTwice) {
    letEventsRun();
    ASSERT_TRUE(main->cmdChronoNext->Enabled());
    ASSERT_FALSE(main->cmdChronoPrevious->Enabled());
    // Where two steps lead, as the timeline itself counts them.
    main->qzChrono->Next();
    main->qzChrono->Next();
    const qint32 twoPages = main->qzChrono->FirstVisible();
    // Two steps must reach past one page, or the double click could not be told apart from a
    // single one.
    ASSERT_GT(twoPages, main->qzChrono->PageSize());
    main->qzChrono->setGoToIndex(0);
    letEventsRun();

    ASSERT_TRUE(main->cmdChronoNext->CallClick());
    // One click of the button moves exactly one page.
    EXPECT_EQ(main->qzChrono->FirstVisible(), main->qzChrono->PageSize());
    letEventsRun();
    // Previous becomes enabled only after the timeline reports its new position.
    EXPECT_TRUE(main->cmdChronoPrevious->Enabled());
    ASSERT_TRUE(main->cmdChronoPrevious->CallClick());
    EXPECT_EQ(main->qzChrono->FirstVisible(), 0);
    letEventsRun();
    EXPECT_FALSE(main->cmdChronoPrevious->Enabled());

    doubleClick(main->cmdChronoNext);
    // A double click counts as two steps, so it lands where two calls of Next led.
    EXPECT_EQ(main->qzChrono->FirstVisible(), twoPages);
    letEventsRun();
    doubleClick(main->cmdChronoPrevious);
    EXPECT_EQ(main->qzChrono->FirstVisible(), 0);
}

TEST_F(ChronoPageTest, AnEventPickedOpensItsFirstArticleOfType18Or19) {
    struct Case {
        const char* name;
        qint32 id;
        qint32 shown;                 // the document shown afterwards
        std::optional<qint32> marked; // none: the mark stays where it was
        int reports;
    };
    const Case cases[] = {
        {"an article of 17 only", FirstEvent + 1, Page, std::nullopt, 0},
        {"no links", FirstEvent + 2, Page, std::nullopt, 0},
        {"no such document: reported once", Unknown, Page, std::nullopt, 1},
        {"articles of 17, 19 and 18: the one of 19", FirstEvent, Battle, FirstEvent, 0},
    };
    // A mark is set first so the cases can show that it stays where it was.
    main->qzChrono->SelectEvent(FirstEvent + 7);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The page is shown again for each case, because the last case opens Battle.
        showPage();
        const qint32 before = main->qzChrono->selectedEvent();
        // The log is created per case, so it counts only that case's reports and resets the sink
        // when the iteration ends.
        ReportedErrors log;
        emit main->qzChrono->EventClicked(c.id);
        EXPECT_EQ(main->DocumentID(), c.shown);
        // When nothing opens, the mark must equal whatever it was before the click.
        EXPECT_EQ(main->qzChrono->selectedEvent(), c.marked.value_or(before));
        EXPECT_EQ(log.errors.size(), c.reports);
    }
}

TEST_F(ChronoPageTest, TheYearInViewGoesToTheTimelineStripShownOrNot) {
    // A movie of two frames, stopped: the handler's Play shows.
    QDir(root.path()).mkpath(QStringLiteral("movie"));
    // The strip plays a JSON movie that lists image files relative to its own directory; two PNG
    // frames are written first.
    QJsonArray frames;
    for (int i = 0; i < 2; ++i) {
        const QString name = root.filePath(QStringLiteral("movie/f%1.png").arg(i));
        QImage img(20, 10, QImage::Format_RGB32);
        img.fill(i ? Qt::blue : Qt::green);
        ASSERT_TRUE(img.save(name));
        frames.append(QJsonObject{{"image", QStringLiteral("f%1.png").arg(i)}});
    }
    const QString movie = root.filePath(QStringLiteral("movie/tl.qzm"));
    QFile f(movie);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QJsonDocument(QJsonObject{{"format", "talmora-movie/1"},
                                      {"width", 20},
                                      {"height", 10},
                                      {"rate", 1},
                                      {"loop", false},
                                      {"frames", frames}})
                .toJson());
    f.close();
    main->swfTL->setMovie(movie);
    // A count of 2 confirms the movie and both frames were loaded before any case runs.
    ASSERT_EQ(main->swfTL->TotalFrames(), 2);

    const struct {
        double date;
        const char* text;
        bool visible;
    } cases[] = {
        {-52, "-52", false}, {1789, "1789", true}, {0, "0", false}, {1515.5, "1515.5", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        main->swfTL->setVisible(c.visible);
        // Stopping first means Playing() afterwards can only come from the handler, whether or not
        // the strip is visible.
        main->swfTL->Stop();
        ASSERT_FALSE(main->swfTL->Playing());
        emit main->qzChrono->DateChanged(c.date);
        EXPECT_EQ(main->swfTL->GetVariable(QStringLiteral("/:date")), QString::fromUtf8(c.text));
        EXPECT_TRUE(main->swfTL->Playing());
    }
}

TEST_F(ChronoPageTest, TheChronologieButtonLeadsToTheDocumentsFirstEntry) {
    main->showDocument(g_ContentBase->GetDocument(Volcano));
    ASSERT_EQ(main->DocumentID(), Volcano);
    ASSERT_TRUE(mainwindow_test::ownVisible(main->cmdChronologie));
    ASSERT_TRUE(main->cmdChronologie->CallClick());
    EXPECT_EQ(main->DocumentID(), Page);
    // Volcano links 205 before 203, so the first entry in link order, 205, is selected rather than
    // the earlier date.
    EXPECT_EQ(main->qzChrono->selectedEvent(), FirstEvent + 5);
    EXPECT_TRUE(main->qzChrono->isVisible());

    main->showDocument(g_ContentBase->GetDocument(Lonely));
    ASSERT_EQ(main->DocumentID(), Lonely);
    // Lonely links no event, so the click leaves its document shown and the earlier selection of
    // 205 in place.
    main->parts().chrono.cmdChronologie_Click();
    EXPECT_EQ(main->DocumentID(), Lonely);
    EXPECT_EQ(main->qzChrono->selectedEvent(), FirstEvent + 5);
}

} // namespace
