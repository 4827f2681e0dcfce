#pragma once
// Our movie format, "talmora-movie/1": a JSON file beside its pictures.
//
//   {"format": "talmora-movie/1", "width": 1024, "height": 727, "rate": 1, "loop": false,
//    "frames": [{"image": "a-0.jpg", "label": "ouverture"}, {"image": "a-1.jpg", "stop": true}],
//    "sprites": {"5H": {"rect": [l, t, r, b], "image": "5H.png"}},
//    "hotspots": [{"id": 1, "rect": [l, t, r, b], "frames": [1, 1], "command": "qz:cmd?nav=1"}],
//    "variables": {"mov": "0"}, "watch": {"mov": "frame"}, "actions": {"/synchro": "step"}}
//
// Rectangles are in movie units (left, top, right, bottom). A movie file is data from the
// content: it is refused whole (no movie) when it is larger than kMaxFileSize, holds more
// than kMaxFrames frames, names a picture outside its own folder or larger than
// kMaxImageSide on a side, or is not of this shape. Nothing in it is run: a hotspot's
// command leaves the player only as text.
#include <QList>
#include <QMap>
#include <QRect>
#include <QSize>
#include <QString>
#include <optional>

class QByteArray;

namespace outside {

struct FlashMovie {
    static constexpr qint64 kMaxFileSize = 2 * 1024 * 1024;
    static constexpr int kMaxFrames = 2000;
    static constexpr int kMaxImageSide = 4096;
    static constexpr double kMaxRate = 120;

    struct Frame {
        QString image; // relative to the movie's folder
        bool stop = false;
        QString label;
    };
    // A picture shown over every frame once its target is set to frame 1.
    struct Sprite {
        QRect rect;
        QString image;
    };
    struct Hotspot {
        int id = 0;
        QRect rect;
        int firstFrame = 0; // the frames where it answers, both included
        int lastFrame = 0;
        QString command;
        bool activeOn(int frame) const { return frame >= firstFrame && frame <= lastFrame; }
    };

    QSize size;
    double rate = 12;
    // The movie's own loop setting; a movie that gives none keeps the player's.
    std::optional<bool> loop;
    QList<Frame> frames;
    QMap<QString, Sprite> sprites;
    QList<Hotspot> hotspots;
    QMap<QString, QString> variables; // initial values
    QMap<QString, QString> watches;   // variable -> "frame", "step" or "year"
    QMap<QString, QString> actions;   // target of TPlay -> "step"

    // Every picture the movie names, each once, frames first.
    QStringList imageNames() const;
};

// The movie described by json, its picture names confined to the movie's folder; nullopt
// when json is not a well-formed movie within the limits. Reads no file.
std::optional<FlashMovie> parseFlashMovie(const QByteArray& json);

// The movie file at path with its pictures checked (present, readable, their size read
// from their header within the limit) without decoding them; nullopt when any of it fails.
std::optional<FlashMovie> readFlashMovie(const QString& path);

} // namespace outside
