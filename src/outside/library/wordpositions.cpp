#include "outside/library/wordpositions.h"

#include "outside/library/bitcode.h"
#include "outside/library/sqlite.h"
#include "outside/library/wordindex.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include <sqlite3.h>

namespace outside {

namespace {

using PositionBitReader = bitcode::Reader;

} // namespace

int positionRiceBits(quint32 length, quint32 count) {
    const quint32 gap = length / (count + 1);
    return gap <= 1 ? 0 : std::min(24, static_cast<int>(std::bit_width(gap)) - 1);
}

// ---- The reader's cursor ----

struct PositionCursor::Data {
    QByteArray bytes;
    PositionBitReader bits;
    const std::vector<Posting>* postings;
    qint32 first;
    std::function<quint32(qint32)> length;
    size_t at = 0; // next posting to look at
    bool damaged = false;

    Data(QByteArray b, const std::vector<Posting>* p, qint32 f, std::function<quint32(qint32)> l)
        : bytes(std::move(b)),
          bits(reinterpret_cast<const unsigned char*>(bytes.constData()),
               reinterpret_cast<const unsigned char*>(bytes.constData()) + bytes.size()),
          postings(p), first(f), length(std::move(l)) {}

    bool column(quint32 n, int k, std::vector<quint32>* out) {
        qint64 last = -1;
        for (quint32 i = 0; i < n; ++i) {
            quint64 gap = 0;
            if (!bits.rice(k, gap))
                return false;
            last += static_cast<qint64>(gap) + 1;
            if (last > 0xFFFFFFFFll)
                return false;
            if (out)
                out->push_back(static_cast<quint32>(last));
        }
        return true;
    }
    // The positions of posting i, kept or dropped.
    bool read(const Posting& p, std::vector<quint32>* title, std::vector<quint32>* body) {
        return column(p.title, 0, title) &&
               column(p.body, positionRiceBits(length(p.doc), p.body), body);
    }
};

PositionCursor::PositionCursor(QByteArray bits, const std::vector<Posting>* postings, qint32 first,
                               std::function<quint32(qint32)> length)
    : d(std::make_unique<Data>(std::move(bits), postings, first, std::move(length))) {}
PositionCursor::~PositionCursor() = default;
PositionCursor::PositionCursor(PositionCursor&&) noexcept = default;
PositionCursor& PositionCursor::operator=(PositionCursor&&) noexcept = default;

PositionCursor::Result PositionCursor::seek(qint32 doc, std::vector<quint32>& title,
                                            std::vector<quint32>& body) {
    title.clear();
    body.clear();
    if (d->damaged)
        return Damaged;
    const std::vector<Posting>& l = *d->postings;
    for (; d->at < l.size() && l[d->at].doc < doc; ++d->at)
        if (l[d->at].doc >= d->first && !d->read(l[d->at], nullptr, nullptr)) {
            d->damaged = true;
            return Damaged;
        }
    if (d->at == l.size() || l[d->at].doc != doc)
        return Absent;
    const Posting& p = l[d->at++];
    if (doc < d->first)
        return Unknown;
    if (!d->read(p, &title, &body)) {
        d->damaged = true;
        return Damaged;
    }
    return Found;
}

// ---- Phrases ----

PhraseCounter::PhraseCounter(const std::vector<std::string>& tokens, bool prefix)
    : m_tokens(tokens), m_prefix(prefix), m_alive(tokens.size(), 0) {}

void PhraseCounter::reset() {
    std::fill(m_alive.begin(), m_alive.end(), 0);
}

bool PhraseCounter::next(std::string_view token) {
    const size_t k = m_tokens.size();
    for (size_t j = k; j-- > 0;) {
        const bool reached = j == 0 || m_alive[j - 1];
        m_alive[j] = reached && ((m_prefix && j + 1 == k) ? token.starts_with(m_tokens[j])
                                                          : token == m_tokens[j]);
    }
    return k > 0 && m_alive[k - 1];
}

quint32 phraseInstances(const std::vector<const std::vector<quint32>*>& byToken) {
    if (byToken.empty())
        return 0;
    std::vector<size_t> at(byToken.size(), 0);
    quint32 n = 0;
    for (const quint32 s : *byToken[0]) {
        bool all = true;
        for (size_t j = 1; j < byToken.size() && all; ++j) {
            const auto& l = *byToken[j];
            const quint64 want = quint64(s) + j;
            while (at[j] < l.size() && l[at[j]] < want)
                ++at[j];
            all = at[j] < l.size() && l[at[j]] == want;
        }
        n += all ? 1 : 0;
    }
    return n;
}

int readPieces(sqlite3_stmt* query, qint64 offset, qint64 bytes, QByteArray& out) noexcept {
    const qint64 first = offset / kPieceBytes;
    const qint64 last = (offset + bytes - 1) / kPieceBytes;
    if (offset < 0 || bytes <= 0)
        return SQLITE_CORRUPT;
    try {
        out = QByteArray(static_cast<qsizetype>(bytes), Qt::Uninitialized);
    } catch (const std::bad_alloc&) {
        return SQLITE_NOMEM;
    }
    sqlite3_bind_int64(query, 1, first);
    sqlite3_bind_int64(query, 2, last);
    qint64 expected = first;
    qint64 filled = 0;
    int rc;
    while ((rc = sqlite3_step(query)) == SQLITE_ROW) {
        const qint64 piece = sqlite3_column_int64(query, 0);
        const auto* p = static_cast<const char*>(sqlite3_column_blob(query, 1));
        const qint64 n = sqlite3_column_bytes(query, 1);
        // Every piece but the last of all is whole; the bytes lie in the pieces' range.
        const qint64 from = piece == first ? offset - first * kPieceBytes : 0;
        const qint64 take = std::min(bytes - filled, n - from);
        if (piece != expected || !p || (piece != last && n != kPieceBytes) || take <= 0) {
            rc = SQLITE_CORRUPT;
            break;
        }
        std::memcpy(out.data() + filled, p + from, static_cast<size_t>(take));
        filled += take;
        ++expected;
    }
    sqlite3_reset(query);
    if (rc == SQLITE_DONE && filled != bytes)
        rc = SQLITE_CORRUPT;
    if (rc != SQLITE_DONE)
        out.clear();
    return rc;
}

} // namespace outside
