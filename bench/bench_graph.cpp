// The graph control's figure: a graph page with 60 links (half of them with links of their
// own) centred, laid out and painted at the size the main window gives it. The first
// centring reads every row from the base; the median is over later ones.
#include "benchutil.h"
#include "outside/graph/graphview.h"
#include "outside/library/basewriter.h"
#include "outside/library/contentbase.h"

#include <QApplication>
#include <QTemporaryDir>
#include <memory>

using benchutil::median;
using benchutil::timeMs;

namespace {

constexpr qint32 kHub = 1;
constexpr int kLinks = 60;

void writeBase(const QString& dir) {
    outside::BaseWriter w(dir + QStringLiteral("/talmora.db"));
    w.setMeta(QStringLiteral("title"), QStringLiteral("Base du graphe"));
    w.addDocument(outside::DocumentRecord::of(0, 0, QStringLiteral("Accueil")));
    w.addDocument(outside::DocumentRecord::of(kHub, 53, QStringLiteral("Autour du pivot")));
    for (int i = 0; i < kLinks; ++i) {
        const qint32 id = 100 + i;
        w.addDocument(outside::DocumentRecord::of(
            id, 17 + i % 4,
            QStringLiteral("Document lié numéro %1 et son long sous-titre").arg(i)));
        w.addLink(kHub, id);
        if (i % 2 == 0)
            w.addLink(id, kHub);
    }
    w.finish();
}

} // namespace

int main(int argc, char** argv) {
    benchutil::WindowBenchApplication app(argc, argv);
    QTemporaryDir dir;
    writeBase(dir.path());
    outside::ContentBase base(dir.path());
    const auto hub = base.GetDocument(kHub);

    outside::GraphView graph;
    graph.resize(1024 - 218, 768 - 95);
    graph.show();
    QApplication::processEvents();

    const auto centreAndPaint = [&] {
        graph.SetDocument(hub);
        graph.repaint();
    };
    const double first = timeMs(centreAndPaint);
    std::vector<double> runs;
    for (int i = 0; i < benchutil::rounds(30); ++i) {
        graph.SetDocument(nullptr);
        graph.repaint();
        runs.push_back(timeMs(centreAndPaint));
    }
    if (graph.nodeCount() != kLinks + 1) {
        std::fprintf(stderr, "bench_graph : %d nœuds au lieu de %d\n", graph.nodeCount(),
                     kLinks + 1);
        return 1;
    }
    std::printf("graph_60_links_first: %.3f ms\n", first);
    std::printf("graph_60_links_layout_paint: %.3f ms\n", median(runs));
    return 0;
}
