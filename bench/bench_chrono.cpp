// The chronology control and the almanac day on the synthetic base (10,000 events for
// 50,000 articles). Prints one line per figure, "name: median unit".
//
//   bench_chrono [--base DIR]
//
// Init is timed on a base opened afresh each time (nothing read yet); the other figures on
// an initialised control, shown off screen at 1024 x 600, each paging step with the page's
// repaint.
#include "benchutil.h"

#include "host/services.h"
#include "outside/chrono/chronoview.h"
#include "outside/library/library.h"

#include <QRandomGenerator>
#include <cstdio>
#include <vector>

using namespace outside;

namespace {

const int kRounds = benchutil::rounds(200);

// The keyword of the keyword box with the most links: the synthetic base's big one.
qint32 biggestKeyword(ContentBase& base) {
    const auto keywords = base.GetDocument(base.RootDocumentId(36))->Children();
    qint32 best = -1, most = -1;
    for (qint32 i = 0; i < keywords->Count(); ++i) {
        const qint32 n = keywords->Item(i)->Links()->Count();
        if (n > most) {
            most = n;
            best = keywords->ItemID(i);
        }
    }
    return best;
}

void print(const char* name, const std::vector<double>& times) {
    std::printf("%s: %.3f ms\n", name, benchutil::median(times));
}

} // namespace

int main(int argc, char** argv) {
    benchutil::WindowBenchApplication app(argc, argv);
    const QString dir = benchutil::syntheticBaseFolder("bench_chrono");
    if (dir.isEmpty())
        return 1;

    {
        std::vector<double> init;
        for (int i = 0; i < benchutil::rounds(10); ++i) {
            auto fresh = std::make_shared<ContentBase>(dir);
            ChronoView view;
            view.setContentBase(fresh);
            init.push_back(benchutil::timeMs([&] { view.Init(); }));
        }
        print("chrono_init_cold", init);
    }

    auto base = std::make_shared<ContentBase>(dir);
    ChronoView view;
    view.resize(1024, 600);
    view.setContentBase(base);
    view.Init();
    view.show();
    QCoreApplication::processEvents();
    std::printf("chrono_events: %d\n", view.Count());

    std::vector<double> next, previous;
    for (int i = 0; i < kRounds; ++i) {
        next.push_back(benchutil::timeMs([&] {
            view.Next();
            view.repaint();
        }));
        QCoreApplication::processEvents();
    }
    for (int i = 0; i < kRounds; ++i) {
        previous.push_back(benchutil::timeMs([&] {
            view.Previous();
            view.repaint();
        }));
        QCoreApplication::processEvents();
    }
    print("chrono_next_with_repaint", next);
    print("chrono_previous_with_repaint", previous);

    const qint32 big = biggestKeyword(*base);
    std::vector<double> toBig, toAll;
    for (int i = 0; i < benchutil::rounds(50); ++i) {
        toBig.push_back(benchutil::timeMs([&] { view.SetFilter(big); }));
        QCoreApplication::processEvents();
        toAll.push_back(benchutil::timeMs([&] { view.SetFilter(-1); }));
        QCoreApplication::processEvents();
    }
    view.SetFilter(big);
    std::printf("chrono_big_keyword_events: %d\n", view.Count());
    view.SetFilter(-1);
    print("chrono_setfilter_big_keyword", toBig);
    print("chrono_setfilter_none", toAll);

    QRandomGenerator rng(5);
    std::vector<double> date, index;
    for (int i = 0; i < kRounds; ++i) {
        const double year = -3000 + static_cast<int>(rng.bounded(5001));
        date.push_back(benchutil::timeMs([&] {
            view.setCurrentDate(year);
            view.repaint();
        }));
        const qint32 n = static_cast<qint32>(rng.bounded(static_cast<quint32>(view.Count() + 1)));
        index.push_back(benchutil::timeMs([&] {
            view.setGoToIndex(n);
            view.repaint();
        }));
        QCoreApplication::processEvents();
    }
    print("chrono_currentdate_with_repaint", date);
    print("chrono_gotoindex_with_repaint", index);

    // The almanac: a day of the calendar, and the default day from the clock.
    auto day = base->GetEphemerisDay();
    std::printf("ephemeris_first_setdate: %.3f ms\n",
                benchutil::timeMs([&] { day->SetDate(14, 7); }));
    std::vector<double> aDay, defaultDay;
    for (int i = 0; i < kRounds; ++i) {
        const QDate d = QDate(2000, 1, 1).addDays(rng.bounded(366));
        aDay.push_back(benchutil::timeMs(
            [&] { day->SetDate(static_cast<qint16>(d.day()), static_cast<qint16>(d.month())); }));
        defaultDay.push_back(benchutil::timeMs([&] { day->SetDate(-1, -1); }));
    }
    std::printf("ephemeris_entries_on_default_day: %d\n", day->Count());
    print("ephemeris_setdate_day", aDay);
    print("ephemeris_setdate_default", defaultDay);
    return 0;
}
