// The media area's figures on the real main window, over a small base written here: the
// players emptied and the next document's media shown (RemovePicture then SetPicture),
// alternating between two photographs of 800 x 600 and between two Flash movies of two
// frames; and one video frame of 320 x 240 painted at double size by the video player.
// Playback goes through the scripted engine, so the run also tells whether showing a
// picture or a movie started a media pipeline (it should start none).
// Prints one line per figure, "name: median unit".
#include "benchutil.h"
#include "windowbench.h"

#include "core/globals.h"
#include "core/library.h"
#include "docview/mediaarea.h"
#include "host/error.h"
#include "host/services.h"
#include "listcontrols/tlmpicture.h"
#include "mainwindow/frmmain.h"
#include "outside/library/basewriter.h"
#include "outside/library/library.h"
#include "outside/media/flashplayer.h"
#include "outside/media/mediaengine.h"
#include "outside/media/mediaplayer.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QTemporaryDir>
#include <array>
#include <cstdio>
#include <vector>

namespace {

using benchutil::median;
using benchutil::timeMs;
using MediaPtr = std::shared_ptr<outside::MediaItem>;

constexpr int kAlternations = 50;
enum : qint32 { PhotoA = 1001, PhotoB = 1002, MovieA = 1003, MovieB = 1004 };

// A picture with some detail, so that its encoding and decoding cost what a real one does.
QImage drawnPicture(QSize size, int phase) {
    QImage img(size, QImage::Format_RGB32);
    QPainter p(&img);
    QLinearGradient g(0, 0, size.width(), size.height());
    g.setColorAt(0, QColor(30 + phase * 60, 60, 120));
    g.setColorAt(1, QColor(220, 160, 40 + phase * 80));
    p.fillRect(img.rect(), g);
    for (int i = 0; i < 40; ++i)
        p.fillRect((i * 97) % size.width(), (i * 61) % size.height(), 60, 40,
                   QColor::fromHsv((i * 23 + phase * 90) % 360, 160, 200, 140));
    p.end();
    return img;
}

bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// A movie of two frames in the player's own format, its frames PNG pictures beside it.
bool writeMovie(const QString& folder, const QString& name, int phase) {
    for (int i = 0; i < 2; ++i)
        if (!drawnPicture(QSize(320, 240), phase * 2 + i)
                 .save(QStringLiteral("%1/%2-%3.png").arg(folder, name).arg(i)))
            return false;
    return writeFile(QStringLiteral("%1/%2.qzm").arg(folder, name),
                     QStringLiteral("{\"format\": \"talmora-movie/1\", \"width\": 320, "
                                    "\"height\": 240, \"rate\": 4, \"loop\": false, \"frames\": "
                                    "[{\"image\": \"%1-0.png\"}, {\"image\": \"%1-1.png\"}]}")
                         .arg(name)
                         .toUtf8());
}

// The base of folder root/tlm: a home page, the world map, two photograph documents and
// two animation documents, their media on disc 1 (root/tlm/media/disc1).
bool writeBase(const QTemporaryDir& root) {
    const QString disc = root.filePath(QStringLiteral("tlm/media/disc1"));
    if (!QDir(disc).mkpath(QStringLiteral("images")) || !QDir(disc).mkpath(QStringLiteral("films")))
        return false;
    for (int i = 0; i < 2; ++i)
        if (!drawnPicture(QSize(800, 600), i)
                 .save(disc + QStringLiteral("/images/photo%1.png").arg(i)))
            return false;
    if (!writeMovie(disc + QStringLiteral("/films"), QStringLiteral("un"), 0) ||
        !writeMovie(disc + QStringLiteral("/films"), QStringLiteral("deux"), 1))
        return false;

    outside::BaseWriter w(root.filePath(QStringLiteral("tlm/talmora.db")));
    w.addDisc(1, QStringLiteral("Disque 1"), QStringLiteral("disc1"));
    w.addDocument(outside::DocumentRecord::of(0, 0, QStringLiteral("Accueil")));
    w.addTopic(0, outside::TopicKind::Text, QString(), QStringLiteral("<p>Accueil</p>"));
    w.addMedia({0, 1, 1, 0, {}, {}, {}});
    w.addDocument(outside::DocumentRecord::of(8, 3, QStringLiteral("Les pays du monde")));
    w.setRootDocument(3, 8);
    auto holder = [&](qint32 id, qint32 type, int kind, const char* file) {
        w.addDocument(outside::DocumentRecord::of(id, type, QStringLiteral("Document %1").arg(id)));
        w.addMedia({id, 3, kind, 1, QString::fromLatin1(file), {}, {}});
    };
    holder(PhotoA, 11, 2, "images/photo0.png");
    holder(PhotoB, 11, 2, "images/photo1.png");
    holder(MovieA, 5, 4, "films/un.qzm");
    holder(MovieB, 5, 4, "films/deux.qzm");
    w.finish();
    return true;
}

// The players emptied for the next document's media and that media shown, alternating
// between two documents; the first rounds (files first read) are left out.
double alternate(frmMain* main, qint32 first, qint32 second) {
    const std::array<std::shared_ptr<outside::Document>, 2> docs = {
        g_ContentBase->GetDocument(first), g_ContentBase->GetDocument(second)};
    const std::array<MediaPtr, 2> items = {docs[0]->Media(3), docs[1]->Media(3)};
    std::vector<double> times;
    for (int i = 0; i < kAlternations + 4; ++i) {
        const int k = i % 2;
        main->state().m_Document = docs[k];
        const double t = timeMs([&] {
            main->parts().media.RemovePicture(items[k]);
            main->parts().media.SetPicture(items[k], QString(), QString());
        });
        if (i >= 4)
            times.push_back(t);
        QCoreApplication::processEvents();
    }
    return median(times);
}

// One frame of 320 x 240 handed over by the engine and painted at double size.
double videoFrame(const QString& folder, QImage::Format format) {
    outside::ScriptedMediaEngine engine;
    host::ServiceOverride<outside::MediaEngine> useEngine(engine);
    outside::MediaPlayer player;
    player.resize(640, 480);
    player.setDisplaySize(2);
    player.show();
    QCoreApplication::processEvents();
    const QString clip = folder + QStringLiteral("/clip.avi");
    writeFile(clip, QByteArray(64, 'v'));
    player.setFileName(clip);
    outside::ScriptedMediaSession* session = engine.last();
    if (!session || player.HasError())
        return -1.0;
    const std::array<QImage, 2> frames = {drawnPicture(QSize(320, 240), 0).convertToFormat(format),
                                          drawnPicture(QSize(320, 240), 1).convertToFormat(format)};
    std::vector<double> times;
    for (int i = 0; i < benchutil::rounds(104); ++i) {
        // A fresh copy, as a decoder hands over a new picture each time.
        QImage frame = frames[i % 2].copy();
        const double t = timeMs([&] {
            session->emitFrame(frame);
            player.repaint();
        });
        if (i >= 4)
            times.push_back(t);
    }
    return median(times);
}

} // namespace

int main(int argc, char** argv) {
    benchutil::WindowBenchApplication app(argc, argv);
    benchutil::MessagesAnswered noBlocking;

    QTemporaryDir root;
    if (!writeBase(root)) {
        std::fprintf(stderr, "bench_players : impossible d'écrire la base dans %s\n",
                     qPrintable(root.path()));
        return 1;
    }

    try {
        outside::ScriptedMediaEngine engine;
        host::ServiceOverride<outside::MediaEngine> useEngine(engine);
        frmMain* main = benchutil::openMainWindow(root.filePath(QStringLiteral("tlm")));
        main->parts().media.RemovePicture(nullptr);

        const double pictures = alternate(main, PhotoA, PhotoB);
        if (!main->picAMP->picture() || main->picAMP->picture()->size() != QSize(800, 600)) {
            std::fprintf(stderr, "bench_players : la photographie n'a pas été montrée\n");
            return 1;
        }
        const double movies = alternate(main, MovieA, MovieB);
        if (main->swfAMP->TotalFrames() != 2) {
            std::fprintf(stderr, "bench_players : le film n'a pas été chargé\n");
            return 1;
        }
        const qsizetype pipelines = engine.sessions.size();
        benchutil::closeMainWindow(main);

        // The movie's load alone, to tell it from the rest of the change of document.
        outside::FlashPlayer swf;
        const QString films = root.filePath(QStringLiteral("tlm/media/disc1/films/"));
        std::vector<double> load;
        for (int i = 0; i < kAlternations; ++i) {
            swf.setMovie(QStringLiteral("a"));
            load.push_back(timeMs([&] { swf.setMovie(films + (i % 2 ? "deux.qzm" : "un.qzm")); }));
        }

        std::printf("remove_set_picture_pictures: %.3f ms\n", pictures);
        std::printf("remove_set_picture_movies: %.3f ms\n", movies);
        std::printf("flash_movie_load_320x240: %.3f ms\n", median(load));
        std::printf("pipelines_started: %lld\n", static_cast<long long>(pipelines));
        std::printf("video_frame_paint_320x240: %.3f ms\n",
                    videoFrame(root.path(), QImage::Format_RGB32));
        std::printf("video_frame_paint_320x240_argb32_premultiplied: %.3f ms\n",
                    videoFrame(root.path(), QImage::Format_ARGB32_Premultiplied));
    } catch (const host::Error& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.description()));
        return 1;
    }
    return 0;
}
