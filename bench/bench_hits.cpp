// Stepping through the search hits of the shown article, on the main window over a small
// base of its own: one article holding 500 hits of one word. Prints one line per figure,
// "name: median unit".
//
//   bench_hits
#include "benchutil.h"
#include "windowbench.h"

#include "core/globals.h"
#include "core/library.h"
#include "docview/articlecommands.h"
#include "host/error.h"
#include "host/form.h"
#include "host/services.h"
#include "mainwindow/frmmain.h"
#include "outside/library/basewriter.h"
#include "outside/library/library.h"
#include "outside/textengine/medview.h"

#include <QApplication>
#include <QTemporaryDir>
#include <cstdio>
#include <vector>

namespace {

using benchutil::median;
using benchutil::timeMs;

constexpr qint32 kArticle = 100;
constexpr int kHits = 500;

// Writes a base with a home document, a root document of type 3, and the article. Each of the
// article's 500 paragraphs holds "cratère" once, so the search finds exactly kHits hits.
void writeBase(const QString& file) {
    outside::BaseWriter w(file);
    w.addDocument(outside::DocumentRecord::of(0, 0, QStringLiteral("Accueil")));
    w.addTopic(0, outside::TopicKind::Text, QString(), QStringLiteral("<p>Accueil</p>"));
    w.addMedia({0, 1, 1, 0, {}, {}, {}});
    w.addDocument(outside::DocumentRecord::of(8, 3, QStringLiteral("Les pays du monde")));
    w.setRootDocument(3, 8);
    QString body;
    for (int i = 0; i < kHits; ++i)
        body += QStringLiteral("<p>Paragraphe %1 : le cratère fume au-dessus des roches, des "
                               "cendres et des coulées anciennes.</p>")
                    .arg(i);
    w.addDocument(outside::DocumentRecord::of(kArticle, 17, QStringLiteral("Volcan")));
    w.addTopic(kArticle, outside::TopicKind::Text, QString(), body);
    w.addMedia({kArticle, 1, 1, 0, {}, {}, {}});
    w.finish();
}

} // namespace

int main(int argc, char** argv) {
    benchutil::WindowBenchApplication app(argc, argv);
    benchutil::MessagesAnswered noBlocking;

    QTemporaryDir root;
    try {
        writeBase(root.filePath(QStringLiteral("talmora.db")));
        frmMain* main = benchutil::openMainWindow(root.path());
        main->showDocument(g_ContentBase->GetDocument(kArticle));
        // The mask qint64(1) << 17 selects type 17, the type the article was given, so the list
        // holds that article.
        const auto articles = g_ContentBase->SortedList(qint64(1) << 17);
        // Hits are found in the shown article's scrolling pane and then set as the window's
        // highlights. GotoHilite steps through these highlights.
        const auto hits =
            articles->Hits(main->mvArticle->ScrollingPane(), QStringLiteral("cratère"));
        main->setHilites(hits);
        // The count is checked before timing, so a base or search that finds a different number of
        // hits stops the run.
        if (hits->Count() != kHits) {
            std::fprintf(stderr, "bench_hits : %d occurrences au lieu de %d\n", hits->Count(),
                         kHits);
            return 1;
        }

        // Forward through every hit, then back: each step one measure.
        std::vector<double> steps;
        // Forward from position 0, 499 steps reach the last hit. Back from 499, 499 steps return
        // to 0. That gives 998 measures in all.
        for (const int step : {+1, -1}) {
            hits->SetPosition(step > 0 ? 0 : kHits - 1);
            for (int i = 0; i + 1 < kHits; ++i)
                steps.push_back(timeMs([&] { main->parts().commands.GotoHilite(step); }));
        }
        // The walk must end at position 0. Any other position means some step did not move as
        // expected, so no figure is printed.
        if (hits->Position() != 0) {
            std::fprintf(stderr, "bench_hits : le parcours n'est pas revenu au début\n");
            return 1;
        }
        std::printf("gotohilite_step_500_hits: %.3f ms\n", median(steps));

        benchutil::closeMainWindow(main);
    } catch (const host::Error& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.description()));
        return 1;
    }
    return 0;
}
