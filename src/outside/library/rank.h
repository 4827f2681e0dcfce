#pragma once
// Ranking of the full-text search: bm25 with the title weighted 5, equal scores in title
// order. SQLite's own bm25() reads each matching row's length from the index, which makes
// a word found in most articles slow; here the lengths, the title order and the group
// letters of the documents come from compact tables written with the base (rank_doc),
// each word's number of documents from rank_term, and the words found in many documents
// keep their documents already in ranked order, so that such a search reads one list.
// The score is computed with the same operations, in the same order, as SQLite's bm25(),
// so that every search gives the very same order as before.
#include "outside/library/basedata.h"
#include "outside/library/documentlist.h"

#include <QByteArray>
#include <QString>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace outside {

class SearchQuery;

// What the ranking knows of one document.
struct RankedDoc {
    quint32 length = 0;    // tokens of the row in the index, all columns
    quint32 titleRank = 0; // place in the order of (sort key, id)
    quint32 groups = 0;    // group letters, bit n = letter 'a' + n
};

// One matching row with what orders it.
struct RankHit {
    double score = 0;
    quint32 titleRank = 0;
    qint32 id = 0;
};

inline bool rankedBefore(const RankHit& a, const RankHit& b) {
    return a.score != b.score ? a.score < b.score : a.titleRank < b.titleRank;
}

// The ranking data of one open base, read as it is needed and kept until the base is
// re-pointed. Registers its scoring function on the connection it is given.
class RankData {
public:
    // Documents of a chunk of rank_doc: ids chunk * kChunk .. chunk * kChunk + kChunk - 1.
    static constexpr qint32 kChunk = 1024;
    static constexpr int kDocBytes = 12;
    // A word whose list of documents is kept in ranked order is in at least this share
    // of the rows (1/kFrequentShare) and in at least kFrequentMin of them.
    static constexpr qint64 kFrequentShare = 100;
    static constexpr qint64 kFrequentMin = 2;
    // The frequent words' lists lie end to end in rank_list, in pieces of this many bytes:
    // a piece's row is the largest record a page of 4,096 bytes keeps whole (4,061 bytes),
    // where one list a row left half of its last overflow page empty.
    static constexpr qsizetype kListPiece = 4057;

    explicit RankData(sql::Database& db);
    ~RankData();
    RankData(const RankData&) = delete;
    RankData& operator=(const RankData&) = delete;

    // The document's data; nullptr when it cannot be read (rc := SQLite's code). Called
    // from inside SQLite, so it never throws.
    const RankedDoc* findDoc(qint32 id, int& rc) noexcept;
    // The same, raising 2002 (through the base's error handling) when it cannot be read.
    const RankedDoc& doc(qint32 id);

    // A word of the index: its number of documents (-1 when not a word of at least two
    // letters of the index) and, for a frequent word, its documents in ranked order.
    struct Term {
        qint64 docs = -1;
        QByteArray ranked; // packIds of the ids; empty: not kept
    };
    Term term(const QString& word);
    // The same number of documents alone: the list, when there is one, is not read.
    qint64 termDocs(const QString& word);

    // Every row matching the index expression with its score; phraseHits gives, per
    // phrase of the expression, its number of rows when known (-1: counted as bm25()
    // counts them, -2: a group phrase, whose column weighs nothing).
    std::vector<RankHit> score(const QString& expression, const std::vector<qint64>& phraseHits);

    // The ranked documents of a query under a group filter (see fullTextSearch); the
    // list is ordered as it is read, its Count exact at once.
    std::shared_ptr<ListData> search(const SearchQuery& query, const QString& filter);

private:
    int loadChunk(qint32 chunk) noexcept;
    // bytes of the lists' stream from offset (SQLITE_DONE when read whole).
    int readList(qint64 offset, qint64 bytes, QByteArray& out) noexcept;
    [[noreturn]] void fail(int rc);

    sql::Database& m_db;
    sqlite3_stmt* m_chunkQuery = nullptr;
    sqlite3_stmt* m_scoreQuery = nullptr;
    sqlite3_stmt* m_termQuery = nullptr;
    sqlite3_stmt* m_docsQuery = nullptr;
    sqlite3_stmt* m_listQuery = nullptr;
    std::vector<std::vector<RankedDoc>> m_chunks; // empty: not read yet
};

// Ids packed 19 bits each, the bits of each id from the lowest, end to end from the lowest
// bit of the first byte: every document id fits (0 .. 524287), and the frequent words'
// lists, a fifth of a large base at 3 bytes an id, take a fifth less.
constexpr int kIdBits = 19;
constexpr qsizetype packedBytes(qint64 ids) {
    return static_cast<qsizetype>((ids * kIdBits + 7) / 8);
}
QByteArray packIds(const std::vector<qint32>& ids);
qint32 packedId(const QByteArray& packed, qsizetype index);

// Group letters of a filter such as "E;M;P;": single letters A..Z, each once.
QStringList groupLetters(const QString& filter);

} // namespace outside
