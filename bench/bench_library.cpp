// Document library figures on a large synthetic base. Prints one line per figure,
// "name: median unit".
//
//   bench_library --base DIR [--common WORD] [--rare WORD]    measures the base in DIR
//   bench_library --make-base DIR N                           writes a synthetic base of
//                                                             N articles into DIR
//   bench_library --base DIR --benchmark_filter=REGEX          only those figures (the
//                                                             fresh processes' first
//                                                             searches too with
//                                                             TALMORA_BENCH_FRESH=1)
//
// The base is normally made by talmora-mkbase --synthetic N --out DIR (scripts/bench);
// --make-base is the stand-in when that tool is not built. Either way the run adds, when
// the base has none, a keyword whose links are 10,000 articles (the long result list).
// The keyword lookups take their words from the base: a keyword of one word, and the
// three letters that begin words of the most keywords.
// Designated initialisers leave the other fields at their defaults, as intended.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include "benchutil.h"
#include "core/ui/errorhandler.h"
#include "host/fonts.h"
#include "host/translations.h"
#include "listcontrols/tlmvirtuallist.h"
#include "mainwindow/appmain.h"
#include "mainwindow/frmmain.h"
#include "nopane.h"
#include "outside/library/basedata.h"
#include "outside/library/basewriter.h"
#include "outside/library/library.h"
#include "outside/library/rank.h"
#include "outside/library/textfold.h"
#include "outside/library/topicstore.h"
#include "outside/textengine/medview.h"
#include "referenceindex.h"
#include "search/keywordsearch.h"
#include "windowbench.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QHash>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRandomGenerator>
#include <QSet>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <limits>
#include <sys/resource.h>

#include <sqlite3.h>

using namespace outside;

namespace {

constexpr qint32 kLongListKeyword = 524287;

QString g_dir;
QString g_common = QStringLiteral("talmorine");
QString g_rare = QString::fromUtf8("zéphyrelle");

using benchutil::NoPane;

QStringList wordList() {
    QStringList words;
    QFile f(QStringLiteral("/usr/share/dict/french"));
    if (f.open(QIODevice::ReadOnly | QIODevice::Text)) {
        QTextStream in(&f);
        QString line;
        while (in.readLineInto(&line))
            if (line.size() >= 3 && line.size() <= 12 && line[0].isLower() &&
                !line.contains(QLatin1Char('\'')))
                words << line;
    }
    if (words.size() < 1000)
        for (int i = 0; i < 5000; ++i)
            words << QStringLiteral("mot%1").arg(i, 4, 36, QLatin1Char('a'));
    return words;
}

int makeBase(const QString& dir, int articles) {
    QDir().mkpath(dir);
    QRandomGenerator rng(7);
    QStringList words = wordList();
    if (words.size() > 20000) {
        for (qsizetype i = words.size() - 1; i > 0; --i)
            words.swapItemsAt(i, rng.bounded(static_cast<quint32>(i + 1)));
        words.resize(20000);
    }
    const int vocab = static_cast<int>(words.size());
    auto word = [&]() -> const QString& {
        const double u = rng.generateDouble();
        return words[std::min(vocab - 1, static_cast<int>(vocab * u * u * u))];
    };
    BaseWriter w(dir + QStringLiteral("/talmora.db"));
    w.addDocument(outside::DocumentRecord::of(0, 0, QStringLiteral("Accueil")));
    const int rareStep = std::max(1, articles / 3);
    for (int i = 0; i < articles; ++i) {
        const qint32 id = 1000 + i;
        QString title = words[rng.bounded(vocab)];
        title[0] = title[0].toUpper();
        if (rng.bounded(2))
            title += QLatin1Char(' ') + words[rng.bounded(vocab)];
        w.addDocument(outside::DocumentRecord::of(id,
                                                  i % 10 == 7   ? 18
                                                  : i % 10 == 9 ? 20
                                                                : 17,
                                                  title));
        QString body = QStringLiteral("<p>");
        const int n = 80 + static_cast<int>(rng.bounded(120));
        for (int k = 0; k < n; ++k)
            body += word() + QLatin1Char(' ');
        if (rng.bounded(10) < 9)
            body += g_common + QLatin1Char(' ');
        if (i % rareStep == 0 && i / rareStep < 3)
            body += g_rare + QLatin1Char(' ');
        body += QStringLiteral("fin.</p>");
        w.addTopic(id, TopicKind::Text, QString(), body);
    }
    // Keywords as the base maker writes them: one in 20 articles, a few results each.
    const qint32 keywordFirst = 1000 + articles;
    for (int i = 0; i < std::max(1, articles / 20); ++i) {
        const qint32 id = keywordFirst + i;
        QString title = words[rng.bounded(vocab)];
        if (i % 4 == 0)
            title += QLatin1Char(' ') + words[rng.bounded(vocab)];
        w.addDocument(outside::DocumentRecord::of(id, 30, title));
        w.addKeyword(id);
        for (int k = 0; k < 5; ++k)
            w.addLink(id, 1000 + static_cast<qint32>(rng.bounded(articles)));
    }
    w.finish();
    std::printf("Base synthétique de %d articles écrite dans %s\n", articles,
                qPrintable(QDir::toNativeSeparators(dir)));
    return 0;
}

// The long result list: a keyword linking 10,000 articles, added when the base has none.
void ensureLongList(const QString& dbPath) {
    sqlite3* db = nullptr;
    if (sqlite3_open(dbPath.toUtf8().constData(), &db) != SQLITE_OK)
        return;
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "SELECT 1 FROM document WHERE id = ?1", -1, &st, nullptr);
    sqlite3_bind_int(st, 1, kLongListKeyword);
    const bool present = sqlite3_step(st) == SQLITE_ROW;
    sqlite3_finalize(st);
    if (!present) {
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_prepare_v2(db,
                           "INSERT INTO document(id, type, title, sort_key) VALUES "
                           "(?1, 30, 'dix mille', 'dix mille')",
                           -1, &st, nullptr);
        sqlite3_bind_int(st, 1, kLongListKeyword);
        sqlite3_step(st);
        sqlite3_finalize(st);
        sqlite3_prepare_v2(db,
                           "INSERT INTO link(from_id, pos, to_id) SELECT ?1, row_number() OVER "
                           "(ORDER BY id) - 1, id FROM (SELECT id FROM document WHERE type IN "
                           "(17, 18, 20) ORDER BY id LIMIT 10000)",
                           -1, &st, nullptr);
        sqlite3_bind_int(st, 1, kLongListKeyword);
        sqlite3_step(st);
        sqlite3_finalize(st);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    }
    sqlite3_close(db);
}

std::unique_ptr<ContentBase>& base() {
    static std::unique_ptr<ContentBase> b = std::make_unique<ContentBase>(g_dir);
    return b;
}

// The words of the keyword lookups, read from the base's keyword forms.
struct KeywordWords {
    QString exact;  // a keyword of one word
    QString prefix; // three letters beginning words of many keywords
    int prefixKeywords = 0;
};

// Candidates: the one-word keywords, and the three-letter prefixes by the number of
// keywords that have a word beginning with them, most first.
void keywordCandidates(const QString& dbPath, QStringList& single,
                       QVector<QPair<int, QString>>& prefixes) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(dbPath.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) !=
        SQLITE_OK) {
        sqlite3_close(db);
        return;
    }
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "SELECT norm FROM keyword_form WHERE match_kind = 1 ORDER BY norm", -1,
                       &st, nullptr);
    QHash<QString, int> byPrefix;
    while (sqlite3_step(st) == SQLITE_ROW) {
        const QString norm =
            QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        const QStringList parts = norm.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (parts.size() == 1)
            single << norm;
        QSet<QString> own;
        for (const QString& w : parts)
            if (w.size() >= 3)
                own.insert(w.left(3));
        for (const QString& p : own)
            ++byPrefix[p];
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    for (auto it = byPrefix.cbegin(); it != byPrefix.cend(); ++it)
        prefixes.append({it.value(), it.key()});
    std::sort(prefixes.begin(), prefixes.end(), [](const auto& a, const auto& b) {
        return a.first != b.first ? a.first > b.first : a.second < b.second;
    });
}

// The words the lookups measure: a prefix the index takes (not an ignored word).
KeywordWords keywordWords(const QString& dbPath) {
    QStringList single;
    QVector<QPair<int, QString>> prefixes;
    keywordCandidates(dbPath, single, prefixes);
    KeywordWords k;
    if (!single.isEmpty())
        k.exact = single[single.size() / 2];
    auto index = base()->KeywordIndex();
    for (const auto& [n, p] : prefixes) {
        try {
            qint16 count = -1;
            index->Lookup(p, false, 3, 7, count);
            k.prefix = p;
            k.prefixKeywords = n;
            break;
        } catch (const host::Error&) {
        }
    }
    return k;
}

KeywordWords g_keywords;

QVector<qint32> articleIds() {
    static QVector<qint32> ids = base()->SortedList(typeBit(17) | typeBit(18) | typeBit(20))->Ids();
    return ids;
}

void BM_Open(benchmark::State& state) {
    for (auto _ : state) {
        ContentBase b(g_dir);
        benchmark::DoNotOptimize(b.DataPath());
    }
}

void BM_GetDocument(benchmark::State& state) {
    const QVector<qint32> ids = articleIds();
    QRandomGenerator rng(11);
    for (auto _ : state) {
        auto doc = base()->GetDocument(ids[rng.bounded(static_cast<quint32>(ids.size()))]);
        benchmark::DoNotOptimize(doc->Title());
    }
}

// The article's text as the viewer opens it: one topic unpacked (HTML and plain text).
void BM_GetTopic(benchmark::State& state) {
    const QVector<qint32> ids = articleIds();
    const auto topics = base()->Topics();
    QRandomGenerator rng(11);
    qint64 bytes = 0;
    for (auto _ : state) {
        const auto topic = topics->GetTopic(ids[rng.bounded(static_cast<quint32>(ids.size()))], 0);
        bytes += topic ? topic->body.size() : 0;
        benchmark::DoNotOptimize(topic);
    }
    state.counters["chars"] =
        benchmark::Counter(static_cast<double>(bytes) / static_cast<double>(state.iterations()));
}

// An article opened at a section, as a link to it does: the section's place in the text.
void BM_SectionAddress(benchmark::State& state) {
    const QVector<qint32> ids = articleIds();
    const auto topics = base()->Topics();
    QRandomGenerator rng(17);
    qint64 found = 0;
    for (auto _ : state) {
        const qint32 id = ids[rng.bounded(static_cast<quint32>(ids.size()))];
        found += topics->Address(id, 1 + static_cast<int>(rng.bounded(2u))) >= 0 ? 1 : 0;
    }
    state.counters["found"] =
        benchmark::Counter(static_cast<double>(found) / static_cast<double>(state.iterations()));
}

void BM_FindPrefix(benchmark::State& state) {
    static auto titles = base()->SortedList(typeBit(17) | typeBit(18) | typeBit(20));
    QRandomGenerator rng(13);
    QStringList prefixes;
    for (int i = 0; i < 256; ++i)
        prefixes << titles->ItemTitle(rng.bounded(static_cast<quint32>(titles->Count()))).left(3);
    int k = 0;
    for (auto _ : state) {
        qint32 index = -1;
        benchmark::DoNotOptimize(titles->FindPrefix(prefixes[k++ % prefixes.size()], index));
    }
    state.counters["entries"] = titles->Count();
}

void search(benchmark::State& state, const QString& word) {
    NoPane pane;
    auto searcher = base()->GetSearchObject(&pane);
    qint32 found = 0;
    for (auto _ : state) {
        auto list = searcher->Search(word, QString());
        auto hits = searcher->Hilites();
        found = list->Count();
        benchmark::DoNotOptimize(list->ItemTitle(0));
        benchmark::DoNotOptimize(hits->Count());
    }
    state.counters["documents"] = found;
}

void BM_SearchRare(benchmark::State& state) {
    search(state, g_rare);
}
void BM_SearchCommon(benchmark::State& state) {
    search(state, g_common);
}

// A search within the long result list (the prompt's scope 110): the list's entries whose text
// holds the word, and their hit set.
void listSearchIn(benchmark::State& state, const QString& word) {
    NoPane pane;
    const auto list = base()->GetDocument(kLongListKeyword)->Links();
    qint32 found = 0;
    for (auto _ : state) {
        std::shared_ptr<DocumentList> out;
        try {
            benchmark::DoNotOptimize(list->SearchIn(&pane, word, QString(), out));
            found = out->Count();
        } catch (const host::Error&) {
            found = 0; // nothing found in the list
        }
    }
    state.counters["entries"] = list->Count();
    state.counters["documents"] = found;
}

void BM_ListSearchInRare(benchmark::State& state) {
    listSearchIn(state, g_rare);
}
void BM_ListSearchInCommon(benchmark::State& state) {
    listSearchIn(state, g_common);
}

// What a reader may type without meaning harm: "a* " 500 times (no document matches).
void BM_SearchTyped(benchmark::State& state) {
    NoPane pane;
    auto searcher = base()->GetSearchObject(&pane);
    const QString typed = QStringLiteral("a* ").repeated(500);
    for (auto _ : state) {
        try {
            benchmark::DoNotOptimize(searcher->Search(typed, QString())->Count());
        } catch (const host::Error&) {
        }
    }
}

void BM_LongList(benchmark::State& state) {
    auto keyword = base()->GetDocument(kLongListKeyword);
    qint32 count = 0;
    for (auto _ : state) {
        // A fresh base each time, so the first window is read from the file, not the cache.
        state.PauseTiming();
        ContentBase fresh(g_dir);
        auto doc = fresh.GetDocument(kLongListKeyword);
        state.ResumeTiming();
        auto list = doc->Links();
        count = list->Count();
        for (qint32 i = 0; i < std::min(count, qint32(30)); ++i) {
            benchmark::DoNotOptimize(list->ItemTitle(i));
            benchmark::DoNotOptimize(list->ItemType(i));
        }
    }
    state.counters["entries"] = count;
    (void)keyword;
}

// Approximate forms of a word that found nothing: the common word misspelt (two letters
// swapped, one doubled) and a word near nothing of the base.
QString misspelt() {
    QString w = g_common;
    if (w.size() >= 4)
        std::swap(w[1], w[2]);
    return w + w.back();
}

void approxForms(benchmark::State& state, const QString& word) {
    auto forms = base()->GetApproxFormList();
    forms->Find(word); // the vocabulary index is built once per base, measured apart
    for (auto _ : state) {
        forms->Find(word);
        benchmark::DoNotOptimize(forms->Count());
    }
    state.counters["forms"] = forms->Count();
}

void BM_ApproxFormsMisspelt(benchmark::State& state) {
    approxForms(state, misspelt());
}
void BM_ApproxFormsNone(benchmark::State& state) {
    approxForms(state, QStringLiteral("xqzwkjvy"));
}

// The first call on a freshly opened base, the vocabulary index built with it.
void BM_ApproxFormsFirstCall(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto fresh = std::make_unique<ContentBase>(g_dir);
        auto forms = fresh->GetApproxFormList();
        state.ResumeTiming();
        forms->Find(misspelt());
        benchmark::DoNotOptimize(forms->Count());
        state.PauseTiming();
        forms.reset();
        fresh.reset();
        state.ResumeTiming();
    }
}

void keywordLookup(benchmark::State& state, const QString& word) {
    if (word.isEmpty()) {
        state.SkipWithError("la base n'a pas de mot clé");
        return;
    }
    auto index = base()->KeywordIndex();
    qint16 count = -1;
    for (auto _ : state) {
        count = -1;
        auto found = index->Lookup(word, false, 3, 7, count);
        benchmark::DoNotOptimize(found->ItemTitle(0));
    }
    state.counters["keywords"] = count;
}

void BM_KeywordLookupExact(benchmark::State& state) {
    keywordLookup(state, g_keywords.exact);
}
void BM_KeywordLookupPrefix(benchmark::State& state) {
    keywordLookup(state, g_keywords.prefix);
}

// Ranking figures: our first page (Search, Count, 20 titles) beside the raw ranked query
// of the index on the same base, in the same run.
QString g_twoPercent; // the word whose documents are nearest 2 % of the articles
QString g_third;      // a word in about a third of them
// A phrase of a word in about a third of them and g_twoPercent.
QString g_thirdTwoPercentPhrase;
sqlite3* g_raw = nullptr;

qint64 articleCount() {
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(g_raw, "SELECT count(*) FROM base.document WHERE type IN (17, 18, 20)", -1,
                       &st, nullptr);
    const qint64 n = sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_int64(st, 0) : 0;
    sqlite3_finalize(st);
    return n;
}

QString wordNearest(double share) {
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(g_raw,
                       "SELECT term FROM temp.words WHERE length(term) >= 4 ORDER BY "
                       "abs(doc - ?1 * (SELECT count(*) FROM base.document WHERE type IN (17, "
                       "18, 20))), term LIMIT 1",
                       -1, &st, nullptr);
    sqlite3_bind_double(st, 1, share);
    QString w;
    if (sqlite3_step(st) == SQLITE_ROW)
        w = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);
    return w;
}

// Another word of about as many documents as word, for a second search of the same kind:
// the same search again would find its rows already read.
QString wordLike(const QString& word) {
    const QString folded = outside::foldText(word);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(g_raw,
                       "SELECT term FROM temp.words WHERE length(term) >= 4 AND term <> ?1 "
                       "ORDER BY abs(doc - (SELECT doc FROM temp.words WHERE term = ?1)), "
                       "term LIMIT 100",
                       -1, &st, nullptr);
    const QByteArray w = folded.toUtf8();
    sqlite3_bind_text(st, 1, w.constData(), -1, SQLITE_TRANSIENT);
    QString like;
    // A word the search ignores ("dans") would find nothing.
    while (like.isEmpty() && sqlite3_step(st) == SQLITE_ROW) {
        like = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        if (outside::isStopWord(like))
            like.clear();
    }
    sqlite3_finalize(st);
    return like;
}

// The raw figures are those of an index of SQLite's over the same texts, built once beside
// the base from its own texts (the reference the ranking tests compare with).
void openRaw() {
    const QString base = g_dir + QStringLiteral("/talmora.db");
    const QString ref = g_dir + QStringLiteral("/reference-fts5.db");
    if (!QFile::exists(ref)) {
        std::printf("Construction de l'index de référence FTS5...\n");
        std::fflush(stdout);
        QFile::remove(ref + QStringLiteral(".part"));
        if (!referenceindex::write(base, ref + QStringLiteral(".part")) ||
            !QFile::rename(ref + QStringLiteral(".part"), ref))
            std::fprintf(stderr, "index de référence impossible à construire\n");
    }
    sqlite3_open_v2(ref.toUtf8().constData(), &g_raw, SQLITE_OPEN_READONLY, nullptr);
    const QByteArray attach = ("ATTACH '" + base + "' AS base").toUtf8();
    sqlite3_exec(g_raw, attach.constData(), nullptr, nullptr, nullptr);
    // The words and their documents, as the reference index counts them (the same for words
    // longer than a group letter).
    sqlite3_exec(g_raw, "CREATE VIRTUAL TABLE temp.words USING fts5vocab(main, text_fts, row)",
                 nullptr, nullptr, nullptr);
    g_twoPercent = wordNearest(0.02);
    g_third = wordNearest(0.33);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(g_raw,
                       "SELECT term FROM temp.words WHERE length(term) >= 3 AND doc BETWEEN "
                       "?1 * 0.25 AND ?1 * 0.4 ORDER BY abs(doc - ?1 / 3), term LIMIT 200",
                       -1, &st, nullptr);
    sqlite3_stmt* found = nullptr;
    sqlite3_prepare_v2(g_raw, "SELECT rowid FROM text_fts WHERE text_fts MATCH ?1 LIMIT 1", -1,
                       &found, nullptr);
    sqlite3_bind_int64(st, 1, articleCount());
    while (g_thirdTwoPercentPhrase.isEmpty() && sqlite3_step(st) == SQLITE_ROW) {
        const QString phrase =
            QLatin1Char('"') +
            QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))) +
            QLatin1Char(' ') + g_twoPercent + QLatin1Char('"');
        const QByteArray e = phrase.toUtf8();
        sqlite3_bind_text(found, 1, e.constData(), -1, SQLITE_TRANSIENT);
        if (sqlite3_step(found) == SQLITE_ROW)
            g_thirdTwoPercentPhrase = phrase;
        sqlite3_reset(found);
    }
    sqlite3_finalize(found);
    sqlite3_finalize(st);
    // A base too small to hold such a phrase (the tests' tiny one): the commonest phrase.
    if (g_thirdTwoPercentPhrase.isEmpty())
        g_thirdTwoPercentPhrase = QStringLiteral("\"de la\"");
}

// The base's size and its largest tables and indexes, in MiB.
void printSizes() {
    sqlite3* db = nullptr;
    sqlite3_open_v2((g_dir + QStringLiteral("/talmora.db")).toUtf8().constData(), &db,
                    SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db,
                       "SELECT name, sum(pgsize), sum(unused) FROM dbstat GROUP BY name ORDER "
                       "BY 2 DESC",
                       -1, &st, nullptr);
    qint64 total = 0;
    while (sqlite3_step(st) == SQLITE_ROW) {
        const qint64 bytes = sqlite3_column_int64(st, 1);
        total += bytes;
        if (bytes >= 256 * 1024)
            std::printf("table_size_%s: %.1f MiB (unused %.1f MiB)\n",
                        reinterpret_cast<const char*>(sqlite3_column_text(st, 0)),
                        bytes / 1048576.0, sqlite3_column_int64(st, 2) / 1048576.0);
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    std::printf("base_size: %.1f MiB\n", total / 1048576.0);
}

void raw(benchmark::State& state, const QString& expression, bool limit) {
    const QString expr = SearchQuery::parse(expression).ftsExpression(QString());
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(g_raw,
                       limit ? "SELECT rowid FROM text_fts WHERE text_fts MATCH ?1 ORDER BY "
                               "bm25(text_fts) LIMIT 20"
                             : "SELECT rowid FROM text_fts WHERE text_fts MATCH ?1 ORDER BY "
                               "bm25(text_fts)",
                       -1, &st, nullptr);
    const QByteArray e = expr.toUtf8();
    for (auto _ : state) {
        sqlite3_bind_text(st, 1, e.constData(), -1, SQLITE_STATIC);
        qint64 n = 0;
        while (sqlite3_step(st) == SQLITE_ROW)
            n += sqlite3_column_int64(st, 0);
        sqlite3_reset(st);
        benchmark::DoNotOptimize(n);
    }
    sqlite3_finalize(st);
}

// One search and the titles of its first page; the documents found, 0 when none (a small
// base): the cost is the same.
qint32 searchFirstPage(SearchObject& searcher, const QString& expression) {
    try {
        auto list = searcher.Search(expression, QString());
        const qint32 found = list->Count();
        for (qint32 i = 0; i < std::min(found, qint32(20)); ++i)
            benchmark::DoNotOptimize(list->ItemTitle(i));
        return found;
    } catch (const host::Error&) {
        return 0;
    }
}

void firstPage(benchmark::State& state, const QString& expression) {
    NoPane pane;
    auto searcher = base()->GetSearchObject(&pane);
    qint32 found = 0;
    for (auto _ : state)
        found = searchFirstPage(*searcher, expression);
    state.counters["documents"] = found;
}

QString twoWords() {
    return g_twoPercent + QLatin1Char(' ') + g_third;
}

void BM_RawCommon(benchmark::State& s) {
    raw(s, g_common, true);
}
void BM_RawTwoPercent(benchmark::State& s) {
    raw(s, g_twoPercent, true);
}
void BM_RawRare(benchmark::State& s) {
    raw(s, g_rare, true);
}
void BM_RawTwoWords(benchmark::State& s) {
    raw(s, twoWords(), true);
}
void BM_RawCommonAll(benchmark::State& s) {
    raw(s, g_common, false);
}
void BM_PageCommon(benchmark::State& s) {
    firstPage(s, g_common);
}
void BM_PageTwoPercent(benchmark::State& s) {
    firstPage(s, g_twoPercent);
}
void BM_PageRare(benchmark::State& s) {
    firstPage(s, g_rare);
}
void BM_PageTwoWords(benchmark::State& s) {
    firstPage(s, twoWords());
}
// A phrase of two of the commonest words, counted from their positions.
const QString kCommonPhrase = QStringLiteral("\"de la\"");
void BM_RawCommonPhrase(benchmark::State& s) {
    raw(s, kCommonPhrase, true);
}
void BM_PageCommonPhrase(benchmark::State& s) {
    firstPage(s, kCommonPhrase);
}
// A phrase of a mid word and the commonest.
void BM_RawMidPhrase(benchmark::State& s) {
    raw(s, QLatin1Char('"') + g_twoPercent + QStringLiteral(" de\""), true);
}
void BM_PageMidPhrase(benchmark::State& s) {
    firstPage(s, QLatin1Char('"') + g_twoPercent + QStringLiteral(" de\""));
}
// A phrase of a word in about a third of the articles and the one in 2 % of them, chosen
// among those the index finds (a phrase found nowhere is refused).
QString thirdTwoPercentPhrase() {
    return g_thirdTwoPercentPhrase;
}
void BM_RawThirdTwoPercentPhrase(benchmark::State& s) {
    raw(s, thirdTwoPercentPhrase(), true);
}
void BM_PageThirdTwoPercentPhrase(benchmark::State& s) {
    firstPage(s, thirdTwoPercentPhrase());
}
// A phrase holding a rare word.
QString rarePhrase() {
    return QLatin1Char('"') + g_common + QLatin1Char(' ') + g_rare + QLatin1Char('"');
}
void BM_RawRarePhrase(benchmark::State& s) {
    raw(s, rarePhrase(), true);
}
void BM_PageRarePhrase(benchmark::State& s) {
    firstPage(s, rarePhrase());
}
// "de" then every word beginning with "la": a phrase whose last word is a prefix.
const QString kPrefixPhrase = QStringLiteral("de-la*");
void BM_RawPrefixPhrase(benchmark::State& s) {
    raw(s, kPrefixPhrase, true);
}
void BM_PagePrefixPhrase(benchmark::State& s) {
    firstPage(s, kPrefixPhrase);
}

// A prefix phrase's list walked to its end.
void wholeList(benchmark::State& state, const QString& expression) {
    NoPane pane;
    auto searcher = base()->GetSearchObject(&pane);
    for (auto _ : state) {
        try {
            auto list = searcher->Search(expression, QString());
            const qint32 n = list->Count();
            qint64 sum = 0;
            for (qint32 i = 0; i < n; ++i)
                sum += list->ItemID(i);
            benchmark::DoNotOptimize(sum);
        } catch (const host::Error&) {
            // Nothing found (a small base): the cost is the same.
        }
    }
}

// The whole list of the common word ranked and walked to its end.
void BM_WholeCommon(benchmark::State& state) {
    wholeList(state, g_common);
}

// The first search of a process: a fresh base (its opening not counted), its first page of
// the expression; the ratios below set it beside the same search warm.
void firstSearch(benchmark::State& state, const QString& expression) {
    for (auto _ : state) {
        state.PauseTiming();
        auto fresh = std::make_unique<ContentBase>(g_dir);
        NoPane pane;
        auto searcher = fresh->GetSearchObject(&pane);
        state.ResumeTiming();
        auto list = searcher->Search(expression, QString());
        for (qint32 i = 0; i < std::min(list->Count(), qint32(20)); ++i)
            benchmark::DoNotOptimize(list->ItemTitle(i));
        state.PauseTiming();
        list.reset();
        searcher.reset();
        fresh.reset();
        state.ResumeTiming();
    }
}

void BM_FirstSearch(benchmark::State& s) {
    firstSearch(s, g_common);
}
void BM_FirstSearchTwoPercent(benchmark::State& s) {
    firstSearch(s, g_twoPercent);
}
void BM_FirstSearchRare(benchmark::State& s) {
    firstSearch(s, g_rare);
}
void BM_FirstSearchTwoWords(benchmark::State& s) {
    firstSearch(s, twoWords());
}

// The first search of a fresh process, run in a child process of its own: the base
// opened (not counted) and the event loop left to run for a second and a half, as a
// window waits for the reader's first words, then one search and its first page of 20
// titles. Prints the milliseconds of wall time and of the thread's processor time: on a
// loaded machine a process that wakes up waits for a processor, which is no cost of ours.
// Then the same search again after the same wait: what it still pays (the processor's
// caches emptied by other work meanwhile) is what no warm-up can take away. Then, after the
// same wait, the second search of the process: another query of the same kind, which reads
// rows of its own as the first did.
double threadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

int firstSearchChild(const QString& dir, const QString& expression, const QString& second) {
    ContentBase fresh(dir);
    // As the reader does once its window is shown.
    fresh.WarmUpWhenIdle();
    NoPane pane;
    auto searcher = fresh.GetSearchObject(&pane);
    // How long the window would wait for the warm-up at worst: the longest gap between the
    // ticks of a timer of 1 ms while it runs.
    qint64 longestWaitNs = 0;
    QElapsedTimer sinceTick;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&] {
        longestWaitNs = std::max(longestWaitNs, sinceTick.nsecsElapsed());
        sinceTick.start();
    });
    for (int time = 0; time < 3; ++time) {
        QEventLoop idle;
        QTimer::singleShot(1500, &idle, &QEventLoop::quit);
        if (time == 0) {
            tick.start(1);
            sinceTick.start();
        }
        idle.exec();
        tick.stop();
        QElapsedTimer timer;
        rusage before{};
        getrusage(RUSAGE_THREAD, &before);
        const double cpu = threadCpuMs();
        timer.start();
        auto list = searcher->Search(time < 2 ? expression : second, QString());
        for (qint32 i = 0; i < std::min(list->Count(), qint32(20)); ++i)
            benchmark::DoNotOptimize(list->ItemTitle(i));
        const qint64 ns = timer.nsecsElapsed();
        const double cpuMs = threadCpuMs() - cpu;
        rusage after{};
        getrusage(RUSAGE_THREAD, &after);
        std::printf("%.6f %.6f ", ns / 1e6, cpuMs);
        if (qEnvironmentVariableIsSet("TALMORA_BENCH_STEPS"))
            std::fprintf(stderr, "page faults %ld\n", after.ru_minflt - before.ru_minflt);
    }
    std::printf("%.6f\n", longestWaitNs / 1e6);
    return 0;
}

// One search of a fresh process, run in a child process of its own (the base opened and its
// warm-up done first, not counted): the process's processor time over every thread, since
// the texts of a phrase are counted on several, and its peak memory. Prints "seconds KiB".
using benchutil::peakMemoryKb;

int queryCostChild(const QString& dir, const QString& expression) {
    ContentBase fresh(dir);
    NoPane pane;
    auto searcher = fresh.GetSearchObject(&pane);
    rusage before{};
    getrusage(RUSAGE_SELF, &before);
    QElapsedTimer wall;
    wall.start();
    const qint32 found = searchFirstPage(*searcher, expression);
    const double wallSeconds = wall.nsecsElapsed() / 1e9;
    rusage after{};
    getrusage(RUSAGE_SELF, &after);
    const auto seconds = [](const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; };
    const double cpu = seconds(after.ru_utime) - seconds(before.ru_utime) +
                       seconds(after.ru_stime) - seconds(before.ru_stime);
    // The texts the search read, on a base of the same file opened beside it: the same
    // search counted there.
    BaseData data;
    data.open(dir + QStringLiteral("/talmora.db"));
    fullTextSearch(data, SearchQuery::parse(expression), QString(), true);
    std::printf("%.3f %ld %d %.3f %lld\n", cpu, peakMemoryKb(), found, wallSeconds,
                static_cast<long long>(data.rankData().textsRead()));
    return 0;
}

struct QueryCost {
    double cpuSeconds = -1;
    double peakMb = -1;
    int found = -1;
    double wallSeconds = -1; // the search alone, on the thread that asked it
    qint64 textsRead = -1;
};

QueryCost queryCost(const QString& expression) {
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--query-cost"), g_dir, expression});
    if (!child.waitForFinished(600000) || child.exitCode() != 0)
        return {};
    const QStringList parts = QString::fromUtf8(child.readAllStandardOutput())
                                  .trimmed()
                                  .split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (parts.size() != 5)
        return {};
    return {parts[0].toDouble(), parts[1].toDouble() / 1024.0, parts[2].toInt(),
            parts[3].toDouble(), parts[4].toLongLong()};
}

// The window's thread while a search is shown, in a fresh reader started as a person
// starts it: its start routine over the base (off screen, a real window whose list and
// article are painted), a second and a half of idle, as a person types the first words,
// then the words in the box and Entrée. A timer of 5 ms on the window's thread notes each
// turn of its events with the thread's processor time (CLOCK_THREAD_CPUTIME_ID), and each
// paint of the list and of the article is noted. Prints, in milliseconds: the longest
// interval between two turns and the thread's processor time within it; the processor time
// from the ranking's end (the last turn under the busy pointer; a ranking done within the
// wait's first glance leaves no such turn, and then it counts from Entrée) until the list
// and the article were painted; the whole search's wall time; then 1 or 0 for the list
// painted and for the article painted.
class PaintWatch : public QObject {
public:
    PaintWatch(QWidget* list, QWidget* article) : m_list(list), m_article(article) {}
    qint64 from = 0; // paints before this point of the clock do not count
    const QElapsedTimer* clock = nullptr;
    bool list = false, article = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && clock && clock->nsecsElapsed() >= from) {
            for (auto* w = qobject_cast<QWidget*>(watched); w; w = w->parentWidget()) {
                list = list || w == m_list;
                article = article || w == m_article;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget* m_list;
    QWidget* m_article;
};

int windowHoldChild(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString expression = app.arguments().value(2);
    QApplication::setApplicationName(QStringLiteral("talmora"));
    QApplication::setOrganizationName(QStringLiteral("Talmora"));
    host::installFrenchSystemTexts(app);
    host::installFrenchFormats();
    host::installDesignFonts();
    InstallCentralErrorHandler();
    benchutil::MessagesAnswered answered;
    if (Main() != StartResult::Running) {
        std::fprintf(stderr, "bench_library : le lecteur n'a pas démarré\n");
        return 1;
    }
    const QPointer<frmMain> main = frmMain::instance();
    PaintWatch paints(main->tltList, main->mvArticle);
    app.installEventFilter(&paints);
    QElapsedTimer clock;
    clock.start();
    paints.clock = &clock;
    paints.from = std::numeric_limits<qint64>::max();
    struct Turn {
        qint64 ns;
        double cpu;
        bool busy;
    };
    std::vector<Turn> turns;
    qint64 enteredNs = -1, returnedNs = -1, settledNs = -1;
    double enteredCpu = 0, settledCpu = 0;
    QEventLoop loop;
    QTimer tick;
    tick.setInterval(5);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        turns.push_back({now, threadCpuMs(), QApplication::overrideCursor() != nullptr});
        if (returnedNs < 0 || settledNs >= 0)
            return;
        if (paints.list && paints.article) {
            settledNs = now;
            settledCpu = turns.back().cpu;
        }
        // A later hold (the article shown late) is still within the figures.
        if (settledNs >= 0 || now - returnedNs > 5'000'000'000)
            QTimer::singleShot(300, &loop, &QEventLoop::quit);
    });
    tick.start();
    QTimer::singleShot(1500, main, [&] {
        main->txtSearch->setFocus();
        main->txtSearch->setText(expression);
        enteredNs = clock.nsecsElapsed();
        enteredCpu = threadCpuMs();
        paints.from = enteredNs;
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QCoreApplication::sendEvent(main->txtSearch, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier);
        if (main)
            QCoreApplication::sendEvent(main->txtSearch, &release);
        returnedNs = clock.nsecsElapsed();
    });
    QTimer::singleShot(600'000, &loop, &QEventLoop::quit);
    loop.exec();
    tick.stop();
    app.removeEventFilter(&paints);
    // The longest interval from Entrée on, and the processor time within it.
    qint64 longestNs = 0;
    double longestCpu = 0;
    double rankedCpu = enteredCpu;
    qint64 previousNs = enteredNs;
    double previousCpu = enteredCpu;
    for (const Turn& t : turns) {
        if (t.ns <= enteredNs)
            continue;
        if (t.ns - previousNs > longestNs) {
            longestNs = t.ns - previousNs;
            longestCpu = t.cpu - previousCpu;
        }
        if (t.busy && (settledNs < 0 || t.ns < settledNs))
            rankedCpu = t.cpu;
        previousNs = t.ns;
        previousCpu = t.cpu;
    }
    std::printf("%.3f %.3f %.3f %.3f %d %d\n", longestNs / 1e6, longestCpu,
                settledNs >= 0 ? settledCpu - rankedCpu : -1.0, (returnedNs - enteredNs) / 1e6,
                paints.list ? 1 : 0, paints.article ? 1 : 0);
    std::fflush(stdout);
    // For a profiler's window (perf report --time): the search's span on the monotonic clock.
    if (qEnvironmentVariableIsSet("TALMORA_BENCH_STEPS")) {
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        const double at = static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9 -
                          static_cast<double>(clock.nsecsElapsed()) / 1e9;
        std::fprintf(stderr, "search span %.6f,%.6f\n", at + static_cast<double>(enteredNs) / 1e9,
                     at + static_cast<double>(settledNs) / 1e9);
    }
    if (main)
        main->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return 0;
}

// Prefix phrases of common words and of short ones; the last two, a common word before the
// prefix of the most words, cost the most beside SQLite's whole list.
const QStringList kPrefixPhrases = {QStringLiteral("\"de la\"*"), QStringLiteral("\"ni er\"*"),
                                    QStringLiteral("\"er ni\"*"), QStringLiteral("\"ni de\"*"),
                                    QStringLiteral("\"nu de\"*")};

// Eight prefix phrases of common words, searched one by one and in one query.
const QStringList kEightPrefixPhrases = {QStringLiteral("de-la*"), QStringLiteral("de-le*"),
                                         QStringLiteral("de-co*"), QStringLiteral("la-de*"),
                                         QStringLiteral("le-de*"), QStringLiteral("et-de*"),
                                         QStringLiteral("de-pa*"), QStringLiteral("les-de*")};

// The window's longest unanswered interval for every search of the full text this bench
// times, the eight prefix phrases together included, each the first search of a fresh
// reader (a process of its own), the median of three; beside it the
// window thread's processor time within that interval, and from the ranking's end until the
// list and the article were painted. The searches it leaves out are named on a line of
// their own. The aim is 100 ms of the window thread's processor time.
void printWindowHolds() {
    QStringList expressions = {g_rare,
                               g_common,
                               g_twoPercent,
                               twoWords(),
                               kCommonPhrase,
                               QLatin1Char('"') + g_twoPercent + QStringLiteral(" de\""),
                               thirdTwoPercentPhrase(),
                               rarePhrase(),
                               kPrefixPhrase};
    expressions += kPrefixPhrases;
    expressions += kEightPrefixPhrases;
    expressions += kEightPrefixPhrases.join(QLatin1Char(' '));
    expressions += QStringLiteral("a* ").repeated(500);
    expressions.removeDuplicates();
    // One user folder for the run, and a runtime folder of its own (the single-instance
    // lock): each reader is a fresh process of a reader started before. The first start of
    // the folder, not counted, makes what a user's very first start makes once (the media
    // framework's registry, built in a process it forks: the reader's next writes to its
    // memory then pay for the copy).
    QTemporaryDir home;
    QDir(home.path()).mkpath(QStringLiteral("run"));
    QFile::setPermissions(home.filePath(QStringLiteral("run")),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home.path());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral(".config")));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), home.filePath(QStringLiteral(".cache")));
    env.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral(".local")));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.filePath(QStringLiteral("run")));
    env.insert(QStringLiteral("TALMORA_DATA"), g_dir + QLatin1Char('/'));
    const auto runReader = [&](const QString& e) {
        QProcess child;
        child.setProcessEnvironment(env);
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--window-hold"), e});
        if (!child.waitForFinished(600000) || child.exitCode() != 0)
            return QStringList();
        return QString::fromUtf8(child.readAllStandardOutput())
            .trimmed()
            .split(QLatin1Char(' '), Qt::SkipEmptyParts);
    };
    runReader(g_rare);
    for (const QString& e : expressions) {
        std::vector<double> holds, holdCpus, shownCpus, searches;
        int listPainted = 0, articlePainted = 0;
        for (int i = 0; i < (benchutil::once() ? 1 : 3); ++i) {
            const QStringList parts = runReader(e);
            if (parts.size() != 6)
                break;
            holds.push_back(parts[0].toDouble());
            holdCpus.push_back(parts[1].toDouble());
            shownCpus.push_back(parts[2].toDouble());
            searches.push_back(parts[3].toDouble());
            listPainted += parts[4].toInt();
            articlePainted += parts[5].toInt();
        }
        const QString shown =
            e.size() > 60 ? e.left(12) + QStringLiteral("... (%1 characters)").arg(e.size()) : e;
        if (holds.empty()) {
            std::printf("window_longest_hold %s: not measured (the child process failed)\n",
                        qPrintable(shown));
            continue;
        }
        const auto most = [](const std::vector<double>& v) {
            return *std::max_element(v.begin(), v.end());
        };
        // A search that shows no list (it found nothing, or was refused) has no time to them.
        std::vector<double> shownOnly;
        for (double ms : shownCpus)
            if (ms >= 0)
                shownOnly.push_back(ms);
        const QString toShown =
            shownOnly.empty()
                ? QStringLiteral("no list nor article shown (the search finds none)")
                : QStringLiteral("processor %1 ms (most %2 ms; painted in %3 and %4 of %5)")
                      .arg(benchutil::median(shownOnly), 0, 'f', 0)
                      .arg(most(shownOnly), 0, 'f', 0)
                      .arg(listPainted)
                      .arg(articlePainted)
                      .arg(holds.size());
        std::printf("window_longest_hold %s: %.0f ms, window thread's processor %.0f ms within it "
                    "(most of %zu: %.0f ms, processor %.0f ms); from the ranking's end to the list "
                    "and the article painted: %s; the search %.0f ms; aim 100 ms of processor; "
                    "load %s\n",
                    qPrintable(shown), benchutil::median(holds), benchutil::median(holdCpus),
                    holds.size(), most(holds), most(holdCpus), qPrintable(toShown),
                    benchutil::median(searches), qPrintable(benchutil::loadAverage()));
        std::fflush(stdout);
    }
    std::printf("window_longest_hold leaves out: the searches within a list (list_search_in_*, "
                "« Rechercher dans... », on the window's thread), the approximate forms "
                "(approx_forms_*), the keyword lookups alone (keyword_lookup_*: they are part of "
                "each search above), a reader's later searches (each figure is the first search "
                "of a fresh reader, after 1.5 s of idle), a user's very first start (its user "
                "folder made by one start before the figures, not counted), and a search that "
                "finds nothing or opens "
                "the keyword choice window (its paints are those of a message or of that "
                "window, not of the list and the article)\n");
}

using benchutil::loadAverage;

// Each prefix phrase searched alone in a fresh process: its processor time over every
// thread, its wall time, its peak memory and the texts it read to count the phrase, the
// machine's load beside them. Their timed figures beside SQLite's are the rows
// raw_/rank_prefix_phrase_* above; what the window waits for them, window_longest_hold.
void printPrefixPhraseCosts() {
    for (const QString& p : kPrefixPhrases) {
        const QueryCost c = queryCost(p);
        std::printf("query_prefix_phrase %s: processor %.2f s, wall %.2f s (load %s), peak memory "
                    "%.0f MB, %lld texts read, %d documents\n",
                    qPrintable(p), c.cpuSeconds, c.wallSeconds, qPrintable(loadAverage()), c.peakMb,
                    static_cast<long long>(c.textsRead), c.found);
    }
}

// Eight prefix phrases of common words in one query: what it costs beside the costliest of
// its terms searched alone. On the 50,000-article base, measured in one session beside the
// code that counted each phrase over the whole base on its own (a loaded machine): before,
// 18.4 to 19.1 s of processor and 80 MB at the peak, 7 times the costliest phrase alone;
// after (each text read once for every phrase, the phrases counted once the other terms
// are known), 3.8 to 5.1 s and 139 MB, 1.4 to 1.8 times the costliest phrase alone (2.6 to
// 2.9 s); 769 documents both ways.
void printManyPhrasesCost() {
    const QStringList& phrases = kEightPrefixPhrases;
    QueryCost costliest;
    QString costliestPhrase;
    for (const QString& p : phrases) {
        const QueryCost c = queryCost(p);
        if (c.cpuSeconds > costliest.cpuSeconds) {
            costliest = c;
            costliestPhrase = p;
        }
    }
    const QueryCost all = queryCost(phrases.join(QLatin1Char(' ')));
    std::printf("query_eight_prefix_phrases: processor %.2f s, peak memory %.0f MB, %d documents "
                "(\"%s\")\n",
                all.cpuSeconds, all.peakMb, all.found, qPrintable(phrases.join(QLatin1Char(' '))));
    std::printf("query_costliest_prefix_phrase_alone: processor %.2f s, peak memory %.0f MB "
                "(\"%s\")\n",
                costliest.cpuSeconds, costliest.peakMb, qPrintable(costliestPhrase));
    std::printf("ratio_eight_prefix_phrases_to_costliest_alone: %.3g\n",
                costliest.cpuSeconds > 0 ? all.cpuSeconds / costliest.cpuSeconds : 0.0);
}

double threadCpuMs();

// The idle warm-up of a fresh process, step by step as the window runs it: its first step,
// then slices of the 2 ms the window gives each. Prints the milliseconds of the first
// step, the number of slices, the longest slice and its number, in wall time and in the
// thread's processor time (a loaded machine stretches the first, not the second).
int warmUpSlicesChild(const QString& dir) {
    constexpr int kSliceMs = 2; // as the window asks (ContentBase::warmPagesWhenIdle)
    BaseData data;
    data.open(dir + QStringLiteral("/talmora.db"));
    RankData& rank = data.rankData();
    QElapsedTimer timer;
    timer.start();
    rank.warmUp();
    const double first = timer.nsecsElapsed() / 1e6;
    int slices = 0;
    int longestAt = 0, longestCpuAt = 0;
    double longest = 0, longestCpu = 0;
    for (bool more = true; more;) {
        const double cpu = threadCpuMs();
        timer.start();
        more = rank.warmPages(kSliceMs);
        const double ms = timer.nsecsElapsed() / 1e6;
        const double cpuMs = threadCpuMs() - cpu;
        ++slices;
        if (qEnvironmentVariableIsSet("TALMORA_BENCH_STEPS"))
            std::fprintf(stderr, "slice %d: %.3f ms, processor %.3f ms\n", slices, ms, cpuMs);
        if (ms > longest) {
            longest = ms;
            longestAt = slices;
        }
        if (cpuMs > longestCpu) {
            longestCpu = cpuMs;
            longestCpuAt = slices;
        }
    }
    std::printf("%.6f %d %.6f %d %.6f %d\n", first, slices, longest, longestAt, longestCpu,
                longestCpuAt);
    return 0;
}

// Nine fresh processes' warm-up slices: the median and the most of each figure.
void printWarmUpSlices() {
    std::vector<double> first, longest, longestCpu;
    std::vector<int> slices, longestAt, longestCpuAt;
    for (int i = 0; i < (benchutil::once() ? 1 : 9); ++i) {
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--warm-up-slices"), g_dir});
        if (!child.waitForFinished(120000) || child.exitCode() != 0)
            return;
        const QStringList parts = QString::fromUtf8(child.readAllStandardOutput())
                                      .trimmed()
                                      .split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (parts.size() != 6)
            return;
        first.push_back(parts[0].toDouble());
        slices.push_back(parts[1].toInt());
        longest.push_back(parts[2].toDouble());
        longestAt.push_back(parts[3].toInt());
        longestCpu.push_back(parts[4].toDouble());
        longestCpuAt.push_back(parts[5].toInt());
    }
    const auto mid = [](auto v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    const auto most = [](const auto& v) { return *std::max_element(v.begin(), v.end()); };
    std::printf("warm_up_first_step: %.3g ms (most of 9 processes %.3g ms; budget 2 ms)\n",
                mid(first), most(first));
    std::printf("warm_up_longest_slice: %.3g ms (most of 9 processes %.3g ms; budget 2 ms), "
                "slice %d of %d (load %s)\n",
                mid(longest), most(longest), mid(longestAt), mid(slices),
                qPrintable(loadAverage()));
    std::printf("warm_up_longest_slice_processor: %.3g ms (most of 9 processes %.3g ms; budget "
                "2 ms), slice %d\n",
                mid(longestCpu), most(longestCpu), mid(longestCpuAt));
}

struct FirstSearch {
    double wallMedian = -1;
    double wallMin = -1;
    double cpuMedian = -1;
    double againCpuMedian = -1;  // the same search after the same wait
    double secondCpuMedian = -1; // another word of the same kind, after the same wait
    // The longest wait of the event loop while the warm-up runs: the median process's, and
    // the most any process waited (a loaded machine's own pauses among it).
    double longestWaitMedian = -1;
    double longestWaitMax = -1;
};

// Nine fresh processes' first search of expression, in ms, then second (another query of
// the same kind).
FirstSearch firstSearchInFreshProcesses(const QString& expression, const QString& second) {
    std::vector<double> wall, cpu, again, other;
    std::vector<double> longestWait;
    for (int i = 0; i < (benchutil::once() ? 1 : 9); ++i) {
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--first-search"), g_dir, expression, second});
        if (!child.waitForFinished(60000) || child.exitCode() != 0)
            return {};
        const QStringList parts = QString::fromUtf8(child.readAllStandardOutput())
                                      .trimmed()
                                      .split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (parts.size() == 7) {
            wall.push_back(parts[0].toDouble());
            cpu.push_back(parts[1].toDouble());
            again.push_back(parts[3].toDouble());
            other.push_back(parts[5].toDouble());
            longestWait.push_back(parts[6].toDouble());
        }
    }
    if (wall.empty())
        return {};
    std::sort(wall.begin(), wall.end());
    std::sort(cpu.begin(), cpu.end());
    std::sort(again.begin(), again.end());
    std::sort(other.begin(), other.end());
    std::sort(longestWait.begin(), longestWait.end());
    return {wall[wall.size() / 2],   wall.front(),
            cpu[cpu.size() / 2],     again[again.size() / 2],
            other[other.size() / 2], longestWait[longestWait.size() / 2],
            longestWait.back()};
}

QHash<QString, double> g_medians;    // in milliseconds
QHash<QString, double> g_cpuMedians; // the same, the processor time of the thread that ran them

// Prints the median of each figure as "name: value unit".
class MedianReporter : public benchmark::BenchmarkReporter {
public:
    bool ReportContext(const Context&) override { return true; }
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.aggregate_name != "median")
                continue;
            const double value = run.GetAdjustedRealTime();
            const double toMs = run.time_unit == benchmark::kMicrosecond ? 1e-3 : 1.0;
            g_medians.insert(QString::fromStdString(run.run_name.function_name), value * toMs);
            g_cpuMedians.insert(QString::fromStdString(run.run_name.function_name),
                                run.GetAdjustedCPUTime() * toMs);
            std::printf("%s: %.3g %s\n", run.run_name.function_name.c_str(), value,
                        benchmark::GetTimeUnitString(run.time_unit));
            std::fflush(stdout);
        }
    }
};

} // namespace

int main(int argc, char** argv) {
    // A reader of its own, with its windows: no other application object before it.
    if (argc >= 3 && std::strcmp(argv[1], "--window-hold") == 0)
        return windowHoldChild(argc, argv);
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() >= 4 && args[1] == QLatin1String("--make-base"))
        return makeBase(args[2], args[3].toInt());
    if (args.size() >= 4 && args[1] == QLatin1String("--first-search"))
        return firstSearchChild(args[2], args[3], args.value(4, args[3]));
    if (args.size() >= 4 && args[1] == QLatin1String("--query-cost"))
        return queryCostChild(args[2], args[3]);
    if (args.size() >= 3 && args[1] == QLatin1String("--warm-up-slices"))
        return warmUpSlicesChild(args[2]);
    for (int i = 1; i + 1 < args.size(); ++i) {
        if (args[i] == QLatin1String("--base"))
            g_dir = args[i + 1];
        else if (args[i] == QLatin1String("--common"))
            g_common = args[i + 1];
        else if (args[i] == QLatin1String("--rare"))
            g_rare = args[i + 1];
    }
    if (g_dir.isEmpty()) {
        std::fprintf(stderr, "Usage : bench_library --base DOSSIER | --make-base DOSSIER N\n");
        return 2;
    }
    ensureLongList(g_dir + QStringLiteral("/talmora.db"));
    printSizes();
    try {
        base();
    } catch (const host::Error& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.description()));
        return 1;
    }
    g_keywords = keywordWords(g_dir + QStringLiteral("/talmora.db"));
    std::printf("keyword_words: exact \"%s\", prefix \"%s\" (%d keywords)\n",
                qPrintable(g_keywords.exact), qPrintable(g_keywords.prefix),
                g_keywords.prefixKeywords);

    const int kRepetitions = benchutil::rounds(9);
    auto reg = [&](const char* name, void (*fn)(benchmark::State&), benchmark::TimeUnit unit) {
        auto* figure = benchmark::RegisterBenchmark(name, fn)
                           ->Unit(unit)
                           ->UseRealTime()
                           ->Repetitions(kRepetitions)
                           ->ReportAggregatesOnly(true);
        if (benchutil::once())
            figure->Iterations(1);
    };
    reg("open_base", BM_Open, benchmark::kMillisecond);
    reg("get_document_random", BM_GetDocument, benchmark::kMicrosecond);
    reg("get_topic_random", BM_GetTopic, benchmark::kMicrosecond);
    reg("section_address_random", BM_SectionAddress, benchmark::kMicrosecond);
    reg("find_prefix_3_letters", BM_FindPrefix, benchmark::kMicrosecond);
    reg("search_rare_word", BM_SearchRare, benchmark::kMillisecond);
    reg("search_common_word", BM_SearchCommon, benchmark::kMillisecond);
    reg("search_500_a_star", BM_SearchTyped, benchmark::kMillisecond);
    reg("document_list_10000", BM_LongList, benchmark::kMillisecond);
    reg("list_search_in_rare_10000", BM_ListSearchInRare, benchmark::kMillisecond);
    reg("list_search_in_common_10000", BM_ListSearchInCommon, benchmark::kMillisecond);
    reg("approx_forms_first_call", BM_ApproxFormsFirstCall, benchmark::kMillisecond);
    reg("approx_forms_misspelt", BM_ApproxFormsMisspelt, benchmark::kMillisecond);
    reg("approx_forms_none", BM_ApproxFormsNone, benchmark::kMillisecond);
    reg("keyword_lookup_exact", BM_KeywordLookupExact, benchmark::kMillisecond);
    reg("keyword_lookup_prefix", BM_KeywordLookupPrefix, benchmark::kMillisecond);
    openRaw();
    std::printf("rank_words: 2 %% \"%s\", a third \"%s\"\n", qPrintable(g_twoPercent),
                qPrintable(g_third));
    std::printf("rank_phrases: %s, %s, %s\n", qPrintable(thirdTwoPercentPhrase()),
                qPrintable(rarePhrase()), qPrintable(kPrefixPhrase));
    reg("raw_common_limit20", BM_RawCommon, benchmark::kMillisecond);
    reg("rank_common_first_page", BM_PageCommon, benchmark::kMillisecond);
    reg("raw_2pct_limit20", BM_RawTwoPercent, benchmark::kMillisecond);
    reg("rank_2pct_first_page", BM_PageTwoPercent, benchmark::kMillisecond);
    reg("raw_rare_limit20", BM_RawRare, benchmark::kMillisecond);
    reg("rank_rare_first_page", BM_PageRare, benchmark::kMillisecond);
    reg("raw_two_words_limit20", BM_RawTwoWords, benchmark::kMillisecond);
    reg("rank_two_words_first_page", BM_PageTwoWords, benchmark::kMillisecond);
    reg("raw_common_phrase_limit20", BM_RawCommonPhrase, benchmark::kMillisecond);
    reg("rank_common_phrase_first_page", BM_PageCommonPhrase, benchmark::kMillisecond);
    reg("raw_mid_phrase_limit20", BM_RawMidPhrase, benchmark::kMillisecond);
    reg("rank_mid_phrase_first_page", BM_PageMidPhrase, benchmark::kMillisecond);
    reg("raw_third_2pct_phrase_limit20", BM_RawThirdTwoPercentPhrase, benchmark::kMillisecond);
    reg("rank_third_2pct_phrase_first_page", BM_PageThirdTwoPercentPhrase, benchmark::kMillisecond);
    reg("raw_rare_phrase_limit20", BM_RawRarePhrase, benchmark::kMillisecond);
    reg("rank_rare_phrase_first_page", BM_PageRarePhrase, benchmark::kMillisecond);
    reg("raw_prefix_phrase_limit20", BM_RawPrefixPhrase, benchmark::kMillisecond);
    reg("rank_prefix_phrase_first_page", BM_PagePrefixPhrase, benchmark::kMillisecond);
    // Each prefix phrase beside SQLite's: first page and whole list.
    for (const QString& p : kPrefixPhrases) {
        const QByteArray tag = QString(p)
                                   .remove(QLatin1Char('"'))
                                   .remove(QLatin1Char('*'))
                                   .replace(QLatin1Char(' '), QLatin1Char('_'))
                                   .toLatin1();
        auto regWith = [&](const QByteArray& name, auto fn) {
            auto* figure = benchmark::RegisterBenchmark(name.constData(), fn)
                               ->Unit(benchmark::kMillisecond)
                               ->UseRealTime()
                               ->Repetitions(kRepetitions)
                               ->ReportAggregatesOnly(true);
            if (benchutil::once())
                figure->Iterations(1);
        };
        regWith("raw_prefix_phrase_" + tag + "_limit20",
                [p](benchmark::State& st) { raw(st, p, true); });
        regWith("rank_prefix_phrase_" + tag + "_first_page",
                [p](benchmark::State& st) { firstPage(st, p); });
        regWith("raw_prefix_phrase_" + tag + "_all",
                [p](benchmark::State& st) { raw(st, p, false); });
        regWith("rank_prefix_phrase_" + tag + "_whole_list",
                [p](benchmark::State& st) { wholeList(st, p); });
    }
    reg("raw_common_all", BM_RawCommonAll, benchmark::kMillisecond);
    reg("rank_common_whole_list", BM_WholeCommon, benchmark::kMillisecond);
    reg("rank_first_search_cold", BM_FirstSearch, benchmark::kMillisecond);
    reg("rank_first_search_cold_2pct", BM_FirstSearchTwoPercent, benchmark::kMillisecond);
    reg("rank_first_search_cold_rare", BM_FirstSearchRare, benchmark::kMillisecond);
    reg("rank_first_search_cold_two_words", BM_FirstSearchTwoWords, benchmark::kMillisecond);

    // --benchmark_filter=... and the like go to the benchmark library: a few figures at a
    // time while working on them.
    std::vector<char*> bargv = {argv[0]};
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], "--benchmark_", 12) == 0)
            bargv.push_back(argv[i]);
    const bool filtered = bargv.size() > 1;
    int bargc = static_cast<int>(bargv.size());
    bargv.push_back(nullptr);
    benchmark::Initialize(&bargc, bargv.data());
    MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    const char* ratios[][3] = {
        {"ratio_common_first_page", "rank_common_first_page", "raw_common_limit20"},
        {"ratio_2pct_first_page", "rank_2pct_first_page", "raw_2pct_limit20"},
        {"ratio_rare_first_page", "rank_rare_first_page", "raw_rare_limit20"},
        {"ratio_two_words_first_page", "rank_two_words_first_page", "raw_two_words_limit20"},
        {"ratio_common_whole_list", "rank_common_whole_list", "raw_common_all"},
        {"ratio_common_phrase_first_page", "rank_common_phrase_first_page",
         "raw_common_phrase_limit20"},
        {"ratio_mid_phrase_first_page", "rank_mid_phrase_first_page", "raw_mid_phrase_limit20"},
        {"ratio_third_2pct_phrase_first_page", "rank_third_2pct_phrase_first_page",
         "raw_third_2pct_phrase_limit20"},
        {"ratio_rare_phrase_first_page", "rank_rare_phrase_first_page", "raw_rare_phrase_limit20"},
        {"ratio_prefix_phrase_first_page", "rank_prefix_phrase_first_page",
         "raw_prefix_phrase_limit20"},
        {"ratio_first_search_cold_to_warm (opening not counted)", "rank_first_search_cold",
         "rank_common_first_page"},
        {"ratio_first_search_cold_to_warm_2pct", "rank_first_search_cold_2pct",
         "rank_2pct_first_page"},
        {"ratio_first_search_cold_to_warm_rare", "rank_first_search_cold_rare",
         "rank_rare_first_page"},
        {"ratio_first_search_cold_to_warm_two_words", "rank_first_search_cold_two_words",
         "rank_two_words_first_page"},
    };
    for (const auto& r : ratios) {
        const double ours = g_medians.value(QString::fromLatin1(r[1]));
        const double ref = g_medians.value(QString::fromLatin1(r[2]));
        std::printf("%s: %.3g (%.3g ms / %.3g ms)\n", r[0], ref > 0 ? ours / ref : 0.0, ours, ref);
    }
    for (const QString& p : kPrefixPhrases) {
        const QString tag = QString(p)
                                .remove(QLatin1Char('"'))
                                .remove(QLatin1Char('*'))
                                .replace(QLatin1Char(' '), QLatin1Char('_'));
        for (const auto& [ours, raw] :
             {std::pair{QStringLiteral("_first_page"), QStringLiteral("_limit20")},
              std::pair{QStringLiteral("_whole_list"), QStringLiteral("_all")}}) {
            const QString ourName = QStringLiteral("rank_prefix_phrase_") + tag + ours;
            const QString rawName = QStringLiteral("raw_prefix_phrase_") + tag + raw;
            const double o = g_medians.value(ourName);
            const double r = g_medians.value(rawName);
            // Both run on the thread that asks: its processor time does not grow with the
            // machine's load as the wall time does.
            const double oc = g_cpuMedians.value(ourName);
            const double rc = g_cpuMedians.value(rawName);
            if (o > 0 || r > 0)
                std::printf("ratio_prefix_phrase_%s%s: %.3g (%.3g ms / %.3g ms); processor %.3g "
                            "(%.3g ms / %.3g ms; load %s)\n",
                            qPrintable(tag), qPrintable(ours), r > 0 ? o / r : 0.0, o, r,
                            rc > 0 ? oc / rc : 0.0, oc, rc, qPrintable(loadAverage()));
        }
    }
    printPrefixPhraseCosts();
    printWindowHolds();
    // The first search of a fresh process for each kind of query, beside the same search
    // warm (its first page above) in this run.
    const struct {
        const char* kind;
        QString expression;
        const char* warm;
        QString second;
    } kinds[] = {
        {"rare", g_rare, "rank_rare_first_page", wordLike(g_rare)},
        {"mid", g_twoPercent, "rank_2pct_first_page", wordLike(g_twoPercent)},
        {"common", g_common, "rank_common_first_page", wordLike(g_common)},
        {"two_words", twoWords(), "rank_two_words_first_page",
         wordLike(g_twoPercent) + QLatin1Char(' ') + wordLike(g_third)},
    };
    for (const auto& k : kinds) {
        if (filtered && !qEnvironmentVariableIsSet("TALMORA_BENCH_FRESH"))
            break;
        const FirstSearch first = firstSearchInFreshProcesses(k.expression, k.second);
        const double warm = g_medians.value(QString::fromLatin1(k.warm));
        std::printf("first_search_fresh_process_%s: %.3g ms (fastest %.3g ms, processor %.3g ms)\n",
                    k.kind, first.wallMedian, first.wallMin, first.cpuMedian);
        std::printf("ratio_first_to_warm_%s: %.3g (processor %.3g ms / warm %.3g ms; wall "
                    "fastest %.3g)\n",
                    k.kind, warm > 0 && first.cpuMedian > 0 ? first.cpuMedian / warm : 0.0,
                    first.cpuMedian, warm, warm > 0 ? first.wallMin / warm : 0.0);
        std::printf("same_search_again_after_idle_%s: processor %.3g ms\n", k.kind,
                    first.againCpuMedian);
        std::printf("ratio_first_to_again_after_idle_%s: %.3g\n", k.kind,
                    first.againCpuMedian > 0 ? first.cpuMedian / first.againCpuMedian : 0.0);
        std::printf("second_search_after_idle_%s: processor %.3g ms (\"%s\")\n", k.kind,
                    first.secondCpuMedian, qPrintable(k.second));
        std::printf("ratio_first_to_second_%s: %.3g\n", k.kind,
                    first.secondCpuMedian > 0 ? first.cpuMedian / first.secondCpuMedian : 0.0);
        std::printf("event_loop_longest_wait_during_warm_up_%s: %.3g ms (most of 9 processes "
                    "%.3g ms)\n",
                    k.kind, first.longestWaitMedian, first.longestWaitMax);
    }
    if (!filtered || qEnvironmentVariableIsSet("TALMORA_BENCH_FRESH"))
        printManyPhrasesCost();
    printWarmUpSlices();
    sqlite3_close(g_raw);
    std::printf("peak_memory: %.1f MiB\n", peakMemoryKb() / 1024.0);
    base().reset();
    return 0;
}
