// The secondary document window's figures on the real main window: the gallery of an
// article whose list holds 1,000 media entries, every media twice (a base written here),
// and the summary of "Volcan" of the sample base shown again in a window whose viewer
// already has its title open.
// Prints one line per figure, "name: median unit".
#include "benchutil.h"
#include "windowbench.h"

#include "core/globals.h"
#include "docview/frmsecond.h"
#include "host/error.h"
#include "mainwindow/frmmain.h"
#include "outside/library/basewriter.h"
#include "outside/library/library.h"
#include "outside/textengine/medview.h"
#include "outside/tlist/tlist.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <vector>

namespace {

using benchutil::median;
using benchutil::timeMs;

enum : qint32 { Article = 1000, FirstMedia = 2000 };
constexpr int kEntries = 1000;
constexpr int kDistinct = kEntries / 2;
constexpr qint64 kMediaMask = 0x1FFF8;

// The base of folder root/tlm: a home page, the world map and the article, whose list
// holds its 500 media twice, in two runs.
void writeBase(const QTemporaryDir& root) {
    outside::BaseWriter w(root.filePath(QStringLiteral("tlm/talmora.db")));
    benchutil::addHomeAndWorldMap(w);

    w.addDocument(outside::DocumentRecord::of(Article, 17, QStringLiteral("Volcans")));
    w.addTopic(Article, outside::TopicKind::Text, QString(), QStringLiteral("<p>Volcans</p>"));
    const qint64 list = w.addMedia({Article, 1, 1, 0, {}, {}, {}});
    for (int m = 0; m < kDistinct; ++m)
        w.addDocument(outside::DocumentRecord::of(FirstMedia + m, 5 + m % 8,
                                                  QStringLiteral("Média %1").arg(m)));
    for (int k = 0; k < kEntries; ++k)
        w.addHotspot(list, {FirstMedia + k % kDistinct, k + 1, 16 + k, -1, {}, {}});
    w.finish();
}

// The gallery filled again and again, the last entry asked for; the first rounds are left
// out.
double displayGallery(frmSecond* wnd) {
    const auto article = g_ContentBase->GetDocument(Article);
    const auto media = article->Media(1)->List()->Filter(kMediaMask);
    std::vector<double> times;
    for (int i = 0; i < benchutil::rounds(24); ++i) {
        qint32 index = kEntries - 1;
        const double t =
            timeMs([&] { wnd->DisplayList(media, article, frmSecond::kMedia, index); });
        if (i >= 4)
            times.push_back(t);
        if (wnd->tlist->listCount() != kDistinct || index != kDistinct - 1)
            return -1;
    }
    return median(times);
}

// The summary of "Volcan" shown once (the viewer's title opened on the way), then timed.
// The summary of "Volcan" in a window whose title is open, shown after another article's
// summary so that the topic is laid out again each time.
double displaySummary(frmSecond* wnd, qint32 volcan, qint32 other) {
    const auto doc = g_ContentBase->GetDocument(volcan);
    const auto otherDoc = g_ContentBase->GetDocument(other);
    wnd->DisplayDocument(doc, 0);
    QCoreApplication::processEvents();
    if (wnd->WindowType() != frmSecond::kSummary || wnd->mvText->TitlePath().isEmpty())
        return -1;
    std::vector<double> times;
    for (int i = 0; i < benchutil::rounds(50); ++i) {
        wnd->DisplayDocument(otherDoc, 0);
        times.push_back(timeMs([&] { wnd->DisplayDocument(doc, 0); }));
    }
    return median(times);
}

// The id of the sample's article titled title, -1 when the sample has none.
qint32 articleOfSample(const QString& title) {
    qint32 index = -1;
    const auto articles = g_ContentBase->SortedList(qint64(1) << 17);
    if (!articles->FindPrefix(title, index) || articles->ItemTitle(index) != title)
        return -1;
    return articles->ItemID(index);
}

} // namespace

int main(int argc, char** argv) {
    benchutil::WindowBenchApplication app(argc, argv);
    benchutil::MessagesAnswered noBlocking;

    QTemporaryDir root;
    try {
        writeBase(root);
    } catch (const host::Error& e) {
        std::fprintf(stderr, "bench_secondwindow : impossible d'écrire la base : %s\n",
                     qPrintable(e.description()));
        return 1;
    }

    try {
        frmMain* main = benchutil::openMainWindow(root.filePath(QStringLiteral("tlm")));
        auto* gallery = new frmSecond(main);
        const double list = displayGallery(gallery);
        benchutil::closeMainWindow(main);
        if (list < 0) {
            std::fprintf(stderr, "bench_secondwindow : la galerie n'a pas ses lignes\n");
            return 1;
        }
        std::printf("displaylist_1000_with_duplicates: %.3f ms\n", list);

        const QString sample = QStringLiteral(TALMORA_SAMPLE_DIR);
        if (!QFile::exists(sample + QStringLiteral("/talmora.db"))) {
            std::fprintf(stderr, "bench_secondwindow : pas de base d'exemple dans %s\n",
                         qPrintable(sample));
            return 1;
        }
        main = benchutil::openMainWindow(sample);
        const qint32 volcan = articleOfSample(QStringLiteral("Volcan"));
        const qint32 ocean = articleOfSample(QStringLiteral("Océan"));
        if (volcan < 0 || ocean < 0) {
            benchutil::closeMainWindow(main);
            std::fprintf(stderr, "bench_secondwindow : « Volcan » ou « Océan » manque à la "
                                 "base d'exemple\n");
            return 1;
        }
        auto* summary = new frmSecond(main);
        const double text = displaySummary(summary, volcan, ocean);
        benchutil::closeMainWindow(main);
        if (text < 0) {
            std::fprintf(stderr, "bench_secondwindow : le sommaire n'a pas été montré\n");
            return 1;
        }
        std::printf("displaydocument_volcan_summary: %.3f ms\n", text);
    } catch (const host::Error& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.description()));
        return 1;
    }
    return 0;
}
