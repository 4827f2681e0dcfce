// Finding and opening the content base, relocation with the disc request, hit sets in a
// viewer pane, and the topics the text engine reads.
#include "smallbase.h"

#include "outside/library/library.h"
#include "support/testing.h"

#include <QCoreApplication>
#include <QFile>
#include <QSettings>
#include <gtest/gtest.h>

#include <sqlite3.h>

using namespace outside;
using namespace smallbase;

namespace {

// On failure, ASSERT_TRUE in a void helper returns from this helper only; the calling test keeps
// running and sees the fatal failure afterwards.
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Gives an empty array when the file cannot be opened, so the size check of the caller catches a
// base that was not built.
QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// sqlite3_open creates the file when it is absent, so this both makes a new SQLite file and alters
// a copied base. The return codes are not checked, so the case still has to show its effect
// through the expected description.
void execOn(const QString& path, const char* sql) {
    sqlite3* h = nullptr;
    sqlite3_open(path.toUtf8().constData(), &h);
    sqlite3_exec(h, sql, nullptr, nullptr, nullptr);
    sqlite3_close(h);
}

} // namespace

// Each case makes one kind of unusable talmora.db in a fresh folder. Opening must throw a
// host::Error whose number, "(104) " prefix, French wording and trailing file path all match.
TEST(Opening, MissingTruncatedOrForeignBaseGives104InFrench) {
    QTemporaryDir good;
    build(good.path());
    // The good base is read whole so that later cases can write a copy, a half, or the first 100
    // bytes of it. The size check makes sure these cuts differ from the whole file.
    const QByteArray bytes = readFile(good.filePath("talmora.db"));
    ASSERT_GT(bytes.size(), 8192);

    struct Case {
        const char* what;
        std::function<void(const QString& dir)> make;
        const char* words; // part of the description
    } cases[] = {
        {"no file", [](const QString&) {}, "introuvable"},
        {"empty file", [](const QString& d) { writeFile(d + "/talmora.db", {}); }, "endommagée"},
        {"text file",
         [](const QString& d) { writeFile(d + "/talmora.db", "Ceci n'est pas une base.\n"); },
         "n'est pas une base de contenu"},
        {"cut in half",
         [&](const QString& d) { writeFile(d + "/talmora.db", bytes.left(bytes.size() / 2)); },
         "endommagée"},
        {"header only", [&](const QString& d) { writeFile(d + "/talmora.db", bytes.left(100)); },
         "endommagée"},
        {"another SQLite file",
         [](const QString& d) {
             // A well-formed SQLite file that lacks the base's tables must be rejected as foreign
             // content, not as a damaged file.
             execOn(d + "/talmora.db", "CREATE TABLE notes(x); INSERT INTO notes VALUES (1);");
         },
         "n'est pas une base de contenu"},
        {"other format version",
         [&](const QString& d) {
             // The copy is a valid base in every way except the SQLite user_version, which is
             // enough to be refused as not a content base.
             writeFile(d + "/talmora.db", bytes);
             execOn(d + "/talmora.db", "PRAGMA user_version = 1;");
         },
         "n'est pas une base de contenu"},
        {"format mark missing",
         [&](const QString& d) {
             // Removing only the 'format' row of meta leaves every table in place, so the format
             // mark alone decides the refusal.
             writeFile(d + "/talmora.db", bytes);
             execOn(d + "/talmora.db", "DELETE FROM meta WHERE key = 'format';");
         },
         "n'est pas une base de contenu"},
        {"a folder named talmora.db", [](const QString& d) { QDir().mkpath(d + "/talmora.db"); },
         "introuvable"},
        {"an older version of the format, named",
         [&](const QString& d) {
             // When both the user_version and the format row name version 10, the reader can name
             // that version in the message next to the one it reads.
             writeFile(d + "/talmora.db", bytes);
             execOn(d + "/talmora.db",
                    "PRAGMA user_version = 10; UPDATE meta SET value = 'talmora-content/10' "
                    "WHERE key = 'format';");
         },
         "au format talmora-content/10, et ce lecteur lit le format talmora-content/11"},
        {"a newer version of the format, named",
         [&](const QString& d) {
             // Only the format row names the newer version here, and the message points to
             // rebuilding the base with the tool.
             writeFile(d + "/talmora.db", bytes);
             execOn(d + "/talmora.db", "UPDATE meta SET value = 'talmora-content/99' WHERE key "
                                       "= 'format';");
         },
         "reconstruisez-la avec talmora-mkbase"},
        {"an index table missing",
         [&](const QString& d) {
             // Dropping one index table must be reported by name as an incomplete base.
             writeFile(d + "/talmora.db", bytes);
             execOn(d + "/talmora.db", "DROP TABLE text_posting;");
         },
         "incomplète (table absente : text_posting)"},
        {"the ranking data missing",
         [&](const QString& d) {
             // The tables are dropped as rank_doc then vocabulary, while the message lists
             // vocabulary first; the order of the message does not follow the order of the damage.
             writeFile(d + "/talmora.db", bytes);
             execOn(d + "/talmora.db", "DROP TABLE rank_doc; DROP TABLE vocabulary;");
         },
         "incomplète (table absente : vocabulary, rank_doc)"},
        // A base of this format written without a column would fail every read of its table.
        {"a column missing",
         [&](const QString& d) {
             // The table stays in place but loses one column, and the message names it as
             // table.column.
             writeFile(d + "/talmora.db", bytes);
             execOn(d + "/talmora.db", "ALTER TABLE text_word DROP COLUMN sum;");
         },
         "incomplète (colonne absente : text_word.sum)"},
        {"columns of two tables missing",
         [&](const QString& d) {
             writeFile(d + "/talmora.db", bytes);
             // Each table is recreated under its own name with only two columns and its rows
             // copied back. Both tables keep their data but lack sum, and the message lists both
             // in one list.
             execOn(d + "/talmora.db",
                    "ALTER TABLE anchor RENAME TO kept; CREATE TABLE anchor(block INTEGER "
                    "PRIMARY KEY, anchors BLOB NOT NULL); INSERT INTO anchor SELECT block, "
                    "anchors FROM kept; DROP TABLE kept; ALTER TABLE rank_doc RENAME TO kept; "
                    "CREATE TABLE rank_doc(chunk INTEGER PRIMARY KEY, data BLOB NOT NULL); "
                    "INSERT INTO rank_doc SELECT chunk, data FROM kept; DROP TABLE kept;");
         },
         "incomplète (colonne absente : anchor.sum, rank_doc.sum)"},
    };
    // Each case gets its own temporary folder, removed at the end of the iteration, so no case
    // sees the file of another.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        c.make(dir.path());
        try {
            // Construction must throw; reaching FAIL means the broken base was opened.
            ContentBase base(dir.path());
            FAIL() << "opened";
        } catch (const host::Error& e) {
            // The number is cast to quint32 so that the comparison with the unsigned hexadecimal
            // constant does not depend on the signedness of number().
            EXPECT_EQ(static_cast<quint32>(e.number()), 0x80040068u);
            EXPECT_TRUE(e.description().startsWith("(104) ")) << e.description().toStdString();
            EXPECT_TRUE(e.description().contains(QString::fromUtf8(c.words)))
                << e.description().toStdString();
            // Every description ends with the full path of the file, except for not-found cases,
            // whose wording is checked by "introuvable" instead.
            EXPECT_TRUE(e.description().endsWith(dir.filePath("talmora.db")) ||
                        e.description().contains("introuvable"))
                << e.description().toStdString();
        }
    }
}

namespace {

// Writes or clears the DataPath key in the per-user INI settings. Only a null QString removes the
// key; an empty but non-null string would be stored as a value.
void rememberDataPath(const QString& folder) {
    QSettings user(QSettings::IniFormat, QSettings::UserScope, "Talmora", "CD-Talmora");
    if (folder.isNull())
        user.remove("DataPath");
    else
        user.setValue("DataPath", folder);
}

} // namespace

// FindDataPath accepts a folder or a file and returns its folder with a trailing slash. With no
// argument it tries TALMORA_DATA, then the remembered folder, then folders beside the program.
TEST(Opening, DataFolderFromLocationEnvironmentOrSetting) {
    QTemporaryDir dir;
    build(dir.path());
    // A folder or the file itself.
    EXPECT_EQ(ContentBase::FindDataPath(dir.path()), dir.path() + "/");
    // Given the path of talmora.db itself, the result is the containing folder, as for the folder
    // path.
    EXPECT_EQ(ContentBase::FindDataPath(dir.filePath("talmora.db")), dir.path() + "/");
    // The environment when nothing is given, before a remembered folder.
    QTemporaryDir other;
    build(other.path());
    // Both a remembered folder and the environment variable hold a base here, so the result shows
    // which of the two wins.
    rememberDataPath(other.path());
    qputenv("TALMORA_DATA", dir.path().toUtf8());
    EXPECT_EQ(ContentBase::FindDataPath(), dir.path() + "/");
    // The default constructor runs the same search as FindDataPath().
    ContentBase fromEnv;
    EXPECT_EQ(fromEnv.DataPath(), dir.path() + "/");
    // Unset (or empty): the remembered folder.
    qputenv("TALMORA_DATA", "");
    EXPECT_EQ(ContentBase::FindDataPath(), other.path() + "/");
    qunsetenv("TALMORA_DATA");
    EXPECT_EQ(ContentBase::FindDataPath(), other.path() + "/");
    // A remembered folder that no longer holds a base, or a relative one, is passed over
    // for the folders beside the program; none: 104 naming the folders searched.
    const QString program = QCoreApplication::applicationDirPath();
    // One value is an absolute folder without a base, the other a bare relative name. Either a
    // base beside the program is found, or the search throws 104. Only the absolute folder appears
    // in the list of searched folders; the relative one is never tried.
    for (const QString& remembered : {other.path() + "/absent", QString("relatif")}) {
        SCOPED_TRACE(remembered.toStdString());
        rememberDataPath(remembered);
        try {
            const QString found = ContentBase::FindDataPath();
            // Any result must lie under the program's own folder, since the remembered one was
            // passed over.
            EXPECT_TRUE(found.startsWith(QDir::cleanPath(program) + "/")) << found.toStdString();
        } catch (const host::Error& e) {
            const QString d = e.description();
            EXPECT_TRUE(d.startsWith("(104) Base de contenu introuvable. Dossiers cherchés : "))
                << d.toStdString();
            EXPECT_TRUE(d.contains(QDir::cleanPath(program + "/data"))) << d.toStdString();
            EXPECT_EQ(d.contains(other.path() + "/absent"), !remembered.startsWith("relatif"))
                << d.toStdString();
        }
    }
    // A relative folder is refused even where it would hold a base.
    const QString current = QDir::currentPath();
    // The current folder becomes the parent of the base, so the bare folder name would resolve to
    // a real base relative to it.
    ASSERT_TRUE(QDir::setCurrent(other.path() + "/.."));
    rememberDataPath(QFileInfo(other.path()).fileName());
    // Both another folder and a throw are accepted; only returning the relative folder's base
    // fails the test.
    try {
        EXPECT_NE(ContentBase::FindDataPath(), other.path() + "/");
    } catch (const host::Error&) {
    }
    // Restores the current folder and clears the setting, which persists in the user's settings
    // file beyond this test.
    QDir::setCurrent(current);
    rememberDataPath(QString());
}

// A folder named in TALMORA_DATA is the only place looked at: without a readable base
// there, 104 naming it, even when a remembered folder holds one.
TEST(Opening, NamedDataFolderWithoutABaseGives104NamingIt) {
    // The remembered folder holds a valid base, so each case shows that a named TALMORA_DATA
    // folder is never followed by the fallbacks.
    QTemporaryDir remembered;
    build(remembered.path());
    rememberDataPath(remembered.path());
    struct Case {
        const char* what;
        std::function<void(const QString& dir)> make;
        const char* named; // the folder named, relative to the test's folder
    } cases[] = {
        {"missing folder", [](const QString&) {}, "absent"},
        {"empty folder", [](const QString& d) { QDir().mkpath(d + "/vide"); }, "vide"},
        {"talmora.db is a FIFO",
         [](const QString& d) {
             // A FIFO named talmora.db blocks any reader that opens it until a writer appears. The
             // watchdog on that path must not have fired by the end of the case.
             QDir().mkpath(d + "/tube");
             ASSERT_TRUE(testing_support::makeFifo(d + "/tube/talmora.db"));
         },
         "tube"},
        {"talmora.db is a folder",
         [](const QString& d) { QDir().mkpath(d + "/dossier/talmora.db"); }, "dossier"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        c.make(dir.path());
        // For "missing folder", the subfolder "absent" is never created.
        const QString folder = dir.path() + "/" + c.named;
        qputenv("TALMORA_DATA", folder.toUtf8());
        testing_support::FifoWatchdog watchdog({folder + "/talmora.db"});
        try {
            ContentBase base;
            FAIL() << "opened " << base.DataPath().toStdString();
        } catch (const host::Error& e) {
            // The description must be exact, ending with the folder as it was given in
            // TALMORA_DATA.
            EXPECT_EQ(e.code(), code::BaseUnusable);
            EXPECT_EQ(e.description(),
                      QString::fromUtf8("(104) Base de contenu introuvable dans le dossier "
                                        "TALMORA_DATA : ") +
                          folder);
        }
        EXPECT_FALSE(watchdog.fired());
    }
    // Clears both sources so later tests start from the plain search.
    qunsetenv("TALMORA_DATA");
    rememberDataPath(QString());
}

// Opens a freshly built base and replaces its clock with m_now, so tests move time by hand. The
// step sizes match the 2 s window in the test names, which read them as milliseconds.
class Relocation : public ::testing::Test {
protected:
    void SetUp() override {
        build(m_dir.path());
        m_base = std::make_unique<ContentBase>(m_dir.path());
        m_base->SetClock([this] { return m_now; });
    }
    QTemporaryDir m_dir;
    std::unique_ptr<ContentBase> m_base;
    qint64 m_now = 1000000;
};

// A false return means the data was found and path now holds the title's file; true means give up.
TEST_F(Relocation, PresentTitleIsGivenBackAndTheSameRequestGivesUpWithin2s) {
    const QString title = m_dir.filePath("talmora.db");
    QString path = "";
    // An empty incoming path still gets the present title's path written back.
    EXPECT_FALSE(m_base->LocateDocumentData(Volcano, path));
    EXPECT_EQ(path, title);
    // The viewer took the path and failed again at once: give up, so it is reported once.
    m_now += 500;
    // 500 later, with the same document and the path just handed back, the request counts as a
    // repeat and is given up.
    EXPECT_TRUE(m_base->LocateDocumentData(Volcano, path));
    // Another document, or later: located again.
    m_now += 100;
    // Eruption differs from the last document, so it is located even 100 after.
    EXPECT_FALSE(m_base->LocateDocumentData(Eruption, path));
    m_now += 2500;
    // 2500 after the previous Eruption request is outside the window, so the same request is
    // located again.
    EXPECT_FALSE(m_base->LocateDocumentData(Eruption, path));
    // A different incoming path is not "the same request".
    m_now += 100;
    path = "/elsewhere/talmora.db";
    // The incoming path differs from the one handed back, so the request is new; path is
    // overwritten with the title's file.
    EXPECT_FALSE(m_base->LocateTitleData(-1, path));
    EXPECT_EQ(path, title);
    m_now += 100;
    // 100 later, the same request with the path just handed back is given up.
    EXPECT_TRUE(m_base->LocateTitleData(-1, path));
}

// The title is removed, so locating must ask for the disc. The handler answers first with a folder
// without a base, then with a moved copy.
TEST_F(Relocation, MissingTitleAsksForTheDiscAndAdoptsTheChosenFolder) {
    QTemporaryDir moved;
    build(moved.path());
    QFile::remove(m_dir.filePath("talmora.db"));

    QStringList offered;
    int asks = 0;
    // A direct connection runs the handler inside the emit, so its writes through the path and
    // cancel references reach the caller.
    QObject::connect(
        m_base.get(), &ContentBase::AskForCD, m_base.get(),
        [&](qint16 disc, QString& path, bool& cancel) {
            EXPECT_EQ(disc, 1);
            offered << path;
            ++asks;
            cancel = false;
            // The first offer has no base and is rejected, which leads to a second AskForCD; the
            // second offer is the moved base.
            path = asks == 1 ? m_dir.path() + "/nothing-here" : moved.path();
        },
        Qt::DirectConnection);
    QString path = m_dir.filePath("talmora.db");
    EXPECT_FALSE(m_base->LocateDocumentData(Volcano, path));
    EXPECT_EQ(asks, 2); // the first folder held no base: asked again
    // The first offer is the current data folder, with its trailing slash.
    EXPECT_EQ(offered.value(0), m_dir.path() + "/");
    EXPECT_EQ(path, moved.filePath("talmora.db"));
    EXPECT_EQ(m_base->DataPath(), moved.path() + "/");
    // After the folder is adopted, documents are read from the moved base.
    EXPECT_EQ(m_base->GetDocument(Volcano)->Title(), "Volcan");
    // Remembered for the next run, in the file already.
    QSettings user(QSettings::IniFormat, QSettings::UserScope, "Talmora", "CD-Talmora");
    // The adopted folder is already in the settings file when the call returns.
    EXPECT_EQ(user.value("DataPath").toString(), moved.path() + "/");
}

// The handle is taken before the file is removed, and its title is still read after all the failed
// relocations.
TEST_F(Relocation, CancelRefusalsAndNoHandlerGiveUp) {
    auto doc = m_base->GetDocument(Volcano); // a handle taken before the data went away
    QFile::remove(m_dir.filePath("talmora.db"));
    QString path = "x";
    // With no handler connected, the request gives up at once.
    EXPECT_TRUE(m_base->LocateTitleData(-2, path)); // nobody to ask

    int asks = 0;
    bool cancel = true;
    QObject::connect(
        m_base.get(), &ContentBase::AskForCD, m_base.get(),
        [&](qint16, QString& p, bool& c) {
            ++asks;
            c = cancel;
            p = m_dir.path() + "/still-nothing";
        },
        Qt::DirectConnection);
    // A handler that cancels ends the request after a single ask.
    EXPECT_TRUE(m_base->LocateTitleData(-2, path));
    EXPECT_EQ(asks, 1);
    // A handler that keeps offering a folder without a base: bounded.
    cancel = false;
    asks = 0;
    EXPECT_TRUE(m_base->LocateDocumentData(Volcano, path));
    // A handler that never cancels but never offers a base is asked ten times, then the request
    // gives up.
    EXPECT_EQ(asks, 10);
    EXPECT_EQ(doc->Title(), "Volcan"); // handles stay valid
}

// The foreign folder holds an SQLite file with only a table t.
TEST_F(Relocation, ARefusedFolderLeavesTheOpenDataInUse) {
    QTemporaryDir foreign;
    execOn(foreign.filePath("talmora.db"), "CREATE TABLE t(x);");
    const QString title = m_dir.filePath("talmora.db");
    QFile::rename(title, title + ".away");
    int asks = 0;
    QObject::connect(
        m_base.get(), &ContentBase::AskForCD, m_base.get(),
        [&](qint16, QString& p, bool& c) {
            // ++asks > 1 is false on the first call, which offers the foreign folder, and true on
            // the second, which cancels; two asks in all.
            c = ++asks > 1;
            p = foreign.path();
        },
        Qt::DirectConnection);
    QString path;
    EXPECT_TRUE(m_base->LocateDocumentData(Volcano, path));
    EXPECT_EQ(asks, 2);
    // The refused folder is not adopted; DataPath still names the original folder.
    EXPECT_EQ(m_base->DataPath(), m_dir.path() + "/");
    QFile::rename(title + ".away", title);
    // Once the file is back under its name, reads through the original data work again.
    EXPECT_EQ(m_base->GetDocument(Eruption)->Title(), QString::fromUtf8("Éruption"));
}

namespace outside {
// gtest finds PrintTo by argument-dependent lookup, so it must sit in TextRange's namespace to
// print ranges in failure messages.
inline void PrintTo(const TextRange& r, std::ostream* os) {
    *os << "(" << r.start << ", " << r.length << ")";
}
} // namespace outside

namespace {

// A viewer pane as the text engine provides it, recording what the hit set asks.
struct Pane : QObject, HitPane {
    // A negative doc means no topic is shown: shownTopic returns false while doc < 0.
    qint32 doc = -1;
    int kind = 0;
    bool title = true;
    QVector<TextRange> painted;
    // -2 is never passed by showHits in these tests, so it marks that showHits was never called.
    int current = -2;
    QVector<TextRange> scrolled;
    // The QObject side of this same object is returned.
    QObject* hitPaneObject() override { return this; }
    bool hasTitle() const override { return title; }
    bool shownTopic(qint32& d, int& k) const override {
        d = doc;
        k = kind;
        return doc >= 0;
    }
    // Keeps only the last painted set and current index; an empty set is painted when the hits are
    // hidden.
    void showHits(const QVector<TextRange>& hits, int c) override {
        painted = hits;
        current = c;
    }
    // Every scroll is appended, so back() is the latest.
    void scrollToHit(const TextRange& hit) override { scrolled.append(hit); }
};

} // namespace

TEST(HitSets, CountMoveAndEndsFollowTheShownTopic) {
    QTemporaryDir dir;
    build(dir.path());
    ContentBase base(dir.path());
    Pane pane;
    auto search = base.GetSearchObject(&pane);
    // No hit set exists before a search.
    EXPECT_EQ(search->Hilites(), nullptr);
    search->Search("volcan*", "E;");
    auto hits = search->Hilites();
    ASSERT_TRUE(hits);
    // Count follows the topic the pane reports at each call; doc is -1 here, so there are no hits.
    EXPECT_EQ(hits->Count(), 0); // nothing shown yet
    EXPECT_TRUE(hits->AtFirst());
    EXPECT_TRUE(hits->AtLast());

    // Only the pane changes; the next Count reads the new shown topic.
    pane.doc = Volcano;
    // "Le volcan est une montagne qui gronde.\nUn VOLCAN endormi, des volcans actifs :
    // l'éruption du volcan."
    const auto topic = base.Topics()->GetTopic(Volcano, 0);
    ASSERT_TRUE(topic);
    ASSERT_EQ(hits->Count(), 4);
    const QString& plain = topic->plain;
    // "volcan*" matches four words in the plain text: "volcan" (6), "VOLCAN" (6), "volcans" (7,
    // the whole word), and the last "volcan" (6). indexOf is case-sensitive, so the first entry is
    // the lowercase word.
    const QVector<TextRange> expected = {{static_cast<int>(plain.indexOf("volcan")), 6},
                                         {static_cast<int>(plain.indexOf("VOLCAN")), 6},
                                         {static_cast<int>(plain.indexOf("volcans")), 7},
                                         {static_cast<int>(plain.lastIndexOf("volcan")), 6}};
    EXPECT_EQ(hits->HitsIn(Volcano, 0), expected);
    // Before any move the position is -1. AtFirst holds and AtLast does not with four hits.
    EXPECT_EQ(hits->Position(), -1);
    EXPECT_TRUE(hits->AtFirst());
    EXPECT_FALSE(hits->AtLast());

    hits->SetVisible(true);
    EXPECT_EQ(pane.painted, expected);
    EXPECT_EQ(pane.current, -1);
    // Moving from -1 goes to hit 0, scrolls the pane to it and repaints with current 0.
    hits->Move(+1);
    EXPECT_EQ(hits->Position(), 0);
    EXPECT_EQ(pane.scrolled.back(), expected[0]);
    EXPECT_EQ(pane.current, 0);
    // Six moves from 0 would pass the end; the position stops at 3.
    for (int i = 0; i < 6; ++i)
        hits->Move(+1);
    EXPECT_EQ(hits->Position(), 3); // no wrap
    EXPECT_TRUE(hits->AtLast());
    EXPECT_FALSE(hits->AtFirst());
    hits->Move(-1);
    EXPECT_EQ(hits->Position(), 2);
    hits->SetPosition(0);
    EXPECT_EQ(hits->Position(), 0);
    EXPECT_TRUE(hits->AtFirst());
    hits->SetVisible(false);
    EXPECT_TRUE(pane.painted.isEmpty());

    // Another topic: position back to -1; a document out of scope: no hits.
    pane.kind = 1;
    EXPECT_EQ(hits->Count(), 1);
    EXPECT_EQ(hits->Position(), -1);
    pane.doc = Artwork; // type 11: filtered out by "E;"
    pane.kind = 0;
    EXPECT_EQ(hits->Count(), 0);
    pane.doc = Volcano;
    // The topic changed from Artwork back to Volcano before this move; after Refresh the position
    // reads -1.
    hits->Move(1);
    hits->Refresh();
    EXPECT_EQ(hits->Position(), -1);
}

TEST(HitSets, APaneThatIsGoneCountsNothing) {
    QTemporaryDir dir;
    build(dir.path());
    ContentBase base(dir.path());
    // The hit set outlives the pane declared in the block below.
    std::shared_ptr<HiliteSet> hits;
    {
        Pane pane;
        pane.doc = Volcano;
        hits = base.GetDocument(KwVolcano)->Links()->Hits(&pane, "\"montagne qui gronde\"");
        EXPECT_EQ(hits->Count(), 1);
        const QString plain = base.Topics()->GetTopic(Volcano, 0)->plain;
        // "montagne qui gronde" is 8+1+3+1+6 = 19 characters, found as one range for the phrase.
        EXPECT_EQ(hits->HitsIn(Volcano, 0),
                  QVector<TextRange>({{static_cast<int>(plain.indexOf("montagne")), 19}}));
    }
    // With the pane destroyed, the set counts nothing. SetVisible and Move do not fail, and AtLast
    // holds with no hits.
    EXPECT_EQ(hits->Count(), 0);
    hits->SetVisible(true);
    hits->Move(1);
    EXPECT_TRUE(hits->AtLast());
    // A pane without a title cannot search.
    Pane noTitle;
    noTitle.title = false;
    // GetSearchObject on a pane whose hasTitle() is false throws NoTitleInPane.
    EXPECT_EQ(codeOf([&] { base.GetSearchObject(&noTitle); }), code::NoTitleInPane);
}

TEST(Topics, AnchorsAndAddressesForTheTextEngine) {
    QTemporaryDir dir;
    build(dir.path());
    // The store is opened on the file directly, without a ContentBase.
    auto store = TopicStore::Open(dir.filePath("talmora.db"));
    EXPECT_EQ(store->Path(), dir.filePath("talmora.db"));
    const auto text = store->GetTopic(Volcano, 0);
    ASSERT_TRUE(text);
    EXPECT_EQ(text->heading, "<h1>Volcan</h1>");
    EXPECT_TRUE(text->body.startsWith("<p>Le volcan"));
    // The plain text comes from the body only; the heading is not part of it.
    EXPECT_EQ(text->plain, plainTextOfHtml(text->body));
    // Volcano has no topic of the kind part 2 selects.
    EXPECT_FALSE(store->GetTopic(Volcano, 2));

    struct Case {
        qint32 doc;
        int part;
        qint32 address;
    } cases[] = {
        {Volcano, 0, 0},                  // start of the text, implicit
        {Volcano, 1, 40},                 // section 1
        {Volcano, 2, -1},                 // no such anchor
        {Volcano, 0x100, 1 << 28},        // start of the summary
        {Volcano, 0x101, (1 << 28) | 12}, // summary entry of section 1
        {Volcano, 0x400, -1},             // no notes topic
        {Eruption, 0x100, -1},            // no summary
        {999, 0, -1},                     // no document
        {Volcano, 5000, -1},              // not a part
    };
    // Address gives -1 for a missing anchor, document, topic or part.
    for (const auto& c : cases)
        EXPECT_EQ(store->Address(c.doc, c.part), c.address) << c.doc << " " << c.part;
    // The mapping is fixed by these values: 0x1FF gives kind 1, 0x4A0 gives kind 2, and both 0x2FF
    // and 0x800 give 0.
    EXPECT_EQ(TopicStore::TopicKindOfPart(0x2FF), 0);
    EXPECT_EQ(TopicStore::TopicKindOfPart(0x1FF), 1);
    EXPECT_EQ(TopicStore::TopicKindOfPart(0x4A0), 2);
    EXPECT_EQ(TopicStore::TopicKindOfPart(0x800), 0);
    // The text topic of Volcano has one anchor, section 1; the summary's anchors belong to another
    // topic.
    const auto anchors = store->Anchors(Volcano, 0);
    ASSERT_EQ(anchors.size(), 1);
    EXPECT_EQ(anchors[0].part, 1);
    QString title;
    int type = -1;
    // DocumentInfo returns false for a document the base lacks.
    EXPECT_TRUE(store->DocumentInfo(Volcano, title, type));
    EXPECT_EQ(type, 17);
    EXPECT_FALSE(store->DocumentInfo(999, title, type));

    // A title that is not a content base: viewer code 2002.
    QTemporaryDir other;
    // A text file and a missing file both give NotATitle.
    writeFile(other.filePath("x.db"), "pas une base");
    EXPECT_EQ(codeOf([&] { TopicStore::Open(other.filePath("x.db")); }), code::NotATitle);
    EXPECT_EQ(codeOf([&] { TopicStore::Open(other.filePath("absent.db")); }), code::NotATitle);
}
