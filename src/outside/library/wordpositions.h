#pragma once
// Where the index's words stand in each document, for the phrases made of them. A phrase
// is otherwise checked against the text of every document holding all its words: for two
// very common words ("de la") that is nearly every document of the base, seconds of
// unpacking and cutting; and a prefix ("de la"*) reaches words of every frequency, rare
// ones in nearly every document too. So every word keeps its positions, in every document:
// a phrase is counted from them alone.
//
// A base written when only the frequent words kept theirs (from a word's kPositionStart-th
// document on, for the words of at least kPositionDocs documents) still answers alike: what
// its positions do not tell is checked against the texts. A position is the token's place
// in its column, title or body, as the index cuts them (the topics of the body follow each
// other).
#include "outside/library/wordindex.h"

#include <QByteArray>
#include <functional>
#include <memory>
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
// A word's positions are gathered from its document of this rank on: the first.
constexpr quint32 kPositionStart = 1;

// A word's positions, bit-packed: for each document of its postings from the first one
// kept, its title positions, then its body positions, each as the gap to the one before
// (the first counts from -1) less one, in Rice code, escaped to Elias gamma past a quotient
// of 16: parameter 0 in the title, positionRiceBits(length, count) in the body, where
// length is the document's tokens (as rank_doc keeps them) and count the word's in the
// body. Bits follow each other from the lowest bit of each byte.
int positionRiceBits(quint32 length, quint32 count);

// The reader's side: one word's positions, read document after document along its
// postings.
class PositionCursor {
public:
    enum Result {
        Absent,  // the word is not in the document
        Unknown, // it is, but its positions there are not kept
        Found,
        Damaged, // the bits do not read as positions
    };
    // bits: the word's positions; postings: its postings (kept by the caller); first: the
    // first document they cover; length: a document's tokens.
    PositionCursor(QByteArray bits, const std::vector<Posting>* postings, qint32 first,
                   std::function<quint32(qint32)> length);
    ~PositionCursor();
    PositionCursor(PositionCursor&&) noexcept;
    PositionCursor& operator=(PositionCursor&&) noexcept;
    // The word's positions in doc, its title ones and its body ones; documents are asked
    // in increasing order.
    Result seek(qint32 doc, std::vector<quint32>& title, std::vector<quint32>& body);
    // The next document of the word's postings a seek may find, past the last one: INT_MAX.
    qint32 nextDoc() const;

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
quint32 phraseInstances(const std::vector<const std::vector<quint32>*>& byToken);

// A piece of a stream stored end to end in a table of pieces of kPieceBytes (query: the
// pieces first..last, as "SELECT piece, data, sum ... WHERE piece BETWEEN ?1 AND ?2"):
// bytes bytes from offset. SQLite's code: SQLITE_DONE when read whole, SQLITE_CORRUPT when
// a piece is missing, cut short or not what its checksum (keyedChecksum of its number, seed: the
// base's) says. The room taken grows with the pieces read, never past what they hold.
int readPieces(sqlite3_stmt* query, quint32 seed, qint64 offset, qint64 bytes,
               QByteArray& out) noexcept;

// A row of text_position as a statement reads it, its columns term, first, bits and sum in
// that order: false when its checksum is not its own (seed: the base's).
bool positionRowIsSound(sqlite3_stmt* st, quint32 seed) noexcept;

} // namespace outside
