// The content base is read as an immutable file: opened whatever its folder is called,
// plainly read-only while an interrupted write lies beside it, and opened again when
// another file takes its place on disc.
#include "smallbase.h"

#include "outside/library/approxforms.h"
#include "outside/library/errors.h"
#include "outside/library/library.h"
#include "outside/library/sqlite.h"
#include "outside/library/topicstore.h"

#include <QFile>
#include <gtest/gtest.h>

#include <cstdio>
#include <sqlite3.h>

using namespace outside;
using namespace smallbase;

namespace {

QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The shared base's own reading of a title, bypassing every cache of the content base.
QString titleOf(const QString& db, qint32 id) {
    BaseData base;
    base.open(db);
    return base.row(id)->title;
}

// A second base, different from the small one in every thing the reader caches: a row,
// a fixed document, a disc, a topic and the vocabulary.
constexpr qint32 ChronoPageB = 51;
void buildB(const QString& db) {
    BaseWriter w(db);
    w.addDisc(1, "Disque B", "autre");
    w.addDocument(DocumentRecord::of(Home, 0, "Accueil B"));
    w.addDocument(DocumentRecord::of(Volcano, 17, "Volcan de B"));
    w.addDocument(DocumentRecord::of(ChronoPageB, 29, "Chronologie B"));
    w.addTopic(Volcano, TopicKind::Text, QString(), "<p>Le glacier avance lentement.</p>");
    w.setRootDocument(29, ChronoPageB);
    w.finish();
}

} // namespace

TEST(ReadOnlyBase, FolderNamesNeverBecomeUriParameters) {
    const char* const names[] = {
        "a?immutable=0", "b#fragment", "c%3Fd",         "e&mode=rwc", "f g h",
        "Écoles été",    "%",          "x?vfs=inconnu", "file:y",     "%2e%2e",
    };
    for (const char* name : names) {
        SCOPED_TRACE(name);
        QTemporaryDir root;
        const QString folder = root.filePath(QString::fromUtf8(name));
        ASSERT_TRUE(QDir().mkpath(folder));
        build(folder);
        const QString db = folder + "/talmora.db";

        sql::Database raw;
        raw.open(db, sql::Database::Access::Immutable, nullptr);
        // SQLite names the very file asked for: no part of the name was read as a parameter.
        EXPECT_EQ(QString::fromUtf8(sqlite3_db_filename(raw.handle(), "main")),
                  QFileInfo(db).canonicalFilePath());
        EXPECT_TRUE(raw.isImmutable());

        ContentBase base(folder);
        EXPECT_EQ(base.GetDocument(Volcano)->Title(), "Volcan");
        EXPECT_EQ(base.DataPath(), QFileInfo(folder).absoluteFilePath() + "/");
    }
}

TEST(ReadOnlyBase, ImmutableOnlyWithoutAJournalOrWalBeside) {
    const struct {
        const char* beside;
        bool immutable;
    } cases[] = {{nullptr, true}, {"-journal", false}, {"-wal", false}, {"-shm", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.beside ? c.beside : "nothing");
        QTemporaryDir dir;
        build(dir.path());
        const QString db = dir.filePath("talmora.db");
        if (c.beside) {
            QFile side(db + QString::fromLatin1(c.beside));
            ASSERT_TRUE(side.open(QIODevice::WriteOnly));
        }
        sql::Database probe;
        BaseData::openChecked(probe, db);
        EXPECT_EQ(probe.isImmutable(), c.immutable);
        BaseData base;
        base.open(db);
        EXPECT_EQ(base.immutable(), c.immutable);
        EXPECT_EQ(base.row(Eruption)->title, QString::fromUtf8("Éruption"));
    }
}

// A writer killed in the middle of a transaction leaves its half-written pages in the
// file and the old ones in the journal: read as it stands, the base would show pages
// that were never committed.
TEST(ReadOnlyBase, AnInterruptedWriteIsNeverReadAsTheBase) {
    QTemporaryDir dir;
    build(dir.path());
    const QString db = dir.filePath("talmora.db");
    const QByteArray committed = readFile(db);

    QTemporaryDir crashed;
    const QString copy = crashed.filePath("talmora.db");
    {
        sqlite3* h = nullptr;
        ASSERT_EQ(sqlite3_open(db.toUtf8().constData(), &h), SQLITE_OK);
        // A cache of a few pages: the changed pages go to the file before the commit.
        ASSERT_EQ(sqlite3_exec(h,
                               "PRAGMA journal_mode = DELETE; PRAGMA cache_size = 2; BEGIN; "
                               "UPDATE document SET title = 'Corrompu'; "
                               "UPDATE topic SET body = zeroblob(20000);",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        // The state a kill would leave: both files as they are now, no lock held.
        ASSERT_TRUE(QFile::copy(db, copy));
        ASSERT_TRUE(QFile::copy(db + "-journal", copy + "-journal"));
        sqlite3_exec(h, "ROLLBACK;", nullptr, nullptr, nullptr);
        sqlite3_close(h);
    }
    ASSERT_NE(readFile(copy), committed);              // half-written pages in the file
    ASSERT_GT(QFileInfo(copy + "-journal").size(), 0); // and a hot journal beside it

    try {
        ContentBase base(crashed.path());
        EXPECT_EQ(base.GetDocument(Volcano)->Title(), "Volcan");
    } catch (const host::Error& e) {
        // Refusing such a base is as sound as reading its committed state.
        EXPECT_EQ(e.code(), code::BaseUnusable) << e.description().toStdString();
    }
}

namespace {

enum class Swap {
    RenamedOver,      // a rebuilt base, as the builder puts it in place
    RewrittenInPlace, // the same file, new bytes
    DiscChanged,      // the file gone, then another disc answering at the same place
};

} // namespace

TEST(BaseSwap, ABaseReplacedOnDiscIsReadAfreshOnceTheReaderLooksForItsData) {
    for (const Swap swap : {Swap::RenamedOver, Swap::RewrittenInPlace, Swap::DiscChanged}) {
        SCOPED_TRACE(static_cast<int>(swap));
        QTemporaryDir dir, other;
        build(dir.path());
        const QString db = dir.filePath("talmora.db");
        ContentBase base(dir.path());
        qint64 now = 1000000;
        base.SetClock([&] { return now; });
        // A's data read and cached: a row, a fixed document, a disc, a topic, an anchor, the
        // vocabulary.
        ASSERT_EQ(base.GetDocument(Volcano)->Title(), "Volcan");
        ASSERT_EQ(base.RootDocumentId(29), ChronoPage);
        ASSERT_TRUE(base.DiscRoot(1).endsWith("/media/disc1/"));
        ASSERT_TRUE(base.Topics()->GetTopic(Volcano, 0)->body.contains("montagne"));
        const auto topics = base.Topics();
        ASSERT_EQ(topics->AnchorOffset(Volcano, 1), 40);
        auto before = base.GetApproxFormList();
        before->Find("glaciar");
        ASSERT_EQ(before->Count(), 0);

        int asks = 0;
        switch (swap) {
        case Swap::RenamedOver:
            buildB(db);
            break;
        case Swap::RewrittenInPlace: {
            buildB(other.filePath("talmora.db"));
            QFile f(db);
            ASSERT_TRUE(f.open(QIODevice::ReadWrite)); // the same inode, new bytes
            ASSERT_TRUE(f.resize(0));
            f.write(readFile(other.filePath("talmora.db")));
            break;
        }
        case Swap::DiscChanged:
            ASSERT_TRUE(QFile::remove(db));
            QObject::connect(
                &base, &ContentBase::AskForCD, &base,
                [&](qint16, QString& p, bool& cancel) {
                    ++asks;
                    buildB(db);
                    p = dir.path();
                    cancel = false;
                },
                Qt::DirectConnection);
            break;
        }
        if (swap != Swap::DiscChanged)
            ASSERT_EQ(titleOf(db, Volcano), "Volcan de B");

        QString path = db;
        EXPECT_FALSE(base.LocateDocumentData(Volcano, path));
        EXPECT_EQ(path, db);
        EXPECT_EQ(asks, swap == Swap::DiscChanged ? 1 : 0);
        EXPECT_EQ(base.GetDocument(Volcano)->Title(), "Volcan de B");
        EXPECT_EQ(base.RootDocumentId(29), ChronoPageB);
        EXPECT_TRUE(base.DiscRoot(1).endsWith("/media/autre/")) << base.DiscRoot(1).toStdString();
        EXPECT_TRUE(base.Topics()->GetTopic(Volcano, 0)->body.contains("glacier"));
        EXPECT_EQ(topics->AnchorOffset(Volcano, 1), -1); // B's has no sections
        EXPECT_EQ(codeOf([&] { base.GetDocument(Eruption); }), code::UnknownDocument);
        auto after = base.GetApproxFormList();
        after->Find("glaciar");
        EXPECT_TRUE(after->Count() > 0 && after->ItemTitle(0) == "glacier");

        // Opened once: the viewer failing again at once still gives up (after a disc
        // request the present title is first given back, as before).
        now += 500;
        EXPECT_EQ(base.LocateDocumentData(Volcano, path), swap != Swap::DiscChanged);
        EXPECT_EQ(base.GetDocument(Volcano)->Title(), "Volcan de B");
    }
}

TEST(BaseSwap, AReplacementThatIsRefusedLeavesTheOpenBaseInUse) {
    QTemporaryDir dir;
    build(dir.path());
    const QString db = dir.filePath("talmora.db");
    ContentBase base(dir.path());
    {
        QFile bad(db + ".new");
        ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
        bad.write("Ceci n'est pas une base.\n");
    }
    ASSERT_EQ(
        ::rename(QFile::encodeName(db + ".new").constData(), QFile::encodeName(db).constData()), 0);
    QString path = db;
    EXPECT_EQ(codeOf([&] { base.LocateDocumentData(Volcano, path); }), code::BaseUnusable);
    EXPECT_EQ(base.GetDocument(Eruption)->Title(), QString::fromUtf8("Éruption"));
}
