// The RIFF header reader on files made byte by byte: the length an AVI declares, a file
// cut short, and headers that lie about their own sizes.
#include "outside/media/riffheader.h"

#include <QByteArray>
#include <QtEndian>
#include <gtest/gtest.h>

using outside::readRiffFacts;
using outside::RiffFacts;

namespace {

QByteArray u32(quint32 v) {
    QByteArray out(4, '\0');
    qToLittleEndian(v, out.data());
    return out;
}

QByteArray chunk(const char* id, const QByteArray& data) {
    QByteArray out = QByteArray(id, 4) + u32(quint32(data.size())) + data;
    if (data.size() & 1)
        out += '\0';
    return out;
}

QByteArray list(const char* type, const QByteArray& children) {
    return chunk("LIST", QByteArray(type, 4) + children);
}

// The main header: microseconds per frame, then the frame count as its fifth number.
QByteArray avih(quint32 perFrame, quint32 frames) {
    return chunk("avih", u32(perFrame) + QByteArray(12, '\0') + u32(frames) + QByteArray(36, '\0'));
}

// A stream header of type, with its scale, rate and length.
QByteArray strh(const char* type, quint32 scale, quint32 rate, quint32 length) {
    return chunk("strh", QByteArray(type, 4) + QByteArray(16, '\0') + u32(scale) + u32(rate) +
                             u32(0) + u32(length) + QByteArray(20, '\0'));
}

// An AVI of the given headers and size of data, whole.
QByteArray avi(const QByteArray& headers, int dataBytes = 1000) {
    const QByteArray body = QByteArray("AVI ") + list("hdrl", headers) +
                            list("movi", chunk("00dc", QByteArray(dataBytes, 'x'))) +
                            chunk("idx1", QByteArray(16, '\0'));
    return chunk("RIFF", body);
}

// The sample's kind of video: 24 frames at 8 a second, an audio stream before the video's.
QByteArray sampleHeaders() {
    return avih(125000, 24) + list("strl", strh("auds", 1, 22050, 66150)) +
           list("strl", strh("vids", 1, 8, 24));
}

// The file with the size of the list of type set to size.
QByteArray withSizeAt(QByteArray file, const char* type, quint32 size) {
    return file.replace(file.indexOf(type) - 4, 4, u32(size));
}

struct Case {
    const char* name;
    QByteArray file;
    qint64 keptBytes; // the file cut to these bytes (-1: whole)
    bool riff;
    double length;
    bool cut;
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

class RiffHeader : public ::testing::TestWithParam<Case> {};

} // namespace

TEST_P(RiffHeader, SaysTheDeclaredLengthAndWhetherTheFileWasCut) {
    const Case& c = GetParam();
    const qint64 size = c.keptBytes < 0 ? c.file.size() : c.keptBytes;
    // The reader sees at most its head of the file, and the file's whole size.
    const QByteArray head = c.file.first(std::min<qint64>(size, RiffFacts::kHeadBytes));
    const RiffFacts facts = readRiffFacts(head, size);
    EXPECT_EQ(facts.riff, c.riff);
    EXPECT_DOUBLE_EQ(facts.length, c.length);
    EXPECT_EQ(facts.cut, c.cut);
}

INSTANTIATE_TEST_SUITE_P(
    Files, RiffHeader,
    ::testing::Values(
        Case{"Whole", avi(sampleHeaders()), -1, true, 3.0, false},
        Case{"CutToHalf", avi(sampleHeaders()), avi(sampleHeaders()).size() / 2, true, 3.0, true},
        Case{"CutInItsIndexOnly", avi(sampleHeaders()), avi(sampleHeaders()).size() - 10, true, 3.0,
             true},
        Case{"CutInsideItsMainHeader", avi(sampleHeaders()), 48, true, 0.0, true},
        Case{"StreamLengthBeforeTheMainOne",
             avi(avih(125000, 99) + list("strl", strh("vids", 1, 8, 24))), -1, true, 3.0, false},
        Case{"MainLengthWithoutAStreamLength",
             avi(avih(40000, 250) + list("strl", strh("vids", 1, 0, 24))), -1, true, 10.0, false},
        Case{"NoLengthAtAll", avi(avih(0, 24) + list("strl", strh("vids", 1, 8, 0))), -1, true, 0.0,
             false},
        Case{"AnUnbelievableLength", avi(avih(0xFFFFFFFFu, 0xFFFFFFFFu)), -1, true, 0.0, false},
        Case{"AHeaderListLongerThanTheFile", withSizeAt(avi(sampleHeaders()), "hdrl", 0x7FFFFFF0u),
             -1, true, 3.0, false},
        Case{"ADataListLongerThanTheFileUnderAnHonestOuterSize",
             withSizeAt(avi(sampleHeaders()), "movi", 0x7FFFFFF0u), -1, true, 3.0, true},
        Case{"AChunkOfHugeSizeEndsTheWalk",
             chunk("RIFF",
                   QByteArray("AVI JUNK") + u32(0xFFFFFFFFu) + list("hdrl", sampleHeaders())),
             -1, true, 0.0, false},
        Case{"ASoundCut", chunk("RIFF", QByteArray("WAVE") + chunk("data", QByteArray(400, 'x'))),
             200, true, 0.0, true},
        Case{"NotRiff", QByteArray("RIFX") + QByteArray(60, 'x'), -1, false, 0.0, false},
        Case{"ElevenBytes", QByteArray("RIFF\x10\0\0\0AVI", 11), -1, false, 0.0, false},
        Case{"Empty", QByteArray(), -1, false, 0.0, false}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// The pictures' size the main header gives (its ninth and tenth numbers), before any frame
// is decoded: where the player will paint the first one.
TEST(AviPictureSize, TheMainHeadersWidthAndHeight) {
    const auto sized = [](quint32 width, quint32 height) {
        return chunk("avih", u32(125000) + QByteArray(12, '\0') + u32(24) + QByteArray(12, '\0') +
                                 u32(width) + u32(height) + QByteArray(16, '\0'));
    };
    const struct {
        const char* why;
        QByteArray file;
        QSize size;
    } cases[] = {
        {"a video", avi(sized(160, 120) + list("strl", strh("vids", 1, 8, 24))), QSize(160, 120)},
        {"no size", avi(sized(0, 120)), QSize()},
        {"an unbelievable size", avi(sized(160, 0x10000000u)), QSize()},
        {"a main header cut short", avi(sized(160, 120)).left(60), QSize()},
        {"a sound", chunk("RIFF", QByteArray("WAVE") + chunk("data", QByteArray(40, 'x'))),
         QSize()},
        {"no file", QByteArray(), QSize()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(outside::aviPictureSize(QByteArrayView(c.file)), c.size);
    }
}
