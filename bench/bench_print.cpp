// Printing figures, to PDF files: a list of 4,999 entries (titles read from the base as the
// list prints) and the 200 KB article shown in the viewer.
// Prints one line per figure, "name: median unit".
#include "benchutil.h"

#include "outside/library/basewriter.h"
#include "outside/library/contentbase.h"
#include "outside/library/document.h"
#include "outside/library/documentlist.h"
#include "outside/library/htmltext.h"
#include "outside/print/printjob.h"
#include "outside/textengine/medview.h"

#include <QApplication>
#include <QFileInfo>
#include <QPrinter>
#include <QTemporaryDir>
#include <cstdio>
#include <vector>

namespace {

using benchutil::median;
using benchutil::timeMs;

// Each entry becomes a document of its own, linked from the home page, so the home page's list
// printed below holds this many lines.
constexpr int kEntries = 4999;
constexpr qint32 kArticle = 1;
constexpr int kSections = 115; // about 200 KB of markup

// Writes the home page (document 0), the article kArticle with its markup and plain text, and
// kEntries documents with ids 100 to 5098, each linked from document 0; then prints the article's
// size.
void writeBase(const QString& path) {
    outside::BaseWriter w(path);
    w.addDocument(outside::DocumentRecord::of(0, 0, QStringLiteral("Accueil")));
    // Built before the document is added because the same body serves both as markup and as the
    // source of the plain text.
    const QString body = benchutil::bigArticle(kArticle, kSections);
    w.addDocument(outside::DocumentRecord::of(kArticle, 17, QStringLiteral("Volcans")));
    w.addTopic(kArticle, outside::TopicKind::Text, QStringLiteral("<h1>Volcans</h1>"), body,
               outside::plainTextOfHtml(body));
    for (int i = 0; i < kEntries; ++i) {
        const qint32 id = 100 + i;
        w.addDocument(outside::DocumentRecord::of(
            id, 17, QStringLiteral("Article numéro %1 sur les volcans du monde").arg(i)));
        w.addLink(0, id);
    }
    w.finish();
    // Integer division truncates: a body of 205,000 UTF-8 bytes prints as 200 KiB.
    std::printf("article size: %lld KiB\n", static_cast<long long>(body.toUtf8().size() / 1024));
}

// Each round makes a fresh printer, so both settings are applied every time; every round writes
// over the same out.pdf.
void toPdf(QPrinter& printer, const QString& file) {
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(file);
}

} // namespace

int main(int argc, char** argv) {
    benchutil::useOffscreenByDefault();
    QApplication app(argc, argv);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("talmora.db"));
    writeBase(path);
    const QString pdf = dir.filePath(QStringLiteral("out.pdf"));

    std::vector<double> list;
    for (int i = 0; i < benchutil::rounds(5); ++i) {
        // A fresh base each time: no title is cached before the list prints.
        outside::ContentBase base(dir.path());
        // Links of document 0 is the list of the kEntries linked documents; reading it is outside
        // the timed call.
        const auto links = base.GetDocument(0)->Links();
        QPrinter printer(QPrinter::HighResolution);
        toPdf(printer, pdf);
        // Only PrintList is timed; opening the base and setting up the printer are not.
        list.push_back(timeMs([&] { links->PrintList(&printer, QStringLiteral("Liste")); }));
    }
    std::printf("print_list_%d_pdf: %.1f ms\n", kEntries, median(list));
    // Reads the file left by the last round; the article rounds below overwrite it.
    std::printf("print_list_pdf_size: %lld KiB\n",
                static_cast<long long>(QFileInfo(pdf).size() / 1024));

    outside::Medview view;
    view.resize(640, 480);
    view.show();
    view.setTitlePath(path);
    // Document 1's context string, in the same form as contextOf in the RTF bench gives: 1 × 4096
    // = 0x1000, in eight hex digits.
    view.ShowContext(QStringLiteral("0x00001000"));
    std::vector<double> article;
    for (int i = 0; i < benchutil::rounds(5); ++i) {
        QPrinter printer(QPrinter::HighResolution);
        toPdf(printer, pdf);
        // A new job each round, made outside the timer, so only PrintDocument counts.
        outside::PrintJob job;
        article.push_back(timeMs([&] {
            job.PrintDocument(view.NonScrollingPane(), view.ScrollingPane(), {}, &printer,
                              QString(), QStringLiteral("Volcans"), QStringLiteral("Crédit"));
        }));
    }
    std::printf("print_200k_article_pdf: %.1f ms\n", median(article));
    // Again the last round's file, now the article's PDF.
    std::printf("print_200k_article_pdf_size: %lld KiB\n",
                static_cast<long long>(QFileInfo(pdf).size() / 1024));
    return 0;
}
