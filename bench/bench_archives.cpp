// The personal archives on the synthetic base: an archive of 10,000 documents in 50 folders
// saved with Save As, and opened again through the archives window ("Ouvrir"), the tree
// filled row by row; then the search inside the archive, whose painting of the found rows
// is timed beyond its full-text query. Then an archive of 600,000 entries reopened at
// start-up: how long the window cannot answer at a stretch (the longest time between two
// turns of its event loop), and how long until its tree shows every row. Prints "name:
// median unit".
//
//   bench_archives [--base DIR]
// Without --base, the synthetic base that scripts/bench makes beside the bench programs.
#include "benchutil.h"
#include "controls/tlmsimplebutton.h"
#include "core/globals.h"
#include "host/services.h"
#include "outside/library/archivefolder.h"
#include "outside/library/document.h"
#include "outside/library/library.h"
#include "outside/textengine/medview.h"
#include "outside/tlist/tlist.h"
#include "panels/frmpanier.h"
#include "windowbench.h"

#include <QLineEdit>
#include <QTemporaryDir>
#include <cstdio>

using benchutil::median;
using benchutil::timeMs;

namespace {

constexpr int kFolders = 50;
constexpr int kPerFolder = 200;
constexpr qint32 kFirstArticle = 1000; // the first synthetic article
// Root documents for the search, each also filed in a folder: the first of every folder's.
constexpr int kRootPerFolder = 20;

} // namespace

int main(int argc, char** argv) {
    benchutil::WindowBenchApplication app(argc, argv);
    const QString dir = benchutil::syntheticBaseFolder("bench_archives");
    if (dir.isEmpty())
        return 1;
    benchutil::MessagesAnswered noBlocking;
    // The buttons' pressed look waits on this clock, not on the bench.
    host::ManualClock clock;
    host::ServiceOverride<host::Clock> useClock(clock);
    QTemporaryDir out;

    try {
        // The search reads its data through the main window's article viewer.
        frmMain* main = benchutil::openMainWindow(dir);
        // Every article of the bench's base is a different one; a smaller base (the tests'
        // tiny one) gives some twice.
        const qint32 articles =
            std::max<qint32>(1, benchutil::articleCount(dir + QStringLiteral("/talmora.db")));
        const auto article = [&](int k) {
            return g_ContentBase->GetDocument(kFirstArticle + k % articles);
        };
        g_ContentBase->SaveSetting(outside::kUserRoot, QStringLiteral("AutoSave"),
                                   QStringLiteral("0"));
        const auto root = g_ContentBase->NewArchiveFolder();
        for (int f = 0; f < kFolders; ++f) {
            root->AddFolder(f % 7, QStringLiteral("Dossier %1").arg(f));
            const auto folder = root->Folder(f);
            for (int i = 0; i < kPerFolder; ++i)
                folder->AddDocument(article(f * kPerFolder + i), -1);
        }

        const QString file = out.filePath(QStringLiteral("archives.qz"));
        std::vector<double> saves;
        for (int i = 0; i < benchutil::rounds(11); ++i)
            saves.push_back(timeMs([&] { root->SaveAs(file); }));
        std::printf("archive_saveas_10000: %.2f ms\n", median(saves));

        frmPanier* window = frmPanier::instance();
        window->DefaultFolderLoad();
        host::ScriptedFileDialogs files;
        files.openAnswer = file;
        host::ServiceOverride<host::FileDialogs> useFiles(files);
        std::vector<double> opens;
        for (int i = 0; i < benchutil::rounds(11); ++i)
            opens.push_back(timeMs([&] { window->cmdOuvrir->CallClick(); }));
        if (window->tlist->listCount() != kFolders * (kPerFolder + 1)) {
            std::fprintf(stderr, "bench_archives : %d lignes au lieu de %d\n",
                         window->tlist->listCount(), kFolders * (kPerFolder + 1));
            return 1;
        }
        std::printf("archive_open_with_tree_10000: %.2f ms\n", median(opens));

        const auto archive = window->Folder();
        for (int f = 0; f < kFolders; ++f)
            for (int i = 0; i < kRootPerFolder; ++i)
                window->AddDocument(article(f * kPerFolder + i), -1, -1);
        // A word of a root document's title, so that the search finds it.
        const QString expr = archive->Item(archive->DocumentCount() / 2)
                                 ->Title()
                                 .section(QLatin1Char(' '), 0, 0)
                                 .toLower();
        std::shared_ptr<outside::DocumentList> found;
        outside::MvPane* pane = main->mvArticle->ScrollingPane();
        std::vector<double> queries, searches;
        for (int i = 0; i < benchutil::rounds(11); ++i) {
            queries.push_back(timeMs([&] { archive->SearchIn(pane, expr, QString(), found); }));
            QString text = expr;
            searches.push_back(timeMs([&] { window->SearchIn(text); }));
        }
        int painted = 0;
        for (int r = 0; r < window->tlist->listCount(); ++r)
            painted += window->tlist->itemBackColor(r) == frmPanier::kHitBack;
        if (!found || painted < found->Count()) {
            std::fprintf(stderr, "bench_archives : recherche « %s » : %d lignes marquées\n",
                         qPrintable(expr), painted);
            return 1;
        }
        std::printf("archive_search_found: %d documents, %d rows of %d\n", found->Count(), painted,
                    window->tlist->listCount());
        std::printf("archive_search_marking_10000: %.2f ms\n",
                    std::max(0.0, median(searches) - median(queries)));

        // The large archive, written by hand in the plain form every version reads.
        const int kLarge = benchutil::once() ? 6000 : 600000;
        const QString large = out.filePath(QStringLiteral("grand.qz"));
        {
            QByteArray bytes = R"({"format":"talmora-archive/1","title":"grand","documents":[)";
            for (int i = 0; i < kLarge; ++i) {
                if (i > 0)
                    bytes += ',';
                bytes +=
                    "{\"id\":" + QByteArray::number(kFirstArticle + i % std::min(40000, articles)) +
                    '}';
            }
            bytes += "]}";
            QFile f(large);
            if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
                return 1;
        }
        window->unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        g_ContentBase->SaveSetting(outside::kUserRoot, QStringLiteral("File1"), large);
        QElapsedTimer whole;
        whole.start();
        double longest = 0;
        frmPanier* big = frmPanier::instance();
        longest = timeMs([&] { big->DefaultFolderLoad(); });
        while (big->tlist->listCount() < kLarge && whole.elapsed() < 600000)
            longest = std::max(longest, timeMs([] {
                                   QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
                               }));
        if (big->tlist->listCount() != kLarge) {
            std::fprintf(stderr, "bench_archives : %d lignes au lieu de %d\n",
                         big->tlist->listCount(), kLarge);
            return 1;
        }
        std::printf("archive_startup_600000_longest_block: %.2f s\n", longest / 1000);
        std::printf("archive_startup_600000_tree_complete: %.2f s\n", whole.nsecsElapsed() / 1e9);
        benchutil::closeMainWindow(main);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_archives : %s\n", e.what());
        return 1;
    }
    return 0;
}
