// The link assistant over a base of its own: the list of a tab of 2,000 links filled, the
// themes tab of a document whose 50 theme entries link 200 themes five levels deep (the
// gathering, the paths and their fitting), and one re-fit of those 200 rows at a resize
// step. Prints "name: median unit".
//
//   bench_linkassistant
#include "benchutil.h"
#include "outside/library/document.h"
#include "outside/library/documentlist.h"
#include "outside/tlist/tlist.h"
#include "panels/frmonglet.h"
#include "windowbench.h"

#include <QTemporaryDir>
#include <cstdio>

using benchutil::median;
using benchutil::timeMs;

namespace {

constexpr qint32 kHub = 100;    // 2,000 links
constexpr qint32 kThemed = 101; // 50 theme entries
constexpr qint32 kFirstLinked = 1000;
constexpr int kLinks = 2000;
constexpr qint32 kFirstEntry = 5000;
constexpr int kEntries = 50;
constexpr int kThemesPerEntry = 4;
constexpr qint32 kFirstNode = 6000;

void writeBase(const QString& path) {
    outside::BaseWriter w(path);
    benchutil::addHomeAndWorldMap(w);
    w.addDocument(outside::DocumentRecord::of(kHub, 17, QStringLiteral("Document aux liens")));
    w.addDocument(outside::DocumentRecord::of(kThemed, 17, QStringLiteral("Document aux thèmes")));
    // Links of the linked-documents tab, of several kinds.
    const int kinds[] = {17, 11, 5, 13, 19};
    for (int i = 0; i < kLinks; ++i) {
        w.addDocument(outside::DocumentRecord::of(kFirstLinked + i, kinds[i % 5],
                                                  QStringLiteral("Document lié numéro %1").arg(i)));
        w.addLink(kHub, kFirstLinked + i);
    }
    // A classification: a root, 10 branches of four levels, each ending in 20 themes.
    qint32 next = kFirstNode;
    const qint32 root = next++;
    w.addDocument(outside::DocumentRecord::of(root, 28, QStringLiteral("Classification")));
    QVector<qint32> themes;
    for (int b = 0; b < 10; ++b) {
        qint32 parent = root;
        const char* levels[] = {"Domaine", "Discipline", "Période", "Sous-période"};
        for (const char* level : levels) {
            const qint32 id = next++;
            w.addDocument(outside::DocumentRecord::of(
                id, 28, QStringLiteral("%1 de la branche numéro %2").arg(level).arg(b)));
            w.addChild(parent, id);
            parent = id;
        }
        for (int t = 0; t < 20; ++t) {
            const qint32 id = next++;
            w.addDocument(outside::DocumentRecord::of(
                id, 28, QStringLiteral("Thème %1 de la branche %2, assez long").arg(t).arg(b)));
            w.addChild(parent, id);
            themes << id;
        }
    }
    // A linked article first: the themes tab is not the one a display selects.
    w.addLink(kThemed, kFirstLinked);
    for (int e = 0; e < kEntries; ++e) {
        const qint32 entry = kFirstEntry + e;
        w.addDocument(outside::DocumentRecord::of(entry, 27, QStringLiteral("Thème %1").arg(e)));
        w.addLink(kThemed, entry);
        for (int k = 0; k < kThemesPerEntry; ++k)
            w.addLink(entry, themes[e * kThemesPerEntry + k]);
    }
    w.finish();
}

} // namespace

int main(int argc, char** argv) {
    benchutil::WindowBenchApplication app(argc, argv);
    benchutil::MessagesAnswered noBlocking;
    QTemporaryDir dir;
    try {
        writeBase(dir.filePath(QStringLiteral("talmora.db")));
        frmMain* main = benchutil::openMainWindow(dir.path());
        auto* wnd = new frmOnglet(main);
        main->m_OngletWnd = wnd;

        const auto hub = g_ContentBase->GetDocument(kHub);
        const auto links = hub->Links();
        wnd->DisplayList(links, hub, -1);
        const auto shown = links->Filter(wnd->Tab(0).Mask);
        std::vector<double> fills;
        for (int i = 0; i < benchutil::rounds(11); ++i)
            fills.push_back(timeMs([&] { wnd->FillLinkList(shown, false); }));
        if (wnd->tlist->listCount() != kLinks) {
            std::fprintf(stderr, "bench_linkassistant : %d lignes au lieu de %d\n",
                         wnd->tlist->listCount(), kLinks);
            return 1;
        }
        std::printf("linkassistant_fill_2000: %.2f ms\n", median(fills));

        // The themes tab as the reader selects it after each display: the themes gathered,
        // their paths read and fitted.
        const auto themed = g_ContentBase->GetDocument(kThemed);
        const auto entries = themed->Links();
        std::vector<double> themeTabs;
        for (int i = 0; i < 11; ++i) {
            wnd->DisplayList(entries, themed, -1);
            if (wnd->ThemeSet()) {
                std::fprintf(stderr, "bench_linkassistant : thèmes déjà rassemblés\n");
                return 1;
            }
            themeTabs.push_back(timeMs([&] { wnd->cmdOnglet_Click(3); }));
        }
        if (wnd->CurrentTab() != 3 || !wnd->ThemeSet()) {
            std::fprintf(stderr, "bench_linkassistant : l'onglet des thèmes n'est pas choisi\n");
            return 1;
        }
        const int rows = wnd->tlist->listCount();
        if (rows != kEntries * kThemesPerEntry) {
            std::fprintf(stderr, "bench_linkassistant : %d thèmes au lieu de %d\n", rows,
                         kEntries * kThemesPerEntry);
            return 1;
        }
        std::printf("linkassistant_themes_tab_200: %.2f ms\n", median(themeTabs));

        // A resize step: the window one pixel wider or narrower, the 200 paths fitted again.
        std::vector<double> refits;
        for (int i = 0; i < benchutil::rounds(21); ++i) {
            const int width = wnd->width() + (i % 2 ? -1 : 1);
            refits.push_back(timeMs([&] { wnd->resize(width, wnd->height()); }));
        }
        std::printf("linkassistant_refit_200: %.2f ms\n", median(refits));
        benchutil::closeMainWindow(main);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_linkassistant : %s\n", e.what());
        return 1;
    }
    return 0;
}
