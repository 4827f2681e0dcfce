#include "outside/library/textfold.h"

#include <QSet>
#include <array>

namespace outside {

namespace {

bool isApostrophe(QChar c) {
    return c == QLatin1Char('\'') || c == QChar(0x2019) || c == QChar(0x2018) || c == QChar(0x02BC);
}

// Appends the folded form of one character, decomposed and stripped of its marks.
void foldCharSlow(QChar c, QString& out) {
    const char16_t u = c.unicode();
    switch (u) {
    case 0x0153: // œ
    case 0x0152:
        out += QLatin1String("oe");
        return;
    case 0x00E6: // æ
    case 0x00C6:
        out += QLatin1String("ae");
        return;
    case 0x00DF: // ß
        out += QLatin1String("ss");
        return;
    case 0x2019:
    case 0x2018:
    case 0x02BC:
        out += QLatin1Char('\'');
        return;
    default:
        break;
    }
    if (u < 0x80) {
        out += c.toLower();
        return;
    }
    const QString decomposed = QString(c).normalized(QString::NormalizationForm_KD);
    for (QChar d : decomposed) {
        const auto cat = d.category();
        if (cat == QChar::Mark_NonSpacing || cat == QChar::Mark_SpacingCombining ||
            cat == QChar::Mark_Enclosing)
            continue;
        if (d.unicode() == 0x0153 || d.unicode() == 0x0152) {
            out += QLatin1String("oe");
            continue;
        }
        out += d.toLower();
    }
}

// The folds of the Latin letters, computed once: decomposing a character allocates, and
// the writer folds every character of the encyclopedia. Read-only after its first use,
// so every thread may read it.
constexpr char16_t kFoldTableEnd = 0x0300;
const std::array<QString, kFoldTableEnd>& foldTable() {
    static const std::array<QString, kFoldTableEnd> table = [] {
        std::array<QString, kFoldTableEnd> t;
        for (char16_t u = 0; u < kFoldTableEnd; ++u)
            foldCharSlow(QChar(u), t[u]);
        return t;
    }();
    return table;
}

void foldChar(QChar c, QString& out) {
    const char16_t u = c.unicode();
    if (u < 0x80) {
        out += QChar(u >= u'A' && u <= u'Z' ? char16_t(u + 0x20) : u);
        return;
    }
    if (u < kFoldTableEnd) {
        out += foldTable()[u];
        return;
    }
    foldCharSlow(c, out);
}

bool isWordChar(QChar c) {
    return c.isLetterOrNumber() || c.category() == QChar::Mark_NonSpacing ||
           c.category() == QChar::Mark_SpacingCombining;
}

bool isElision(QStringView folded) {
    if (folded.size() == 2)
        return folded == QLatin1String("qu");
    if (folded.size() != 1)
        return false;
    switch (folded[0].unicode()) {
    case u'l':
    case u'd':
    case u'j':
    case u'n':
    case u's':
    case u'c':
    case u'm':
    case u't':
        return true;
    default:
        return false;
    }
}

} // namespace

QString foldText(QStringView text) {
    QString out;
    out.reserve(text.size());
    bool pendingBlank = false;
    for (QChar c : text) {
        if (c.isSpace()) {
            pendingBlank = !out.isEmpty();
            continue;
        }
        if (pendingBlank) {
            out += QLatin1Char(' ');
            pendingBlank = false;
        }
        foldChar(c, out);
    }
    return out;
}

QString sortKeyFor(int type, const QString& title, const QString& part0, const QString& part1) {
    if (type == 25 && !part0.isEmpty())
        return foldText(QString(part0 + QLatin1Char(' ') + part1));
    return foldText(title);
}

void forEachWord(QStringView text, const std::function<void(const WordView&)>& visit) {
    QString folded;
    const int n = static_cast<int>(text.size());
    int i = 0;
    while (i < n) {
        // A word starts at a letter or a digit: marks alone fold to nothing, and an empty
        // word would match anything.
        if (!text[i].isLetterOrNumber()) {
            ++i;
            continue;
        }
        const int start = i;
        while (i < n && isWordChar(text[i]))
            ++i;
        folded.resize(0); // keeps its capacity
        for (int k = start; k < i; ++k)
            foldChar(text[k], folded);
        if (folded.isEmpty())
            continue;
        WordView w;
        w.folded = folded;
        w.start = start;
        w.length = i - start;
        w.elision = i < n && isApostrophe(text[i]) && isElision(folded);
        visit(w);
    }
}

QVector<WordToken> splitWords(QStringView text) {
    QVector<WordToken> words;
    forEachWord(text, [&](const WordView& v) {
        words.append({v.folded.toString(), v.start, v.length, v.elision});
    });
    return words;
}

bool isStopWord(const QString& word) {
    static const QSet<QString> s = {
        QStringLiteral("le"), QStringLiteral("la"), QStringLiteral("les"), QStringLiteral("un"),
        QStringLiteral("une"), QStringLiteral("des"), QStringLiteral("de"), QStringLiteral("du"),
        QStringLiteral("et"), QStringLiteral("ou"), QStringLiteral("a"), QStringLiteral("au"),
        QStringLiteral("aux"), QStringLiteral("en"), QStringLiteral("pour"), QStringLiteral("par"),
        QStringLiteral("sur"), QStringLiteral("dans"),
        // As typed, the accented forms that are the same common words: « à » and « où » are
        // refused as « a » and « ou » are, while « dû » or « dé », words of their own, are not.
        QString::fromUtf8("à"), QString::fromUtf8("où")};
    return s.contains(word);
}

QString foldKeyword(QStringView text) {
    // Cut "l'", "d'", "qu'"... at the front of every word, then fold.
    QString cut;
    cut.reserve(text.size());
    const int n = static_cast<int>(text.size());
    int i = 0;
    while (i < n) {
        const bool wordStart = i == 0 || !isWordChar(text[i - 1]);
        if (wordStart && isWordChar(text[i])) {
            int j = i;
            while (j < n && isWordChar(text[j]))
                ++j;
            if (j < n && isApostrophe(text[j]) && j + 1 < n && isWordChar(text[j + 1]) &&
                isElision(foldText(text.mid(i, j - i)))) {
                i = j + 1;
                continue;
            }
        }
        cut += text[i];
        ++i;
    }
    return foldText(cut);
}

QString phoneticKey(QStringView word) {
    // "ç" sounds s whatever follows; then letters only, folded, and the French
    // spelling rules applied left to right.
    QString cedilla = word.toString();
    cedilla.replace(QChar(0x00E7), QLatin1Char('s')).replace(QChar(0x00C7), QLatin1Char('s'));
    QString w;
    for (QChar c : foldText(cedilla))
        if (c.isLetter())
            w += c;
    QString out;
    const int n = static_cast<int>(w.size());
    auto at = [&](int k) { return k < n ? w[k] : QChar(); };
    auto isFrontVowel = [](QChar c) {
        return c == QLatin1Char('e') || c == QLatin1Char('i') || c == QLatin1Char('y');
    };
    for (int i = 0; i < n;) {
        const QChar c = w[i];
        if (c == QLatin1Char('p') && at(i + 1) == QLatin1Char('h')) {
            out += QLatin1Char('f');
            i += 2;
        } else if (c == QLatin1Char('q') && at(i + 1) == QLatin1Char('u')) {
            out += QLatin1Char('k');
            i += 2;
        } else if (c == QLatin1Char('c')) {
            out += isFrontVowel(at(i + 1)) ? QLatin1Char('s') : QLatin1Char('k');
            ++i;
        } else if (c == QLatin1Char('g') &&
                   (at(i + 1) == QLatin1Char('e') || at(i + 1) == QLatin1Char('i'))) {
            out += QLatin1Char('j');
            ++i;
        } else if (c == QLatin1Char('e') && at(i + 1) == QLatin1Char('a') &&
                   at(i + 2) == QLatin1Char('u')) {
            out += QLatin1Char('o');
            i += 3;
        } else if (c == QLatin1Char('a') && at(i + 1) == QLatin1Char('u')) {
            out += QLatin1Char('o');
            i += 2;
        } else if ((c == QLatin1Char('a') || c == QLatin1Char('e')) &&
                   at(i + 1) == QLatin1Char('i')) {
            out += QLatin1Char('e');
            i += 2;
        } else if (c == QLatin1Char('y')) {
            out += QLatin1Char('i');
            ++i;
        } else if (c == QLatin1Char('h')) {
            ++i;
        } else {
            out += c;
            ++i;
        }
    }
    // Doubled letters single.
    // Never a null string: a word of silent letters only ("h") has the empty key,
    // which the vocabulary stores as such.
    QString single = QLatin1String("");
    for (QChar c : out)
        if (single.isEmpty() || single.back() != c)
            single += c;
    // Silent endings: final e, then final s, t, x, d, p.
    if (single.size() > 1 && single.back() == QLatin1Char('e'))
        single.chop(1);
    while (single.size() > 1 && QStringLiteral("stxdp").contains(single.back()))
        single.chop(1);
    return single;
}

} // namespace outside
