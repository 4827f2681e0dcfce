// What a reader may type in the search box costs about what an ordinary search costs: on
// a synthetic base, expressions made to be expensive (a short prefix 500 times, every
// two-letter prefix, a word 500 times) answer within a few times the slowest ordinary
// search measured in the same run, so the bound follows the machine's speed. Times are the
// process's processor time: a busy machine makes a longer search wait for a processor
// more often than a short one, which is no cost of the search.
#include "smallbase.h"
#include "synthetic.h"

#include "host/error.h"
#include "outside/library/contentbase.h"
#include "outside/library/documentlist.h"
#include "outside/library/search.h"

#include <QTemporaryDir>
#include <ctime>
#include <gtest/gtest.h>

using namespace outside;

namespace {

// Milliseconds of processor time of the whole process (every thread of the search).
double processorMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// Milliseconds of one search with its hit set ready, 603 included.
double msOf(SearchObject& search, const QString& expression) {
    const double from = processorMs();
    try {
        auto list = search.Search(expression, QString());
        (void)list->Count();
        (void)search.Hilites();
    } catch (const host::Error&) {
    }
    return processorMs() - from;
}

} // namespace

TEST(SearchCost, TypedExpressionsCostNoMoreThanAnOrdinarySearch) {
    QTemporaryDir dir;
    mkbase::SyntheticOptions options;
    options.articles = 800;
    const mkbase::SyntheticFacts facts = mkbase::buildSynthetic(options, dir.path());
    ContentBase base(dir.path());
    smallbase::QuietPane pane;
    auto search = base.GetSearchObject(&pane);

    const QString common = facts.commonWord;
    // A frequent two-letter prefix is the slowest of them: most articles, all ranked.
    const QStringList ordinary = {common, facts.rareWord, common.left(3) + QLatin1Char('*'),
                                  common + QLatin1Char(' ') + facts.rareWord,
                                  QStringLiteral("de*")};
    double slowest = 0;
    for (const QString& e : ordinary) {
        double best = 1e9;
        for (int i = 0; i < 3; ++i)
            best = std::min(best, msOf(*search, e));
        slowest = std::max(slowest, best);
    }

    QStringList pairs;
    for (char16_t a = u'a'; a <= u'z'; ++a)
        for (char16_t b = u'a'; b <= u'z'; ++b)
            pairs << QString(QChar(a)) + QChar(b) + QLatin1Char('*');
    const QStringList typed = {
        QStringLiteral("a* ").repeated(500),
        QStringLiteral("ta* ").repeated(500),
        (common + QLatin1Char(' ')).repeated(500),
        pairs.join(QLatin1Char(' ')),
        QStringLiteral("de* la* le* co* pa* re* ma* ca* po* mo* so* ba* pr* ch* tr* en* ")
            .repeated(30),
        QStringLiteral("a ").repeated(500),
        QLatin1Char('"') + (common + QLatin1Char(' ')).repeated(500) + QLatin1Char('"'),
    };
    // Generous, so that a busy machine does not fail the test: the fault was minutes.
    const double bound = 10 * slowest + 50;
    for (const QString& e : typed) {
        double ms = msOf(*search, e);
        // A late measure is taken again before it counts (only when it is near the bound).
        for (int i = 0; i < 2 && ms > bound && ms < 4 * bound; ++i)
            ms = std::min(ms, msOf(*search, e));
        EXPECT_LT(ms, bound) << e.left(40).toStdString() << "… slowest ordinary search " << slowest
                             << " ms";
    }
}
