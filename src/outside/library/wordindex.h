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
#include <algorithm>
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
// lowest bit of each byte, the last byte padded with one bits (bitcode.h).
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
// What a list read at some documents read of it.
struct PartRead {
    qint32 lastDoc = -1; // the list's last document, read as its end is; -1: nothing read
    qint64 postings = 0; // the postings decoded
};
// Appends to out the postings of bytes whose documents are among wanted (ascending ids),
// decoding only the blocks that can hold them, and the last one to the list's end; false
// when they do not read as such. Nothing wanted, nothing is read.
bool decodePostingsOf(const char* bytes, qsizetype size, qint64 docs,
                      const std::vector<qint32>& wanted, std::vector<Posting>& out,
                      PartRead* read = nullptr);

// The first of [first, last) (ascending) not below value, as std::lower_bound, probing 1, 2,
// 4... places on first: one near first is found in a few comparisons. less: a < b.
template <typename It, typename T, typename Less = std::less<>>
It gallop(It first, It last, const T& value, Less less = {}) {
    const auto n = last - first;
    if (n == 0 || !less(*first, value))
        return first;
    decltype(last - first) bound = 1;
    while (bound < n && less(first[bound], value))
        bound *= 2;
    return std::lower_bound(first + bound / 2 + 1, first + std::min(bound, n), value, less);
}

// A word's postings read one after the other, a block of them passed over where no
// document asked can be: what decodePostingsOf and the positions' cursor read them with.
class PostingCursor {
public:
    PostingCursor();
    ~PostingCursor();
    PostingCursor(PostingCursor&&) noexcept;
    PostingCursor& operator=(PostingCursor&&) noexcept;
    // The list of bytes (kept by the caller while the cursor reads it) of docs postings;
    // false when its head does not read as such.
    bool open(const char* bytes, qsizetype size, qint64 docs);
    // Where doc can only lie in a block past the next posting's, goes to that block's first
    // posting and gives the block's number; else 0, the reading going on where it is.
    qint64 skipTo(qint32 doc);
    // The next posting, at index() below docs(); false when the bits do not read as one.
    bool next(Posting& p);
    qint64 index() const;
    qint64 docs() const;
    // Every posting read, and the bytes end with the last one (padded).
    bool atEnd();
    // The postings decoded so far.
    qint64 decoded() const;

private:
    struct Data;
    std::unique_ptr<Data> d;
};

// The index's words, in byte order, several to a row of text_word (block, first, words,
// sum): a row of a few bytes costs SQLite as much again in its key, record header and cell
// pointer, and a word shares most of its letters with the one before. A block of about
// kWordBlockBytes is numbered in the words' order and found by its first word (an index of
// text_word). It begins with where its words' long lists
// begin in text_posting's stream and the bytes of their postings (varints): in the stream,
// the block's lists' postings come first, end to end in the order of the words, then their
// positions, so that a prefix's postings lie together and are read without its positions.
// Then each word:
//   the bytes it shares with the word before (varint; 0 for the block's first), the length
//   of the rest (varint) and the rest; its number of documents (varint); its postings' bytes
//   * 4 + 2 when its list lies in text_posting + 1 when its positions follow them (varint);
//   then its positions' bytes (varint) when they do; then, when its list is in the block,
//   its postings and its positions.
// A list (postings and positions) of up to kInlineBytes stays in its block; longer ones lie
// in text_posting, cut in pieces of kPieceBytes (a piece's row, with its checksum, is the
// largest record a page of 4,096 bytes keeps whole). Every block and every piece carries
// the checksum (checksum.h) of what it holds, checked when it is read, started from the
// base's own value (seed) and the piece's number or the block's first word, so that it
// names its base and its place.
constexpr qsizetype kInlineBytes = 96;
constexpr qsizetype kPieceBytes = 4052;
// A block is cut before the word that would take it, with its first word, past this many
// bytes: SQLite keeps a row of up to 4,061 bytes (record header and sum included) in a page
// of 4,096, one block to a page.
constexpr qsizetype kWordBlockBytes = 4032;

// The checksum of a row of the index: from checksumStart(seed, -1), its word, then its
// numbers, each in 8 bytes little-endian, then its bytes.
quint32 indexRowChecksum(quint32 seed, std::string_view term, std::initializer_list<qint64> numbers,
                         std::string_view bytes = {});
// The checksum of a block of words: indexRowChecksum of its first word and its bytes.
inline quint32 wordBlockChecksum(quint32 seed, std::string_view first, std::string_view block) {
    return indexRowChecksum(seed, first, {}, block);
}

// A word of a block and its list.
struct WordEntry {
    std::string_view term; // valid until the reader's next word
    qint64 docs = 0;
    qint64 postingsBytes = 0, positionsBytes = 0; // positionsBytes 0: none kept
    // Where its postings and its positions start in text_posting's stream; -1: in the block.
    qint64 offset = -1, positionsOffset = -1;
    std::string_view postings, positions; // in the block: the list itself
};

// Reads a block of words word by word.
class WordBlockReader {
public:
    // block: the row's words, first: its key.
    WordBlockReader(std::string_view first, std::string_view block);
    // The next word; false at the block's end or where it is damaged: a word not after the
    // one before (the first not the block's key), a word of no documents or of more than a
    // base holds, a list not where its size puts it or past the block's end, long lists
    // whose postings do not add up to what the block says.
    bool next();
    bool damaged() const { return m_damaged; }
    const WordEntry& word() const { return m_word; }

private:
    bool fail() {
        m_damaged = true;
        m_at = m_end;
        return false;
    }
    std::string_view m_first;
    const char* m_at;
    const char* m_end;
    std::string m_term;
    WordEntry m_word;
    quint64 m_postings = 0, m_positions = 0; // where the next long list's parts start
    quint64 m_postingsEnd = 0;               // where the block's postings end
    bool m_damaged = false;
    bool m_started = false;
};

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

// Writes text_word's blocks from words given in byte order, and their long lists into
// text_posting's pieces, each with its checksum (seed: the base's).
class WordTableWriter {
public:
    WordTableWriter(sql::Database& db, quint32 seed);
    ~WordTableWriter();
    // A word's postings (encodePostings) and positions (encodePositions; empty: none kept).
    void add(std::string_view term, qint64 docs, std::string_view postings,
             std::string_view positions);
    // The last block and piece.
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
// (wordpositions.h), when given, ride in its stream: an encyclopedia's are several times
// the budget, and only those of the words of enough documents are kept in the end, which
// is known only once every document was met.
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

    // Writes text_word and text_posting from every shard, the words in byte order, each
    // list's positions after its postings for the words of at least positionDocs documents
    // whose positions were given; the postings and positions are packed on `threads`
    // threads, their checksums started from seed. The shards are emptied.
    static void write(sql::Database& db, std::vector<PostingShard>& shards, int threads,
                      qint64 positionDocs, quint32 seed);

private:
    struct Data;
    std::unique_ptr<Data> d;
};

} // namespace outside
