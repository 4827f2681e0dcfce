// The personal archives on the synthetic base: an archive of 10,000 documents in 50 folders
// saved with Save As, and opened again through the archives window ("Ouvrir"), the tree
// filled row by row. Prints "name: median unit".
//
//   bench_archives [--base DIR]
// Without --base, the synthetic base that scripts/bench makes beside the bench programs.
#include "benchutil.h"
#include "controls/tlmsimplebutton.h"
#include "core/globals.h"
#include "host/services.h"
#include "outside/library/archivefolder.h"
#include "outside/library/library.h"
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
        g_ContentBase = std::make_shared<outside::ContentBase>(dir);
        g_ContentBase->SaveSetting(outside::kUserRoot, QStringLiteral("AutoSave"),
                                   QStringLiteral("0"));
        const auto root = g_ContentBase->NewArchiveFolder();
        for (int f = 0; f < kFolders; ++f) {
            root->AddFolder(f % 7, QStringLiteral("Dossier %1").arg(f));
            const auto folder = root->Folder(f);
            for (int i = 0; i < kPerFolder; ++i)
                folder->AddDocument(g_ContentBase->GetDocument(kFirstArticle + f * kPerFolder + i),
                                    -1);
        }

        const QString file = out.filePath(QStringLiteral("archives.qz"));
        std::vector<double> saves;
        for (int i = 0; i < 11; ++i)
            saves.push_back(timeMs([&] { root->SaveAs(file); }));
        std::printf("archive_saveas_10000: %.2f ms\n", median(saves));

        frmPanier* window = frmPanier::instance();
        window->DefaultFolderLoad();
        host::ScriptedFileDialogs files;
        files.openAnswer = file;
        host::ServiceOverride<host::FileDialogs> useFiles(files);
        std::vector<double> opens;
        for (int i = 0; i < 11; ++i)
            opens.push_back(timeMs([&] { window->cmdOuvrir->CallClick(); }));
        if (window->tlist->listCount() != kFolders * (kPerFolder + 1)) {
            std::fprintf(stderr, "bench_archives : %d lignes au lieu de %d\n",
                         window->tlist->listCount(), kFolders * (kPerFolder + 1));
            return 1;
        }
        std::printf("archive_open_with_tree_10000: %.2f ms\n", median(opens));
        window->unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        g_ContentBase.reset();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_archives : %s\n", e.what());
        return 1;
    }
    return 0;
}
