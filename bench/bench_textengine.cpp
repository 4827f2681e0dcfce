// Text engine figures: a 200 KB article laid out and shown, a jump to an address, stepping
// through 500 hits; then articles of long paragraphs, opened with their hits and paged
// through. Prints one line per figure, "name: median unit".
#include "benchutil.h"

#include "outside/library/basewriter.h"
#include "outside/library/contentbase.h"
#include "outside/library/htmltext.h"
#include "outside/library/search.h"
#include "outside/textengine/medview.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

using benchutil::bigArticle;
using benchutil::loadAverage;
using benchutil::median;
using benchutil::peakMemoryKb;
using benchutil::processorMs;
using benchutil::resetPeakMemory;
using benchutil::timeMs;

// Wall and processor milliseconds of f.
std::pair<double, double> timeBoth(const std::function<void()>& f) {
    // Processor time is read before and after timeMs runs f, so the second value is the processor
    // time the call used.
    const double cpu = processorMs();
    const double wall = timeMs(f);
    return {wall, processorMs() - cpu};
}

// An article of long paragraphs, as the builder accepts it: `units` copies of unit (one hit
// of word in each; no word, no search), in paragraphs of perParagraph units (0: one
// paragraph).
struct LongCase {
    const char* name;
    // Empty means no search is made when the case opens.
    QString word;
    QString unit;
    int units;
    // 0 means every unit goes into a single paragraph.
    int perParagraph;
};

// Opens a paragraph at unit 0 and closes and reopens one every per units: 5 units with
// perParagraph 2 give <p>uu</p><p>uu</p><p>u</p>.
QString longBody(const LongCase& c) {
    QString body;
    // The unit text times the count, plus slack for the paragraph tags.
    body.reserve(c.unit.size() * qsizetype(c.units) + c.units / 64 + 16);
    const int per = c.perParagraph > 0 ? c.perParagraph : c.units;
    for (int i = 0; i < c.units; ++i) {
        if (i % per == 0)
            body += i ? QStringLiteral("</p><p>") : QStringLiteral("<p>");
        body += c.unit;
    }
    return body + QStringLiteral("</p>");
}

// Opens each long case with its hits shown (as a search's result opens), then pages down
// through it: the open and a page in wall and processor time, the peak memory of the case,
// the machine's load beside them.
void benchLongParagraphs(const QString& folder) {
    // Sizes: 19 characters × 100,000 = 1.9 million; 250 units of 4 words make paragraphs of 1,000
    // words; 20 × 200,000 = 4,000,000 letters; 9 × 466,033 = 4,194,297 characters.
    const LongCase cases[] = {
        {"100k_hits_one_paragraph", QStringLiteral("lave"), QStringLiteral("la lave coule ici. "),
         100000, 0},
        {"100k_hits_paragraphs_of_1000_words", QStringLiteral("lave"),
         QStringLiteral("la lave coule ici. "), 100000, 250},
        {"4m_letters_one_paragraph", QString(), QStringLiteral("la roche coule ici. "), 200000, 0},
        {"4mi_cap_466k_hits", QStringLiteral("lave"), QStringLiteral("lave ici "), 466033, 0},
    };
    // TALMORA_BENCH_LONG=part: only the cases whose name holds it (to profile one).
    const QString only = qEnvironmentVariable("TALMORA_BENCH_LONG");
    for (const LongCase& c : cases) {
        // With the variable unset, only is empty, and every name contains an empty string, so all
        // cases run.
        if (!QLatin1String(c.name).contains(only))
            continue;
        // A single-round run keeps a hundredth of the units: 100,000 become 1,000.
        const int units = benchutil::once() ? c.units / 100 : c.units;
        LongCase sized = c;
        sized.units = units;
        // A base is a folder's talmora.db.
        const QString path = QStringLiteral("%1/%2/talmora.db").arg(folder, QLatin1String(c.name));
        QDir(folder).mkdir(QLatin1String(c.name));
        {
            const QString body = longBody(sized);
            outside::BaseWriter w(path);
            // Document 10, whose context below is 10 × 4096 = 0xA000.
            w.addDocument(outside::DocumentRecord::of(10, 17, QStringLiteral("Long")));
            w.addTopic(10, outside::TopicKind::Text, QString(), body,
                       outside::plainTextOfHtml(body));
            w.finish();
        }
        outside::ContentBase library(path);
        // Reset before the viewer is made, so the peak covers the open, the wait and the paging of
        // this case alone.
        resetPeakMemory();
        const QString before = loadAverage();
        auto view = std::make_unique<outside::Medview>();
        view->resize(640, 480);
        view->show();
        view->setTitlePath(path);
        auto search = library.GetSearchObject(view->ScrollingPane());
        std::shared_ptr<outside::HiliteSet> hits;
        // The open includes showing the topic, searching, refreshing and showing the hits, and a
        // synchronous repaint.
        const auto [openWall, openCpu] = timeBoth([&] {
            view->ShowContext(QStringLiteral("0x0000A000"));
            if (!c.word.isEmpty()) {
                search->Search(c.word, QString());
                hits = search->Hilites();
                hits->Refresh();
                hits->SetVisible(true);
            }
            view->repaint();
            QApplication::processEvents();
        });
        // The rest of the text is laid out as the window waits for events: the longest it
        // leaves them unanswered in the two seconds after the opening.
        qint64 longestNs = 0;
        {
            QEventLoop loop;
            QElapsedTimer sinceTick;
            sinceTick.start();
            QTimer tick;
            tick.setInterval(10);
            // The tick is due every 10 ms; the gap between two ticks, when the loop is held up,
            // grows past that: a gap of 300 ms means about 290 ms with events left waiting.
            QObject::connect(&tick, &QTimer::timeout, [&] {
                longestNs = std::max(longestNs, sinceTick.nsecsElapsed());
                sinceTick.start();
            });
            tick.start();
            // Two seconds of waiting, or 100 ms in a single-round run.
            QTimer::singleShot(benchutil::once() ? 100 : 2000, &loop, &QEventLoop::quit);
            loop.exec();
        }
        std::vector<double> pageWall, pageCpu;
        outside::MvPane* pane = view->ScrollingPane();
        // Each step sends the key press synchronously, asks for the address at the top, and
        // repaints the viewport before the timer stops.
        for (int i = 0; i < benchutil::rounds(21); ++i) {
            const auto [wall, cpu] = timeBoth([&] {
                QKeyEvent down(QEvent::KeyPress, Qt::Key_PageDown, Qt::NoModifier);
                QApplication::sendEvent(pane, &down);
                (void)view->addressAtTop(pane);
                pane->viewport()->repaint();
            });
            pageWall.push_back(wall);
            pageCpu.push_back(cpu);
        }
        // peakMemoryKb is in KiB; dividing by 1024 gives MiB, truncated.
        const long peak = peakMemoryKb() / 1024;
        const QString after = loadAverage();
        // hits stays null when the case has no word, so 0 is printed.
        std::printf("textengine_open_%s_hits_%d_wall: %.0f ms (load %s)\n", c.name,
                    hits ? static_cast<int>(hits->Count()) : 0, openWall, qPrintable(before));
        std::printf("textengine_open_%s_cpu: %.0f ms\n", c.name, openCpu);
        std::printf("textengine_page_down_%s_wall: %.2f ms (load %s)\n", c.name, median(pageWall),
                    qPrintable(after));
        std::printf("textengine_page_down_%s_cpu: %.2f ms\n", c.name, median(pageCpu));
        std::printf("textengine_%s_peak_memory: %ld MiB\n", c.name, peak);
        std::printf("textengine_after_open_%s_longest_unanswered: %.0f ms\n", c.name,
                    longestNs / 1e6);
        // Each case's lines are flushed before the next, longer case starts.
        std::fflush(stdout);
    }
}

} // namespace

// Builds a base of two articles of 115 sections, with anchors, then times showing, layout, jumps
// and hit stepping in one viewer, and ends with the long-paragraph cases.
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
            // Each search starts from the previous find, so anchor s gets the offset of "Section
            // s" after that of section s − 1.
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
        // Alternates documents 1 and 2 (2 × 4096 = 0x2000), so each round changes topic.
        const QString ctx = i % 2 ? QStringLiteral("0x00002000") : QStringLiteral("0x00001000");
        show.push_back(timeMs([&] {
            view.ShowContext(ctx);
            view.repaint();
        }));
    }
    std::printf("textengine_show_200k_article: %.2f ms\n", median(show));

    std::vector<double> fullHeight;
    for (int i = 0; i < benchutil::rounds(5); ++i) {
        // The zoom flips between 100 and 101, so each call to Option20 follows a change of zoom.
        view.setZoom(100 + i % 2);
        fullHeight.push_back(timeMs([&] { (void)view.Option20(); }));
    }
    std::printf("textengine_full_layout_height: %.2f ms\n", median(fullHeight));

    std::vector<double> jump;
    for (int i = 0; i < benchutil::rounds(50); ++i) {
        // 2 × 4096 plus (i × 7) mod 115: i = 3 gives 8,192 + 21 = 8,213, "0x00002015".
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
        // A different step (× 11) through the same range, all within document 2, the topic the
        // jumps left shown.
        const QString ctx =
            QStringLiteral("0x%1").arg(2 * 4096 + (i * 11) % sections, 8, 16, QLatin1Char('0'));
        showContextSameTopic.push_back(timeMs([&] { view.ShowContext(ctx); }));
    }
    std::printf("textengine_show_context_same_topic: %.3f ms\n", median(showContextSameTopic));

    // 690 hits of one word in the shown article, through the library's hit set.
    outside::ContentBase library(path);
    // The search is bound to the viewer's scrolling pane, which shows document 2 at this point.
    auto search = library.GetSearchObject(view.ScrollingPane());
    search->Search(QStringLiteral("gronde"), QString());
    const auto hits = search->Hilites();
    // One run only, not a median, like the apply figure after it.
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
    // The maximum is printed beside the median because the median hides the slowest single step.
    for (int i = 0; i < benchutil::rounds(500); ++i)
        step.push_back(timeMs([&] {
            hits->Move(+1);
            view.repaint();
        }));
    std::printf("textengine_hit_step: %.3f ms\n", median(step));
    std::printf("textengine_hit_step_max: %.3f ms\n", *std::max_element(step.begin(), step.end()));
    // The long cases are written in subfolders of the same temporary folder and run last.
    benchLongParagraphs(dir.path());
    return 0;
}
