#include "outside/library/wordpositions.h"

#include "outside/library/bitcode.h"
#include "outside/library/checksum.h"
#include "outside/library/htmltext.h"
#include "outside/library/sqlite.h"
#include "outside/library/textfold.h"
#include "outside/library/wordindex.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>

#include <sqlite3.h>

namespace outside {

int positionRiceBits(quint32 length, quint32 count) {
    const quint32 gap = length / (count + 1);
    return gap <= 1 ? 0 : std::min(24, static_cast<int>(std::bit_width(gap)) - 1);
}

std::string PositionWriter::finish() {
    std::string bits = m_bits.finish();
    if (m_table.empty())
        return bits;
    std::string out;
    bitcode::putVarint(out, m_table.size());
    out += m_table;
    out += bits;
    return out;
}

// ---- The reader's cursor ----

struct PositionCursor::Data {
    QByteArray postingsBytes, positionsBytes;
    PostingCursor postings;
    std::function<quint32(qint32)> length;
    const unsigned char* bitsBegin = nullptr;
    const unsigned char* bitsEnd = nullptr;
    bitcode::Reader bits;
    std::vector<quint64> blocks; // the first bit of each block after the first
    Posting held;                // read, its positions not yet
    bool holding = false;
    bool read = false; // anything read
    bool damaged = false;
    qint64 decoded = 0; // positions

    bool column(quint32 n, int k, std::vector<quint32>* out) {
        qint64 last = -1;
        decoded += n;
        for (quint32 i = 0; i < n; ++i) {
            quint64 gap = 0;
            if (!bits.rice(k, gap))
                return false;
            last += static_cast<qint64>(gap) + 1;
            if (last > 0xFFFFFFFFll)
                return false;
            if (out)
                out->push_back(static_cast<quint32>(last));
        }
        return true;
    }
    // The positions of the posting held, kept or passed over.
    bool positionsOfHeld(std::vector<quint32>* title, std::vector<quint32>* body) {
        holding = false;
        return column(held.title, 0, title) &&
               column(held.body, positionRiceBits(length(held.doc), held.body), body);
    }
    // The next posting held; at a block's first, the positions must stand where the table
    // says it begins: the list reads the same whole and through its tables.
    bool hold() {
        const qint64 i = postings.index();
        if (i > 0 && i % kSkipEvery == 0 &&
            bits.bitsRead(bitsBegin) != blocks[static_cast<size_t>(i / kSkipEvery - 1)])
            return false;
        if (!postings.next(held))
            return false;
        holding = read = true;
        return true;
    }
    // Read to its last document, the bits end in their last byte, as a list of postings
    // does; before it, nothing to say.
    bool endIsSound() {
        return postings.index() < postings.docs() || (postings.atEnd() && bits.atPaddedEnd());
    }
    // The bits from the one at `at`.
    bool startAt(quint64 at) {
        bits = bitcode::Reader(bitsBegin + at / 8, bitsEnd);
        quint32 skipped = 0;
        return bits.get(static_cast<int>(at % 8), skipped);
    }
};

PositionCursor::PositionCursor(QByteArray postings, qint64 docs, QByteArray positions,
                               std::function<quint32(qint32)> length)
    : d(std::make_unique<Data>()) {
    d->postingsBytes = std::move(postings);
    d->positionsBytes = std::move(positions);
    d->length = std::move(length);
    const auto* p = reinterpret_cast<const unsigned char*>(d->positionsBytes.constData());
    const auto* end = p + d->positionsBytes.size();
    bool sound = d->postings.open(d->postingsBytes.constData(), d->postingsBytes.size(), docs);
    if (sound && docs > kSkipEvery) {
        quint64 tableBytes = 0;
        sound =
            bitcode::readVarint(p, end, tableBytes) && tableBytes <= static_cast<quint64>(end - p);
        const unsigned char* table = p;
        p += sound ? tableBytes : 0;
        const quint64 bitCount = static_cast<quint64>(end - p) * 8;
        quint64 at = 0;
        const size_t count = static_cast<size_t>((docs - 1) / kSkipEvery);
        d->blocks.reserve(count);
        while (sound && table < p) {
            quint64 bits = 0;
            // A posting holds the word once at least: a block's positions take a bit or more.
            sound = bitcode::readVarint(table, p, bits) && bits > 0 && bits < bitCount &&
                    (at += bits) < bitCount;
            d->blocks.push_back(at);
        }
        sound = sound && d->blocks.size() == count;
    }
    d->bitsBegin = p;
    d->bitsEnd = end;
    d->bits = bitcode::Reader(p, end);
    d->damaged = !sound;
}

PositionCursor::~PositionCursor() = default;
PositionCursor::PositionCursor(PositionCursor&&) noexcept = default;
PositionCursor& PositionCursor::operator=(PositionCursor&&) noexcept = default;

PositionCursor::Result PositionCursor::seek(qint32 doc, Posting& posting,
                                            std::vector<quint32>& title,
                                            std::vector<quint32>& body) {
    title.clear();
    body.clear();
    auto damaged = [this] {
        d->damaged = true;
        return Damaged;
    };
    if (d->damaged)
        return Damaged;
    if (!d->holding || d->held.doc < doc) {
        // The block that can hold doc, when past the one read: both lists begin it anew.
        if (const qint64 block = d->postings.skipTo(doc); block > 0) {
            d->holding = false;
            if (!d->startAt(d->blocks[static_cast<size_t>(block - 1)]))
                return damaged();
        }
        for (;;) {
            if (!d->holding) {
                if (d->postings.index() == d->postings.docs())
                    return Absent;
                if (!d->hold())
                    return damaged();
            }
            if (d->held.doc >= doc)
                break;
            if (!d->positionsOfHeld(nullptr, nullptr) || !d->endIsSound())
                return damaged();
        }
    }
    if (d->held.doc != doc)
        return Absent;
    posting = d->held;
    if (!d->positionsOfHeld(&title, &body) || !d->endIsSound())
        return damaged();
    return Found;
}

qint64 PositionCursor::postingsDecoded() const {
    return d->postings.decoded();
}

qint64 PositionCursor::positionsDecoded() const {
    return d->decoded;
}

bool PositionCursor::finish() {
    if (d->damaged)
        return false;
    if (!d->read)
        return true;
    if (d->holding && !d->positionsOfHeld(nullptr, nullptr))
        return false;
    while (d->postings.index() < d->postings.docs() && d->postings.index() % kSkipEvery != 0)
        if (!d->hold() || !d->positionsOfHeld(nullptr, nullptr))
            return false;
    const qint64 i = d->postings.index();
    if (i == d->postings.docs())
        return d->endIsSound();
    return d->bits.bitsRead(d->bitsBegin) == d->blocks[static_cast<size_t>(i / kSkipEvery - 1)];
}

// ---- Phrases ----

PhraseCounter::PhraseCounter(const std::vector<std::string>& tokens, bool prefix)
    : m_length(tokens.size()), m_alive((tokens.size() + 63) / 64, 0), m_match(m_alive.size(), 0) {
    for (size_t j = 0; j < tokens.size(); ++j) {
        const bool isPrefix = prefix && j + 1 == tokens.size();
        auto same = std::find_if(m_words.begin(), m_words.end(), [&](const Word& w) {
            return w.prefix == isPrefix && w.text == tokens[j];
        });
        if (same == m_words.end())
            same = m_words.insert(m_words.end(), {tokens[j], isPrefix, {}});
        same->places.push_back(j);
        if (!tokens[j].empty())
            m_starts[static_cast<unsigned char>(tokens[j][0])] = true;
        else if (isPrefix) // an empty prefix begins every token
            std::fill(std::begin(m_starts), std::end(m_starts), true);
    }
    m_seen.assign(m_words.size(), 0);
    m_expected.assign(m_words.size(), 0);
    reset();
}

void PhraseCounter::reset(const quint32* counts) {
    clearAlive();
    std::fill(m_seen.begin(), m_seen.end(), 0);
    for (size_t w = 0; w < m_words.size(); ++w)
        m_expected[w] = counts ? counts[w] : 0;
    m_left = std::numeric_limits<qint64>::max();
}

void PhraseCounter::clearAlive() {
    std::fill(m_alive.begin(), m_alive.end(), 0);
    m_anyAlive = false;
}

bool PhraseCounter::step(std::string_view token) {
    if (m_length == 0)
        return false;
    std::fill(m_match.begin(), m_match.end(), 0);
    for (size_t w = 0; w < m_words.size(); ++w) {
        const Word& word = m_words[w];
        if (!(word.prefix ? token.starts_with(word.text) : token == word.text))
            continue;
        for (const size_t j : word.places)
            m_match[j / 64] |= quint64(1) << (j % 64);
        // Its last occurrence: an instance holding it ends at most this far after it.
        if (++m_seen[w] == m_expected[w])
            m_left = std::min(m_left, static_cast<qint64>(m_length - 1 - word.places.front()));
    }
    // Every instance begun goes on where the token is the phrase's next word, and one begins.
    quint64 carry = 1;
    bool any = false;
    for (size_t i = 0; i < m_alive.size(); ++i) {
        const quint64 was = m_alive[i];
        m_alive[i] = (was << 1 | carry) & m_match[i];
        carry = was >> 63;
        any = any || m_alive[i] != 0;
    }
    m_anyAlive = any;
    return (m_alive[(m_length - 1) / 64] >> ((m_length - 1) % 64)) & 1;
}

namespace {

// What a character below U+0300 is to a word, computed once with the folding's own rules
// (read-only after, so every thread may read it).
struct CharFold {
    enum Kind : quint8 { Apart, Starts, Continues };
    Kind kind = Apart;
    bool ascii = false; // its fold is ASCII letters and digits only (possibly none)
    quint8 length = 0;
    char folded[6] = {};
};
constexpr char16_t kCharFoldEnd = 0x0300;

// As forEachWord sees it: a word starts at a letter or a digit and goes on through marks.
CharFold::Kind kindOf(QChar c) {
    if (c.isLetterOrNumber())
        return CharFold::Starts;
    const auto cat = c.category();
    return cat == QChar::Mark_NonSpacing || cat == QChar::Mark_SpacingCombining
               ? CharFold::Continues
               : CharFold::Apart;
}

const CharFold* charFolds() {
    static const std::vector<CharFold> table = [] {
        std::vector<CharFold> t(kCharFoldEnd);
        for (char16_t u = 0; u < kCharFoldEnd; ++u) {
            const QChar c(u);
            CharFold& f = t[u];
            f.kind = kindOf(c);
            if (f.kind == CharFold::Apart)
                continue;
            const QString folded = foldText(QStringView(&c, 1));
            f.ascii = folded.size() <= qsizetype(sizeof f.folded);
            for (qsizetype k = 0; f.ascii && k < folded.size(); ++k) {
                const char16_t a = folded[k].unicode();
                f.ascii = (a >= u'a' && a <= u'z') || (a >= u'0' && a <= u'9');
                f.folded[k] = static_cast<char>(a);
            }
            f.length = f.ascii ? static_cast<quint8>(folded.size()) : 0;
        }
        return t;
    }();
    return table.data();
}

} // namespace

void TextTokens::read(const QString& text, bool html,
                      const std::function<void(std::string_view)>& visit) {
    auto each = [&](std::string_view token) {
        visit(token);
        return true;
    };
    walk(text, html, each);
}

quint32 TextTokens::count(const QString& text, bool html, PhraseCounter& counter) {
    quint32 found = 0;
    if (counter.done())
        return found;
    auto next = [&](std::string_view token) {
        found += counter.next(token) ? 1 : 0;
        return !counter.done();
    };
    walk(text, html, next);
    return found;
}

void TextTokens::countEach(const QString& text, bool html, PhraseCounter* const* counters,
                           quint32* found, size_t n) {
    auto next = [&](std::string_view token) {
        bool more = false;
        for (size_t i = 0; i < n; ++i) {
            if (counters[i]->done())
                continue;
            found[i] += counters[i]->next(token) ? 1 : 0;
            more = more || !counters[i]->done();
        }
        return more;
    };
    for (size_t i = 0; i < n; ++i)
        if (!counters[i]->done()) {
            walk(text, html, next);
            return;
        }
}

template <typename Visit>
__attribute__((noinline)) bool TextTokens::cutWord(size_t foldedLength, size_t wordLength,
                                                   Visit& visit) {
    // A word's fold is its characters' folds end to end: the fold so far, then the rest's.
    const QString rest = foldText(QStringView(m_word.data(), qsizetype(wordLength)));
    QByteArray utf8(reinterpret_cast<const char*>(m_folded.data()),
                    static_cast<qsizetype>(foldedLength));
    utf8 += rest.toUtf8();
    bool goOn = true;
    m_cut.cut(std::string_view(utf8.constData(), static_cast<size_t>(utf8.size())),
              [&](std::string_view token) { goOn = goOn && visit(token); });
    return goOn;
}

// visit(token) says whether the walk goes on.
template <typename Visit> void TextTokens::walk(const QString& text, bool html, Visit& visit) {
    const CharFold* folds = charFolds();
    bool inWord = false, ascii = true;
    // The lengths in m_folded and m_word, which only grow: a character costs a store, not a
    // push_back's stores of the length and of the terminator.
    size_t foldedLength = 0, wordLength = 0;
    // The end of a word; false once the visitor is done. Inlined, its state stays in
    // registers; a word that does not fold to ASCII is cut out of line.
    auto endWord = [&]() __attribute__((always_inline))->bool {
        inWord = false;
        if (ascii)
            return foldedLength == 0 ||
                   visit(std::string_view(reinterpret_cast<const char*>(m_folded.data()),
                                          foldedLength));
        return cutWord(foldedLength, wordLength, visit);
    };
    // Inlined into the walk: it runs for every character of thousands of texts.
    auto put = [&](QChar c) __attribute__((always_inline))->bool {
        const char16_t u = c.unicode();
        CharFold::Kind kind;
        const CharFold* f = nullptr;
        if (u < kCharFoldEnd) {
            f = &folds[u];
            kind = f->kind;
        } else {
            kind = kindOf(c);
        }
        if (!inWord) {
            // A word starts at a letter or a digit, as forEachWord starts one.
            if (kind != CharFold::Starts)
                return true;
            inWord = true;
            ascii = true;
            foldedLength = 0;
        } else if (kind == CharFold::Apart) {
            return endWord();
        }
        if (ascii && f && f->ascii) {
            if (foldedLength + sizeof f->folded > m_folded.size())
                m_folded.resize(2 * m_folded.size() + 32);
            for (quint8 k = 0; k < f->length; ++k)
                m_folded[foldedLength++] = static_cast<char8_t>(f->folded[k]);
            return true;
        }
        if (ascii) {
            ascii = false;
            wordLength = 0;
        }
        if (wordLength == m_word.size())
            m_word.resize(2 * wordLength + 32);
        m_word[wordLength++] = u;
        return true;
    };
    if (html) {
        walkHtmlText(text, put, [&](bool) { return !inWord || endWord(); });
    } else {
        for (const QChar c : text)
            if (!put(c))
                return;
    }
    if (inWord)
        endWord();
}

quint32 phraseInstances(const std::vector<std::span<const quint32>>& byToken) {
    if (byToken.empty())
        return 0;
    std::vector<size_t> at(byToken.size(), 0);
    quint32 n = 0;
    for (const quint32 s : byToken[0]) {
        bool all = true;
        for (size_t j = 1; j < byToken.size() && all; ++j) {
            const auto& l = byToken[j];
            const quint64 want = quint64(s) + j;
            while (at[j] < l.size() && l[at[j]] < want)
                ++at[j];
            all = at[j] < l.size() && l[at[j]] == want;
        }
        n += all ? 1 : 0;
    }
    return n;
}

int readPieces(sqlite3_stmt* query, quint32 seed, qint64 offset, qint64 bytes,
               QByteArray& out) noexcept {
    if (offset < 0 || bytes <= 0)
        return SQLITE_CORRUPT;
    const qint64 first = offset / kPieceBytes;
    const qint64 last = (offset + bytes - 1) / kPieceBytes;
    out.clear();
    sqlite3_bind_int64(query, 1, first);
    sqlite3_bind_int64(query, 2, last);
    qint64 expected = first;
    int rc;
    try {
        // A damaged length may claim gigabytes: the room follows the pieces found, a few
        // at a time.
        out.reserve(static_cast<qsizetype>(std::min<qint64>(bytes, 64 * kPieceBytes)));
        while ((rc = sqlite3_step(query)) == SQLITE_ROW) {
            const qint64 piece = sqlite3_column_int64(query, 0);
            const auto* p = static_cast<const char*>(sqlite3_column_blob(query, 1));
            const qint64 n = sqlite3_column_bytes(query, 1);
            // Every piece but the last of all is whole; the bytes lie in the pieces' range.
            const qint64 from = piece == first ? offset - first * kPieceBytes : 0;
            const qint64 take = std::min(bytes - out.size(), n - from);
            if (piece != expected || !p || (piece != last && n != kPieceBytes) || take <= 0 ||
                sqlite3_column_type(query, 2) != SQLITE_INTEGER ||
                !matchesStoredChecksum(keyedChecksum(seed, piece, p, static_cast<size_t>(n)),
                                       sqlite3_column_int64(query, 2))) {
                rc = SQLITE_CORRUPT;
                break;
            }
            out.append(p + from, static_cast<qsizetype>(take));
            ++expected;
        }
    } catch (const std::bad_alloc&) {
        rc = SQLITE_NOMEM;
    }
    sqlite3_reset(query);
    if (rc == SQLITE_DONE && out.size() != bytes)
        rc = SQLITE_CORRUPT;
    if (rc != SQLITE_DONE)
        out.clear();
    return rc;
}

} // namespace outside
