#pragma once
// The interactive pieces' file format, "talmora-piece/1" (JSON):
//
//     {"format": "talmora-piece/1", "width": 954, "height": 508, "loop": false,
//      "frames": [{"image": "strates-0.jpg", "duration": 2000}, ...],
//      "sound": "strates.wav"}
//
// A piece is data from the content: the file is at most 2 MB, it has 1 to 2000 frames,
// every duration is a positive number of milliseconds, and the files it names stay in
// its own folder and exist there; its images are at most 4096 × 4096, which is checked
// from their headers before anything is decoded.
#include <QByteArray>
#include <QImage>
#include <QString>
#include <QVector>
#include <optional>

namespace outside {

struct Piece {
    static constexpr qint64 kMaxFileBytes = 2 * 1024 * 1024;
    static constexpr int kMaxFrames = 2000;
    static constexpr int kMaxImageSide = 4096;

    struct Frame {
        QString image; // absolute path, in the piece's folder
        int durationMs = 0;
    };
    int width = 0;
    int height = 0;
    bool loop = false;
    QVector<Frame> frames;
    QString sound; // absolute path, or "" without a sound
};

// The piece of json whose files are in folder; nullopt, with the reason in error, when
// the text or a file it names breaks a rule above.
std::optional<Piece> parsePiece(const QByteArray& json, const QString& folder,
                                QString* error = nullptr);
// The piece file at path (see parsePiece).
std::optional<Piece> readPiece(const QString& path, QString* error = nullptr);

// An image no larger than the limit, decoded; null when it is missing, unreadable or too
// large (the size is read from the header first).
QImage readBoundedImage(const QString& path, int maxSide = Piece::kMaxImageSide);

} // namespace outside
