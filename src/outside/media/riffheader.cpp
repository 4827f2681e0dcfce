#include "outside/media/riffheader.h"

#include <QFile>
#include <QtEndian>
#include <algorithm>
#include <cmath>

namespace outside {

namespace {

// One chunk of a RIFF file: a four-letter id, the size of its data, the data after both.
struct Chunk {
    QByteArrayView id;
    quint32 size = 0;
    qsizetype data = 0; // offset of the data in the head
};

quint32 u32At(QByteArrayView head, qsizetype at) {
    return qFromLittleEndian<quint32>(head.data() + at);
}

// The chunks between from and end, each read only once its 8 bytes are in the head; a
// chunk's data may run past the head (then its end is only known by its size).
template <typename Visit>
void eachChunk(QByteArrayView head, qsizetype from, qint64 end, Visit visit) {
    qint64 at = from;
    while (at + 8 <= end && at + 8 <= head.size()) {
        const Chunk c{head.sliced(at, 4), u32At(head, at + 4), qsizetype(at + 8)};
        if (!visit(c))
            return;
        // Chunks are padded to an even size; at moves on by 8 at least, so the walk ends.
        at += 8 + qint64(c.size) + (c.size & 1);
    }
}

// The seconds of frames × (scale / rate), or 0 when a number is missing or unbelievable.
double secondsOf(double frames, double scale, double rate) {
    if (frames <= 0 || scale <= 0 || rate <= 0)
        return 0.0;
    const double s = frames * scale / rate;
    return std::isfinite(s) && s <= RiffFacts::kMaxLength ? s : 0.0;
}

// The header list of an AVI ("hdrl"): the video stream's length, else the main header's.
double lengthOfHeaders(QByteArrayView head, qsizetype from, qint64 end) {
    double mainLength = 0.0;
    double videoLength = 0.0;
    eachChunk(head, from, end, [&](const Chunk& c) {
        const qint64 dataEnd = std::min<qint64>(c.data + qint64(c.size), head.size());
        if (c.id == "avih" && c.size >= 20 && c.data + 20 <= head.size()) {
            // Microseconds per frame first, the frame count fifth.
            const double perFrame = u32At(head, c.data);
            const double frames = u32At(head, c.data + 16);
            mainLength = secondsOf(frames, perFrame, 1e6);
        } else if (c.id == "LIST" && c.size >= 4 && c.data + 4 <= head.size() &&
                   head.sliced(c.data, 4) == "strl") {
            eachChunk(head, c.data + 4, dataEnd, [&](const Chunk& s) {
                // The stream header: its type, then scale at 20, rate at 24, length at 32.
                if (s.id == "strh" && s.size >= 36 && s.data + 36 <= head.size() &&
                    head.sliced(s.data, 4) == "vids" && videoLength == 0.0)
                    videoLength = secondsOf(u32At(head, s.data + 32), u32At(head, s.data + 20),
                                            u32At(head, s.data + 24));
                return true;
            });
        }
        return true;
    });
    return videoLength > 0.0 ? videoLength : mainLength;
}

} // namespace

RiffFacts readRiffFacts(QByteArrayView head, qint64 fileSize) {
    RiffFacts out;
    if (head.size() < 12 || head.first(4) != "RIFF")
        return out;
    out.riff = true;
    fileSize = std::max<qint64>(fileSize, head.size());
    const qint64 riffEnd = 8 + qint64(u32At(head, 4));
    out.cut = riffEnd > fileSize;
    const bool avi = head.sliced(8, 4) == "AVI ";
    eachChunk(head, 12, riffEnd, [&](const Chunk& c) {
        if (c.id != "LIST" || c.size < 4 || c.data + 4 > head.size())
            return true;
        const QByteArrayView type = head.sliced(c.data, 4);
        if (avi && type == "hdrl" && out.length == 0.0)
            out.length = lengthOfHeaders(head, c.data + 4, c.data + qint64(c.size));
        if (type == "movi") {
            // The data come last but for the index: a list of them longer than the file
            // says the file was cut, whatever the outer size says.
            out.cut = out.cut || c.data + qint64(c.size) > fileSize;
            return false;
        }
        return true;
    });
    return out;
}

QSize aviPictureSize(QByteArrayView head) {
    QSize size;
    if (head.size() < 12 || head.first(4) != "RIFF" || head.sliced(8, 4) != "AVI ")
        return size;
    constexpr quint32 kLargest = 16384;
    eachChunk(head, 12, head.size(), [&](const Chunk& c) {
        if (c.id != "LIST" || c.size < 4 || c.data + 4 > head.size() ||
            head.sliced(c.data, 4) != "hdrl")
            return true;
        eachChunk(head, c.data + 4, c.data + qint64(c.size), [&](const Chunk& h) {
            // The main header: the width ninth, the height tenth.
            if (h.id != "avih" || h.size < 40 || h.data + 40 > head.size())
                return true;
            const quint32 width = u32At(head, h.data + 32);
            const quint32 height = u32At(head, h.data + 36);
            if (width > 0 && height > 0 && width <= kLargest && height <= kLargest)
                size = QSize(int(width), int(height));
            return false;
        });
        return false;
    });
    return size;
}

QSize aviPictureSize(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray head = f.read(RiffFacts::kHeadBytes);
    return aviPictureSize(QByteArrayView(head));
}

RiffFacts readRiffFacts(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray head = f.read(RiffFacts::kHeadBytes);
    return readRiffFacts(head, f.size());
}

} // namespace outside
