/*
 * Reads and checks a piece file before anything of it is decoded. readPiece opens the file, reads
 * at most one byte past the size limit and hands the bytes, with the file's folder, to parsePiece.
 * parsePiece checks, in order, the size, the JSON, the format tag, the dimensions, loop, each
 * frame and then the optional sound. The first broken rule writes its reason through refuse and
 * ends the parse with nullopt, so no partial piece is returned. readBoundedImage shares the header
 * size check of the frames.
 */
#include "outside/media/piecefile.h"

#include "outside/library/regularfile.h"
#include "outside/library/relpath.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cmath>
#include <limits>
#include <optional>

namespace outside {

namespace {

// Returns false so that callers can write return refuse(...); with a null error the reason is
// dropped.
bool refuse(QString* error, const QString& why) {
    if (error)
        *error = why;
    return false;
}

// A file the piece names: kept inside its folder and present there.
bool resolve(const QJsonValue& v, const QDir& folder, QString& out, QString* error) {
    if (!v.isString())
        return refuse(error, QStringLiteral("nom de fichier attendu"));
    // A name for which the helper gives no path, or gives an empty one, is refused with the name
    // as written.
    const auto relative = confinedRelativePath(v.toString());
    if (!relative || relative->isEmpty())
        return refuse(error, QStringLiteral("chemin hors du dossier : ") + v.toString());
    out = folder.absoluteFilePath(*relative);
    // A regular file, and through no link out of the piece's folder.
    if (!isRegularFileInside(out, folder.absolutePath()))
        return refuse(error, QStringLiteral("fichier absent : ") + *relative);
    return true;
}

// A positive whole number (JSON numbers are doubles: no fraction, no overflow).
bool positive(const QJsonValue& v, int max, int& out) {
    if (!v.isDouble())
        return false;
    const double d = v.toDouble();
    // For example, 954 passes, 954.5 fails the floor test and 0 fails the lower bound. The upper
    // bound keeps the cast to int in range.
    if (!(d >= 1.0 && d <= max) || std::floor(d) != d)
        return false;
    out = static_cast<int>(d);
    return true;
}

// From the header only: nothing is decoded.
bool sizeWithin(QImageReader& reader, int maxSide) {
    const QSize size = reader.size();
    // The size comes from the image header; a format that cannot report it gives an invalid size,
    // which is refused.
    return size.isValid() && size.width() > 0 && size.height() > 0 && size.width() <= maxSide &&
           size.height() <= maxSide;
}

} // namespace

std::optional<Piece> parsePiece(const QByteArray& json, const QString& folderPath, QString* error) {
    // A file read by readPiece that is longer than the limit arrives here as exactly limit + 1
    // bytes.
    if (json.size() > Piece::kMaxFileBytes) {
        refuse(error, QStringLiteral("fichier trop long"));
        return std::nullopt;
    }
    QJsonParseError parseError{};
    const QJsonDocument doc = QJsonDocument::fromJson(json, &parseError);
    if (parseError.error != QJsonParseError::NoError || !doc.isObject()) {
        refuse(error, QStringLiteral("JSON illisible"));
        return std::nullopt;
    }
    const QJsonObject o = doc.object();
    // A missing format key reads as an empty string, which is refused.
    if (o.value(QStringLiteral("format")).toString() != QLatin1String("talmora-piece/1")) {
        refuse(error, QStringLiteral("format inconnu"));
        return std::nullopt;
    }
    Piece piece;
    if (!positive(o.value(QStringLiteral("width")), Piece::kMaxImageSide, piece.width) ||
        !positive(o.value(QStringLiteral("height")), Piece::kMaxImageSide, piece.height)) {
        refuse(error, QStringLiteral("dimensions invalides"));
        return std::nullopt;
    }
    const QJsonValue loop = o.value(QStringLiteral("loop"));
    // A missing loop means false; a value of another type, such as the string "true", is refused.
    if (!loop.isUndefined() && !loop.isBool()) {
        refuse(error, QStringLiteral("« loop » n'est pas un booléen"));
        return std::nullopt;
    }
    piece.loop = loop.toBool(false);

    const QDir folder(folderPath);
    const QJsonValue framesValue = o.value(QStringLiteral("frames"));
    const QJsonArray frames = framesValue.toArray();
    // A value that is not an array also yields an empty array; the isArray test keeps it from
    // passing as an empty list.
    if (!framesValue.isArray() || frames.isEmpty() || frames.size() > Piece::kMaxFrames) {
        refuse(error, QStringLiteral("images : de 1 à %1").arg(Piece::kMaxFrames));
        return std::nullopt;
    }
    piece.frames.reserve(frames.size());
    for (const QJsonValue f : frames) {
        if (!f.isObject()) {
            refuse(error, QStringLiteral("image invalide"));
            return std::nullopt;
        }
        Piece::Frame frame;
        // resolve writes its own reason, so no refuse is needed here.
        if (!resolve(f.toObject().value(QStringLiteral("image")), folder, frame.image, error))
            return std::nullopt;
        // Any positive whole number of milliseconds that fits an int is accepted.
        if (!positive(f.toObject().value(QStringLiteral("duration")),
                      std::numeric_limits<int>::max(), frame.durationMs)) {
            refuse(error, QStringLiteral("durée invalide"));
            return std::nullopt;
        }
        QFile image(frame.image);
        std::optional<QImageReader> reader;
        // The reader is only made once the file is opened; an unopened file gets the same message
        // as an oversized one.
        if (openRegularFile(image))
            reader.emplace(&image);
        if (!reader || !sizeWithin(*reader, Piece::kMaxImageSide)) {
            refuse(error, QStringLiteral("image illisible ou trop grande : ") + frame.image);
            return std::nullopt;
        }
        piece.frames.append(frame);
    }
    const QJsonValue sound = o.value(QStringLiteral("sound"));
    // Without a sound key, sound stays empty; a key that is present but not a string is refused by
    // resolve.
    if (!sound.isUndefined() && !resolve(sound, folder, piece.sound, error))
        return std::nullopt;
    return piece;
}

std::optional<Piece> readPiece(const QString& path, QString* error) {
    QFile f(path);
    const QFileInfo info(path);
    if (!openRegularFile(f)) {
        refuse(error, QStringLiteral("fichier illisible"));
        return std::nullopt;
    }
    // Read one byte past the limit, so a longer file is refused without reading it all.
    return parsePiece(f.read(Piece::kMaxFileBytes + 1), info.absolutePath(), error);
}

QImage readBoundedImage(const QString& path, int maxSide) {
    QFile file(path);
    if (!openRegularFile(file))
        return QImage();
    QImageReader reader(&file);
    // Only an image whose header size is within the limit is decoded; otherwise a null image is
    // returned.
    return sizeWithin(reader, maxSide) ? reader.read() : QImage();
}

} // namespace outside
