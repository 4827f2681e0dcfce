// The RIFF header reader on files made byte by byte: the length an AVI declares, a file
// cut short, headers that lie about their own sizes, and headers or frames lists that are
// broken.
#include "outside/media/riffheader.h"

#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>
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

// An AVI of the given headers and size of data, whole; its frames list begins with a chunk
// of id first.
QByteArray avi(const QByteArray& headers, int dataBytes = 1000, const char* first = "00dc") {
    const QByteArray body = QByteArray("AVI ") + list("hdrl", headers) +
                            list("movi", chunk(first, QByteArray(dataBytes, 'x'))) +
                            chunk("idx1", QByteArray(16, '\0'));
    return chunk("RIFF", body);
}

// The sample's kind of video: 24 frames at 8 a second, an audio stream before the video's.
QByteArray sampleHeaders() {
    return avih(125000, 24) + list("strl", strh("auds", 1, 22050, 66150)) +
           list("strl", strh("vids", 1, 8, 24));
}

// A sound of 3 s: 8,000 bytes a second in blocks of one byte.
QByteArray wave() {
    const QByteArray format =
        QByteArray("\x01\0\x01\0", 4) + u32(8000) + u32(8000) + QByteArray("\x01\0\x08\0", 4);
    return chunk("RIFF", QByteArray("WAVE") + chunk("fmt ", format) +
                             chunk("data", QByteArray(24000, '\x80')));
}

// The file with its RIFF size set to size.
QByteArray withRiffSize(QByteArray file, quint32 size) {
    return file.replace(4, 4, u32(size));
}

// The file with the size of the chunk of id set to size.
QByteArray withChunkSize(QByteArray file, const char* id, quint32 size) {
    return file.replace(file.indexOf(id) + 4, 4, u32(size));
}

// The size a writer that streams a file leaves in its headers until it knows the real one, and
// a file that ends before it is filled in keeps.
constexpr quint32 kSizeLeftOpen = 0xFFFFFFFFu;

// The file with the size of the list of type set to size.
QByteArray withSizeAt(QByteArray file, const char* type, quint32 size) {
    return file.replace(file.indexOf(type) - 4, 4, u32(size));
}

// The file with the four bytes of what (the first of them) replaced by with.
QByteArray withIdReplaced(QByteArray file, const char* what, const char* with) {
    return file.replace(file.indexOf(what), 4, QByteArray(with, 4));
}

struct Case {
    const char* name;
    QByteArray file;
    qint64 keptBytes; // the file cut to these bytes (-1: whole)
    bool riff;
    double length;
    bool cut;
    bool damaged = false;
    double frameSeconds = -1.0; // -1: not looked at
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
    EXPECT_EQ(facts.damaged, c.damaged);
    if (c.frameSeconds >= 0.0)
        EXPECT_DOUBLE_EQ(facts.frameSeconds, c.frameSeconds);
}

// An open file and its bytes held in memory are read alike, each from its first bytes and its
// whole size.
TEST_P(RiffHeader, AFileAndItsBytesInMemorySayTheSame) {
    const Case& c = GetParam();
    QByteArray bytes = c.keptBytes < 0 ? c.file : c.file.first(c.keptBytes);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("f.avi"));
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(bytes), bytes.size());
    }
    QBuffer held(&bytes);
    ASSERT_TRUE(held.open(QIODevice::ReadOnly));
    for (const RiffFacts& facts : {readRiffFacts(held), readRiffFacts(path)}) {
        EXPECT_EQ(facts.riff, c.riff);
        EXPECT_DOUBLE_EQ(facts.length, c.length);
        EXPECT_EQ(facts.cut, c.cut);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Files, RiffHeader,
    ::testing::Values(
        Case{"Whole", avi(sampleHeaders()), -1, true, 3.0, false, false, 0.125},
        Case{"CutToHalf", avi(sampleHeaders()), avi(sampleHeaders()).size() / 2, true, 3.0, true},
        Case{"CutInItsIndexOnly", avi(sampleHeaders()), avi(sampleHeaders()).size() - 10, true, 3.0,
             true},
        Case{"CutInsideItsMainHeader", avi(sampleHeaders()), 48, true, 0.0, true},
        Case{"StreamLengthBeforeTheMainOne",
             avi(avih(125000, 99) + list("strl", strh("vids", 1, 8, 24))), -1, true, 3.0, false},
        Case{"MainLengthWithoutAStreamLength",
             avi(avih(40000, 250) + list("strl", strh("vids", 1, 0, 24))), -1, true, 10.0, false,
             false, 0.04},
        Case{"NoLengthAtAll", avi(avih(0, 24) + list("strl", strh("vids", 1, 8, 0))), -1, true, 0.0,
             false},
        Case{"AnUnbelievableLength", avi(avih(0xFFFFFFFFu, 0xFFFFFFFFu)), -1, true, 0.0, false,
             true, 0.0},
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
        Case{"HeaderListOfAnotherType", withIdReplaced(avi(sampleHeaders()), "hdrl", "\0\0\0\0"),
             -1, true, 0.0, false, true},
        Case{"AChunkWhereTheHeaderListGoes",
             withIdReplaced(withIdReplaced(avi(sampleHeaders()), "LIST", "abcd"), "hdrl", "xxxx"),
             -1, true, 0.0, false, true},
        Case{"MainHeaderNotFirst", avi(list("strl", strh("vids", 1, 8, 24)) + avih(125000, 24)), -1,
             true, 3.0, false, true},
        Case{"NoStreamList", avi(avih(125000, 24)), -1, true, 3.0, false, true},
        Case{"CutBeforeItsStreamListProvesNothing", avi(sampleHeaders()), 90, true, 3.0, true},
        Case{"FramesListOfZeros", avi(sampleHeaders(), 1000, "\0\0\0\0"), -1, true, 3.0, false,
             true},
        Case{"FramesListOfNoise", avi(sampleHeaders(), 1000, "\x9c#q\xf0"), -1, true, 3.0, false,
             true},
        Case{"FramesListOfAStreamsSound", avi(sampleHeaders(), 1000, "01wb"), -1, true, 3.0, false},
        Case{"FramesListOfRecordLists", avi(sampleHeaders(), 1000, "LIST"), -1, true, 3.0, false},
        Case{"FramesListOfAnIndexFirst", avi(sampleHeaders(), 1000, "ix00"), -1, true, 3.0, false},
        Case{"FramesListCutBeforeItsFirstChunk", avi(sampleHeaders()),
             avi(sampleHeaders()).indexOf("movi") + 2, true, 3.0, true},
        Case{"ASoundWhole", wave(), -1, true, 3.0, false, false, 1.0 / 8000},
        Case{"ASoundCutSaysTheLengthItWasMadeWith", wave(), wave().size() * 9 / 10, true, 3.0,
             true},
        Case{"ASoundWholeWhoseRiffSizeSaysMore", withRiffSize(wave(), 90000), -1, true, 3.0, false},
        Case{"ASoundWholeWhoseRiffSizeSaysLess", withRiffSize(wave(), 4), -1, true, 3.0, false},
        Case{"ASoundCutInItsFormat", wave(), 30, true, 0.0, true},
        Case{"ASoundStreamedWithItsSizesLeftOpen",
             withChunkSize(withRiffSize(wave(), kSizeLeftOpen), "data", kSizeLeftOpen), -1, true,
             3.0, false, false, 1.0 / 8000},
        Case{"ASoundWithItsDataSizeLeftOpen", withChunkSize(wave(), "data", kSizeLeftOpen), -1,
             true, 3.0, false},
        Case{"ASoundLeftOpenIsAsLongAsWhatItHolds", withChunkSize(wave(), "data", kSizeLeftOpen),
             wave().size() * 9 / 10, true, double(wave().size() * 9 / 10 - 44) / 8000, false},
        Case{"ASoundWithItsRiffSizeLeftOpenAndNoDataInItsHead", withRiffSize(wave(), kSizeLeftOpen),
             30, true, 0.0, false},
        Case{"ASoundIsNoVideo",
             chunk("RIFF", QByteArray("WAVE") + chunk("data", QByteArray(40, 0))), -1, true, 0.0,
             false},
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
