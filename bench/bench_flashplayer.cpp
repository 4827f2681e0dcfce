// The movie player's figures on a movie like the home page's: 1024 x 727 units, two JPEG
// frames drawn here ("--movie PATH" measures that movie instead, such as the sample's
// films/accueil.qzm). Loading (the file read, its pictures checked and decoded) and one
// frame change painted, at the movie's own size and scaled to the main window's media
// area.
#include "benchutil.h"
#include "outside/media/flashplayer.h"

#include <QApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QTemporaryDir>

using benchutil::median;
using benchutil::timeMs;

namespace {

// Draws one 1024 x 727 frame. The phase tints the gradient so the two frames differ: phase 0
// starts at (20, 40, 90) and phase 1 at (20, 40, 130).
void writeFrame(const QString& path, int phase) {
    QImage img(1024, 727, QImage::Format_RGB32);
    QPainter p(&img);
    QLinearGradient g(0, 0, 1024, 727);
    g.setColorAt(0, QColor(20, 40, 90 + phase * 40));
    g.setColorAt(1, QColor(200, 120 + phase * 30, 60));
    p.fillRect(img.rect(), g);
    p.setPen(Qt::white);
    QFont f = p.font();
    f.setPixelSize(40);
    p.setFont(f);
    p.drawText(QRect(0, 40, 1024, 80), Qt::AlignCenter, QStringLiteral("Encyclopédie"));
    // Six translucent boxes in two rows of three. i % 3 picks the column at x 60, 377 or 694, and
    // i / 3 picks the row at y 170 or 260.
    for (int i = 0; i < 6; ++i)
        p.fillRect(60 + (i % 3) * 317, 170 + (i / 3) * 90, 270, 60, QColor(255, 255, 255, 90));
    p.end();
    img.save(path, "JPEG", 85);
}

} // namespace

int main(int argc, char** argv) {
    benchutil::useOffscreenByDefault();
    QApplication app(argc, argv);
    QTemporaryDir dir;
    writeFrame(dir.filePath(QStringLiteral("accueil-0.jpg")), 0);
    writeFrame(dir.filePath(QStringLiteral("accueil-1.jpg")), 1);
    QString movie = dir.filePath(QStringLiteral("accueil.qzm"));
    const QStringList args = QCoreApplication::arguments();
    // The movie path is taken from "--movie" only when a value follows it; the test at > 0 skips
    // the program's own name at index 0.
    if (const qsizetype at = args.indexOf(QStringLiteral("--movie"));
        at > 0 && at + 1 < args.size())
        movie = args[at + 1];
    else {
        QFile f(movie);
        f.open(QIODevice::WriteOnly);
        // With no "--movie", this writes a two-frame movie that uses the two pictures just drawn.
        // Its second frame has "stop" set, and its one hotspot rect is given as [60, 170, 330,
        // 230].
        f.write(R"({"format": "talmora-movie/1", "width": 1024, "height": 727, "rate": 1,
 "loop": false, "frames": [{"image": "accueil-0.jpg"}, {"image": "accueil-1.jpg", "stop": true}],
 "hotspots": [{"id": 1, "rect": [60, 170, 330, 230], "frames": [1, 1], "command": "qz:cmd?nav=1"}],
 "variables": {"mov": "0"}, "watch": {"mov": "frame"}})");
    }

    outside::FlashPlayer swf;
    swf.resize(1024, 727);
    swf.show();
    QApplication::processEvents();

    std::vector<double> load;
    for (int i = 0; i < benchutil::rounds(15); ++i) {
        // Switching to another name before each timed call means every timed setMovie call changes
        // the movie, instead of being handed the one already set.
        swf.setMovie(QStringLiteral("a"));
        load.push_back(timeMs([&] { swf.setMovie(movie); }));
    }
    swf.Stop();

    auto frames = [&](QSize size) {
        swf.resize(size);
        swf.repaint();
        std::vector<double> paint;
        for (int i = 0; i < benchutil::rounds(30); ++i)
            paint.push_back(timeMs([&] {
                // 1 - CurrentFrame() alternates between frames 0 and 1, so every timed round
                // paints a real frame change.
                swf.GotoFrame(1 - swf.CurrentFrame());
                swf.repaint();
            }));
        return median(paint);
    };
    const double own = frames(QSize(1024, 727));
    // The scaled size keeps the movie's proportions: 954 / 1024 and 677 / 727 both come to about
    // 0.93.
    const double scaled = frames(QSize(954, 677));

    // The frame count is checked only after timing. A movie without exactly two frames would make
    // the alternation above meaningless, so the run fails with exit code 1 and prints no figures.
    if (swf.TotalFrames() != 2) {
        std::fprintf(stderr, "bench_flashplayer: %s is no movie of two frames\n",
                     qPrintable(movie));
        return 1;
    }
    std::printf("flash_home_movie_load: %.3f ms\n", median(load));
    std::printf("flash_frame_paint_own_size: %.3f ms\n", own);
    std::printf("flash_frame_paint_scaled: %.3f ms\n", scaled);
    return 0;
}
