// The plain text of a topic's HTML: the base writer indexes it and the viewer counts
// anchor offsets and hits in it.
#include "entries.h"

#include "outside/library/htmltext.h"

namespace fuzz {

void htmltext(const uint8_t* data, size_t size) {
    const QString in = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    (void)outside::plainTextOfHtml(in);
}

} // namespace fuzz
