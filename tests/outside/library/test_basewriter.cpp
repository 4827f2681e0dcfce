// The base writer: what it refuses, and that what it writes reads back.
// Designated initialisers leave the other fields at their defaults, as intended.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include "outside/library/basedata.h"
#include "outside/library/basewriter.h"
#include "outside/library/contentbase.h"
#include "outside/library/document.h"
#include "outside/library/htmltext.h"
#include "outside/library/search.h"
#include "outside/library/sqlite.h"
#include "outside/library/textfold.h"
#include "outside/library/topicstore.h"

#include "host/error.h"
#include "support/packedtables.h"

#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <gtest/gtest.h>

#include <sqlite3.h>

using namespace outside;

namespace {

int codeOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const host::Error& e) {
        return e.code();
    }
    return 0;
}

QString scalar(const QString& db, const char* sql) {
    sqlite3* h = nullptr;
    sqlite3_open_v2(db.toUtf8().constData(), &h, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* st = nullptr;
    QString out;
    if (sqlite3_prepare_v2(h, sql, -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
        out = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);
    sqlite3_close(h);
    return out;
}

} // namespace

TEST(BaseWriter, WritesAFinishedBaseInPlace) {
    QTemporaryDir dir;
    const QString path = dir.filePath("talmora.db");
    {
        BaseWriter w(path);
        EXPECT_FALSE(QFile::exists(path)); // only the partial file while writing
        w.addDocument(outside::DocumentRecord::of(0, 0, "Accueil"));
        w.addDocument(outside::DocumentRecord::of(7, 17, "Le Cœur"));
        w.addLink(0, 7, 3);
        w.addTopic(7, TopicKind::Text, QString(), "<p>Un c&oelig;ur  battant.</p><p>Deux</p>");
        w.finish();
    }
    ASSERT_TRUE(QFile::exists(path));
    EXPECT_FALSE(QFile::exists(path + ".part"));
    EXPECT_EQ(scalar(path, "PRAGMA user_version"), "11");
    EXPECT_EQ(scalar(path, "SELECT value FROM meta WHERE key='format'"), "talmora-content/11");
    EXPECT_EQ(scalar(path, "SELECT sort_key FROM document WHERE id=7"), "le coeur");
    // Stored once, packed: the plain text is the body's own, derived when read.
    EXPECT_EQ(scalar(path, "SELECT plain IS NULL FROM topic WHERE doc_id=7"), "1");
    const auto topic = TopicStore::Open(path)->GetTopic(7, 0);
    ASSERT_TRUE(topic);
    EXPECT_EQ(topic->plain, QString::fromUtf8("Un cœur battant.\nDeux"));
    EXPECT_EQ(scalar(path, "SELECT word_count FROM document WHERE id=7"), "4");
    // The ligature indexed as spelt out, in the title and the body; the group letter kept.
    BaseData data;
    data.open(path);
    EXPECT_EQ(fullTextSearch(data, SearchQuery::parse("coeur"), QString(), true),
              QVector<qint32>({7}));
    EXPECT_EQ(fullTextSearch(data, SearchQuery::parse("cœur"), "E;", true), QVector<qint32>({7}));
    EXPECT_TRUE(fullTextSearch(data, SearchQuery::parse("coeur"), "M;", true).isEmpty());
}

TEST(BaseWriter, AbandonedWriterLeavesNothing) {
    QTemporaryDir dir;
    const QString path = dir.filePath("talmora.db");
    {
        BaseWriter w(path);
        w.addDocument(outside::DocumentRecord::of(1, 0, "x"));
    }
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_FALSE(QFile::exists(path + ".part"));
}

TEST(BaseWriter, RefusesWhatTheBaseCannotHold) {
    QTemporaryDir dir;
    BaseWriter w(dir.filePath("talmora.db"));
    w.addDocument(outside::DocumentRecord::of(1, 0, "x"));
    w.addTopic(1, TopicKind::Text, QString(), "<p>x</p>");
    struct Case {
        const char* what;
        std::function<void()> f;
    } cases[] = {
        {"id too big", [&] { w.addDocument(outside::DocumentRecord::of(524288, 0, "x")); }},
        {"negative id", [&] { w.addDocument(outside::DocumentRecord::of(-1, 0, "x")); }},
        {"type 54", [&] { w.addDocument(outside::DocumentRecord::of(2, 54, "x")); }},
        {"duplicate id", [&] { w.addDocument(outside::DocumentRecord::of(1, 0, "y")); }},
        {"value0 > 16 bits",
         [&] { w.addDocument({.id = 3, .type = 0, .title = "x", .value0 = 40000}); }},
        {"role 0", [&] { w.addMedia({.docId = 1, .role = 0, .kind = 2}); }},
        {"path with ..",
         [&] {
             w.addMedia(
                 {.docId = 1, .role = 6, .kind = 2, .disc = 1, .file = "a/../../etc/passwd"});
         }},
        {"absolute path",
         [&] { w.addMedia({.docId = 1, .role = 6, .kind = 2, .disc = 1, .file = "/etc/passwd"}); }},
        {"drive path",
         [&] { w.addMedia({.docId = 1, .role = 6, .kind = 2, .picture = "C:\\x.png"}); }},
        {"anchor part 4096", [&] { w.addAnchor(1, 4096, 0); }},
        {"anchor of document -1", [&] { w.addAnchor(-1, 0, 0); }},
        {"anchor of document 524288", [&] { w.addAnchor(524288, 0, 0); }},
        {"disc 7", [&] { w.addDisc(7, "x", "d7"); }},
        // Refused at once, though topics are written a batch at a time.
        {"duplicate topic", [&] { w.addTopic(1, TopicKind::Text, QString(), "<p>y</p>"); }},
    };
    for (const auto& c : cases)
        EXPECT_EQ(codeOf(c.f), 103) << c.what;
}

// A document's item of a role is found by a key made of both: the items of neighbouring
// documents and roles are each their own, and a role given twice is refused.
TEST(BaseWriter, EachMediaItemIsFoundByItsDocumentAndRole) {
    QTemporaryDir dir;
    const struct {
        qint32 doc;
        int role;
    } items[] = {{5, 9}, {6, 1}, {5, 1}, {4, 9}, {6, 9}};
    {
        BaseWriter w(dir.filePath("talmora.db"));
        w.addDocument(outside::DocumentRecord::of(0, 0, "Accueil"));
        for (qint32 doc : {4, 5, 6})
            w.addDocument(outside::DocumentRecord::of(doc, 17, "Volcan"));
        for (const auto& m : items)
            w.addMedia({.docId = m.doc,
                        .role = m.role,
                        .kind = 2,
                        .file = QStringLiteral("d%1-r%2.png").arg(m.doc).arg(m.role)});
        EXPECT_EQ(codeOf([&] { w.addMedia({.docId = 5, .role = 9, .kind = 2}); }), 103);
        w.finish();
    }
    ContentBase base(dir.path());
    for (qint32 doc : {4, 5, 6})
        for (int role = 1; role <= 9; ++role) {
            const bool given = std::any_of(std::begin(items), std::end(items), [&](const auto& m) {
                return m.doc == doc && m.role == role;
            });
            const auto d = base.GetDocument(doc);
            EXPECT_EQ(d->HasMedia(role), given) << doc << " " << role;
            const auto item = d->Media(role);
            ASSERT_EQ(item != nullptr, given) << doc << " " << role;
            if (item)
                EXPECT_EQ(item->row().file, QStringLiteral("d%1-r%2.png").arg(doc).arg(role));
        }
}

TEST(BaseWriter, DanglingReferenceFailsTheBuild) {
    QTemporaryDir dir;
    const QString path = dir.filePath("talmora.db");
    BaseWriter w(path);
    w.addDocument(outside::DocumentRecord::of(1, 0, "x"));
    w.addLink(1, 99);
    try {
        w.finish();
        FAIL() << "finish accepted a dangling link";
    } catch (const host::Error& e) {
        EXPECT_EQ(e.code(), 103);
        EXPECT_TRUE(e.description().contains("99")) << e.description().toStdString();
    }
    EXPECT_FALSE(QFile::exists(path));
}

TEST(TextFold, FoldsAsPrefixSearchNeeds) {
    EXPECT_EQ(foldText(u"  Élan   VITAL "), "elan vital");
    EXPECT_EQ(foldText(u"Œuvre d’art"), "oeuvre d'art");
    EXPECT_EQ(foldText(u"Lætitia"), "laetitia");
    EXPECT_EQ(foldKeyword(u"L'Homme et l’Œuvre"), "homme et oeuvre");
    EXPECT_EQ(sortKeyFor(25, "Hugo Victor", "Hugo", "Victor"), "hugo victor");
}

TEST(HtmlText, PlainTextAsTheViewerShowsIt) {
    EXPECT_EQ(plainTextOfHtml("<p>a  <b>b</b>\n c</p><p>d<br>e</p>"), "a b c\nd\ne");
    EXPECT_EQ(plainTextOfHtml("x &lt;y&gt; &amp; &eacute;&#233;&#xE9;&nbsp;z"),
              QString::fromUtf8("x <y> & ééé z"));
    EXPECT_EQ(plainTextOfHtml("<style>p{}</style><!-- c -->t"), "t");
}

TEST(BaseWriter, AWordOfSilentLettersOnlyStillBuilds) {
    QTemporaryDir dir;
    const QString path = dir.filePath("talmora.db");
    {
        BaseWriter w(path);
        w.addDocument(outside::DocumentRecord::of(0, 0, "Accueil"));
        w.addDocument(outside::DocumentRecord::of(5, 17, "Lettre H"));
        w.addTopic(5, TopicKind::Text, QString(), "<p>La lettre h, hh et h seule.</p>");
        EXPECT_NO_THROW(w.finish());
    }
    EXPECT_TRUE(QFile::exists(path));
    EXPECT_EQ(phoneticKey(u"h"), QString(""));
    EXPECT_FALSE(phoneticKey(u"h").isNull());
}

// The vocabulary of approximate forms: each form's count over the whole base and its
// usual spelling, chosen among the first eight spellings met in document order (the most
// frequent, the smallest among equals). Short words, numbers and elisions are no forms.
TEST(BaseWriter, VocabularyCountsFormsAndKeepsTheUsualSpelling) {
    QTemporaryDir dir;
    const QString path = dir.filePath("talmora.db");
    {
        BaseWriter w(path);
        w.setThreads(3);
        w.addDocument(outside::DocumentRecord::of(0, 0, "Accueil"));
        w.addDocument(outside::DocumentRecord::of(10, 17, "Noël"));
        w.addDocument(outside::DocumentRecord::of(11, 17, "Deux"));
        // Eight spellings of "ee", the fourth twice; once the eighth is met, neither the first
        // nor a ninth count any more, in the same document or the next.
        w.addTopic(10, TopicKind::Text, QString(),
                   "<p>l'\u00e9t\u00e9 2e ee e\u00e9 e\u00e8 \u00e8e \u00e8e e\u00ea "
                   "e\u00eb \u00e9e \u00e9\u00e9 ee noel</p>");
        w.addTopic(11, TopicKind::Text, QString(),
                   "<p>\u00ea\u00ea \u00ea\u00ea \u00ea\u00ea \u00c9T\u00c9</p>");
        w.finish();
    }
    sql::Database db;
    db.open(path, true, [](int code, const QString& m) { throw host::Error(code, m); });
    const auto vocabulary = testing_support::vocabularyRows(db);
    auto row = [&](const char* norm) {
        for (const auto& r : vocabulary)
            if (r.norm == QLatin1String(norm))
                return r.surface + '/' + QString::number(r.freq);
        return QString();
    };
    EXPECT_EQ(row("ee"), QString::fromUtf8("èe/13"));
    EXPECT_EQ(row("ete"), QString::fromUtf8("été/2"));
    EXPECT_EQ(row("noel"), QString::fromUtf8("noel/2")); // "noël" in the title, "noel" in the text
    EXPECT_EQ(row("deux"), QString::fromUtf8("deux/1"));
    for (const char* none : {"l", "2e", "e"})
        EXPECT_EQ(row(none), QString()) << none;
    // A spelling that is the form itself is not stored twice.
    EXPECT_EQ(std::count_if(vocabulary.begin(), vocabulary.end(),
                            [](const auto& r) { return r.ownSurface && r.surface == r.norm; }),
              0);
}

// Past the topics its dictionary is trained on, the writer packs while the dictionary is
// still being made: the base is the same whatever the threads and however long that takes,
// and every topic reads back through the dictionary.
TEST(BaseWriter, TopicsPastTheDictionarysSamplesGiveTheSameBytes) {
    QTemporaryDir dir;
    static const char* const kWords[] = {"volcan",  "lave",   "cratère",  "éruption", "cendre",
                                         "magma",   "séisme", "roche",    "plaque",   "faille",
                                         "basalte", "geyser", "fumerolle"};
    auto build = [&](const QString& name, int threads) {
        const QString path = dir.filePath(name);
        BaseWriter w(path);
        w.setThreads(threads);
        w.addDocument(outside::DocumentRecord::of(0, 0, "Accueil"));
        for (int id = 1; id <= 2600; ++id) {
            w.addDocument(
                outside::DocumentRecord::of(id, 17, QStringLiteral("Article %1").arg(id)));
            QString body = QStringLiteral("<p>Article %1 :").arg(id);
            for (int k = 0; k < 24 + id % 24; ++k) {
                body += QLatin1Char(' ') + QString::fromUtf8(kWords[(id * 7 + k * k) % 13]);
                body += QLatin1Char(' ') + QString::number((id * 2654435761u + k) % 99991u, 36);
            }
            w.addTopic(id, TopicKind::Text, QString(), body + QStringLiteral(".</p>"));
        }
        w.finish();
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return f.readAll();
    };
    const QByteArray one = build("a.db", 1);
    ASSERT_FALSE(one.isEmpty());
    EXPECT_TRUE(build("b.db", 4) == one);
    const QString path = dir.filePath("b.db");
    EXPECT_EQ(scalar(path, "SELECT count(*) FROM topic_dictionary"), "1");
    EXPECT_EQ(scalar(path, "SELECT count(*) FROM topic"), "2600");
    const auto topic = TopicStore::Open(path)->GetTopic(2599, 0);
    ASSERT_TRUE(topic);
    EXPECT_TRUE(topic->plain.startsWith(QStringLiteral("Article 2599 :")))
        << topic->plain.toStdString();
}

// A heading is stored as its text where packing would not make it smaller (a title), packed
// otherwise; either way the viewer reads back the very text written.
TEST(BaseWriter, HeadingsReadBackAsWrittenWhetherPackedOrNot) {
    QTemporaryDir dir;
    const QString path = dir.filePath("talmora.db");
    const struct Case {
        qint32 doc;
        QString heading;
        const char* stored;
    } cases[] = {
        {10, QStringLiteral("<h1>Volcan</h1>"), "text"},
        {11, QString::fromUtf8("<h1>Éruption à l'île de Œ 🌋</h1>"), "text"},
        {12, QStringLiteral("<h1>%1</h1>").arg(QStringLiteral("Volcan de feu. ").repeated(60)),
         "blob"},
        {13, QString(), "null"},
    };
    {
        BaseWriter w(path);
        w.addDocument(outside::DocumentRecord::of(0, 0, "Accueil"));
        for (const Case& c : cases) {
            w.addDocument(outside::DocumentRecord::of(c.doc, 17, "Volcan"));
            w.addTopic(c.doc, TopicKind::Text, c.heading, "<p>Le volcan.</p>");
        }
        w.finish();
    }
    const auto store = TopicStore::Open(path);
    for (const Case& c : cases) {
        const QByteArray sql =
            "SELECT typeof(heading) FROM topic WHERE doc_id = " + QByteArray::number(c.doc);
        EXPECT_EQ(scalar(path, sql.constData()), c.stored) << c.doc;
        const auto topic = store->GetTopic(c.doc, 0);
        ASSERT_TRUE(topic) << c.doc;
        EXPECT_EQ(topic->heading, c.heading) << c.doc;
        EXPECT_EQ(topic->body, "<p>Le volcan.</p>") << c.doc;
    }
}

// A heading that is its document's title as a first-level heading is stored as '' and made
// again from the title when read, whether the document came before its topic or after it;
// any other heading, one of another title included, reads back as written.
TEST(BaseWriter, ATitleHeadingTakesNoRoomAndReadsBackAsWritten) {
    QTemporaryDir dir;
    const QString path = dir.filePath("talmora.db");
    const struct Case {
        qint32 doc;
        QString title;
        QString heading;
        bool documentFirst;
        const char* stored; // the heading column as SQL's quote() gives it
    } cases[] = {
        {20, "Volcan", "<h1>Volcan</h1>", true, "''"},
        {21, "Lave & \"feu\" <rouge>", "<h1>Lave &amp; &quot;feu&quot; &lt;rouge&gt;</h1>", true,
         "''"},
        {22, QString::fromUtf8("Cratère"), QString::fromUtf8("<h1>Cratère</h1>"), false, "''"},
        {23, QString::fromUtf8("Cratère"), "<h1>Volcan</h1>", false, "'<h1>Volcan</h1>'"},
        {24, "Volcan", "<h1>Volcan</h1>", false, "''"},
        {25, "Volcan ", "<h1>Volcan</h1>", true, "'<h1>Volcan</h1>'"},
        {26, "a<b", "<h1>a<b</h1>", true, "'<h1>a<b</h1>'"},
        {27, "a&lt;b", "<h1>a&amp;lt;b</h1>", false, "''"},
        {28, "Volcan", "<h2>Volcan</h2>", true, "'<h2>Volcan</h2>'"},
    };
    {
        BaseWriter w(path);
        w.addDocument(outside::DocumentRecord::of(0, 0, "Accueil"));
        for (const Case& c : cases) {
            if (c.documentFirst)
                w.addDocument(outside::DocumentRecord::of(c.doc, 17, c.title));
            w.addTopic(c.doc, TopicKind::Text, c.heading, "<p>Le volcan.</p>");
        }
        for (const Case& c : cases)
            if (!c.documentFirst)
                w.addDocument(outside::DocumentRecord::of(c.doc, 17, c.title));
        w.finish();
    }
    const auto store = TopicStore::Open(path);
    for (const Case& c : cases) {
        const QByteArray sql =
            "SELECT quote(heading) FROM topic WHERE doc_id = " + QByteArray::number(c.doc);
        EXPECT_EQ(scalar(path, sql.constData()), QString::fromUtf8(c.stored)) << c.doc;
        const auto topic = store->GetTopic(c.doc, 0);
        ASSERT_TRUE(topic) << c.doc;
        EXPECT_EQ(topic->heading, c.heading) << c.doc;
    }
}
