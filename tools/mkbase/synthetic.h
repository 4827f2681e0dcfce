#pragma once
// A synthetic content base for benchmarks: many articles of pseudo-French text.
#include <QString>
#include <QStringList>

namespace mkbase {

struct SyntheticOptions {
    int articles = 1000;
    quint32 seed = 1;
    QString wordList = QStringLiteral("/usr/share/dict/french"); // fallback: a built-in list
    int threads = 0; // of the base writer; 0 = one per core
};

// What the synthetic base holds, for the benchmarks and their tests.
struct SyntheticFacts {
    int firstArticleId = 0;
    int articles = 0;
    int keywords = 0;
    int mediaDocuments = 0;
    QString commonWord;        // in about nine articles out of ten
    QString rareWord;          // in three articles
    int dictionaryEntries = 0; // headwords of dico/dicotlm.dic: the vocabulary and both words
};

// Ids of the synthetic base: 0..11 the home pages, then the articles from 1000, the
// media documents and keywords after them.
SyntheticFacts buildSynthetic(const SyntheticOptions& options, const QString& outDir);

// Words of the list (lower-case, letters only, 2 to 14 characters), or the built-in
// list when the file is absent or holds too few.
QStringList loadWordList(const QString& path);

} // namespace mkbase
