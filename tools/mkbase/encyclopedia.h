#pragma once
// Articles shaped like those of a real encyclopedia, for measuring the builder and the
// reader at scale: about 590 words on average (from 50 to 10,000, most short, a few very
// long), 2 to 12 sections, words drawn from a vocabulary of French words with a Zipf
// distribution (a few words make most of the text, most words are rare), some emphasis
// and cross-references. Each article depends only on the seed and its number, so that
// articles are made on many threads and both ways of building a base get the same text.
#include <QString>
#include <QStringList>
#include <vector>

namespace mkbase {

struct EncyclopediaArticle {
    int id = 0;
    int type = 17;
    QString title;
    QString heading; // "<h1>title</h1>"
    QString body;    // the stored markup: one paragraph or section title a line
    // Section anchors 0x000, 0x001... in order, by their offset in the body's plain text.
    std::vector<int> anchorOffsets;
    int words = 0;
    qint64 markupBytes = 0; // of heading and body in UTF-8
};

class EncyclopediaText {
public:
    // words: the word list (loadWordList); commonWord goes into about nine articles in
    // ten, rareWord into three.
    EncyclopediaText(QStringList words, quint32 seed, int firstId, int articles, QString commonWord,
                     QString rareWord);

    // Article i (0-based) of the corpus; safe to call from several threads at once.
    EncyclopediaArticle article(int i) const;

    int articles() const { return m_articles; }

private:
    const QString& zipfWord(double u) const;

    std::vector<QString> m_vocabulary; // by rank, the most frequent first
    std::vector<double> m_cumulative;  // Zipf weights summed up to each rank, the last 1
    quint32 m_seed;
    int m_firstId;
    int m_articles;
    QString m_common, m_rare;
};

} // namespace mkbase
