// Layout per document type on the main window, initialised over the synthetic base and
// shown: one DocumentType write that changes the layout group, between an article (light
// scheme) and a country map (dark scheme), and between two dark groups (a text page and a
// map). Prints one line per figure, "name: median unit".
//
//   bench_typelayout [--base DIR]
// Without --base, the synthetic base that scripts/bench makes beside the bench programs
// (synthetic-N, N from TALMORA_BENCH_ARTICLES, default 50000).
#include "benchutil.h"
#include "windowbench.h"

#include "core/globals.h"
#include "core/library.h"
#include "host/error.h"
#include "host/form.h"
#include "host/services.h"
#include "mainwindow/frmmain.h"
#include "mainwindow/typelayout.h"
#include "outside/library/library.h"

#include <QApplication>
#include <QTemporaryDir>
#include <cstdio>
#include <vector>

namespace {

using benchutil::median;
using benchutil::timeMs;

// Median of one write, alternating between types a and b.
double alternate(frmMain* main, qint32 a, qint32 b) {
    std::vector<double> runs;
    for (int i = 0; i < benchutil::rounds(400); ++i) {
        const qint32 t = i % 2 ? a : b;
        runs.push_back(timeMs([&] { main->parts().typeLayout.apply(t); }));
    }
    return median(runs);
}

} // namespace

int main(int argc, char** argv) {
    benchutil::WindowBenchApplication app(argc, argv);
    const QString dir = benchutil::syntheticBaseFolder("bench_typelayout");
    if (dir.isEmpty())
        return 1;
    benchutil::MessagesAnswered noBlocking;

    try {
        frmMain* main = benchutil::openMainWindow(dir);

        std::printf("typelayout_article_to_map_and_back: %.3f ms\n", alternate(main, 17, 3));
        std::printf("typelayout_text_page_to_map_and_back: %.3f ms\n", alternate(main, 1, 3));

        // The window's close: its shutdown releases the history and the base.
        benchutil::closeMainWindow(main);
    } catch (const host::Error& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.description()));
        return 1;
    }
    return 0;
}
