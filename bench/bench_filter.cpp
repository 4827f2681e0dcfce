// Result-type filter figures on the synthetic base, over a result list of 10,000 entries
// (articles, every tenth a picture, every five hundredth the world map): the filter window
// loaded and its rows built on that list, then one row applied (the filtered list and the
// main window showing it). Prints one line per figure, "name: median unit".
//
//   bench_filter [--base DIR]
// Without --base, the synthetic base that scripts/bench makes beside the bench programs
// (synthetic-N, N from TALMORA_BENCH_ARTICLES, default 50000). The run adds to it, once, a
// document whose links are the list measured.
#include "benchutil.h"
#include "windowbench.h"

#include "core/globals.h"
#include "host/error.h"
#include "host/form.h"
#include "mainwindow/frmmain.h"
#include "outside/library/library.h"
#include "outside/tlist/tlist.h"
#include "search/frmfiltre.h"

#include <QCoreApplication>
#include <cstdio>
#include <vector>

namespace {

using benchutil::median;
using benchutil::timeMs;

constexpr qint32 kEntries = 10000;
constexpr qint32 kFilterHub = 524270;
constexpr qint32 kWorldMap = 8;

// Adds the list document when the base lacks it.
void ensureHub(const QString& dbPath) {
    benchutil::ensureListDocuments(
        dbPath, {kFilterHub}, kEntries,
        [](int, qint32 k, const QVector<qint32>& articles, const QVector<qint32>& pictures) {
            return k % 500 == 499 ? kWorldMap
                   : k % 10 == 3  ? pictures[(k / 10) % pictures.size()]
                                  : articles[(k * 7) % articles.size()];
        });
}

} // namespace

int main(int argc, char** argv) {
    benchutil::WindowBenchApplication app(argc, argv);
    const QString dir = benchutil::syntheticBaseFolder("bench_filter");
    if (dir.isEmpty())
        return 1;
    benchutil::MessagesAnswered noBlocking;

    try {
        ensureHub(dir + QStringLiteral("/talmora.db"));
        frmMain* main = benchutil::openMainWindow(dir);
        // The home section: its lists open no document by themselves.
        main->setNavMode(0);
        const auto hub = g_ContentBase->GetDocument(kFilterHub);
        const std::shared_ptr<outside::DocumentList> list = hub->Links();
        // As the reader gets there: the list applied (its types read) before the window.
        main->SetDocList(list, QString(), 0);

        std::vector<double> build, show, apply, filterAlone;
        for (int i = 0; i < benchutil::rounds(21); ++i) {
            frmFiltre* f = frmFiltre::instance();
            // Loading builds the rows; the first showing creates the window on screen.
            build.push_back(timeMs([&] { f->load(); }));
            show.push_back(timeMs([&] { f->showForm(); }));
            const int photos = f->tlFiltres->findText(QStringLiteral("Les photos (1000)"));
            if (f->tlFiltres->listCount() != 5 || photos < 0) {
                std::fprintf(stderr, "bench_filter : les lignes ne sont pas celles attendues\n");
                return 1;
            }
            f->tlFiltres->setListIndex(photos);
            apply.push_back(timeMs([&] { f->ApplySelectedRow(); }));
            if (main->DocList()->Count() != 1000) {
                std::fprintf(stderr, "bench_filter : la liste filtrée n'est pas celle attendue\n");
                return 1;
            }
            filterAlone.push_back(timeMs([&] { list->Filter(f->rowFilter(photos)); }));
            // Back to the whole list for the next round; the window goes with "Valider".
            main->SetDocList(list, QString(), 150);
            f->unload();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        std::printf("filter_build_rows_10000: %.3f ms\n", median(build));
        std::printf("filter_first_show_10000: %.3f ms\n", median(show));
        std::printf("filter_apply_row_10000: %.3f ms\n", median(apply));
        std::printf("filter_apply_row_10000_library_filter: %.3f ms\n", median(filterAlone));

        benchutil::closeMainWindow(main);
    } catch (const host::Error& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.description()));
        return 1;
    }
    return 0;
}
