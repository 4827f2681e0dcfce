// RTF export figures: the 200 KB article exported alone (export and commit), and the texts
// of 100 archived articles exported into one file by one exporter, as the export of an
// archive's texts does (each article shown, then exported; the showing not counted in
// the first figure). Prints one line per figure, "name: median unit".
#include "benchutil.h"

#include "outside/library/basewriter.h"
#include "outside/library/htmltext.h"
#include "outside/print/topicexporter.h"
#include "outside/textengine/medview.h"

#include <QApplication>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>
#include <vector>

namespace {

using benchutil::bigArticle;
using benchutil::median;
using benchutil::timeMs;

constexpr qint32 kBig = 1;
// The archived articles take ids 100 to 199, clear of kBig.
constexpr qint32 kFirstArchived = 100;
constexpr int kArchived = 100;
constexpr int kBigSections = 115;     // about 200 KB of markup
constexpr int kArchivedSections = 10; // about 18 KB each

// The document id times 4096, in eight hex digits, then upper-cased: contextOf(100) gives 409,600
// = 0x64000, so "0X00064000".
QString contextOf(qint32 doc) {
    return QStringLiteral("0x%1").arg(doc * 4096, 8, 16, QLatin1Char('0')).toUpper();
}

// One document of kBigSections sections and kArchived of kArchivedSections each, every one with a
// heading, its markup and its plain text.
void writeBase(const QString& path) {
    outside::BaseWriter w(path);
    const auto add = [&](qint32 id, int sections) {
        const QString body = bigArticle(id, sections);
        w.addDocument(outside::DocumentRecord::of(id, 17, QStringLiteral("Article %1").arg(id)));
        w.addTopic(id, outside::TopicKind::Text, QStringLiteral("<h1>Article %1</h1>").arg(id),
                   body, outside::plainTextOfHtml(body));
    };
    add(kBig, kBigSections);
    for (int i = 0; i < kArchived; ++i)
        add(kFirstArchived + i, kArchivedSections);
    w.finish();
}

} // namespace

int main(int argc, char** argv) {
    benchutil::useOffscreenByDefault();
    QApplication app(argc, argv);
    QTemporaryDir dir;
    const QString base = dir.filePath("talmora.db");
    writeBase(base);

    outside::Medview view;
    view.resize(640, 480);
    view.show();
    view.setTitlePath(base);
    const QString out = dir.filePath("export.rtf");

    // Shown once, before the loop: each round exports the same laid-out pane.
    view.ShowContext(contextOf(kBig));
    std::vector<double> big;
    for (int i = 0; i < benchutil::rounds(11); ++i) {
        big.push_back(timeMs([&] {
            // The exporter is built inside the timer, so its construction counts in each round
            // along with Export and Commit.
            outside::TopicExporter exporter;
            exporter.Export(out, QStringLiteral("Article"), view.ScrollingPane());
            exporter.Commit();
        }));
    }
    // Each round writes over export.rtf, so the size is that of the last round's file.
    std::printf("rtf_export_200k_article: %.2f ms (%lld KiB of RTF)\n", median(big),
                static_cast<long long>(QFileInfo(out).size() / 1024));

    std::vector<double> exportOnly, withShow;
    // One exporter per round collects all the articles, and a single Commit ends it.
    for (int round = 0; round < benchutil::rounds(5); ++round) {
        outside::TopicExporter exporter;
        double exporting = 0;
        // total counts both showing and exporting; exporting sums only the Export calls and the
        // Commit.
        const double total = timeMs([&] {
            // In a single-round run only 10 articles are exported, though the printed names still
            // say 100.
            for (int i = 0; i < (benchutil::once() ? 10 : kArchived); ++i) {
                view.ShowContext(contextOf(kFirstArchived + i));
                exporting += timeMs([&] {
                    exporter.Export(out, QStringLiteral("Article %1").arg(i), view.ScrollingPane());
                });
            }
            exporting += timeMs([&] { exporter.Commit(); });
        });
        exportOnly.push_back(exporting);
        withShow.push_back(total);
    }
    // The file left by the last round, which holds all the articles of that round.
    std::printf("rtf_export_100_archived_articles: %.1f ms (%lld KiB of RTF)\n", median(exportOnly),
                static_cast<long long>(QFileInfo(out).size() / 1024));
    std::printf("rtf_export_100_archived_articles_shown_and_exported: %.1f ms\n", median(withShow));
    return 0;
}
