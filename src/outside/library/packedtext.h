#pragma once
// Texts kept compressed in the content base (the topics' HTML): a zstd frame of the
// UTF-8 text, with its size in the frame header. A topic is stored once, packed; its
// plain text is derived from the HTML when it is read, not stored beside it.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>
#include <optional>

namespace outside {

// The level the base builder packs with: a base is written once and read many times.
constexpr int kPackLevel = 9;
// No stored text unpacks to more than this many bytes of UTF-8 (a damaged or hostile
// frame cannot make the reader allocate more).
constexpr qsizetype kMaxUnpackedBytes = 64 * 1024 * 1024;

QByteArray packText(QStringView text, int level = kPackLevel);
// The text of a packed blob; nullopt when the blob is not one whole frame of at most
// kMaxUnpackedBytes of valid UTF-8.
std::optional<QString> unpackText(QByteArrayView packed);

} // namespace outside
