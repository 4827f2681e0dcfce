// List control figures on a list of 100,000 entries (and of 1,000 for comparison): the
// first window filled by a bind, a page down, a jump to the end, and a completion step
// of a 3-letter prefix on 100,000 sorted titles. Prints one line per figure,
// "name: median unit".
#include "benchutil.h"

#include "core/mainmodule.h"
#include "listcontrols/tlmautocomplist.h"
#include "listcontrols/tlmvirtuallist.h"
#include "outside/library/basewriter.h"
#include "outside/library/contentbase.h"
#include "outside/library/document.h"
#include "outside/library/documentlist.h"
#include "outside/library/types.h"
#include "outside/tlist/tlist.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QScrollBar>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

// kLong and kShort are the two list lengths; kFirst is the id of article 0, so article k has id
// kFirst + k.
constexpr qint32 kLong = 100000;
constexpr qint32 kShort = 1000;
constexpr qint32 kFirst = 1000;

// Runs step once for each index 0 to runs-1 and passes the index, so each run can vary its input.
// Returns the median of the per-run times in ms.
double medianMs(int runs, const std::function<void(int)>& step) {
    std::vector<double> ms;
    for (int k = 0; k < runs; ++k)
        ms.push_back(benchutil::timeMs([&] { step(k); }));
    return benchutil::median(ms);
}

// Builds a three-letter word from k in mixed radix 16, 4, 10. For k = 100: 100 % 16 = 4 gives G, 6
// % 4 = 2 gives o, and 1 % 10 = 1 gives d, so the word is "God". Only 640 words exist, so each is
// shared by about 156 of the 100,000 titles.
QString letters(qint32 k) {
    static const QString first = QStringLiteral("BCDFGJKLMNPRSTVZ");
    static const QString middle = QStringLiteral("aiou");
    static const QString last = QStringLiteral("bdfglmnrvz");
    QString s;
    s += first[k % first.size()];
    k /= int(first.size());
    s += middle[k % middle.size()];
    k /= int(middle.size());
    s += last[k % last.size()];
    return s;
}

// Hub 1 links the last 1,000 articles, hub 2 all 100,000 from the first, so that neither
// finds the other's rows already read; every 7th link has a context.
void writeBase(const QString& path) {
    outside::BaseWriter w(path);
    auto doc = [](qint32 id, int type, const QString& title) {
        outside::DocumentRecord r;
        r.id = id;
        r.type = type;
        r.title = title;
        return r;
    };
    w.addDocument(doc(0, 0, "Accueil"));
    w.addDocument(doc(1, 0, "Mille"));
    w.addDocument(doc(2, 0, "Cent mille"));
    for (qint32 k = 0; k < kLong; ++k) {
        // Titles read as the word, then the number padded to six digits, e.g. "God 000100".
        w.addDocument(doc(kFirst + k, 17,
                          QStringLiteral("%1 %2").arg(letters(k)).arg(k, 6, 10, QLatin1Char('0'))));
        // Every 7th link carries the context k % 30000 (k = 7 gives 7), and the others carry -1.
        // Hub 1 below uses the same rule over its range.
        w.addLink(2, kFirst + k, k % 7 == 0 ? k % 30000 : -1);
    }
    for (qint32 k = kLong - kShort; k < kLong; ++k)
        w.addLink(1, kFirst + k, k % 7 == 0 ? k % 30000 : -1);
    w.finish();
}

// Median times in ms for one list's bind, page and end steps, and the rows its list holds after
// them.
struct Steps {
    double bind = 0, page = 0, end = 0;
    int rowsHeld = 0;
};

Steps measure(const std::shared_ptr<outside::DocumentList>& list) {
    tlmVirtualList vl;
    vl.resize(300, 400);
    vl.setHasIcon(true);
    vl.setBoldIfContext(true);
    vl.setAutoSelect(false);
    Steps s;
    QElapsedTimer first;
    first.start();
    vl.setDocList(list);
    // The first bind is timed on its own. bind keeps the larger of it and the median rebind, so a
    // cheap rebind of the same list cannot hide the first one: a cold 5 ms against 0.2 ms reports
    // 5 ms.
    const double cold = first.nsecsElapsed() / 1e6;
    s.bind = std::max(cold, medianMs(benchutil::rounds(9), [&](int) { vl.setDocList(list); }));
    QScrollBar* sb = vl.vScroll();
    const int page = sb->pageStep();
    // room is at least 1, so the modulo below never divides by zero on a list no longer than a
    // page.
    const int room = std::max(1, sb->maximum() - page);
    s.page = medianMs(benchutil::rounds(41),
                      [&](int k) {
                          // Each run first jumps to a spread-out position and then pages once.
                          // Both moves are timed, hence the halving. With a page of 20 and a room
                          // of 99,980, run 3 goes to 420 and then to 440.
                          sb->setValue((k * 7 * page) % room);
                          sb->setValue(sb->value() + page);
                      }) /
             2;
    s.end = medianMs(benchutil::rounds(21),
                     [&](int k) {
                         // Each run starts within the first third of the range, then goes to the
                         // maximum or to one less in alternate runs, so the jump always moves the
                         // bar.
                         sb->setValue((k * 5 * page) % std::max(1, room / 3));
                         sb->setValue(sb->maximum() - (k % 2));
                     }) /
            2;
    // The rows held by the inner list after all the scrolling, printed so the two list lengths can
    // be compared.
    s.rowsHeld = vl.ListInt()->listCount();
    return s;
}

} // namespace

int main(int argc, char** argv) {
    benchutil::useOffscreenByDefault();
    QApplication app(argc, argv);
    QTemporaryDir dir;
    const QString path = dir.filePath("talmora.db");
    writeBase(path);
    outside::ContentBase base(path);
    // The base's statements are prepared by a first read, outside the figures.
    base.GetDocument(0)->Links();
    base.GetDocument(kFirst)->Title();
    GetResPicture(17); // the type icon, drawn once for the run

    const Steps shortList = measure(base.GetDocument(1)->Links());
    const Steps longList = measure(base.GetDocument(2)->Links());
    std::printf("virtual_list_bind_1000: %.3f ms\n", shortList.bind);
    std::printf("virtual_list_page_1000: %.3f ms\n", shortList.page);
    std::printf("virtual_list_end_1000: %.3f ms\n", shortList.end);
    std::printf("virtual_list_bind_100000: %.3f ms\n", longList.bind);
    std::printf("virtual_list_page_100000: %.3f ms\n", longList.page);
    std::printf("virtual_list_end_100000: %.3f ms\n", longList.end);
    std::printf("virtual_list_rows_held_1000: %d rows\n", shortList.rowsHeld);
    std::printf("virtual_list_rows_held_100000: %d rows\n", longList.rowsHeld);

    QWidget window;
    auto* box = new tlmAutoCompList(&window);
    box->setGeometry(0, 0, 200, 19);
    window.show();
    auto sorted = base.SortedList(outside::typeBit(17));
    box->setDocList(sorted);
    const QStringList prefixes = {"Bal", "Mor", "Zid", "Kub", "Vol", "Pun", "Fig",
                                  "Gab", "Lin", "Ruz", "Sod", "Tib", "Nov", "Daf",
                                  "Jig", "Tuz", "Cob", "Rin", "Sam", "Pol", "Vin"};
    const auto step = [&](int k) {
        box->textBox()->setText(prefixes[k]);
        // The cursor goes after the three letters, as if they had been typed, before the
        // completion step runs.
        box->textBox()->setCursorPosition(3);
        box->completionStep();
    };
    // Both passes run all 21 prefixes, one per index. The first pass is reported as "first" and
    // the second as "again".
    const double cold = medianMs(int(prefixes.size()), step);
    const double warm = medianMs(int(prefixes.size()), step);
    std::printf("completion_step_3_letters_100000_first: %.3f ms\n", cold);
    std::printf("completion_step_3_letters_100000_again: %.3f ms\n", warm);
    return 0;
}
