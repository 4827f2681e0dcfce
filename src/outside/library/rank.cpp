// Compiled with -ffp-contract=off: a fused multiply-add would change the last bit of a
// score, and with it the order of two documents that SQLite's bm25() ranks otherwise.
#include "outside/library/rank.h"

#include "outside/library/search.h"
#include "outside/library/sqlite.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <sqlite3.h>

namespace outside {

namespace {

const char* const kPointerType = "talmora_rank_query";
const char* const kFunction = "talmora_rank";

// What one ranked query gives the scoring function (bound as a pointer).
struct RankQuery {
    RankData* data = nullptr;
    std::vector<qint64> phraseHits;
    // Filled on the first row, as bm25() does once per query.
    bool ready = false;
    double avgdl = 0;
    std::vector<double> idf;
    std::vector<double> freq;
};

int countRow(const Fts5ExtensionApi*, Fts5Context*, void* counter) {
    ++*static_cast<sqlite3_int64*>(counter);
    return SQLITE_OK;
}

int prepareQuery(const Fts5ExtensionApi* api, Fts5Context* fts, RankQuery& q) {
    const int phrases = api->xPhraseCount(fts);
    // A different phrase count than the caller expected: every phrase is counted.
    if (static_cast<int>(q.phraseHits.size()) != phrases)
        q.phraseHits.assign(static_cast<size_t>(phrases), -1);
    sqlite3_int64 nRow = 0;
    sqlite3_int64 nToken = 0;
    int rc = api->xRowCount(fts, &nRow);
    if (rc == SQLITE_OK)
        rc = api->xColumnTotalSize(fts, -1, &nToken);
    if (rc != SQLITE_OK)
        return rc;
    if (nRow <= 0)
        nRow = 1;
    q.avgdl = (double)nToken / (double)nRow;
    q.idf.assign(static_cast<size_t>(phrases), 0.0);
    q.freq.assign(static_cast<size_t>(phrases), 0.0);
    for (int i = 0; i < phrases; ++i) {
        sqlite3_int64 nHit = q.phraseHits[static_cast<size_t>(i)];
        if (nHit == -2)
            continue; // adds idf * 0.0 to a score: nothing
        if (nHit < 0) {
            nHit = 0;
            rc = api->xQueryPhrase(fts, i, &nHit, countRow);
            if (rc != SQLITE_OK)
                return rc;
        }
        double idf = log((nRow - nHit + 0.5) / (nHit + 0.5));
        if (idf <= 0.0)
            idf = 1e-6;
        q.idf[static_cast<size_t>(i)] = idf;
    }
    q.ready = true;
    return SQLITE_OK;
}

// bm25 with the weights 1 (body), 5 (title), 0 (group), in the index's column order, the
// row's length taken from the ranking data: the operations of SQLite 3.40's
// fts5Bm25Function, in its order. A word's weights add up whole numbers, exactly, in
// whatever order its occurrences come: the scores are those of a title-first index.
void rankFunction(const Fts5ExtensionApi* api, Fts5Context* fts, sqlite3_context* ctx, int nVal,
                  sqlite3_value** values) {
    static constexpr double kWeights[] = {1.0, 5.0, 0.0};
    const double k1 = 1.2;
    const double b = 0.75;
    auto* q = nVal >= 1 ? static_cast<RankQuery*>(sqlite3_value_pointer(values[0], kPointerType))
                        : nullptr;
    if (!q) {
        sqlite3_result_error(ctx, "talmora_rank: requête absente", -1);
        return;
    }
    int rc = q->ready ? SQLITE_OK : prepareQuery(api, fts, *q);
    int nInst = 0;
    if (rc == SQLITE_OK) {
        std::fill(q->freq.begin(), q->freq.end(), 0.0);
        rc = api->xInstCount(fts, &nInst);
    }
    for (int i = 0; rc == SQLITE_OK && i < nInst; ++i) {
        int ip = 0, ic = 0, io = 0;
        rc = api->xInst(fts, i, &ip, &ic, &io);
        if (rc == SQLITE_OK && ip >= 0 && ip < static_cast<int>(q->freq.size()))
            q->freq[static_cast<size_t>(ip)] += (ic >= 0 && ic < 3) ? kWeights[ic] : 1.0;
    }
    double D = 0.0;
    if (rc == SQLITE_OK) {
        const RankedDoc* doc = q->data->findDoc(static_cast<qint32>(api->xRowid(fts)), rc);
        if (doc)
            D = (double)doc->length;
    }
    if (rc != SQLITE_OK) {
        sqlite3_result_error_code(ctx, rc);
        return;
    }
    double score = 0.0;
    for (size_t i = 0; i < q->idf.size(); ++i) {
        if (q->phraseHits[i] == -2)
            continue;
        score += q->idf[i] *
                 ((q->freq[i] * (k1 + 1.0)) / (q->freq[i] + k1 * (1 - b + b * D / q->avgdl)));
    }
    sqlite3_result_double(ctx, -1.0 * score);
}

fts5_api* fts5Api(sqlite3* db) {
    fts5_api* api = nullptr;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT fts5(?1)", -1, &st, nullptr) != SQLITE_OK)
        return nullptr;
    sqlite3_bind_pointer(st, 1, static_cast<void*>(&api), "fts5_api_ptr", nullptr);
    sqlite3_step(st);
    sqlite3_finalize(st);
    return api;
}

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
        if (last != m_hits.end())
            std::nth_element(first, last, m_hits.end(), rankedBefore);
        std::sort(first, last, rankedBefore);
        for (qint32 i = from; i < to; ++i)
            entries[i].id = m_hits[static_cast<size_t>(i)].id;
    }

private:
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

QByteArray packIds(const std::vector<qint32>& ids) {
    QByteArray out(packedBytes(static_cast<qint64>(ids.size())), Qt::Uninitialized);
    auto* p = reinterpret_cast<unsigned char*>(out.data());
    quint64 pending = 0; // bits not yet written, the next one lowest
    int held = 0;
    for (qint32 id : ids) {
        pending |= quint64(static_cast<quint32>(id) & ((1u << kIdBits) - 1)) << held;
        for (held += kIdBits; held >= 8; held -= 8, pending >>= 8)
            *p++ = static_cast<unsigned char>(pending & 0xFF);
    }
    if (held > 0)
        *p = static_cast<unsigned char>(pending & 0xFF);
    return out;
}

qint32 packedId(const QByteArray& packed, qsizetype index) {
    const qint64 bit = static_cast<qint64>(index) * kIdBits;
    const qsizetype at = static_cast<qsizetype>(bit >> 3);
    const auto* p = reinterpret_cast<const unsigned char*>(packed.constData());
    // An id spans at most four bytes; the last id of a list may end in its last byte.
    quint32 v = 0;
    for (qsizetype i = 0; i < 4 && at + i < packed.size(); ++i)
        v |= quint32(p[at + i]) << (8 * i);
    return static_cast<qint32>((v >> (bit & 7)) & ((1u << kIdBits) - 1));
}

RankData::RankData(sql::Database& db) : m_db(db) {
    sqlite3* h = db.handle();
    fts5_api* api = h ? fts5Api(h) : nullptr;
    if (!api || api->xCreateFunction(api, kFunction, nullptr, rankFunction, nullptr) != SQLITE_OK)
        db.raise(SQLITE_ERROR, QStringLiteral("fonction de classement indisponible"));
}

RankData::~RankData() {
    sqlite3_finalize(m_chunkQuery);
    sqlite3_finalize(m_scoreQuery);
    sqlite3_finalize(m_termQuery);
    sqlite3_finalize(m_docsQuery);
    sqlite3_finalize(m_listQuery);
}

void RankData::fail(int rc) {
    m_db.raise(rc,
               QStringLiteral("données de classement : ") + QString::fromUtf8(sqlite3_errstr(rc)));
}

int RankData::loadChunk(qint32 chunk) noexcept {
    if (!m_chunkQuery) {
        const int rc =
            sqlite3_prepare_v3(m_db.handle(), "SELECT data FROM rank_doc WHERE chunk = ?1", -1,
                               SQLITE_PREPARE_PERSISTENT, &m_chunkQuery, nullptr);
        if (rc != SQLITE_OK)
            return rc;
    }
    sqlite3_bind_int(m_chunkQuery, 1, chunk);
    int rc = sqlite3_step(m_chunkQuery);
    if (rc == SQLITE_ROW) {
        const auto* p = static_cast<const unsigned char*>(sqlite3_column_blob(m_chunkQuery, 0));
        const int n = sqlite3_column_bytes(m_chunkQuery, 0);
        if (n == kChunk * kDocBytes && p) {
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
    return *d;
}

RankData::Term RankData::term(const QString& word) {
    Term t;
    sqlite3* h = m_db.handle();
    int rc = SQLITE_OK;
    if (!m_termQuery) {
        rc = sqlite3_prepare_v3(h, "SELECT docs, ranked FROM rank_term WHERE term = ?1", -1,
                                SQLITE_PREPARE_PERSISTENT, &m_termQuery, nullptr);
        if (rc != SQLITE_OK)
            fail(rc);
    }
    sqlite3_stmt* st = m_termQuery;
    const QByteArray utf8 = word.toUtf8();
    sqlite3_bind_text(st, 1, utf8.constData(), static_cast<int>(utf8.size()), SQLITE_STATIC);
    rc = sqlite3_step(st);
    qint64 offset = -1;
    if (rc == SQLITE_ROW) {
        t.docs = sqlite3_column_int64(st, 0);
        const int n = sqlite3_column_bytes(st, 1);
        const auto* p = static_cast<const unsigned char*>(sqlite3_column_blob(st, 1));
        rc = SQLITE_DONE;
        if (t.docs < 0 || (n != 0 && n != 8) || (n == 8 && !p)) {
            rc = SQLITE_CORRUPT;
        } else if (n == 8) {
            quint64 v = 0;
            for (int i = 0; i < 8; ++i)
                v |= quint64(p[i]) << (8 * i);
            offset = v > (quint64(1) << 40) ? -2 : static_cast<qint64>(v);
            if (offset < 0 || t.docs == 0 || t.docs > 524288)
                rc = SQLITE_CORRUPT;
        }
    }
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
    if (rc == SQLITE_DONE && offset >= 0)
        rc = readList(offset, packedBytes(t.docs), t.ranked);
    if (rc != SQLITE_DONE)
        fail(rc);
    return t;
}

int RankData::readList(qint64 offset, qint64 bytes, QByteArray& out) noexcept {
    if (!m_listQuery) {
        const int rc = sqlite3_prepare_v3(
            m_db.handle(), "SELECT piece, data FROM rank_list WHERE piece BETWEEN ?1 AND ?2", -1,
            SQLITE_PREPARE_PERSISTENT, &m_listQuery, nullptr);
        if (rc != SQLITE_OK)
            return rc;
    }
    const qint64 first = offset / kListPiece;
    const qint64 last = (offset + bytes - 1) / kListPiece;
    try {
        out = QByteArray(static_cast<qsizetype>(bytes), Qt::Uninitialized);
    } catch (const std::bad_alloc&) {
        return SQLITE_NOMEM;
    }
    sqlite3_bind_int64(m_listQuery, 1, first);
    sqlite3_bind_int64(m_listQuery, 2, last);
    qint64 expected = first;
    qint64 filled = 0;
    int rc;
    while ((rc = sqlite3_step(m_listQuery)) == SQLITE_ROW) {
        const qint64 piece = sqlite3_column_int64(m_listQuery, 0);
        const auto* p = static_cast<const char*>(sqlite3_column_blob(m_listQuery, 1));
        const qint64 n = sqlite3_column_bytes(m_listQuery, 1);
        // Every piece but the last of all is whole; this list's bytes lie in its range.
        const qint64 from = piece == first ? offset - first * kListPiece : 0;
        const qint64 take = std::min(bytes - filled, n - from);
        if (piece != expected || !p || (piece != last && n != kListPiece) || take <= 0) {
            rc = SQLITE_CORRUPT;
            break;
        }
        std::memcpy(out.data() + filled, p + from, static_cast<size_t>(take));
        filled += take;
        ++expected;
    }
    sqlite3_reset(m_listQuery);
    if (rc == SQLITE_DONE && filled != bytes)
        rc = SQLITE_CORRUPT;
    if (rc != SQLITE_DONE)
        out.clear();
    return rc;
}

qint64 RankData::termDocs(const QString& word) {
    int rc = SQLITE_OK;
    if (!m_docsQuery) {
        // The count comes before the list in the row: reading it leaves the list's
        // overflow pages unread.
        rc = sqlite3_prepare_v3(m_db.handle(), "SELECT docs FROM rank_term WHERE term = ?1", -1,
                                SQLITE_PREPARE_PERSISTENT, &m_docsQuery, nullptr);
        if (rc != SQLITE_OK)
            fail(rc);
    }
    const QByteArray utf8 = word.toUtf8();
    sqlite3_bind_text(m_docsQuery, 1, utf8.constData(), static_cast<int>(utf8.size()),
                      SQLITE_STATIC);
    qint64 docs = -1;
    rc = sqlite3_step(m_docsQuery);
    if (rc == SQLITE_ROW) {
        docs = sqlite3_column_int64(m_docsQuery, 0);
        rc = docs < 0 ? SQLITE_CORRUPT : SQLITE_DONE;
    }
    sqlite3_reset(m_docsQuery);
    sqlite3_clear_bindings(m_docsQuery);
    if (rc != SQLITE_DONE)
        fail(rc);
    return docs;
}

std::vector<RankHit> RankData::score(const QString& expression,
                                     const std::vector<qint64>& phraseHits) {
    std::vector<RankHit> hits;
    if (!m_scoreQuery) {
        const int rc =
            sqlite3_prepare_v3(m_db.handle(),
                               "SELECT rowid, talmora_rank(text_fts, ?2) FROM text_fts WHERE "
                               "text_fts MATCH ?1",
                               -1, SQLITE_PREPARE_PERSISTENT, &m_scoreQuery, nullptr);
        if (rc != SQLITE_OK)
            fail(rc);
    }
    RankQuery q;
    q.data = this;
    q.phraseHits = phraseHits;
    const QByteArray utf8 = expression.toUtf8();
    sqlite3_bind_text(m_scoreQuery, 1, utf8.constData(), static_cast<int>(utf8.size()),
                      SQLITE_STATIC);
    sqlite3_bind_pointer(m_scoreQuery, 2, &q, kPointerType, nullptr);
    int rc = SQLITE_OK;
    while ((rc = sqlite3_step(m_scoreQuery)) == SQLITE_ROW) {
        const qint32 id = static_cast<qint32>(sqlite3_column_int64(m_scoreQuery, 0));
        const double s = sqlite3_column_double(m_scoreQuery, 1);
        const RankedDoc* d = findDoc(id, rc); // read already by the score
        hits.push_back({s, d ? d->titleRank : 0u, id});
        if (!d)
            break;
    }
    const int stepRc = rc;
    sqlite3_reset(m_scoreQuery);
    sqlite3_clear_bindings(m_scoreQuery);
    if (stepRc != SQLITE_DONE)
        fail(stepRc);
    return hits;
}

std::shared_ptr<ListData> RankData::search(const SearchQuery& query, const QString& filter) {
    auto data = std::make_shared<ListData>();
    const QString expr = query.ftsExpression(filter);
    if (expr.isEmpty())
        return data;
    const QStringList groups = groupLetters(filter);
    const auto& terms = query.terms();
    auto oneWord = [](const SearchTerm& t) {
        // A word of two letters or more is never a group letter: no column filter, and
        // its rows are the index's documents of that word.
        return t.words.size() == 1 && !t.prefix && t.words[0].size() >= 2;
    };

    // A frequent word alone: its documents are kept in ranked order. The group phrases
    // of a filter add nothing to a score, so the order stays and the filter only drops.
    if (terms.size() == 1 && oneWord(terms[0]) &&
        (filter.trimmed().isEmpty() || !groups.isEmpty())) {
        const Term t = term(terms[0].words[0]);
        if (t.docs >= 0 && !t.ranked.isEmpty()) {
            quint32 mask = 0;
            for (const QString& g : groups)
                mask |= 1u << (g[0].unicode() - u'A');
            const qsizetype n = static_cast<qsizetype>(t.docs);
            data->entries.reserve(mask ? 0 : n);
            for (qsizetype i = 0; i < n; ++i) {
                const qint32 id = packedId(t.ranked, i);
                if (!mask || (doc(id).groups & mask))
                    data->entries.append({id, -1});
            }
            return data;
        }
    }

    std::vector<qint64> phraseHits;
    for (const auto& t : terms)
        phraseHits.push_back(oneWord(t) ? termDocs(t.words[0]) : -1);
    for (qsizetype i = 0; i < groups.size(); ++i)
        phraseHits.push_back(-2);
    std::vector<RankHit> hits = score(expr, phraseHits);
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
        m_rank = std::make_shared<RankData>(m_db);
    return *m_rank;
}

} // namespace outside
