/*
 * Generates synthetic encyclopedia articles whose text depends only on the seed and the article
 * number. The constructor shuffles the word list with a seeded generator and ranks the words
 * roughly by length. It puts the fixed function words first, caps the vocabulary and precomputes
 * normalised cumulative Zipf-Mandelbrot weights. article() reads only this const state and its own
 * generator. It draws titles, lengths, sections, paragraphs, sentences, emphasis and links, and
 * records where each anchor falls in the plain text.
 */
#include "encyclopedia.h"

#include "outside/library/htmltext.h"

#include <QRandomGenerator>
#include <QSet>
#include <algorithm>
#include <cmath>

namespace mkbase {

namespace {

// The most frequent words of French prose, in about their order: they open the Zipf ranks
// as they open any frequency list of the language.
const char* const kFunctionWords[] = {
    "de",    "la",    "le",     "et",    "les",   "des",  "en",   "un",    "du",   "une",
    "à",     "dans",  "est",    "par",   "pour",  "au",   "qui",  "sur",   "que",  "avec",
    "il",    "son",   "se",     "sa",    "ses",   "aux",  "plus", "ou",    "elle", "ce",
    "sont",  "été",   "comme",  "ont",   "mais",  "deux", "lors", "cette", "leur", "entre",
    "dont",  "était", "après",  "où",    "ils",   "sous", "ne",   "pas",   "fut",  "premier",
    "autre", "tout",  "depuis", "aussi", "ainsi", "puis", "même", "très",  "vers", "siècle"};

// Words beyond this rank are the long tail; the vocabulary is that of a large encyclopedia.
constexpr int kVocabulary = 200000;

QString capitalised(const QString& s) {
    QString c = s;
    if (!c.isEmpty())
        c[0] = c[0].toUpper();
    return c;
}

// Formats a section number as a three-digit uppercase hex anchor name, e.g. 5 gives "0x005" and 26
// gives "0x01A".
QString hexPart(int part) {
    return QStringLiteral("0x") +
           QString::number(part, 16).toUpper().rightJustified(3, QLatin1Char('0'));
}

} // namespace

EncyclopediaText::EncyclopediaText(QStringList words, quint32 seed, int firstId, int articles,
                                   QString commonWord, QString rareWord)
    : m_seed(seed), m_firstId(firstId), m_articles(articles), m_common(std::move(commonWord)),
      m_rare(std::move(rareWord)) {
    // A Fisher-Yates shuffle seeded from the seed, so the same seed gives the same ranks.
    QRandomGenerator rng(seed ^ 0x5A17F00Du);
    for (qsizetype i = words.size() - 1; i > 0; --i)
        words.swapItemsAt(i, static_cast<qsizetype>(rng.bounded(static_cast<quint32>(i + 1))));
    // Frequent words are short ones, as in any language: the order of the ranks follows
    // the length, give or take a few letters.
    std::vector<std::pair<int, qsizetype>> byLength;
    byLength.reserve(static_cast<size_t>(words.size()));
    // The sort key is the length plus 0 to 5. A 3-letter word gets a key from 3 to 8 and may rank
    // after a 7-letter word. The stable sort keeps the shuffled order among equal keys.
    for (qsizetype i = 0; i < words.size(); ++i)
        byLength.push_back(
            {static_cast<int>(words[i].size()) + static_cast<int>(rng.bounded(6)), i});
    std::stable_sort(byLength.begin(), byLength.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    QStringList sorted;
    sorted.reserve(words.size());
    for (const auto& [key, i] : byLength)
        sorted << words[i];
    words = std::move(sorted);
    // The word list holds hundreds of thousands of words: each is looked up in a set, not
    // compared with every function word.
    QSet<QString> taken{m_common, m_rare};
    for (const char* w : kFunctionWords) {
        m_vocabulary.push_back(QString::fromUtf8(w));
        taken.insert(m_vocabulary.back());
    }
    for (const QString& w : words) {
        if (static_cast<int>(m_vocabulary.size()) >= kVocabulary)
            break;
        if (!taken.contains(w))
            m_vocabulary.push_back(w);
    }
    // Zipf-Mandelbrot weights 1 / (rank + 2.7), as word counts of real prose follow.
    m_cumulative.resize(m_vocabulary.size());
    double sum = 0;
    for (size_t r = 0; r < m_vocabulary.size(); ++r) {
        // Rank r counts from 0, so the first word weighs 1/3.7, about 0.27 before normalising.
        sum += 1.0 / (static_cast<double>(r) + 1.0 + 2.7);
        m_cumulative[r] = sum;
    }
    for (double& c : m_cumulative)
        c /= sum;
}

const QString& EncyclopediaText::zipfWord(double u) const {
    // u lies in [0, 1), and the first cumulative weight not below u picks the rank. The min keeps
    // the index inside the vocabulary.
    const auto it = std::lower_bound(m_cumulative.begin(), m_cumulative.end(), u);
    const size_t r =
        std::min(static_cast<size_t>(it - m_cumulative.begin()), m_vocabulary.size() - 1);
    return m_vocabulary[r];
}

EncyclopediaArticle EncyclopediaText::article(int i) const {
    const quint32 seeds[] = {m_seed, static_cast<quint32>(i), 0xA27C1E5u};
    // Seeding from the seed and i together makes each article independent of call order and of the
    // other articles.
    QRandomGenerator rng(seeds);
    const int vocab = static_cast<int>(m_vocabulary.size());
    // Topic words: frequent enough to be names of things, rare enough not to be grammar.
    auto topicWord = [&]() -> const QString& {
        // With a large vocabulary, this draws ranks 200 to 30199. With a smaller one, the range
        // shrinks, and with only the 60 function words it always gives the last one.
        const int low = std::min(vocab - 1, 200);
        const int span = std::max(1, std::min(vocab - low, 30000));
        return m_vocabulary[static_cast<size_t>(
            low + static_cast<int>(rng.bounded(static_cast<quint32>(span))))];
    };
    auto word = [&]() -> const QString& { return zipfWord(rng.generateDouble()); };

    EncyclopediaArticle a;
    a.id = m_firstId + i;
    // Eight articles in ten get type 17, those with i % 10 == 7 get 18, and those with i % 10 == 9
    // get 20.
    a.type = i % 10 == 7 ? 18 : i % 10 == 9 ? 20 : 17;
    const int titleWords = 1 + static_cast<int>(rng.bounded(3));
    for (int t = 0; t < titleWords; ++t) {
        if (t)
            a.title += QLatin1Char(' ');
        a.title += t == 0 ? capitalised(topicWord()) : topicWord();
    }
    a.heading = QStringLiteral("<h1>%1</h1>").arg(a.title.toHtmlEscaped());

    // Log-normal length: median 390 words, mean near 590, from 50 to 10,000.
    const double u1 = std::max(1e-12, rng.generateDouble());
    const double u2 = rng.generateDouble();
    const double z = std::sqrt(-2.0 * std::log(u1)) * std::cos(2.0 * M_PI * u2);
    // z = 0 gives the median of 390 words, and z = 1 gives 390 × e^0.9, about 959.
    const int total =
        std::clamp(static_cast<int>(std::lround(390.0 * std::exp(0.9 * z))), 50, 10000);
    // A 390-word article gets 2 to 4 sections. A 10,000-word one reaches 12 only after the clamp.
    const int sections = std::clamp(2 + total / 300 + static_cast<int>(rng.bounded(3)) - 1, 2, 12);
    const int rareStep = std::max(1, m_articles / 3);
    const bool common = rng.bounded(10) < 9;
    // True only for i = 0, rareStep and 2 × rareStep. With 10 articles the step is 3, so these are
    // articles 0, 3 and 6.
    const bool rare = i % rareStep == 0 && i / rareStep < 3;

    QString& body = a.body;
    body.reserve(total * 8 + 256);
    // The private-use character cannot come from the vocabulary, so each occurrence marks an
    // anchor.
    const QChar marker(0xE000); // where each anchor stands, taken out below
    int left = total;
    for (int s = 0; s < sections; ++s) {
        // Each section but the last takes total / sections words, and the last takes the rest. For
        // 391 words in 3 sections, that is 130, 130 and 131.
        const int sectionWords = s == sections - 1 ? left : std::max(1, total / sections);
        left -= sectionWords;
        if (s > 0) {
            body += QStringLiteral("\n<h2><a name=\"%1\">").arg(hexPart(s));
            body += marker;
            body += QStringLiteral("</a>");
            const int words = 1 + static_cast<int>(rng.bounded(4));
            for (int k = 0; k < words; ++k) {
                if (k)
                    body += QLatin1Char(' ');
                body += k == 0 ? capitalised(topicWord()) : topicWord();
            }
            body += QStringLiteral("</h2>");
        }
        int inSection = sectionWords;
        bool firstParagraph = true;
        while (inSection > 0) {
            int n = 30 + static_cast<int>(rng.bounded(120));
            // A paragraph takes 30 to 149 words, or the whole remainder when that would leave
            // fewer than 20. For example, with 160 left and 145 drawn, the paragraph takes all
            // 160.
            if (inSection - n < 20)
                n = inSection;
            inSection -= n;
            // Every paragraph except the body's very first starts on a new line.
            if (!body.isEmpty())
                body += QLatin1Char('\n');
            body += QStringLiteral("<p>");
            if (s == 0 && firstParagraph) {
                // The first paragraph of section 0 holds anchor 0x000, which the section loop
                // never emits.
                body += QStringLiteral("<a name=\"0x000\">");
                body += marker;
                body += QStringLiteral("</a>");
            }
            int sentence = 0;
            for (int k = 0; k < n; ++k) {
                if (sentence == 0 && k)
                    body += QLatin1Char(' ');
                const bool starts = sentence == 0;
                // Each sentence runs 5 to 25 words, and its first word is capitalised.
                if (sentence == 0)
                    sentence = 5 + static_cast<int>(rng.bounded(21));
                if (!starts)
                    body += QLatin1Char(' ');
                // A reference, not a copy: the frequent words' shared strings would have
                // their counts changed by every thread at once.
                const QString& drawn = word();
                const QString capital = starts ? capitalised(drawn) : QString();
                const QString& w = starts ? capital : drawn;
                const quint32 mark = rng.bounded(1000);
                // Out of 1000, 12 draws are bold, 13 italic and 4 a link. The rest stay plain.
                if (mark < 12)
                    body += QStringLiteral("<b>%1</b>").arg(w);
                else if (mark < 25)
                    body += QStringLiteral("<i>%1</i>").arg(w);
                else if (mark < 29)
                    body += QStringLiteral("<a href=\"ctx:0x%1\">%2</a>")
                                .arg(QString::number(
                                         static_cast<quint32>(
                                             m_firstId + static_cast<int>(rng.bounded(
                                                             static_cast<quint32>(m_articles)))) *
                                             4096u,
                                         16)
                                         .toUpper()
                                         .rightJustified(8, QLatin1Char('0')),
                                     w);
                else
                    body += w;
                ++a.words;
                if (--sentence == 0 || k == n - 1) {
                    // The common and rare words close the last sentence of the first paragraph, so
                    // they sit just before its period.
                    if (s == 0 && firstParagraph && k == n - 1) {
                        if (common) {
                            body += QLatin1Char(' ') + m_common;
                            ++a.words;
                        }
                        if (rare) {
                            body += QLatin1Char(' ') + m_rare;
                            ++a.words;
                        }
                    }
                    body += QLatin1Char('.');
                    sentence = 0;
                } else if (rng.bounded(100) < 7) {
                    body += QLatin1Char(',');
                }
            }
            body += QStringLiteral("</p>");
            firstParagraph = false;
        }
    }
    // The anchors' offsets, as the viewer finds them in the plain text.
    const QString plain = outside::plainTextOfHtml(body);
    int seen = 0;
    // Each earlier marker shifts the later ones by one in the plain text. Subtracting the count
    // gives offsets with all markers removed, e.g. plain positions 0 and 500 become 0 and 499.
    for (qsizetype at = plain.indexOf(marker); at >= 0; at = plain.indexOf(marker, at + 1))
        a.anchorOffsets.push_back(static_cast<int>(at) - seen++);
    body.remove(marker);
    // Measured after the markers are removed, so it counts exactly the stored markup.
    a.markupBytes = a.heading.toUtf8().size() + body.toUtf8().size();
    return a;
}

} // namespace mkbase
