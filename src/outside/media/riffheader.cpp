#include "outside/media/riffheader.h"

#include <QFile>
#include <QtEndian>
#include <algorithm>
#include <cmath>
#include <utility>

namespace outside {

namespace {

// A time per frame longer than this (in seconds) is not believed.
constexpr double kMaxFrameSeconds = 60.0;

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

// A time per frame in seconds: finite, above 0 and believable, else 0.
double believableFrame(double seconds) {
    return std::isfinite(seconds) && seconds > 0.0 && seconds <= kMaxFrameSeconds ? seconds : 0.0;
}

// What the header list of an AVI ("hdrl", from its first chunk to end) says: the video
// stream's length, else the main header's; the same for the time per frame; and whether the
// list is broken. The main header comes first; a stream list must follow it, which only a
// list wholly in the head can show missing.
struct Headers {
    double length = 0.0;
    double frameSeconds = 0.0;
    bool broken = false;
};
Headers readHeaders(QByteArrayView head, qsizetype from, qint64 end) {
    double mainLength = 0.0, mainFrame = 0.0;
    double videoLength = 0.0, videoFrame = 0.0;
    bool first = true;
    bool streams = false;
    Headers out;
    eachChunk(head, from, end, [&](const Chunk& c) {
        const qint64 dataEnd = std::min<qint64>(c.data + qint64(c.size), head.size());
        if (std::exchange(first, false) && c.id != "avih")
            out.broken = true;
        if (c.id == "avih" && c.size >= 20 && c.data + 20 <= head.size()) {
            // Microseconds per frame first, the frame count fifth.
            const double perFrame = u32At(head, c.data);
            const double frames = u32At(head, c.data + 16);
            mainLength = secondsOf(frames, perFrame, 1e6);
            mainFrame = believableFrame(perFrame / 1e6);
        } else if (c.id == "LIST" && c.size >= 4 && c.data + 4 <= head.size() &&
                   head.sliced(c.data, 4) == "strl") {
            streams = true;
            eachChunk(head, c.data + 4, dataEnd, [&](const Chunk& s) {
                // The stream header: its type, then scale at 20, rate at 24, length at 32.
                if (s.id == "strh" && s.size >= 36 && s.data + 36 <= head.size() &&
                    head.sliced(s.data, 4) == "vids" && videoLength == 0.0) {
                    const double scale = u32At(head, s.data + 20);
                    const double rate = u32At(head, s.data + 24);
                    videoLength = secondsOf(u32At(head, s.data + 32), scale, rate);
                    if (rate > 0)
                        videoFrame = believableFrame(scale / rate);
                }
                return true;
            });
        }
        return true;
    });
    if (!streams && end <= head.size())
        out.broken = true;
    out.length = videoLength > 0.0 ? videoLength : mainLength;
    out.frameSeconds = videoFrame > 0.0 ? videoFrame : mainFrame;
    return out;
}

// Whether id names a chunk a frames list may begin with: a stream's data ("00dc", "01wb":
// the stream's number in two digits, then what it holds), an index of the large AVIs
// ("ix00"), a list of them ("LIST rec ") or padding ("JUNK").
bool framesListOpener(QByteArrayView id) {
    const auto digit = [](char c) { return c >= '0' && c <= '9'; };
    if (id == "LIST" || id == "JUNK" || (id.first(2) == "ix" && digit(id[2]) && digit(id[3])))
        return true;
    if (!digit(id[0]) || !digit(id[1]))
        return false;
    const QByteArrayView what = id.sliced(2);
    return what == "dc" || what == "db" || what == "wb" || what == "pc" || what == "tx";
}

// The size a writer that streams a sound puts in its headers until it knows the real one;
// a file whose writer stopped before going back to fill it in keeps it. It says "up to the
// end of the file", not a size.
constexpr quint32 kSizeLeftOpen = 0xFFFFFFFFu;

// A WAVE file's facts: its format chunk's bytes a second and block size, and its data
// chunk, walked to the file's end whatever the RIFF size says. Without a data chunk in the
// head, the RIFF size is all there is to judge the file by. A size left open is the bytes
// the file holds: such a file is as long as they are, never cut.
void readWave(QByteArrayView head, qint64 fileSize, RiffFacts& out) {
    double bytesPerSecond = 0.0, blockBytes = 0.0;
    qint64 dataBytes = -1;
    eachChunk(head, 12, fileSize, [&](const Chunk& c) {
        // The format: its tag, channels and samples a second, then the bytes a second at 8
        // and the block's at 12.
        if (c.id == "fmt " && bytesPerSecond == 0.0 && c.size >= 14 && c.data + 14 <= head.size()) {
            bytesPerSecond = u32At(head, c.data + 8);
            blockBytes = qFromLittleEndian<quint16>(head.data() + c.data + 12);
        } else if (c.id == "data" && dataBytes < 0) {
            out.dataToTheEnd = c.size == kSizeLeftOpen;
            dataBytes = out.dataToTheEnd ? fileSize - c.data : qint64(c.size);
            out.cut = c.data + dataBytes > fileSize;
        }
        return bytesPerSecond == 0.0 || dataBytes < 0;
    });
    if (dataBytes < 0)
        out.cut = u32At(head, 4) != kSizeLeftOpen && 8 + qint64(u32At(head, 4)) > fileSize;
    if (bytesPerSecond > 0.0) {
        if (dataBytes >= 0)
            out.length = secondsOf(double(dataBytes), 1.0, bytesPerSecond);
        out.frameSeconds = believableFrame(blockBytes / bytesPerSecond);
    }
}

} // namespace

RiffFacts readRiffFacts(QByteArrayView head, qint64 fileSize) {
    RiffFacts out;
    if (head.size() < 12 || head.first(4) != "RIFF")
        return out;
    out.riff = true;
    fileSize = std::max<qint64>(fileSize, head.size());
    if (head.sliced(8, 4) == "WAVE") {
        readWave(head, fileSize, out);
        return out;
    }
    const qint64 riffEnd = 8 + qint64(u32At(head, 4));
    out.cut = riffEnd > fileSize;
    const bool avi = head.sliced(8, 4) == "AVI ";
    // The header list comes first, padding aside.
    bool headersSeen = false;
    eachChunk(head, 12, riffEnd, [&](const Chunk& c) {
        const bool headerList = c.id == "LIST" && c.size >= 4 && c.data + 4 <= head.size() &&
                                head.sliced(c.data, 4) == "hdrl";
        if (avi && !headersSeen && c.id != "JUNK") {
            headersSeen = true;
            // A list's type, or a chunk's id, that is there and is not the header list's.
            if (!headerList && (c.id != "LIST" || c.data + 4 <= head.size()))
                out.damaged = true;
        }
        if (c.id != "LIST" || c.size < 4 || c.data + 4 > head.size())
            return true;
        const QByteArrayView type = head.sliced(c.data, 4);
        if (avi && headerList && out.length == 0.0 && out.frameSeconds == 0.0) {
            const Headers headers = readHeaders(head, c.data + 4, c.data + qint64(c.size));
            out.length = headers.length;
            out.frameSeconds = headers.frameSeconds;
            out.damaged = out.damaged || headers.broken;
        }
        if (type == "movi") {
            // The data come last but for the index: a list of them longer than the file
            // says the file was cut, whatever the outer size says.
            out.cut = out.cut || c.data + qint64(c.size) > fileSize;
            if (avi && c.size >= 12 && c.data + 8 <= head.size() &&
                !framesListOpener(head.sliced(c.data + 4, 4)))
                out.damaged = true;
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
    return readRiffFacts(f);
}

RiffFacts readRiffFacts(QIODevice& device) {
    // No more room than the device has bytes left: a short file costs what it holds.
    qint64 want = RiffFacts::kHeadBytes;
    if (!device.isSequential())
        want = std::clamp<qint64>(device.size() - device.pos(), 0, want);
    const QByteArray head = device.read(want);
    return readRiffFacts(head, device.size());
}

} // namespace outside
