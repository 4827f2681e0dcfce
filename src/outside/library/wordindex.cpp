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
#include <limits>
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

// ---- The postings' cursor ----

namespace {

// A list read posting after posting, its blocks passed over through its table. Nothing of it
// is cleared at its making: a prefix's thousands of lists are each opened at a few
// documents.
class ListCursor {
public:
    bool open(const char* bytes, qsizetype size, qint64 docs) {
        m_docs = docs;
        m_block = 0;
        m_reader.reset();
        if (!readHead(bytes, size, docs, true, m_head))
            return false;
        m_reader.emplace(m_head, docs);
        return true;
    }
    qint64 skipTo(qint32 doc) {
        const auto& blocks = m_head.blocks;
        while (m_block < blocks.size() && blocks[m_block].first < doc)
            ++m_block;
        // The block that can hold the document, when it lies past what was read.
        const qint64 block = static_cast<qint64>(m_block);
        if (block == 0 || block * kSkipEvery <= m_reader->next())
            return 0;
        const auto& [before, at] = blocks[m_block - 1];
        return m_reader->seek(block, before, at, m_head) ? block : 0;
    }
    bool next(Posting& p) {
        ++m_decoded;
        return m_reader->next() < m_docs && m_reader->read(p);
    }
    qint64 decoded() const { return m_decoded; }
    qint64 index() const { return m_reader ? m_reader->next() : 0; }
    qint64 docs() const { return m_docs; }
    bool atEnd() { return m_reader && m_reader->atEnd(); }

private:
    ListHead m_head;
    std::optional<ListReader> m_reader;
    qint64 m_docs = 0;
    size_t m_block = 0; // the blocks whose id before them is below the last document asked
    qint64 m_decoded = 0;
};

} // namespace

struct PostingCursor::Data : ListCursor {};

PostingCursor::PostingCursor() = default;
PostingCursor::~PostingCursor() = default;
PostingCursor::PostingCursor(PostingCursor&&) noexcept = default;
PostingCursor& PostingCursor::operator=(PostingCursor&&) noexcept = default;

bool PostingCursor::open(const char* bytes, qsizetype size, qint64 docs) {
    if (!d)
        d.reset(new Data);
    return d->open(bytes, size, docs);
}

qint64 PostingCursor::skipTo(qint32 doc) {
    return d ? d->skipTo(doc) : 0;
}

bool PostingCursor::next(Posting& p) {
    return d && d->next(p);
}

qint64 PostingCursor::index() const {
    return d ? d->index() : 0;
}

qint64 PostingCursor::docs() const {
    return d ? d->docs() : 0;
}

bool PostingCursor::atEnd() {
    return d && d->atEnd();
}

qint64 PostingCursor::decoded() const {
    return d ? d->decoded() : 0;
}

bool decodePostingsOf(const char* bytes, qsizetype size, qint64 docs,
                      const std::vector<qint32>& wanted, std::vector<Posting>& out,
                      PartRead* read) {
    PartRead none;
    PartRead& r = read ? *read : none;
    r = PartRead();
    ListCursor c;
    if (!c.open(bytes, size, docs))
        return false;
    // Nothing wanted, nothing is read.
    if (wanted.empty())
        return true;
    Posting p;
    bool held = false; // p is the last posting read
    size_t i = 0;
    while (i < wanted.size()) {
        if (!held || p.doc < wanted[i]) {
            // The first posting at the wanted id or past it, its block reached through the
            // table when it lies past the one read.
            c.skipTo(wanted[i]);
            held = false;
            while (c.index() < c.docs()) {
                if (!c.next(p))
                    return false;
                if (p.doc >= wanted[i]) {
                    held = true;
                    break;
                }
            }
            if (!held)
                break; // the list ends before the wanted id
        }
        if (p.doc == wanted[i]) {
            out.push_back(p);
            ++i;
            continue;
        }
        // The wanted ids before the posting are not in the list: a long list of wanted ids
        // is passed over at a few comparisons a posting, however far it reaches.
        i = static_cast<size_t>(
            gallop(wanted.begin() + static_cast<std::ptrdiff_t>(i), wanted.end(), p.doc) -
            wanted.begin());
    }
    // The rest is not wanted, but its last block is read to its end all the same: a count of
    // documents one more or one less than the list holds then fails here too, as when the
    // list is read whole, for a block's postings at most; and its last document is known.
    if (c.index() < c.docs()) {
        c.skipTo(std::numeric_limits<qint32>::max());
        while (c.index() < c.docs())
            if (!c.next(p))
                return false;
    }
    r.postings = c.decoded();
    if (c.docs() > 0)
        r.lastDoc = p.doc;
    return c.atEnd();
}

// ---- The words' blocks ----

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

namespace {

// A list in the stream of pieces lies within this many bytes of its start: an offset or a
// length past it is damage, never a read of gigabytes.
constexpr quint64 kMaxStreamBytes = quint64(1) << 40;

} // namespace

WordBlockReader::WordBlockReader(std::string_view first, std::string_view block)
    : m_first(first), m_at(block.data()), m_end(block.data() + block.size()) {
    quint64 base = 0, postings = 0;
    if (!readVarint(m_at, m_end, base) || !readVarint(m_at, m_end, postings) ||
        base > kMaxStreamBytes || postings > kMaxStreamBytes) {
        fail();
        return;
    }
    m_postings = base;
    m_postingsEnd = m_positions = base + postings;
}

bool WordBlockReader::next() {
    if (m_damaged)
        return false;
    if (m_at == m_end) {
        // The long lists' postings end where the block said: neither more nor fewer.
        if (m_postings != m_postingsEnd)
            return fail();
        return false;
    }
    quint64 shared = 0, rest = 0, docs = 0, place = 0;
    if (!readVarint(m_at, m_end, shared) || !readVarint(m_at, m_end, rest) || rest == 0 ||
        rest > static_cast<quint64>(m_end - m_at) || shared > m_term.size() ||
        (!m_started && shared != 0))
        return fail();
    // After the word before: the rest begins past where they part, or lengthens it.
    if (m_started && shared < m_term.size() &&
        static_cast<unsigned char>(*m_at) <= static_cast<unsigned char>(m_term[shared]))
        return fail();
    m_term.resize(static_cast<size_t>(shared));
    m_term.append(m_at, static_cast<size_t>(rest));
    m_at += rest;
    if (!m_started && m_term != m_first)
        return fail();
    m_started = true;
    if (!readVarint(m_at, m_end, docs) || docs == 0 || docs > 524288 ||
        !readVarint(m_at, m_end, place))
        return fail();
    WordEntry w;
    w.term = m_term;
    w.docs = static_cast<qint64>(docs);
    const quint64 postings = place >> 2;
    quint64 positions = 0;
    if ((place & 1) && (!readVarint(m_at, m_end, positions) || positions == 0))
        return fail();
    if (postings == 0 || postings > kMaxStreamBytes || positions > kMaxStreamBytes)
        return fail();
    w.postingsBytes = static_cast<qint64>(postings);
    w.positionsBytes = static_cast<qint64>(positions);
    const quint64 bytes = postings + positions;
    if (place & 2) {
        // A list is in the pieces only when its size does not let it stay in the block, its
        // postings among the block's.
        if (bytes <= static_cast<quint64>(kInlineBytes) || postings > m_postingsEnd - m_postings)
            return fail();
        w.offset = static_cast<qint64>(m_postings);
        w.positionsOffset = static_cast<qint64>(m_positions);
        m_postings += postings;
        m_positions += positions;
    } else {
        if (bytes > static_cast<quint64>(kInlineBytes) ||
            bytes > static_cast<quint64>(m_end - m_at))
            return fail();
        w.postings = std::string_view(m_at, static_cast<size_t>(postings));
        w.positions = std::string_view(m_at + postings, static_cast<size_t>(positions));
        m_at += bytes;
    }
    m_word = w;
    return true;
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

namespace {

// A word as its block keeps it, sharing `shared` bytes with the word before.
void putWord(QByteArray& out, std::string_view term, qint64 docs, std::string_view postings,
             std::string_view positions, size_t shared) {
    const bool inBlock = static_cast<qsizetype>(postings.size() + positions.size()) <= kInlineBytes;
    putVarint(out, shared);
    putVarint(out, term.size() - shared);
    out.append(term.data() + shared, static_cast<qsizetype>(term.size() - shared));
    putVarint(out, static_cast<quint64>(docs));
    putVarint(out, quint64(postings.size()) * 4 + (inBlock ? 0 : 2) + (positions.empty() ? 0 : 1));
    if (!positions.empty())
        putVarint(out, positions.size());
    if (inBlock) {
        out.append(postings.data(), static_cast<qsizetype>(postings.size()));
        out.append(positions.data(), static_cast<qsizetype>(positions.size()));
    }
}

} // namespace

struct WordTableWriter::Data {
    Data(sql::Database& db, quint32 seed)
        : insert(db.prepare(
              "INSERT INTO text_word(block, first, words, sum) VALUES (?4, ?1, ?2, ?3)")),
          pieces(db, "INSERT INTO text_posting(piece, data, sum) VALUES (?1, ?2, ?3)", seed),
          seed(seed) {}

    // The block gathered so far written: its long lists to the pieces, postings first, then
    // its row.
    void flushBlock() {
        if (words.isEmpty())
            return;
        qint64 base = -1;
        for (const std::string& p : longPostings) {
            const qint64 at = pieces.append(p.data(), static_cast<qsizetype>(p.size()));
            base = base < 0 ? at : base;
        }
        for (const std::string& p : longPositions)
            pieces.append(p.data(), static_cast<qsizetype>(p.size()));
        if (base < 0)
            base = pieces.append(nullptr, 0);
        QByteArray block;
        putVarint(block, static_cast<quint64>(base));
        putVarint(block, postingsBytes);
        block += words;
        insert.bind(1, QByteArray::fromRawData(first.data(), static_cast<qsizetype>(first.size())))
            .bindBlob(2, block)
            .bind(3, storedChecksum(wordBlockChecksum(
                         seed, first,
                         std::string_view(block.constData(), static_cast<size_t>(block.size())))))
            .bind(4, blocks++);
        insert.exec();
        words.clear();
        longPostings.clear();
        longPositions.clear();
        postingsBytes = 0;
    }

    sql::Statement insert;
    PieceWriter pieces;
    quint32 seed;
    // The block being gathered: its first word, its last, its words' bytes, and its long
    // lists' postings and positions.
    std::string first, last;
    QByteArray words;
    std::vector<std::string> longPostings, longPositions;
    quint64 postingsBytes = 0;
    qint64 blocks = 0; // written
};

WordTableWriter::WordTableWriter(sql::Database& db, quint32 seed)
    : d(std::make_unique<Data>(db, seed)) {}
WordTableWriter::~WordTableWriter() = default;

void WordTableWriter::add(std::string_view term, qint64 docs, std::string_view postings,
                          std::string_view positions) {
    size_t shared = 0;
    if (!d->words.isEmpty())
        while (shared < d->last.size() && shared < term.size() && d->last[shared] == term[shared])
            ++shared;
    QByteArray bytes;
    putWord(bytes, term, docs, postings, positions, shared);
    if (!d->words.isEmpty() &&
        static_cast<qsizetype>(d->first.size()) + d->words.size() + bytes.size() >
            kWordBlockBytes) {
        d->flushBlock();
        bytes.clear();
        putWord(bytes, term, docs, postings, positions, 0);
    }
    if (d->words.isEmpty())
        d->first.assign(term);
    d->words += bytes;
    d->last.assign(term);
    if (static_cast<qsizetype>(postings.size() + positions.size()) > kInlineBytes) {
        d->longPostings.emplace_back(postings);
        d->longPositions.emplace_back(positions);
        d->postingsBytes += postings.size();
    }
}

void WordTableWriter::finish() {
    d->flushBlock();
    d->pieces.finish();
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
    const bool placed = positions != nullptr;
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
        PositionWriter positions;
        bool placed = false;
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
                placed = true;
                const int bodyBits = *p++;
                const quint32 n = posting.title + posting.body;
                if (keep)
                    positions.posting();
                for (quint32 j = 0; j < n; ++j) {
                    const quint64 gap = getVarint(p);
                    if (keep)
                        positions.put(gap, j < posting.title ? 0 : bodyBits);
                }
            }
        }
        w.streams = std::string();
        if (keep && placed)
            w.positions = positions.finish();
        packed[static_cast<size_t>(i)] = encodePostings(postings);
    });
}

// The words' blocks and their long lists, written in the order the words come.
class WordRows {
public:
    WordRows(sql::Database& db, quint32 seed) : table(db, seed) {}

    // The words of a packed block, in order.
    void write(std::vector<Merged>& block, std::vector<QByteArray>& packed) {
        for (size_t i = 0; i < block.size(); ++i) {
            const Merged& word = block[i];
            QByteArray& bytes = packed[i];
            table.add(word.term, word.docs,
                      std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())),
                      word.positions);
            bytes = QByteArray();
        }
    }
    // The last block and piece.
    void finish() { table.finish(); }

private:
    WordTableWriter table;
};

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
            block.push_back({h.record.term, 0, {}, {}, {}});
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
