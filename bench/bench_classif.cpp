// Classification panel figures on the synthetic base, whose classification has three levels
// of 20 children per node: the panel moved to a node of 20 children (its chain, its lower
// list of 20 rows, the node's list handed on), alone and with the repaint that follows; the
// panel moved to a leaf (its 20 siblings). Prints one line per figure, "name: median unit".
//
//   bench_classif [--base DIR]
// Without --base, the synthetic base that scripts/bench makes beside the bench programs
// (synthetic-N, N from TALMORA_BENCH_ARTICLES, default 50000).
#include "benchutil.h"

#include "core/globals.h"
#include "host/error.h"
#include "listcontrols/tlmclassif.h"
#include "outside/library/contentbase.h"
#include "outside/library/document.h"
#include "outside/library/documentlist.h"
#include "outside/tlist/tlist.h"

#include <QApplication>
#include <QWidget>
#include <cstdio>
#include <vector>

namespace {

using benchutil::median;
using benchutil::timeMs;

const int kRounds = benchutil::rounds(41);

} // namespace

int main(int argc, char** argv) {
    benchutil::WindowBenchApplication app(argc, argv);
    const QString dir = benchutil::syntheticBaseFolder("bench_classif");
    if (dir.isEmpty())
        return 1;

    try {
        // The base goes before the program's own statics, however the bench ends.
        struct Release {
            ~Release() { g_ContentBase.reset(); }
        } release;
        g_ContentBase = std::make_shared<outside::ContentBase>(dir);
        QWidget frame;
        frame.resize(320, 600);
        auto* classif = new tlmClassif(&frame);
        classif->setGeometry(1, 1, tlmClassif::kFoldedWidth, 590);
        classif->setFolded(false);
        frame.show();
        QApplication::processEvents();

        // Nodes of 20 children: the first-level nodes, then the second-level ones under the
        // first; the leaves under the first second-level node.
        const auto root = g_ContentBase->GetDocument(classif->rootId());
        const auto first = root->Children();
        const auto second = first->Item(0)->Children();
        const auto leaves = second->Item(0)->Children();
        std::vector<std::shared_ptr<outside::Document>> nodes, leafNodes;
        for (qint32 i = 0; i < first->Count(); ++i)
            nodes.push_back(first->Item(i));
        for (qint32 i = 0; i < second->Count(); ++i)
            nodes.push_back(second->Item(i));
        for (qint32 i = 0; i < leaves->Count(); ++i)
            leafNodes.push_back(leaves->Item(i));
        // 20 on the bench's base; fewer on a smaller one (the tests' tiny base).
        const qint32 fanout = first->Count();
        if (fanout < 2 || second->Count() != fanout || leaves->Count() != fanout) {
            std::fprintf(stderr, "bench_classif : la classification n'a pas autant d'enfants par "
                                 "nœud sur trois niveaux\n");
            return 1;
        }

        int sent = 0;
        QObject::connect(classif, &tlmClassif::NewDocList, [&] { ++sent; });
        std::vector<double> alone, painted, leaf;
        for (int i = 0; i < kRounds; ++i) {
            const auto& node = nodes[i % nodes.size()];
            classif->setDocument(root); // a node other than the one measured
            QApplication::processEvents();
            alone.push_back(timeMs([&] { classif->setDocument(node); }));
            if (classif->Document()->ID() != node->ID() ||
                classif->tlChildren()->listCount() != fanout) {
                std::fprintf(stderr, "bench_classif : le nœud n'est pas affiché\n");
                return 1;
            }
            classif->setDocument(root);
            QApplication::processEvents();
            painted.push_back(timeMs([&] {
                classif->setDocument(node);
                classif->repaint();
            }));
            leaf.push_back(timeMs([&] { classif->setDocument(leafNodes[i % leafNodes.size()]); }));
        }
        if (sent == 0) {
            std::fprintf(stderr, "bench_classif : aucune liste transmise\n");
            return 1;
        }
        std::printf("classif_document_20_children: %.3f ms\n", median(alone));
        std::printf("classif_document_20_children_with_repaint: %.3f ms\n", median(painted));
        std::printf("classif_document_leaf_20_siblings: %.3f ms\n", median(leaf));

        delete classif;
        g_ContentBase.reset();
    } catch (const host::Error& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.description()));
        return 1;
    }
    return 0;
}
