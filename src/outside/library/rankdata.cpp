#include "outside/library/rankdata.h"

#include "outside/library/sqlite.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace outside {

namespace {

void putU32(QByteArray& out, qsizetype at, quint32 v) {
    for (int i = 0; i < 4; ++i)
        out[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

} // namespace

void writeRankData(sql::Database& db, QHash<qint32, RankedDoc> docs) {
    {
        // Title order: the documents' sort keys compared as the lists compare them.
        std::vector<std::pair<QString, qint32>> keys;
        auto st = db.prepare("SELECT id, sort_key FROM document");
        while (st.step())
            keys.emplace_back(st.text(1), static_cast<qint32>(st.int64(0)));
        std::sort(keys.begin(), keys.end());
        for (size_t i = 0; i < keys.size(); ++i)
            docs[keys[i].second].titleRank = static_cast<quint32>(i);
    }
    // bm25's mean row length: the rows and their tokens, as SQLite's index counts them.
    qint64 tokens = 0;
    for (const RankedDoc& d : docs)
        tokens += d.length;
    auto meta = db.prepare("INSERT OR REPLACE INTO meta(key, value) VALUES (?1, ?2)");
    meta.bind(1, QStringLiteral("text_rows")).bind(2, QString::number(docs.size())).exec();
    meta.reset();
    meta.bind(1, QStringLiteral("text_tokens")).bind(2, QString::number(tokens)).exec();

    QHash<qint32, QByteArray> chunks;
    for (auto it = docs.cbegin(); it != docs.cend(); ++it) {
        const qint32 chunk = it.key() / RankData::kChunk;
        QByteArray& data = chunks[chunk];
        if (data.isEmpty())
            data = QByteArray(RankData::kChunk * RankData::kDocBytes, '\0');
        const qsizetype at = (it.key() % RankData::kChunk) * RankData::kDocBytes;
        putU32(data, at, it->length);
        putU32(data, at + 4, it->titleRank);
        putU32(data, at + 8, it->groups);
    }
    QList<qint32> order = chunks.keys();
    std::sort(order.begin(), order.end());
    auto insert = db.prepare("INSERT INTO rank_doc(chunk, data) VALUES (?1, ?2)");
    for (qint32 chunk : order) {
        insert.bind(1, chunk).bindBlob(2, chunks.value(chunk));
        insert.exec();
    }
}

} // namespace outside
