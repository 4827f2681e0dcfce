#pragma once
// The checksum the base keeps beside each row and piece of its full-text index: a damaged
// row or piece then reads as damaged instead of as other documents, other counts or other
// positions. CRC-32C: every change of up to 32 bits in a row is caught, and the processor
// computes it at several bytes a cycle.
#include <QtGlobal>
#include <cstddef>
#include <string_view>

namespace outside {

// The CRC-32C of size bytes, going on from crc (the checksum of the bytes before them).
quint32 checksum(const void* data, size_t size, quint32 crc = 0) noexcept;
inline quint32 checksum(std::string_view bytes, quint32 crc = 0) noexcept {
    return checksum(bytes.data(), bytes.size(), crc);
}

// The form a checksum takes in the base: a signed 32-bit integer, which SQLite keeps in at
// most four bytes.
inline qint64 storedChecksum(quint32 sum) {
    return static_cast<qint32>(sum);
}
inline bool matchesStoredChecksum(quint32 sum, qint64 stored) {
    return stored == storedChecksum(sum);
}

// Where the checksum of a row or piece starts: from a value of the base's own (its meta
// "sum_seed"), then the row's key (a piece's, a chunk's or a block's number; -1 for a row
// keyed by a word, which its word names). A piece read in another's place, or a row of
// another base, then fails its checksum even when its bytes are sound.
quint32 checksumStart(quint32 baseSeed, qint64 key) noexcept;

// The checksum of a row or piece of that key: its bytes from checksumStart(seed, key).
inline quint32 keyedChecksum(quint32 baseSeed, qint64 key, const void* data, size_t size) noexcept {
    return checksum(data, size, checksumStart(baseSeed, key));
}

// The meta key holding the base's own value, as decimal digits.
inline constexpr const char* kSumSeedKey = "sum_seed";

} // namespace outside
