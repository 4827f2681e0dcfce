// The almanac's day: a day's chronology entries by year, the default day from the clock,
// and the day served instead of an empty one.
#include "smallbase.h"

#include "host/services.h"
#include "outside/library/library.h"

#include <QDate>
#include <gtest/gtest.h>

using namespace outside;
using smallbase::codeOf;

namespace {

struct Entry {
    qint32 id;
    int year;
    std::optional<int> month, day;
    int seq;
};

// Entries on 1 January, 28 and 29 February, 14 July (two years, written out of order) and
// 31 December, a year-only entry and one known to the month only.
const Entry kCalendar[] = {
    {100, 1790, 7, 14, 0},  {101, 1789, 7, 14, 1},  {102, 1789, 7, 14, 0},
    {103, 2000, 1, 1, 0},   {104, 1900, 2, 28, 0},  {105, 1904, 2, 29, 0},
    {106, 1999, 12, 31, 0}, {107, 1515, {}, {}, 0}, {108, 1600, 3, {}, 0},
};
// Only 14 July: every other day walks round the year to it.
const Entry kOneDay[] = {{100, 1789, 7, 14, 0}, {101, 1515, {}, {}, 0}};
// No entry dated to the day.
const Entry kYearsOnly[] = {{100, 1515, {}, {}, 0}, {101, -52, {}, {}, 0}};

template <size_t N>
std::unique_ptr<ContentBase> baseOf(const QTemporaryDir& dir, const Entry (&entries)[N]) {
    {
        BaseWriter w(dir.path() + "/talmora.db");
        w.addDocument(DocumentRecord::of(0, 0, "Accueil"));
        w.addDocument(DocumentRecord::of(50, 29, "Chronologie"));
        w.setRootDocument(29, 50);
        for (const Entry& e : entries) {
            DocumentRecord r = DocumentRecord::of(e.id, 29, QStringLiteral("%1").arg(e.year));
            r.part0 = QStringLiteral("Évènement %1").arg(e.id);
            r.value0 = e.year;
            w.addDocument(r);
            w.addChronoEvent(
                {.docId = e.id, .year = e.year, .month = e.month, .day = e.day, .seq = e.seq});
        }
        w.finish();
    }
    return std::make_unique<ContentBase>(dir.path());
}

QVector<qint32> idsOf(const EphemerisDay& day) {
    return day.Ids();
}

class Ephemeris : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        m_base = baseOf(m_dir, kCalendar);
    }
    void today(int month, int day) {
        m_clock.setNow(QDateTime(QDate(2004, month, day), QTime(9, 0))); // a leap year
    }
    QTemporaryDir m_dir;
    std::unique_ptr<ContentBase> m_base;
    host::ManualClock m_clock;
    host::ServiceOverride<host::Clock> m_useClock{m_clock};
};

} // namespace

TEST_F(Ephemeris, ADayGivesItsEntriesByYearThenOrder) {
    auto day = m_base->GetEphemerisDay();
    EXPECT_EQ(day->Count(), 0);
    day->SetDate(14, 7);
    EXPECT_EQ(idsOf(*day), (QVector<qint32>{102, 101, 100}));
    EXPECT_EQ(day->Day(), 14);
    EXPECT_EQ(day->Month(), 7);
    EXPECT_EQ(day->Item(0)->Value(0), 1789);
    EXPECT_EQ(day->ItemTextPart(2, 0), QStringLiteral("Évènement 100"));
    // Another day replaces the entries.
    day->SetDate(29, 2);
    EXPECT_EQ(idsOf(*day), QVector<qint32>{105});
    EXPECT_EQ(day->Day(), 29);
    EXPECT_EQ(day->Month(), 2);
}

TEST_F(Ephemeris, AnImpossibleDateRaises103AndKeepsTheDay) {
    auto day = m_base->GetEphemerisDay();
    day->SetDate(14, 7);
    const struct {
        qint16 day, month;
    } cases[] = {{30, 2}, {31, 4}, {5, -1}, {-1, 5}, {0, 1}, {32, 1}, {1, 13}, {1, 0}, {-2, -2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.day << "/" << c.month);
        EXPECT_EQ(codeOf([&] { day->SetDate(c.day, c.month); }), code::InvalidArgument);
        EXPECT_EQ(day->Day(), 14);
        EXPECT_EQ(day->Month(), 7);
        EXPECT_EQ(day->Count(), 3);
    }
}

// The default day: today from the clock when it has entries, else the next day that has
// some, round the end of the year when needed.
TEST_F(Ephemeris, TheDefaultDayIsTodayOrTheNextDayWithEntries) {
    QTemporaryDir oneDayDir;
    const auto oneDay = baseOf(oneDayDir, kOneDay);
    const struct {
        const char* what;
        ContentBase* base;
        int month, day;
        int servedMonth, servedDay;
    } cases[] = {
        {"today has entries", m_base.get(), 7, 14, 7, 14},
        {"29 February has entries", m_base.get(), 2, 29, 2, 29},
        {"the next day with entries", m_base.get(), 7, 15, 12, 31},
        {"next month", m_base.get(), 1, 2, 2, 28},
        {"round the end of the year", oneDay.get(), 11, 20, 7, 14},
        {"the only day", oneDay.get(), 7, 14, 7, 14},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        today(c.month, c.day);
        auto day = c.base->GetEphemerisDay();
        day->SetDate(-1, -1);
        EXPECT_EQ(day->Month(), c.servedMonth);
        EXPECT_EQ(day->Day(), c.servedDay);
        EXPECT_GT(day->Count(), 0);
    }
}

TEST_F(Ephemeris, ABaseWithoutDatedEntriesServesTheAskedDayEmpty) {
    QTemporaryDir dir;
    const auto years = baseOf(dir, kYearsOnly);
    auto day = years->GetEphemerisDay();
    today(3, 5);
    day->SetDate(-1, -1);
    EXPECT_EQ(day->Month(), 3);
    EXPECT_EQ(day->Day(), 5);
    EXPECT_EQ(day->Count(), 0);
    for (auto [d, m] : {std::pair{14, 7}, std::pair{13, 7}, std::pair{1, 1}}) {
        day->SetDate(static_cast<qint16>(d), static_cast<qint16>(m));
        EXPECT_EQ(day->Day(), d);
        EXPECT_EQ(day->Month(), m);
        EXPECT_EQ(day->Count(), 0);
    }
}

// An empty day is never served while the base has dated entries: the day just before the
// one served last steps back to the previous day with entries, any other goes forward.
TEST_F(Ephemeris, AnEmptyDayGivesTheNextDayWithEntriesOrThePreviousOneStepBack) {
    QTemporaryDir oneDayDir;
    const auto oneDay = baseOf(oneDayDir, kOneDay);
    const struct {
        const char* what;
        ContentBase* base;
        std::pair<int, int> servedFirst; // day, month
        std::pair<int, int> asked;
        std::pair<int, int> served;
    } cases[] = {
        {"a step back from 14 July", m_base.get(), {14, 7}, {13, 7}, {29, 2}},
        {"a step forward from 14 July", m_base.get(), {14, 7}, {15, 7}, {31, 12}},
        {"two days after 14 July", m_base.get(), {14, 7}, {16, 7}, {31, 12}},
        {"two days before 14 July", m_base.get(), {14, 7}, {12, 7}, {14, 7}},
        {"a step back from 28 February", m_base.get(), {28, 2}, {27, 2}, {1, 1}},
        {"a step back from 1 January", m_base.get(), {1, 1}, {31, 12}, {31, 12}},
        {"back round the year", oneDay.get(), {14, 7}, {13, 7}, {14, 7}},
        {"forward round the year", oneDay.get(), {14, 7}, {15, 7}, {14, 7}},
        {"a day with entries is itself", m_base.get(), {29, 2}, {28, 2}, {28, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto day = c.base->GetEphemerisDay();
        day->SetDate(static_cast<qint16>(c.servedFirst.first),
                     static_cast<qint16>(c.servedFirst.second));
        ASSERT_GT(day->Count(), 0);
        day->SetDate(static_cast<qint16>(c.asked.first), static_cast<qint16>(c.asked.second));
        EXPECT_EQ(day->Day(), c.served.first);
        EXPECT_EQ(day->Month(), c.served.second);
        EXPECT_GT(day->Count(), 0);
    }
}

// The right click of the almanac steps back one day at a time from a day served by a
// forward step: from 31 December back to 29 February, then on to 28 February.
TEST_F(Ephemeris, SteppingBackDayByDayVisitsEveryDayWithEntries) {
    auto day = m_base->GetEphemerisDay();
    day->SetDate(31, 12);
    QList<std::pair<int, int>> visited{{day->Day(), day->Month()}};
    for (int i = 0; i < 6; ++i) {
        const QDate before = QDate(2000, day->Month(), day->Day()).addDays(-1);
        const QDate asked = before.year() == 2000 ? before : QDate(2000, 12, 31);
        day->SetDate(static_cast<qint16>(asked.day()), static_cast<qint16>(asked.month()));
        visited.append({day->Day(), day->Month()});
    }
    EXPECT_EQ(visited, (QList<std::pair<int, int>>{
                           {31, 12}, {14, 7}, {29, 2}, {28, 2}, {1, 1}, {31, 12}, {14, 7}}));
}
