// The atlas figures. Prints one line per figure, "name: median unit".
//
//   bench_atlas [--base DIR]
//
// On the synthetic base (one place name per five articles): the list of every place name
// handed to the navigator in the atlas mode, and one change of the atlas panel's text on
// that list. On the sample base: the country map A kept in step with a region of it (the
// layer, the previous region's highlight cleared, the region's lit, the zoom on it) and
// the player repainted, and the same steps on the player alone over a map movie written
// here. The graph's figure is bench_graph's.
//
// A synthetic base built before the builder gave it place names gets them here, once: one
// per five articles, named after the article and opening it.
#include "benchutil.h"
#include "windowbench.h"

#include "docview/flashsync.h"
#include "host/error.h"
#include "mainwindow/atlasviews.h"
#include "mainwindow/frmmain.h"
#include "outside/library/library.h"
#include "outside/library/sqlite.h"
#include "outside/media/flashplayer.h"
#include "panels/tlmatlas.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <cstdio>
#include <vector>

namespace {

using benchutil::median;
using benchutil::timeMs;

constexpr qint32 kMapA = 400; // the sample's three-frame map of five regions

void ensureToponyms(const QString& dbPath) {
    outside::sql::Database db;
    db.open(dbPath, false, [](int code, const QString& m) { throw host::Error(code, m); });
    {
        auto st = db.prepare("SELECT 1 FROM toponym LIMIT 1");
        if (st.step())
            return;
    }
    db.execScript("BEGIN");
    auto add = db.prepare("INSERT INTO toponym(name, sort_key, doc_id, context) "
                          "SELECT title, sort_key, id, 1 FROM document "
                          "WHERE type IN (17, 18, 20) AND id % 5 = 0");
    add.exec();
    db.execScript("COMMIT");
}

// The toponym list applied in the atlas mode, and the panel's text typed on it.
int toponymFigures(const QString& dir) {
    frmMain* main = benchutil::openMainWindow(dir);
    main->setNavMode(80);
    std::vector<double> reads, apply;
    qint32 count = 0;
    for (int i = 0; i < benchutil::rounds(9); ++i) {
        std::shared_ptr<outside::DocumentList> list;
        reads.push_back(timeMs([&] { list = g_ContentBase->ToponymList(); }));
        // A new list object each time, as each call of the atlas mode hands one.
        apply.push_back(timeMs([&] { main->SetDocList(list, QString(), 80); }));
        count = list->Count();
    }
    if (count == 0 || main->DocList() == nullptr || main->DocList()->Count() != count) {
        std::fprintf(stderr, "bench_atlas : la base n'a pas de toponymes\n");
        benchutil::closeMainWindow(main);
        return 1;
    }
    std::printf("atlas_toponyms: %d\n", count);
    std::printf("atlas_toponymlist_read: %.3f ms\n", median(reads));
    std::printf("atlas_setdoclist_toponyms_origin_80: %.3f ms\n", median(apply));

    // Prefixes of one to three letters taken from the list's own names, and one that
    // matches nothing.
    const auto list = main->DocList();
    QRandomGenerator rng(31);
    std::vector<double> typed;
    for (int i = 0; i < 301; ++i) {
        QString text = QStringLiteral("zzq");
        if (i % 10 != 0) {
            const QString title =
                list->ItemTitle(static_cast<qint32>(rng.bounded(static_cast<quint32>(count))));
            text = title.left(1 + static_cast<int>(rng.bounded(3u)));
        }
        typed.push_back(timeMs([&] { main->parts().atlas.frmAtlas_TextChanged(text); }));
    }
    std::printf("atlas_textchanged_toponyms: %.4f ms\n", median(typed));
    benchutil::closeMainWindow(main);
    return 0;
}

// Map A of the sample, shown once, then brought in step with its regions one after the
// other: each step clears the previous region and lights the next, then zooms on it.
int mapFigures(const QString& sample) {
    frmMain* main = benchutil::openMainWindow(sample);
    auto shown = g_ContentBase->GetDocument(kMapA);
    shown->SetContext(1);
    main->showDocument(shown);
    QApplication::processEvents();
    if (main->DocumentID() != kMapA || main->swfAMP->TotalFrames() == 0) {
        std::fprintf(stderr, "bench_atlas : la carte %d de l'échantillon n'est pas affichée\n",
                     kMapA);
        benchutil::closeMainWindow(main);
        return 1;
    }
    // Regions 1 to 5, with the relief layer on every other step.
    std::vector<std::shared_ptr<outside::Document>> regions;
    for (qint32 r = 1; r <= 5; ++r) {
        auto doc = g_ContentBase->GetDocument(kMapA);
        doc->SetContext(r % 2 ? r : 0x1000 + r);
        regions.push_back(doc);
    }
    std::vector<double> sync;
    for (int i = 0; i < benchutil::rounds(200); ++i) {
        main->state().m_Document = regions[static_cast<size_t>(i) % regions.size()];
        sync.push_back(timeMs([&] {
            main->parts().flash.SyncFlashWithDoc();
            main->swfAMP->repaint();
        }));
    }
    const QRectF view = main->swfAMP->ViewRect();
    if (view == main->swfAMP->MovieRect()) {
        std::fprintf(stderr, "bench_atlas : la carte n'est pas zoomée sur une région\n");
        benchutil::closeMainWindow(main);
        return 1;
    }
    std::printf("atlas_syncflashwithdoc_region_with_repaint: %.3f ms\n", median(sync));
    benchutil::closeMainWindow(main);
    return 0;
}

// The player's share of those steps, on a map movie of the home movie's size (1024 x 727,
// three frames, five regions with their sprites) in a player of the media area's size.
int playerFigures() {
    QTemporaryDir dir;
    const QSize size(1024, 727);
    QJsonArray frames;
    for (int f = 0; f < 3; ++f) {
        QImage img(size, QImage::Format_RGB32);
        QPainter p(&img);
        QLinearGradient g(0, 0, size.width(), size.height());
        g.setColorAt(0, QColor(40 + f * 60, 120, 80));
        g.setColorAt(1, QColor(220, 200 - f * 40, 150));
        p.fillRect(img.rect(), g);
        p.end();
        const QString name = QStringLiteral("f%1.jpg").arg(f);
        img.save(dir.filePath(name), "JPEG", 85);
        frames.append(QJsonObject{{"image", name}, {"stop", true}});
    }
    QImage lit(200, 140, QImage::Format_ARGB32);
    lit.fill(QColor(255, 220, 0, 90));
    lit.save(dir.filePath(QStringLiteral("lit.png")), "PNG");
    QJsonObject sprites;
    QVector<QRect> regions;
    for (int r = 1; r <= 5; ++r) {
        const QRect rect(60 + (r - 1) * 180, 120 + (r % 2) * 260, 200, 140);
        regions.append(rect);
        sprites.insert(
            QStringLiteral("%1H").arg(r),
            QJsonObject{{"rect", QJsonArray{rect.left(), rect.top(), rect.left() + rect.width(),
                                            rect.top() + rect.height()}},
                        {"image", "lit.png"}});
    }
    const QJsonObject movie{{"format", "talmora-movie/1"},
                            {"width", size.width()},
                            {"height", size.height()},
                            {"frames", frames},
                            {"sprites", sprites}};
    QFile file(dir.filePath(QStringLiteral("carte.qzm")));
    if (!file.open(QIODevice::WriteOnly))
        return 1;
    file.write(QJsonDocument(movie).toJson());
    file.close();

    outside::FlashPlayer swf;
    swf.resize(806, 572);
    swf.setMovie(file.fileName());
    swf.show();
    QApplication::processEvents();
    if (swf.TotalFrames() != 3)
        return 1;
    std::vector<double> steps;
    int previous = 0;
    for (int i = 0; i < benchutil::rounds(200); ++i) {
        const int r = 1 + i % 5;
        const QRect& rect = regions[r - 1];
        steps.push_back(timeMs([&] {
            swf.GotoFrame(r % 2 ? 1 : 2);
            swf.TGotoFrame(QString::number(previous) + QLatin1Char('H'), 0);
            swf.TGotoFrame(QString::number(r) + QLatin1Char('H'), 1);
            swf.SetZoomRect(rect.left(), rect.top(), rect.left() + rect.width(),
                            rect.top() + rect.height());
            swf.repaint();
        }));
        previous = r;
    }
    std::printf("atlas_player_region_steps_with_repaint: %.3f ms\n", median(steps));
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    benchutil::WindowBenchApplication app(argc, argv);
    benchutil::MessagesAnswered noBlocking;
    int failed = 0;
    try {
        failed |= playerFigures();
        const QString dir = benchutil::syntheticBaseFolder("bench_atlas");
        if (!dir.isEmpty())
            ensureToponyms(dir + QStringLiteral("/talmora.db"));
        failed |= dir.isEmpty() ? 1 : toponymFigures(dir);
        const QString sample = QStringLiteral(TALMORA_SAMPLE_DIR);
        if (!QFile::exists(sample + QStringLiteral("/talmora.db"))) {
            std::fprintf(stderr, "bench_atlas : pas de base d'exemple dans %s\n",
                         qPrintable(sample));
            return 1;
        }
        failed |= mapFigures(sample);
    } catch (const host::Error& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.description()));
        return 1;
    }
    return failed;
}
