/*
 * Turns a JSON movie description into a FlashMovie, checking every field's type and bounds and
 * refusing the whole movie on the first bad value. The parse takes the format tag, size, rate and
 * loop, then the frames, sprites, hotspots and three maps of texts, in that order. Hotspot frame
 * ranges are bounded by the frame count, so the frames must be read first. readFlashMovie adds the
 * file-level checks: it reads the file under a size cap, parses it, then opens each distinct
 * picture that imageNames lists and checks its size.
 */
#include "outside/media/flashmovie.h"

#include "outside/library/regularfile.h"
#include "outside/library/relpath.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <cmath>

namespace outside {

namespace {

// Coordinates beyond this are no map of ours; the bound keeps right - left in range.
constexpr int kMaxCoordinate = 1 << 20;

// Accepts only a JSON number that is finite, integral and within [low, high], so the cast to int
// cannot overflow. For example, 2.5, 1e30 or a string all give nullopt.
std::optional<int> wholeNumber(const QJsonValue& v, int low, int high) {
    if (!v.isDouble())
        return std::nullopt;
    const double d = v.toDouble();
    if (!std::isfinite(d) || d != std::floor(d) || d < low || d > high)
        return std::nullopt;
    return static_cast<int>(d);
}

// Reads [left, top, right, bottom] as four whole numbers within ±kMaxCoordinate, and needs right ≥
// left and bottom ≥ top. For example, [10, 20, 30, 50] gives a QRect at (10, 20) of width 20 and
// height 30; zero width or height is allowed.
std::optional<QRect> rectangle(const QJsonValue& v) {
    const QJsonArray a = v.toArray();
    if (!v.isArray() || a.size() != 4)
        return std::nullopt;
    int c[4];
    for (int i = 0; i < 4; ++i) {
        const auto n = wholeNumber(a[i], -kMaxCoordinate, kMaxCoordinate);
        if (!n)
            return std::nullopt;
        c[i] = *n;
    }
    if (c[2] < c[0] || c[3] < c[1])
        return std::nullopt;
    return QRect(c[0], c[1], c[2] - c[0], c[3] - c[1]);
}

// A picture's name, kept inside the movie's folder.
std::optional<QString> imageName(const QJsonValue& v) {
    // An empty or non-string name is refused here; confinedRelativePath decides the rest.
    if (!v.isString() || v.toString().isEmpty())
        return std::nullopt;
    return confinedRelativePath(v.toString());
}

// An object of texts (variables, watch rules, actions); absent is empty.
bool texts(const QJsonObject& o, const QString& key, QMap<QString, QString>& out) {
    // An absent key leaves out as it was and succeeds. A non-object, or any value that is not a
    // string, fails. Keys already in out are overwritten.
    const QJsonValue v = o.value(key);
    if (v.isUndefined())
        return true;
    if (!v.isObject())
        return false;
    const QJsonObject x = v.toObject();
    for (auto it = x.begin(); it != x.end(); ++it) {
        if (!it.value().isString())
            return false;
        out.insert(it.key(), it.value().toString());
    }
    return true;
}

} // namespace

// Lists the frames' pictures, then the sprites', each name once in first-seen order; the set keeps
// the duplicate test cheap.
QStringList FlashMovie::imageNames() const {
    QStringList names;
    QSet<QString> seen;
    auto add = [&](const QString& n) {
        if (!seen.contains(n)) {
            seen.insert(n);
            names << n;
        }
    };
    for (const Frame& f : frames)
        add(f.image);
    for (const Sprite& s : sprites)
        add(s.image);
    return names;
}

std::optional<FlashMovie> parseFlashMovie(const QByteArray& json) {
    // Oversized input is refused before any JSON is parsed.
    if (json.size() > FlashMovie::kMaxFileSize)
        return std::nullopt;
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return std::nullopt;
    const QJsonObject o = doc.object();
    // An absent or non-string format reads as an empty string and is refused like a wrong tag.
    if (o.value(QLatin1String("format")).toString() != QLatin1String("talmora-movie/1"))
        return std::nullopt;

    FlashMovie m;
    // Both sides are required, each a whole number from 1 to kMaxImageSide.
    const auto width = wholeNumber(o.value(QLatin1String("width")), 1, FlashMovie::kMaxImageSide);
    const auto height = wholeNumber(o.value(QLatin1String("height")), 1, FlashMovie::kMaxImageSide);
    if (!width || !height)
        return std::nullopt;
    m.size = QSize(*width, *height);

    const QJsonValue rate = o.value(QLatin1String("rate"));
    if (!rate.isUndefined()) {
        // The !(x > 0) test refuses zero and negatives; an absent rate keeps the FlashMovie
        // default.
        if (!rate.isDouble() || !(rate.toDouble() > 0) || rate.toDouble() > FlashMovie::kMaxRate)
            return std::nullopt;
        m.rate = rate.toDouble();
    }
    const QJsonValue loop = o.value(QLatin1String("loop"));
    // loop is optional, but when present it must be a boolean.
    if (!loop.isUndefined() && !loop.isBool())
        return std::nullopt;
    if (loop.isBool())
        m.loop = loop.toBool();

    const QJsonValue framesValue = o.value(QLatin1String("frames"));
    const QJsonArray frames = framesValue.toArray();
    // toArray gives an empty array for a non-array, so the explicit isArray test is what refuses a
    // wrong type.
    if (!framesValue.isArray() || frames.isEmpty() || frames.size() > FlashMovie::kMaxFrames)
        return std::nullopt;
    for (const QJsonValue& fv : frames) {
        if (!fv.isObject())
            return std::nullopt;
        const QJsonObject fo = fv.toObject();
        FlashMovie::Frame f;
        const auto image = imageName(fo.value(QLatin1String("image")));
        const QJsonValue stop = fo.value(QLatin1String("stop"));
        const QJsonValue label = fo.value(QLatin1String("label"));
        // Each frame needs an image; stop and label are optional but must have the right type when
        // present.
        if (!image || (!stop.isUndefined() && !stop.isBool()) ||
            (!label.isUndefined() && !label.isString()))
            return std::nullopt;
        f.image = *image;
        // An absent stop reads as false, and an absent label as an empty string.
        f.stop = stop.toBool(false);
        f.label = label.toString();
        m.frames << f;
    }
    // The index of the last frame, at least 0 since frames is non-empty; hotspot ranges are
    // bounded by it.
    const int last = int(m.frames.size()) - 1;

    const QJsonValue spritesValue = o.value(QLatin1String("sprites"));
    if (!spritesValue.isUndefined()) {
        if (!spritesValue.isObject())
            return std::nullopt;
        const QJsonObject sprites = spritesValue.toObject();
        for (auto it = sprites.begin(); it != sprites.end(); ++it) {
            // A non-object sprite reads as an empty object here, and the isObject test below
            // refuses it. Names must be non-empty.
            const QJsonObject so = it.value().toObject();
            const auto rect = rectangle(so.value(QLatin1String("rect")));
            const auto image = imageName(so.value(QLatin1String("image")));
            if (!it.value().isObject() || !rect || !image || it.key().isEmpty())
                return std::nullopt;
            m.sprites.insert(it.key(), FlashMovie::Sprite{*rect, *image});
        }
    }

    const QJsonValue hotspotsValue = o.value(QLatin1String("hotspots"));
    if (!hotspotsValue.isUndefined()) {
        if (!hotspotsValue.isArray())
            return std::nullopt;
        for (const QJsonValue& hv : hotspotsValue.toArray()) {
            const QJsonObject ho = hv.toObject();
            FlashMovie::Hotspot h;
            // Hotspot ids run from 0 to 65535.
            const auto id = wholeNumber(ho.value(QLatin1String("id")), 0, 65535);
            const auto rect = rectangle(ho.value(QLatin1String("rect")));
            const QJsonValue command = ho.value(QLatin1String("command"));
            if (!hv.isObject() || !id || !rect || !command.isString())
                return std::nullopt;
            h.id = *id;
            h.rect = *rect;
            h.command = command.toString();
            // A hotspot covers frames up to the last unless a range is given. A range is [first,
            // end], inclusive, with end ≥ first; with 5 frames, [1, 3] passes but [3, 1] and [0,
            // 5] are refused.
            h.lastFrame = last;
            const QJsonValue range = ho.value(QLatin1String("frames"));
            if (!range.isUndefined()) {
                const QJsonArray r = range.toArray();
                if (!range.isArray() || r.size() != 2)
                    return std::nullopt;
                const auto first = wholeNumber(r[0], 0, last);
                const auto end = wholeNumber(r[1], 0, last);
                if (!first || !end || *end < *first)
                    return std::nullopt;
                h.firstFrame = *first;
                h.lastFrame = *end;
            }
            m.hotspots << h;
        }
    }

    // A malformed variables, watch or actions map refuses the whole movie.
    if (!texts(o, QStringLiteral("variables"), m.variables) ||
        !texts(o, QStringLiteral("watch"), m.watches) ||
        !texts(o, QStringLiteral("actions"), m.actions))
        return std::nullopt;
    return m;
}

std::optional<FlashMovie> readFlashMovie(const QString& path) {
    QFile file(path);
    const QFileInfo info(path);
    if (!openRegularFile(file) || file.size() > FlashMovie::kMaxFileSize)
        return std::nullopt;
    // The size is read again through the open file: it may have grown since.
    const QByteArray json = file.read(FlashMovie::kMaxFileSize + 1);
    // Reading one byte past the limit lets parseFlashMovie refuse a file that grew after the size
    // check.
    std::optional<FlashMovie> movie = parseFlashMovie(json);
    if (!movie)
        return std::nullopt;
    // Picture names are resolved against the movie file's own absolute folder.
    const QDir folder = info.absoluteDir();
    for (const QString& name : movie->imageNames()) {
        // Only a regular file beside the movie, never through a link out of its folder,
        // and opened without waiting: a FIFO named as a picture would freeze the reader.
        const QString picture = folder.filePath(name);
        QFile pictureFile(picture);
        if (!isRegularFileInside(picture, folder.absolutePath()) || !openRegularFile(pictureFile))
            return std::nullopt;
        // QImageReader::size reads only the image header, so the side limit is checked without
        // decoding the picture. Any unreadable or oversized picture refuses the whole movie.
        QImageReader reader(&pictureFile);
        const QSize size = reader.size();
        if (!reader.canRead() || !size.isValid() || size.width() > FlashMovie::kMaxImageSide ||
            size.height() > FlashMovie::kMaxImageSide)
            return std::nullopt;
    }
    return movie;
}

} // namespace outside
