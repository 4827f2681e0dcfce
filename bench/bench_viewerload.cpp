// The article viewer on texts at the edge of what it shows: a topic of 20,000 and of 100,000
// hits of one word (opened with its hits, then a Page Down), and one paragraph of a million
// and of four million characters (shown as the main window shows it: filled while hidden,
// then shown and painted). Each case runs in a process of its own, for its peak memory.
// Prints "name: value unit".
//
//   bench_viewerload            every case
//   bench_viewerload CASE       one case (hits20k, hits100k, paragraph1m, paragraph4m)
//   TALMORA_BENCH_ONCE=1        each case at a hundredth of its size (a thousand hits)
#include "benchutil.h"

#include "outside/library/basewriter.h"
#include "outside/library/contentbase.h"
#include "outside/library/search.h"
#include "outside/textengine/medview.h"

#include <QApplication>
#include <QKeyEvent>
#include <QProcess>
#include <QScrollBar>
#include <QTemporaryDir>
#include <cstdio>
#include <sys/resource.h>
#include <vector>

namespace {

using benchutil::median;
using benchutil::timeMs;

struct Case {
    const char* name;
    int hits;      // occurrences of the word; 0: none
    int paragraph; // characters of one paragraph; 0: none
};

const Case kCases[] = {
    {"hits20k", 20000, 0},
    {"hits100k", 100000, 0},
    {"paragraph1m", 0, 1000000},
    {"paragraph4m", 0, 4000000},
};

QString bodyOf(const Case& c) {
    QString body;
    // Paragraphs of a thousand hits, as a word repeated through a long text gives them.
    for (int i = 0; i < c.hits / 1000; ++i) {
        body += QStringLiteral("<p>Coulée %1 :").arg(i);
        for (int k = 0; k < 100; ++k)
            body += QStringLiteral(" la lave coule, la lave fume, la lave durcit, la lave brille, "
                                   "la lave gronde ; la lave, la lave, la lave, la lave et la "
                                   "lave.");
        body += QStringLiteral("</p>");
    }
    if (c.paragraph > 0) {
        QString p;
        p.reserve(c.paragraph + 64);
        for (int i = 0; p.size() < c.paragraph; ++i)
            p += QStringLiteral("la coulée %1 descend vers la mer, ").arg(i);
        body += QStringLiteral("<p>") + p + QStringLiteral("</p>");
    }
    return body;
}

double peakMegabytes() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss / 1024.0;
}

int runCase(Case c) {
    // Run once among the tests, each case keeps its shape at a hundredth of its size.
    if (benchutil::once()) {
        c.hits = c.hits > 0 ? 1000 : 0;
        c.paragraph /= 100;
    }
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("talmora.db"));
    {
        outside::BaseWriter w(path);
        w.addDocument(outside::DocumentRecord::of(10, 17, QStringLiteral("Coulées")));
        w.addTopic(10, outside::TopicKind::Text, QString(), bodyOf(c));
        w.finish();
    }
    outside::ContentBase library(path);
    outside::Medview view;
    view.resize(800, 600);
    view.setTitlePath(path);
    outside::MvPane* pane = view.ScrollingPane();

    // Filled while hidden, then shown and painted, as the main window does; the hits then
    // shown and painted.
    const double open = timeMs([&] {
        view.ShowContext(QStringLiteral("0x0000A000"));
        view.show();
        pane->viewport()->repaint();
        QCoreApplication::processEvents();
    });
    std::shared_ptr<outside::HiliteSet> hits;
    double shownHits = 0;
    if (c.hits > 0) {
        shownHits = timeMs([&] {
            auto search = library.GetSearchObject(pane);
            search->Search(QStringLiteral("lave"), QString());
            hits = search->Hilites();
            hits->SetVisible(true);
            pane->viewport()->repaint();
            QCoreApplication::processEvents();
        });
        if (hits->Count() != c.hits) {
            std::fprintf(stderr, "bench_viewerload : %d occurrences au lieu de %d\n", hits->Count(),
                         c.hits);
            return 1;
        }
    }
    pane->setFocus();
    std::vector<double> pageDown;
    for (int i = 0; i < 5; ++i)
        pageDown.push_back(timeMs([&] {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_PageDown, Qt::NoModifier);
            QApplication::sendEvent(pane, &press);
            pane->viewport()->repaint();
        }));
    std::printf("viewer_%s_open: %.0f ms\n", c.name, open + shownHits);
    std::printf("viewer_%s_page_down: %.1f ms\n", c.name, median(pageDown));
    std::printf("viewer_%s_peak_memory: %.0f MB\n", c.name, peakMegabytes());
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    benchutil::useOffscreenByDefault();
    QApplication app(argc, argv);
    // The texts are its own: a base named with "--base" (the tests' run of every bench) is
    // not read.
    const int first = argc > 2 && qstrcmp(argv[1], "--base") == 0 ? 3 : 1;
    if (argc > first) {
        for (const Case& c : kCases)
            if (qstrcmp(argv[first], c.name) == 0)
                return runCase(c);
        std::fprintf(stderr, "bench_viewerload : cas inconnu %s\n", argv[first]);
        return 2;
    }
    int status = 0;
    for (const Case& c : kCases) {
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(c.name)});
        child.waitForFinished(-1);
        std::fputs(child.readAllStandardOutput().constData(), stdout);
        std::fflush(stdout);
        if (child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0)
            status = 1;
    }
    return status;
}
