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
    // Articles shaped like a real encyclopedia's (EncyclopediaText): about 590 words in 2
    // to 12 sections each. Without it, the quick shape: a few short paragraphs.
    bool encyclopedia = false;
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

    // The chronology: one entry per five articles, years -3000 to 2000, three in five
    // dated to the day; six filter categories of three keywords (the first keyword the
    // big one), the keyword holder (fixed document 36) with the eighteen keywords.
    int firstChronoEntry = 0;
    int chronoEntries = 0;
    int datedEntries = 0;
    int firstChronoCategory = 0; // categories, each followed by its three keywords
    int bigKeyword = 0;
    int bigKeywordEntries = 0;
    int keywordHolder = 0;
    // The classification (fixed document 28): three levels of `fanout` children per node,
    // each node's first link a holder keyword of its documents.
    int classificationRoot = 0;
    int classificationFanout = 0;
    int classificationNodes = 0; // the root included
    int classifiedDocuments = 0;
    // Place names of the atlas: one per five articles, each opening the world map (8) whole;
    // accented, hyphenated and two-word names, in no particular order.
    int toponyms = 0;
    // The library assistant: every criterion its window names and `univers` univers; one
    // work per five articles (the articles firstArticleId + 5k), each of one genre, one or
    // two themes of its genre's group, one tonality, two or three univers, and either
    // "Un classique" (three in four) or "À découvrir".
    int works = 0;
    int criteria = 0;
    int univers = 0;
    // The articles' text: words written and bytes of their markup in UTF-8.
    qint64 words = 0;
    qint64 markupBytes = 0;
};

// Ids of the synthetic base: 0..11 the home pages, then the articles from 1000, the
// media documents, keywords, chronology entries, chronology filters and the classification
// after them.
SyntheticFacts buildSynthetic(const SyntheticOptions& options, const QString& outDir);

// Writes the articles of the encyclopedia shape (the same text as buildSynthetic with
// options.encyclopedia) as content sources under dir/content, with the home pages and a
// disc: a base built from them with --src measures the sources' path on the same text.
// dir must be absent or empty. Throws Failure.
SyntheticFacts writeSyntheticSources(const SyntheticOptions& options, const QString& dir);

// Words of the list (lower-case, letters only, 2 to 14 characters), or the built-in
// list when the file is absent or holds too few.
QStringList loadWordList(const QString& path);

} // namespace mkbase
