#include "outside/library/wordpositions.h"

#include "outside/library/bitcode.h"
#include "outside/library/htmltext.h"
#include "outside/library/sqlite.h"
#include "outside/library/textfold.h"
#include "outside/library/wordindex.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include <sqlite3.h>

namespace outside {

namespace {

using PositionBitReader = bitcode::Reader;

} // namespace

int positionRiceBits(quint32 length, quint32 count) {
    const quint32 gap = length / (count + 1);
    return gap <= 1 ? 0 : std::min(24, static_cast<int>(std::bit_width(gap)) - 1);
}

// ---- The reader's cursor ----

struct PositionCursor::Data {
    QByteArray bytes;
    PositionBitReader bits;
    const std::vector<Posting>* postings;
    qint32 first;
    std::function<quint32(qint32)> length;
    size_t at = 0; // next posting to look at
    bool damaged = false;

    Data(QByteArray b, const std::vector<Posting>* p, qint32 f, std::function<quint32(qint32)> l)
        : bytes(std::move(b)),
          bits(reinterpret_cast<const unsigned char*>(bytes.constData()),
               reinterpret_cast<const unsigned char*>(bytes.constData()) + bytes.size()),
          postings(p), first(f), length(std::move(l)) {}

    bool column(quint32 n, int k, std::vector<quint32>* out) {
        qint64 last = -1;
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
    // The positions of posting i, kept or dropped.
    bool read(const Posting& p, std::vector<quint32>* title, std::vector<quint32>* body) {
        return column(p.title, 0, title) &&
               column(p.body, positionRiceBits(length(p.doc), p.body), body);
    }
};

PositionCursor::PositionCursor(QByteArray bits, const std::vector<Posting>* postings, qint32 first,
                               std::function<quint32(qint32)> length)
    : d(std::make_unique<Data>(std::move(bits), postings, first, std::move(length))) {}
PositionCursor::~PositionCursor() = default;
PositionCursor::PositionCursor(PositionCursor&&) noexcept = default;
PositionCursor& PositionCursor::operator=(PositionCursor&&) noexcept = default;

PositionCursor::Result PositionCursor::seek(qint32 doc, std::vector<quint32>& title,
                                            std::vector<quint32>& body) {
    title.clear();
    body.clear();
    if (d->damaged)
        return Damaged;
    const std::vector<Posting>& l = *d->postings;
    for (; d->at < l.size() && l[d->at].doc < doc; ++d->at)
        if (l[d->at].doc >= d->first && !d->read(l[d->at], nullptr, nullptr)) {
            d->damaged = true;
            return Damaged;
        }
    if (d->at == l.size() || l[d->at].doc != doc)
        return Absent;
    const Posting& p = l[d->at++];
    if (doc < d->first)
        return Unknown;
    if (!d->read(p, &title, &body)) {
        d->damaged = true;
        return Damaged;
    }
    return Found;
}

// ---- Phrases ----

PhraseCounter::PhraseCounter(const std::vector<std::string>& tokens, bool prefix)
    : m_tokens(tokens), m_prefix(prefix), m_alive(tokens.size(), 0) {}

void PhraseCounter::reset() {
    std::fill(m_alive.begin(), m_alive.end(), 0);
}

bool PhraseCounter::next(std::string_view token) {
    const size_t k = m_tokens.size();
    for (size_t j = k; j-- > 0;) {
        const bool reached = j == 0 || m_alive[j - 1];
        // Nearly every token of a text differs from the phrase's words at its first letter
        // or its length: told apart before the bytes are compared.
        const std::string& w = m_tokens[j];
        const bool prefix = m_prefix && j + 1 == k;
        m_alive[j] = reached && (prefix ? token.size() >= w.size() : token.size() == w.size()) &&
                     (w.empty() || token[0] == w[0]) &&
                     (prefix ? token.starts_with(w) : token == w);
    }
    return k > 0 && m_alive[k - 1];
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
    walk(text, html, visit);
}

quint32 TextTokens::count(const QString& text, bool html, PhraseCounter& counter) {
    quint32 found = 0;
    auto next = [&](std::string_view token) { found += counter.next(token) ? 1 : 0; };
    walk(text, html, next);
    return found;
}

template <typename Visit> void TextTokens::walk(const QString& text, bool html, Visit& visit) {
    const CharFold* folds = charFolds();
    bool inWord = false, ascii = true;
    // The word's lengths in m_word and m_folded, which only grow: a character costs a
    // store, not a push_back's stores of the length and of the terminator.
    size_t wordLength = 0, foldedLength = 0;
    auto endWord = [&] {
        inWord = false;
        if (ascii) {
            if (foldedLength > 0) {
                // Narrowed by hand: assign() from other iterators builds a string first.
                const size_t n = foldedLength;
                m_token.resize(n);
                for (size_t i = 0; i < n; ++i)
                    m_token[i] = static_cast<char>(m_folded[i]);
                visit(std::string_view(m_token));
            }
            return;
        }
        const QByteArray utf8 =
            foldText(QStringView(m_word.data(), qsizetype(wordLength))).toUtf8();
        m_cut.cut(std::string_view(utf8.constData(), static_cast<size_t>(utf8.size())),
                  [&](std::string_view token) { visit(token); });
    };
    // Inlined into the walk: it runs for every character of thousands of texts.
    auto put = [&](QChar c) __attribute__((always_inline)) {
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
                return;
            inWord = true;
            ascii = true;
            wordLength = 0;
            foldedLength = 0;
        } else if (kind == CharFold::Apart) {
            endWord();
            return;
        }
        if (wordLength == m_word.size())
            m_word.resize(2 * wordLength + 32);
        m_word[wordLength++] = u;
        if (ascii) {
            if (f && f->ascii) {
                if (foldedLength + sizeof f->folded > m_folded.size())
                    m_folded.resize(2 * m_folded.size() + 32);
                for (quint8 k = 0; k < f->length; ++k)
                    m_folded[foldedLength++] = static_cast<unsigned char>(f->folded[k]);
            } else {
                ascii = false;
            }
        }
    };
    if (html) {
        walkHtmlText(text, put, [&](bool) {
            if (inWord)
                endWord();
        });
    } else {
        for (const QChar c : text)
            put(c);
    }
    if (inWord)
        endWord();
}

quint32 phraseInstances(const std::vector<const std::vector<quint32>*>& byToken) {
    if (byToken.empty())
        return 0;
    std::vector<size_t> at(byToken.size(), 0);
    quint32 n = 0;
    for (const quint32 s : *byToken[0]) {
        bool all = true;
        for (size_t j = 1; j < byToken.size() && all; ++j) {
            const auto& l = *byToken[j];
            const quint64 want = quint64(s) + j;
            while (at[j] < l.size() && l[at[j]] < want)
                ++at[j];
            all = at[j] < l.size() && l[at[j]] == want;
        }
        n += all ? 1 : 0;
    }
    return n;
}

int readPieces(sqlite3_stmt* query, qint64 offset, qint64 bytes, QByteArray& out) noexcept {
    const qint64 first = offset / kPieceBytes;
    const qint64 last = (offset + bytes - 1) / kPieceBytes;
    if (offset < 0 || bytes <= 0)
        return SQLITE_CORRUPT;
    try {
        out = QByteArray(static_cast<qsizetype>(bytes), Qt::Uninitialized);
    } catch (const std::bad_alloc&) {
        return SQLITE_NOMEM;
    }
    sqlite3_bind_int64(query, 1, first);
    sqlite3_bind_int64(query, 2, last);
    qint64 expected = first;
    qint64 filled = 0;
    int rc;
    while ((rc = sqlite3_step(query)) == SQLITE_ROW) {
        const qint64 piece = sqlite3_column_int64(query, 0);
        const auto* p = static_cast<const char*>(sqlite3_column_blob(query, 1));
        const qint64 n = sqlite3_column_bytes(query, 1);
        // Every piece but the last of all is whole; the bytes lie in the pieces' range.
        const qint64 from = piece == first ? offset - first * kPieceBytes : 0;
        const qint64 take = std::min(bytes - filled, n - from);
        if (piece != expected || !p || (piece != last && n != kPieceBytes) || take <= 0) {
            rc = SQLITE_CORRUPT;
            break;
        }
        std::memcpy(out.data() + filled, p + from, static_cast<size_t>(take));
        filled += take;
        ++expected;
    }
    sqlite3_reset(query);
    if (rc == SQLITE_DONE && filled != bytes)
        rc = SQLITE_CORRUPT;
    if (rc != SQLITE_DONE)
        out.clear();
    return rc;
}

} // namespace outside
