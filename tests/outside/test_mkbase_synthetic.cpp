// The synthetic base for benchmarks: the number of articles asked for, searchable words
// of known frequency, keywords and media rows.
#include "synthetic.h"

#include "host/error.h"
#include "outside/lexicon/lexicon.h"
#include "outside/library/sqlite.h"
#include "support/testing.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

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
    EXPECT_EQ(count(db, "SELECT count(*) FROM document WHERE type = 30"), facts.keywords);
    EXPECT_GT(facts.keywords, 0);
    EXPECT_EQ(count(db, "SELECT count(*) FROM keyword_form WHERE match_kind = 1"), facts.keywords);
    EXPECT_EQ(count(db, "SELECT count(*) FROM media WHERE role = 6"), facts.mediaDocuments);
    EXPECT_TRUE(QFile::exists(dir.filePath("media/disc1/vignettes/synth-0.png")));

    // The benchmark's common and rare words.
    const qint64 common = count(db, "SELECT count(*) FROM text_fts WHERE text_fts MATCH ?1",
                                QStringLiteral("\"%1\"").arg(facts.commonWord));
    EXPECT_GT(common, 240);
    EXPECT_EQ(count(db, "SELECT count(*) FROM text_fts WHERE text_fts MATCH ?1",
                    QStringLiteral("\"%1\"").arg(facts.rareWord)),
              3);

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

TEST(MkbaseSynthetic, FallsBackOnItsOwnWords) {
    const QStringList words = loadWordList(QStringLiteral("/nonexistent/words"));
    EXPECT_GT(words.size(), 200);
    EXPECT_TRUE(words.contains(QStringLiteral("volcan")));
}

// The base is the same file byte for byte from run to run and whatever the number of
// threads that compile it: topics are packed and texts folded on every core, and each
// result is written in id order. 2,000 articles span several batches of each pass.
TEST(MkbaseSynthetic, SameBytesWhateverTheThreads) {
    auto build = [](int threads) {
        QTemporaryDir dir;
        SyntheticOptions options;
        options.articles = 2000;
        options.threads = threads;
        buildSynthetic(options, dir.path());
        return testing_support::folderSnapshot(dir.path());
    };
    const auto one = build(1);
    ASSERT_TRUE(one.contains(QStringLiteral("talmora.db")));
    EXPECT_GT(one.value(QStringLiteral("talmora.db")).size(), 100000);
    for (const int threads : {4, 4, 7}) {
        const auto other = build(threads);
        EXPECT_TRUE(other == one) << threads << " threads";
    }
}
