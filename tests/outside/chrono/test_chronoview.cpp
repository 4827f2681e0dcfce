// The chronology control over a small base of twelve events: their order, paging and the
// availability reports, filters, the year and index in view, the marked event, the year
// reports, clicks and drawing.
#include "../library/smallbase.h"

#include "host/colors.h"
#include "outside/chrono/chronoview.h"
#include "outside/library/library.h"
#include "support/testing.h"

#include <QSignalSpy>
#include <QTest>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

using namespace outside;
using smallbase::codeOf;

namespace {

enum : qint32 {
    ChronoPage = 50,
    Article = 60,  // type 18, linked by the keyword: no event
    Keyword = 70,  // four events, the article and the chronology page
    Keyword2 = 71, // two events, one shared with Keyword
    NoLinks = 72,
    Category = 73, // links the events of both keywords, in no particular order
    ArticleOnly = 74,
};

struct Event {
    qint32 id;
    int year;
    std::optional<int> month, day;
    int seq;
    const char* title;
};

// Written out of date order; the year-only 1515 carries a higher seq than the dated one.
const Event kEvents[] = {
    {111, 2000, 1, 1, 0, "1er janvier 2000"},   {104, 1789, 7, 14, 1, "14 juillet 1789"},
    {100, -52, {}, {}, 0, "52 av. J.-C."},      {109, 1945, 5, 8, 0, "8 mai 1945"},
    {103, 1515, 9, 13, 0, "13 septembre 1515"}, {105, 1789, 7, 14, 0, "14 juillet 1789"},
    {101, 1429, 5, 8, 0, "8 mai 1429"},         {102, 1515, {}, {}, 5, "1515"},
    {106, 1789, 8, 4, 0, "4 août 1789"},        {107, 1848, 2, 24, 0, "24 février 1848"},
    {110, 1969, 7, 21, 0, "21 juillet 1969"},   {108, 1914, 8, 3, 0, "3 août 1914"},
};
// Date order.
const QList<qint32> kOrder = {100, 101, 102, 103, 105, 104, 106, 107, 108, 109, 110, 111};

void buildBase(const QString& dir) {
    BaseWriter w(dir + "/talmora.db");
    w.addDocument(DocumentRecord::of(0, 0, "Accueil"));
    w.addDocument(DocumentRecord::of(ChronoPage, 29, "Chronologie"));
    w.setRootDocument(29, ChronoPage);
    w.addDocument(DocumentRecord::of(Article, 18, "Prise de la Bastille"));
    for (const Event& e : kEvents) {
        DocumentRecord r = DocumentRecord::of(e.id, 29, QString::fromUtf8(e.title));
        r.part0 = QStringLiteral("Évènement %1").arg(e.id);
        r.value0 = e.year;
        w.addDocument(r);
        w.addChronoEvent(
            {.docId = e.id, .year = e.year, .month = e.month, .day = e.day, .seq = e.seq});
    }
    w.addDocument(DocumentRecord::of(Keyword, 30, "Révolutions"));
    w.addDocument(DocumentRecord::of(Keyword2, 30, "Guerres"));
    w.addDocument(DocumentRecord::of(NoLinks, 30, "Inventions"));
    w.addDocument(DocumentRecord::of(Category, 30, "Politique"));
    w.addDocument(DocumentRecord::of(ArticleOnly, 30, "Articles"));
    for (qint32 id : std::initializer_list<qint32>{107, Article, 104, ChronoPage, 105, 106})
        w.addLink(Keyword, id);
    for (qint32 id : {108, 106})
        w.addLink(Keyword2, id);
    for (qint32 id : {108, 106, 107, 104, 105, 106})
        w.addLink(Category, id);
    w.addLink(ArticleOnly, Article);
    w.finish();
}

// Events per page: 6 up to 979 pixels wide, one more for every 140.
constexpr int kSixWide = 840;

class Chrono : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        buildBase(m_dir.path());
        m_base = std::make_shared<ContentBase>(m_dir.path());
        view.resize(kSixWide, 200);
        view.setContentBase(m_base);
        view.Init();
        settle();
    }
    // Lets the posted reports run.
    static void settle() { QCoreApplication::processEvents(); }

    QTemporaryDir m_dir;
    std::shared_ptr<ContentBase> m_base;
    ChronoView view;
};

QList<qint32> firstOf(const QList<qint32>& ids, int n) {
    return ids.mid(0, n);
}

} // namespace

TEST_F(Chrono, EventsComeByDateTheYearOnlyOneFirstInItsYear) {
    EXPECT_EQ(view.Count(), 12);
    EXPECT_EQ(view.PageSize(), 6);
    EXPECT_EQ(view.visibleEvents(), firstOf(kOrder, 6));
    view.Next();
    EXPECT_EQ(view.visibleEvents(), kOrder.mid(6));
    EXPECT_DOUBLE_EQ(view.CurrentDate(), 1789);
}

TEST_F(Chrono, ThePageFollowsTheWidthButNeverHoldsFewerThanSix) {
    for (auto [width, page] : {std::pair{100, 6}, std::pair{979, 6}, std::pair{980, 7},
                               std::pair{1400, 10}, std::pair{2000, 14}}) {
        view.resize(width, 200);
        EXPECT_EQ(view.PageSize(), page) << width;
        EXPECT_EQ(view.visibleEvents().size(), std::min(page, 12)) << width;
    }
}

// Each change of view is reported after the call, once the events run, with the state
// then: never inside the call.
TEST_F(Chrono, AvailabilityIsReportedOnceEventsRun) {
    const struct {
        const char* what;
        qint32 filter;
        int width;
        qint32 index;
        qint32 first;
        bool previous, next;
    } cases[] = {
        {"first page of twelve", -1, kSixWide, 0, 0, false, true},
        {"last page of twelve", -1, kSixWide, 6, 6, true, false},
        {"one event in", -1, kSixWide, 1, 1, true, true},
        {"the last six but one", -1, kSixWide, 5, 5, true, true},
        {"beyond the end: the last event", -1, kSixWide, 99, 11, true, false},
        {"before the start", -1, kSixWide, -4, 0, false, true},
        {"all on one page", -1, 1680, 0, 0, false, false},
        {"a filter of four", Keyword, kSixWide, 0, 0, false, false},
        {"a filter of four, from its third", Keyword, kSixWide, 2, 2, true, false},
        {"an empty filter", NoLinks, kSixWide, 3, 0, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        view.resize(c.width, 200);
        view.SetFilter(c.filter);
        settle();
        QSignalSpy previous(&view, &ChronoView::PreviousAvailable);
        QSignalSpy next(&view, &ChronoView::NextAvailable);
        view.setGoToIndex(c.index);
        EXPECT_EQ(view.FirstVisible(), c.first);
        EXPECT_EQ(view.GoToIndex(), c.first);
        EXPECT_EQ(previous.count(), 0);
        EXPECT_EQ(next.count(), 0);
        settle();
        ASSERT_EQ(previous.count(), 1);
        ASSERT_EQ(next.count(), 1);
        EXPECT_EQ(previous[0][0].toBool(), c.previous);
        EXPECT_EQ(next[0][0].toBool(), c.next);
    }
}

TEST_F(Chrono, NextAndPreviousMoveAPageAndStopAtTheEnds) {
    QSignalSpy next(&view, &ChronoView::NextAvailable);
    view.Next();
    view.Next(); // already at the last page
    EXPECT_EQ(view.FirstVisible(), 6);
    view.Previous();
    view.Previous();
    EXPECT_EQ(view.FirstVisible(), 0);
    settle();
    // Four calls in one turn: one report.
    ASSERT_EQ(next.count(), 1);
    EXPECT_TRUE(next[0][0].toBool());
    view.setGoToIndex(3);
    view.Previous();
    EXPECT_EQ(view.FirstVisible(), 0);
}

// Cancelling a filter disables the page buttons at once; the report after it enables
// them again for the whole timeline.
TEST_F(Chrono, ClearingAFilterReportsTheWholeTimelineAfterwards) {
    view.SetFilter(Keyword);
    settle();
    QSignalSpy next(&view, &ChronoView::NextAvailable);
    QSignalSpy changed(&view, &ChronoView::FilterChanged);
    view.SetFilter(-1);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(next.count(), 0);
    settle();
    ASSERT_EQ(next.count(), 1);
    EXPECT_TRUE(next[0][0].toBool());
}

TEST_F(Chrono, AFilterShowsTheEventsItLinksInDateOrder) {
    const struct {
        const char* what;
        qint32 id;
        qint32 filterId;
        QList<qint32> events;
    } cases[] = {
        {"a keyword, its article and the page left out", Keyword, Keyword, {105, 104, 106, 107}},
        {"no filter", -1, -1, firstOf(kOrder, 6)},
        {"zero clears too", 0, -1, firstOf(kOrder, 6)},
        {"below zero", -7, -1, firstOf(kOrder, 6)},
        {"an id the base lacks", 9999, 9999, {}},
        {"a document without links", NoLinks, NoLinks, {}},
        {"links to no event", ArticleOnly, ArticleOnly, {}},
        {"an event itself: no links", 104, 104, {}},
        {"a category, each event once", Category, Category, {105, 104, 106, 107, 108}},
        {"another keyword", Keyword2, Keyword2, {106, 108}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        view.SetFilter(c.id);
        EXPECT_EQ(view.FilterID(), c.filterId);
        EXPECT_EQ(view.visibleEvents(), c.events);
        EXPECT_EQ(view.FirstVisible(), 0);
        EXPECT_EQ(view.Count(), c.filterId < 0 ? 12 : c.events.size());
    }
}

TEST_F(Chrono, TheYearBringsTheFirstEventOfThatYearOrLater) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        const char* what;
        double year;
        int code;
        qint32 first;
        double inView;
    } cases[] = {
        {"before the first", -3000, 0, 0, -52},
        {"exact", 1789, 0, 4, 1789},
        {"a year-only event opens its year", 1515, 0, 2, 1515},
        {"between two years", 1800, 0, 7, 1848},
        {"within a year", 1789.5, 0, 7, 1848},
        {"the last year", 2000, 0, 11, 2000},
        {"after the last: the last page", 2001, 0, 6, 1789},
        {"lowest", -32768, 0, 0, -52},
        {"highest", 32767, 0, 6, 1789},
        {"below the lowest", -32769, 103, 3, 1515},
        {"above the highest", 32768, 103, 3, 1515},
        {"not a number", nan, 103, 3, 1515},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        view.setGoToIndex(3);
        EXPECT_EQ(codeOf([&] { view.setCurrentDate(c.year); }), c.code);
        EXPECT_EQ(view.FirstVisible(), c.first);
        EXPECT_DOUBLE_EQ(view.CurrentDate(), c.inView);
    }
}

TEST_F(Chrono, TheYearOfAnEmptyViewIsTheOneAskedFor) {
    view.SetFilter(NoLinks);
    view.setCurrentDate(1789.5);
    EXPECT_DOUBLE_EQ(view.CurrentDate(), 1789.5);
    EXPECT_EQ(codeOf([&] { view.setCurrentDate(40000); }), 103);
    EXPECT_DOUBLE_EQ(view.CurrentDate(), 1789.5);
    // Under a filter the year is sought among its events only.
    view.SetFilter(Keyword);
    view.setCurrentDate(1800);
    EXPECT_EQ(view.visibleEvents(), QList<qint32>{107});
}

TEST_F(Chrono, TheMarkedEventComesIntoViewOnlyWhenOffThePage) {
    view.SelectEvent(105); // on the page: nothing moves
    EXPECT_EQ(view.selectedEvent(), 105);
    EXPECT_EQ(view.FirstVisible(), 0);
    view.SelectEvent(109); // off the page: the view starts there
    EXPECT_EQ(view.FirstVisible(), 9);
    EXPECT_EQ(view.visibleEvents(), kOrder.mid(9));
    view.SelectEvent(110); // on the page now
    EXPECT_EQ(view.FirstVisible(), 9);

    // Ids that are no event change nothing.
    for (qint32 id : std::initializer_list<qint32>{Article, ChronoPage, Keyword, 9999, -1}) {
        view.SelectEvent(id);
        EXPECT_EQ(view.selectedEvent(), 110) << id;
        EXPECT_EQ(view.FirstVisible(), 9) << id;
    }
}

TEST_F(Chrono, AnEventOutsideTheFilterIsOnlyMarkedUntilTheFilterGoes) {
    view.SetFilter(Keyword2);
    view.SelectEvent(108); // in the filter, on its page
    EXPECT_EQ(view.visibleEvents(), (QList<qint32>{106, 108}));
    view.SelectEvent(111); // outside the filter
    EXPECT_EQ(view.selectedEvent(), 111);
    EXPECT_EQ(view.visibleEvents(), (QList<qint32>{106, 108}));
    EXPECT_EQ(view.FirstVisible(), 0);
    // The whole timeline starts at the marked event.
    view.SetFilter(-1);
    EXPECT_EQ(view.FirstVisible(), 11);
    EXPECT_EQ(view.visibleEvents(), QList<qint32>{111});
    // A filter that holds it starts there too; one that does not, at its first.
    view.SelectEvent(106);
    view.SetFilter(Keyword);
    EXPECT_EQ(view.FirstVisible(), 2);
    view.SetFilter(NoLinks);
    EXPECT_EQ(view.FirstVisible(), 0);
    view.SelectEvent(109);
    view.SetFilter(Keyword);
    EXPECT_EQ(view.FirstVisible(), 0);
}

TEST_F(Chrono, DateChangedComesOnlyWithANewYear) {
    ChronoView fresh;
    fresh.resize(kSixWide, 200);
    fresh.setContentBase(m_base);
    QSignalSpy dates(&fresh, &ChronoView::DateChanged);
    auto years = [&] {
        settle();
        QList<double> out;
        for (const auto& args : dates)
            out << args[0].toDouble();
        dates.clear();
        return out;
    };
    fresh.Init();
    EXPECT_EQ(dates.count(), 0);
    EXPECT_EQ(years(), QList<double>{-52});
    fresh.setGoToIndex(1);
    EXPECT_EQ(years(), QList<double>{1429});
    fresh.setGoToIndex(1);
    EXPECT_EQ(years(), QList<double>{});
    fresh.setGoToIndex(4);
    EXPECT_EQ(years(), QList<double>{1789});
    fresh.setGoToIndex(5); // the same year
    EXPECT_EQ(years(), QList<double>{});
    // Changes within one turn: the year of the last one only.
    fresh.setGoToIndex(0);
    fresh.setGoToIndex(7);
    EXPECT_EQ(years(), QList<double>{1848});
    // An empty view reports no year; coming back to the same year reports none either.
    fresh.SetFilter(NoLinks);
    EXPECT_EQ(years(), QList<double>{});
    fresh.SetFilter(Keyword);
    fresh.SelectEvent(107);
    EXPECT_EQ(years(), QList<double>{1789});
    fresh.Next();
    EXPECT_EQ(years(), QList<double>{});
}

TEST_F(Chrono, AClickRaisesTheEventUnderIt) {
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    QSignalSpy clicked(&view, &ChronoView::EventClicked);
    const QList<qint32> ids = view.visibleEvents();
    for (qint32 id : {ids[0], ids[3], ids[5]}) {
        const QRect r = view.eventRect(id);
        ASSERT_FALSE(r.isEmpty()) << id;
        QTest::mouseClick(&view, Qt::LeftButton, {}, r.center());
    }
    ASSERT_EQ(clicked.count(), 3);
    EXPECT_EQ(clicked[0][0].value<qint32>(), ids[0]);
    EXPECT_EQ(clicked[1][0].value<qint32>(), ids[3]);
    EXPECT_EQ(clicked[2][0].value<qint32>(), ids[5]);
    clicked.clear();

    // Not in view: no rectangle.
    EXPECT_TRUE(view.eventRect(kOrder[8]).isEmpty());
    // Pressed on one event, released on another; the right button.
    QTest::mousePress(&view, Qt::LeftButton, {}, view.eventRect(ids[0]).center());
    QTest::mouseRelease(&view, Qt::LeftButton, {}, view.eventRect(ids[1]).center());
    QTest::mouseClick(&view, Qt::RightButton, {}, view.eventRect(ids[2]).center());
    // A free place of a short page.
    view.SetFilter(Keyword2);
    QTest::mouseClick(&view, Qt::LeftButton, {}, QPoint(kSixWide - 10, 100));
    EXPECT_EQ(clicked.count(), 0);
}

TEST_F(Chrono, ThePageIsDrawnOnWhiteTheMarkedEventSetOff) {
    view.SelectEvent(103);
    const QImage img = testing_support::grabImage(&view);
    const QRect marked = view.eventRect(103);
    const QRect other = view.eventRect(101);
    ASSERT_FALSE(marked.isEmpty());
    // A corner of each slot, away from its texts and the axis.
    const QPoint corner(2, view.height() - 3);
    EXPECT_EQ(img.pixelColor(marked.topLeft() + corner), host::toQColor(0xEFDED6));
    EXPECT_EQ(img.pixelColor(other.topLeft() + corner), host::toQColor(0xFFFFFF));
    // The axis crosses the page in the text colour.
    int ink = 0;
    for (int y = 0; y < view.height(); ++y)
        ink += img.pixelColor(other.left() + 2, y) == host::toQColor(0x7D4123);
    EXPECT_GT(ink, 0);
}

TEST_F(Chrono, AnEmptyTimelineSaysSo) {
    view.SetFilter(NoLinks);
    const QImage img = testing_support::grabImage(&view);
    // The words stand in the middle, nothing else is drawn.
    int inkMiddle = 0, inkElsewhere = 0;
    const QRect middle(view.width() / 4, view.height() / 3, view.width() / 2, view.height() / 3);
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (img.pixelColor(x, y) != host::toQColor(0xFFFFFF))
                ++(middle.contains(x, y) ? inkMiddle : inkElsewhere);
    EXPECT_GT(inkMiddle, 20);
    EXPECT_EQ(inkElsewhere, 0);
}

TEST(ChronoWithoutBase, IsAnEmptyTimelineThatNeverRaises) {
    ChronoView view;
    QSignalSpy next(&view, &ChronoView::NextAvailable);
    QSignalSpy dates(&view, &ChronoView::DateChanged);
    view.Init();
    view.Next();
    view.setGoToIndex(4);
    view.SetFilter(812);
    EXPECT_EQ(view.FilterID(), 812);
    EXPECT_EQ(view.Count(), 0);
    EXPECT_EQ(view.FirstVisible(), 0);
    EXPECT_TRUE(view.visibleEvents().isEmpty());
    view.setCurrentDate(1789);
    EXPECT_DOUBLE_EQ(view.CurrentDate(), 1789);
    QCoreApplication::processEvents();
    ASSERT_EQ(next.count(), 1);
    EXPECT_FALSE(next[0][0].toBool());
    EXPECT_EQ(dates.count(), 0);
}

// Events are read when first needed: a control given its base answers before Init.
TEST(ChronoBeforeInit, ReadsItsEventsWhenFirstAsked) {
    QTemporaryDir dir;
    buildBase(dir.path());
    ChronoView view;
    view.setContentBase(std::make_shared<ContentBase>(dir.path()));
    view.SelectEvent(108);
    EXPECT_EQ(view.selectedEvent(), 108);
    EXPECT_EQ(view.Count(), 12);
    EXPECT_EQ(view.visibleEvents().value(0), 108);
}
