#pragma once
// Where the index's words stand in each document, for the phrases made of them. A phrase
// is otherwise checked against the text of every document holding all its words: for two
// very common words ("de la") that is nearly every document of the base, seconds of
// unpacking and cutting; and a prefix ("de la"*) reaches words of every frequency, rare
// ones in nearly every document too. So every word keeps its positions, in every document,
// right after its postings (wordindex.h): a phrase is counted from them alone.
//
// A base written when only the frequent words kept theirs (the words of at least
// kPositionDocs documents) still answers alike: what its positions do not tell is checked
// against the texts. A position is the token's place in its column, title or body, as the
// index cuts them (the topics of the body follow each other).
#include "outside/library/bitcode.h"
#include "outside/library/wordindex.h"

#include <QByteArray>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3_stmt;

namespace outside {

namespace sql {
class Database;
} // namespace sql

// Words of at least this many documents keep their positions: every word.
constexpr qint64 kPositionDocs = 1;

// A word's positions, bit-packed: for each document of its postings, its title positions,
// then its body positions, each as the gap to the one before (the first counts from -1)
// less one, in Rice code, escaped to Elias gamma past a quotient of 16: parameter 0 in the
// title, positionRiceBits(length, count) in the body, where length is the document's
// tokens (as rank_doc keeps them) and count the word's in the body. Bits follow each other
// from the lowest bit of each byte, the last byte padded with one bits. A word of more than
// kSkipEvery postings has before them a table telling where the positions of each block of
// its postings after the first begin: the table's length in bytes (varint), then per block
// the bits from the previous block's first (varints; the first block's at the bits' start),
// so that a document is found without reading the positions of the blocks before it.
int positionRiceBits(quint32 length, quint32 count);

// The writer's side: a word's positions posting after posting.
class PositionWriter {
public:
    // Before each posting's positions.
    void posting() {
        if (m_postings > 0 && m_postings % kSkipEvery == 0) {
            bitcode::putVarint(m_table, m_bits.bits() - m_blockStart);
            m_blockStart = m_bits.bits();
        }
        ++m_postings;
    }
    // The next position's gap less one, in Rice code of parameter k.
    void put(quint64 gap, int k) { m_bits.rice(gap, k); }
    // The positions as the index keeps them: the table, when the postings need one, then
    // the bits.
    std::string finish();

private:
    bitcode::Writer<std::string> m_bits;
    std::string m_table;
    qint64 m_postings = 0;
    quint64 m_blockStart = 0;
};

// The reader's side: one word's positions, read document after document along its
// postings, the blocks before a document asked passed over through the tables of both.
class PositionCursor {
public:
    enum Result {
        Absent, // the word is not in the document
        Found,
        Damaged, // the bits do not read as the positions of the postings
    };
    // postings: the word's postings as stored, of docs documents; positions: its positions;
    // length: a document's tokens.
    PositionCursor(QByteArray postings, qint64 docs, QByteArray positions,
                   std::function<quint32(qint32)> length);
    ~PositionCursor();
    PositionCursor(PositionCursor&&) noexcept;
    PositionCursor& operator=(PositionCursor&&) noexcept;
    // The word's posting in doc and its positions there, its title ones and its body ones;
    // documents are asked in increasing order.
    Result seek(qint32 doc, Posting& posting, std::vector<quint32>& title,
                std::vector<quint32>& body);
    // Once done: the block it stands in read to its end, which must be where the table says
    // the next one begins, or the bits' padded end after the last; false when it is not.
    // Zeroed positions read as positions one after the other, but do not end there. A
    // cursor that read nothing checks nothing.
    bool finish();
    // What it decoded so far: postings, and positions (kept or passed over).
    qint64 postingsDecoded() const;
    qint64 positionsDecoded() const;

private:
    struct Data;
    std::unique_ptr<Data> d;
};

// Places of a phrase found in a column's tokens, every start counted, overlapping ones
// too; the last word a prefix when `prefix`.
class PhraseCounter {
public:
    PhraseCounter(const std::vector<std::string>& tokens, bool prefix);
    // Before a column. counts, when given: the column's occurrences of each of the phrase's
    // different words, in the order the phrase first holds them (a prefix's: those of
    // every word it begins). Once the last of a word has gone by, no instance ends more
    // than the rest of the phrase after it: done() says when that is past.
    void reset(const quint32* counts = nullptr);
    // The next token of the column; true when it ends an instance of the phrase.
    bool next(std::string_view token) {
        --m_left;
        // Nearly every token of a text begins with a byte that begins none of the phrase's
        // words: it ends every instance begun, and nothing more is compared.
        if (!token.empty() && !m_starts[static_cast<unsigned char>(token[0])]) {
            if (m_anyAlive)
                clearAlive();
            return false;
        }
        return step(token);
    }
    // No instance can end in the column's tokens still to come.
    bool done() const { return m_left <= 0; }

private:
    struct Word {
        std::string text;
        bool prefix = false;
        std::vector<size_t> places; // where the phrase holds it, increasing
    };
    bool step(std::string_view token);
    void clearAlive();
    size_t m_length = 0;
    std::vector<Word> m_words;
    bool m_starts[256] = {}; // a word may match a token beginning with this byte
    // Bit j: the last tokens are the phrase's first j + 1.
    std::vector<quint64> m_alive, m_match;
    bool m_anyAlive = false;
    std::vector<quint32> m_seen, m_expected; // per word; expected 0: not known
    qint64 m_left = 0;                       // tokens until done()
};

// The index's tokens of a text read back as the writer cuts them (its words as
// forEachWord folds them, joined by blanks, cut by the index's tokenizer) without building
// the folded text: the phrases holding a word with no positions kept are counted in the
// texts of their documents, thousands of them for a prefix. A word of ASCII letters and
// digits once folded is its own token; any other is cut by the tokenizer.
class TextTokens {
public:
    explicit TextTokens(const WordCutter& cut) : m_cut(cut) {}
    // Each token of text, in order (the view is valid during the call only). html: a
    // topic's HTML, whose words are those of plainTextOfHtml(text).
    void read(const QString& text, bool html, const std::function<void(std::string_view)>& visit);
    // The instances of the counter's phrase that end in text's tokens, the counter going on
    // from the tokens it was given before (a body's topics follow each other): read's
    // tokens, each counted without a call through a std::function, up to where the counter
    // is done().
    quint32 count(const QString& text, bool html, PhraseCounter& counter);
    // The same for several phrases at once, the text cut once: found[i] += the instances
    // of counters[i]'s phrase, up to where every counter is done().
    void countEach(const QString& text, bool html, PhraseCounter* const* counters, quint32* found,
                   size_t n);

private:
    template <typename Visit> void walk(const QString& text, bool html, Visit& visit);
    // A word not folded to ASCII alone, cut by the tokenizer: its fold's first
    // foldedLength bytes in m_folded, the rest still to fold in m_word.
    template <typename Visit> bool cutWord(size_t foldedLength, size_t wordLength, Visit& visit);
    const WordCutter& m_cut;
    // The word's fold while every character folds to ASCII, the bytes of its token: not in
    // chars, whose every store the compiler must assume may change anything else of the
    // loop. Once a character does not, the fold so far and the characters from it on are in
    // m_word, folded at the word's end.
    std::u8string m_folded;
    std::u16string m_word;
};

// The instances of the phrase in a column whose positions of each of the phrase's tokens
// are given (byToken[j], increasing): starts s such that s + j is among byToken[j] for
// every j.
quint32 phraseInstances(const std::vector<std::span<const quint32>>& byToken);

// A piece of a stream stored end to end in a table of pieces of kPieceBytes (query: the
// pieces first..last, as "SELECT piece, data, sum ... WHERE piece BETWEEN ?1 AND ?2"):
// bytes bytes from offset. SQLite's code: SQLITE_DONE when read whole, SQLITE_CORRUPT when
// a piece is missing, cut short or not what its checksum (keyedChecksum of its number, seed: the
// base's) says. The room taken grows with the pieces read, never past what they hold.
int readPieces(sqlite3_stmt* query, quint32 seed, qint64 offset, qint64 bytes,
               QByteArray& out) noexcept;

} // namespace outside
