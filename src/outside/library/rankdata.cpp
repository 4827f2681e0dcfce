#include "outside/library/rankdata.h"

#include "outside/library/parallelfor.h"
#include "outside/library/rank.h"
#include "outside/library/sqlite.h"

#include <QHash>
#include <algorithm>
#include <atomic>
#include <utility>
#include <vector>

namespace outside {

namespace {

// A varint of the index's own tables (big-endian groups of 7 bits, a 9th byte of 8).
quint64 readVarint(const unsigned char*& p, const unsigned char* end) {
    quint64 v = 0;
    for (int i = 0; i < 8 && p < end; ++i) {
        const unsigned char c = *p++;
        v = (v << 7) | (c & 0x7F);
        if (!(c & 0x80))
            return v;
    }
    if (p < end)
        v = (v << 8) | *p++;
    return v;
}

void putU32(QByteArray& out, qsizetype at, quint32 v) {
    for (int i = 0; i < 4; ++i)
        out[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

} // namespace

void writeRankData(sql::Database& db, const QString& path, int threads) {
    QHash<qint32, RankedDoc> docs;
    qint64 rows = 0;
    {
        // Tokens of each row in all columns: what the index's own bm25 reads per match.
        auto st = db.prepare("SELECT id, sz FROM text_fts_docsize");
        while (st.step()) {
            const QByteArray sz = st.blob(1);
            const auto* p = reinterpret_cast<const unsigned char*>(sz.constData());
            const auto* end = p + sz.size();
            quint64 total = 0;
            while (p < end)
                total += readVarint(p, end);
            docs[static_cast<qint32>(st.int64(0))].length = static_cast<quint32>(total);
            ++rows;
        }
    }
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
    {
        auto st = db.prepare("SELECT rowid FROM text_fts WHERE text_fts MATCH ?1");
        for (char letter = 'a'; letter <= 'z'; ++letter) {
            st.bind(1, QStringLiteral("grp : \"%1\"").arg(QLatin1Char(letter)));
            while (st.step())
                docs[static_cast<qint32>(st.int64(0))].groups |= 1u << (letter - 'a');
            st.reset();
        }
    }
    {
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

    // Each word's number of rows; the frequent words' rows ranked by the search's own code.
    std::vector<std::pair<QString, qint64>> terms;
    {
        db.execScript(
            "CREATE VIRTUAL TABLE temp.talmora_rank_vocab USING fts5vocab(main, text_fts, row);");
        auto st = db.prepare("SELECT term, doc FROM temp.talmora_rank_vocab");
        while (st.step()) {
            QString term = st.text(0);
            if (term.size() >= 2)
                terms.emplace_back(std::move(term), st.int64(1));
        }
        st = sql::Statement();
        db.execScript("DROP TABLE temp.talmora_rank_vocab;");
    }
    // The frequent words' lists are ranked on every thread, each reading the file as committed
    // through a connection of its own: the writer's connection waits, its file unchanged,
    // until all are made, then writes them in term order.
    std::vector<size_t> frequent;
    for (size_t i = 0; i < terms.size(); ++i)
        if (terms[i].second >= RankData::kFrequentMin &&
            terms[i].second * RankData::kFrequentShare >= rows)
            frequent.push_back(i);
    std::vector<QByteArray> lists(frequent.size());
    db.execScript("COMMIT");
    {
        // A few dozen lists a thread at least: a small base ranks its lists on one.
        const int lanes =
            std::max(1, std::min(threads, static_cast<int>(frequent.size() / 32)));
        std::atomic<size_t> next{0};
        parallelFor(lanes, lanes, [&](int) {
            sql::Database reader;
            reader.open(path, sql::Database::Access::Immutable,
                        [&db](int code, const QString& message) { db.raise(code, message); });
            RankData rank(reader);
            for (size_t k = next++; k < frequent.size(); k = next++) {
                const auto& [term, count] = terms[frequent[k]];
                QString quoted = term;
                quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
                std::vector<RankHit> hits =
                    rank.score(QStringLiteral("(\"") + quoted + QStringLiteral("\")"), {count});
                std::sort(hits.begin(), hits.end(), rankedBefore);
                std::vector<qint32> ids;
                ids.reserve(hits.size());
                for (const RankHit& h : hits)
                    ids.push_back(h.id);
                lists[k] = packIds(ids);
            }
        });
    }
    db.execScript("BEGIN");
    auto insert = db.prepare("INSERT INTO rank_term(term, docs, ranked) VALUES (?1, ?2, ?3)");
    auto insertPiece = db.prepare("INSERT INTO rank_list(piece, data) VALUES (?1, ?2)");
    // The lists end to end, written a piece at a time as they fill.
    QByteArray pending;
    qint64 written = 0; // pieces
    auto flushPieces = [&](bool all) {
        qsizetype at = 0;
        while (pending.size() - at >= RankData::kListPiece || (all && at < pending.size())) {
            const qsizetype n = std::min<qsizetype>(RankData::kListPiece, pending.size() - at);
            insertPiece.bind(1, written++).bindBlob(2, pending.mid(at, n));
            insertPiece.exec();
            at += n;
        }
        pending.remove(0, at);
    };
    size_t nextFrequent = 0;
    for (size_t i = 0; i < terms.size(); ++i) {
        const auto& [term, count] = terms[i];
        insert.bind(1, term).bind(2, count);
        if (nextFrequent < frequent.size() && frequent[nextFrequent] == i) {
            const quint64 offset =
                static_cast<quint64>(written) * RankData::kListPiece + pending.size();
            QByteArray where(8, '\0');
            for (int b = 0; b < 8; ++b)
                where[b] = static_cast<char>((offset >> (8 * b)) & 0xFF);
            insert.bindBlob(3, where);
            pending += std::exchange(lists[nextFrequent++], QByteArray());
            flushPieces(false);
        } else {
            insert.bindNull(3);
        }
        insert.exec();
    }
    flushPieces(true);
}

} // namespace outside
