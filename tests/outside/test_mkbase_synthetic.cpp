// The synthetic base for benchmarks: the number of articles asked for, searchable words
// of known frequency, keywords and media rows.
#include "synthetic.h"

#include "compiler.h"

#include "host/error.h"
#include "outside/lexicon/lexicon.h"
#include "outside/library/contentbase.h"
#include "outside/library/documentlist.h"
#include "outside/library/libraryassistant.h"
#include "outside/library/sqlite.h"
#include "outside/library/textfold.h"
#include "outside/library/wordindex.h"
#include "support/packedtables.h"
#include "support/testing.h"

#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <algorithm>
#include <gtest/gtest.h>
#include <map>
#include <utility>

using namespace mkbase;

namespace {

qint64 count(outside::sql::Database& db, const char* sql, const QString& arg = QString()) {
    auto st = db.prepare(sql);
    if (!arg.isNull())
        st.bind(1, arg);
    return st.step() ? st.int64(0) : -1;
}

} // namespace

TEST(MkbaseSynthetic, HoldsTheArticlesAskedFor) {
    QTemporaryDir dir;
    SyntheticOptions options;
    options.articles = 300;
    const SyntheticFacts facts = buildSynthetic(options, dir.path());
    EXPECT_EQ(facts.articles, 300);

    outside::sql::Database db;
    db.open(dir.filePath("talmora.db"), true,
            [](int code, const QString& m) { throw host::Error(code, m); });
    EXPECT_EQ(count(db, "SELECT count(*) FROM document WHERE type IN (17, 18, 20)"), 300);
    EXPECT_EQ(count(db, "SELECT count(*) FROM topic WHERE kind = 0 AND doc_id >= 1000 AND "
                        "doc_id < 1300"),
              300);
    for (int id = 0; id <= 11; ++id)
        EXPECT_EQ(count(db, "SELECT count(*) FROM document WHERE id = ?1", QString::number(id)), 1)
            << id;
    EXPECT_EQ(count(db, "SELECT count(*) FROM document WHERE type = 30 AND id < ?1",
                    QString::number(facts.firstChronoEntry)),
              facts.keywords);
    EXPECT_GT(facts.keywords, 0);
    EXPECT_EQ(count(db, "SELECT count(*) FROM keyword_form WHERE match_kind = 1"), facts.keywords);
    EXPECT_EQ(count(db, "SELECT count(*) FROM media WHERE role = 6"), facts.mediaDocuments);
    EXPECT_TRUE(QFile::exists(dir.filePath("media/disc1/vignettes/synth-0.png")));

    // The benchmark's common and rare words.
    const qint64 common = testing_support::indexWordDocs(db, outside::foldText(facts.commonWord));
    EXPECT_GT(common, 240);
    EXPECT_EQ(testing_support::indexWordDocs(db, outside::foldText(facts.rareWord)), 3);

    // One headword per vocabulary word, the two marked words among them.
    const QString dico = dir.filePath("dico/");
    const qint32 handle = outside::Lexical_init(
        outside::kLexiconFixed, dico + outside::kLexiconDicName, dico + outside::kLexiconRefName);
    ASSERT_GE(handle, 1);
    QString lemma, def;
    EXPECT_EQ(outside::Lexical_demande(facts.commonWord + "s", 0, lemma, 31, def, 10239, handle),
              0);
    EXPECT_EQ(lemma, facts.commonWord);
    EXPECT_EQ(outside::Lexical_demande(facts.rareWord, 0, lemma, 31, def, 10239, handle), 0);
    EXPECT_EQ(lemma, facts.rareWord);
    outside::Lexical_fini(handle);
    outside::sql::Database dic;
    dic.open(dico + outside::kLexiconDicName, true,
             [](int code, const QString& m) { throw host::Error(code, m); });
    EXPECT_EQ(count(dic, "SELECT count(*) FROM entry"), facts.dictionaryEntries);
    EXPECT_GT(facts.dictionaryEntries, 200);
}

// The chronology and the classification the benchmarks of the chronology page, the
// almanac and the theme tree read.
TEST(MkbaseSynthetic, HoldsTheChronologyAndTheClassification) {
    QTemporaryDir dir;
    SyntheticOptions options;
    options.articles = 1000;
    const SyntheticFacts f = buildSynthetic(options, dir.path());
    outside::sql::Database db;
    db.open(dir.filePath("talmora.db"), true,
            [](int code, const QString& m) { throw host::Error(code, m); });
    auto n = [&](const char* sql, qint64 arg = 0) { return count(db, sql, QString::number(arg)); };

    // One entry per five articles, three in five dated to the day, from -3000 to 2000.
    EXPECT_EQ(f.chronoEntries, 200);
    EXPECT_EQ(n("SELECT count(*) FROM chrono_event WHERE ?1 = ?1"), 200);
    EXPECT_EQ(n("SELECT count(*) FROM chrono_event WHERE day IS NOT NULL AND ?1 = ?1"),
              f.datedEntries);
    EXPECT_GT(f.datedEntries, 90);
    EXPECT_LT(f.datedEntries, 150);
    EXPECT_EQ(
        n("SELECT count(*) FROM chrono_event WHERE (year < -3000 OR year > 2000) AND ?1 = ?1"), 0);
    EXPECT_EQ(n("SELECT count(*) FROM chrono_event AS c JOIN document AS d ON d.id = c.doc_id "
                "WHERE d.type = 29 AND d.value0 = c.year AND ?1 = ?1"),
              200);
    // Every entry links its article; the entries of one date are told apart by seq.
    EXPECT_EQ(n("SELECT count(DISTINCT from_id) FROM link WHERE from_id IN (SELECT doc_id FROM "
                "chrono_event) AND to_id BETWEEN 1000 AND 1999 AND ?1 = ?1"),
              200);
    EXPECT_EQ(n("SELECT count(*) FROM (SELECT 1 FROM chrono_event GROUP BY year, month, day, seq "
                "HAVING count(*) > 1) WHERE ?1 = ?1"),
              0);

    // Six categories of three keywords under the tree 35; the big keyword holds half the
    // entries, every keyword's links in date order; the holder 36 lists the eighteen.
    EXPECT_EQ(n("SELECT count(*) FROM child WHERE parent_id = (SELECT root_id FROM kind_tree "
                "WHERE kind = 35) AND ?1 = ?1"),
              6);
    EXPECT_EQ(n("SELECT count(*) FROM child WHERE parent_id = ?1", f.firstChronoCategory), 3);
    EXPECT_EQ(f.bigKeywordEntries, 100);
    EXPECT_EQ(n("SELECT count(*) FROM link WHERE from_id = ?1", f.bigKeyword), 100);
    EXPECT_EQ(n("SELECT count(*) FROM link AS a JOIN link AS b ON b.from_id = a.from_id AND "
                "b.pos = a.pos + 1 JOIN chrono_event AS x ON x.doc_id = a.to_id JOIN "
                "chrono_event AS y ON y.doc_id = b.to_id WHERE a.from_id >= ?1 AND "
                "(x.year, ifnull(x.month, 0), ifnull(x.day, 0), x.seq) > "
                "(y.year, ifnull(y.month, 0), ifnull(y.day, 0), y.seq)",
                f.firstChronoCategory),
              0);
    EXPECT_EQ(n("SELECT doc_id FROM root_document WHERE kind = 36 AND ?1 = ?1"), f.keywordHolder);
    EXPECT_EQ(n("SELECT count(*) FROM child WHERE parent_id = ?1", f.keywordHolder), 18);

    // Three levels of `fanout` children; each node's first link is its holder, whose links
    // are as many as the node's value; the root's holder holds every classified document.
    EXPECT_EQ(n("SELECT doc_id FROM root_document WHERE kind = 28 AND ?1 = ?1"),
              f.classificationRoot);
    const int fan = f.classificationFanout;
    EXPECT_EQ(f.classificationNodes, 1 + fan + fan * fan + fan * fan * fan);
    EXPECT_EQ(n("SELECT count(*) FROM document WHERE type = 28 AND ?1 = ?1"),
              f.classificationNodes);
    EXPECT_EQ(n("SELECT count(*) FROM child WHERE parent_id = ?1", f.classificationRoot), fan);
    EXPECT_EQ(n("SELECT count(*) FROM child WHERE parent_id = (SELECT child_id FROM child WHERE "
                "parent_id = (SELECT child_id FROM child WHERE parent_id = ?1 AND pos = 0) AND "
                "pos = 0)",
                f.classificationRoot),
              fan);
    EXPECT_EQ(n("SELECT count(*) FROM document AS d JOIN link AS l ON l.from_id = d.id AND "
                "l.pos = 0 JOIN document AS h ON h.id = l.to_id WHERE d.type = 28 AND "
                "h.type = 30 AND d.value0 = (SELECT count(*) FROM link WHERE from_id = h.id) "
                "AND ?1 = ?1"),
              f.classificationNodes);
    EXPECT_EQ(n("SELECT value0 FROM document WHERE id = ?1", f.classificationRoot),
              f.classifiedDocuments);
    EXPECT_GT(f.classifiedDocuments, 0);
}

// The atlas's place names for the toponym list's benchmarks: one per five articles, each
// opening the world map whole, listed by folded name.
TEST(MkbaseSynthetic, HoldsOneToponymPerFiveArticles) {
    QTemporaryDir dir;
    SyntheticOptions options;
    options.articles = 500;
    const SyntheticFacts facts = buildSynthetic(options, dir.path());
    EXPECT_EQ(facts.toponyms, 100);
    outside::ContentBase base(dir.path() + QLatin1Char('/'));
    const auto list = base.ToponymList();
    ASSERT_EQ(list->Count(), 100);
    QSet<QString> shapes;
    for (qint32 i = 0; i < list->Count(); ++i) {
        const QString name = list->ItemTitle(i);
        EXPECT_EQ(list->ItemID(i), 8) << name.toStdString();
        EXPECT_EQ(list->ItemContext(i), 0) << name.toStdString();
        if (i > 0) {
            EXPECT_LE(outside::foldText(list->ItemTitle(i - 1)), outside::foldText(name));
        }
        shapes.insert(name.startsWith(QStringLiteral("Saint-"))       ? QStringLiteral("saint")
                      : name.contains(QStringLiteral("-sur-"))        ? QStringLiteral("sur")
                      : name.startsWith(QStringLiteral("Le "))        ? QStringLiteral("le")
                      : name.startsWith(QString::fromUtf8("Île de ")) ? QStringLiteral("ile")
                                                                      : QStringLiteral("one"));
    }
    EXPECT_EQ(shapes.size(), 5);
    // Found by its first letters, whatever their accents.
    qint32 at = -1;
    EXPECT_TRUE(list->FindPrefix(QStringLiteral("ile de"), at));
    EXPECT_TRUE(list->ItemTitle(at).startsWith(QString::fromUtf8("Île de ")));
}

// The library assistant's benchmarks: every criterion the window names, the univers, one
// work per five articles with criteria of the right classes.
TEST(MkbaseSynthetic, HoldsOneWorkPerFiveArticles) {
    QTemporaryDir dir;
    SyntheticOptions options;
    options.articles = 500;
    const SyntheticFacts f = buildSynthetic(options, dir.path());
    EXPECT_EQ(f.works, 100);
    EXPECT_EQ(f.criteria, 31 + f.univers);
    outside::sql::Database db;
    db.open(dir.filePath("talmora.db"), true,
            [](int code, const QString& m) { throw host::Error(code, m); });
    EXPECT_EQ(count(db, "SELECT count(*) FROM la_criterion"), f.criteria);
    EXPECT_EQ(count(db, "SELECT count(DISTINCT doc_id) FROM la_work"), 100);
    EXPECT_EQ(count(db, "SELECT count(*) FROM la_work WHERE (doc_id - 1000) % 5 != 0"), 0);
    // Per work: one genre, one or two themes (worlds for the first two genres), one
    // tonality, two or three univers, one of the classic and the discovery marks.
    EXPECT_EQ(count(db, "SELECT count(*) FROM (SELECT w.doc_id, sum(c.class = 'genre') AS g, "
                        "sum(c.class IN ('action', 'monde')) AS t, sum(c.class = 'tonalite') AS o, "
                        "sum(c.class = 'univers') AS u, sum(c.class IN ('classique', "
                        "'decouverte')) AS k, sum(c.class = 'monde') AS m, min(CASE WHEN "
                        "c.class = 'genre' THEN c.idx END) AS gi FROM la_work w JOIN "
                        "la_criterion c ON c.idx = w.idx GROUP BY w.doc_id) WHERE g = 1 AND t "
                        "BETWEEN 1 AND 2 AND o = 1 AND u BETWEEN 2 AND 3 AND k = 1 AND m = "
                        "(CASE WHEN gi < 2 THEN t ELSE 0 END)"),
              100);

    // The assistant reads them: the classics by title.
    outside::ContentBase base(dir.path() + QLatin1Char('/'));
    const auto assistant = base.GetLibraryAssistant();
    const auto classics =
        assistant->SetCriterion(assistant->CriterionIndex(QStringLiteral("Un classique")), true);
    ASSERT_TRUE(classics);
    EXPECT_GT(classics->Count(), 50);
    EXPECT_LT(classics->Count(), 100);
    for (qint32 i = 1; i < classics->Count(); ++i)
        EXPECT_LE(outside::foldText(classics->ItemTitle(i - 1)),
                  outside::foldText(classics->ItemTitle(i)));
}

TEST(MkbaseSynthetic, FallsBackOnItsOwnWords) {
    const QStringList words = loadWordList(QStringLiteral("/nonexistent/words"));
    EXPECT_GT(words.size(), 200);
    EXPECT_TRUE(words.contains(QStringLiteral("volcan")));
}

// The base is the same file byte for byte from run to run and whatever the number of
// threads that compile it: topics are packed and texts folded on every core, and each
// result is written in id order. 2,000 articles span several batches of each pass.
// Pairs of thread counts that must give the same bytes: one thread against several, and the
// same count twice (the workers' order varies from run to run). One pair per test keeps each
// under the time limit on a loaded machine.
class MkbaseSyntheticThreads : public ::testing::TestWithParam<std::pair<int, int>> {};

namespace {

// Every twentieth word of the builder's word list, in a file of the test's: text of the same
// shapes for a twentieth of the builder's reading of its list.
QString twentiethOfTheWords(const QTemporaryDir& dir) {
    return testing_support::everyNthWord(SyntheticOptions().wordList, 20, dir.path());
}

// The files of a synthetic base of that many articles and shape built on that many threads,
// from a twentieth of the word list: whether the bytes depend on the threads does not
// depend on the size of the vocabulary.
QMap<QString, QByteArray> builtOn(int threads, int articles, bool encyclopedia = false) {
    QTemporaryDir dir, words;
    SyntheticOptions options;
    const QString list = twentiethOfTheWords(words);
    if (!list.isEmpty())
        options.wordList = list;
    options.articles = articles;
    options.threads = threads;
    options.encyclopedia = encyclopedia;
    buildSynthetic(options, dir.path());
    return testing_support::folderSnapshot(dir.path());
}

} // namespace

TEST_P(MkbaseSyntheticThreads, SameBytesWhateverTheThreads) {
    auto build = [](int threads) { return builtOn(threads, 2000); };
    const auto [first, second] = GetParam();
    const auto one = build(first);
    ASSERT_TRUE(one.contains(QStringLiteral("talmora.db")));
    EXPECT_GT(one.value(QStringLiteral("talmora.db")).size(), 100000);
    EXPECT_TRUE(build(second) == one) << first << " and " << second << " threads";
}

INSTANTIATE_TEST_SUITE_P(Pairs, MkbaseSyntheticThreads,
                         ::testing::Values(std::pair{1, 4}, std::pair{1, 7}, std::pair{4, 4}));

// The encyclopedia shape: articles of about 590 words, most short and a few long, in 2 to
// 12 sections whose anchors the viewer finds at their titles; a vocabulary where a few
// words make most of the text. The same text written as sources builds into the same
// articles through the sources' path, and the base does not depend on the threads.
TEST(MkbaseSynthetic, EncyclopediaShapeHasRealisticArticles) {
    QTemporaryDir dir, words;
    SyntheticOptions options;
    const QString list = twentiethOfTheWords(words);
    if (!list.isEmpty())
        options.wordList = list;
    options.articles = 150;
    options.encyclopedia = true;
    options.threads = 3;
    const SyntheticFacts facts = buildSynthetic(options, dir.filePath("direct"));
    EXPECT_GT(facts.words, 150 * 480);
    EXPECT_LT(facts.words, 150 * 720);
    EXPECT_GT(facts.markupBytes, facts.words * 5);
    EXPECT_LT(facts.markupBytes, facts.words * 10);

    outside::sql::Database db;
    db.open(dir.filePath("direct/talmora.db"), true,
            [](int code, const QString& m) { throw host::Error(code, m); });
    const char* articles = "FROM document WHERE id >= 1000 AND id < 1150";
    EXPECT_GE(
        count(db, QStringLiteral("SELECT min(word_count) %1").arg(articles).toUtf8().constData()),
        50);
    EXPECT_LE(
        count(db, QStringLiteral("SELECT max(word_count) %1").arg(articles).toUtf8().constData()),
        10100);
    // Long-tailed: the median well under the mean, some articles several times the mean.
    EXPECT_GT(count(db, QStringLiteral("SELECT count(*) %1 AND word_count > 1500")
                            .arg(articles)
                            .toUtf8()
                            .constData()),
              3);
    EXPECT_GT(count(db, QStringLiteral("SELECT count(*) %1 AND word_count < 400")
                            .arg(articles)
                            .toUtf8()
                            .constData()),
              55);
    {
        std::map<qint32, int> perArticle;
        for (const auto& a : testing_support::anchorRows(db))
            if (a.docId >= 1000 && a.docId < 1150)
                ++perArticle[a.docId];
        EXPECT_EQ(std::count_if(perArticle.begin(), perArticle.end(),
                                [](const auto& n) { return n.second >= 2 && n.second <= 12; }),
                  150);
    }
    // Zipf: the most frequent word in nearly every article, accented words, a long tail of
    // words found in one article only.
    EXPECT_GT(testing_support::indexWordDocs(db, QStringLiteral("de")), 145);
    {
        const auto vocabulary = testing_support::vocabularyRows(db);
        EXPECT_GT(std::count_if(vocabulary.begin(), vocabulary.end(),
                                [](const auto& r) { return r.ownSurface && r.surface != r.norm; }),
                  1000);
        EXPECT_GT(std::count_if(vocabulary.begin(), vocabulary.end(),
                                [](const auto& r) { return r.freq == 1; }),
                  2000);
    }
    const qint64 common = testing_support::indexWordDocs(db, outside::foldText(facts.commonWord));
    EXPECT_GT(common, 120);
    EXPECT_LT(common, 150);
    EXPECT_EQ(testing_support::indexWordDocs(db, outside::foldText(facts.rareWord)), 3);

    // The same articles through the sources.
    const SyntheticFacts written = writeSyntheticSources(options, dir.filePath("src"));
    EXPECT_EQ(written.words, facts.words);
    buildFromSources(dir.filePath("src"), dir.filePath("fromsrc"), 2);
    outside::sql::Database src;
    src.open(dir.filePath("fromsrc/talmora.db"), true,
             [](int code, const QString& m) { throw host::Error(code, m); });
    auto texts = [](outside::sql::Database& d) {
        QStringList out;
        // The index's words of these articles with their counts, read from the postings.
        for (const auto& w : testing_support::indexWordRows(d)) {
            std::vector<outside::Posting> postings;
            EXPECT_TRUE(outside::decodePostings(w.postings.constData(), w.postings.size(), w.docs,
                                                postings));
            for (const outside::Posting& p : postings)
                if (p.doc >= 1000 && p.doc < 1150)
                    out << QStringLiteral("%1|%2|%3|%4")
                               .arg(QString::fromStdString(w.term))
                               .arg(p.doc)
                               .arg(p.body)
                               .arg(p.title);
        }
        out.sort();
        return out;
    };
    const QStringList direct = texts(db);
    ASSERT_GT(direct.size(), 150 * 20);
    EXPECT_TRUE(texts(src) == direct);
    auto anchors = [](outside::sql::Database& d) {
        QStringList out;
        for (const auto& a : testing_support::anchorRows(d))
            if (a.docId >= 1000)
                out << QStringLiteral("%1/%2/%3").arg(a.docId).arg(a.part).arg(a.offset);
        return out;
    };
    EXPECT_TRUE(anchors(src) == anchors(db));

    // A folder that already holds something is refused.
    EXPECT_THROW(writeSyntheticSources(options, dir.filePath("src")), Failure);
}

TEST(MkbaseSynthetic, EncyclopediaShapeIsTheSameWhateverTheThreads) {
    const auto one = builtOn(1, 150, true);
    ASSERT_TRUE(one.contains(QStringLiteral("talmora.db")));
    EXPECT_TRUE(builtOn(6, 150, true) == one);
}
