// The first bytes of a RIFF file (a video in AVI, a sound in WAVE), read for the length
// its header declares and for a file cut short. The answer keeps its bounds, the reader of
// an open file (here its bytes in memory, read as a file is) gives the same answer as the
// bytes, and a larger file is never more cut.
#include "entries.h"

#include "outside/media/riffheader.h"

#include <QBuffer>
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

    // The same bytes at the head of a file far larger: the same length, never more cut. A
    // sound whose data run to the file's end is longer, or too long to be believed.
    const RiffFacts larger = outside::readRiffFacts(bytes, qint64(size) + (qint64(1) << 32));
    check(larger.riff == facts.riff && larger.dataToTheEnd == facts.dataToTheEnd, kName,
          "the file's size changed what its head says");
    check(facts.dataToTheEnd ? larger.length == 0.0 || larger.length >= facts.length
                             : larger.length == facts.length,
          kName, "the file's size changed the length its head says");
    check(!larger.cut, kName, "a file larger than any declared size is cut");

    // Read as an open file is, without writing one: a file per input would cost the target
    // most of its time.
    QByteArray held = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    QBuffer device(&held);
    check(device.open(QIODevice::ReadOnly), kName, "bytes not opened");
    check(same(outside::readRiffFacts(device), facts), kName, "the device and its bytes disagree");
}

} // namespace fuzz
