// A movie file of the movie player: read, checked against its limits, then loaded beside
// a picture it may name and played, zoomed, written to and painted. A movie the reader
// accepts must keep its promises; the player must be ready exactly when the reader
// accepts the file.
#include "entries.h"

#include "outside/media/flashmovie.h"
#include "outside/media/flashplayer.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>

namespace fuzz {

namespace {

// The target name that every check here reports under.
const char kName[] = "flashmovie";

// The folder the fuzzed movie is written to, with the pictures the seeds name.
const QTemporaryDir& folder() {
    // Function-local statics: the folder and its two pictures are made once per process, on the
    // first call, and later calls only repeat the check of the saved result.
    static const QTemporaryDir dir;
    static const bool pictures = [] {
        QImage a(16, 8, QImage::Format_RGB32);
        a.fill(Qt::red);
        QImage b(4, 4, QImage::Format_ARGB32);
        b.fill(QColor(0, 0, 255, 128));
        return a.save(dir.filePath(QStringLiteral("a.png"))) &&
               b.save(dir.filePath(QStringLiteral("b.png")));
    }();
    // If either picture was not saved, every run stops here instead of loading movies beside a
    // missing picture.
    check(pictures, kName, "the pictures are not written");
    return dir;
}

// A picture name passes only if it is non-empty, relative and has no whole ".." segment:
// "sub/a.png" passes, "/a.png" and "x/../a.png" fail, "a..b.png" passes.
bool confined(const QString& name) {
    return !name.isEmpty() && !name.startsWith(QLatin1Char('/')) &&
           !name.split(QLatin1Char('/')).contains(QStringLiteral(".."));
}

void checkPromises(const outside::FlashMovie& m) {
    using outside::FlashMovie;
    const int frames = int(m.frames.size());
    check(frames >= 1 && frames <= FlashMovie::kMaxFrames, kName, "frame count");
    check(m.size.width() >= 1 && m.size.width() <= FlashMovie::kMaxImageSide &&
              m.size.height() >= 1 && m.size.height() <= FlashMovie::kMaxImageSide,
          kName, "movie size");
    check(m.rate > 0 && m.rate <= FlashMovie::kMaxRate, kName, "rate");
    for (const QString& name : m.imageNames())
        check(confined(name), kName, "a picture outside the movie's folder");
    for (const FlashMovie::Hotspot& h : m.hotspots)
        check(h.firstFrame >= 0 && h.firstFrame <= h.lastFrame && h.lastFrame < frames &&
                  h.rect.width() >= 0 && h.rect.height() >= 0,
              kName, "hotspot");
}

} // namespace

void flashmovie(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    // The in-memory parse is checked only when it accepts; its variable, watch, action and sprite
    // names drive the player further down.
    const std::optional<outside::FlashMovie> parsed = outside::parseFlashMovie(bytes);
    if (parsed)
        checkPromises(*parsed);

    // The same bytes also go to a file, because the path-based reader and the player read from
    // disk.
    const QString path = folder().filePath(QStringLiteral("m.qzm"));
    {
        QFile f(path);
        // Truncate keeps a longer earlier input from leaving its tail behind this one.
        check(f.open(QIODevice::WriteOnly | QIODevice::Truncate), kName, "movie not written");
        f.write(bytes);
    }
    // The inner scope has closed the file, so the bytes are on disk before they are read back.
    const bool readable = outside::readFlashMovie(path).has_value();
    outside::FlashPlayer swf;
    swf.resize(64, 32);
    // Counts each change to state 4; a readable movie must reach it exactly once and an unreadable
    // one never.
    int ready = 0;
    QObject::connect(&swf, &outside::FlashPlayer::OnReadyStateChange, &swf,
                     [&](qint32 state) { ready += state == 4; });
    swf.setMovie(path);
    check(ready == (readable ? 1 : 0), kName, "ready state and reader disagree");
    if (!readable)
        return;

    const int total = swf.TotalFrames();
    for (int i = 0; i < 3; ++i)
        swf.advance();
    swf.Play();
    // Jumps to the last frame, then zooms with a rectangle that starts outside the movie.
    swf.GotoFrame(total - 1);
    swf.Zoom(50);
    swf.SetZoomRect(-5, -5, 20, 10);
    for (auto it = parsed->variables.cbegin(); it != parsed->variables.cend(); ++it)
        swf.SetVariable(it.key(), QStringLiteral("1"));
    for (auto it = parsed->watches.cbegin(); it != parsed->watches.cend(); ++it)
        swf.SetVariable(it.key(), QStringLiteral("2"));
    for (auto it = parsed->actions.cbegin(); it != parsed->actions.cend(); ++it)
        swf.TPlay(it.key());
    for (auto it = parsed->sprites.cbegin(); it != parsed->sprites.cend(); ++it)
        swf.TGotoFrame(it.key(), 1);
    swf.advance();
    // After all the navigation, the current frame must still lie between 0 and the last frame.
    check(swf.CurrentFrame() >= 0 && swf.CurrentFrame() < total, kName, "frame out of range");
    QImage canvas(swf.size(), QImage::Format_ARGB32_Premultiplied);
    // Painted into an image of the player's own size.
    swf.render(&canvas);
}

} // namespace fuzz
