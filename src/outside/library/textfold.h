#pragma once
// Folding and word splitting shared by the base writer (sort keys, indexed texts,
// keyword forms) and the reader (prefix search, full-text queries, hit positions).
// Both sides must fold alike, so there is exactly one implementation.
#include <QString>
#include <QStringList>
#include <QStringView>
#include <QVector>
#include <functional>

namespace outside {

// Lower case, accents removed, "œ" -> "oe", "æ" -> "ae", "ß" -> "ss", typographic
// apostrophes -> "'", blanks collapsed to one space and trimmed. Used for sort keys,
// prefix search and keyword forms.
QString foldText(QStringView text);

// The sort key of a document: the folded title, or for an author (type 25) the folded
// "surname first name".
QString sortKeyFor(int type, const QString& title, const QString& part0, const QString& part1);

// One word of a text: its folded form and where it stands in the original text
// (offset and length in UTF-16 code units, so a viewer can mark it).
struct WordToken {
    QString folded;
    int start = 0;
    int length = 0;
    bool elision = false; // "l", "d", "qu", ... directly followed by an apostrophe
};

// Splits a text into words as the full-text index does: letters and digits form
// words, everything else separates them.
QVector<WordToken> splitWords(QStringView text);

// The same words without a string each: folded views into a buffer that the next word
// overwrites, for callers that walk millions of words (the base writer's counts).
struct WordView {
    QStringView folded; // valid during the call only
    int start = 0;
    int length = 0;
    bool elision = false;
};
void forEachWord(QStringView text, const std::function<void(const WordView&)>& visit);

// True for the short French words a search expression ignores (le, la, de, à, ...), given
// folded or as typed in lower case.
bool isStopWord(const QString& word);

// Keyword form: folded, with French elisions cut from the front of words
// ("l'Homme" -> "homme").
QString foldKeyword(QStringView text);

// French phonetic key of a word (any case and accents), used for approximate forms.
QString phoneticKey(QStringView word);

} // namespace outside
