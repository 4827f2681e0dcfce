// On a corpus shaped like an encyclopedia (the builder's synthetic base of a thousand
// articles), every kind of search gives the hit set and the order of SQLite's own bm25()
// over an index of SQLite's holding the same texts: rare, mid and frequent words, two
// words, phrases (of rare and of very common words), prefixes, group filters. What makes
// the base smaller (our own index, the topics' dictionary, pages filled) must change none
// of it.
#include "library/referenceindex.h"
#include "support/packedtables.h"
#include "synthetic.h"

#include "host/error.h"
#include "outside/library/basedata.h"
#include "outside/library/basewriter.h"
#include "outside/library/contentbase.h"
#include "outside/library/documentlist.h"
#include "outside/library/packedtext.h"
#include "outside/library/rank.h"
#include "outside/library/search.h"
#include "outside/library/textfold.h"
#include "outside/library/topicstore.h"

#include <QCoreApplication>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <map>

#include <sqlite3.h>

using namespace outside;

namespace {

struct NoPane : QObject, HitPane {
    QObject* hitPaneObject() override { return this; }
    bool hasTitle() const override { return true; }
    bool shownTopic(qint32&, int&) const override { return false; }
    void showHits(const QVector<TextRange>&, int) override {}
    void scrollToHit(const TextRange&) override {}
};

// Reads the base; its ranking queries go to the index as it was laid out before (title
// first), rebuilt from the base's own texts: what every search must still answer.
class Sql {
public:
    explicit Sql(const QString& path) {
        const QString refPath = path + QStringLiteral(".reference");
        if (!QFile::exists(refPath)) {
            EXPECT_TRUE(referenceindex::write(path, refPath));
        }
        sqlite3_open_v2(path.toUtf8().constData(), &m_db, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_open_v2(refPath.toUtf8().constData(), &m_ref, SQLITE_OPEN_READONLY, nullptr);
        const QByteArray attach = ("ATTACH '" + path + "' AS base").toUtf8();
        sqlite3_exec(m_ref, attach.constData(), nullptr, nullptr, nullptr);
    }
    ~Sql() {
        sqlite3_close(m_ref);
        sqlite3_close(m_db);
    }
    // Every row of the statement, its first column as text.
    QStringList texts(const char* sql, const QString& arg = QString()) const {
        QStringList out;
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(m_db, sql, -1, &st, nullptr);
        const QByteArray a = arg.toUtf8();
        if (!arg.isNull())
            sqlite3_bind_text(st, 1, a.constData(), -1, SQLITE_TRANSIENT);
        while (sqlite3_step(st) == SQLITE_ROW)
            out << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        sqlite3_finalize(st);
        return out;
    }
    // The documents of each word of the index.
    std::map<QString, qint64> wordDocs(const QString& path) const {
        outside::sql::Database db;
        db.open(path, true, {});
        std::map<QString, qint64> out;
        for (const auto& w : testing_support::indexWordRows(db))
            out[QString::fromStdString(w.term)] = w.docs;
        return out;
    }
    // The plain ranking: bm25() of every match, then (score, sort key, id).
    std::vector<qint32> ranking(const QString& expr) const {
        struct Row {
            double score;
            QString key;
            qint32 id;
        };
        std::vector<Row> rows;
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(m_ref,
                           "SELECT f.rowid, bm25(text_fts, 5.0, 1.0, 0.0), d.sort_key FROM "
                           "text_fts f JOIN base.document d ON d.id = f.rowid WHERE text_fts "
                           "MATCH ?1",
                           -1, &st, nullptr);
        const QByteArray e = expr.toUtf8();
        sqlite3_bind_text(st, 1, e.constData(), -1, SQLITE_TRANSIENT);
        while (sqlite3_step(st) == SQLITE_ROW)
            rows.push_back(
                {sqlite3_column_double(st, 1),
                 QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 2))),
                 static_cast<qint32>(sqlite3_column_int64(st, 0))});
        sqlite3_finalize(st);
        std::sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) {
            if (a.score != b.score)
                return a.score < b.score;
            return a.key != b.key ? a.key < b.key : a.id < b.id;
        });
        std::vector<qint32> ids;
        for (const Row& r : rows)
            ids.push_back(r.id);
        return ids;
    }

private:
    sqlite3* m_db = nullptr;
    sqlite3* m_ref = nullptr;
};

class RankCorpus : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        s_dir = new QTemporaryDir;
        mkbase::SyntheticOptions options;
        // A thousand articles: the words of a third of them span three blocks of their list,
        // and the topics are many enough to train the base's dictionary.
        options.articles = 1000;
        options.encyclopedia = true;
        s_facts = new mkbase::SyntheticFacts(mkbase::buildSynthetic(options, s_dir->path()));
    }
    static void TearDownTestSuite() {
        delete s_facts;
        delete s_dir;
    }
    static QString dbPath() { return s_dir->path() + "/talmora.db"; }
    static QTemporaryDir* s_dir;
    static mkbase::SyntheticFacts* s_facts;
};
QTemporaryDir* RankCorpus::s_dir = nullptr;
mkbase::SyntheticFacts* RankCorpus::s_facts = nullptr;

TEST_F(RankCorpus, EveryKindOfSearchGivesTheIndexsHitsInBm25sOrder) {
    const Sql sql(dbPath());
    const std::map<QString, qint64> docsOf = sql.wordDocs(dbPath());
    // Words by their share of the rows, read from the index itself.
    QStringList words;
    const double rows = sql.texts("SELECT count(*) FROM document").value(0).toDouble();
    for (double share : {0.005, 0.02, 0.1, 0.33, 0.6}) {
        QString closest;
        double distance = 0;
        for (const auto& [term, docs] : docsOf)
            if (term.toUtf8().size() >= 4 &&
                (closest.isEmpty() || std::abs(docs - share * rows) < distance)) {
                closest = term;
                distance = std::abs(docs - share * rows);
            }
        words << closest;
    }
    ASSERT_EQ(words.size(), 5);
    SCOPED_TRACE(words.join(QLatin1Char(',')).toStdString());

    ContentBase base(s_dir->path());
    // The idle warm-up of the first search done first: it must change no answer.
    base.WarmUpWhenIdle();
    QCoreApplication::processEvents();
    // A phrase of the text as the reader sees it: two words that follow each other in an
    // article.
    const auto topic = base.Topics()->GetTopic(s_facts->firstArticleId, 0);
    ASSERT_TRUE(topic);
    QStringList plainWords;
    for (const auto& w : splitWords(topic->plain))
        if (w.folded.size() >= 4)
            plainWords << w.folded;
    ASSERT_GE(plainWords.size(), 4);
    // Pairs of long words side by side in it, for phrases that are surely found.
    QStringList pairs;
    {
        const auto all = splitWords(topic->plain);
        for (qsizetype i = 0; i + 1 < all.size(); ++i)
            if (all[i].folded.size() >= 4 && all[i + 1].folded.size() >= 4)
                pairs << all[i].folded + QLatin1Char(' ') + all[i + 1].folded;
    }
    ASSERT_GE(pairs.size(), 2);
    // A title of several words, as a phrase: found in the title column.
    const QString title = sql.texts("SELECT title FROM document WHERE type = 17 AND title LIKE "
                                    "'% %' ORDER BY id LIMIT 1")
                              .value(0);
    ASSERT_FALSE(title.isEmpty());

    // Rare words of the first and of the last document holding a frequent word: with it,
    // the frequent word's list is read only in the blocks of the rare word's documents, at
    // both ends of the list and in blocks apart.
    QStringList atEnds;
    {
        const std::vector<qint32> holders =
            sql.ranking(SearchQuery::parse(words[3]).ftsExpression(QString()));
        ASSERT_FALSE(holders.empty());
        for (const qint32 id : {*std::min_element(holders.begin(), holders.end()),
                                *std::max_element(holders.begin(), holders.end())}) {
            const auto t = base.Topics()->GetTopic(id, 0);
            ASSERT_TRUE(t) << id;
            QString rarest;
            qint64 fewest = 0;
            for (const auto& w : splitWords(t->plain)) {
                const auto found = docsOf.find(w.folded);
                const qint64 docs = found == docsOf.end() ? 0 : found->second;
                if (w.folded.size() >= 4 && docs >= 3 && (rarest.isEmpty() || docs < fewest)) {
                    rarest = w.folded;
                    fewest = docs;
                }
            }
            ASSERT_FALSE(rarest.isEmpty()) << id;
            atEnds << rarest + QLatin1Char(' ') + words[3];
        }
    }

    // A prefix of two letters with pictures among its hits: of the word of a tenth of the
    // rows when it has some, else of a more frequent one.
    QString twoLetters;
    for (const QString& w : {words[2], words[3], words[4]}) {
        const QString e = w.left(2) + QLatin1Char('*');
        if (!sql.ranking(SearchQuery::parse(e).ftsExpression(QStringLiteral("M;"))).empty()) {
            twoLetters = e;
            break;
        }
    }
    ASSERT_FALSE(twoLetters.isEmpty());

    const struct {
        QString expression;
        QString filter;
    } cases[] = {
        {atEnds[0], {}},
        {atEnds[1], {}},
        {words[0] + QLatin1Char(' ') + words[3], {}},
        {s_facts->rareWord, {}},
        {s_facts->commonWord, {}},
        {s_facts->commonWord, QStringLiteral("E;")},
        {words[0], {}},
        {words[1], {}},
        {words[2], {}},
        {words[3], {}},
        {words[4], QStringLiteral("E;M;")},
        {words[1] + QLatin1Char(' ') + words[3], {}},
        {words[2] + QLatin1Char(' ') + s_facts->commonWord, {}},
        {QLatin1Char('"') + plainWords[1] + QLatin1Char(' ') + plainWords[2] + QLatin1Char('"'),
         {}},
        {words[3].left(3) + QLatin1Char('*'), {}},
        {twoLetters, QStringLiteral("M;")},
        {words[3] + QLatin1Char(' ') + words[4].left(4) + QLatin1Char('*'), {}},
        {QStringLiteral("\"de la\""), {}},
        {QStringLiteral("\"de la\" ") + words[2], QStringLiteral("E;")},
        // A word cut by a hyphen and a star: a phrase whose last word is a prefix.
        {QString(pairs[0]).replace(QLatin1Char(' '), QLatin1Char('-')).chopped(1) +
             QLatin1Char('*'),
         {}},
        {QLatin1Char('"') + pairs[1] + QStringLiteral("\" ") + s_facts->commonWord, {}},
        {s_facts->commonWord + QLatin1Char(' ') + words[4], QStringLiteral("E;")},
        // Phrases of the commonest words, counted from their positions: overlapping repeats,
        // a prefix as the last word, beside a word.
        {QStringLiteral("\"la la\""), {}},
        {QStringLiteral("\"de la de\""), {}},
        {QStringLiteral("de-la*"), {}},
        {QStringLiteral("\"la de\" ") + words[3], {}},
        {QLatin1Char('"') + title + QLatin1Char('"'), {}},
        // Several phrases in one query, counted together; with a word, with a filter.
        {QStringLiteral("de-la* la-de* de-le*"), {}},
        {QStringLiteral("de-la* ") + words[3], {}},
        {QStringLiteral("\"la de\" de-la*"), QStringLiteral("E;")},
        {QStringLiteral("\"de la\"*"), {}},
    };
    NoPane pane;
    auto search = base.GetSearchObject(&pane);
    BaseData data;
    data.open(dbPath());
    for (const auto& c : cases) {
        SCOPED_TRACE((c.expression + " / " + c.filter).toStdString());
        const SearchQuery query = SearchQuery::parse(c.expression);
        const QString expr = query.ftsExpression(c.filter);
        const std::vector<qint32> ref = sql.ranking(expr);
        ASSERT_FALSE(ref.empty());
        auto list = search->Search(c.expression, c.filter);
        ASSERT_EQ(list->Count(), static_cast<qint32>(ref.size()));
        std::vector<qint32> got;
        for (qint32 i = 0; i < list->Count(); ++i)
            got.push_back(list->ItemID(i));
        EXPECT_EQ(got, ref);
        // The hit set: the index's own rows, the same for the unranked search.
        for (qint32 id : ref)
            EXPECT_TRUE(search->Hilites()->InScope(id));
        const QVector<qint32> unranked = fullTextSearch(data, query, c.filter, false);
        EXPECT_EQ(QSet<qint32>(unranked.begin(), unranked.end()),
                  QSet<qint32>(ref.begin(), ref.end()));
    }
}

// The phrases of one query are counted together: a text several of them need is read once,
// so that eight phrases cost about what the costliest of them costs alone; and a query whose
// terms leave no row (here under a filter of no document) reads no text at all.
TEST(RankPhrases, PhrasesOfOneQueryReadEachTextOnce) {
    // A few articles, each holding every phrase asked, in a base keeping the positions of
    // no word: every row holding a phrase's words goes to its text.
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/talmora.db");
    {
        BaseWriter w(path);
        w.setPositionDocs(1000);
        w.addDocument(DocumentRecord::of(0, 0, QStringLiteral("Accueil")));
        for (qint32 id = 1000; id < 1040; ++id) {
            w.addDocument(DocumentRecord::of(id, 17, QStringLiteral("Article %1").arg(id)));
            w.addTopic(id, TopicKind::Text, QString(),
                       QStringLiteral("<p>La coulée de lave descend de leur pente et de "
                                      "Paris, les derniers de coteaux, la dernière de "
                                      "l'année, le destin.</p>"));
        }
        w.finish();
    }
    BaseData data;
    data.open(path);
    RankData& rank = data.rankData();
    const QStringList phrases = {"de-la*", "de-le*", "de-co*", "la-de*",
                                 "le-de*", "et-de*", "de-pa*", "les-de*"};
    auto textsOf = [&](const QString& expression, const QString& filter) {
        const qint64 before = rank.textsRead();
        fullTextSearch(data, SearchQuery::parse(expression), filter, true);
        return rank.textsRead() - before;
    };
    qint64 costliest = 0;
    for (const QString& p : phrases)
        costliest = std::max(costliest, textsOf(p, QString()));
    ASSERT_GT(costliest, 0);
    EXPECT_LE(textsOf(phrases.join(QLatin1Char(' ')), QString()), 2 * costliest);
    EXPECT_EQ(
        fullTextSearch(data, SearchQuery::parse(phrases.join(QLatin1Char(' '))), QString(), true)
            .size(),
        40);
    EXPECT_EQ(textsOf(QStringLiteral("de-la* la-de*"), QStringLiteral("Z;")), 0);
}

// The topics of a large base are packed against the dictionary stored with it, and read
// back as they were written.
TEST_F(RankCorpus, TopicsArePackedAgainstTheBasesDictionary) {
    const Sql sql(dbPath());
    ASSERT_EQ(sql.texts("SELECT count(*) FROM topic_dictionary").value(0), "1");
    const QString id = sql.texts("SELECT id FROM topic_dictionary").value(0);
    ContentBase base(s_dir->path());
    auto topics = base.Topics();
    int checked = 0;
    for (qint32 doc = s_facts->firstArticleId; doc < s_facts->firstArticleId + 50; ++doc) {
        const auto t = topics->GetTopic(doc, 0);
        ASSERT_TRUE(t);
        EXPECT_TRUE(t->body.startsWith(QLatin1Char('<'))) << t->body.left(40).toStdString();
        ++checked;
    }
    EXPECT_EQ(checked, 50);
    sqlite3* db = nullptr;
    sqlite3_open_v2(dbPath().toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "SELECT body FROM topic LIMIT 20", -1, &st, nullptr);
    while (sqlite3_step(st) == SQLITE_ROW) {
        const QByteArray body(static_cast<const char*>(sqlite3_column_blob(st, 0)),
                              sqlite3_column_bytes(st, 0));
        EXPECT_EQ(QString::number(packDictionaryId(body)), id);
        EXPECT_FALSE(unpackText(body)); // useless without the dictionary
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
}

// The topics' rows, the index's long lists and its blocks of words fill their pages: little
// room is left unused (a topic longer than a page leaves part of its last overflow page, as
// any long row does, and the last rows of a table part of its last page, which a small base
// shows most).
TEST_F(RankCorpus, TopicsAndStoredListsFillTheirPages) {
    const struct {
        const char* table;
        const char* pages;
    } cases[] = {{"topic", "leaf"}, {"text_posting", "%"}, {"text_word", "%"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.table);
        sqlite3* db = nullptr;
        sqlite3_open_v2(dbPath().toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_stmt* st = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(db,
                                     "SELECT sum(unused), sum(pgsize) FROM dbstat WHERE name = ?1 "
                                     "AND pagetype LIKE ?2",
                                     -1, &st, nullptr),
                  SQLITE_OK);
        sqlite3_bind_text(st, 1, c.table, -1, SQLITE_STATIC);
        sqlite3_bind_text(st, 2, c.pages, -1, SQLITE_STATIC);
        ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
        const double unused = sqlite3_column_double(st, 0);
        const double total = sqlite3_column_double(st, 1);
        sqlite3_finalize(st);
        ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA page_size", -1, &st, nullptr), SQLITE_OK);
        ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
        const double pageSize = sqlite3_column_double(st, 0);
        sqlite3_finalize(st);
        sqlite3_close(db);
        ASSERT_GT(total, 0);
        ASSERT_GT(pageSize, 0);
        EXPECT_LT((unused - pageSize) / total, 0.05)
            << unused << " / " << total << " in pages of " << pageSize;
    }
}

// The index costs its words' lists and a few bytes a word more: a row per word (its key,
// record header and cell) cost as much again as a short list, and more beside its
// positions kept apart.
TEST_F(RankCorpus, TheIndexCostsItsListsAndAFewBytesAWord) {
    const Sql sql(dbPath());
    const double pages = sql.texts("SELECT sum(pgsize) FROM dbstat WHERE name IN (SELECT name FROM "
                                   "sqlite_schema WHERE tbl_name LIKE 'text\\_%' ESCAPE '\\')")
                             .value(0)
                             .toDouble();
    outside::sql::Database db;
    db.open(dbPath(), true, {});
    double lists = 0, words = 0;
    for (const auto& w : testing_support::indexWordRows(db)) {
        lists += static_cast<double>(w.postings.size() + w.positions.size());
        ++words;
    }
    ASSERT_GT(words, 0);
    EXPECT_LT((pages - lists) / words, 16.0)
        << pages << " bytes of pages, " << lists << " of lists, " << words << " words";
}

} // namespace
