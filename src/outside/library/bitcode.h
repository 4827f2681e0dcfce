#pragma once
// The bit codes of the full-text index's postings and positions: bits follow each other from
// the lowest bit of each byte; a Rice code's quotient is written in unary up to kRiceEscape
// ones, past which it goes on in Elias gamma code, so that one stray gap never costs
// thousands of bits. The last byte is padded with one bits: every code holds a zero bit (the
// end of its unary part), so that no code, not even a gap of nothing, can pass for the
// padding, and a list read to one code fewer or more than it holds does not end where its
// bytes do.
#include <QtEndian>
#include <QtGlobal>
#include <bit>
#include <cstring>

namespace outside::bitcode {

constexpr quint32 kRiceEscape = 16;

// Bytes is QByteArray or std::string: whole bytes are appended to out as they fill.
template <typename Bytes> class Writer {
public:
    void put(quint64 value, int bits) {
        // bits <= 32: the pending bits never pass 64.
        m_pending |= (bits == 64 ? value : value & ((quint64(1) << bits) - 1)) << m_held;
        m_held += bits;
        while (m_held >= 8) {
            out.push_back(static_cast<char>(m_pending & 0xFF));
            m_pending >>= 8;
            m_held -= 8;
        }
    }
    void ones(quint32 n) {
        for (; n >= 32; n -= 32)
            put(0xFFFFFFFFu, 32);
        put((quint64(1) << n) - 1, static_cast<int>(n));
    }
    void gamma(quint64 n) { // n >= 1
        const int l = static_cast<int>(std::bit_width(n)) - 1;
        ones(static_cast<quint32>(l));
        put(0, 1);
        if (l > 0)
            put(n, l);
    }
    void rice(quint64 v, int k) {
        const quint64 q = v >> k;
        if (q < kRiceEscape) {
            ones(static_cast<quint32>(q));
            put(0, 1);
        } else {
            ones(kRiceEscape);
            gamma(q - kRiceEscape + 1);
        }
        if (k > 0)
            put(v, k);
    }
    Bytes finish() {
        if (m_held > 0)
            out.push_back(static_cast<char>((m_pending | (0xFFu << m_held)) & 0xFF));
        m_held = 0;
        m_pending = 0;
        return std::move(out);
    }
    quint64 bits() const {
        return static_cast<quint64>(out.size()) * 8 + static_cast<quint64>(m_held);
    }

    Bytes out;

private:
    quint64 m_pending = 0;
    int m_held = 0;
};

class Reader {
public:
    Reader() = default;
    Reader(const unsigned char* p, const unsigned char* end) : m_p(p), m_end(end) {}
    bool get(int bits, quint32& v) {
        if (bits == 0) {
            v = 0;
            return true;
        }
        if (m_held < bits) {
            fill();
            if (m_held < bits)
                return false;
        }
        v = static_cast<quint32>(m_buf & ((quint64(1) << bits) - 1));
        m_buf >>= bits;
        m_held -= bits;
        return true;
    }
    // Ones up to cap, then the zero that ends them (not read when cap ones came).
    bool unary(quint32 cap, quint32& n) {
        if (m_held < 48)
            fill();
        quint32 ones =
            std::min(static_cast<quint32>(std::countr_one(m_buf)), static_cast<quint32>(m_held));
        if (ones >= cap) {
            drop(static_cast<int>(cap));
            n = cap;
            return true;
        }
        if (static_cast<int>(ones) >= m_held)
            return false; // ran out of bits before the zero
        drop(static_cast<int>(ones) + 1);
        n = ones;
        return true;
    }
    bool gamma(quint64& n) {
        quint32 l = 0;
        if (!unary(40, l) || l > 32)
            return false;
        quint32 low = 0;
        if (!get(static_cast<int>(l), low))
            return false;
        n = (quint64(1) << l) | low;
        return true;
    }
    bool rice(int k, quint64& v) {
        quint32 q = 0;
        if (!unary(kRiceEscape, q))
            return false;
        quint64 quotient = q;
        if (q == kRiceEscape) {
            quint64 g = 0;
            if (!gamma(g))
                return false;
            quotient = kRiceEscape + g - 1;
        }
        quint32 low = 0;
        if (quotient > 0xFFFFFFFFu || !get(k, low))
            return false;
        v = (quotient << k) | low;
        return true;
    }

    // The bits read so far, counted from begin (where the reader started).
    quint64 bitsRead(const unsigned char* begin) const {
        return static_cast<quint64>(m_p - begin) * 8 - static_cast<quint64>(m_held);
    }
    // Whether what is left is less than a byte of one bits: a writer's last byte is padded
    // with them, and nothing follows it.
    bool atPaddedEnd() {
        fill();
        // A whole register may be held at the end: the mask is made only for less than a byte.
        if (m_p != m_end || m_held >= 8)
            return false;
        const quint64 mask = (quint64(1) << m_held) - 1;
        return (m_buf & mask) == mask;
    }

protected:
    // At least 56 bits held after it, unless the bytes end first. Eight bytes are read at
    // once where they remain: the bits of a byte read twice land where they already are.
    void fill() {
        if (m_end - m_p >= 8) {
            quint64 word;
            std::memcpy(&word, m_p, 8);
            word = qFromLittleEndian(word);
            m_buf |= word << m_held;
            m_p += (63 - m_held) >> 3;
            m_held |= 56;
            return;
        }
        while (m_held <= 56 && m_p < m_end) {
            m_buf |= quint64(*m_p++) << m_held;
            m_held += 8;
        }
    }
    void drop(int bits) {
        m_buf = bits >= 64 ? 0 : m_buf >> bits;
        m_held -= bits;
    }
    const unsigned char* m_p = nullptr;
    const unsigned char* m_end = nullptr;
    quint64 m_buf = 0;
    int m_held = 0;
};

// Whole bytes of seven bits each, the lowest first, the high bit set on all but the last:
// the lengths and offsets written beside the bit codes. Bytes is QByteArray or std::string.
template <typename Bytes> void putVarint(Bytes& out, quint64 v) {
    while (v >= 0x80) {
        out.push_back(static_cast<char>((v & 0x7F) | 0x80));
        v >>= 7;
    }
    out.push_back(static_cast<char>(v));
}

// One varint from p, which it passes; false when it runs past end or past 64 bits.
template <typename Byte> bool readVarint(const Byte*& p, const Byte* end, quint64& v) {
    v = 0;
    for (int shift = 0; p < end && shift < 64; shift += 7) {
        const auto c = static_cast<unsigned char>(*p++);
        v |= quint64(c & 0x7F) << shift;
        if (!(c & 0x80))
            return true;
    }
    return false;
}

} // namespace outside::bitcode
