// An interactive piece read as the piece player reads it, in a folder that holds the
// files the seeds name (two small pictures, one over the size limit, a sound). A piece
// that is accepted keeps every promise of the format; a refused one is simply refused.
#include "entries.h"

#include "outside/media/piecefile.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

namespace fuzz {

using outside::Piece;

namespace {

const QString& folder() {
    static QTemporaryDir dir;
    static const bool made = [] {
        QImage small(8, 6, QImage::Format_RGB32);
        small.fill(Qt::red);
        QImage large(Piece::kMaxImageSide + 1, 1, QImage::Format_Mono);
        large.fill(0);
        QDir(dir.path()).mkpath(QStringLiteral("images"));
        QFile sound(dir.filePath(QStringLiteral("son.wav")));
        return dir.isValid() && small.save(dir.filePath(QStringLiteral("a.png"))) &&
               small.save(dir.filePath(QStringLiteral("images/b.jpg"))) &&
               large.save(dir.filePath(QStringLiteral("grande.png"))) &&
               sound.open(QIODevice::WriteOnly) && sound.write("RIFF") == 4;
    }();
    check(made, "piece", "the folder of the pieces could not be made");
    static const QString path = QDir(dir.path()).canonicalPath() + QLatin1Char('/');
    return path;
}

} // namespace

void piece(const uint8_t* data, size_t size) {
    const QString& dir = folder();
    const auto p =
        outside::parsePiece(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)), dir);
    if (!p)
        return;
    check(p->width >= 1 && p->width <= Piece::kMaxImageSide && p->height >= 1 &&
              p->height <= Piece::kMaxImageSide,
          "piece", "dimensions out of bounds");
    check(!p->frames.isEmpty() && p->frames.size() <= Piece::kMaxFrames, "piece",
          "frame count out of bounds");
    for (const Piece::Frame& f : p->frames) {
        check(f.durationMs > 0, "piece", "a frame without a duration");
        check(f.image.startsWith(dir), "piece", "a picture outside the piece's folder");
        check(!outside::readBoundedImage(f.image).isNull(), "piece", "an accepted picture fails");
    }
    check(p->sound.isEmpty() || p->sound.startsWith(dir), "piece",
          "a sound outside the piece's folder");
}

} // namespace fuzz
