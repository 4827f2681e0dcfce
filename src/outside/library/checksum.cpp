/*
 * Computes CRC-32C in one of two ways: with the SSE4.2 crc32 instruction, eight bytes at a time,
 * on x86-64 processors that report it, or otherwise one byte at a time through a 256-entry table.
 * Both paths work on the inverted register, which checksum() inverts on the way in and on the way
 * out. checksumStart runs a seed and a key through that same function.
 */
#include "outside/library/checksum.h"

#include <array>
#include <cstring>

#if defined(__x86_64__)
#include <nmmintrin.h>
#endif

namespace outside {

namespace {

// The table of the byte at a time computation, for a processor without the instruction.
constexpr std::array<quint32, 256> kTable = [] {
    std::array<quint32, 256> t{};
    for (quint32 i = 0; i < 256; ++i) {
        quint32 c = i;
        for (int k = 0; k < 8; ++k)
            c = (c & 1) ? (c >> 1) ^ 0x82F63B78u : c >> 1;
        t[i] = c;
    }
    return t;
}();

quint32 bytewise(const unsigned char* p, size_t n, quint32 crc) {
    for (; n > 0; --n)
        crc = kTable[(crc ^ *p++) & 0xFF] ^ (crc >> 8);
    return crc;
}

#if defined(__x86_64__)
__attribute__((target("sse4.2"))) quint32 withInstruction(const unsigned char* p, size_t n,
                                                          quint32 crc) {
    quint64 c = crc;
    for (; n >= 8; n -= 8, p += 8) {
        quint64 word;
        std::memcpy(&word, p, 8);
        c = _mm_crc32_u64(c, word);
    }
    quint32 c32 = static_cast<quint32>(c);
    for (; n > 0; --n)
        c32 = _mm_crc32_u8(c32, *p++);
    return c32;
}

bool hasInstruction() {
    // The processor is asked once; every later call reads the static flag.
    static const bool has = __builtin_cpu_supports("sse4.2");
    return has;
}
#endif

} // namespace

quint32 checksum(const void* data, size_t size, quint32 crc) noexcept {
    const auto* p = static_cast<const unsigned char*>(data);
    // The inversion at both ends lets a caller pass in an earlier result: checksum(b, nb,
    // checksum(a, na)) equals the checksum of a followed by b.
    crc = ~crc;
#if defined(__x86_64__)
    if (hasInstruction())
        return ~withInstruction(p, size, crc);
#endif
    return ~bytewise(p, size, crc);
}

quint32 checksumStart(quint32 baseSeed, qint64 key) noexcept {
    // The seed goes in bytes 0..3 and the key in bytes 4..11, lowest byte first, so the start
    // value is the same on any host byte order.
    unsigned char le[12];
    for (int i = 0; i < 4; ++i)
        le[i] = static_cast<unsigned char>(baseSeed >> (8 * i));
    for (int i = 0; i < 8; ++i)
        le[4 + i] = static_cast<unsigned char>(static_cast<quint64>(key) >> (8 * i));
    return checksum(le, sizeof le);
}

} // namespace outside
