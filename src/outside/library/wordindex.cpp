#include "outside/library/wordindex.h"

#include "outside/library/bitcode.h"
#include "outside/library/checksum.h"
#include "outside/library/hashslots.h"
#include "outside/library/parallelfor.h"
#include "outside/library/sqlite.h"
#include "outside/library/wordpositions.h"

#include "host/error.h"

#include <QFile>
#include <QtEndian>
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <optional>

#include <sqlite3.h>

namespace outside {

// ---- The tokenizer ----

struct WordCutter::Module {
    fts5_tokenizer functions{};
    void* context = nullptr;
};

std::shared_ptr<const WordCutter::Module> WordCutter::find(sqlite3* db) {
    if (!db)
        return nullptr;
    fts5_api* api = nullptr;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT fts5(?1)", -1, &st, nullptr) != SQLITE_OK)
        return nullptr;
    sqlite3_bind_pointer(st, 1, static_cast<void*>(&api), "fts5_api_ptr", nullptr);
    sqlite3_step(st);
    sqlite3_finalize(st);
    if (!api)
        return nullptr;
    auto module = std::make_shared<Module>();
    if (api->xFindTokenizer(api, "unicode61", &module->context, &module->functions) != SQLITE_OK)
        return nullptr;
    return module;
}

WordCutter::WordCutter(std::shared_ptr<const Module> module) : m_module(std::move(module)) {
    if (!m_module)
        return;
    const char* args[] = {"remove_diacritics", "2"};
    Fts5Tokenizer* t = nullptr;
    if (m_module->functions.xCreate(m_module->context, args, 2, &t) == SQLITE_OK)
        m_tokenizer = t;
}

WordCutter::~WordCutter() {
    if (m_tokenizer)
        m_module->functions.xDelete(static_cast<Fts5Tokenizer*>(m_tokenizer));
}

void WordCutter::cut(std::string_view utf8,
                     const std::function<void(std::string_view)>& visit) const {
    if (!m_tokenizer || utf8.empty())
        return;
    auto token = [](void* ctx, int, const char* p, int n, int, int) {
        (*static_cast<const std::function<void(std::string_view)>*>(ctx))(
            std::string_view(p, static_cast<size_t>(n)));
        return SQLITE_OK;
    };
    m_module->functions.xTokenize(static_cast<Fts5Tokenizer*>(m_tokenizer),
                                  const_cast<std::function<void(std::string_view)>*>(&visit),
                                  FTS5_TOKENIZE_DOCUMENT, utf8.data(),
                                  static_cast<int>(utf8.size()), token);
}

std::vector<std::string> WordCutter::tokens(const QString& text) const {
    std::vector<std::string> out;
    const QByteArray utf8 = text.toUtf8();
    cut(std::string_view(utf8.constData(), static_cast<size_t>(utf8.size())),
        [&out](std::string_view t) { out.emplace_back(t); });
    return out;
}

// ---- The postings' bits ----

namespace {

constexpr quint32 kUnaryCap = bitcode::kRiceEscape;

using BitWriter = bitcode::Writer<QByteArray>;
using bitcode::putVarint;
using bitcode::readVarint;

class BitReader : public bitcode::Reader {
public:
    using Reader::Reader;

    // The common gap read from the bits held at once, without a test per code: false
    // (nothing read) when it does not lie whole in them, for the code by code reading.
    bool quickGap(int k, qint64& last) {
        if (m_held < 56)
            fill();
        const quint64 b = m_buf;
        const int q = std::countr_one(b);
        const int used = q + 1 + k;
        if (q >= static_cast<int>(kUnaryCap) || used > m_held)
            return false;
        const quint64 low = (b >> (q + 1)) & ((quint64(1) << k) - 1);
        drop(used);
        last += 1 + static_cast<qint64>((quint64(q) << k) | low);
        return true;
    }
    // Two zero bits, the counts of a block of only the usual postings: true when read.
    bool quickNoneListed() {
        if (m_held < 2)
            fill();
        if (m_held < 2 || (m_buf & 3) != 0)
            return false;
        drop(2);
        return true;
    }
    // A value in Rice code followed by one in gamma code, read the same way.
    bool quickRiceGamma(int k, quint64& value, quint64& count) {
        if (m_held < 56)
            fill();
        const quint64 b = m_buf;
        const int q = std::countr_one(b);
        int used = q + 1 + k;
        if (q >= static_cast<int>(kUnaryCap) || used >= m_held)
            return false;
        const quint64 low = (b >> (q + 1)) & ((quint64(1) << k) - 1);
        const quint64 x = b >> used;
        const int l = std::countr_one(x);
        used += 2 * l + 1;
        if (l > 24 || used > m_held)
            return false;
        drop(used);
        value = (quint64(q) << k) | low;
        count = (quint64(1) << l) | ((x >> (l + 1)) & ((quint64(1) << l) - 1));
        return true;
    }
    // The same, the gap followed by a count.
    bool quickGapCount(int k, qint64& last, quint32& count) {
        quint64 gap = 0, c = 0;
        if (!quickRiceGamma(k, gap, c))
            return false;
        last += 1 + static_cast<qint64>(gap);
        count = static_cast<quint32>(c);
        return true;
    }
};

quint64 riceBits(const std::vector<Posting>& postings, int k) {
    quint64 bits = 0;
    qint64 last = -1;
    for (const Posting& p : postings) {
        const quint64 v = static_cast<quint64>(p.doc - last - 1);
        last = p.doc;
        const quint64 q = v >> k;
        bits += static_cast<quint64>(k) +
                (q < kUnaryCap ? q + 1 : kUnaryCap + 2 * std::bit_width(q - kUnaryCap + 1) - 1);
    }
    return bits;
}

// The Rice parameter of the gaps between the places of n postings among a block's length:
// known to the reader from the counts alone.
int placesRice(qint64 length, qint64 n) {
    const qint64 mean = n > 0 ? (length - n) / n : 0;
    return mean >= 1 ? static_cast<int>(std::bit_width(static_cast<quint64>(mean))) - 1 : 0;
}

// A block's counts other than the usual one occurrence in the body and none in the title:
// the number of postings whose title holds the word, their places in the block and their
// counts in the title and the body; then either the others of more than one occurrence in
// the body, their number, places and counts, or, when they are over a quarter of the
// block, a mark that every posting not of the title gives its count after its gap: a
// frequent word's blocks, read at a few documents, then cost no more than before, at about
// the same size. True for the latter.
bool putBlockCounts(BitWriter& w, const Posting* block, qint64 length) {
    const Posting* end = block + length;
    const qint64 titled = std::count_if(block, end, [](const Posting& p) { return p.title > 0; });
    w.gamma(static_cast<quint64>(titled) + 1);
    int k = placesRice(length, titled);
    qint64 last = -1;
    for (qint64 i = 0; i < length; ++i) {
        const Posting& p = block[i];
        if (p.title == 0)
            continue;
        w.rice(static_cast<quint64>(i - last - 1), k);
        last = i;
        w.gamma(p.title);
        w.gamma(quint64(p.body) + 1);
    }
    auto counted = [](const Posting& p) { return p.title == 0 && p.body != 1; };
    const qint64 n = std::count_if(block, end, counted);
    // In gamma code: 1 for none, 2 for each after its gap, n + 2 for n of them listed.
    if (4 * n > length) {
        w.gamma(2);
        return true;
    }
    w.gamma(n > 0 ? static_cast<quint64>(n) + 2 : 1);
    k = placesRice(length, n);
    last = -1;
    for (qint64 i = 0; i < length; ++i) {
        const Posting& p = block[i];
        if (!counted(p))
            continue;
        Q_ASSERT(p.body > 1); // a document holds the word in its body or its title
        w.rice(static_cast<quint64>(i - last - 1), k);
        last = i;
        w.gamma(quint64(p.body) - 1);
    }
    return false;
}

} // namespace

QByteArray encodePostings(const std::vector<Posting>& postings) {
    // The Rice parameter that suits the mean gap, or one of its neighbours when shorter.
    int k = 0;
    if (!postings.empty()) {
        const double mean =
            (static_cast<double>(postings.back().doc) + 1.0) / static_cast<double>(postings.size());
        const int guess = std::clamp(static_cast<int>(std::ceil(std::log2(0.69 * mean))), 0, 20);
        quint64 best = ~quint64(0);
        for (int c = std::max(0, guess - 1); c <= std::min(20, guess + 1); ++c) {
            const quint64 bits = riceBits(postings, c);
            if (bits < best) {
                best = bits;
                k = c;
            }
        }
    }
    BitWriter w;
    std::string skips;
    qint64 lastBefore = -1; // the previous block's
    quint64 bitsBefore = 0;
    qint64 last = -1;
    const qint64 size = static_cast<qint64>(postings.size());
    for (qint64 start = 0; start < size; start += kSkipEvery) {
        if (start > 0) {
            putVarint(skips, static_cast<quint64>(last - lastBefore));
            putVarint(skips, w.bits() - bitsBefore);
            lastBefore = last;
            bitsBefore = w.bits();
        }
        const qint64 length = std::min(kSkipEvery, size - start);
        const bool dense = putBlockCounts(w, postings.data() + start, length);
        for (qint64 i = start; i < start + length; ++i) {
            const Posting& p = postings[static_cast<size_t>(i)];
            w.rice(static_cast<quint64>(p.doc - last - 1), k);
            last = p.doc;
            if (dense && p.title == 0)
                w.gamma(p.body);
        }
    }
    const bool skipping = postings.size() > static_cast<size_t>(kSkipEvery);
    QByteArray out(1, static_cast<char>(k | (skipping ? 0x80 : 0)));
    if (skipping) {
        std::string length;
        putVarint(length, skips.size());
        out.append(length.data(), static_cast<qsizetype>(length.size()));
        out.append(skips.data(), static_cast<qsizetype>(skips.size()));
    }
    out.append(w.finish());
    return out;
}

namespace {

// Where a list's postings begin, and its blocks when asked: the id before each block after
// the first and its first bit.
struct ListHead {
    int k = 0;
    const unsigned char* bits = nullptr;
    const unsigned char* end = nullptr;
    std::vector<std::pair<qint64, quint64>> blocks;
};

bool readHead(const char* bytes, qsizetype size, qint64 docs, bool withBlocks, ListHead& h) {
    if (size < 1 || docs < 0 || docs > 524288)
        return false;
    const auto* p = reinterpret_cast<const unsigned char*>(bytes);
    h.end = p + size;
    h.k = p[0] & 0x7F;
    if (h.k > 20)
        return false;
    ++p;
    if (!(bytes[0] & 0x80)) {
        h.bits = p;
        return docs <= kSkipEvery;
    }
    quint64 length = 0;
    if (docs <= kSkipEvery || !readVarint(p, h.end, length) ||
        length > static_cast<quint64>(h.end - p))
        return false;
    h.bits = p + length;
    if (!withBlocks)
        return true;
    const quint64 bitCount = static_cast<quint64>(h.end - h.bits) * 8;
    const size_t count = static_cast<size_t>((docs - 1) / kSkipEvery);
    h.blocks.reserve(count);
    qint64 before = -1;
    quint64 at = 0;
    while (p < h.bits) {
        quint64 gap = 0, bits = 0;
        if (!readVarint(p, h.bits, gap) || !readVarint(p, h.bits, bits) || gap == 0 ||
            gap > 524288 || bits == 0 || bits > bitCount)
            return false;
        before += static_cast<qint64>(gap);
        at += bits;
        if (before > 524287 || at >= bitCount)
            return false;
        h.blocks.emplace_back(before, at);
    }
    return h.blocks.size() == count;
}

// A list's postings read one after the other, from its first or from the first of a block.
class ListReader {
public:
    ListReader(const ListHead& h, qint64 docs)
        : m_r(h.bits, h.end), m_head(h), m_k(h.k), m_docs(docs) {}

    // Read to its end: its last byte, padded with zero bits, ends it.
    bool atEnd() { return m_next == m_docs && m_r.atPaddedEnd(); }

    qint64 next() const { return m_next; }
    // To the first posting of block (>= 1), after the id before it, at its first bit.
    bool seek(qint64 block, qint64 before, quint64 at, const ListHead& h) {
        m_r = BitReader(h.bits + at / 8, h.end);
        quint32 skipped = 0;
        if (!m_r.get(static_cast<int>(at % 8), skipped))
            return false;
        m_last = before;
        m_next = m_blockEnd = block * kSkipEvery;
        return true;
    }
    // The next posting; next() < docs.
    bool read(Posting& out) {
        if (m_next == m_blockEnd && !readBlockCounts())
            return false;
        const quint32 at = static_cast<quint32>(m_next++ - m_blockStart);
        const Entry& e = m_listed[m_cursor];
        if (at == e.place) {
            if (!m_r.quickGap(m_k, m_last) && !slowGap())
                return false;
            out.body = e.body;
            out.title = e.title;
            ++m_cursor;
        } else if (m_dense) {
            if (!m_r.quickGapCount(m_k, m_last, out.body)) {
                quint64 count = 0;
                if (!slowGap() || !m_r.gamma(count) || count > 0xFFFFFFFFu)
                    return false;
                out.body = static_cast<quint32>(count);
            }
            out.title = 0;
        } else {
            if (!m_r.quickGap(m_k, m_last) && !slowGap())
                return false;
            out.body = 1;
            out.title = 0;
        }
        out.doc = static_cast<qint32>(m_last);
        return m_last <= 524287;
    }

private:
    struct Entry {
        quint32 place, body, title;
    };

    bool slowGap() {
        quint32 q = 0;
        if (!m_r.unary(kUnaryCap, q))
            return false;
        quint64 quotient = q;
        if (q == kUnaryCap) {
            quint64 g = 0;
            if (!m_r.gamma(g))
                return false;
            quotient = kUnaryCap + g - 1;
        }
        quint32 low = 0;
        if (quotient > 524288 || !m_r.get(m_k, low))
            return false;
        m_last += 1 + static_cast<qint64>((quotient << m_k) | low);
        return true;
    }
    // n places in the block and their counts (a title's: two) into e; a place past the
    // block or a count that does not fit is damage.
    bool readListed(qint64 length, int n, bool titled, Entry* e) {
        const int k = placesRice(length, n);
        qint64 last = -1;
        for (int j = 0; j < n; ++j) {
            quint64 gap = 0, a = 0, b = 0;
            if (!titled && m_r.quickRiceGamma(k, gap, a)) {
                if (gap >= static_cast<quint64>(length - last - 1))
                    return false;
                last += 1 + static_cast<qint64>(gap);
                e[j] = {static_cast<quint32>(last), static_cast<quint32>(a + 1), 0};
                continue;
            }
            if (!m_r.rice(k, gap) || gap >= static_cast<quint64>(length - last - 1) ||
                !m_r.gamma(a) || (titled && !m_r.gamma(b)))
                return false;
            last += 1 + static_cast<qint64>(gap);
            e[j].place = static_cast<quint32>(last);
            if (titled) { // the title's count, the body's + 1
                if (a > 0xFFFFFFFFu || b - 1 > 0xFFFFFFFFu)
                    return false;
                e[j].title = static_cast<quint32>(a);
                e[j].body = static_cast<quint32>(b - 1);
            } else { // the body's - 1
                if (a + 1 > 0xFFFFFFFFu)
                    return false;
                e[j].title = 0;
                e[j].body = static_cast<quint32>(a + 1);
            }
        }
        return true;
    }
    // The counts of the block beginning at m_next, both lists merged by place, ended by a
    // place no posting has: a place given twice is damage.
    bool readBlockCounts() {
        // A block reached by reading begins where its entry in the table says, after the
        // id it gives: the list reads the same whole and through its table.
        if (m_next > 0 && !m_head.blocks.empty()) {
            const auto& [before, at] = m_head.blocks[static_cast<size_t>(m_next / kSkipEvery - 1)];
            if (m_last != before || m_r.bitsRead(m_head.bits) != at)
                return false;
        }
        m_blockStart = m_next;
        m_blockEnd = std::min(m_docs, m_next + kSkipEvery);
        const qint64 length = m_blockEnd - m_blockStart;
        if (m_r.quickNoneListed()) {
            m_dense = false;
            m_listed[0].place = ~quint32(0);
            m_cursor = 0;
            return true;
        }
        quint64 count = 0;
        if (!m_r.gamma(count) || count - 1 > static_cast<quint64>(length))
            return false;
        const int titled = static_cast<int>(count - 1);
        if (!readListed(length, titled, true, m_titled))
            return false;
        if (!m_r.gamma(count) || count - 1 > static_cast<quint64>(length - titled) + 1)
            return false;
        m_dense = count == 2;
        const int counted = count > 2 ? static_cast<int>(count - 2) : 0;
        if (titled == 0) {
            if (!readListed(length, counted, false, m_listed))
                return false;
            m_listed[counted].place = ~quint32(0);
            m_cursor = 0;
            return true;
        }
        Entry others[kSkipEvery];
        if (!readListed(length, counted, false, others))
            return false;
        int i = 0, j = 0, merged = 0;
        while (i < titled || j < counted) {
            if (j == counted || (i < titled && m_titled[i].place < others[j].place))
                m_listed[merged++] = m_titled[i++];
            else if (i == titled || others[j].place < m_titled[i].place)
                m_listed[merged++] = others[j++];
            else
                return false;
        }
        m_listed[merged].place = ~quint32(0);
        m_cursor = 0;
        return true;
    }

    BitReader m_r;
    const ListHead& m_head;
    int m_k;
    qint64 m_docs;
    qint64 m_last = -1;
    qint64 m_next = 0; // the index of the next posting to read
    qint64 m_blockStart = 0, m_blockEnd = 0;
    bool m_dense = false; // the block's counts follow their gaps
    // The block's postings of other counts than one in the body, by place, then the end.
    int m_cursor = 0;
    Entry m_listed[kSkipEvery + 1];
    Entry m_titled[kSkipEvery];
};

} // namespace

bool decodePostings(const char* bytes, qsizetype size, qint64 docs, std::vector<Posting>& out) {
    ListHead h;
    if (!readHead(bytes, size, docs, true, h))
        return false;
    ListReader r(h, docs);
    const size_t first = out.size();
    out.resize(first + static_cast<size_t>(docs));
    for (qint64 i = 0; i < docs; ++i)
        if (!r.read(out[first + static_cast<size_t>(i)])) {
            out.resize(first);
            return false;
        }
    if (!r.atEnd()) {
        out.resize(first);
        return false;
    }
    return true;
}

bool decodePostingsOf(const char* bytes, qsizetype size, qint64 docs,
                      const std::vector<qint32>& wanted, std::vector<Posting>& out) {
    ListHead h;
    if (!readHead(bytes, size, docs, true, h))
        return false;
    ListReader r(h, docs);
    size_t block = 0; // the blocks whose id before them is below the wanted id
    Posting p;
    bool held = false; // p is the last posting read
    for (const qint32 id : wanted) {
        if (held && p.doc >= id) {
            if (p.doc == id)
                out.push_back(p);
            continue;
        }
        while (block < h.blocks.size() && h.blocks[block].first < id)
            ++block;
        // The block that can hold the id, when it lies past what was read.
        if (block > 0 && static_cast<qint64>(block) * kSkipEvery > r.next()) {
            const auto& [before, at] = h.blocks[block - 1];
            if (!r.seek(static_cast<qint64>(block), before, at, h))
                return false;
        }
        do {
            if (r.next() == docs)
                return r.atEnd();
            if (!r.read(p))
                return false;
        } while (p.doc < id);
        held = true;
        if (p.doc == id)
            out.push_back(p);
    }
    // The rest is not wanted, but its last block is read to its end all the same: a count of
    // documents one more or one less than the list holds then fails here too, as when the
    // list is read whole, for a block's postings at most. Nothing wanted, nothing is read.
    if (r.next() < docs && !wanted.empty()) {
        if (!h.blocks.empty() && static_cast<qint64>(h.blocks.size()) * kSkipEvery > r.next()) {
            const auto& [before, at] = h.blocks.back();
            if (!r.seek(static_cast<qint64>(h.blocks.size()), before, at, h))
                return false;
        }
        while (r.next() < docs)
            if (!r.read(p))
                return false;
    }
    return wanted.empty() || r.atEnd();
}

// ---- The rows ----

quint32 indexRowChecksum(quint32 seed, std::string_view term, std::initializer_list<qint64> numbers,
                         std::string_view bytes) {
    quint32 sum = checksum(term, checksumStart(seed, -1));
    for (const qint64 n : numbers) {
        char le[8];
        qToLittleEndian<qint64>(n, le);
        sum = checksum(le, sizeof le, sum);
    }
    return checksum(bytes, sum);
}

bool readWordRow(sqlite3_stmt* st, quint32 seed, WordRow& out) noexcept {
    const auto* term = static_cast<const char*>(sqlite3_column_blob(st, 0));
    const std::string_view word(term ? term : "", static_cast<size_t>(sqlite3_column_bytes(st, 0)));
    out.docs = sqlite3_column_int64(st, 1);
    out.list = {};
    out.where = -1;
    // The writer keeps a word only for the documents holding it, each id once.
    if (out.docs <= 0 || out.docs > 524288)
        return false;
    quint32 sum = 0;
    if (sqlite3_column_type(st, 2) == SQLITE_INTEGER) {
        out.where = sqlite3_column_int64(st, 2);
        const qint64 bytes = out.where & 0xFFFFFFFF;
        if (out.where < 0 || bytes <= kInlineBytes)
            return false;
        sum = indexRowChecksum(seed, word, {out.docs, out.where});
    } else {
        const auto* p = static_cast<const char*>(sqlite3_column_blob(st, 2));
        const int n = sqlite3_column_bytes(st, 2);
        if (!p || n > kInlineBytes)
            return false;
        out.list = std::string_view(p, static_cast<size_t>(n));
        sum = indexRowChecksum(seed, word, {out.docs, -1}, out.list);
    }
    return sqlite3_column_type(st, 3) == SQLITE_INTEGER &&
           matchesStoredChecksum(sum, sqlite3_column_int64(st, 3));
}

// ---- The writer's shards ----

namespace {

quint64 getVarint(const unsigned char*& p) {
    quint64 v = 0;
    for (int shift = 0;; shift += 7) {
        const unsigned char c = *p++;
        v |= quint64(c & 0x7F) << shift;
        if (!(c & 0x80))
            return v;
    }
}

} // namespace

// A word's postings while the documents come: varints of the gap, body * 4 + (positions
// held) * 2 + (title held), then the title count when held, then when positions are held
// a byte giving the Rice parameter of the body's and the positions of the title then of the
// body, each as the gap to the one before (the first counts from -1) less one, in varints.
// Packed into bits once the word's last document is known. The first gap of a run counts
// from -1, so that a run reads alone.
struct PostingShard::Data {
    struct Word {
        // Most words are rare: their few postings stay inside the string itself.
        std::string gathered;       // this run's
        quint32 at = 0, length = 0; // the word in terms
        quint32 docs = 0;           // in this run
        qint32 last = -1;           // in this run
        quint32 seen = 0;           // in every run so far
    };
    std::string terms;
    std::vector<Word> words;
    HashSlots index;  // of words
    size_t bytes = 0; // gathered in this run
    size_t budget = SIZE_MAX;
    QString spillPath;
    std::unique_ptr<QFile> spill;
    std::vector<std::pair<qint64, qint64>> runs; // offset and length in the spill file

    ~Data() {
        if (spill) {
            spill->close();
            QFile::remove(spillPath);
        }
    }

    std::string_view term(const Word& w) const {
        return std::string_view(terms).substr(w.at, w.length);
    }
    Word& find(std::string_view t, quint32 hash) {
        const size_t at = index.find(
            hash, [&](size_t k) { return term(words[k]) == t; },
            [&] {
                Word w;
                w.at = static_cast<quint32>(terms.size());
                w.length = static_cast<quint32>(t.size());
                terms.append(t);
                words.push_back(std::move(w));
            });
        return words[at];
    }
    // The words gathered in this run, in byte order.
    std::vector<quint32> runOrder() const {
        std::vector<quint32> order;
        for (quint32 k = 0; k < words.size(); ++k)
            if (words[k].docs > 0)
                order.push_back(k);
        std::sort(order.begin(), order.end(),
                  [this](quint32 a, quint32 b) { return term(words[a]) < term(words[b]); });
        return order;
    }
    // The words' table, once every run is in the spill file: the merge reads only the file.
    void releaseWords() {
        words = std::vector<Word>();
        terms = std::string();
        index.clear();
    }
    void startRun(Word& w) {
        w.gathered = std::string();
        w.docs = 0;
        w.last = -1;
    }
    void spillRun();
};

namespace {

[[noreturn]] void spillFailure(const QString& path) {
    throw host::Error(host::makeErrorNumber(104),
                      QStringLiteral("(104) Écriture de la base de contenu impossible (0) : "
                                     "fichier temporaire %1")
                          .arg(path));
}

// A run as written: per word its length and bytes, its documents, its stream's length and
// bytes.
void putRecord(std::string& out, std::string_view term, quint32 docs, std::string_view bytes) {
    putVarint(out, term.size());
    out.append(term);
    putVarint(out, docs);
    putVarint(out, bytes.size());
    out.append(bytes);
}

} // namespace

void PostingShard::Data::spillRun() {
    if (!spill) {
        spill = std::make_unique<QFile>(spillPath);
        if (!spill->open(QIODevice::ReadWrite | QIODevice::Truncate))
            spillFailure(spillPath);
    }
    const qint64 offset = runs.empty() ? 0 : runs.back().first + runs.back().second;
    std::string out;
    qint64 length = 0;
    auto flush = [&] {
        if (spill->write(out.data(), static_cast<qint64>(out.size())) !=
            static_cast<qint64>(out.size()))
            spillFailure(spillPath);
        length += static_cast<qint64>(out.size());
        out.clear();
    };
    for (const quint32 k : runOrder()) {
        Word& w = words[k];
        putRecord(out, term(w), w.docs, w.gathered);
        startRun(w);
        if (out.size() >= (1 << 20))
            flush();
    }
    flush();
    runs.push_back({offset, length});
    bytes = 0;
}

PostingShard::PostingShard() : d(std::make_unique<Data>()) {}
PostingShard::PostingShard(const QString& spillPath, size_t budgetBytes)
    : d(std::make_unique<Data>()) {
    d->spillPath = spillPath;
    d->budget = budgetBytes;
}
PostingShard::~PostingShard() = default;
PostingShard::PostingShard(PostingShard&&) noexcept = default;
PostingShard& PostingShard::operator=(PostingShard&&) noexcept = default;

struct PieceWriter::Data {
    sql::Statement insert;
    quint32 seed = 0;
    QByteArray pending; // the bytes not yet in a whole piece
    qint64 written = 0; // pieces
};

PieceWriter::PieceWriter(sql::Database& db, const char* insertSql, quint32 seed)
    : d(new Data{db.prepare(insertSql), seed, {}, 0}) {}

PieceWriter::~PieceWriter() = default;

namespace {

void insertPiece(sql::Statement& insert, quint32 seed, qint64 piece, const QByteArray& data) {
    insert.bind(1, piece).bindBlob(2, data).bind(
        3, storedChecksum(
               keyedChecksum(seed, piece, data.constData(), static_cast<size_t>(data.size()))));
    insert.exec();
}

} // namespace

qint64 PieceWriter::append(const char* bytes, qsizetype size) {
    const qint64 offset = d->written * kPieceBytes + d->pending.size();
    d->pending.append(bytes, size);
    qsizetype at = 0;
    for (; d->pending.size() - at >= kPieceBytes; at += kPieceBytes)
        insertPiece(d->insert, d->seed, d->written++, d->pending.mid(at, kPieceBytes));
    d->pending.remove(0, at);
    return offset;
}

void PieceWriter::finish() {
    if (d->pending.isEmpty())
        return;
    insertPiece(d->insert, d->seed, d->written++, d->pending);
    d->pending.clear();
}

quint32 PostingShard::hashOf(std::string_view term) {
    // FNV-1a.
    quint32 h = 2166136261u;
    for (const char c : term)
        h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
    return h;
}

int PostingShard::shardOf(std::string_view term, int shards) {
    return static_cast<int>(hashOf(term) % static_cast<quint32>(shards));
}

void PostingShard::add(std::string_view term, qint32 doc, quint32 body, quint32 title) {
    add(term, hashOf(term), doc, body, title);
}

void PostingShard::add(std::string_view term, quint32 hash, qint32 doc, quint32 body,
                       quint32 title) {
    add(term, hash, doc, body, title, nullptr, 0);
}

void PostingShard::add(std::string_view term, quint32 hash, qint32 doc, quint32 body, quint32 title,
                       const quint32* positions, quint32 length) {
    Data::Word& w = d->find(term, hash);
    const size_t before = w.gathered.size();
    const bool placed = positions && w.seen + 1 >= kPositionStart;
    putVarint(w.gathered, static_cast<quint64>(doc - w.last));
    putVarint(w.gathered, quint64(body) * 4 + (placed ? 2 : 0) + (title ? 1 : 0));
    if (title)
        putVarint(w.gathered, title);
    if (placed) {
        w.gathered.push_back(static_cast<char>(positionRiceBits(length, body)));
        auto column = [&w](const quint32* at, quint32 n) {
            qint64 last = -1;
            for (const quint32* end = at + n; at < end; ++at) {
                putVarint(w.gathered, static_cast<quint64>(*at - last - 1));
                last = *at;
            }
        };
        column(positions, title);
        column(positions + title, body);
    }
    w.last = doc;
    ++w.docs;
    ++w.seen;
    d->bytes += w.gathered.size() - before;
    if (d->bytes >= d->budget && !d->spillPath.isEmpty())
        d->spillRun();
}

namespace {

// One word's part of a run, met in byte order.
struct RunRecord {
    std::string term;
    quint32 docs = 0;
    std::string bytes;
};

// The next record of a run, in byte order; false at its end.
using RunCursor = std::function<bool(RunRecord&)>;

// A run of a spill file, read through a buffer of its own.
class FileRun {
public:
    FileRun(QFile& file, qint64 offset, qint64 length, QString path)
        : m_file(file), m_next(offset), m_end(offset + length), m_path(std::move(path)) {}
    bool next(RunRecord& r) {
        if (m_at == m_buffer.size() && m_next == m_end)
            return false;
        const quint64 termLength = varint();
        r.term.assign(take(termLength));
        r.docs = static_cast<quint32>(varint());
        const quint64 bytes = varint();
        r.bytes.assign(take(bytes));
        return true;
    }

private:
    // At least n bytes buffered, unless the run ends first.
    void fill(size_t n) {
        if (m_buffer.size() - m_at >= n || m_next == m_end)
            return;
        m_buffer.erase(0, m_at);
        m_at = 0;
        const qint64 want =
            std::min<qint64>(m_end - m_next, std::max<qint64>(64 * 1024, static_cast<qint64>(n)));
        const size_t had = m_buffer.size();
        m_buffer.resize(had + static_cast<size_t>(want));
        if (!m_file.seek(m_next) || m_file.read(m_buffer.data() + had, want) != want)
            spillFailure(m_path);
        m_next += want;
    }
    quint64 varint() {
        fill(10);
        quint64 v = 0;
        for (int shift = 0; m_at < m_buffer.size(); shift += 7) {
            const auto c = static_cast<unsigned char>(m_buffer[m_at++]);
            v |= quint64(c & 0x7F) << shift;
            if (!(c & 0x80))
                return v;
        }
        spillFailure(m_path);
    }
    std::string_view take(quint64 n) {
        fill(static_cast<size_t>(n));
        if (m_buffer.size() - m_at < n)
            spillFailure(m_path);
        const std::string_view v = std::string_view(m_buffer).substr(m_at, n);
        m_at += static_cast<size_t>(n);
        return v;
    }

    QFile& m_file;
    qint64 m_next, m_end;
    QString m_path;
    std::string m_buffer;
    size_t m_at = 0;
};

} // namespace

namespace {

// A word with its runs' streams end to end, each run's documents counted.
struct Merged {
    std::string term;
    qint64 docs = 0;
    std::string streams;
    std::vector<quint32> runDocs;
    std::string positions; // packed, when kept
    qint32 first = -1;     // the first document they cover
};

// Packed a block of words at a time on every thread, written in order by this one.
constexpr size_t kBlock = 4096;

// Each word of the block packed, on every thread: its postings, and its positions when it
// is in positionDocs documents or more.
void packBlock(std::vector<Merged>& block, std::vector<QByteArray>& packed, int threads,
               qint64 positionDocs) {
    const size_t n = block.size();
    packed.assign(n, QByteArray());
    parallelFor(static_cast<int>(n), threads, [&](int i) {
        Merged& w = block[static_cast<size_t>(i)];
        std::vector<Posting> postings;
        postings.reserve(static_cast<size_t>(w.docs));
        const bool keep = w.docs >= positionDocs;
        bitcode::Writer<std::string> positions;
        const auto* p = reinterpret_cast<const unsigned char*>(w.streams.data());
        for (const quint32 runDocs : w.runDocs) {
            qint32 doc = -1;
            for (quint32 k = 0; k < runDocs; ++k) {
                Posting posting;
                doc += static_cast<qint32>(getVarint(p));
                posting.doc = doc;
                const quint64 flags = getVarint(p);
                posting.body = static_cast<quint32>(flags >> 2);
                posting.title = (flags & 1) ? static_cast<quint32>(getVarint(p)) : 0;
                postings.push_back(posting);
                if (!(flags & 2))
                    continue;
                if (w.first < 0)
                    w.first = doc;
                const int bodyBits = *p++;
                const quint32 n = posting.title + posting.body;
                for (quint32 j = 0; j < n; ++j) {
                    const quint64 gap = getVarint(p);
                    if (keep)
                        positions.rice(gap, j < posting.title ? 0 : bodyBits);
                }
            }
        }
        w.streams = std::string();
        if (keep && w.first >= 0)
            w.positions = positions.finish();
        packed[static_cast<size_t>(i)] = encodePostings(postings);
    });
}

// The rows of the words and of their positions, written in the order the words come.
class WordRows {
public:
    WordRows(sql::Database& db, quint32 seed)
        : db(db), seed(seed),
          insertWord(db.prepare(
              "INSERT INTO text_word(term, docs, postings, sum) VALUES (?1, ?2, ?3, ?4)")),
          pieces(db, "INSERT INTO text_posting(piece, data, sum) VALUES (?1, ?2, ?3)", seed) {}

    // The words of a packed block, in order.
    void write(std::vector<Merged>& block, std::vector<QByteArray>& packed);
    // The last pieces, however short.
    void finish() {
        pieces.finish();
        if (positionPieces)
            positionPieces->finish();
    }

private:
    sql::Database& db;
    quint32 seed;
    sql::Statement insertWord;
    PieceWriter pieces;
    // Made at the first word whose positions are kept.
    std::optional<sql::Statement> insertPositions;
    std::unique_ptr<PieceWriter> positionPieces;
};

void WordRows::write(std::vector<Merged>& block, std::vector<QByteArray>& packed) {
    const size_t n = block.size();
    for (size_t i = 0; i < n; ++i) {
        const Merged& word = block[i];
        QByteArray& bytes = packed[i];
        insertWord
            .bind(1, QByteArray::fromRawData(word.term.data(),
                                             static_cast<qsizetype>(word.term.size())))
            .bind(2, word.docs);
        quint32 sum = 0;
        if (bytes.size() <= kInlineBytes) {
            insertWord.bindBlob(3, bytes);
            sum = indexRowChecksum(
                seed, word.term, {word.docs, -1},
                std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())));
        } else {
            const qint64 offset = pieces.append(bytes.constData(), bytes.size());
            const qint64 where = (offset << 32) | static_cast<qint64>(bytes.size());
            insertWord.bind(3, where);
            sum = indexRowChecksum(seed, word.term, {word.docs, where});
        }
        insertWord.bind(4, storedChecksum(sum));
        insertWord.exec();
        bytes = QByteArray();
        if (word.positions.empty())
            continue;
        if (!insertPositions) {
            insertPositions.emplace(db.prepare(
                "INSERT INTO text_position(term, first, bits, sum) VALUES (?1, ?2, ?3, ?4)"));
            positionPieces = std::make_unique<PieceWriter>(
                db, "INSERT INTO text_position_piece(piece, data, sum) VALUES (?1, ?2, ?3)", seed);
        }
        const qint64 offset = positionPieces->append(word.positions.data(),
                                                     static_cast<qsizetype>(word.positions.size()));
        const qint64 bits = (offset << 32) | static_cast<qint64>(word.positions.size());
        insertPositions
            ->bind(1, QByteArray::fromRawData(word.term.data(),
                                              static_cast<qsizetype>(word.term.size())))
            .bind(2, word.first)
            .bind(3, bits)
            .bind(4, storedChecksum(indexRowChecksum(seed, word.term, {word.first, bits})));
        insertPositions->exec();
    }
}

// The records of every cursor merged by word, a word's runs in cursor order, into block:
// each full block goes to writeBlock, which empties it; the last one is left in block.
void mergeRuns(std::vector<RunCursor>& cursors, std::vector<Merged>& block,
               const std::function<void()>& writeBlock) {
    struct Head {
        RunRecord record;
        size_t cursor;
    };
    auto later = [](const Head& a, const Head& b) {
        return a.record.term != b.record.term ? a.record.term > b.record.term : a.cursor > b.cursor;
    };
    std::vector<Head> heads;
    for (size_t i = 0; i < cursors.size(); ++i) {
        Head h{{}, i};
        if (cursors[i](h.record))
            heads.push_back(std::move(h));
    }
    std::make_heap(heads.begin(), heads.end(), later);

    while (!heads.empty()) {
        std::pop_heap(heads.begin(), heads.end(), later);
        Head& h = heads.back();
        if (block.empty() || block.back().term != h.record.term) {
            if (block.size() == kBlock)
                writeBlock();
            block.push_back({h.record.term, 0, {}, {}, {}, -1});
        }
        Merged& m = block.back();
        m.docs += h.record.docs;
        m.runDocs.push_back(h.record.docs);
        m.streams += h.record.bytes;
        if (cursors[h.cursor](h.record))
            std::push_heap(heads.begin(), heads.end(), later);
        else
            heads.pop_back();
    }
}

} // namespace

void PostingShard::write(sql::Database& db, std::vector<PostingShard>& shards, int threads,
                         qint64 positionDocs, quint32 seed) {
    // Every run of every shard, merged by word; a word lies in one shard only, where its
    // runs come in document order.
    std::vector<RunCursor> cursors;
    std::vector<std::unique_ptr<QFile>> readers;
    for (PostingShard& s : shards) {
        Data& d = *s.d;
        if (d.spill) {
            if (d.bytes > 0)
                d.spillRun();
            // A full disc may show only now, when the last bytes leave the file's buffer.
            if (!d.spill->flush())
                spillFailure(d.spillPath);
            d.releaseWords();
            readers.push_back(std::make_unique<QFile>(d.spillPath));
            if (!readers.back()->open(QIODevice::ReadOnly))
                spillFailure(d.spillPath);
            for (const auto& [offset, length] : d.runs)
                cursors.push_back(
                    [run = std::make_shared<FileRun>(*readers.back(), offset, length, d.spillPath)](
                        RunRecord& r) { return run->next(r); });
        } else {
            // The run still in memory: the words' streams are moved out as they are met.
            cursors.push_back([&d, order = d.runOrder(), at = size_t(0)](RunRecord& r) mutable {
                if (at >= order.size())
                    return false;
                Data::Word& w = d.words[order[at++]];
                r.term.assign(d.term(w));
                r.docs = w.docs;
                r.bytes = std::move(w.gathered);
                d.startRun(w);
                return true;
            });
        }
    }
    WordRows rows(db, seed);
    std::vector<Merged> block;
    std::vector<QByteArray> packed;
    auto writeBlock = [&] {
        packBlock(block, packed, threads, positionDocs);
        rows.write(block, packed);
        block.clear();
    };
    mergeRuns(cursors, block, writeBlock);
    writeBlock();
    rows.finish();
    readers.clear();
    cursors.clear();
    // A new start, each spill file removed with what it held.
    for (PostingShard& s : shards) {
        auto fresh = std::make_unique<Data>();
        fresh->spillPath = s.d->spillPath;
        fresh->budget = s.d->budget;
        s.d = std::move(fresh);
    }
}

} // namespace outside
