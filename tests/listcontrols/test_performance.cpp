// Cost of the list controls on long lists: a window fill, a page, a jump to the end
// and a completion step do not grow with the length of the list. The figures are
// printed; an optimised build (no sanitizers) also checks them against the targets
// (5 ms per window step, 1 ms per completion step).
#include "listbase.h"
#include "listcontrols/tlmautocomplist.h"
#include "listcontrols/tlmvirtuallist.h"

#include "outside/library/documentlist.h"
#include "outside/tlist/tlist.h"

#include <QElapsedTimer>
#include <QLineEdit>
#include <QScrollBar>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

#if defined(NDEBUG) && !defined(__SANITIZE_ADDRESS__)
constexpr bool kOptimised = true;
#else
constexpr bool kOptimised = false;
#endif

// Median of runs of step(k), in milliseconds.
double medianMs(int runs, const std::function<void(int)>& step) {
    std::vector<double> ms;
    for (int k = 0; k < runs; ++k) {
        QElapsedTimer t;
        t.start();
        step(k);
        ms.push_back(t.nsecsElapsed() / 1e6);
    }
    std::sort(ms.begin(), ms.end());
    return ms[ms.size() / 2];
}

struct Steps {
    double bind, page, end;
};

Steps measure(const std::shared_ptr<outside::DocumentList>& list) {
    tlmVirtualList vl;
    vl.resize(240, 400); // 20 window rows
    vl.setHasIcon(true);
    vl.setBoldIfContext(true);
    vl.setAutoSelect(false);
    Steps s{};
    // The first fill reads its rows from the base; later binds find them cached, so
    // the figure is the larger of the first and the median.
    QElapsedTimer first;
    first.start();
    vl.setDocList(list);
    const double cold = first.nsecsElapsed() / 1e6;
    s.bind = std::max(cold, medianMs(9, [&](int) { vl.setDocList(list); }));
    QScrollBar* sb = vl.vScroll();
    const int page = sb->pageStep();
    const int room = std::max(1, sb->maximum() - page);
    // A page down from a new place each time.
    s.page = medianMs(21,
                      [&](int k) {
                          sb->setValue((k * 7 * page) % room);
                          sb->setValue(sb->value() + page);
                      }) /
             2;
    // From somewhere in the first third to the end.
    s.end = medianMs(9,
                     [&](int k) {
                         sb->setValue((k * 5 * page) % std::max(1, room / 3));
                         sb->setValue(sb->maximum() - (k % 2));
                     }) /
            2;
    EXPECT_LE(vl.ListInt()->listCount(), vl.windowRows());
    return s;
}

} // namespace

TEST(ListPerformance, WindowStepsDoNotGrowWithTheList) {
    const Steps small = measure(listbase::links(listbase::Hub1000));
    const Steps large = measure(listbase::links(listbase::Hub100k));
    std::printf("virtual list, 1,000 entries:   bind %.3f ms, page %.3f ms, end %.3f ms\n",
                small.bind, small.page, small.end);
    std::printf("virtual list, 100,000 entries: bind %.3f ms, page %.3f ms, end %.3f ms\n",
                large.bind, large.page, large.end);
    // A hundred times as many entries may not cost a hundred times as much: well under
    // ten times (the same rows are built; only the base's pages differ).
    EXPECT_LT(large.bind, 10 * small.bind + 1.0);
    EXPECT_LT(large.page, 10 * small.page + 1.0);
    EXPECT_LT(large.end, 10 * small.end + 1.0);
    if (kOptimised) {
        EXPECT_LT(large.bind, 5.0);
        EXPECT_LT(large.page, 5.0);
        EXPECT_LT(large.end, 5.0);
    }
}

TEST(ListPerformance, CompletionOfAThreeLetterPrefix) {
    QWidget window;
    auto* box = new tlmAutoCompList(&window);
    box->setGeometry(0, 0, 200, 19);
    window.show();
    auto list = listbase::articles();
    ASSERT_GE(list->Count(), 100000);
    box->setDocList(list);
    const QStringList prefixes = {"Bal", "Mor", "Zid", "Kub", "Vol", "Pun", "Fig",
                                  "Gab", "Lin", "Ruz", "Sod", "Tib", "Nov"};
    int found = 0;
    const auto step = [&](int k) {
        box->textBox()->setText(prefixes[k]);
        box->textBox()->setCursorPosition(3);
        box->completionStep();
        found += box->textBox()->text().startsWith(prefixes[k]);
    };
    // The first round meets rows the base has not read yet; the second finds them read.
    const double cold = medianMs(int(prefixes.size()), step);
    const double warm = medianMs(int(prefixes.size()), step);
    std::printf("completion step, 3 letters on %d titles: first %.3f ms, again %.3f ms "
                "(+ the %d ms pause)\n",
                int(list->Count()), cold, warm, tlmAutoCompList::kCompletionDelay);
    EXPECT_GE(found, 2 * (int(prefixes.size()) - 2));
    if (kOptimised) {
        EXPECT_LT(warm, 1.0);
    }
}
