// Text engine figures: a 200 KB article laid out and shown, a jump to an address, stepping
// through 500 hits. Prints one line per figure, "name: median unit".
#include "benchutil.h"

#include "outside/library/basewriter.h"
#include "outside/library/contentbase.h"
#include "outside/library/htmltext.h"
#include "outside/library/search.h"
#include "outside/textengine/medview.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QScrollBar>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

using benchutil::bigArticle;
using benchutil::median;
using benchutil::timeMs;

} // namespace

int main(int argc, char** argv) {
    benchutil::useOffscreenByDefault();
    QApplication app(argc, argv);
    QTemporaryDir dir;
    const QString path = dir.filePath("talmora.db");
    const int sections = 115;
    QString bodies[2] = {bigArticle(1, sections), bigArticle(2, sections)};
    {
        outside::BaseWriter w(path);
        for (int d = 1; d <= 2; ++d) {
            const QString& body = bodies[d - 1];
            const QString plain = outside::plainTextOfHtml(body);
            w.addDocument(outside::DocumentRecord::of(d, 17, QStringLiteral("Article %1").arg(d)));
            w.addTopic(d, outside::TopicKind::Text, QStringLiteral("<h1>Article</h1>"), body,
                       plain);
            int from = 0;
            for (int s = 0; s < sections; ++s) {
                from = plain.indexOf(QStringLiteral("Section %1").arg(s), from);
                w.addAnchor(d, s, from);
            }
        }
        w.finish();
    }

    outside::Medview view;
    view.resize(640, 480);
    view.show();
    view.setTitlePath(path);
    std::printf("article size: %lld KiB\n",
                static_cast<long long>(bodies[0].toUtf8().size() / 1024));

    std::vector<double> show;
    for (int i = 0; i < benchutil::rounds(11); ++i) {
        const QString ctx = i % 2 ? QStringLiteral("0x00002000") : QStringLiteral("0x00001000");
        show.push_back(timeMs([&] {
            view.ShowContext(ctx);
            view.repaint();
        }));
    }
    std::printf("textengine_show_200k_article: %.2f ms\n", median(show));

    std::vector<double> fullHeight;
    for (int i = 0; i < benchutil::rounds(5); ++i) {
        view.setZoom(100 + i % 2);
        fullHeight.push_back(timeMs([&] { (void)view.Option20(); }));
    }
    std::printf("textengine_full_layout_height: %.2f ms\n", median(fullHeight));

    std::vector<double> jump;
    for (int i = 0; i < benchutil::rounds(50); ++i) {
        const QString ctx =
            QStringLiteral("0x%1").arg(2 * 4096 + (i * 7) % sections, 8, 16, QLatin1Char('0'));
        jump.push_back(timeMs([&] {
            const qint32 a = outside::addrMVConvertContextString(view.TitleHandle(), ctx);
            qint32 err = 0;
            outside::fMVScrollToAddr(view.ScrollingPane(), a, err);
            view.repaint();
        }));
    }
    std::printf("textengine_jump_to_address: %.3f ms\n", median(jump));

    std::vector<double> showContextSameTopic;
    for (int i = 0; i < benchutil::rounds(50); ++i) {
        const QString ctx =
            QStringLiteral("0x%1").arg(2 * 4096 + (i * 11) % sections, 8, 16, QLatin1Char('0'));
        showContextSameTopic.push_back(timeMs([&] { view.ShowContext(ctx); }));
    }
    std::printf("textengine_show_context_same_topic: %.3f ms\n", median(showContextSameTopic));

    // 690 hits of one word in the shown article, through the library's hit set.
    outside::ContentBase library(path);
    auto search = library.GetSearchObject(view.ScrollingPane());
    search->Search(QStringLiteral("gronde"), QString());
    const auto hits = search->Hilites();
    const double find = timeMs([&] {
        hits->Refresh();
        (void)hits->Count();
    });
    std::printf("library_find_hits_in_topic: %.2f ms\n", find);
    const double apply = timeMs([&] {
        hits->SetVisible(true);
        view.repaint();
    });
    std::printf("textengine_apply_%d_hits: %.2f ms\n", static_cast<int>(hits->Count()), apply);
    std::vector<double> step;
    for (int i = 0; i < benchutil::rounds(500); ++i)
        step.push_back(timeMs([&] {
            hits->Move(+1);
            view.repaint();
        }));
    std::printf("textengine_hit_step: %.3f ms\n", median(step));
    std::printf("textengine_hit_step_max: %.3f ms\n", *std::max_element(step.begin(), step.end()));
    return 0;
}
