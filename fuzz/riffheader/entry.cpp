// The first bytes of a RIFF file (a video in AVI, a sound in WAVE), read for the length
// its header declares and for a file cut short. The answer keeps its bounds, the file
// reader gives the same answer as the bytes, and a larger file is never more cut.
#include "entries.h"

#include "outside/media/riffheader.h"

#include <QFile>
#include <QTemporaryDir>
#include <cmath>

namespace fuzz {

namespace {

const char kName[] = "riffheader";

bool same(const outside::RiffFacts& a, const outside::RiffFacts& b) {
    return a.riff == b.riff && a.length == b.length && a.cut == b.cut;
}

} // namespace

void riffheader(const uint8_t* data, size_t size) {
    using outside::RiffFacts;
    const QByteArrayView bytes(data, qsizetype(size));
    const RiffFacts facts = outside::readRiffFacts(bytes, qint64(size));
    check(std::isfinite(facts.length) && facts.length >= 0.0 &&
              facts.length <= RiffFacts::kMaxLength,
          kName, "length out of bounds");
    check(facts.riff || (facts.length == 0.0 && !facts.cut), kName, "facts of no RIFF file");

    // The same bytes at the head of a file far larger: the same length, never more cut.
    const RiffFacts larger = outside::readRiffFacts(bytes, qint64(size) + (qint64(1) << 32));
    check(larger.riff == facts.riff && larger.length == facts.length, kName,
          "the file's size changed what its head says");
    check(!larger.cut, kName, "a file larger than any declared size is cut");

    static const QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("f.avi"));
    {
        QFile f(path);
        check(f.open(QIODevice::WriteOnly | QIODevice::Truncate), kName, "file not written");
        f.write(reinterpret_cast<const char*>(data), qint64(size));
    }
    check(same(outside::readRiffFacts(path), facts), kName, "the file and its bytes disagree");
}

} // namespace fuzz
