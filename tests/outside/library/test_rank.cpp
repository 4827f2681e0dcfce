// The ranked full-text search gives exactly the order of a plain ranking: SQLite's own
// bm25() for every match, then one sort by (score, sort key, id), whatever path the search
// takes (a frequent word's stored list, the scoring function, a group filter), and its
// list is ordered only as it is read.
#include "referenceindex.h"
#include "smallbase.h"

#include "host/error.h"
#include "outside/library/basedata.h"
#include "outside/library/contentbase.h"
#include "outside/library/document.h"
#include "outside/library/documentlist.h"
#include "outside/library/rank.h"
#include "outside/library/search.h"

#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <algorithm>
#include <cstring>
#include <gtest/gtest.h>

#include <sqlite3.h>

using namespace outside;

namespace {

constexpr int kArticles = 240;

// Articles of varied lengths over a small vocabulary: most words are frequent, a few
// are rare; pairs of articles with the same text make exact ties, broken by title.
void buildBase(const QString& dir) {
    BaseWriter w(dir + "/talmora.db");
    w.addDocument(DocumentRecord::of(0, 0, "Accueil"));
    QRandomGenerator rng(5);
    const QStringList words = {"volcan", "lave",  "cratère", "cœur",   "œuvre", "montagne",
                               "magma",  "roche", "fumée",   "cendre", "été",   "île",
                               "x",      "e",     "pierre",  "feu"};
    auto text = [&](int n) {
        QString body;
        for (int k = 0; k < n; ++k)
            body += words[static_cast<int>(words.size() * rng.generateDouble() *
                                           rng.generateDouble())] +
                    QLatin1Char(' ');
        return body;
    };
    for (int i = 0; i < kArticles; ++i) {
        const qint32 id = 100 + i;
        // Titles in an order unlike the ids; some share their sort key.
        const QString title = QStringLiteral("Titre %1").arg((i * 37) % 61);
        const int type = i % 3 == 0 ? 5 : 17; // groups M and E
        w.addDocument(DocumentRecord::of(id, type, title));
        QString body = text(4 + static_cast<int>(rng.bounded(40)));
        if (i % 40 == 7)
            body += QStringLiteral("zéphyrelle ");
        if (i == 11)
            body += QStringLiteral("basalte ");
        w.addTopic(id, TopicKind::Text, QString(), "<p>" + body + "</p>");
    }
    // Exact ties: the same text under titles that sort against the ids.
    for (int i = 0; i < 6; ++i) {
        const qint32 id = 1000 + i;
        w.addDocument(DocumentRecord::of(id, 17, QStringLiteral("Jumeau %1").arg(5 - i % 3)));
        w.addTopic(id, TopicKind::Text, QString(), "<p>volcan lave jumeau jumeau</p>");
    }
    w.finish();
}

struct Reference {
    std::vector<qint32> ids;
    std::vector<double> scores;
};

// The plain ranking: bm25 of every match in the index as it was laid out before (title
// first, rebuilt beside the base from its texts), one full sort.
Reference plainRanking(const QString& dbPath, const QString& expr) {
    const QString refPath = dbPath + QStringLiteral(".reference");
    if (!QFile::exists(refPath)) {
        EXPECT_TRUE(referenceindex::write(dbPath, refPath));
    }
    sqlite3* db = nullptr;
    sqlite3_open_v2(refPath.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    const QByteArray attach = ("ATTACH '" + dbPath + "' AS base").toUtf8();
    sqlite3_exec(db, attach.constData(), nullptr, nullptr, nullptr);
    struct Row {
        double score;
        QString key;
        qint32 id;
    };
    std::vector<Row> rows;
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db,
                       "SELECT f.rowid, bm25(text_fts, 5.0, 1.0, 0.0) FROM text_fts f WHERE "
                       "text_fts MATCH ?1",
                       -1, &st, nullptr);
    const QByteArray e = expr.toUtf8();
    sqlite3_bind_text(st, 1, e.constData(), -1, SQLITE_TRANSIENT);
    while (sqlite3_step(st) == SQLITE_ROW)
        rows.push_back({sqlite3_column_double(st, 1), QString(),
                        static_cast<qint32>(sqlite3_column_int64(st, 0))});
    sqlite3_finalize(st);
    sqlite3_prepare_v2(db, "SELECT sort_key FROM base.document WHERE id = ?1", -1, &st, nullptr);
    for (Row& r : rows) {
        sqlite3_bind_int(st, 1, r.id);
        if (sqlite3_step(st) == SQLITE_ROW)
            r.key = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    std::sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) {
        if (a.score != b.score)
            return a.score < b.score;
        return a.key != b.key ? a.key < b.key : a.id < b.id;
    });
    Reference ref;
    for (const Row& r : rows) {
        ref.ids.push_back(r.id);
        ref.scores.push_back(r.score);
    }
    return ref;
}

class Rank : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        s_dir = new QTemporaryDir;
        buildBase(s_dir->path());
    }
    static void TearDownTestSuite() {
        delete s_dir;
        s_dir = nullptr;
    }
    static QString dbPath() { return s_dir->path() + "/talmora.db"; }
    static QTemporaryDir* s_dir;
};
QTemporaryDir* Rank::s_dir = nullptr;

struct Case {
    const char* expression;
    const char* filter;
};

// Rare, frequent (kept ranked), phrase, prefix, two words, group filters, accents and
// ligatures, one-letter words (their column filter), the twins' exact ties.
const Case kCases[] = {
    {"basalte", ""},
    {"zéphyrelle", ""},
    {"ZEPHYRELLE", "E;"},
    {"volcan", ""},
    {"lave", "M;"},
    {"volcan", "E;M;"},
    {"\"volcan lave\"", ""},
    {"cra*", ""},
    {"vol* roche", "E;"},
    {"volcan magma", ""},
    {"coeur", ""},
    {"CŒUR œuvre", ""},
    {"ete ile", "M;"},
    {"x", ""},
    {"e", ""},
    {"e", "E;"},
    {"jumeau", ""},
    {"jumeau volcan", ""},
    {"titre", ""},
    {"titre volcan", "E;"},
    {"feu", "Q;"},
};

TEST_F(Rank, EveryQueryGivesThePlainRankingsOrder) {
    ContentBase base(s_dir->path());
    smallbase::QuietPane pane;
    auto search = base.GetSearchObject(&pane);
    int frequentOnes = 0;
    for (const Case& c : kCases) {
        const QString expression = QString::fromUtf8(c.expression);
        const QString filter = QString::fromUtf8(c.filter);
        SCOPED_TRACE(expression.toStdString() + " / " + c.filter);
        const SearchQuery query = SearchQuery::parse(expression);
        const Reference ref = plainRanking(dbPath(), query.ftsExpression(filter));
        if (std::strcmp(c.filter, "Q;") != 0)
            ASSERT_FALSE(ref.ids.empty());
        std::vector<qint32> got;
        try {
            auto list = search->Search(expression, filter);
            for (qint32 i = 0; i < list->Count(); ++i)
                got.push_back(list->ItemID(i));
            for (qint32 id : got)
                EXPECT_TRUE(search->Hilites()->InScope(id));
        } catch (const host::Error& e) {
            EXPECT_EQ(e.code(), 603);
        }
        EXPECT_EQ(got, ref.ids);
        // The same order through the list API of the other callers.
        BaseData data;
        data.open(dbPath());
        EXPECT_EQ(fullTextSearch(data, query, filter, true),
                  QVector<qint32>(got.begin(), got.end()));
        if (query.terms().size() == 1 && query.terms()[0].words.size() == 1 &&
            !data.rankData().term(query.terms()[0].words[0]).ranked.isEmpty())
            ++frequentOnes;
    }
    EXPECT_GE(frequentOnes, 4); // the stored lists were read, not only the scoring
}

// The scoring function gives bm25()'s very bits, the lengths read from the ranking data.
TEST_F(Rank, ScoresAreBm25sOwnBits) {
    BaseData data;
    data.open(dbPath());
    for (const Case& c : kCases) {
        const QString expr = SearchQuery::parse(QString::fromUtf8(c.expression))
                                 .ftsExpression(QString::fromUtf8(c.filter));
        SCOPED_TRACE(expr.toStdString());
        const Reference ref = plainRanking(dbPath(), expr);
        std::vector<RankHit> hits = data.rankData().score(expr, {}); // every phrase counted
        std::sort(hits.begin(), hits.end(), rankedBefore);
        ASSERT_EQ(hits.size(), ref.ids.size());
        for (size_t i = 0; i < hits.size(); ++i) {
            EXPECT_EQ(hits[i].id, ref.ids[i]);
            EXPECT_EQ(std::memcmp(&hits[i].score, &ref.scores[i], sizeof(double)), 0)
                << hits[i].score << " != " << ref.scores[i];
        }
    }
}

TEST_F(Rank, AListIsOrderedAsItIsReadAndCountsEveryHitAtOnce) {
    ContentBase base(s_dir->path());
    smallbase::QuietPane pane;
    auto search = base.GetSearchObject(&pane);
    const QString expression = QStringLiteral("volcan lave"); // two words: scored, not stored
    const Reference ref =
        plainRanking(dbPath(), SearchQuery::parse(expression).ftsExpression(QString()));
    ASSERT_GT(ref.ids.size(), 130u);
    auto list = search->Search(expression, QString());
    EXPECT_EQ(list->Count(), static_cast<qint32>(ref.ids.size()));
    EXPECT_EQ(list->orderedCount(), 0);
    EXPECT_EQ(list->ItemTitle(0).isEmpty(), false);
    EXPECT_LT(list->orderedCount(), list->Count() / 2);
    EXPECT_EQ(list->Count(), static_cast<qint32>(ref.ids.size()));
    std::vector<qint32> seen;
    for (qint32 i = 0; i < list->Count(); ++i) {
        seen.push_back(list->ItemID(i));
        EXPECT_GT(list->orderedCount(), i);
    }
    EXPECT_EQ(seen, ref.ids);

    // Every path that reads the whole list reads it ordered.
    auto fresh = search->Search(expression, QString());
    EXPECT_EQ(fresh->Ids(), QVector<qint32>(ref.ids.begin(), ref.ids.end()));
    auto typed = search->Search(expression, QString());
    auto articles = typed->Filter(qint64(1) << 17);
    std::vector<qint32> expected;
    for (qint32 id : ref.ids)
        if (base.GetDocument(id)->Type() == 17)
            expected.push_back(id);
    const QVector<qint32> filtered = articles->Ids();
    EXPECT_EQ(std::vector<qint32>(filtered.begin(), filtered.end()), expected);
    auto within = search->Search(expression, QString());
    std::shared_ptr<DocumentList> found;
    within->SearchIn(&pane, QStringLiteral("magma"), QString(), found);
    const Reference magma = plainRanking(dbPath(), QStringLiteral("\"magma\""));
    std::vector<qint32> inOrder;
    for (qint32 id : ref.ids)
        if (std::find(magma.ids.begin(), magma.ids.end(), id) != magma.ids.end())
            inOrder.push_back(id);
    const QVector<qint32> foundIds = found->Ids();
    EXPECT_EQ(std::vector<qint32>(foundIds.begin(), foundIds.end()), inOrder);
}

// The ranking data belongs to the file open now: another base gives its own answers.
// A stored list's ids read back whatever bits they share a byte with: the largest id,
// lists ending on and off a byte's edge.
TEST(PackedIds, EveryIdReadsBackWhereverItLies) {
    for (size_t n : {size_t(1), size_t(7), size_t(8), size_t(9), size_t(300)}) {
        SCOPED_TRACE(n);
        std::vector<qint32> ids;
        for (size_t i = 0; i < n; ++i)
            ids.push_back(static_cast<qint32>((i * 2654435761u) % 524288));
        ids.back() = 524287;
        ids.front() = 0;
        const QByteArray packed = packIds(ids);
        EXPECT_EQ(packed.size(), static_cast<qsizetype>((n * 19 + 7) / 8));
        for (size_t i = 0; i < n; ++i)
            EXPECT_EQ(packedId(packed, static_cast<qsizetype>(i)), ids[i]) << i;
    }
}

TEST_F(Rank, ReopeningAnotherBaseDropsTheRankingData) {
    QTemporaryDir other;
    smallbase::build(other.path());
    BaseData data;
    data.open(dbPath());
    const auto first = fullTextSearch(data, SearchQuery::parse("volcan"), QString(), true);
    data.open(other.path() + "/talmora.db");
    const auto second = fullTextSearch(data, SearchQuery::parse("volcan"), QString(), true);
    const Reference ref = plainRanking(other.path() + "/talmora.db", "(\"volcan\")");
    EXPECT_NE(first, second);
    EXPECT_EQ(std::vector<qint32>(second.begin(), second.end()), ref.ids);
}

// A base whose ranking data is damaged or missing raises 2002 as any failing read does.
TEST_F(Rank, DamagedOrMissingRankingDataRaises2002) {
    const struct {
        const char* damage;
        const char* expression;
    } cases[] = {
        {"UPDATE rank_doc SET data = x'00'", "basalte"},
        {"DELETE FROM rank_doc", "volcan magma"},
        {"UPDATE rank_term SET ranked = x'0001' WHERE term = 'volcan'", "volcan"},
        {"DROP TABLE rank_term", "volcan"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.damage);
        QTemporaryDir dir;
        QFile::copy(dbPath(), dir.path() + "/talmora.db");
        sqlite3* db = nullptr;
        sqlite3_open((dir.path() + "/talmora.db").toUtf8().constData(), &db);
        EXPECT_EQ(sqlite3_exec(db, c.damage, nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
        ContentBase base(dir.path());
        smallbase::QuietPane pane;
        auto search = base.GetSearchObject(&pane);
        EXPECT_EQ(smallbase::codeOf([&] {
                      search->Search(QString::fromUtf8(c.expression), QString())->ItemID(0);
                  }),
                  2002);
    }
}

} // namespace
