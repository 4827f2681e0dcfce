// Compiled with -ffp-contract=off: a fused multiply-add would change the last bit of a
// score, and with it the order of two documents that SQLite's bm25() ranks otherwise.
#include "outside/library/rank.h"

#include "outside/library/checksum.h"
#include "outside/library/packedtext.h"
#include "outside/library/parallelfor.h"
#include "outside/library/rankdata.h"
#include "outside/library/search.h"
#include "outside/library/sqlite.h"
#include "outside/library/textfold.h"
#include "outside/library/wordpositions.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstring>
#include <functional>
#include <iterator>
#include <mutex>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <sqlite3.h>

namespace outside {

namespace {

quint32 readU32(const unsigned char* p) {
    return quint32(p[0]) | quint32(p[1]) << 8 | quint32(p[2]) << 16 | quint32(p[3]) << 24;
}

// A list entry is put in place only when the list reaches it.
class RankOrder : public ListOrder {
public:
    explicit RankOrder(std::vector<RankHit> hits) : m_hits(std::move(hits)) {}
    void place(QVector<ListEntry>& entries, qint32 from, qint32 to) override {
        const auto first = m_hits.begin() + from;
        const auto last = m_hits.begin() + to;
        // The first page of a long list: each of the rest is compared once with the page's
        // largest, where a selection would move them all about. The pages after it, read
        // in turn, select from what is left.
        if (last == m_hits.end()) {
            std::sort(first, last, rankedBefore);
        } else if (from == 0) {
            std::partial_sort(first, last, m_hits.end(), rankedBefore);
        } else {
            std::nth_element(first, last, m_hits.end(), rankedBefore);
            std::sort(first, last, rankedBefore);
        }
        fill(entries, from, to);
    }

private:
    void fill(QVector<ListEntry>& entries, qint32 from, qint32 to) const {
        for (qint32 i = from; i < to; ++i)
            entries[i].id = m_hits[static_cast<size_t>(i)].id;
    }

    std::vector<RankHit> m_hits;
};

} // namespace

QStringList groupLetters(const QString& filter) {
    QStringList letters;
    for (const QString& part : filter.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QString p = part.trimmed().toUpper();
        if (p.size() == 1 && p[0] >= QLatin1Char('A') && p[0] <= QLatin1Char('Z') &&
            !letters.contains(p))
            letters.append(p);
    }
    return letters;
}

RankData::RankData(sql::Database& db, BaseData* base)
    : m_db(db), m_base(base), m_seed(base ? base->sumSeed() : std::nullopt) {}

RankData::~RankData() {
    for (sqlite3_stmt* st :
         {m_chunkQuery, m_wordQuery, m_rangeQuery, m_listQuery, m_warmQuery, m_blockQuery})
        sqlite3_finalize(st);
}

void RankData::fail(int rc) {
    m_db.raise(rc,
               QStringLiteral("données de classement : ") + QString::fromUtf8(sqlite3_errstr(rc)));
}

int RankData::loadChunk(qint32 chunk) noexcept {
    if (!m_chunkQuery) {
        const int rc =
            sqlite3_prepare_v3(m_db.handle(), "SELECT data, sum FROM rank_doc WHERE chunk = ?1", -1,
                               SQLITE_PREPARE_PERSISTENT, &m_chunkQuery, nullptr);
        if (rc != SQLITE_OK)
            return rc;
    }
    sqlite3_bind_int(m_chunkQuery, 1, chunk);
    int rc = sqlite3_step(m_chunkQuery);
    if (rc == SQLITE_ROW) {
        const auto* p = static_cast<const unsigned char*>(sqlite3_column_blob(m_chunkQuery, 0));
        const int n = sqlite3_column_bytes(m_chunkQuery, 0);
        if (n == kChunk * kDocBytes && p && m_seed &&
            sqlite3_column_type(m_chunkQuery, 1) == SQLITE_INTEGER &&
            matchesStoredChecksum(rankChunkChecksum(*m_seed, chunk, p),
                                  sqlite3_column_int64(m_chunkQuery, 1))) {
            try {
                std::vector<RankedDoc> docs(kChunk);
                for (qint32 i = 0; i < kChunk; ++i, p += kDocBytes)
                    docs[static_cast<size_t>(i)] = {readU32(p), readU32(p + 4), readU32(p + 8)};
                if (m_chunks.size() <= static_cast<size_t>(chunk))
                    m_chunks.resize(static_cast<size_t>(chunk) + 1);
                m_chunks[static_cast<size_t>(chunk)] = std::move(docs);
                rc = SQLITE_OK;
            } catch (const std::bad_alloc&) {
                rc = SQLITE_NOMEM;
            }
        } else {
            rc = SQLITE_CORRUPT;
        }
    } else if (rc == SQLITE_DONE) {
        rc = SQLITE_CORRUPT; // a document of the index without its ranking data
    }
    sqlite3_reset(m_chunkQuery);
    return rc;
}

const RankedDoc* RankData::findDoc(qint32 id, int& rc) noexcept {
    if (id < 0) {
        rc = SQLITE_CORRUPT;
        return nullptr;
    }
    const qint32 chunk = id / kChunk;
    if (static_cast<size_t>(chunk) >= m_chunks.size() ||
        m_chunks[static_cast<size_t>(chunk)].empty()) {
        rc = loadChunk(chunk);
        if (rc != SQLITE_OK)
            return nullptr;
    }
    rc = SQLITE_OK;
    return &m_chunks[static_cast<size_t>(chunk)][static_cast<size_t>(id % kChunk)];
}

const RankedDoc& RankData::doc(qint32 id) {
    int rc = SQLITE_OK;
    const RankedDoc* d = findDoc(id, rc);
    if (!d)
        fail(rc);
    // Every document of the base holds a token, its group letter: one of none is not in the
    // base, and a list naming it is damaged.
    if (d->length == 0)
        fail(SQLITE_CORRUPT);
    return *d;
}

bool RankData::holdsTopic(qint32 id, int kind) {
    if (id < 0 || kind < 0 || kind > 2)
        return false;
    int rc = SQLITE_OK;
    const RankedDoc* d = findDoc(id, rc);
    if (!d) {
        // Past the last chunk, or in none: a document the base lacks.
        if (rc == SQLITE_CORRUPT)
            return false;
        fail(rc);
    }
    return (d->groups & (RankedDoc::kTopicBit << kind)) != 0;
}

int RankData::readList(qint64 offset, qint64 bytes, QByteArray& out) noexcept {
    if (!m_listQuery) {
        const int rc = sqlite3_prepare_v3(
            m_db.handle(),
            "SELECT piece, data, sum FROM text_posting WHERE piece BETWEEN ?1 AND ?2", -1,
            SQLITE_PREPARE_PERSISTENT, &m_listQuery, nullptr);
        if (rc != SQLITE_OK)
            return rc;
    }
    if (!m_seed)
        return SQLITE_CORRUPT;
    return readPieces(m_listQuery, *m_seed, offset, bytes, out);
}

// A word's list as the index stores it: its postings, and its positions when it keeps them.
struct RankData::StoredList {
    qint64 docs = 0;
    QByteArray postings;
    QByteArray positions;      // read (from the block, or from the pieces when asked)
    qint64 positionsAt = -1;   // in text_posting's stream, while not read
    qint64 positionsBytes = 0; // 0: none kept
};

// One term of a query: the rows holding it, by id, with its counts in each, and the number
// of rows holding it in the whole index (bm25's n(q)).
struct RankData::TermRows {
    std::vector<Posting> rows;
    qint64 docs = 0;
    // A single word's postings as stored, while rows is not read yet: a word found in many
    // documents is read only where the rarer words of the query are.
    QByteArray packed;
    // A single word's list as stored, for its positions.
    StoredList list;
};

namespace {

// The documents a base holds at most: their ids fit a document address, 0 to 524287.
constexpr qint64 kMaxDocuments = 524288;

// The block of words that holds a word, or would: the last one whose first word is not
// after it.
constexpr const char* kWordBlockSql = "SELECT first, words, sum, block FROM text_word WHERE "
                                      "first <= ?1 ORDER BY first DESC LIMIT 1";

int prepared(sqlite3* db, sqlite3_stmt*& st, const char* sqlText) {
    if (st)
        return SQLITE_OK;
    return sqlite3_prepare_v3(db, sqlText, -1, SQLITE_PREPARE_PERSISTENT, &st, nullptr);
}

std::string_view columnBytes(sqlite3_stmt* st, int column) {
    const auto* p = static_cast<const char*>(sqlite3_column_blob(st, column));
    const int n = sqlite3_column_bytes(st, column);
    return p ? std::string_view(p, static_cast<size_t>(n)) : std::string_view();
}

// The rows of the first list that every other list holds too, each list by id.
std::vector<qint32> commonRows(const std::vector<std::vector<Posting>*>& lists) {
    std::vector<qint32> out;
    if (lists.empty())
        return out;
    if (lists.size() == 1) {
        out.reserve(lists[0]->size());
        for (const Posting& p : *lists[0])
            out.push_back(p.doc);
        return out;
    }
    const auto smallest = std::min_element(lists.begin(), lists.end(),
                                           [](auto* a, auto* b) { return a->size() < b->size(); });
    std::vector<size_t> at(lists.size(), 0);
    for (const Posting& p : **smallest) {
        bool all = true;
        for (size_t i = 0; i < lists.size() && all; ++i) {
            const auto& l = *lists[i];
            const auto it =
                std::lower_bound(l.begin() + static_cast<std::ptrdiff_t>(at[i]), l.end(), p.doc,
                                 [](const Posting& a, qint32 doc) { return a.doc < doc; });
            at[i] = static_cast<size_t>(it - l.begin());
            all = it != l.end() && it->doc == p.doc;
        }
        if (all)
            out.push_back(p.doc);
    }
    return out;
}

// The postings of several words summed by document, in id order: as the index counts a
// prefix as one phrase of the query. Summed in a table by id: many words may share a prefix.
void sumByDocument(const std::vector<const std::vector<Posting>*>& lists,
                   std::vector<Posting>& out) {
    out.clear();
    if (lists.size() == 1) {
        out = *lists.front();
        return;
    }
    qint32 last = -1;
    for (const auto* l : lists)
        if (!l->empty())
            last = std::max(last, l->back().doc);
    if (last < 0)
        return;
    std::vector<Posting> byId(static_cast<size_t>(last) + 1);
    std::vector<bool> held(static_cast<size_t>(last) + 1, false);
    for (const auto* l : lists)
        for (const Posting& p : *l) {
            Posting& sum = byId[static_cast<size_t>(p.doc)];
            sum.body += p.body;
            sum.title += p.title;
            held[static_cast<size_t>(p.doc)] = true;
        }
    for (qint32 id = 0; id <= last; ++id)
        if (held[static_cast<size_t>(id)])
            out.push_back(
                {id, byId[static_cast<size_t>(id)].body, byId[static_cast<size_t>(id)].title});
}

} // namespace

const WordCutter& RankData::cutter() {
    if (!m_cutter) {
        m_cutter = std::make_unique<WordCutter>(WordCutter::find(m_db.handle()));
        if (!m_cutter->valid()) {
            m_cutter.reset();
            m_db.raise(SQLITE_ERROR, QStringLiteral("découpeur de mots indisponible"));
        }
    }
    return *m_cutter;
}

void RankData::loadTotals() {
    if (m_rows >= 0)
        return;
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(m_db.handle(),
                                "SELECT key, value FROM meta WHERE key IN ('text_rows', "
                                "'text_tokens', 'text_blocks', 'text_sum')",
                                -1, &st, nullptr);
    qint64 rows = -1, tokens = -1, blocks = -1, sum = -1;
    while (rc == SQLITE_OK || rc == SQLITE_ROW) {
        if ((rc = sqlite3_step(st)) != SQLITE_ROW)
            break;
        const std::string_view key = columnBytes(st, 0);
        bool ok = false;
        const qint64 v = QString::fromUtf8(columnBytes(st, 1)).toLongLong(&ok);
        (key == "text_rows"     ? rows
         : key == "text_tokens" ? tokens
         : key == "text_blocks" ? blocks
                                : sum) = ok ? v : -1;
    }
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE)
        fail(rc);
    // Rows past the documents a base can hold are no count of them (ids 0 to 524287).
    if (rows < 0 || rows > kMaxDocuments || tokens < 0 || blocks < 0 || !m_seed ||
        !matchesStoredChecksum(rankTotalsChecksum(*m_seed, rows, tokens, blocks), sum))
        fail(SQLITE_CORRUPT);
    m_rows = rows;
    m_tokens = tokens;
    m_blocks = blocks;
}

void RankData::visitWords(const std::string& term, bool prefix,
                          const std::function<bool(const WordEntry&)>& visit) {
    // The blocks are numbered from 0 without a gap, as many as the totals say, and their words
    // are of no more documents than the base holds: a block gone, or a list longer than the
    // documents, leaves every sum sound.
    loadTotals();
    sqlite3* h = m_db.handle();
    int rc = prepared(h, m_wordQuery, kWordBlockSql);
    if (rc == SQLITE_OK && prefix)
        rc = prepared(
            h, m_rangeQuery,
            "SELECT first, words, sum, block FROM text_word WHERE block >= ?1 ORDER BY block");
    if (rc == SQLITE_OK && !prefix)
        rc = prepared(h, m_blockQuery, "SELECT first FROM text_word WHERE block = ?1");
    if (rc != SQLITE_OK)
        fail(rc);
    std::string last; // the last word read: each block's first comes after it
    bool more = true;
    // The words of the statement's block (number `number`): false once past term (or its
    // prefix), or when the visitor is done.
    auto block = [&](sqlite3_stmt* st, qint64 number) {
        const std::string_view first = columnBytes(st, 0);
        const std::string_view words = columnBytes(st, 1);
        // A first word stored as bytes is found by no word, and would hide its block.
        if (!m_seed || sqlite3_column_type(st, 0) != SQLITE_TEXT ||
            sqlite3_column_type(st, 2) != SQLITE_INTEGER || number < 0 || number >= m_blocks ||
            !matchesStoredChecksum(wordBlockChecksum(*m_seed, first, words),
                                   sqlite3_column_int64(st, 2)) ||
            (!last.empty() && first <= last))
            fail(SQLITE_CORRUPT);
        WordBlockReader r(first, words);
        while (r.next()) {
            const std::string_view t = r.word().term;
            if (r.word().docs > m_rows)
                fail(SQLITE_CORRUPT);
            last.assign(t);
            if (t < term)
                continue;
            if (prefix ? !t.starts_with(term) : t != term)
                return false;
            if (!visit(r.word()))
                return false;
        }
        if (r.damaged())
            fail(SQLITE_CORRUPT);
        return true;
    };
    auto reset = [](sqlite3_stmt* st) {
        sqlite3_reset(st);
        sqlite3_clear_bindings(st);
    };
    // A word past the end of block `number - 1` (none: before every block) lies in block
    // `number` when there is one: it must be there, and begin after the word.
    auto beginsAfterTerm = [&](qint64 number) {
        if (number >= m_blocks)
            return;
        sqlite3_bind_int64(m_blockQuery, 1, number);
        const int step = sqlite3_step(m_blockQuery);
        const bool sound = step == SQLITE_ROW &&
                           sqlite3_column_type(m_blockQuery, 0) == SQLITE_TEXT &&
                           columnBytes(m_blockQuery, 0) > std::string_view(term);
        reset(m_blockQuery);
        if (step != SQLITE_ROW && step != SQLITE_DONE)
            fail(step);
        if (!sound)
            fail(SQLITE_CORRUPT);
    };
    try {
        sqlite3_bind_text(m_wordQuery, 1, term.data(), static_cast<int>(term.size()),
                          SQLITE_STATIC);
        rc = sqlite3_step(m_wordQuery);
        if (rc == SQLITE_ROW && !prefix) {
            const qint64 number = sqlite3_column_int64(m_wordQuery, 3);
            if (block(m_wordQuery, number))
                beginsAfterTerm(number + 1);
            rc = SQLITE_DONE;
        } else if (rc == SQLITE_DONE && !prefix) {
            beginsAfterTerm(0);
        }
        // The block to read from: every block when the word comes first.
        const qint64 from = rc == SQLITE_ROW ? sqlite3_column_int64(m_wordQuery, 3) : 0;
        reset(m_wordQuery);
        if (prefix && (rc == SQLITE_ROW || rc == SQLITE_DONE)) {
            sqlite3_bind_int64(m_rangeQuery, 1, from);
            qint64 next = from;
            while (more && (rc = sqlite3_step(m_rangeQuery)) == SQLITE_ROW) {
                const qint64 number = sqlite3_column_int64(m_rangeQuery, 3);
                if (number != next++)
                    fail(SQLITE_CORRUPT);
                more = block(m_rangeQuery, number);
            }
            // Read to the last row: it must be the last block the totals count.
            if (more && rc == SQLITE_DONE && next < m_blocks)
                fail(SQLITE_CORRUPT);
            if (!more)
                rc = SQLITE_DONE;
            reset(m_rangeQuery);
        }
    } catch (...) {
        reset(m_wordQuery);
        if (m_rangeQuery)
            reset(m_rangeQuery);
        if (m_blockQuery)
            reset(m_blockQuery);
        throw;
    }
    if (rc != SQLITE_DONE)
        fail(rc);
}

void RankData::readStored(const WordEntry& word, StoredList& out) {
    out = StoredList();
    out.docs = word.docs;
    out.positionsBytes = word.positionsBytes;
    if (word.offset < 0) {
        out.postings =
            QByteArray(word.postings.data(), static_cast<qsizetype>(word.postings.size()));
        out.positions =
            QByteArray(word.positions.data(), static_cast<qsizetype>(word.positions.size()));
        return;
    }
    int rc = readList(word.offset, word.postingsBytes, out.postings);
    if (rc != SQLITE_DONE)
        fail(rc);
    if (word.positionsBytes > 0)
        out.positionsAt = word.positionsOffset;
}

void RankData::readPositions(StoredList& list) {
    if (list.positionsAt < 0)
        return;
    const int rc = readList(list.positionsAt, list.positionsBytes, list.positions);
    if (rc != SQLITE_DONE)
        fail(rc);
    list.positionsAt = -1;
}

void RankData::decodeAt(std::string_view postings, qint64 docs, const std::vector<qint32>& wanted,
                        std::vector<Posting>& out) {
    PartRead read;
    if (!decodePostingsOf(postings.data(), static_cast<qsizetype>(postings.size()), docs, wanted,
                          out, &read))
        fail(SQLITE_CORRUPT);
    m_decoded.postings += read.postings;
    // A list of ids past the base's documents reads well, and would answer at the documents
    // of a rarer word as though it held them: its last one must be a document.
    if (read.lastDoc >= 0)
        doc(read.lastDoc);
}

bool RankData::wordPostings(const std::string& term, TermRows& out) {
    bool found = false;
    visitWords(term, false, [&](const WordEntry& w) {
        readStored(w, out.list);
        out.packed = out.list.postings;
        out.docs = w.docs;
        found = true;
        return false;
    });
    return found && out.docs > 0;
}

// The packed lists of rows read: the smallest whole, the others only at its documents.
void RankData::readPacked(const std::vector<TermRows*>& rows) {
    TermRows* smallest = nullptr;
    for (TermRows* r : rows)
        if (!smallest ||
            (r->packed.isEmpty() ? qint64(r->rows.size()) : r->docs) <
                (smallest->packed.isEmpty() ? qint64(smallest->rows.size()) : smallest->docs))
            smallest = r;
    std::vector<TermRows*> packed;
    for (TermRows* r : rows)
        if (!r->packed.isEmpty())
            packed.push_back(r);
    std::sort(packed.begin(), packed.end(),
              [](const TermRows* a, const TermRows* b) { return a->docs < b->docs; });
    std::vector<qint32> wanted;
    if (!smallest->packed.isEmpty()) {
        if (!decodePostings(smallest->packed.constData(), smallest->packed.size(), smallest->docs,
                            smallest->rows))
            fail(SQLITE_CORRUPT);
        m_decoded.postings += smallest->docs;
        smallest->packed.clear();
    }
    // A word alone, or read whole: no other list to read at its documents.
    if (packed.empty() || (packed.size() == 1 && packed.front() == smallest))
        return;
    for (const Posting& p : smallest->rows)
        wanted.push_back(p.doc);
    for (TermRows* r : packed) {
        if (r->packed.isEmpty())
            continue; // the smallest, read whole
        decodeAt(std::string_view(r->packed.constData(), static_cast<size_t>(r->packed.size())),
                 r->docs, wanted, r->rows);
        r->packed.clear();
        // The next lists are read only where this one holds the rows too.
        wanted.clear();
        for (const Posting& p : r->rows)
            wanted.push_back(p.doc);
    }
}

// A word, or every word it begins when a prefix: their rows, the counts summed per row, as
// the index counts a prefix as one phrase of the query.
bool RankData::wordRows(const std::string& term, bool prefix, TermRows& out) {
    std::vector<std::vector<Posting>> lists;
    visitWords(term, prefix, [&](const WordEntry& w) {
        StoredList list;
        readStored(w, list);
        lists.emplace_back();
        if (!decodePostings(list.postings.constData(), list.postings.size(), w.docs, lists.back()))
            fail(SQLITE_CORRUPT);
        m_decoded.postings += w.docs;
        return true;
    });
    std::vector<const std::vector<Posting>*> all;
    for (const auto& l : lists)
        all.push_back(&l);
    sumByDocument(all, out.rows);
    out.docs = static_cast<qint64>(out.rows.size());
    return !out.rows.empty();
}

// A document whose phrase instances are counted in its texts, for one or more phrases of a
// query at once: each text is read and cut once.
struct RankData::TextToCheck {
    struct Ask {
        quint32 phrase = 0;               // the query's phrase, in the order of checkTexts
        bool body = false, title = false; // the columns that may hold it
        size_t counts = 0; // where the phrase's PhraseWork keeps the body's count of each word
        Posting found;
    };
    qint32 id = 0;
    std::vector<Ask> asks; // by phrase
};

// A phrase of a query while its rows are worked out: its different words, each read once
// with the times the phrase holds it (a row can hold the phrase in a column only where the
// column holds each word that many times), the words its prefix begins, and the rows that
// hold them all.
struct RankData::PhraseWork {
    std::vector<std::string> tokens;
    bool prefix = false;
    struct Word {
        const std::string* token;
        bool prefix;
        quint32 times;
        // A word's rows and list; the prefix's rows summed over the words it begins.
        TermRows rows;
    };
    std::vector<Word> words;
    std::vector<size_t> wordOf; // the phrase's tokens' words
    // The words the prefix begins that hold a document where the phrase's other words all
    // are, each with its list and its postings there.
    struct Begun {
        StoredList list;
        std::vector<Posting> at;
    };
    std::vector<Begun> begun;
    bool placed = false;            // every word but the prefix keeps its positions
    std::vector<qint32> candidates; // the rows holding every word
    // Of each row left to its text, the body's count of each word in turn.
    std::vector<quint32> bodyCounts;
};

// A connection the texts are read on, with what cuts and counts them: a thread's own.
struct RankData::TextReader {
    std::unique_ptr<sql::Database> own; // none: the base's connection
    sqlite3* db = nullptr;
    sqlite3_stmt* title = nullptr;
    sqlite3_stmt* topic = nullptr;
    WordCutter cut;
    TextTokens words{cut};
    QString text; // a title's or a topic's, its room kept from text to text

    explicit TextReader(std::shared_ptr<const WordCutter::Module> module)
        : cut(std::move(module)) {}
    ~TextReader() {
        sqlite3_finalize(title);
        sqlite3_finalize(topic);
    }
    int prepare() {
        int rc = prepared(db, title, "SELECT title FROM document WHERE id = ?1");
        if (rc == SQLITE_OK)
            rc = prepared(db, topic,
                          "SELECT body, plain FROM topic WHERE doc_id = ?1 ORDER BY kind");
        return rc;
    }
};

size_t RankData::textReaders(size_t n) {
    sqlite3* h = m_db.handle();
    if (!m_cutterModule) {
        cutter();
        m_cutterModule = WordCutter::find(h);
    }
    if (m_textReaders.empty()) {
        auto reader = std::make_unique<TextReader>(m_cutterModule);
        reader->db = h;
        if (const int rc = reader->prepare(); rc != SQLITE_OK)
            fail(rc);
        m_textReaders.push_back(std::move(reader));
    }
    if (m_textReaders.size() >= n || m_moreReadersRefused)
        return std::min(n, m_textReaders.size());
    // SQLite lets one thread at a time use a connection: the others read on connections of
    // their own. Any that cannot be opened leaves the reading to fewer threads.
    const char* file = sqlite3_db_filename(h, "main");
    const QString path = file ? QString::fromUtf8(file) : QString();
    const auto access =
        m_db.isImmutable() ? sql::Database::Access::Immutable : sql::Database::Access::ReadOnly;
    try {
        while (!path.isEmpty() && m_textReaders.size() < n) {
            auto own = std::make_unique<sql::Database>();
            own->open(path, access, {});
            auto reader = std::make_unique<TextReader>(m_cutterModule);
            reader->db = own->handle();
            reader->own = std::move(own);
            if (reader->prepare() != SQLITE_OK)
                break;
            m_textReaders.push_back(std::move(reader));
        }
    } catch (...) {
    }
    // Another file may have taken the base's name since the base was opened: its readers
    // would count the texts of another base.
    if (!m_base || m_base->replacedOnDisc())
        m_textReaders.resize(1);
    m_moreReadersRefused = m_textReaders.size() < n;
    return std::min(n, m_textReaders.size());
}

int RankData::checkText(TextReader& r, TextToCheck& t, const std::vector<PhraseWork*>& phrases,
                        std::vector<PhraseCounter>& counters, bool resolve) {
    ++m_textsRead;
    // A count that threw left its statements where they stopped.
    sqlite3_reset(r.title);
    sqlite3_reset(r.topic);
    bool title = false, body = false;
    for (TextToCheck::Ask& a : t.asks) {
        a.found = Posting{t.id, 0, 0};
        title = title || a.title;
        body = body || a.body;
    }
    int rc = SQLITE_DONE;
    if (title) {
        sqlite3_bind_int(r.title, 1, t.id);
        if ((rc = sqlite3_step(r.title)) == SQLITE_ROW) {
            r.text = QString::fromUtf8(columnBytes(r.title, 0));
            for (TextToCheck::Ask& a : t.asks) {
                if (!a.title)
                    continue;
                PhraseCounter& counter = counters[a.phrase];
                counter.reset();
                a.found.title = r.words.count(r.text, false, counter);
            }
        }
        sqlite3_reset(r.title);
        if (rc != SQLITE_ROW && rc != SQLITE_DONE)
            return rc;
    }
    if (!body)
        return SQLITE_OK;
    // The topics' words follow each other in the body: a phrase may span two. The topics
    // after the last possible instance of every phrase are not read.
    std::vector<PhraseCounter*> active;
    std::vector<quint32> found;
    for (const TextToCheck::Ask& a : t.asks)
        if (a.body) {
            counters[a.phrase].reset(phrases[a.phrase]->bodyCounts.data() + a.counts);
            active.push_back(&counters[a.phrase]);
        }
    found.assign(active.size(), 0);
    auto anyLeft = [&] {
        return std::any_of(active.begin(), active.end(),
                           [](const PhraseCounter* c) { return !c->done(); });
    };
    rc = SQLITE_DONE;
    sqlite3_bind_int(r.topic, 1, t.id);
    while (anyLeft() && (rc = sqlite3_step(r.topic)) == SQLITE_ROW) {
        const bool own = sqlite3_column_type(r.topic, 1) != SQLITE_NULL;
        const std::string_view packed = columnBytes(r.topic, own ? 1 : 0);
        const QByteArrayView bytes(packed.data(), static_cast<qsizetype>(packed.size()));
        const PackDictionary* dictionary = nullptr;
        if (const unsigned needs = packDictionaryId(bytes)) {
            for (const auto& d : m_textDictionaries)
                if (d->id() == needs)
                    dictionary = d.get();
            if (!dictionary && !resolve) {
                rc = kDeferText;
                break;
            }
            if (!dictionary && m_base) {
                if (auto d = m_base->packDictionary(needs)) {
                    dictionary = d.get();
                    m_textDictionaries.push_back(std::move(d));
                }
            }
        }
        if (!unpackTextTo(bytes, dictionary, r.text)) {
            rc = SQLITE_CORRUPT;
            break;
        }
        if (active.size() == 1)
            found[0] += r.words.count(r.text, !own, *active[0]);
        else
            r.words.countEach(r.text, !own, active.data(), found.data(), active.size());
    }
    sqlite3_reset(r.topic);
    if (rc != SQLITE_DONE && rc != SQLITE_ROW)
        return rc;
    size_t k = 0;
    for (TextToCheck::Ask& a : t.asks)
        if (a.body)
            a.found.body = found[k++];
    return SQLITE_OK;
}

void RankData::checkTexts(const std::vector<PhraseWork*>& phrases, std::vector<TextToCheck>& docs) {
    if (docs.empty())
        return;
    auto countersOf = [&] {
        std::vector<PhraseCounter> counters;
        counters.reserve(phrases.size());
        for (const PhraseWork* p : phrases)
            counters.emplace_back(p->tokens, p->prefix);
        return counters;
    };
    // A handful of texts is counted here: waking the helpers would cost more than the texts.
    constexpr size_t kAlone = 8;
    const size_t wanted =
        std::clamp<size_t>(docs.size() / kAlone, 1, static_cast<size_t>(workerCount(0)));
    const size_t readers = textReaders(wanted);
    std::vector<PhraseCounter> counters = countersOf();
    // The first document is read here, so that the topics' dictionary is known to the
    // helpers (the base has one): a document of another one is read after them, here.
    size_t from = 0;
    for (; from < docs.size() && (from == 0 || readers == 1); ++from)
        if (const int rc = checkText(*m_textReaders[0], docs[from], phrases, counters, true);
            rc != SQLITE_OK)
            fail(rc);
    if (from == docs.size())
        return;
    // Each reader takes the next run of documents as it is done with one: runs of
    // neighbours, whose rows lie close in the file.
    constexpr size_t kRun = 16;
    std::atomic<size_t> next{from};
    std::atomic<bool> stop{false};
    std::mutex failing;
    size_t firstFailed = docs.size();
    int failedCode = SQLITE_OK;
    std::vector<std::vector<size_t>> deferred(readers);
    parallelFor(static_cast<int>(readers), static_cast<int>(readers), [&](int reader) {
        TextReader& r = *m_textReaders[static_cast<size_t>(reader)];
        std::vector<PhraseCounter> own = countersOf();
        for (size_t run = next.fetch_add(kRun); run < docs.size() && !stop;
             run = next.fetch_add(kRun)) {
            for (size_t i = run; i < std::min(run + kRun, docs.size()); ++i) {
                const int rc = checkText(r, docs[i], phrases, own, false);
                if (rc == kDeferText) {
                    deferred[static_cast<size_t>(reader)].push_back(i);
                } else if (rc != SQLITE_OK) {
                    // The failure of the earliest document met is the one said.
                    std::lock_guard lock(failing);
                    if (i < firstFailed) {
                        firstFailed = i;
                        failedCode = rc;
                    }
                    stop = true;
                    return;
                }
            }
        }
    });
    if (failedCode != SQLITE_OK)
        fail(failedCode);
    std::vector<size_t> later;
    for (const auto& d : deferred)
        later.insert(later.end(), d.begin(), d.end());
    std::sort(later.begin(), later.end());
    for (const size_t i : later)
        if (const int rc = checkText(*m_textReaders[0], docs[i], phrases, counters, true);
            rc != SQLITE_OK)
            fail(rc);
}

// The phrase's words read: false when a word is in no row, or no row holds them all. The
// words are read whole only for the rarest: the others, and the words a prefix begins
// (thousands of them for a common prefix), only where the rarest are.
bool RankData::phraseWords(PhraseWork& w) {
    const std::vector<std::string>& tokens = w.tokens;
    const size_t k = tokens.size();
    auto& words = w.words;
    w.wordOf.assign(k, 0);
    words.reserve(k); // the tokens' pointers stay put
    for (size_t j = 0; j < k; ++j) {
        const bool isPrefix = w.prefix && j + 1 == k;
        auto same = std::find_if(words.begin(), words.end(), [&](const PhraseWork::Word& o) {
            return o.prefix == isPrefix && *o.token == tokens[j];
        });
        if (same != words.end()) {
            ++same->times;
        } else {
            same = words.insert(words.end(), {&tokens[j], isPrefix, 1, {}});
        }
        w.wordOf[j] = static_cast<size_t>(same - words.begin());
    }
    std::vector<TermRows*> full;
    PhraseWork::Word* prefix = nullptr;
    for (PhraseWork::Word& o : words) {
        if (o.prefix) {
            prefix = &o;
            continue;
        }
        if (!wordPostings(*o.token, o.rows))
            return false;
        full.push_back(&o.rows);
    }
    w.placed = std::all_of(full.begin(), full.end(),
                           [](const TermRows* r) { return r->list.positionsBytes > 0; });
    // The documents holding every full word; a phrase of a prefix alone: every document.
    std::vector<qint32> within;
    if (!full.empty()) {
        readPacked(full);
        std::vector<std::vector<Posting>*> lists;
        for (TermRows* r : full)
            lists.push_back(&r->rows);
        within = commonRows(lists);
        if (within.empty())
            return false;
    }
    if (!prefix) {
        w.candidates = std::move(within);
        return true;
    }
    w.begun.clear();
    std::vector<Posting> at;
    visitWords(*prefix->token, true, [&](const WordEntry& entry) {
        // The postings read where they are, the list kept only for a word found.
        QByteArray pieces;
        std::string_view postings = entry.postings;
        if (entry.offset >= 0) {
            if (const int rc = readList(entry.offset, entry.postingsBytes, pieces);
                rc != SQLITE_DONE)
                fail(rc);
            postings = std::string_view(pieces.constData(), static_cast<size_t>(pieces.size()));
        }
        at.clear();
        if (full.empty()) {
            if (!decodePostings(postings.data(), static_cast<qsizetype>(postings.size()),
                                entry.docs, at))
                fail(SQLITE_CORRUPT);
            m_decoded.postings += entry.docs;
        } else {
            decodeAt(postings, entry.docs, within, at);
        }
        if (at.empty())
            return true;
        PhraseWork::Begun& b = w.begun.emplace_back();
        b.at = at;
        if (entry.offset >= 0) {
            b.list.docs = entry.docs;
            b.list.postings = pieces;
            b.list.positionsBytes = entry.positionsBytes;
            b.list.positionsAt = entry.positionsBytes > 0 ? entry.positionsOffset : -1;
        } else {
            readStored(entry, b.list);
        }
        return true;
    });
    std::vector<const std::vector<Posting>*> lists;
    for (const PhraseWork::Begun& b : w.begun)
        lists.push_back(&b.at);
    sumByDocument(lists, prefix->rows.rows);
    prefix->rows.docs = static_cast<qint64>(prefix->rows.rows.size());
    // Every document of the prefix's rows holds the full words: they were read there only.
    w.candidates.clear();
    for (const Posting& p : prefix->rows.rows)
        w.candidates.push_back(p.doc);
    return !w.candidates.empty();
}

// The phrase's rows where its words' positions tell them; the others are left in texts, to
// be counted there. A row holds the phrase as the index counts it (every start, overlapping
// ones too, never across columns). The rows of survivors (the query's rows, sorted) are
// counted exactly; any other row only needs to be known to hold the phrase, for bm25's
// number of rows holding it: one instance seen among the kept positions tells so.
void RankData::phrasePositions(PhraseWork& w, quint32 phrase, const std::vector<qint32>& survivors,
                               TermRows& out, std::vector<TextToCheck>& texts) {
    const size_t k = w.tokens.size();
    auto& words = w.words;
    const std::vector<qint32>& candidates = w.candidates;
    std::vector<size_t> at(words.size(), 0);
    // The positions of each word in the row, in its title and its body: a full word's read
    // into its own room, the prefix's where they were gathered.
    std::vector<std::vector<quint32>> titleRoom(words.size()), bodyRoom(words.size());
    std::vector<std::span<const quint32>> title(words.size()), body(words.size());
    std::vector<std::span<const quint32>> byToken(k);
    auto instances = [&](const std::vector<std::span<const quint32>>& column) {
        for (size_t j = 0; j < k; ++j)
            byToken[j] = column[w.wordOf[j]];
        return phraseInstances(byToken);
    };
    // A document's length for each posting decoded: its chunk kept while the ids stay in it.
    const auto length = [this, chunk = static_cast<const RankedDoc*>(nullptr),
                         chunkNo = qint32(-1)](qint32 id) mutable {
        if (id / kChunk != chunkNo) {
            chunk = &doc(id) - id % kChunk;
            chunkNo = id / kChunk;
        }
        const quint32 n = chunk[id % kChunk].length;
        if (n == 0)
            fail(SQLITE_CORRUPT); // a document the base lacks, as doc() says
        return n;
    };
    // A word without positions sends every row to its text: no positions are read.
    std::vector<std::optional<PositionCursor>> cursors(words.size());
    // The prefix's positions in each candidate: a prefix may reach thousands of words, each
    // read in turn at the candidates it holds, its positions put in their candidate's place.
    // Where a word begun keeps none, the candidate's count is short and its text tells.
    struct Gathered {
        std::vector<size_t> from; // per candidate, where its positions start; then the end
        // Every one of them written before it is read: not cleared first.
        std::unique_ptr<quint32[]> at;
    } prefixTitle, prefixBody;
    bool prefixPlaced = false; // a word the prefix begins keeps its positions
    if (w.placed) {
        for (size_t i = 0; i < words.size(); ++i) {
            if (words[i].prefix)
                continue;
            StoredList& list = words[i].rows.list;
            readPositions(list);
            cursors[i].emplace(list.postings, list.docs, list.positions, length);
        }
        std::vector<size_t> slotOf;
        auto placeAll = [&](const std::vector<Posting>& postings) {
            slotOf.clear();
            auto from = candidates.begin();
            for (const Posting& p : postings) {
                from = gallop(from, candidates.end(), p.doc);
                slotOf.push_back(static_cast<size_t>(from - candidates.begin()));
            }
        };
        prefixTitle.from.assign(candidates.size() + 1, 0);
        prefixBody.from.assign(candidates.size() + 1, 0);
        for (const PhraseWork::Begun& b : w.begun) {
            if (b.list.positionsBytes == 0)
                continue;
            prefixPlaced = true;
            placeAll(b.at);
            for (size_t j = 0; j < b.at.size(); ++j) {
                prefixTitle.from[slotOf[j] + 1] += b.at[j].title;
                prefixBody.from[slotOf[j] + 1] += b.at[j].body;
            }
        }
        // The words begun stand in a document no more often than it has words: counts past
        // them would ask room for billions of positions.
        for (size_t c = 0; c < candidates.size(); ++c)
            if (prefixTitle.from[c + 1] + prefixBody.from[c + 1] > doc(candidates[c]).length)
                fail(SQLITE_CORRUPT);
        for (size_t c = 0; c < candidates.size(); ++c) {
            prefixTitle.from[c + 1] += prefixTitle.from[c];
            prefixBody.from[c + 1] += prefixBody.from[c];
        }
        prefixTitle.at.reset(new quint32[prefixTitle.from.back()]);
        prefixBody.at.reset(new quint32[prefixBody.from.back()]);
        std::vector<size_t> titleEnd(prefixTitle.from.begin(), prefixTitle.from.end() - 1);
        std::vector<size_t> bodyEnd(prefixBody.from.begin(), prefixBody.from.end() - 1);
        std::vector<quint32> t, bd;
        for (PhraseWork::Begun& b : w.begun) {
            if (b.list.positionsBytes == 0)
                continue;
            readPositions(b.list);
            PositionCursor cursor(b.list.postings, b.list.docs, b.list.positions, length);
            placeAll(b.at);
            for (size_t j = 0; j < b.at.size(); ++j) {
                Posting found;
                if (cursor.seek(b.at[j].doc, found, t, bd) != PositionCursor::Found ||
                    t.size() != b.at[j].title || bd.size() != b.at[j].body)
                    fail(SQLITE_CORRUPT);
                std::copy(t.begin(), t.end(),
                          prefixTitle.at.get() + static_cast<std::ptrdiff_t>(titleEnd[slotOf[j]]));
                std::copy(bd.begin(), bd.end(),
                          prefixBody.at.get() + static_cast<std::ptrdiff_t>(bodyEnd[slotOf[j]]));
                titleEnd[slotOf[j]] += t.size();
                bodyEnd[slotOf[j]] += bd.size();
            }
            if (!cursor.finish())
                fail(SQLITE_CORRUPT);
            m_decoded.postings += cursor.postingsDecoded();
            m_decoded.positions += cursor.positionsDecoded();
            // Its positions are in place: their room goes back at once.
            b.list.positions = QByteArray();
        }
        // Each candidate's positions in order, the words' merged.
        for (Gathered* g : {&prefixTitle, &prefixBody})
            for (size_t c = 0; c < candidates.size(); ++c)
                std::sort(g->at.get() + static_cast<std::ptrdiff_t>(g->from[c]),
                          g->at.get() + static_cast<std::ptrdiff_t>(g->from[c + 1]));
    }
    auto survivor = survivors.begin();
    for (size_t c = 0; c < candidates.size(); ++c) {
        const qint32 id = candidates[c];
        bool inBody = true, inTitle = true;
        for (size_t i = 0; i < words.size(); ++i) {
            const auto& l = words[i].rows.rows;
            while (l[at[i]].doc < id)
                ++at[i];
            inBody = inBody && l[at[i]].body >= words[i].times;
            inTitle = inTitle && l[at[i]].title >= words[i].times;
        }
        if (!inBody && !inTitle)
            continue;
        // Known where every word's positions in the columns asked are all kept.
        bool known = w.placed;
        if (w.placed) {
            for (size_t i = 0; i < words.size(); ++i) {
                const Posting& whole = words[i].rows.rows[at[i]];
                if (words[i].prefix) {
                    auto of = [c](const Gathered& g) {
                        return std::span<const quint32>(g.at.get() + g.from[c],
                                                        g.from[c + 1] - g.from[c]);
                    };
                    title[i] = of(prefixTitle);
                    body[i] = of(prefixBody);
                } else {
                    Posting found;
                    // The word's postings hold the row: its positions must too.
                    if (cursors[i]->seek(id, found, titleRoom[i], bodyRoom[i]) !=
                            PositionCursor::Found ||
                        found.title != whole.title || found.body != whole.body)
                        fail(SQLITE_CORRUPT);
                    title[i] = titleRoom[i];
                    body[i] = bodyRoom[i];
                }
                known = known && (!inTitle || title[i].size() == whole.title) &&
                        (!inBody || body[i].size() == whole.body);
            }
        }
        while (survivor != survivors.end() && *survivor < id)
            ++survivor;
        const bool counted = survivor != survivors.end() && *survivor == id;
        if (!known && !counted) {
            // An instance among the positions kept is one in the text: enough to count the
            // row, whose own count no score asks for. Without one, the text tells.
            known = w.placed && (!w.prefix || prefixPlaced) &&
                    ((inBody && instances(body)) || (inTitle && instances(title)));
        }
        if (!known) {
            TextToCheck::Ask ask;
            ask.phrase = phrase;
            ask.body = inBody;
            ask.title = inTitle;
            ask.counts = w.bodyCounts.size();
            for (size_t i = 0; i < words.size(); ++i)
                w.bodyCounts.push_back(words[i].rows.rows[at[i]].body);
            TextToCheck check;
            check.id = id;
            check.asks.push_back(ask);
            texts.push_back(std::move(check));
            continue;
        }
        const Posting p{id, inBody ? instances(body) : 0, inTitle ? instances(title) : 0};
        if (p.body || p.title)
            out.rows.push_back(p);
    }
    // The positions read only part of the way must still end where their tables say.
    for (auto& cursor : cursors) {
        if (cursor && !cursor->finish())
            fail(SQLITE_CORRUPT);
        if (cursor) {
            m_decoded.postings += cursor->postingsDecoded();
            m_decoded.positions += cursor->positionsDecoded();
        }
    }
}

namespace {
// Keeps the warm-up's allocations from being optimised away.
void keepAllocations(const void* a, const void* b, const void* c) {
    asm volatile("" : : "r"(a), "r"(b), "r"(c) : "memory");
}
} // namespace

void RankData::warmUp() noexcept {
#if defined(__GLIBC__)
    // The lists of a search of a common word take a few megabytes, given back when its
    // results go: kept in the heap instead of given back to the system, so that the next
    // search finds them ready rather than faulting them in page by page (the system's own
    // setting gives back whatever passes 128 KB).
    mallopt(M_MMAP_THRESHOLD, 16 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 32 * 1024 * 1024);
#endif
    try {
        // The table of the folds of accented letters, built at its first use.
        foldText(u"\u00e9");
        cutter();
        loadTotals();
        TermRows none;
        wordPostings(std::string("\x01"), none); // no word: the statement and the index's top
        QByteArray piece;
        readList(0, 1, piece);
    } catch (...) {
        // Said again, and shown, by the search that meets it.
    }
}

namespace {

// The cache the base is opened with (basedata.cpp), and the room the warmed pages may take
// beside it.
constexpr qint64 kCacheKiB = 16 * 1024;
constexpr qint64 kWarmPagesKiB = 64 * 1024;

qint64 cacheUsedKiB(sqlite3* db) {
    int used = 0;
    int highest = 0;
    if (sqlite3_db_status(db, SQLITE_DBSTATUS_CACHE_USED, &used, &highest, 0) != SQLITE_OK)
        return -1;
    return used / 1024;
}

void setCacheKiB(sqlite3* db, qint64 kib) {
    const QByteArray pragma = "PRAGMA cache_size = -" + QByteArray::number(kib);
    sqlite3_exec(db, pragma.constData(), nullptr, nullptr, nullptr);
}

// The tables whose pages warmPages reads, keyed by their first column: the documents'
// ranking data (kept decoded), the words (every search reads one), the documents' rows (the
// titles of a first page), then the long lists (the words of many documents). The second
// column is read whole, so that its overflow pages come in too.
const char* const kWarmTables[] = {
    "SELECT chunk, data FROM rank_doc WHERE chunk > ?1 ORDER BY chunk",
    "SELECT block, words FROM text_word WHERE block > ?1 ORDER BY block",
    "SELECT id, title FROM document WHERE id > ?1 ORDER BY id",
    "SELECT piece, data FROM text_posting WHERE piece > ?1 ORDER BY piece",
};
constexpr int kWarmTableCount = static_cast<int>(std::size(kWarmTables));
// What comes after the tables, a slice each: the words of the searches chosen, then one
// search at a time, then the room of a long list.
constexpr int kWarmSearches = kWarmTableCount;
constexpr int kWarmRoom = kWarmTableCount + 1;
constexpr int kWarmDone = kWarmTableCount + 2;

} // namespace

bool RankData::warmPages(int sliceMs) noexcept try {
    sqlite3* h = m_db.handle();
    if (!h || m_warmTable >= kWarmDone)
        return false;
    if (m_warmTable >= kWarmSearches)
        return warmSearchesAndRoom();
    if (m_warmTable < 0) {
        setCacheKiB(h, kCacheKiB + kWarmPagesKiB);
        m_warmTable = 0;
    }
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(sliceMs);
    bool full = false;
    while (m_warmTable < kWarmTableCount && !full) {
        if (!m_warmQuery && sqlite3_prepare_v3(h, kWarmTables[m_warmTable], -1, 0, &m_warmQuery,
                                               nullptr) != SQLITE_OK)
            break;
        sqlite3_bind_int64(m_warmQuery, 1, m_warmId);
        int rc = SQLITE_OK;
        bool pause = false;
        while ((rc = sqlite3_step(m_warmQuery)) == SQLITE_ROW) {
            if (m_warmTable == 0) {
                const qint64 chunk = sqlite3_column_int64(m_warmQuery, 0);
                int read = SQLITE_CORRUPT;
                if (chunk >= 0 && chunk <= 524287 / kChunk)
                    findDoc(static_cast<qint32>(chunk) * kChunk, read);
                if (read != SQLITE_OK) {
                    rc = read;
                    break;
                }
            } else {
                sqlite3_column_blob(m_warmQuery, 1);
            }
            full = cacheUsedKiB(h) >= kWarmPagesKiB;
            pause = full || std::chrono::steady_clock::now() >= until;
            if (!pause)
                continue;
            // The next slice goes on after this row.
            m_warmId = sqlite3_column_int64(m_warmQuery, 0);
            break;
        }
        sqlite3_reset(m_warmQuery);
        if (rc != SQLITE_ROW && rc != SQLITE_DONE)
            break; // unreadable: the search that meets it says so
        if (pause && !full)
            return true;
        if (rc == SQLITE_DONE) {
            sqlite3_finalize(m_warmQuery);
            m_warmQuery = nullptr;
            ++m_warmTable;
            m_warmId = -1;
            if (m_warmTable < kWarmTableCount && std::chrono::steady_clock::now() >= until)
                return true;
        }
    }
    // The pages are read (or their room is full): the cache keeps them, and the searches
    // come next, each in a slice of its own.
    sqlite3_finalize(m_warmQuery);
    m_warmQuery = nullptr;
    m_warmTable = kWarmSearches;
    m_warmSearches.clear();
    m_warmSearchesDone = -1;
    return true;
} catch (...) {
    // Out of memory: the searches read what they need themselves.
    sqlite3_finalize(m_warmQuery);
    m_warmQuery = nullptr;
    m_warmTable = kWarmDone;
    return false;
}

bool RankData::warmSearchesAndRoom() noexcept try {
    sqlite3* h = m_db.handle();
    if (m_warmTable == kWarmSearches && m_warmSearchesDone < 0) {
        // A search through every step of a real one for each way a list is read: a word of
        // few documents (its postings in its row), a word of a few hundred (a long list, read
        // from its pieces and scored whole) and that word with a word of half the documents
        // (the frequent one decoded only in the blocks the other needs). Their words are
        // chosen in a slice, each search runs in one of its own.
        try {
            const qint64 rows = std::max<qint64>(m_rows, 0);
            const QString few = wordOfDocs(2, 100);
            const QString longer = wordOfDocs(2 * kSkipEvery + 1, 8 * kSkipEvery);
            const QString frequent = rows > 0 ? wordOfDocs(rows / 2, rows) : QString();
            for (const QString& q : {few, longer})
                if (!q.isEmpty())
                    m_warmSearches.append(q);
            if (!longer.isEmpty() && !frequent.isEmpty())
                m_warmSearches.append(longer + QLatin1Char(' ') + frequent);
        } catch (...) {
            // Said again, and shown, by the search that meets it.
        }
        m_warmSearchesDone = 0;
        return true;
    }
    if (m_warmTable == kWarmSearches && m_warmSearchesDone < m_warmSearches.size()) {
        const QString query = m_warmSearches.at(m_warmSearchesDone++);
        try {
            auto data = search(SearchQuery::parse(query), QString());
            data->ensureOrdered(std::min<qint32>(20, static_cast<qint32>(data->entries.size())));
            QVector<qint32> ids;
            for (qsizetype i = 0; i < std::min<qsizetype>(20, data->entries.size()); ++i)
                ids.append(data->entries[i].id);
            if (m_base)
                m_base->prefetch(ids);
        } catch (...) {
            // Said again, and shown, by the search that meets it.
        }
        if (m_warmSearchesDone >= m_warmSearches.size())
            m_warmTable = kWarmRoom;
        return true;
    }
    // The room a word of every document takes, taken once and given back above the pages
    // just read, so that the first such search finds it ready rather than faulting it in
    // page by page.
    m_warmTable = kWarmDone;
    try {
        const size_t rows = static_cast<size_t>(std::max<qint64>(m_rows, 0));
        for (int i = 0; i < 2; ++i) {
            std::vector<RankHit> hits(rows);
            QVector<ListEntry> entries(static_cast<qsizetype>(rows));
            std::vector<Posting> postings(rows);
            keepAllocations(hits.data(), entries.data(), postings.data());
        }
    } catch (...) {
    }
    // Done: the cache keeps what was read, with its own room beside it for the articles.
    const qint64 used = cacheUsedKiB(h);
    setCacheKiB(h, std::max<qint64>(used, 0) + kCacheKiB);
    return false;
} catch (...) {
    m_warmTable = kWarmDone;
    return false;
}

QString RankData::wordOfDocs(qint64 atLeast, qint64 atMost) {
    // The words are read in their order, a few blocks of them at most: the warm-up's slice
    // stays short on a base of millions of words.
    constexpr int kBlocks = 64;
    sqlite3_stmt* st = nullptr;
    QString word;
    if (sqlite3_prepare_v2(m_db.handle(), "SELECT first, words FROM text_word ORDER BY block", -1,
                           &st, nullptr) == SQLITE_OK)
        for (int n = 0; n < kBlocks && word.isEmpty() && sqlite3_step(st) == SQLITE_ROW; ++n) {
            WordBlockReader r(columnBytes(st, 0), columnBytes(st, 1));
            while (r.next())
                if (r.word().docs >= atLeast && r.word().docs <= atMost) {
                    word = QString::fromUtf8(r.word().term);
                    break;
                }
        }
    sqlite3_finalize(st);
    return word;
}

qint64 RankData::termDocs(const QString& word) {
    const std::vector<std::string> tokens = cutter().tokens(word);
    TermRows rows;
    if (tokens.size() != 1 || !wordPostings(tokens[0], rows))
        return -1;
    return rows.docs;
}

// The query's phrases counted: exactly in the rows every term holds (survivors of the
// filter), and elsewhere as far as bm25's number of rows holding each phrase needs; the
// texts left to read are read once for every phrase. False when no row is left.
bool RankData::countPhrases(std::vector<std::unique_ptr<PhraseWork>>& phrases,
                            std::vector<TermRows>& rows,
                            const std::vector<std::vector<Posting>*>& lists, quint32 mask) {
    std::vector<qint32> survivors = commonRows(lists);
    if (mask) {
        std::erase_if(survivors, [&](qint32 id) { return !(doc(id).groups & mask); });
    }
    if (survivors.empty())
        return false;
    std::vector<PhraseWork*> asked;
    std::vector<size_t> termOf;
    std::vector<TextToCheck> texts;
    for (size_t i = 0; i < phrases.size(); ++i) {
        if (!phrases[i])
            continue;
        TermRows& r = rows[i];
        r.rows.clear();
        phrasePositions(*phrases[i], static_cast<quint32>(asked.size()), survivors, r, texts);
        asked.push_back(phrases[i].get());
        termOf.push_back(i);
    }
    // One reading of each text for all the phrases that ask it.
    std::stable_sort(texts.begin(), texts.end(),
                     [](const TextToCheck& a, const TextToCheck& b) { return a.id < b.id; });
    std::vector<TextToCheck> merged;
    for (TextToCheck& t : texts) {
        if (!merged.empty() && merged.back().id == t.id)
            merged.back().asks.push_back(t.asks.front());
        else
            merged.push_back(std::move(t));
    }
    texts.clear();
    checkTexts(asked, merged);
    for (size_t p = 0; p < asked.size(); ++p) {
        TermRows& r = rows[termOf[p]];
        std::vector<Posting> fromTexts;
        for (const TextToCheck& t : merged)
            for (const TextToCheck::Ask& a : t.asks)
                if (a.phrase == p && (a.found.body || a.found.title))
                    fromTexts.push_back(a.found);
        if (!fromTexts.empty()) {
            std::vector<Posting> all;
            all.reserve(r.rows.size() + fromTexts.size());
            std::merge(r.rows.begin(), r.rows.end(), fromTexts.begin(), fromTexts.end(),
                       std::back_inserter(all),
                       [](const Posting& a, const Posting& b) { return a.doc < b.doc; });
            r.rows = std::move(all);
        }
        r.docs = static_cast<qint64>(r.rows.size());
        if (r.rows.empty())
            return false;
    }
    return true;
}

std::vector<RankHit> RankData::score(const SearchQuery& query, const QString& filter) {
    std::vector<RankHit> hits;
    const auto& terms = query.terms();
    const QStringList groups = groupLetters(filter);
    // A filter naming no group letter matches nothing rather than everything.
    if (terms.isEmpty() || (groups.isEmpty() && !filter.trimmed().isEmpty()))
        return hits;
    quint32 mask = 0;
    for (const QString& g : groups)
        mask |= 1u << (g[0].unicode() - u'A');

    // The words and prefixes first, and of each phrase the rows holding all its words: the
    // rows of the query lie among those every term gives, and its phrases are counted only
    // once they are known.
    std::vector<TermRows> rows(static_cast<size_t>(terms.size()));
    std::vector<std::unique_ptr<PhraseWork>> phrases(static_cast<size_t>(terms.size()));
    std::vector<std::vector<Posting>*> lists;
    for (qsizetype i = 0; i < terms.size(); ++i) {
        const SearchTerm& t = terms[i];
        // Cut as the index cuts a quoted phrase of the query: a word may give several
        // tokens, or none (then the phrase, and the query, match nothing).
        std::vector<std::string> tokens = cutter().tokens(t.words.join(QLatin1Char(' ')));
        TermRows& r = rows[static_cast<size_t>(i)];
        if (tokens.empty())
            return hits;
        if (tokens.size() == 1 && !t.prefix) {
            wordPostings(tokens[0], r);
        } else if (tokens.size() == 1) {
            wordRows(tokens[0], t.prefix, r);
        } else {
            auto& phrase = phrases[static_cast<size_t>(i)];
            phrase = std::make_unique<PhraseWork>();
            phrase->tokens = std::move(tokens);
            phrase->prefix = t.prefix;
            if (!phraseWords(*phrase))
                return hits;
            r.rows.reserve(phrase->candidates.size());
            for (qint32 id : phrase->candidates)
                r.rows.push_back({id, 0, 0});
        }
        if (r.rows.empty() && r.packed.isEmpty())
            return hits;
        lists.push_back(&r.rows);
    }
    {
        std::vector<TermRows*> all;
        for (TermRows& r : rows)
            all.push_back(&r);
        readPacked(all);
    }
    if (std::any_of(phrases.begin(), phrases.end(), [](const auto& p) { return p != nullptr; }) &&
        !countPhrases(phrases, rows, lists, mask))
        return hits;

    // bm25 as SQLite 3.40's fts5Bm25Function computes it, in its order of operations, with
    // the weights 5 (title), 1 (body), 0 (group letters: their phrases add nothing).
    loadTotals();
    const double k1 = 1.2;
    const double b = 0.75;
    sqlite3_int64 nRow = m_rows;
    if (nRow <= 0)
        nRow = 1;
    const double avgdl = (double)m_tokens / (double)nRow;
    std::vector<double> idfs;
    for (const TermRows& r : rows) {
        const sqlite3_int64 nHit = r.docs;
        double idf = log((nRow - nHit + 0.5) / (nHit + 0.5));
        if (idf <= 0.0)
            idf = 1e-6;
        idfs.push_back(idf);
    }
    std::vector<size_t> at(rows.size(), 0);
    // A word alone is scored straight from its rows; the documents' data are taken a chunk
    // at a time, as the ids grow.
    std::vector<qint32> common;
    if (lists.size() > 1)
        common = commonRows(lists);
    const size_t count = lists.size() > 1 ? common.size() : lists[0]->size();
    hits.reserve(count);
    const RankedDoc* chunk = nullptr;
    qint32 chunkNo = -1;
    for (size_t row = 0; row < count; ++row) {
        const qint32 id = lists.size() > 1 ? common[row] : (*lists[0])[row].doc;
        if (id / kChunk != chunkNo || !chunk) {
            chunk = &doc(id) - id % kChunk;
            chunkNo = id / kChunk;
        }
        const RankedDoc& d = chunk[id % kChunk];
        if (d.length == 0)
            fail(SQLITE_CORRUPT); // a document the base lacks, as doc() says
        if (mask && !(d.groups & mask))
            continue;
        if (std::isnan(d.norm)) {
            const double D = (double)d.length;
            d.norm = k1 * (1 - b + b * D / avgdl);
        }
        double score = 0.0;
        for (size_t i = 0; i < rows.size(); ++i) {
            const auto& l = rows[i].rows;
            while (l[at[i]].doc < id)
                ++at[i];
            const Posting& p = l[at[i]];
            // Each instance adds its column's weight: whole numbers, exact in any order.
            const double freq = (double)p.body * 1.0 + (double)p.title * 5.0;
            score += idfs[i] * ((freq * (k1 + 1.0)) / (freq + d.norm));
        }
        hits.push_back({-1.0 * score, d.titleRank, id});
    }
    return hits;
}

std::shared_ptr<ListData> RankData::search(const SearchQuery& query, const QString& filter) {
    auto data = std::make_shared<ListData>();
    data->ofTheIndex = true;
    std::vector<RankHit> hits = score(query, filter);
    data->entries.resize(static_cast<qsizetype>(hits.size()));
    for (size_t i = 0; i < hits.size(); ++i)
        data->entries[static_cast<qsizetype>(i)].id = hits[i].id;
    if (hits.size() > 1)
        data->order = std::make_unique<RankOrder>(std::move(hits));
    return data;
}

} // namespace outside

namespace outside {

RankData& BaseData::rankData() {
    if (!m_rank)
        m_rank = std::make_shared<RankData>(m_db, this);
    return *m_rank;
}

} // namespace outside
