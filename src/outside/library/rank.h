#pragma once
// Ranking of the full-text search: bm25 with the title weighted 5, equal scores in title
// order. The index is our own (wordindex.h): each word's postings give its documents and
// its counts in their title and body; the lengths, the title order and the group letters
// of the documents come from compact tables written with the base (rank_doc). The score
// is computed with the operations, in the order, of SQLite's bm25() over an index of
// SQLite's holding the same texts (title, body, group letter), so that every search gives
// the very same hits and order as such an index would.
#include "outside/library/basedata.h"
#include "outside/library/documentlist.h"
#include "outside/library/wordindex.h"

#include <QByteArray>
#include <QString>
#include <atomic>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace outside {

class PhraseCounter;
class SearchQuery;

// What the ranking knows of one document.
struct RankedDoc {
    quint32 length = 0;    // tokens of the row in the index, all columns
    quint32 titleRank = 0; // place in the order of (sort key, id)
    quint32 groups = 0;    // group letters, bit n = letter 'a' + n; and the topics held
    // The document holds its topic of kind k (0 text, 1 summary, 2 notes) when groups has
    // the bit kTopicBit << k: a topic row missing where it says so is damage, not a document
    // without that topic. A base written without them says nothing either way.
    static constexpr quint32 kTopicBit = 1u << 29;
    // bm25's length part, k1 * (1 - b + b * length / mean length), computed once per
    // document read (the same operations as in the score, so the same bits); NaN: not yet.
    mutable double norm = std::numeric_limits<double>::quiet_NaN();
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
// re-pointed.
class RankData {
public:
    // Documents of a chunk of rank_doc: ids chunk * kChunk .. chunk * kChunk + kChunk - 1.
    static constexpr qint32 kChunk = 1024;
    static constexpr int kDocBytes = 12;

    // base gives the topics' dictionary, for the phrases checked against the texts.
    RankData(sql::Database& db, BaseData* base);
    ~RankData();
    RankData(const RankData&) = delete;
    RankData& operator=(const RankData&) = delete;

    // The document's data; nullptr when it cannot be read (rc := SQLite's code).
    const RankedDoc* findDoc(qint32 id, int& rc) noexcept;
    // The same, raising 2002 (through the base's error handling) when it cannot be read.
    const RankedDoc& doc(qint32 id);
    // Whether the base wrote a topic of this kind for the document (RankedDoc::kTopicBit);
    // false for a document the ranking data lacks. Raises 2002 when it cannot be read.
    bool holdsTopic(qint32 id, int kind);

    // What the first search of a base pays once, paid ahead: the tokenizer, the statements,
    // the index's totals, the table of folds. Never raises: a base that cannot be read says
    // so at the search itself.
    void warmUp() noexcept;
    // The rest, for about sliceMs at a time so that the caller may answer its window
    // between two slices: the documents' ranking data read whole, the pages a search reads
    // (the words and their postings, the documents' rows) read into the connection's cache
    // until its room is full, then searches through every step of one, a slice each. False
    // once done (the search that meets a damaged page says so). Never raises; a search
    // between two slices finds what it would find without them.
    bool warmPages(int sliceMs) noexcept;

    // Documents holding the index's word (a token as the index cuts it), -1 when none.
    qint64 termDocs(const QString& word);

    // Every row matching the query under a group filter (see fullTextSearch), in id
    // order, with its score.
    std::vector<RankHit> score(const SearchQuery& query, const QString& filter);

    // The ranked documents of a query under a group filter; the list is ordered as it is
    // read, its Count exact at once.
    std::shared_ptr<ListData> search(const SearchQuery& query, const QString& filter);

    // Documents whose texts the searches read so far, to count their phrases: the work a
    // phrase costs.
    qint64 textsRead() const { return m_textsRead; }
    // The postings and the positions the searches decoded so far: the rest of that work.
    struct Decoded {
        qint64 postings = 0, positions = 0;
    };
    Decoded decoded() const { return m_decoded; }

private:
    // The slices of warmPages after its tables: the searches' words, each search, the room.
    bool warmSearchesAndRoom() noexcept;
    // The first word of between atLeast and atMost documents among the first blocks of
    // words, empty when none is.
    QString wordOfDocs(qint64 atLeast, qint64 atMost);
    struct StoredList;
    struct TermRows;
    struct TextToCheck;
    struct TextReader;
    int loadChunk(qint32 chunk) noexcept;
    // bytes of the postings' stream from offset (SQLITE_DONE when read whole).
    int readList(qint64 offset, qint64 bytes, QByteArray& out) noexcept;
    // The words of the index from term on, in byte order, while visit says so: term alone,
    // or every word it begins when a prefix. A block of words not the writer's raises.
    void visitWords(const std::string& term, bool prefix,
                    const std::function<bool(const WordEntry&)>& visit);
    // A word's list: its postings read, its positions when they are in its block.
    void readStored(const WordEntry& word, StoredList& out);
    // Its positions, read when they lie in the pieces.
    void readPositions(StoredList& list);
    // A list read at some documents (ascending) by decodePostingsOf: its last document must
    // be one of the base.
    void decodeAt(std::string_view postings, qint64 docs, const std::vector<qint32>& wanted,
                  std::vector<Posting>& out);
    bool wordRows(const std::string& term, bool prefix, TermRows& out);
    // A word's number of documents and its list as stored, its postings not read yet.
    bool wordPostings(const std::string& term, TermRows& out);
    void readPacked(const std::vector<TermRows*>& rows);
    struct PhraseWork;
    bool phraseWords(PhraseWork& phrase);
    void phrasePositions(PhraseWork& phrase, quint32 index, const std::vector<qint32>& survivors,
                         TermRows& out, std::vector<TextToCheck>& texts);
    bool countPhrases(std::vector<std::unique_ptr<PhraseWork>>& phrases,
                      std::vector<TermRows>& rows, const std::vector<std::vector<Posting>*>& lists,
                      quint32 mask);
    // The phrases' instances in the documents' texts (those of the columns each asks), each
    // text read once and counted for every phrase that asks it, on every core.
    void checkTexts(const std::vector<PhraseWork*>& phrases, std::vector<TextToCheck>& docs);
    // Readers for up to n threads at once (at least the base's connection's); how many.
    size_t textReaders(size_t n);
    // One document's texts read on reader and counted; SQLITE_OK, SQLite's code of a failing
    // read, SQLITE_CORRUPT for a text that does not unpack, kDeferText for a topic whose
    // dictionary is not known yet when resolve is false (else it is found in the base).
    static constexpr int kDeferText = -1;
    int checkText(TextReader& reader, TextToCheck& doc, const std::vector<PhraseWork*>& phrases,
                  std::vector<PhraseCounter>& counters, bool resolve);
    const WordCutter& cutter();
    void loadTotals();
    [[noreturn]] void fail(int rc);

    sql::Database& m_db;
    BaseData* m_base = nullptr;
    std::optional<quint32> m_seed; // the base's, which its checksums start from
    sqlite3_stmt* m_chunkQuery = nullptr;
    sqlite3_stmt* m_wordQuery = nullptr;
    sqlite3_stmt* m_rangeQuery = nullptr;
    sqlite3_stmt* m_listQuery = nullptr;
    sqlite3_stmt* m_warmQuery = nullptr;
    std::unique_ptr<WordCutter> m_cutter;
    // The module of the cutters that check the texts, one for each thread.
    std::shared_ptr<const WordCutter::Module> m_cutterModule;
    // The texts' readers: the first on the base's connection, the others on connections of
    // their own to the same file, opened as a search first needs them.
    std::vector<std::unique_ptr<TextReader>> m_textReaders;
    std::atomic<qint64> m_textsRead{0};
    Decoded m_decoded;
    bool m_moreReadersRefused = false; // no more are opened: they failed, or the file changed
    // The topics' dictionaries met so far: read by every reader, added to between searches.
    std::vector<std::shared_ptr<const PackDictionary>> m_textDictionaries;
    std::vector<std::vector<RankedDoc>> m_chunks; // empty: not read yet
    qint64 m_rows = -1; // the index's rows and their tokens (bm25's N and mean length)
    qint64 m_tokens = 0;
    qint64 m_blocks = 0; // text_word's rows, numbered 0 to m_blocks - 1
    sqlite3_stmt* m_blockQuery = nullptr;
    // Where warmPages is: the table (-1: not begun) and the last key read in it.
    int m_warmTable = -1;
    qint64 m_warmId = -1;
    // After the tables: the searches that warm every step of one, and how many have run
    // (-1: their words not chosen yet).
    QStringList m_warmSearches;
    qsizetype m_warmSearchesDone = -1;
};

// Group letters of a filter such as "E;M;P;": single letters A..Z, each once.
QStringList groupLetters(const QString& filter);

} // namespace outside
