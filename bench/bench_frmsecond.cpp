// The secondary window's text figure on the real main window over the build's sample base:
// the summary of "Volcan" shown in a summary window whose title is already open, after
// another article's summary (so that the topic is laid out again each time).
// Prints one line per figure, "name: median unit".
#include "benchutil.h"
#include "windowbench.h"

#include "core/globals.h"
#include "docview/frmsecond.h"
#include "host/error.h"
#include "mainwindow/frmmain.h"
#include "outside/library/library.h"
#include "outside/textengine/medview.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <cstdio>
#include <vector>

namespace {

constexpr qint32 kVolcan = 2001;
constexpr qint32 kOcean = 2002;
constexpr int kRounds = 50;

} // namespace

int main(int argc, char** argv) {
    benchutil::WindowBenchApplication app(argc, argv);
    benchutil::MessagesAnswered noBlocking;

    // The sample base the same build made, beside the benchmarks' folder.
    const QString sample =
        QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(QStringLiteral("../sample"));
    if (!QFile::exists(sample + QStringLiteral("/talmora.db"))) {
        std::fprintf(stderr, "bench_frmsecond : pas de base d'exemple dans %s\n",
                     qPrintable(sample));
        return 1;
    }

    try {
        frmMain* main = benchutil::openMainWindow(sample);
        const auto volcan = g_ContentBase->GetDocument(kVolcan);
        const auto ocean = g_ContentBase->GetDocument(kOcean);
        auto* wnd = new frmSecond;
        // The first display opens the viewer's title; the figure is the display after it.
        wnd->DisplayDocument(volcan, 0);
        QCoreApplication::processEvents();
        if (wnd->WindowType() != frmSecond::kSummary || wnd->mvText->TitlePath().isEmpty()) {
            std::fprintf(stderr, "bench_frmsecond : le sommaire n'a pas été montré\n");
            return 1;
        }
        std::vector<double> times;
        for (int i = 0; i < kRounds; ++i) {
            wnd->DisplayDocument(ocean, 0);
            times.push_back(benchutil::timeMs([&] { wnd->DisplayDocument(volcan, 0); }));
        }
        wnd->unload(host::UnloadMode::Code);
        benchutil::closeMainWindow(main);

        std::printf("second_displaydocument_summary: %.3f ms\n", benchutil::median(times));
    } catch (const host::Error& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.description()));
        return 1;
    }
    return 0;
}
