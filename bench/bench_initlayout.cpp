// The main window's one-time layout, on a fresh window each run: the frame grid, the six
// chronology filter buttons with their menus (six categories of twelve entries), the
// navigation column, the idle players and the Flash hook. Prints "name: median unit".
//
//   bench_initlayout
// Runs on a small base of its own, made in a temporary folder: the layout reads only the
// category tree and the template folder, whatever the size of the base.
#include "benchutil.h"

#include "controls/tlmsimplebutton.h"
#include "core/globals.h"
#include "core/library.h"
#include "host/error.h"
#include "host/services.h"
#include "mainwindow/frmmain.h"
#include "outside/library/basewriter.h"
#include "outside/library/library.h"

#include <QApplication>
#include <QTemporaryDir>
#include <cstdio>
#include <vector>

namespace {

using benchutil::median;
using benchutil::timeMs;

void writeBase(const QString& dir) {
    outside::BaseWriter w(dir + QStringLiteral("/talmora.db"));
    w.addDocument(outside::DocumentRecord::of(0, 0, QStringLiteral("Accueil")));
    w.addDocument(outside::DocumentRecord::of(8, 3, QStringLiteral("Les pays du monde")));
    w.setRootDocument(3, 8);
    w.addDocument(outside::DocumentRecord::of(700, 35, QStringLiteral("Catégories")));
    for (int c = 0; c < 6; ++c) {
        const qint32 category = 710 + c * 20;
        w.addDocument(
            outside::DocumentRecord::of(category, 30, QStringLiteral("Catégorie %1").arg(c)));
        w.addChild(700, category);
        for (int e = 1; e <= 12; ++e) {
            w.addDocument(outside::DocumentRecord::of(
                category + e, 30, QStringLiteral("Filtre %1.%2").arg(c).arg(e)));
            w.addChild(category, category + e);
        }
    }
    w.setKindTree(35, 700);
    w.finish();
}

} // namespace

int main(int argc, char** argv) {
    benchutil::WindowBenchApplication app(argc, argv);
    host::ScriptedModalRunner answer([](QWidget*) { return 1; });
    host::ServiceOverride<host::ModalRunner> noBlocking(answer);

    try {
        QTemporaryDir base;
        writeBase(base.path());
        g_ContentBase = std::make_shared<outside::ContentBase>(base.path());
        g_History = ContentBaseHistory(g_ContentBase);

        std::vector<double> runs;
        for (int i = 0; i < benchutil::rounds(15); ++i) {
            // Created as the start routine creates it and sized as its load handler does;
            // only the layout is timed.
            auto* main = new frmMain;
            main->resize(800, 600);
            runs.push_back(timeMs([&] { main->InitLayout(); }));
            if (main->cmdChronoFilter[5]->PopupMenu() == nullptr) {
                std::fprintf(stderr, "bench_initlayout : les filtres n'ont pas été construits\n");
                return 1;
            }
            delete main;
        }
        std::printf("mainwindow_init_layout_first: %.2f ms\n", runs.front());
        std::printf("mainwindow_init_layout: %.2f ms\n", median(runs));
        g_History.reset();
        g_ContentBase.reset();
    } catch (const host::Error& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.description()));
        return 1;
    }
    return 0;
}
