#include "outside/library/wordpositions.h"

#include "outside/library/sqlite.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <unordered_map>

#include <sqlite3.h>

namespace outside {

namespace {

constexpr quint32 kEscape = 16; // a quotient past this is written in gamma code

// Bits appended to a word's positions as its documents come; whole bytes go to out.
struct PositionBitWriter {
    std::string out;
    quint64 pending = 0;
    int held = 0;

    void put(quint64 value, int bits) { // bits <= 32
        pending |= (value & ((quint64(1) << bits) - 1)) << held;
        held += bits;
        while (held >= 8) {
            out.push_back(static_cast<char>(pending & 0xFF));
            pending >>= 8;
            held -= 8;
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
        if (q < kEscape) {
            ones(static_cast<quint32>(q));
            put(0, 1);
        } else {
            ones(kEscape);
            gamma(q - kEscape + 1);
        }
        if (k > 0)
            put(v, k);
    }
    // The positions of one column, increasing.
    void column(const quint32* positions, quint32 n, int k) {
        qint64 last = -1;
        for (quint32 i = 0; i < n; ++i) {
            rice(static_cast<quint64>(positions[i] - last - 1), k);
            last = positions[i];
        }
    }
    std::string finish() {
        if (held > 0)
            out.push_back(static_cast<char>(pending & 0xFF));
        held = 0;
        pending = 0;
        return std::move(out);
    }
};

class PositionBitReader {
public:
    PositionBitReader(const unsigned char* p, const unsigned char* end) : m_p(p), m_end(end) {}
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
            return false;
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
        if (!unary(kEscape, q))
            return false;
        quint64 quotient = q;
        if (q == kEscape) {
            quint64 g = 0;
            if (!gamma(g))
                return false;
            quotient = kEscape + g - 1;
        }
        quint32 low = 0;
        if (quotient > 0xFFFFFFFFu || !get(k, low))
            return false;
        v = (quotient << k) | low;
        return true;
    }

private:
    void fill() {
        while (m_held <= 56 && m_p < m_end) {
            m_buf |= quint64(*m_p++) << m_held;
            m_held += 8;
        }
    }
    void drop(int bits) {
        m_buf = bits >= 64 ? 0 : m_buf >> bits;
        m_held -= bits;
    }
    const unsigned char* m_p;
    const unsigned char* m_end;
    quint64 m_buf = 0;
    int m_held = 0;
};

quint32 hashOf(std::string_view term) {
    // FNV-1a: the same for a word whatever the machine and the run.
    quint32 h = 2166136261u;
    for (const char c : term)
        h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
    return h;
}

} // namespace

int positionRiceBits(quint32 length, quint32 count) {
    const quint32 gap = length / (count + 1);
    return gap <= 1 ? 0 : std::min(24, static_cast<int>(std::bit_width(gap)) - 1);
}

// ---- The writer's shards ----

struct PositionShard::Data {
    struct Word {
        PositionBitWriter bits;
        qint32 first = 0; // the first document kept
        qint64 docs = 0;  // documents met, those before the first among them
    };
    std::unordered_map<std::string, Word> words; // words whose positions are gathered
    // Documents met of the other words, by a hash of the word: two words that share it
    // only start earlier.
    std::unordered_map<quint32, quint32> met;
};

PositionShard::PositionShard() : d(std::make_unique<Data>()) {}
PositionShard::~PositionShard() = default;
PositionShard::PositionShard(PositionShard&&) noexcept = default;
PositionShard& PositionShard::operator=(PositionShard&&) noexcept = default;

void PositionShard::add(std::string_view term, qint32 doc, quint32 length, const quint32* positions,
                        quint32 title, quint32 body) {
    auto it = d->words.find(std::string(term));
    if (it == d->words.end()) {
        const auto seen = d->met.find(hashOf(term));
        const quint32 before = seen == d->met.end() ? 0 : seen->second;
        if (before + 1 < kPositionStart) {
            d->met[hashOf(term)] = before + 1;
            return;
        }
        if (seen != d->met.end())
            d->met.erase(seen);
        it = d->words.emplace(std::string(term), Data::Word()).first;
        it->second.first = doc;
        it->second.docs = before;
    }
    Data::Word& w = it->second;
    w.bits.column(positions, title, 0);
    w.bits.column(positions + title, body, positionRiceBits(length, body));
    ++w.docs;
}

void PositionShard::write(sql::Database& db, std::vector<PositionShard>& shards, qint64 minDocs) {
    using Entry = std::pair<const std::string*, Data::Word*>;
    std::vector<Entry> kept;
    for (PositionShard& s : shards) {
        s.d->met.clear();
        for (auto& [term, word] : s.d->words)
            if (word.docs >= minDocs)
                kept.emplace_back(&term, &word);
    }
    std::sort(kept.begin(), kept.end(),
              [](const Entry& a, const Entry& b) { return *a.first < *b.first; });
    auto insertWord =
        db.prepare("INSERT INTO text_position(term, first, bits) VALUES (?1, ?2, ?3)");
    auto insertPiece = db.prepare("INSERT INTO text_position_piece(piece, data) VALUES (?1, ?2)");
    QByteArray pending; // the words' bits end to end, written a piece at a time as they fill
    qint64 written = 0; // pieces
    auto flushPieces = [&](bool all) {
        qsizetype at = 0;
        while (pending.size() - at >= kPieceBytes || (all && at < pending.size())) {
            const qsizetype n = std::min<qsizetype>(kPieceBytes, pending.size() - at);
            insertPiece.bind(1, written++).bindBlob(2, pending.mid(at, n));
            insertPiece.exec();
            at += n;
        }
        pending.remove(0, at);
    };
    for (const auto& [term, word] : kept) {
        const std::string bits = word->bits.finish();
        const qint64 offset = written * kPieceBytes + pending.size();
        insertWord
            .bind(1, QByteArray::fromRawData(term->data(), static_cast<qsizetype>(term->size())))
            .bind(2, word->first)
            .bind(3, (offset << 32) | static_cast<qint64>(bits.size()));
        insertWord.exec();
        pending.append(bits.data(), static_cast<qsizetype>(bits.size()));
        flushPieces(false);
    }
    flushPieces(true);
    for (PositionShard& s : shards)
        s.d->words.clear();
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
