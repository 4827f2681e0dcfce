// The ranked full-text search gives exactly the order of a plain ranking: SQLite's own
// bm25() for every match, then one sort by (score, sort key, id), whatever path the search
// takes (a frequent word's stored list, the scoring function, a group filter), and its
// list is ordered only as it is read.
#include "referenceindex.h"
#include "smallbase.h"
#include "support/packedtables.h"

#include "host/error.h"
#include "outside/library/basedata.h"
#include "outside/library/basewriter.h"
#include "outside/library/bitcode.h"
#include "outside/library/checksum.h"
#include "outside/library/contentbase.h"
#include "outside/library/document.h"
#include "outside/library/documentlist.h"
#include "outside/library/htmltext.h"
#include "outside/library/packedrows.h"
#include "outside/library/packedtext.h"
#include "outside/library/rank.h"
#include "outside/library/rankdata.h"
#include "outside/library/search.h"
#include "outside/library/sqlite.h"
#include "outside/library/textfold.h"
#include "outside/library/topicstore.h"
#include "outside/library/wordindex.h"
#include "outside/library/wordpositions.h"

#include <QCoreApplication>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <string>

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

// The idle warm-up to its end: it reads at least 64 rows at each turn of the event loop.
void warmUpWhileIdle(ContentBase& base) {
    base.WarmUpWhenIdle();
    for (int i = 0; i < 2000; ++i)
        QCoreApplication::processEvents();
}

// One base for a whole suite, made by Suite::build(folder) before its first test.
template <typename Suite> class BaseBuiltOnce : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        s_dir = new QTemporaryDir;
        Suite::build(s_dir->path());
    }
    static void TearDownTestSuite() {
        delete s_dir;
        s_dir = nullptr;
    }
    static QString dbPath() { return s_dir->path() + "/talmora.db"; }
    // A copy of the suite's base in dir, with the SQL damage done to it.
    static void copyDamaged(const QTemporaryDir& dir, const char* damage) {
        const QString copy = dir.path() + "/talmora.db";
        QFile::copy(dbPath(), copy);
        sqlite3* db = nullptr;
        sqlite3_open(copy.toUtf8().constData(), &db);
        EXPECT_EQ(sqlite3_exec(db, damage, nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
    }
    // The error code of a search of expression, and of its first item, in a copy of the
    // suite's base with the SQL damage done to it; after the idle warm-up when idle.
    static int codeOfSearchIn(const char* damage, const char* expression, bool idle = false) {
        QTemporaryDir dir;
        copyDamaged(dir, damage);
        ContentBase base(dir.path());
        if (idle)
            warmUpWhileIdle(base);
        smallbase::QuietPane pane;
        auto search = base.GetSearchObject(&pane);
        return smallbase::codeOf(
            [&] { search->Search(QString::fromUtf8(expression), QString())->ItemID(0); });
    }
    // The search's hits and scores in data, checked against bm25() over SQLite's index of
    // the suite's texts, whose reference it gives.
    static Reference expectIndexsHitsAndBits(BaseData& data, const char* expression,
                                             const char* filter = "") {
        const SearchQuery query = SearchQuery::parse(QString::fromUtf8(expression));
        const Reference ref =
            plainRanking(dbPath(), query.ftsExpression(QString::fromUtf8(filter)));
        std::vector<RankHit> hits = data.rankData().score(query, QString::fromUtf8(filter));
        std::sort(hits.begin(), hits.end(), rankedBefore);
        EXPECT_EQ(hits.size(), ref.ids.size());
        for (size_t i = 0; i < std::min(hits.size(), ref.ids.size()); ++i) {
            EXPECT_EQ(hits[i].id, ref.ids[i]) << i;
            EXPECT_EQ(std::memcmp(&hits[i].score, &ref.scores[i], sizeof(double)), 0)
                << hits[i].id << ": " << hits[i].score << " != " << ref.scores[i];
            if (hits[i].id != ref.ids[i])
                break;
        }
        return ref;
    }
    static inline QTemporaryDir* s_dir = nullptr;
};

class Rank : public BaseBuiltOnce<Rank> {
public:
    static void build(const QString& folder) { buildBase(folder); }
};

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
    }
}

// The scoring function gives bm25()'s very bits, the lengths read from the ranking data.
TEST_F(Rank, ScoresAreBm25sOwnBits) {
    BaseData data;
    data.open(dbPath());
    for (const Case& c : kCases) {
        SCOPED_TRACE(std::string(c.expression) + " / " + c.filter);
        expectIndexsHitsAndBits(data, c.expression, c.filter);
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

// Every word of the index with, per document, its counts in the body and the title.
using WordCounts = std::map<std::string, std::map<qint32, std::pair<quint32, quint32>>>;

WordCounts indexWords(const QString& dbPath) {
    WordCounts out;
    sql::Database db;
    db.open(dbPath, true, {});
    for (const auto& w : testing_support::indexWordRows(db)) {
        std::vector<Posting> postings;
        EXPECT_TRUE(decodePostings(w.postings.constData(), w.postings.size(), w.docs, postings))
            << w.term;
        for (const Posting& p : postings)
            out[w.term][p.doc] = {p.body, p.title};
    }
    return out;
}

// The same of the reference index of SQLite's, its group letters left out.
WordCounts referenceWords(const QString& dbPath) {
    const QString refPath = dbPath + QStringLiteral(".reference");
    if (!QFile::exists(refPath)) {
        EXPECT_TRUE(referenceindex::write(dbPath, refPath));
    }
    WordCounts out;
    sqlite3* db = nullptr;
    sqlite3_open_v2(refPath.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_exec(db, "CREATE VIRTUAL TABLE temp.v USING fts5vocab(main, text_fts, instance)",
                 nullptr, nullptr, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "SELECT term, doc, col FROM temp.v WHERE col <> 'grp'", -1, &st,
                       nullptr);
    while (sqlite3_step(st) == SQLITE_ROW) {
        const std::string term(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)),
                               static_cast<size_t>(sqlite3_column_bytes(st, 0)));
        auto& counts = out[term][static_cast<qint32>(sqlite3_column_int64(st, 1))];
        ++(std::strcmp(reinterpret_cast<const char*>(sqlite3_column_text(st, 2)), "title") == 0
               ? counts.second
               : counts.first);
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    return out;
}

// The index's words are SQLite's tokens of the same texts, each with the same documents and
// counts: accents, apostrophes, digits, ligatures, other scripts and compatibility
// characters cut and folded alike.
TEST(IndexWords, AreTheTokensAndCountsOfAnIndexOfSQLites) {
    QTemporaryDir dir;
    {
        BaseWriter w(dir.path() + "/talmora.db");
        w.addDocument(DocumentRecord::of(0, 0, "Accueil"));
        const char* texts[] = {
            "L\u2019\u00e9t\u00e9 d'aujourd\u2019hui, qu\u2019il fasse 1er ou 2e : \u00bd "
            "et x\u00b2 \u2014 3,14 %",
            "C\u0152UR \u0153uvre \u00c6sop \u00df \ufb01n \ufb02eur \u2460 \u2167",
            "e\u0301te\u0301 na\u00efve No\u00ebl \u00c7a \u00e7a \u00e0 \u00c0",
            "\u0391\u03b8\u03ae\u03bd\u03b1 \u041c\u043e\u0441\u043a\u0432\u0430 "
            "\u6771\u4eac \u0627\u0644\u0642\u0627\u0647\u0631\u0629 \ufdfa",
            "mot-compos\u00e9 l'a\u00efeul \u00e9t\u00e9 \u00e9t\u00e9 ETE co\u00f6p\u00e9ration",
        };
        qint32 id = 10;
        for (const char* text : texts) {
            const QString t = QString::fromUtf8(text);
            w.addDocument(DocumentRecord::of(id, id % 2 ? 5 : 17, t.left(12)));
            w.addTopic(id, TopicKind::Text, QString(), "<p>" + t.toHtmlEscaped() + "</p>");
            ++id;
        }
        w.finish();
    }
    const QString path = dir.path() + "/talmora.db";
    const WordCounts ours = indexWords(path);
    const WordCounts reference = referenceWords(path);
    EXPECT_GT(ours.size(), 40u);
    EXPECT_TRUE(ours == reference);
    for (const auto& [term, docs] : reference)
        EXPECT_TRUE(ours.count(term) && ours.at(term) == docs) << term;
    for (const auto& [term, docs] : ours)
        EXPECT_TRUE(reference.count(term)) << term;
}

// The tokens a phrase is counted on in a document's text are those the writer cut from it:
// the words of its plain text folded, joined by blanks and cut by SQLite's tokenizer. Read
// straight from the HTML, they keep words joined across inline tags and comments, apart
// across blocks, with entities decoded, and anything past ASCII cut as the writer cuts it.
TEST(IndexWords, ATextsTokensReadBackAsTheWriterCutsThem) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(":memory:", &db), SQLITE_OK);
    const WordCutter cut(WordCutter::find(db));
    ASSERT_TRUE(cut.valid());
    auto writers = [&](const QString& plain) {
        QString folded;
        forEachWord(plain, [&](const WordView& w) {
            if (!folded.isEmpty())
                folded += QLatin1Char(' ');
            folded += w.folded;
        });
        return cut.tokens(folded);
    };
    TextTokens reader(cut);
    auto read = [&](const QString& text, bool html) {
        std::vector<std::string> out;
        reader.read(text, html, [&](std::string_view t) { out.emplace_back(t); });
        return out;
    };
    const char* texts[] = {
        "<p>L\u2019\u00e9t\u00e9 d'aujourd\u2019hui, QU\u2019IL 1er 2e \u00bd x\u00b2 3,14</p>",
        "<p>C\u0152UR \u0153uvre \u00c6sop \u00df \ufb01n \ufb02eur \u2460 \u2167</p>",
        "e\u0301te\u0301 \u0301na\u00efve No\u00ebl \u00c7a \u00e0 \u00c0 \u02b0 \u00aa",
        "\u0391\u03b8\u03ae\u03bd\u03b1 \u041c\u043e\u0441\u043a\u0432\u0430 \u6771\u4eac "
        "\U0001D400b \ufdfa",
        "vol<b>can</b> de<!-- la -->la de</p><p>la de<br>la<li>de<BR/>la de<span>\u00a0</span>la",
        "&eacute;t&Eacute; &#233;t&#xE9; &#x153;uvre &OElig;il de&amp;la de&nbsp;la &zz;x "
        "&#x1D400;b &#0;a &#xZZ;b &lt;p&gt;de",
        "de<script>la de la</script>la de<style type=x>p{}</STYLE>la <!-- de",
        "de <sCrIpT>la</script > la de < p>la de </ p>la de <\u212a>la",
        "de la <b",
        "",
        "   ",
        // Words longer than the room a reader starts with, folded to ASCII and not.
        "anticonstitutionnellementanticonstitutionnellementanticonstitutionnellementanti "
        "étéétéétéétéétéétéét"
        "éétéétéétéétéétéété"
        "étéétéétéétéétéétéét"
        "é æææææææææææææ"
        "ææææææææææææææ"
        "ææææææææææ’Œx de",
        // Words that fold to ASCII, then meet a character that does not: the fold so far is
        // kept, a long one too.
        "abc\u03b1\u03b2def x\u2460y caf\u00e9\u0301s "
        "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa\u03b1 "
        "de\u4e00la",
    };
    for (const char* t : texts) {
        const QString text = QString::fromUtf8(t);
        SCOPED_TRACE(t);
        EXPECT_EQ(read(text, true), writers(plainTextOfHtml(text)));
        EXPECT_EQ(read(text, false), writers(text));
    }
    sqlite3_close(db);
}

// A phrase's instances in a column's tokens: every start, overlapping ones too, the last
// word a prefix when asked, phrases longer than a machine word. Given the column's counts of
// the phrase's words, the counting stops past the last instance that can end, never before.
TEST(PhraseCounting, EveryStartCountsAndTheWordsCountsStopItOnlyPastTheLastInstance) {
    const struct {
        QString phrase;
        bool prefix;
        QString column;
        quint32 instances;
        qsizetype read; // tokens read once the counts are known
    } cases[] = {
        {"de la", false, "de la x de la y z", 2, 5},
        {"la la", false, "la la la x", 2, 4},
        {"de la", true, "de lave de la de x lax y", 2, 6},
        {"la de la", false, "la de la de la x", 2, 5},
        {"de la", false, "de le la de lac la", 0, 5},
        {"de la", true, "de le la de lac la", 1, 5},
        {"x de", false, "x de de de de de de", 1, 2},
        {QStringLiteral("a ").repeated(64) + "b", false,
         QStringLiteral("a ").repeated(66) + "b a b " + QStringLiteral("a ").repeated(64) + "b x",
         2, 134},
        {QStringLiteral("a ").repeated(69).trimmed(), false,
         QStringLiteral("a ").repeated(71) + "b " + QStringLiteral("a ").repeated(69) + "b", 4,
         142},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.phrase.toStdString() + (c.prefix ? "*" : "") + " in " +
                     c.column.toStdString());
        std::vector<std::string> tokens, column;
        for (const QString& t : c.phrase.split(' '))
            tokens.push_back(t.toStdString());
        for (const QString& t : c.column.split(' ', Qt::SkipEmptyParts))
            column.push_back(t.toStdString());
        // The column's count of each different word of the phrase, as the index keeps them.
        std::vector<std::pair<std::string, bool>> words;
        for (size_t j = 0; j < tokens.size(); ++j) {
            const std::pair<std::string, bool> w{tokens[j], c.prefix && j + 1 == tokens.size()};
            if (std::find(words.begin(), words.end(), w) == words.end())
                words.push_back(w);
        }
        std::vector<quint32> counts;
        for (const auto& [word, prefix] : words)
            counts.push_back(static_cast<quint32>(
                std::count_if(column.begin(), column.end(), [&](const std::string& t) {
                    return prefix ? t.starts_with(word) : t == word;
                })));
        PhraseCounter counter(tokens, c.prefix);
        quint32 all = 0;
        for (const std::string& t : column)
            all += counter.next(t) ? 1 : 0;
        EXPECT_EQ(all, c.instances);
        EXPECT_FALSE(counter.done());
        counter.reset(counts.data());
        quint32 found = 0;
        qsizetype read = 0;
        for (; read < qsizetype(column.size()) && !counter.done(); ++read)
            found += counter.next(column[static_cast<size_t>(read)]) ? 1 : 0;
        EXPECT_EQ(found, c.instances);
        EXPECT_EQ(read, c.read);
    }
}

TEST_F(Rank, IndexWordsAreThoseOfAnIndexOfSQLites) {
    EXPECT_TRUE(indexWords(dbPath()) == referenceWords(dbPath()));
}

// A word's postings read back whatever they hold: the first and the last possible ids, gaps
// far past the mean (the quotient's escape), counts in the title and large counts; cut
// short or damaged, they read as damaged and never past their bytes.
// A block's counts other than one in the body are told apart from its gaps: blocks whose
// every posting or none is of the title, or of more than one in the body, a word of the
// title only, places far apart among many (their gap's escape), the largest counts, lists
// of exactly one block and of one posting more.
TEST(Postings, EveryListReadsBackAndACutOneIsRefused) {
    auto list = [](qint64 n, const std::function<Posting(qint32)>& at) {
        std::vector<Posting> out;
        for (qint32 i = 0; i < n; ++i)
            out.push_back(at(i));
        return out;
    };
    constexpr quint32 kMax = 0xFFFFFFFFu;
    const std::vector<std::vector<Posting>> lists = {
        {{0, 1, 0}},
        {{524287, 0, 3}},
        {{0, 1, 0}, {1, 2, 0}, {2, 1, 1}, {3, 70000, 0}, {524287, 1, 0}},
        [] {
            std::vector<Posting> dense; // a frequent word: small gaps, one far jump
            for (qint32 id = 5; id < 3000; id += 1 + id % 3)
                dense.push_back({id, static_cast<quint32>(1 + id % 7), id % 11 == 0 ? 2u : 0u});
            dense.push_back({400000, 1, 0});
            return dense;
        }(),
        {{7, kMax, 0}, {8, kMax, kMax}, {9, 0, kMax}, {10, 0, 1}},
        // Every posting of the title, some of the title only: one block, then one more.
        list(kSkipEvery,
             [](qint32 i) {
                 return Posting{2 * i, i % 3u, 1 + i % 4u};
             }),
        list(kSkipEvery + 1,
             [](qint32 i) {
                 return Posting{2 * i, i % 3u, 1 + i % 4u};
             }),
        // A first block of more than one occurrence each, a second of one each, then a
        // block whose last posting only is of the title.
        list(3 * kSkipEvery,
             [](qint32 i) {
                 return Posting{3 * i + 1, i < kSkipEvery ? 2 + i % 5u : 1u,
                                i == 3 * kSkipEvery - 1 ? 1u : 0u};
             }),
        // Many places side by side, then one far from them; the same for the title's.
        list(kSkipEvery + 1,
             [](qint32 i) {
                 const bool listed = i < 60 || i == kSkipEvery - 1;
                 return Posting{i, listed ? 9u : 1u, 0};
             }),
        list(kSkipEvery,
             [](qint32 i) {
                 const bool listed = i < 60 || i == kSkipEvery - 1;
                 return Posting{i + 40, 1, listed ? 1u : 0u};
             }),
    };
    for (const auto& list : lists) {
        SCOPED_TRACE(list.size());
        const QByteArray bytes = encodePostings(list);
        std::vector<Posting> back;
        ASSERT_TRUE(decodePostings(bytes.constData(), bytes.size(),
                                   static_cast<qint64>(list.size()), back));
        ASSERT_EQ(back.size(), list.size());
        for (size_t i = 0; i < list.size(); ++i) {
            EXPECT_EQ(back[i].doc, list[i].doc) << i;
            EXPECT_EQ(back[i].body, list[i].body) << i;
            EXPECT_EQ(back[i].title, list[i].title) << i;
        }
        // One document more than written, or the last byte gone: refused.
        back.clear();
        EXPECT_FALSE(decodePostings(bytes.constData(), bytes.size(),
                                    static_cast<qint64>(list.size()) + 64, back));
        back.clear();
        if (bytes.size() > 2)
            EXPECT_FALSE(decodePostings(bytes.constData(), bytes.size() / 2,
                                        static_cast<qint64>(list.size()), back));
    }
    std::vector<Posting> back;
    const QByteArray ones(64, '\xFF');
    EXPECT_FALSE(decodePostings(ones.constData(), ones.size(), 10, back));
}

// Whether a reader stands at a writer's padded end, when what is left is whole bytes: it does
// only where less than a byte of one bits is left.
TEST(BitCode, OnlyLessThanAByteOfOneBitsIsAPaddedEnd) {
    const struct {
        QByteArray bytes;
        int read; // bits read first
        bool padded;
    } cases[] = {
        {QByteArray(8, '\xFF'), 0, false}, // 64 bits left: the whole register
        {QByteArray(9, '\xFF'), 0, false}, {QByteArray(1, '\xFF'), 0, false},
        {QByteArray(1, '\xFF'), 1, true},  {QByteArray(1, '\x7F'), 1, false},
        {QByteArray(8, '\xFF'), 60, true}, {QByteArray(), 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes.toHex().toStdString() + " after " + std::to_string(c.read));
        const auto* p = reinterpret_cast<const unsigned char*>(c.bytes.constData());
        bitcode::Reader r(p, p + c.bytes.size());
        for (int left = c.read; left > 0; left -= 30) {
            quint32 v = 0;
            ASSERT_TRUE(r.get(std::min(left, 30), v));
        }
        // Asking reads nothing: the second answer is the first.
        EXPECT_EQ(r.atPaddedEnd(), c.padded);
        EXPECT_EQ(r.atPaddedEnd(), c.padded);
    }
}

// A block's counts that cannot be those of its postings are refused rather than read as
// other counts: more postings listed than the block holds, a place past the block, one
// place in both lists, a count past 32 bits. Lists of two postings, ids 5 and 9.
TEST(Postings, DamagedCountsAreRefused) {
    struct Listed {
        quint64 gap;   // to the place
        quint64 title; // 0: of the other list
        quint64 body;
    };
    struct Block {
        std::vector<Listed> titles, others;
        std::vector<quint64> dense = {}; // when given, each posting's count after its gap
        qint64 claimedTitles = -1, claimedOthers = -1;
    };
    auto listOf = [](const Block& b) {
        bitcode::Writer<QByteArray> w;
        auto put = [&w](const std::vector<Listed>& entries) {
            for (const Listed& e : entries) {
                w.rice(e.gap, 0); // the places' parameter in a block of two
                if (e.title) {
                    w.gamma(e.title);
                    w.gamma(e.body + 1);
                } else {
                    w.gamma(e.body - 1);
                }
            }
        };
        w.gamma((b.claimedTitles >= 0 ? b.claimedTitles : b.titles.size()) + 1);
        put(b.titles);
        const quint64 others = b.claimedOthers >= 0 ? b.claimedOthers : b.others.size();
        w.gamma(!b.dense.empty() ? 2 : others ? others + 2 : 1);
        put(b.others);
        for (const qint32 gap : {5, 3}) { // ids 5 and 9
            w.rice(static_cast<quint64>(gap), 2);
            if (!b.dense.empty())
                w.gamma(b.dense[gap == 5 ? 0 : 1]);
        }
        return QByteArray(1, '\x02') + w.finish();
    };
    // As written, they read back.
    for (const Block& sound : {Block{{{1, 2, 0}}, {{0, 0, 3}}}, Block{{}, {}, {3, 70000}}}) {
        const QByteArray bytes = listOf(sound);
        std::vector<Posting> back;
        ASSERT_TRUE(decodePostings(bytes.constData(), bytes.size(), 2, back));
        ASSERT_EQ(back.size(), 2u);
        EXPECT_EQ(back[0].doc, 5);
        EXPECT_EQ(back[0].body, 3u);
        EXPECT_EQ(back[0].title, 0u);
        EXPECT_EQ(back[1].doc, 9);
        EXPECT_EQ(back[1].body, sound.dense.empty() ? 0u : 70000u);
        EXPECT_EQ(back[1].title, sound.dense.empty() ? 2u : 0u);
    }
    const Block damaged[] = {
        {{{0, 1, 1}}, {}, {}, 3},              // three titles in a block of two
        {{{0, 1, 1}}, {{0, 0, 2}}, {}, -1, 2}, // two others beside a title
        {{}, {{0, 0, 2}}, {}, -1, 3},          // three others
        {{{2, 1, 1}}, {}},                     // a place past the block
        {{{0, 1, 1}, {1, 1, 1}}, {}},          // the second one past it too
        {{}, {{0, 0, 2}, {1, 0, 2}}},
        {{{1, 1, 1}}, {{1, 0, 2}}}, // the same place in both lists
        {{{0, 1ull << 32, 1}}, {}}, // a count past 32 bits
        {{{0, 1, 1ull << 32}}, {}},
        {{}, {{0, 0, (1ull << 32) + 1}}},
        {{}, {}, {1, 1ull << 32}},
    };
    for (const Block& b : damaged) {
        const QByteArray bytes = listOf(b);
        SCOPED_TRACE(bytes.toHex().toStdString());
        std::vector<Posting> back;
        EXPECT_FALSE(decodePostings(bytes.constData(), bytes.size(), 2, back));
        back.clear();
        EXPECT_FALSE(decodePostingsOf(bytes.constData(), bytes.size(), 2, {9}, back));
    }
}

// A long list read only at some documents gives exactly their postings, whichever blocks
// they fall in: the first and last of a block, the list's ends, ids between two postings or
// past the last, a block left out between two read ones; damaged block entries are refused.
TEST(Postings, ALongListIsReadOnlyAtTheWantedDocumentsAcrossItsBlocks) {
    std::vector<Posting> list;
    for (qint32 id = 3; list.size() < 5 * kSkipEvery + 17; id += 2 + id % 5) // never side by side
        list.push_back({id, static_cast<quint32>(1 + id % 9), id % 13 == 0 ? 1u : 0u});
    const qint64 docs = static_cast<qint64>(list.size());
    const QByteArray bytes = encodePostings(list);
    auto at = [&](qint64 i) { return list[static_cast<size_t>(i)].doc; };
    const qint64 b = kSkipEvery;
    const std::vector<std::vector<qint32>> cases = {
        {},
        {at(0)},
        {at(docs - 1)},
        {at(0), at(docs - 1)},
        {at(b - 1), at(b), at(2 * b - 1), at(2 * b)},
        {at(b), at(4 * b + 3)},                           // blocks skipped between them
        {at(3 * b - 1) + 1, at(3 * b), at(docs - 1) + 5}, // absent ids beside present ones
        {0, 1, 2},                                        // before the first
        {at(b - 1), at(b - 1) + 1, at(b) - 1, at(5 * b)},
        [&] {
            std::vector<qint32> all;
            for (qint32 id = 0; id <= at(docs - 1) + 2; ++id)
                all.push_back(id);
            return all;
        }(),
    };
    for (const auto& wanted : cases) {
        SCOPED_TRACE(::testing::PrintToString(wanted));
        std::vector<Posting> expected;
        for (const Posting& p : list)
            if (std::binary_search(wanted.begin(), wanted.end(), p.doc))
                expected.push_back(p);
        std::vector<Posting> got;
        ASSERT_TRUE(decodePostingsOf(bytes.constData(), bytes.size(), docs, wanted, got));
        ASSERT_EQ(got.size(), expected.size());
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].doc, expected[i].doc) << i;
            EXPECT_EQ(got[i].body, expected[i].body) << i;
            EXPECT_EQ(got[i].title, expected[i].title) << i;
        }
    }
    // The whole list reads past its block entries as before.
    std::vector<Posting> whole;
    ASSERT_TRUE(decodePostings(bytes.constData(), bytes.size(), docs, whole));
    ASSERT_EQ(whole.size(), list.size());
    EXPECT_EQ(whole.back().doc, list.back().doc);
    // Block entries pointing past the bits, or fewer than the list's blocks: refused.
    ASSERT_TRUE(bytes[0] & 0x80);
    ASSERT_LT(static_cast<unsigned char>(bytes[1]), 0x80); // a table under 128 bytes
    const QByteArray bits = bytes.mid(2 + bytes[1]);
    auto withTable = [&](qint64 blocks, quint64 step) {
        QByteArray table;
        auto varint = [&table](quint64 v) {
            for (; v >= 0x80; v >>= 7)
                table.append(static_cast<char>((v & 0x7F) | 0x80));
            table.append(static_cast<char>(v));
        };
        for (qint64 i = 1; i <= blocks; ++i) {
            varint(static_cast<quint64>(at(i * b - 1) - (i == 1 ? -1 : at((i - 1) * b - 1))));
            varint(step);
        }
        return bytes.left(1) + QByteArray(1, static_cast<char>(table.size())) + table + bits;
    };
    const qint64 blocks = (docs - 1) / b;
    std::vector<Posting> out;
    ASSERT_TRUE(decodePostingsOf(withTable(blocks, 1).constData(), withTable(blocks, 1).size(),
                                 docs, {}, out));
    for (const QByteArray& damaged :
         {withTable(blocks, quint64(bits.size()) * 8), withTable(blocks - 1, 1)}) {
        out.clear();
        EXPECT_FALSE(decodePostingsOf(damaged.constData(), damaged.size(), docs, {at(1)}, out));
    }
}

// A word's positions are found through their table of blocks: a document near the end of a
// long list costs the positions of its own block, not those of every posting before it; and
// the list read to the end of that block must end where the table says.
TEST(Postings, PositionsFoundThroughTheirTableSkipTheBlocksBefore) {
    std::vector<Posting> list;
    PositionWriter writer;
    std::vector<std::vector<quint32>> places;
    for (qint32 i = 0; i < 40 * kSkipEvery + 5; ++i) {
        const quint32 n = 1 + i % 5;
        list.push_back({3 * i + 1, n, 0});
        writer.posting();
        places.emplace_back();
        for (quint32 j = 0; j < n; ++j) {
            places.back().push_back(7 * j + static_cast<quint32>(i % 3));
            writer.put(j == 0 ? static_cast<quint32>(i % 3) : 6, positionRiceBits(100, n));
        }
    }
    const std::string positions = writer.finish();
    const QByteArray postings = encodePostings(list);
    const auto docs = static_cast<qint64>(list.size());
    auto cursor = [&] {
        return PositionCursor(postings, docs, QByteArray::fromStdString(positions),
                              [](qint32) { return 100u; });
    };
    std::vector<quint32> title, body;
    Posting found;
    for (const size_t at : {size_t(0), size_t(kSkipEvery), list.size() - 1, list.size() - 70}) {
        SCOPED_TRACE(at);
        PositionCursor c = cursor();
        ASSERT_EQ(c.seek(list[at].doc, found, title, body), PositionCursor::Found);
        EXPECT_EQ(body, places[at]);
        EXPECT_TRUE(title.empty());
        // Its own block's positions at most: never those of the blocks before.
        EXPECT_LE(c.positionsDecoded(), 5 * kSkipEvery);
        EXPECT_LE(c.postingsDecoded(), kSkipEvery);
        EXPECT_TRUE(c.finish());
    }
    // Every document, and the ids between them, read one after the other.
    PositionCursor all = cursor();
    for (size_t at = 0; at < list.size(); ++at) {
        ASSERT_EQ(all.seek(list[at].doc, found, title, body), PositionCursor::Found) << at;
        EXPECT_EQ(body, places[at]) << at;
        ASSERT_EQ(all.seek(list[at].doc + 1, found, title, body), PositionCursor::Absent) << at;
    }
    EXPECT_TRUE(all.finish());
    // The table saying the second block begins a bit later than it does: read across that
    // start, or stopped in the first block, the positions are damaged.
    std::string moved = positions;
    size_t entry = 0;
    while (static_cast<unsigned char>(moved[entry]) & 0x80) // past the table's length
        ++entry;
    ++entry;
    ASSERT_LT(static_cast<unsigned char>(moved[entry]) & 0x7F, 0x7F);
    moved[entry] = static_cast<char>(moved[entry] + 1);
    PositionCursor across(postings, docs, QByteArray::fromStdString(moved),
                          [](qint32) { return 100u; });
    PositionCursor::Result r = PositionCursor::Found;
    for (size_t at = 0; at < 2 * kSkipEvery && r == PositionCursor::Found; ++at)
        r = across.seek(list[at].doc, found, title, body);
    EXPECT_EQ(r, PositionCursor::Damaged);
    PositionCursor stopped(postings, docs, QByteArray::fromStdString(moved),
                           [](qint32) { return 100u; });
    ASSERT_EQ(stopped.seek(list[5].doc, found, title, body), PositionCursor::Found);
    EXPECT_FALSE(stopped.finish());
}

// The postings a writer gathers past its budget go to disc in runs, merged when written:
// the index is the same as one gathered in memory, with budgets that cut the runs anywhere
// (a run after each posting, runs of a few words, one run), and the spill files go with the
// shards, whether the index was written or the build given up.
// With and without positions: the positions ride in the postings' runs, and those of the
// words of fewer than kKeptDocs documents are dropped at the end; a budget of one byte makes
// every document a run of its own.
TEST(Postings, RunsSpilledToDiscWriteTheSameIndexAndLeaveNoFile) {
    QTemporaryDir dir;
    constexpr qint64 kKeptDocs = 40;
    constexpr quint32 kSeed = 0x5EED;
    constexpr quint32 kLength = 60;
    // Each word's counts and positions per document as given: title ones, then body ones.
    struct Placed {
        quint32 body, title;
        std::vector<quint32> at;
    };
    using Places = std::map<std::string, std::map<qint32, Placed>>;
    auto gather = [&](std::vector<PostingShard>& shards, bool placed, Places* given) {
        QRandomGenerator rng(9);
        QRandomGenerator places(10); // apart, so that the postings are the same without them
        const std::vector<std::string> words = {"de", "la", "volcan", "cratere", "z", "œuvre"};
        auto add = [&](const std::string& w, qint32 doc, quint32 body, quint32 title) {
            PostingShard& shard = shards[static_cast<size_t>(PostingShard::shardOf(w, 3))];
            if (!placed) {
                shard.add(w, PostingShard::hashOf(w), doc, body, title);
                return;
            }
            std::vector<quint32> at;
            for (quint32 t = 0; t < title; ++t)
                at.push_back(t);
            // Distinct places of the body, increasing; past the length now and then.
            quint32 place = places.bounded(3u);
            for (quint32 k = 0; k < body; ++k, place += 1 + places.bounded(doc % 5 == 0 ? 90u : 9u))
                at.push_back(place);
            shard.add(w, PostingShard::hashOf(w), doc, body, title, at.data(), kLength);
            if (given)
                (*given)[w][doc] = {body, title, at};
        };
        for (qint32 doc = 0; doc < 600; doc += 1 + static_cast<qint32>(rng.bounded(3))) {
            for (size_t k = 0; k < words.size(); ++k)
                if (k < 2 || rng.bounded(static_cast<quint32>(k * k)) == 0)
                    add(words[k], doc, 1 + rng.bounded(4u), k == 2 && doc % 7 == 0 ? 1u : 0u);
            // Words met once, each in its own document.
            add("mot" + std::to_string(doc), doc, 1, 0);
        }
    };
    // The tables as written, and every word with its list.
    struct Written {
        std::string dump;
        std::vector<testing_support::IndexWordRow> words;
    };
    auto index = [&](const QString& name, size_t budget, bool placed, Places* given) {
        const QString path = dir.filePath(name);
        std::vector<PostingShard> shards;
        for (int i = 0; i < 3; ++i)
            shards.push_back(budget == 0 ? PostingShard()
                                         : PostingShard(path + QString("-runs-%1").arg(i), budget));
        gather(shards, placed, given);
        if (budget > 0 && budget < 500)
            EXPECT_TRUE(QFile::exists(path + "-runs-0")) << budget;
        sql::Database db;
        db.open(path, false, [](int, const QString& m) { FAIL() << m.toStdString(); });
        db.execScript("CREATE TABLE text_word(block INTEGER PRIMARY KEY, first, words, sum);"
                      "CREATE TABLE text_posting(piece INTEGER PRIMARY KEY, data BLOB, sum);");
        PostingShard::write(db, shards, 2, kKeptDocs, kSeed);
        for (int i = 0; i < 3; ++i)
            EXPECT_FALSE(QFile::exists(path + QString("-runs-%1").arg(i))) << budget;
        Written out;
        auto st = db.prepare("SELECT block || ' ' || first || ' ' || hex(words) || ' ' || sum FROM "
                             "text_word "
                             "UNION ALL SELECT piece || ' ' || hex(data) || ' ' || sum FROM "
                             "text_posting");
        while (st.step())
            out.dump += st.text(0).toStdString() + "\n";
        out.words = testing_support::indexWordRows(db);
        return out;
    };
    Places given;
    const Written inMemory = index("memory.db", 0, false, nullptr);
    const Written placedInMemory = index("placed.db", 0, true, &given);
    // A list long enough to lie in pieces, and the rare words inline.
    auto find = [](const Written& w, const std::string& term) {
        for (const auto& row : w.words)
            if (row.term == term)
                return row;
        ADD_FAILURE() << term;
        return testing_support::IndexWordRow{};
    };
    EXPECT_GE(find(inMemory, "de").offset, 0);
    EXPECT_EQ(find(inMemory, "mot0").offset, -1);
    EXPECT_EQ(find(inMemory, "mot0").docs, 1);
    // The postings do not change with the positions; only the words of kKeptDocs
    // documents keep theirs ("cratere" has positions, but too few documents).
    ASSERT_EQ(placedInMemory.words.size(), inMemory.words.size());
    for (size_t i = 0; i < inMemory.words.size(); ++i) {
        const auto& a = inMemory.words[i];
        const auto& b = placedInMemory.words[i];
        SCOPED_TRACE(a.term);
        EXPECT_EQ(a.term, b.term);
        EXPECT_EQ(a.docs, b.docs);
        EXPECT_EQ(a.postings, b.postings);
        EXPECT_TRUE(a.positions.isEmpty());
        EXPECT_EQ(b.positions.isEmpty(), b.docs < kKeptDocs);
    }
    for (const char* w : {"de", "la", "volcan"})
        EXPECT_FALSE(find(placedInMemory, w).positions.isEmpty()) << w;
    EXPECT_TRUE(find(placedInMemory, "cratere").positions.isEmpty());
    EXPECT_GE(given["cratere"].size(), 1u);
    EXPECT_LT(given["cratere"].size(), static_cast<size_t>(kKeptDocs));
    // Past kSkipEvery documents, the positions have a table of blocks.
    EXPECT_GT(find(placedInMemory, "de").docs, 2 * kSkipEvery);
    for (size_t budget : {1, 50, 400, 1 << 20})
        for (const bool placed : {false, true}) {
            SCOPED_TRACE(testing::Message() << budget << (placed ? " placed" : ""));
            EXPECT_EQ(
                index(QString("spilled-%1-%2.db").arg(budget).arg(placed), budget, placed, nullptr)
                    .dump,
                placed ? placedInMemory.dump : inMemory.dump);
        }

    // The positions read back as given, every document or some of them (whole blocks
    // passed over), and end where the bits do.
    int words = 0;
    for (const auto& row : placedInMemory.words) {
        if (row.positions.isEmpty())
            continue;
        SCOPED_TRACE(row.term);
        ++words;
        const auto& docs = given[row.term];
        for (const int every : {1, 3, 200}) {
            SCOPED_TRACE(every);
            PositionCursor cursor(row.postings, row.docs, row.positions,
                                  [](qint32) { return kLength; });
            std::vector<quint32> title, body;
            int n = 0;
            for (const auto& [doc, placed] : docs) {
                if (n++ % every != 0)
                    continue;
                SCOPED_TRACE(doc);
                Posting found;
                ASSERT_EQ(cursor.seek(doc, found, title, body), PositionCursor::Found);
                EXPECT_EQ(found.body, placed.body);
                EXPECT_EQ(found.title, placed.title);
                title.insert(title.end(), body.begin(), body.end());
                EXPECT_EQ(title, placed.at);
                // A document between two of the word's holds nothing.
                if (docs.count(doc + 1) == 0) {
                    EXPECT_EQ(cursor.seek(doc + 1, found, title, body), PositionCursor::Absent);
                }
            }
            EXPECT_TRUE(cursor.finish());
        }
    }
    EXPECT_EQ(words, 3);

    // Given up before writing: the runs on disc are removed with their shard.
    {
        std::vector<PostingShard> shards;
        for (int i = 0; i < 3; ++i)
            shards.emplace_back(dir.filePath(QString("abandoned-%1").arg(i)), 16);
        gather(shards, true, nullptr);
        EXPECT_TRUE(QFile::exists(dir.filePath("abandoned-0")));
    }
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(QFile::exists(dir.filePath(QString("abandoned-%1").arg(i))));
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

// Phrases of words frequent enough that their positions are kept, counted from them:
// in titles and bodies, overlapping repeats, a word twice, a prefix whose words are partly
// kept, a word whose positions are not kept. Each gives the hits and the very bits of bm25()
// over SQLite's index of the same texts, where a wrong position or count changes a score.
// The base keeps only the frequent words' positions, as bases once did: the phrases of the
// others are counted in their texts.
class Phrases : public BaseBuiltOnce<Phrases> {
public:
    static void build(const QString& folder) {
        BaseWriter w(folder + "/talmora.db");
        w.setPositionDocs(2500);
        w.addDocument(DocumentRecord::of(0, 0, "Accueil"));
        QRandomGenerator rng(11);
        // "de", "la", "le" and "volcan" in nearly every document; "lave", "laine" and the
        // others in fewer than the kept positions need.
        const QStringList words = {"de", "la",    "de",    "la",  "le", "volcan", "lave",
                                   "le", "laine", "roche", "été", "x",  "volcan", "la"};
        auto text = [&](int n) {
            QStringList t;
            for (int k = 0; k < n; ++k)
                t << words[static_cast<int>(rng.bounded(static_cast<int>(words.size())))];
            return t.join(QLatin1Char(' '));
        };
        for (int i = 0; i < kDocs; ++i) {
            const qint32 id = 100 + i;
            w.addDocument(DocumentRecord::of(id, 17, text(2 + static_cast<int>(rng.bounded(4)))));
            QString body = text(10 + static_cast<int>(rng.bounded(30)));
            if (i % 97 == 5)
                body += QStringLiteral(" de basalte la la la");
            // A document of two topics: a phrase may run from one into the next.
            w.addTopic(id, TopicKind::Text, QString(), "<p>" + body + "</p>");
            if (i % 10 == 3)
                w.addTopic(id, TopicKind::Summary, QString(), "<p>" + text(3) + "</p>");
        }
        // Anchors of a few documents, at offsets whose change by a bit stays an offset.
        for (const qint32 id : {kAnchored, kAnchored + 1, kAnchored + 40})
            for (int part = 1; part <= 3; ++part)
                w.addAnchor(id, part, 10 * part);
        w.finish();
    }
    static constexpr int kDocs = 2700;
    static constexpr qint32 kAnchored = 130;
};

TEST_F(Phrases, CountedFromPositionsGiveBm25sHitsAndBits) {
    // The positions the phrases below read are kept, the rarer words' are not.
    {
        sql::Database db;
        db.open(dbPath(), true, {});
        QStringList terms;
        for (const auto& w : testing_support::indexWordRows(db))
            if (!w.positions.isEmpty())
                terms << QString::fromStdString(w.term);
        for (const char* word : {"de", "la", "le", "volcan"})
            EXPECT_TRUE(terms.contains(QLatin1String(word)))
                << word << " in " << terms.join(' ').toStdString();
        for (const char* word : {"laine", "basalte"})
            EXPECT_FALSE(terms.contains(QLatin1String(word))) << word;
    }
    BaseData data;
    data.open(dbPath());
    ContentBase base(s_dir->path());
    smallbase::QuietPane pane;
    auto search = base.GetSearchObject(&pane);
    for (const char* expression :
         {"\"de la\"", "\"la la\"", "\"la la la\"", "\"la de la\"", "\"de la volcan\"",
          "\"volcan de\"", "de-la*", "la-vol*", "de-la-la*", "la-la*", "\"de basalte\"",
          "\"basalte la la\"", "\"la roche\"", "\"de la\" volcan", "\"le volcan\" \"de la\"",
          "roche-la*", "basalte-la-la*"}) {
        SCOPED_TRACE(expression);
        const Reference ref = expectIndexsHitsAndBits(data, expression);
        ASSERT_FALSE(ref.ids.empty());
        // The list the reader sees is the same.
        auto list = search->Search(QString::fromUtf8(expression), QString());
        ASSERT_EQ(list->Count(), static_cast<qint32>(ref.ids.size()));
        EXPECT_EQ(list->ItemID(0), ref.ids.front());
    }
}

// A one-letter prefix, ending a phrase or beside a word, finds in SQLite's index what the
// query without it does not, and a star after no letter finds nothing there: each is refused
// and says why, never searched widened.
TEST_F(Phrases, APrefixOfFewerThanTwoLettersIsRefusedNotWidened) {
    ContentBase base(s_dir->path());
    smallbase::QuietPane pane;
    auto search = base.GetSearchObject(&pane);
    const struct {
        const char* typed;
        const char* asTyped; // as SQLite's index reads it; nullptr: no word, nothing found
        const char* widened; // as it would be searched widened: without its last word, or
                             // with the star given to the word before a separator
    } cases[] = {
        {"\"volcan l\"*", "(\"volcan l\"*)", "(\"volcan\")"},
        {"\"de l\"*", "(\"de l\"*)", "(\"de\")"},
        {"la-roche-l*", "(\"la roche l\"*)", "(\"la roche\")"},
        {"volcan \"roche l\"*", "(\"volcan\" AND \"roche l\"*)", "(\"volcan\" AND \"roche\")"},
        {"volcan l*", "(\"volcan\" AND \"l\"*)", "(\"volcan\")"},
        {"l* volcan", "(\"l\"* AND \"volcan\")", "(\"volcan\")"},
        {"volcan \"l\"*", "(\"volcan\" AND \"l\"*)", "(\"volcan\")"},
        {"volcan *", nullptr, "(\"volcan\")"},
        {"volcan ×*", nullptr, "(\"volcan\")"},
        {"volcan _*", nullptr, "(\"volcan\")"},
        {"* volcan", nullptr, "(\"volcan\")"},
        {"volcan \"\"*", nullptr, "(\"volcan\")"},
        {"volcan \"×\"*", nullptr, "(\"volcan\")"},
        // A star after a separator begins no word, however close it stands to one.
        {"volcan-*", nullptr, "(\"volcan\"*)"},
        {"volcan×*", nullptr, "(\"volcan\"*)"},
        {"volcan_*", nullptr, "(\"volcan\"*)"},
        {"la-roche-*", nullptr, "(\"la roche\"*)"},
        {"\"volcan \"*", nullptr, "(\"volcan\"*)"},
        {"\"de la-\"*", nullptr, "(\"de la\"*)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        const Reference widened = plainRanking(dbPath(), QString::fromUtf8(c.widened));
        ASSERT_FALSE(widened.ids.empty());
        if (c.asTyped) {
            const Reference asTyped = plainRanking(dbPath(), QString::fromUtf8(c.asTyped));
            ASSERT_FALSE(asTyped.ids.empty());
            EXPECT_TRUE(asTyped.ids != widened.ids || asTyped.scores != widened.scores);
        }
        const SearchQuery query = SearchQuery::parse(QString::fromUtf8(c.typed));
        EXPECT_TRUE(query.isEmpty());
        EXPECT_TRUE(query.unusableReason().contains(QStringLiteral("au moins 2 lettres")))
            << query.unusableReason().toStdString();
        try {
            auto list = search->Search(QString::fromUtf8(c.typed), QString());
            ADD_FAILURE() << list->Count() << " documents";
        } catch (const host::Error& e) {
            EXPECT_EQ(e.code(), 603);
        }
    }
}

// A base of `docs` articles, ids from 100, each of the text textOf(its rank) gives.
void writeArticles(const QString& path, int docs, const std::function<QString(int)>& textOf) {
    BaseWriter w(path);
    w.addDocument(DocumentRecord::of(0, 0, QStringLiteral("Accueil")));
    for (int i = 0; i < docs; ++i) {
        const qint32 id = 100 + i;
        w.addDocument(DocumentRecord::of(id, 17, QStringLiteral("Article %1").arg(i)));
        w.addTopic(id, TopicKind::Text, QString(), textOf(i));
    }
    w.finish();
}

// The query's hits, ranked, are those of SQLite's index over the base at path, scores bit
// for bit.
void expectSqlitesHits(std::vector<RankHit> hits, const QString& path, const SearchQuery& query) {
    std::sort(hits.begin(), hits.end(), rankedBefore);
    const Reference ref = plainRanking(path, query.ftsExpression());
    EXPECT_EQ(hits.size(), ref.ids.size());
    for (size_t i = 0; i < std::min(hits.size(), ref.ids.size()); ++i) {
        EXPECT_EQ(hits[i].id, ref.ids[i]) << i;
        EXPECT_EQ(std::memcmp(&hits[i].score, &ref.scores[i], sizeof(double)), 0) << i;
        if (hits[i].id != ref.ids[i])
            break;
    }
}

// A prefix phrase of common words whose prefix also begins words of a few documents each
// counts its instances without reading the documents' texts: the texts it reads do not grow
// with the base, and its hits and scores stay those of SQLite's index.
TEST(PrefixPhrases, TextsReadDoNotGrowWithTheBase) {
    auto textsRead = [](int docs) {
        QTemporaryDir dir;
        const QString path = dir.path() + QStringLiteral("/talmora.db");
        writeArticles(path, docs, [](int i) {
            // A word of its own after "de la", and one of every tenth document.
            QString own = QStringLiteral("la");
            for (int n = i; n > 0; n /= 26)
                own += QChar(u'a' + n % 26);
            return QStringLiteral("<p>La roche de la pente, de %1 et de lave%2.</p>")
                .arg(own, i % 10 == 0 ? QString::number(i % 7) : QString());
        });
        BaseData data;
        data.open(path);
        RankData& rank = data.rankData();
        qint64 read = 0;
        for (const char* expression : {"\"de la\"*", "de-lav*"}) {
            SCOPED_TRACE(std::string(expression) + " in " + std::to_string(docs));
            const SearchQuery query = SearchQuery::parse(QString::fromUtf8(expression));
            const qint64 before = rank.textsRead();
            std::vector<RankHit> hits = rank.score(query, QString());
            read += rank.textsRead() - before;
            expectSqlitesHits(std::move(hits), path, query);
        }
        return read;
    };
    const qint64 small = textsRead(2600);
    const qint64 twice = textsRead(5200);
    EXPECT_LE(twice, small) << small << " texts read, then " << twice;
}

// A phrase of a rare word and a prefix ("casson re"*) reads the words the prefix begins
// only at the rare word's documents, through their tables of blocks, and their positions
// there: what it decodes, postings and positions, does not grow with the base (here the
// prefix's words four times as long), and its hits and scores stay those of SQLite's index.
TEST(PrefixPhrases, WhatAPhraseAfterARareWordDecodesDoesNotGrowWithTheBase) {
    auto decoded = [](int docs) {
        QTemporaryDir dir;
        const QString path = dir.path() + QStringLiteral("/talmora.db");
        writeArticles(path, docs, [](int i) {
            // Eight words of the prefix in every document, each word in a quarter of them.
            QStringList words;
            for (int k = 0; k < 8; ++k)
                words << QStringLiteral("re%1%2").arg(QChar(u'a' + (i + k) % 4), QChar(u'a' + k));
            if (i < 10) // the rare word, before one of the prefix's
                words.insert(3, QStringLiteral("casson"));
            return QStringLiteral("<p>La roche %1.</p>").arg(words.join(QLatin1Char(' ')));
        });
        BaseData data;
        data.open(path);
        RankData& rank = data.rankData();
        const SearchQuery query = SearchQuery::parse(QStringLiteral("\"casson re\"*"));
        std::vector<RankHit> hits = rank.score(query, QString());
        EXPECT_EQ(hits.size(), 10u);
        expectSqlitesHits(std::move(hits), path, query);
        EXPECT_EQ(rank.textsRead(), 0);
        return rank.decoded();
    };
    const RankData::Decoded small = decoded(1200);
    const RankData::Decoded large = decoded(4800);
    EXPECT_GT(small.positions, 0);
    EXPECT_LE(large.postings, small.postings + small.postings / 4)
        << small.postings << " postings decoded, then " << large.postings;
    EXPECT_LE(large.positions, small.positions + small.positions / 4)
        << small.positions << " positions decoded, then " << large.positions;
}

// The texts are read on several connections at once, each told the topics' dictionary by
// the first text read. Where the first ones are packed alone and the others against a
// dictionary, those are read once the rest are done, and count alike.
TEST_F(Phrases, TextsPackedOtherwiseThanTheFirstCountAlike) {
    QTemporaryDir dir;
    copyDamaged(dir, "SELECT 1");
    const QString path = dir.path() + "/talmora.db";
    {
        sql::Database db;
        db.open(path, false, {});
        ASSERT_FALSE(db.prepare("SELECT 1 FROM topic_dictionary").step());
        std::vector<std::pair<qint64, QString>> topics;
        QList<QByteArray> samples;
        auto read = db.prepare("SELECT rowid, body FROM topic WHERE doc_id >= 400");
        while (read.step()) {
            const auto text = unpackText(read.blob(1));
            ASSERT_TRUE(text);
            topics.emplace_back(read.int64(0), *text);
            samples.append(text->toUtf8());
        }
        const auto dictionary = PackDictionary::load(trainPackDictionary(samples, 2048));
        ASSERT_TRUE(dictionary);
        db.prepare("INSERT INTO topic_dictionary(id, data) VALUES (?1, ?2)")
            .bind(1, static_cast<qint64>(dictionary->id()))
            .bindBlob(2, dictionary->content())
            .exec();
        auto write = db.prepare("UPDATE topic SET body = ?1 WHERE rowid = ?2");
        for (const auto& [rowid, text] : topics) {
            write.bindBlob(1, packText(text, kPackLevel, dictionary.get())).bind(2, rowid).exec();
            write.reset();
        }
    }
    BaseData data;
    data.open(path);
    for (const char* expression : {"\"la roche\"", "roche-la*", "\"de basalte\""}) {
        SCOPED_TRACE(expression);
        expectIndexsHitsAndBits(data, expression);
    }
}

// A base replaced on disc while it is open: its texts are still read from the file it reads,
// never from the one that took its name.
TEST_F(Phrases, TextsAreReadFromTheOpenBaseNotFromOneThatTookItsName) {
    QTemporaryDir dir;
    copyDamaged(dir, "SELECT 1");
    const QString path = dir.path() + "/talmora.db";
    BaseData data;
    data.open(path);
    expectIndexsHitsAndBits(data, "volcan");
    // The other base has every topic of one document's text.
    const QString other = dir.path() + "/other.db";
    ASSERT_TRUE(QFile::copy(path, other));
    {
        sql::Database db;
        db.open(other, false, {});
        db.execScript("UPDATE topic SET body = (SELECT body FROM topic WHERE doc_id = 105 AND "
                      "kind = 0), plain = NULL");
    }
    ASSERT_EQ(
        std::rename(QFile::encodeName(other).constData(), QFile::encodeName(path).constData()), 0);
    ASSERT_TRUE(data.replacedOnDisc());
    for (const char* expression : {"\"la roche\"", "\"de basalte\""}) {
        SCOPED_TRACE(expression);
        expectIndexsHitsAndBits(data, expression);
    }
}

// Damaged lists and positions are said as any failing read of the index is.
TEST_F(Phrases, DamagedPositionsRaise2002) {
    for (const char* damage : {"UPDATE text_posting SET data = x'FFFFFFFFFFFFFFFFFFFF'",
                               "DELETE FROM text_posting", "UPDATE text_word SET words = x'00'"}) {
        SCOPED_TRACE(damage);
        EXPECT_EQ(codeOfSearchIn(damage, "\"de la\""), 2002);
    }
}

// A phrase counted in the texts of its documents ("roche" keeps no positions: some two
// thousand documents, read a block at a time while the block before is counted) says a
// damaged text, or a read failing in the middle of the list, as any failing read.
TEST_F(Phrases, ATextThatCannotBeReadRaises2002) {
    for (const char* damage :
         {"UPDATE topic SET body = x'00' WHERE doc_id % 7 = 3",
          "ALTER TABLE topic RENAME TO topic_kept; CREATE VIEW topic(doc_id, kind, heading, "
          "body, plain) AS SELECT doc_id, kind, heading, CASE WHEN doc_id > 2000 THEN "
          "abs(-9223372036854775808) ELSE body END, plain FROM topic_kept"}) {
        SCOPED_TRACE(damage);
        EXPECT_EQ(codeOfSearchIn(damage, "\"la roche\""), 2002);
    }
}

// A base whose ranking data is damaged or missing raises 2002 as any failing read does,
// whether or not the idle warm-up of the first search met the damage first (it keeps quiet).
TEST_F(Rank, DamagedOrMissingRankingDataRaises2002) {
    const struct {
        const char* damage;
        const char* expression;
    } cases[] = {
        {"UPDATE rank_doc SET data = x'00'", "basalte"},
        {"DELETE FROM rank_doc", "volcan magma"},
        // The words' block holding volcan, or basalte.
        {"UPDATE text_word SET words = x'0001' WHERE first = (SELECT first FROM text_word WHERE "
         "first <= 'volcan' ORDER BY first DESC LIMIT 1)",
         "volcan"},
        {"UPDATE text_word SET words = x'00FFFFFFFFFFFF' WHERE first = (SELECT first FROM "
         "text_word WHERE first <= 'basalte' ORDER BY first DESC LIMIT 1)",
         "basalte"},
        {"UPDATE text_word SET sum = sum + 1 WHERE first = (SELECT first FROM text_word WHERE "
         "first <= 'basalte' ORDER BY first DESC LIMIT 1)",
         "basalte"},
        {"DELETE FROM text_posting", "volcan"},
        {"UPDATE text_posting SET piece = piece + 1000", "volcan"},
        {"DELETE FROM meta WHERE key = 'text_tokens'", "basalte"},
    };
    for (const bool idle : {false, true})
        for (const auto& c : cases) {
            SCOPED_TRACE(c.damage);
            SCOPED_TRACE(idle);
            EXPECT_EQ(codeOfSearchIn(c.damage, c.expression, idle), 2002);
        }
}

// The idle warm-up reads the pages a search reads: its words, their long lists and the
// documents' rows. A base of thousands of words and documents, each table on many pages.
class WarmUp : public BaseBuiltOnce<WarmUp> {
public:
    static void build(const QString& folder) {
        BaseWriter w(folder + "/talmora.db");
        w.addDocument(DocumentRecord::of(0, 0, "Accueil"));
        for (int i = 0; i < kDocs; ++i) {
            const qint32 id = 100 + i;
            w.addDocument(DocumentRecord::of(id, 17, QStringLiteral("Article %1").arg(kDocs - i)));
            QString body = QStringLiteral("volcan unique%1 ").arg(i);
            if (i % 50 == 7)
                body += QStringLiteral("lave ");
            if (i % 3 == 0)
                body += QStringLiteral("magma ");
            w.addTopic(id, TopicKind::Text, QString(), "<p>" + body + "</p>");
        }
        w.finish();
    }
    static constexpr int kDocs = 3000;
};

// A rare word, a word of 2 % of the documents, a word of all of them, two words.
const char* const kEveryKind[] = {"unique2987", "lave", "volcan", "lave magma"};

struct FirstPage {
    qint32 count = 0;
    QStringList titles;
    bool operator==(const FirstPage&) const = default;
};

void PrintTo(const FirstPage& page, std::ostream* os) {
    *os << page.count << " documents: " << page.titles.join(", ").toStdString();
}

FirstPage firstPageOf(ContentBase& base, const char* expression) {
    smallbase::QuietPane pane;
    auto list = base.GetSearchObject(&pane)->Search(QString::fromUtf8(expression), QString());
    FirstPage page{list->Count(), {}};
    for (qint32 i = 0; i < std::min(list->Count(), qint32(20)); ++i)
        page.titles << list->ItemTitle(i);
    return page;
}

TEST_F(WarmUp, AfterItASearchOfEachKindReadsNothingMoreFromTheFile) {
    QTemporaryDir dir;
    const QString db = dir.path() + "/talmora.db";
    ASSERT_TRUE(QFile::copy(dbPath(), db));
    std::vector<FirstPage> expected;
    {
        ContentBase cold(dir.path());
        for (const char* e : kEveryKind)
            expected.push_back(firstPageOf(cold, e));
    }
    ContentBase base(dir.path());
    warmUpWhileIdle(base);
    // The file's bytes gone: the searches have only what the warm-up read to answer from.
    QFile f(db);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_EQ(f.write(QByteArray(f.size(), '\0')), f.size());
    f.close();
    for (size_t k = 0; k < std::size(kEveryKind); ++k) {
        SCOPED_TRACE(kEveryKind[k]);
        FirstPage got;
        EXPECT_EQ(smallbase::codeOf([&] { got = firstPageOf(base, kEveryKind[k]); }), 0);
        EXPECT_EQ(got, expected[k]);
    }
}

// A person may search before the warm-up is over: between two of its slices, each search
// finds what a base never warmed finds.
TEST_F(WarmUp, ASearchBetweenItsSlicesFindsWhatAColdBaseFinds) {
    BaseData cold;
    cold.open(dbPath());
    BaseData warm;
    warm.open(dbPath());
    warm.rankData().warmUp();
    int slices = 0;
    bool more = true;
    while (more && slices < 100000) {
        // It stops after each row: a search after each of the first ones (the documents'
        // ranking data half read), then now and then.
        for (const char* e : kEveryKind) {
            if (slices >= 8 && slices % 50 != 0)
                continue;
            const SearchQuery query = SearchQuery::parse(QString::fromUtf8(e));
            ASSERT_EQ(fullTextSearch(warm, query, QString(), true),
                      fullTextSearch(cold, query, QString(), true))
                << e << " after slice " << slices;
        }
        more = warm.rankData().warmPages(0);
        ++slices;
    }
    EXPECT_FALSE(more);
    // It did stop between tables and inside them: searches ran among its slices.
    EXPECT_GT(slices, 10);
}

// The base closed at any point of the warm-up: what is left of it never runs.
TEST_F(WarmUp, ClosingTheBaseWhileItRunsIsSafe) {
    for (const int turns : {0, 1, 2, 5, 20}) {
        SCOPED_TRACE(turns);
        auto base = std::make_unique<ContentBase>(s_dir->path());
        base->WarmUpWhenIdle();
        for (int i = 0; i < turns; ++i)
            QCoreApplication::processEvents();
        base.reset();
        for (int i = 0; i < 50; ++i)
            QCoreApplication::processEvents();
        ContentBase again(s_dir->path());
        EXPECT_EQ(firstPageOf(again, "unique2987").count, 1);
    }
}

// A list that does not end in its last byte, or whose table of blocks says another id or
// another bit than its postings reach, is damaged: read whole or through the table, never as
// other postings.
TEST(Postings, AListThatEndsElsewhereOrDisagreesWithItsTableIsRefused) {
    std::vector<Posting> list;
    for (qint32 id = 3; list.size() < 3 * kSkipEvery + 5; id += 1 + id % 4)
        list.push_back({id, 1, 0});
    const qint64 docs = static_cast<qint64>(list.size());
    const QByteArray bytes = encodePostings(list);
    ASSERT_TRUE(bytes[0] & 0x80);
    ASSERT_LT(static_cast<unsigned char>(bytes[1]), 0x80); // the table's length in one byte
    // The table: per block after the first, the gap of the id before it, then of its bit,
    // in varints (one more to the first byte of a varint is one more to its value).
    const int table = 2;
    int bitGap = table;
    while (bytes[bitGap] & 0x80)
        ++bitGap;
    ++bitGap;
    ASSERT_LT(bytes[table] & 0x7F, 0x7F);
    ASSERT_LT(bytes[bitGap] & 0x7F, 0x7F);
    auto changed = [&](int at, int delta) {
        QByteArray b = bytes;
        b[at] = static_cast<char>(b[at] + delta);
        return b;
    };
    const struct {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"a byte after its end", bytes + QByteArray(1, '\0')},
        {"the id before a block one more", changed(table, 1)},
        {"the bit of a block one more", changed(bitGap, 1)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<Posting> out;
        EXPECT_FALSE(decodePostings(c.bytes.constData(), c.bytes.size(), docs, out));
        // Read at some documents, across a block's start and up to the last posting.
        out.clear();
        EXPECT_FALSE(decodePostingsOf(
            c.bytes.constData(), c.bytes.size(), docs,
            {list[kSkipEvery - 1].doc, list[kSkipEvery].doc, list.back().doc}, out));
    }
}

// Damage to the index is said (2002, « le fichier est endommagé »), never answered with other
// documents, other counts or nothing: a bit of a block of words or of a list in its pieces,
// a word's count of documents, a list zeroed or another word's, a bit of the positions or
// another word's. Each block and piece of the index is checked against its checksum.
TEST_F(Phrases, DamageToTheIndexIsSaidNeverAnsweredOtherwise) {
    // Flips the bit-th bit of the data of the row of table where, in the base at path.
    auto flip = [](const QString& path, const char* table, const char* where, qint64 bit) {
        sql::Database db;
        db.open(path, false, {});
        auto read = db.prepare(QStringLiteral("SELECT rowid, data FROM %1 WHERE %2")
                                   .arg(QLatin1String(table), QLatin1String(where))
                                   .toUtf8()
                                   .constData());
        ASSERT_TRUE(read.step());
        const qint64 rowid = read.int64(0);
        QByteArray data = read.blob(1);
        read.reset();
        ASSERT_LT(bit / 8, data.size());
        data[bit / 8] = static_cast<char>(data[bit / 8] ^ (1 << (bit % 8)));
        db.prepare(QStringLiteral("UPDATE %1 SET data = ?1 WHERE rowid = ?2")
                       .arg(QLatin1String(table))
                       .toUtf8()
                       .constData())
            .bindBlob(1, data)
            .bind(2, rowid)
            .exec();
    };
    // The bit-th bit of the term's postings, or of its positions, in the pieces.
    auto flipInList = [&](const QString& path, const char* term, bool positions, qint64 bit) {
        qint64 at = -1;
        {
            sql::Database db;
            db.open(path, true, {});
            for (const auto& w : testing_support::indexWordRows(db))
                if (w.term == term)
                    at = (positions ? w.positionsOffset : w.offset) * 8 + bit;
        }
        ASSERT_GE(at, 0) << term;
        flip(path, "text_posting",
             QStringLiteral("piece = %1").arg(at / 8 / kPieceBytes).toUtf8().constData(),
             at % (8 * kPieceBytes));
    };
    // The index changed by change, its sums left as they were: the rows and pieces changed
    // no longer match theirs.
    auto changed = [](std::function<void(std::vector<testing_support::IndexWordRow>&)> change) {
        return [change](const QString& path) {
            sql::Database db;
            db.open(path, false, {});
            std::vector<std::pair<QByteArray, qint64>> words, pieces;
            for (auto st = db.prepare("SELECT first, sum FROM text_word"); st.step();)
                words.emplace_back(st.blob(0), st.int64(1));
            for (auto st = db.prepare("SELECT piece, sum FROM text_posting"); st.step();)
                pieces.emplace_back(QByteArray::number(st.int64(0)), st.int64(1));
            auto rows = testing_support::indexWordRows(db);
            change(rows);
            testing_support::writeIndexWordRows(db, rows);
            for (const auto& [first, sum] : words)
                db.prepare("UPDATE text_word SET sum = ?2 WHERE first = ?1")
                    .bind(1, QString::fromUtf8(first))
                    .bind(2, sum)
                    .exec();
            for (const auto& [piece, sum] : pieces)
                db.prepare("UPDATE text_posting SET sum = ?2 WHERE piece = ?1")
                    .bind(1, piece.toLongLong())
                    .bind(2, sum)
                    .exec();
        };
    };
    auto word = [](std::vector<testing_support::IndexWordRow>& rows,
                   const char* term) -> testing_support::IndexWordRow& {
        for (auto& w : rows)
            if (w.term == term)
                return w;
        throw std::runtime_error(term);
    };
    const struct {
        const char* what;
        std::function<void(const QString&)> damage;
        const char* expression;
    } cases[] = {
        {"a bit of a block of words",
         [&](const QString& p) {
             sql::Database db;
             db.open(p, false, {});
             auto st = db.prepare("SELECT first, words FROM text_word WHERE first <= 'basalte' "
                                  "ORDER BY first DESC LIMIT 1");
             ASSERT_TRUE(st.step());
             const QString first = st.text(0);
             QByteArray block = st.blob(1);
             st.reset();
             block[2] = static_cast<char>(block[2] ^ 0x04);
             db.prepare("UPDATE text_word SET words = ?1 WHERE first = ?2")
                 .bindBlob(1, block)
                 .bind(2, first)
                 .exec();
         },
         "basalte"},
        {"a bit of a long list", [&](const QString& p) { flipInList(p, "laine", false, 200); },
         "laine"},
        {"its documents counted none", changed([&](auto& rows) { word(rows, "lave").docs = 0; }),
         "\"de lave\""},
        {"one document fewer", changed([&](auto& rows) { --word(rows, "basalte").docs; }),
         "basalte"},
        {"a list zeroed", changed([&](auto& rows) {
             auto& w = word(rows, "basalte");
             w.postings.fill('\0');
         }),
         "basalte"},
        {"another word's list", changed([&](auto& rows) {
             auto& w = word(rows, "laine");
             const auto& other = word(rows, "basalte");
             w.docs = other.docs;
             w.postings = other.postings;
         }),
         "laine"},
        {"a bit of the positions", [&](const QString& p) { flipInList(p, "de", true, 4000); },
         "\"de la\""},
        {"another word's positions",
         changed([&](auto& rows) { word(rows, "la").positions = word(rows, "le").positions; }),
         "\"de la\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        copyDamaged(dir, "SELECT 1");
        c.damage(dir.path() + "/talmora.db");
        ContentBase base(dir.path());
        smallbase::QuietPane pane;
        auto search = base.GetSearchObject(&pane);
        QString description;
        const int code = smallbase::codeOf([&] {
            try {
                search->Search(QString::fromUtf8(c.expression), QString())->ItemID(0);
            } catch (const host::Error& e) {
                description = e.description();
                throw;
            }
        });
        EXPECT_EQ(code, 2002);
        EXPECT_TRUE(description.contains(QStringLiteral("le fichier est endommagé")))
            << qPrintable(description);
    }
}

} // namespace

namespace {

// The index of the base at path written anew once change is done to its words, every sum
// computed again, as one who crafts a base would: what is left to find damage is the
// structure.
void craftIndex(const QString& path,
                const std::function<void(std::vector<testing_support::IndexWordRow>&)>& change) {
    sql::Database db;
    db.open(path, false, {});
    auto rows = testing_support::indexWordRows(db);
    change(rows);
    testing_support::writeIndexWordRows(db, rows);
}

testing_support::IndexWordRow& wordIn(std::vector<testing_support::IndexWordRow>& rows,
                                      const char* term) {
    for (auto& w : rows)
        if (w.term == term)
            return w;
    throw std::runtime_error(term);
}

// A word's postings read whole from the base at path.
std::vector<Posting> postingsOf(const QString& path, const char* term) {
    sql::Database db;
    db.open(path, true, {});
    std::vector<Posting> out;
    for (const auto& w : testing_support::indexWordRows(db)) {
        if (w.term == term) {
            EXPECT_TRUE(decodePostings(w.postings.constData(), w.postings.size(), w.docs, out));
        }
    }
    return out;
}

// The word's list holding these postings (its positions as they were), with docs documents
// (-1: as many as the postings).
void setPostings(const QString& path, const char* term, const std::vector<Posting>& postings,
                 qint64 docs = -1) {
    craftIndex(path, [&](auto& rows) {
        auto& w = wordIn(rows, term);
        w.postings = encodePostings(postings);
        w.docs = docs >= 0 ? docs : static_cast<qint64>(postings.size());
    });
}

// The word's list, a few postings before its last left out until a count of documents one
// more or one less than it holds no longer reads whole (a last posting of a gap of one is a
// lone zero bit, which the padding of the last byte may hold, or not), then that count.
void countOneOff(const QString& path, const char* term, int delta) {
    std::vector<Posting> list = postingsOf(path, term);
    ASSERT_GT(list.size(), 3 * kSkipEvery);
    for (int i = 0; i < 64; ++i) {
        const QByteArray bytes = encodePostings(list);
        const qint64 docs = static_cast<qint64>(list.size());
        std::vector<Posting> out;
        if (!decodePostings(bytes.constData(), bytes.size(), docs - 1, out) &&
            !decodePostings(bytes.constData(), bytes.size(), docs + 1, out)) {
            setPostings(path, term, list, docs + delta);
            return;
        }
        list.erase(list.end() - 2);
    }
    FAIL() << "no list whose count shows at its end";
}

// The word's list given one more posting, the document after its last, of one occurrence in
// the body: a gap of one, whose code is all zero bits; the list first cut at its front until
// that code lies in the padding the list without it ends with. The count of documents says
// one fewer.
void onePostingInThePadding(const QString& path, const char* term) {
    std::vector<Posting> list = postingsOf(path, term);
    ASSERT_GT(list.size(), 8u);
    while (list.size() > 2) {
        std::vector<Posting> longer = list;
        longer.push_back({list.back().doc + 1, 1, 0});
        if (encodePostings(longer).size() == encodePostings(list).size() &&
            list.size() % kSkipEvery != 0) {
            setPostings(path, term, longer, static_cast<qint64>(list.size()));
            return;
        }
        list.erase(list.begin());
    }
    FAIL() << "no list whose last code fits in its padding";
}

// The code of opening the base in dir and searching expression there (and reading its first
// item and its title), with the description it gave.
int codeOfOpeningAndSearching(const QString& dir, const char* expression, QString& description) {
    return smallbase::codeOf([&] {
        try {
            ContentBase base(dir);
            smallbase::QuietPane pane;
            auto search = base.GetSearchObject(&pane);
            auto list = search->Search(QString::fromUtf8(expression), QString());
            list->ItemID(0);
            list->ItemTitle(0);
        } catch (const host::Error& e) {
            description = e.description();
            throw;
        }
    });
}

// The code of reading a document's anchors in the base in dir, with its description.
int codeOfReadingAnchors(const QString& dir, qint32 docId, QString& description) {
    return smallbase::codeOf([&] {
        try {
            ContentBase base(dir);
            base.Topics()->AnchorOffset(docId, 1);
        } catch (const host::Error& e) {
            description = e.description();
            throw;
        }
    });
}

} // namespace

// A crafted base is outside input too: what its checksums, computed again, no longer see,
// its structure says, each at the cost of a lookup at most. A count of documents of none or
// fewer; a list read through its table one posting longer or shorter than its count says,
// or one posting fewer hidden in its last byte's padding; a posting naming a document the
// base lacks; a well-formed list of ids past the documents, read at another word's
// documents; zeroed positions, whether a phrase reads them to their end or stops before;
// a piece in another's place or the blocks of another base; a block of anchors gone; a
// document found by the index whose row is gone; a list of more documents than the base
// holds; a word counted in a document more often than the document has words; a topic gone
// that the document held: each is damage (2002), never another answer.
TEST_F(Phrases, DamageWithItsSumsComputedAgainIsSaidByTheStructure) {
    QTemporaryDir other;
    {
        // Another base holding the same word in other documents.
        BaseWriter w(other.path() + "/talmora.db");
        w.addDocument(DocumentRecord::of(0, 0, "Accueil"));
        for (qint32 id = 100; id < 140; ++id) {
            w.addDocument(DocumentRecord::of(id, 17, QStringLiteral("Autre %1").arg(id)));
            w.addTopic(id, TopicKind::Text, QString(),
                       id % 3 ? QStringLiteral("<p>la roche</p>")
                              : QStringLiteral("<p>basalte</p>"));
        }
        w.finish();
    }
    auto bySql = [](QByteArray sqlText) {
        return [sqlText](const QString& path) {
            sql::Database db;
            db.open(path, false, {});
            db.execScript(sqlText.constData());
        };
    };
    // A list of one posting per id of ids.
    auto ofIds = [](qint32 from, qint32 to) {
        std::vector<Posting> list;
        for (qint32 id = from; id < to; ++id)
            list.push_back({id, 1, 0});
        return list;
    };
    enum Read { Searched, Anchors, Topic };
    const struct {
        const char* what;
        std::function<void(const QString&)> damage;
        const char* expression;
        Read read = Searched;
    } cases[] = {
        {"a count of no documents",
         [](const QString& p) { craftIndex(p, [](auto& rows) { wordIn(rows, "lave").docs = 0; }); },
         "lave"},
        {"a count below none",
         [](const QString& p) {
             craftIndex(p, [](auto& rows) { wordIn(rows, "lave").docs = -2; });
         },
         "lave"},
        // "volcan" is read through its table of blocks, at the documents of "basalte" only.
        {"a list read through its table, one document fewer",
         [](const QString& p) { countOneOff(p, "volcan", -1); }, "basalte volcan"},
        {"a list read through its table, one document more",
         [](const QString& p) { countOneOff(p, "volcan", +1); }, "basalte volcan"},
        {"one posting fewer, hidden in the padding of the last byte",
         [](const QString& p) { onePostingInThePadding(p, "laine"); }, "laine"},
        {"a posting naming a document the base lacks",
         [](const QString& p) {
             std::vector<Posting> list = postingsOf(p, "basalte");
             ASSERT_FALSE(list.empty());
             list.insert(list.begin(), Posting{50, 9, 0}); // between 0 and 100: none
             setPostings(p, "basalte", list);
         },
         "basalte"},
        // "laine", of more documents than "volcan", is read at the documents of "volcan".
        {"the ids 0 to 3999 in a well-formed list",
         [&](const QString& p) { setPostings(p, "laine", ofIds(0, 4000)); }, "laine volcan"},
        {"ids past the documents in a well-formed list",
         [&](const QString& p) { setPostings(p, "laine", ofIds(3000, 7000)); }, "laine volcan"},
        {"zeroed positions",
         [](const QString& p) {
             craftIndex(p, [](auto& rows) { wordIn(rows, "la").positions.fill('\0'); });
         },
         "\"de la\""},
        // A base of its own: "houe" in the documents of "pack" and in later ones, so that the
        // phrase is done with its candidates before "houe"'s positions end; read as zeros,
        // "houe" would stand right after "pack" in nine documents where it does not.
        {"zeroed positions where a phrase stops before a cursor's end",
         [](const QString& p) {
             ASSERT_TRUE(QFile::remove(p));
             {
                 BaseWriter w(p);
                 w.addDocument(DocumentRecord::of(0, 0, "Accueil"));
                 for (qint32 id = 100; id < 131; ++id) {
                     w.addDocument(DocumentRecord::of(id, 17, QStringLiteral("Bêche %1").arg(id)));
                     const char* text = id == 100  ? "<p>pack houe</p>"
                                        : id < 110 ? "<p>pack lune houe houe</p>"
                                                   : "<p>houe</p>";
                     w.addTopic(id, TopicKind::Text, QString(), QString::fromUtf8(text));
                 }
                 w.finish();
             }
             craftIndex(p, [](auto& rows) { wordIn(rows, "houe").positions.fill('\0'); });
         },
         "\"pack houe\""},
        // The rows moved whole, each with its own sum.
        {"two pieces of postings in each other's place",
         [](const QString& p) {
             qint64 piece = -1;
             {
                 sql::Database db;
                 db.open(p, true, {});
                 for (const auto& w : testing_support::indexWordRows(db))
                     if (w.term == "laine")
                         piece = w.offset / kPieceBytes;
             }
             ASSERT_GE(piece, 0);
             sql::Database db;
             db.open(p, false, {});
             db.execScript(QStringLiteral("UPDATE text_posting SET piece = -1 WHERE piece = %1; "
                                          "UPDATE text_posting SET piece = %1 WHERE piece = %2; "
                                          "UPDATE text_posting SET piece = %2 WHERE piece = -1")
                               .arg(piece)
                               .arg(piece + 1)
                               .toUtf8()
                               .constData());
         },
         "laine"},
        {"the blocks of words of another base",
         [&](const QString& p) {
             sql::Database db;
             db.open(p, false, {});
             db.execScript(("ATTACH '" + other.path() + "/talmora.db' AS other; " +
                            "DELETE FROM text_word; INSERT INTO text_word SELECT * FROM "
                            "other.text_word; DETACH other;")
                               .toUtf8()
                               .constData());
         },
         "basalte"},
        {"a block of anchors gone",
         bySql(QStringLiteral("DELETE FROM anchor WHERE block = %1")
                   .arg(kAnchored / kAnchorBlockDocs)
                   .toUtf8()),
         nullptr, Anchors},
        {"the last block of anchors gone",
         bySql("DELETE FROM anchor WHERE block = (SELECT max(block) FROM anchor)"), nullptr,
         Anchors},
        // The documents of "basalte" (every 97th from 105).
        {"the rows of documents the index finds gone",
         bySql("DELETE FROM document WHERE id >= 100 AND (id - 100) % 97 = 5"), "basalte"},
        // Every id up to the last document's, each read well and the last one a document,
        // read at the documents of "volcan": more documents than the base holds.
        {"a list of more documents than the base holds, to its last document",
         [&](const QString& p) { setPostings(p, "laine", ofIds(0, 100 + kDocs)); }, "laine volcan"},
        // A prefix phrase gathers the positions of the words it begins in each document: a
        // count past the document's words asks room for billions of them.
        {"a word counted in its documents more often than they have words",
         [](const QString& p) {
             std::vector<Posting> list = postingsOf(p, "la");
             for (Posting& posting : list)
                 posting.body = 1u << 30;
             setPostings(p, "la", list);
         },
         "\"de la\"*"},
        {"a topic of the document gone", bySql("DELETE FROM topic WHERE doc_id = 105 AND kind = 0"),
         nullptr, Topic},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        copyDamaged(dir, "SELECT 1");
        const QString path = dir.path() + "/talmora.db";
        c.damage(path);
        QString description;
        if (c.read == Anchors) {
            // The last block's documents: the last one of the base.
            const qint32 doc = std::strcmp(c.what, "the last block of anchors gone") == 0
                                   ? 100 + kDocs - 1
                                   : kAnchored;
            EXPECT_EQ(codeOfReadingAnchors(dir.path(), doc, description), 2002);
        } else if (c.read == Topic) {
            for (const bool asked : {false, true})
                EXPECT_EQ(smallbase::codeOf([&] {
                              try {
                                  ContentBase base(dir.path());
                                  if (asked)
                                      base.Topics()->HasTopic(105, 0);
                                  else
                                      base.Topics()->GetTopic(105, 0);
                              } catch (const host::Error& e) {
                                  description = e.description();
                                  throw;
                              }
                          }),
                          2002)
                    << asked;
        } else {
            EXPECT_EQ(codeOfOpeningAndSearching(dir.path(), c.expression, description), 2002);
        }
        EXPECT_TRUE(description.contains(QStringLiteral("endommagé"))) << qPrintable(description);
    }
    // A topic the writer never gave a document is none, not damage.
    ContentBase base(s_dir->path());
    EXPECT_FALSE(base.Topics()->GetTopic(100, 1));
    EXPECT_FALSE(base.Topics()->HasTopic(100, 1));
    EXPECT_TRUE(base.Topics()->HasTopic(103, 1));
}

// The blocks of words carry their sums, but a block gone leaves none to fail, and a first
// word stored as bytes is found by no word: the words of the block, the first's and the
// last's alike, would be said « Aucun document ». The blocks are counted and numbered: each
// is damage (2002), whether the word is searched whole or as a prefix.
TEST(WordBlocks, ABlockGoneOrFoundByNoWordIsDamage) {
    QTemporaryDir built;
    const QString sound = built.path() + QStringLiteral("/talmora.db");
    // A word of its own in each article: blocks enough for a first, a middle and a last one.
    writeArticles(sound, 1500, [](int i) {
        QString own = QStringLiteral("mot");
        for (int n = i + 1; n > 0; n /= 26)
            own += QChar(u'a' + n % 26);
        return QStringLiteral("<p>La roche %1.</p>").arg(own);
    });
    // Each block's number, its first word and its last of two letters or more and not too
    // common (others are refused, searched whole or as a prefix).
    struct Block {
        qint64 number;
        std::string first, last;
    };
    std::vector<Block> blocks;
    {
        sql::Database db;
        db.open(sound, true, {});
        for (auto st = db.prepare("SELECT block, first, words FROM text_word ORDER BY block");
             st.step();) {
            const QByteArray first = st.blob(1), words = st.blob(2);
            WordBlockReader r(std::string_view(first.constData(), size_t(first.size())),
                              std::string_view(words.constData(), size_t(words.size())));
            Block b{st.int64(0), {}, {}};
            while (r.next())
                if (const std::string_view t = r.word().term;
                    t.size() >= 2 &&
                    !isStopWord(QString::fromUtf8(t.data(), qsizetype(t.size())))) {
                    if (b.first.empty())
                        b.first.assign(r.word().term);
                    b.last.assign(r.word().term);
                }
            ASSERT_FALSE(b.first.empty());
            blocks.push_back(b);
        }
    }
    ASSERT_GE(blocks.size(), 3u);
    const struct {
        const char* what;
        QString damage;
        std::vector<std::string> words; // each searched whole, then as a prefix
    } cases[] = {
        {"the first block gone",
         QStringLiteral("DELETE FROM text_word WHERE block = 0"),
         {blocks.front().first, blocks.front().last}},
        {"a block in the middle gone",
         QStringLiteral("DELETE FROM text_word WHERE block = %1").arg(blocks[1].number),
         {blocks[1].first, blocks[1].last}},
        {"the last block gone",
         QStringLiteral("DELETE FROM text_word WHERE block = %1").arg(blocks.back().number),
         {blocks.back().first, blocks.back().last}},
        {"every first word stored as bytes",
         QStringLiteral("UPDATE text_word SET first = CAST(first AS BLOB)"),
         {blocks.front().first, blocks[1].last, blocks.back().last}},
        {"one first word stored as bytes",
         QStringLiteral("UPDATE text_word SET first = CAST(first AS BLOB) WHERE block = %1")
             .arg(blocks[1].number),
         {blocks[1].first, blocks[1].last}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        const QString path = dir.path() + QStringLiteral("/talmora.db");
        ASSERT_TRUE(QFile::copy(sound, path));
        {
            sql::Database db;
            db.open(path, false, {});
            db.execScript(c.damage.toUtf8().constData());
        }
        for (const std::string& word : c.words)
            for (const char* star : {"", "*"}) {
                const std::string expression = word + star;
                SCOPED_TRACE(expression);
                QString description;
                EXPECT_EQ(codeOfOpeningAndSearching(dir.path(), expression.c_str(), description),
                          2002);
                EXPECT_TRUE(description.contains(QStringLiteral("endommagé")))
                    << qPrintable(description);
            }
    }
    // Sound, each of those words finds its article.
    ContentBase base(built.path());
    smallbase::QuietPane pane;
    auto search = base.GetSearchObject(&pane);
    for (const Block& b : blocks)
        for (const std::string& word : {b.first, b.last})
            EXPECT_GE(search->Search(QString::fromStdString(word), QString())->Count(), 1) << word;
}

// The tables beside the index carry their sums too: the documents' ranking data (another
// order without a word), the index's totals and the anchors (a document's anchors gone or
// moved) are said damaged when a bit of them changes.
TEST_F(Phrases, DamageToTheRankingDataTotalsAndAnchorsIsSaid) {
    auto flipIn = [](const char* table, const char* column, const char* where, int byte, int bit) {
        return [=](const QString& path) {
            sql::Database db;
            db.open(path, false, {});
            const QString w = QLatin1String(where);
            auto read = db.prepare(QStringLiteral("SELECT %1 FROM %2 WHERE %3")
                                       .arg(QLatin1String(column), QLatin1String(table), w)
                                       .toUtf8()
                                       .constData());
            ASSERT_TRUE(read.step());
            QByteArray data = read.blob(0);
            read.reset();
            ASSERT_LT(byte, data.size());
            data[byte] = static_cast<char>(data[byte] ^ (1 << bit));
            db.prepare(QStringLiteral("UPDATE %1 SET %2 = ?1 WHERE %3")
                           .arg(QLatin1String(table), QLatin1String(column), w)
                           .toUtf8()
                           .constData())
                .bindBlob(1, data)
                .exec();
        };
    };
    auto bySql = [](const char* sqlText) {
        return [sqlText](const QString& path) {
            sql::Database db;
            db.open(path, false, {});
            db.execScript(sqlText);
        };
    };
    // The length of document 111, a holder of "basalte", in its chunk.
    const int lengthOf111 = 111 * RankData::kDocBytes;
    const struct {
        const char* what;
        std::function<void(const QString&)> damage;
        bool anchors; // read through the anchors, else by a search
    } cases[] = {
        {"a bit of a document's length", flipIn("rank_doc", "data", "chunk = 0", lengthOf111, 2),
         false},
        {"a bit of a document's title rank",
         flipIn("rank_doc", "data", "chunk = 0", lengthOf111 + 4, 0), false},
        {"a chunk zeroed", bySql("UPDATE rank_doc SET data = zeroblob(length(data))"), false},
        {"the tokens of the index one more",
         bySql("UPDATE meta SET value = value + 1 WHERE key = 'text_tokens'"), false},
        {"the rows of the index one fewer",
         bySql("UPDATE meta SET value = value - 1 WHERE key = 'text_rows'"), false},
        {"the base's own value changed",
         bySql("UPDATE meta SET value = value + 1 WHERE key = 'sum_seed'"), false},
        // A block: the document's gap, its length, then per anchor its part's gap and its
        // offset, zigzag (10 -> 20, one byte).
        {"a bit of an anchor's offset", flipIn("anchor", "anchors", "block = 4", 3, 2), true},
        {"a bit of a document's gap in its block", flipIn("anchor", "anchors", "block = 4", 0, 0),
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        copyDamaged(dir, "SELECT 1");
        c.damage(dir.path() + "/talmora.db");
        QString description;
        int code = 0;
        if (c.anchors) {
            code = smallbase::codeOf([&] {
                try {
                    ContentBase base(dir.path());
                    base.Topics()->AnchorOffset(kAnchored, 1);
                } catch (const host::Error& e) {
                    description = e.description();
                    throw;
                }
            });
        } else {
            code = codeOfOpeningAndSearching(dir.path(), "basalte", description);
        }
        EXPECT_EQ(code, 2002);
        EXPECT_TRUE(description.contains(QStringLiteral("endommagé"))) << qPrintable(description);
    }
    // Unchanged, the anchors read as written.
    ContentBase base(s_dir->path());
    EXPECT_EQ(base.Topics()->AnchorOffset(kAnchored, 2), 20);
    EXPECT_EQ(base.Topics()->AnchorOffset(kAnchored + 40, 3), 30);
}
