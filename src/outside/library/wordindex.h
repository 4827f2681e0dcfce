#pragma once
// The full-text index of a base, kept in ordinary tables (text_word, text_posting): for
// each word of the indexed texts, its number of documents and its postings, that is the
// documents holding it with its counts in their body and title. The positions of the
// words are kept beside it, for phrases (wordpositions.h).
//
// The words are cut and folded by SQLite's own unicode61 tokenizer (remove_diacritics 2)
// over the folded text, the writer's and the search's alike, so that a word of the index
// is exactly the token an index of SQLite's would hold.
#include <QByteArray>
#include <QString>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace outside {

namespace sql {
class Database;
} // namespace sql

// SQLite's unicode61 tokenizer as the index configures it. Found once through a
// connection; each WordCutter made from it is used by one thread at a time.
class WordCutter {
public:
    struct Module;
    // The tokenizer module of the connection; nullptr when it has none (no FTS5).
    static std::shared_ptr<const Module> find(sqlite3* db);

    explicit WordCutter(std::shared_ptr<const Module> module);
    ~WordCutter();
    WordCutter(const WordCutter&) = delete;
    WordCutter& operator=(const WordCutter&) = delete;
    bool valid() const { return m_tokenizer != nullptr; }

    // Every token of the UTF-8 text, in order; the view is valid during the call only.
    void cut(std::string_view utf8, const std::function<void(std::string_view)>& visit) const;
    std::vector<std::string> tokens(const QString& text) const;

private:
    std::shared_ptr<const Module> m_module;
    void* m_tokenizer = nullptr;
};

// One document of a word's postings.
struct Posting {
    qint32 doc = 0;
    quint32 body = 0;  // occurrences in the body
    quint32 title = 0; // occurrences in the title
};

// A word's postings, in document order, bit-packed: a byte giving the Rice parameter k,
// then per block of kSkipEvery postings (the last shorter) its counts, then per document
// the id's gap to the previous one (the first counts from -1) less one in Rice code. Most
// postings are of one occurrence in the body and none in the title, and the titles hold
// few words, so a block's counts tell only the others, by place: first the number of
// postings whose title holds the word plus one in Elias gamma code, then per posting its
// place, its title's count and its body's plus one; then a number in gamma code: 1 when no
// other posting is of more than one occurrence in the body, 2 when every posting not of the
// title gives its body's count in gamma code after its gap (blocks where they are over a
// quarter), n + 2 for n of them listed here, each with its place and its body's count less
// one. A place is the gap to the one before in its list (the first counts from -1) less
// one, in Rice code of parameter floor(log2((length - n) / n)) for n places among the
// block's length (0 below 1); counts are in gamma code. Bits follow each other from the
// lowest bit of each byte.
QByteArray encodePostings(const std::vector<Posting>& postings);
// A list longer than kSkipEvery postings has the bit 0x80 of its first byte set and, before
// its first block, a table telling where each block after the first begins: the table's
// length in bytes (varint), then per block after the first the gap of the id before the
// block and of its first bit (counted from the first block's), each from the previous
// block's (varints). A search for the documents of a rarer word decodes only the blocks
// that can hold them.
constexpr qint64 kSkipEvery = 128;
// Appends the docs postings of bytes to out; false when they do not read as such.
bool decodePostings(const char* bytes, qsizetype size, qint64 docs, std::vector<Posting>& out);
// Appends to out the postings of bytes whose documents are among wanted (ascending ids),
// decoding only the blocks that can hold them, and the last one to the list's end; false
// when they do not read as such.
bool decodePostingsOf(const char* bytes, qsizetype size, qint64 docs,
                      const std::vector<qint32>& wanted, std::vector<Posting>& out);

// The tables: a word's postings up to kInlineBytes stay in its row of text_word; longer
// ones lie end to end in text_posting, cut in pieces of kPieceBytes (a piece's row, with
// its checksum, is the largest record a page of 4,096 bytes keeps whole), the row giving
// where they start and how long they are: offset * 2^32 + bytes. Every row and every piece
// carries the checksum (checksum.h) of what it holds, checked when it is read, started from
// the base's own value (seed) and the piece's number, so that it names its base and piece.
constexpr qsizetype kInlineBytes = 96;
constexpr qsizetype kPieceBytes = 4052;

// The checksum of a row of the index: from checksumStart(seed, -1), its word, then its
// numbers, each in 8 bytes little-endian, then its bytes.
quint32 indexRowChecksum(quint32 seed, std::string_view term, std::initializer_list<qint64> numbers,
                         std::string_view bytes = {});

// A row of text_word as a statement reads it: its columns term, docs, postings and sum, in
// that order.
struct WordRow {
    qint64 docs = 0;
    std::string_view list; // the postings held in the row (valid while the statement stays)
    qint64 where = -1;     // else where they lie in text_posting
};
// False when the row is not one the writer wrote: its checksum is not its own (seed: the
// base's), its count of documents is not one a list can hold, or its list is not where its
// size puts it (in the row up to kInlineBytes, in the pieces past it).
bool readWordRow(sqlite3_stmt* st, quint32 seed, WordRow& out) noexcept;

// Lists laid end to end in a table of pieces (piece, data, sum) of kPieceBytes, each piece
// inserted as soon as it is full, with its checksum (keyedChecksum of its number).
class PieceWriter {
public:
    // insertSql: the statement inserting ?1 piece, ?2 data, ?3 sum; seed: the base's.
    PieceWriter(sql::Database& db, const char* insertSql, quint32 seed);
    ~PieceWriter();
    // Where the bytes start: their offset from the first piece's first byte.
    qint64 append(const char* bytes, qsizetype size);
    // The last piece, however short.
    void finish();

private:
    struct Data;
    std::unique_ptr<Data> d;
};

// The writer's side: postings gathered document after document, for the words of one
// shard (the words are shared among shards by a hash that does not depend on the
// threads, each shard filled in document order by one thread at a time). Each word keeps a
// byte stream to which every document holding it appends its gap and its counts. Past a
// budget of bytes, the streams gathered so far are written as a run, sorted by word, to the
// shard's spill file and memory starts again; write() merges the runs. The spill file is
// removed with the shard, whether the base was written or not. The positions of a word
// (wordpositions.h), when given, ride in its stream from its kPositionStart-th document
// on: an encyclopedia's are several times the budget, and only those of the words of
// enough documents are kept in the end, which is known only once every document was met.
class PostingShard {
public:
    PostingShard(); // everything kept in memory
    PostingShard(const QString& spillPath, size_t budgetBytes);
    ~PostingShard();
    PostingShard(PostingShard&&) noexcept;
    PostingShard& operator=(PostingShard&&) noexcept;
    // The same hash for a word whatever the machine and the run.
    static quint32 hashOf(std::string_view term);
    static int shardOf(std::string_view term, int shards);
    // Documents must come in increasing order for a given term. hash = hashOf(term),
    // computed once by the caller.
    void add(std::string_view term, qint32 doc, quint32 body, quint32 title);
    void add(std::string_view term, quint32 hash, qint32 doc, quint32 body, quint32 title);
    // With the word's positions in the document: its title ones then its body ones,
    // increasing in each; length: the document's tokens. A word's positions are given for
    // every document of it or for none.
    void add(std::string_view term, quint32 hash, qint32 doc, quint32 body, quint32 title,
             const quint32* positions, quint32 length);

    // Writes text_word and text_posting from every shard, the words in byte order, and
    // text_position and text_position_piece for the words of at least positionDocs
    // documents whose positions were given; the postings and positions are packed on
    // `threads` threads, their checksums started from seed. The shards are emptied.
    static void write(sql::Database& db, std::vector<PostingShard>& shards, int threads,
                      qint64 positionDocs, quint32 seed);

private:
    struct Data;
    std::unique_ptr<Data> d;
};

} // namespace outside
