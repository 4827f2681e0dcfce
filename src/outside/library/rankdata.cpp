/*
 * Writes the ranking tables that a base carries beside its full-text index, with the checksums
 * that guard them. writeRankData first gives each document its title rank from the sorted (sort
 * key, id) pairs. It then sums the lengths for the totals, counts text_word's rows and writes the
 * totals through writeRankTotals. Last, it packs the documents into chunks of kChunk records of
 * kDocBytes bytes each and inserts them in ascending chunk order. Each checksum starts from
 * checksumStart(seed, …): the totals from -1, each chunk from its own number.
 */
#include "outside/library/rankdata.h"

#include "outside/library/checksum.h"
#include "outside/library/sqlite.h"

#include <QtEndian>

#include <algorithm>
#include <utility>
#include <vector>

namespace outside {

namespace {

// Writes v little-endian into the four bytes from at; the array must already hold them, since
// nothing here grows it.
void putU32(QByteArray& out, qsizetype at, quint32 v) {
    for (int i = 0; i < 4; ++i)
        out[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

} // namespace

quint32 rankChunkChecksum(quint32 seed, qint32 chunk, const void* data) {
    return checksum(data, static_cast<size_t>(RankData::kChunk) * RankData::kDocBytes,
                    checksumStart(seed, chunk));
}

// The numbers go in as 8 little-endian bytes each, in the order rows, tokens, blocks, so any check
// must recompute them in that same order.
quint32 rankTotalsChecksum(quint32 seed, qint64 rows, qint64 tokens, qint64 blocks) {
    quint32 sum = checksumStart(seed, -1);
    for (const qint64 n : {rows, tokens, blocks}) {
        char le[8];
        qToLittleEndian<qint64>(n, le);
        sum = checksum(le, sizeof le, sum);
    }
    return sum;
}

void writeRankTotals(sql::Database& db, qint64 rows, qint64 tokens, qint64 blocks, quint32 seed) {
    auto meta = db.prepare("INSERT OR REPLACE INTO meta(key, value) VALUES (?1, ?2)");
    const std::pair<const char*, qint64> values[] = {
        {"text_rows", rows},
        {"text_tokens", tokens},
        {"text_blocks", blocks},
        {"text_sum", storedChecksum(rankTotalsChecksum(seed, rows, tokens, blocks))}};
    // One statement serves every key: reset after each exec lets the next bind and exec run it
    // afresh.
    for (const auto& [key, value] : values) {
        meta.bind(1, QString::fromLatin1(key)).bind(2, QString::number(value)).exec();
        meta.reset();
    }
}

// docs[...] below inserts a default record for any document id missing from docs, so such a
// document gets length 0, groups 0 and its title rank.
void writeRankData(sql::Database& db, QHash<qint32, RankedDoc> docs, quint32 seed) {
    {
        // Title order: the documents' sort keys compared as the lists compare them.
        std::vector<std::pair<QString, qint32>> keys;
        auto st = db.prepare("SELECT id, sort_key FROM document");
        while (st.step())
            keys.emplace_back(st.text(1), static_cast<qint32>(st.int64(0)));
        // The pairs sort by sort key, then by id: ("b", 3) and ("a", 7) give id 7 rank 0 and id 3
        // rank 1.
        std::sort(keys.begin(), keys.end());
        for (size_t i = 0; i < keys.size(); ++i)
            docs[keys[i].second].titleRank = static_cast<quint32>(i);
    }
    // bm25's mean row length: the rows and their tokens, as SQLite's index counts them.
    qint64 tokens = 0;
    for (const RankedDoc& d : docs)
        tokens += d.length;
    // The blocks of words are counted too: a row of text_word gone leaves no sum to fail,
    // only a number missing from their run.
    qint64 blocks = 0;
    {
        auto st = db.prepare("SELECT count(*) FROM text_word");
        if (st.step())
            blocks = st.int64(0);
    }
    // rows is docs.size() after the title ranks, so documents added there count among bm25's N.
    writeRankTotals(db, static_cast<qint64>(docs.size()), tokens, blocks, seed);

    QHash<qint32, QByteArray> chunks;
    for (auto it = docs.cbegin(); it != docs.cend(); ++it) {
        // For id 2050: chunk 2050 / 1024 = 2, record at (2050 % 1024) * 12 = 24.
        const qint32 chunk = it.key() / RankData::kChunk;
        QByteArray& data = chunks[chunk];
        // A chunk is created zeroed on its first document, so ids with no document read as
        // all-zero records.
        if (data.isEmpty())
            data = QByteArray(RankData::kChunk * RankData::kDocBytes, '\0');
        const qsizetype at = (it.key() % RankData::kChunk) * RankData::kDocBytes;
        putU32(data, at, it->length);
        putU32(data, at + 4, it->titleRank);
        putU32(data, at + 8, it->groups);
    }
    QList<qint32> order = chunks.keys();
    std::sort(order.begin(), order.end());
    auto insert = db.prepare("INSERT INTO rank_doc(chunk, data, sum) VALUES (?1, ?2, ?3)");
    for (qint32 chunk : order) {
        const QByteArray data = chunks.value(chunk);
        insert.bind(1, chunk).bindBlob(2, data).bind(
            3, storedChecksum(rankChunkChecksum(seed, chunk, data.constData())));
        insert.exec();
    }
}

} // namespace outside
