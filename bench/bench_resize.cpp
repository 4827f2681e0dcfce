// Main window resizing on the synthetic base, an article shown: one run of the resize
// handler, and one step of a frame drag (the window's new size applied, the handler and
// the children's own resizes included). Prints one line per figure, "name: median unit".
//
//   bench_resize [--base DIR]
// Without --base, the synthetic base that scripts/bench makes beside the bench programs.
#include "benchutil.h"
#include "windowbench.h"

#include "core/globals.h"
#include "core/library.h"
#include "host/error.h"
#include "host/form.h"
#include "host/services.h"
#include "listcontrols/tlmpiclist.h"
#include "mainwindow/frmmain.h"
#include "outside/library/library.h"
#include "outside/textengine/medview.h"

#include <QApplication>
#include <QResizeEvent>
#include <QTemporaryDir>
#include <cstdio>
#include <vector>

namespace {

using benchutil::median;
using benchutil::timeMs;

constexpr qint32 kArticle = 1000; // the first synthetic article

// Times the window's own handling of each resize event it receives, the synchronous
// resizes of its children included.
class HandlerTimer : public QObject {
public:
    std::vector<double> runs;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() != QEvent::Resize || inside)
            return false;
        inside = true;
        runs.push_back(timeMs([&] { QCoreApplication::sendEvent(watched, e); }));
        inside = false;
        return true;
    }

private:
    bool inside = false;
};

} // namespace

int main(int argc, char** argv) {
    benchutil::WindowBenchApplication app(argc, argv);
    const QString dir = benchutil::syntheticBaseFolder("bench_resize");
    if (dir.isEmpty())
        return 1;
    benchutil::MessagesAnswered noBlocking;

    try {
        frmMain* main = benchutil::openMainWindow(dir);
        main->showDocument(g_ContentBase->GetDocument(kArticle));
        QCoreApplication::processEvents();
        if (main->DocumentID() != kArticle) {
            std::fprintf(stderr, "bench_resize : l'article n'a pas été montré\n");
            return 1;
        }

        // Every control already in its place: the handler's own cost.
        std::vector<double> same;
        for (int i = 0; i < benchutil::rounds(2001); ++i) {
            QResizeEvent e(main->size(), main->size());
            same.push_back(timeMs([&] { QCoreApplication::sendEvent(main, &e); }));
        }
        std::printf("resize_handler_article_same_size: %.4f ms\n", median(same));

        // One step of a frame drag: every stretched control changes size, the article view
        // follows its frame.
        HandlerTimer timer;
        main->installEventFilter(&timer);
        std::vector<double> drag;
        for (int i = 0; i < benchutil::rounds(401); ++i) {
            const QSize size(1000 + (i % 2) * 24, 740 + (i % 2) * 28);
            drag.push_back(timeMs([&] {
                main->resize(size);
                QCoreApplication::processEvents();
            }));
        }
        main->removeEventFilter(&timer);
        if (timer.runs.size() < drag.size()) {
            std::fprintf(stderr, "bench_resize : %zu redimensionnements sur %zu\n",
                         timer.runs.size(), drag.size());
            return 1;
        }
        std::printf("resize_handler_article: %.4f ms\n", median(timer.runs));
        std::printf("resize_drag_step_article: %.4f ms\n", median(drag));

        // What two of the stretched controls take of that run, resized alone between the
        // same sizes: the article viewer reflows its text, the media strip redraws its grid.
        const auto alone = [](QWidget* c, QSize a, QSize b) {
            std::vector<double> runs;
            for (int i = 0; i < benchutil::rounds(401); ++i)
                runs.push_back(timeMs([&] { c->resize(i % 2 ? b : a); }));
            return median(runs);
        };
        const QSize view = main->mvArticle->size();
        std::printf("resize_article_view_alone: %.4f ms\n",
                    alone(main->mvArticle, view, view + QSize(24, 28)));
        const QSize strip = main->plMedia->size();
        std::printf("resize_media_strip_alone: %.4f ms\n",
                    alone(main->plMedia, strip, strip + QSize(0, 28)));

        benchutil::closeMainWindow(main);
    } catch (const host::Error& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.description()));
        return 1;
    }
    return 0;
}
