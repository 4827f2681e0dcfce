// What the content base and the settings name, read with care: folders named by the base
// stay under the data folder, a file that is not a regular file is never waited on, and
// a base that cannot be read says why, in French.
#include "smallbase.h"

#include "../test_textengine_base.h"
#include "outside/library/library.h"
#include "outside/library/regularfile.h"
#include "outside/library/settingsfile.h"
#include "outside/textengine/markup.h"
#include "outside/textengine/medview.h"
#include "support/testing.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QUrl>
#include <gtest/gtest.h>

#include <cstdio>
#include <grp.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace outside;
using namespace smallbase;
using testing_support::FifoWatchdog;
using testing_support::makeFifo;
using textengine_test::imageNames;

namespace {

// Runs one bound statement on a base file, as another program writing it might.
void setText(const QString& db, const char* sql, const QString& value) {
    // Opens the base read-write with a fresh connection of its own, so the change lands in the
    // file itself and any reader opened afterwards sees it.
    sqlite3* h = nullptr;
    ASSERT_EQ(sqlite3_open(db.toUtf8().constData(), &h), SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(h, sql, -1, &st, nullptr), SQLITE_OK);
    const QByteArray utf8 = value.toUtf8();
    // SQLITE_TRANSIENT makes SQLite take its own copy of the bytes. The explicit length binds
    // exactly the UTF-8 bytes of the value, which may be empty.
    sqlite3_bind_text(st, 1, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
    // An UPDATE yields no rows, so a completed statement reports SQLITE_DONE rather than
    // SQLITE_ROW.
    EXPECT_EQ(sqlite3_step(st), SQLITE_DONE);
    sqlite3_finalize(st);
    sqlite3_close(h);
}

// Creates the parent folders first, because QImage::save does not make them. Each test gives its
// pictures distinct sizes so that the width read back shows which file was actually opened.
void savePicture(const QString& path, QSize size) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QImage img(size, QImage::Format_RGB32);
    img.fill(Qt::green);
    ASSERT_TRUE(img.save(path));
}

// Warnings logged while it lives.
class WarningLog {
public:
    // Keeps the previous handler and restores it on destruction. The lines live in a
    // function-local static because a Qt message handler is a plain function with no object to
    // hold them.
    WarningLog() { m_previous = qInstallMessageHandler(&WarningLog::handle); }
    // Clears the shared list so that the next WarningLog starts empty and one case never sees
    // another's warnings.
    ~WarningLog() {
        qInstallMessageHandler(m_previous);
        lines().clear();
    }
    static QStringList& lines() {
        static QStringList l;
        return l;
    }

private:
    // Only warnings are recorded. Other message types are dropped here and are not passed on to
    // the previous handler.
    static void handle(QtMsgType type, const QMessageLogContext&, const QString& text) {
        if (type == QtWarningMsg)
            lines() << text;
    }
    QtMessageHandler m_previous = nullptr;
};

} // namespace

// The secret picture is 7 wide and the one inside the data is 9 wide. A refused case must yield no
// picture at all, never the 7-wide one. "../../data/../secret" passes back through the data folder
// but still resolves outside it.
TEST(Confinement, DiscFolderOfTheBaseLeavingTheDataGives103) {
    QTemporaryDir root;
    const QString data = root.filePath("data");
    const QString secret = root.filePath("secret");
    savePicture(secret + "/img/oeuvre.png", QSize(7, 7));
    savePicture(data + "/media/sous/disque/img/oeuvre.png", QSize(9, 9));
    struct Case {
        QString subdir;
        int pictureWidth; // 0: refused (103, no picture)
    } cases[] = {
        {"../../secret", 0},         {secret, 0},   {"disc1/../../../secret", 0},
        {"../../data/../secret", 0}, {"disc1", 30}, {"sous/disque", 9},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.subdir.toStdString());
        // The data is rebuilt for every case, so the previous case's subdir update cannot carry
        // over into this one.
        QDir(data).removeRecursively();
        build(data);
        // Saved again after the rebuild, because removeRecursively deleted it along with the rest
        // of the data.
        savePicture(data + "/media/sous/disque/img/oeuvre.png", QSize(9, 9));
        // Only disc 1 is repointed. The artwork's thumbnail (role 6) lives on that disc.
        setText(data + "/talmora.db", "UPDATE disc SET subdir = ?1 WHERE number = 1", c.subdir);
        ContentBase base(data);
        const auto thumbnail = base.GetDocument(Artwork)->Media(6);
        ASSERT_TRUE(thumbnail);
        const auto picture = thumbnail->Picture();
        if (c.pictureWidth == 0) {
            // For a refused folder, both the item's path and the disc root throw InvalidArgument;
            // the refusal is not only a failure to load.
            EXPECT_EQ(codeOf([&] { thumbnail->FilePath(); }), code::InvalidArgument);
            EXPECT_EQ(codeOf([&] { base.DiscRoot(1); }), code::InvalidArgument);
            EXPECT_FALSE(picture);
        } else {
            EXPECT_EQ(thumbnail->FilePath(), data + "/media/" + c.subdir + "/img/oeuvre.png");
            ASSERT_TRUE(picture);
            EXPECT_EQ(picture->image.width(), c.pictureWidth);
        }
    }
}

// The trailing slash on an accepted folder is part of the expected setting: "" gives the data
// folder itself followed by "/".
TEST(Confinement, DictionaryFolderOfTheBaseLeavingTheDataIsRefusedWith103) {
    QTemporaryDir dir;
    build(dir.path());
    // Removing the machine's own Index leaves the base's dico_folder as the only source of the
    // value.
    if (auto machine = openSettings(kMachineRoot))
        machine->remove("Index"); // the default from the base is what is looked at
    struct Case {
        QString folder;
        QString index; // "" = refused
    } cases[] = {
        {"../../etc", ""},         {"/etc/", ""},
        {"dico/../../../etc", ""}, {"dico", dir.path() + "/dico/"},
        {"", dir.path() + "/"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder.toStdString());
        setText(dir.filePath("talmora.db"), "UPDATE meta SET value = ?1 WHERE key = 'dico_folder'",
                c.folder);
        ContentBase base(dir.path());
        // Created after the base is opened, so it records only the warnings raised while the
        // setting is looked up.
        WarningLog log;
        EXPECT_EQ(base.GetSetting(kMachineRoot, "Index"), c.index);
        const bool told = WarningLog::lines().join('\n').contains("(103) Dossier hors des données "
                                                                  "(dictionnaire)");
        // A refused folder must be both reported as empty and warned about; an accepted one must
        // log no such warning.
        EXPECT_EQ(told, c.index.isEmpty()) << WarningLog::lines().join('\n').toStdString();
    }
}

// The topic names pictures by disc number. Disc 2 resolves under the data folder. Disc 3 is
// redirected after the base is written, which is the only way to get an escaping folder into it.
TEST(Confinement, TopicPictureIsReadFromItsDiscFolder) {
    QTemporaryDir root;
    const QString data = root.filePath("data");
    {
        BaseWriter w(data + "/talmora.db");
        w.addDisc(2, "Disque 2", "images2");
        w.addDisc(3, "Disque 3", "disc3");
        w.addDocument(DocumentRecord::of(10, 17, "Carte"));
        w.addTopic(10, TopicKind::Text, QString(),
                   "<p>Sur le disque : <img src=\"media:2/carte.png\"></p>"
                   "<p>Ailleurs : <img src=\"media:3/carte.png\"></p>");
        w.finish();
    }
    savePicture(data + "/media/images2/carte.png", QSize(5, 4));
    // Disc 3 is re-pointed outside the data by the base: its picture is never read.
    setText(data + "/talmora.db", "UPDATE disc SET subdir = ?1 WHERE number = 3", "../../secret");
    // A 6×6 picture does exist at the escaping place, so the expected 1×1 blank proves it was
    // never read.
    savePicture(root.filePath("secret/carte.png"), QSize(6, 6));

    Medview view;
    view.resize(400, 300);
    view.show();
    view.setTitlePath(data + "/talmora.db");
    view.ShowContext("0x0000A000");
    QTextDocument* doc = view.ScrollingPane()->document();
    const QStringList names = imageNames(*doc);
    ASSERT_EQ(names.size(), 2);
    auto sizeOf = [doc](const QString& name) {
        return doc->resource(QTextDocument::ImageResource, QUrl(name)).value<QImage>().size();
    };
    EXPECT_EQ(sizeOf(names[0]), QSize(5, 4));
    // A refused picture still takes its place in the text, as a 1×1 blank, rather than
    // disappearing; that keeps both names in the list.
    EXPECT_EQ(sizeOf(names[1]), QSize(1, 1)); // the blank picture of a refused one
}

// Symbolic links are followed: the link to the text is accepted and the link to the FIFO is
// refused. A path that runs through a regular file counts as Missing, not NotRegular.
TEST(Confinement, OnlyARegularFileIsOpened) {
    QTemporaryDir dir;
    QFile regular(dir.filePath("texte.txt"));
    ASSERT_TRUE(regular.open(QIODevice::WriteOnly));
    regular.write("bonjour");
    regular.close();
    ASSERT_TRUE(makeFifo(dir.filePath("tube")));
    QDir().mkpath(dir.filePath("dossier"));
    QFile::link(dir.filePath("tube"), dir.filePath("lien-tube"));
    QFile::link(dir.filePath("texte.txt"), dir.filePath("lien-texte"));
    FifoWatchdog watchdog({dir.filePath("tube")});
    struct Case {
        QString path;
        FileRefusal why;
    } cases[] = {
        {dir.filePath("texte.txt"), FileRefusal::None},
        {dir.filePath("lien-texte"), FileRefusal::None},
        {dir.filePath("absent"), FileRefusal::Missing},
        {dir.filePath("texte.txt/sous"), FileRefusal::Missing},
        {dir.filePath("dossier"), FileRefusal::NotRegular},
        {dir.filePath("tube"), FileRefusal::NotRegular},
        {dir.filePath("lien-tube"), FileRefusal::NotRegular},
        {"/dev/zero", FileRefusal::NotRegular},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        QFile f(c.path);
        // Starting from Failed shows that openRegularFile writes its verdict in every case,
        // including None on success.
        FileRefusal why = FileRefusal::Failed;
        EXPECT_EQ(openRegularFile(f, QIODevice::ReadOnly, &why), c.why == FileRefusal::None);
        EXPECT_EQ(why, c.why);
        if (c.why == FileRefusal::None)
            EXPECT_EQ(f.readAll(), "bonjour");
        else
            EXPECT_FALSE(f.isOpen());
        // isRegularOrAbsent accepts a missing path as well as a regular file, but refuses folders,
        // FIFOs and devices.
        EXPECT_EQ(isRegularOrAbsent(c.path),
                  c.why == FileRefusal::None || c.why == FileRefusal::Missing);
    }
    EXPECT_FALSE(watchdog.fired()) << "a FIFO was waited on";
}

// Three FIFOs stand in place of pictures: the two artwork files and one picture named by a topic.
// Any open that blocked on one of them would trip the watchdog.
TEST(Confinement, MediaPictureThatIsAFifoIsNeverWaitedOn) {
    QTemporaryDir dir;
    build(dir.path());
    const QString disc1 = dir.filePath("media/disc1/");
    const QString topicPicture = dir.filePath("media/disc1/img/figure.png");
    // The thumbnail (role 6) and the main picture (role 5) of the artwork are FIFOs.
    QFile::remove(disc1 + "img/oeuvre.png");
    ASSERT_TRUE(makeFifo(disc1 + "img/oeuvre.png"));
    ASSERT_TRUE(makeFifo(disc1 + "img/absent.png"));
    ASSERT_TRUE(makeFifo(topicPicture));
    FifoWatchdog watchdog({disc1 + "img/oeuvre.png", disc1 + "img/absent.png", topicPicture});

    ContentBase base(dir.path());
    const auto artwork = base.GetDocument(Artwork);
    for (int role : {6, 5}) {
        SCOPED_TRACE(role);
        const auto item = artwork->Media(role);
        ASSERT_TRUE(item);
        EXPECT_FALSE(item->Picture());
    }
    TopicDocument doc;
    doc.setPictureFolder(dir.path());
    // The topic picture is named through disc 1 and resolved against the picture folder, as the
    // viewer resolves it.
    doc.setHtml(sanitizeTopicMarkup("<p><img src=\"media:1/img/figure.png\"></p>"));
    const QStringList names = imageNames(doc);
    ASSERT_EQ(names.size(), 1);
    EXPECT_EQ(doc.resource(QTextDocument::ImageResource, QUrl(names[0])).value<QImage>().size(),
              QSize(1, 1));
    EXPECT_FALSE(watchdog.fired()) << "a FIFO was waited on";
}

// Both settings files are moved aside and replaced by FIFOs, so every read and write of settings
// meets a file that is not regular.
TEST(Confinement, SettingsFileThatIsAFifoIsNeverWaitedOn) {
    QTemporaryDir dir;
    build(dir.path());
    const QString user = settingsFilePath(kUserRoot);
    const QString machine = settingsFilePath(kMachineRoot);
    ASSERT_NE(user, machine);
    ASSERT_TRUE(user.startsWith(testing_support::settingsFolder())) << user.toStdString();
    // The settings of the other tests are put back afterwards.
    const QString userKept = user + ".gardé", machineKept = machine + ".gardé";
    QFile::rename(user, userKept);
    QFile::rename(machine, machineKept);
    QDir().mkpath(QFileInfo(user).absolutePath());
    QDir().mkpath(QFileInfo(machine).absolutePath());
    ASSERT_TRUE(makeFifo(user));
    ASSERT_TRUE(makeFifo(machine));
    {
        FifoWatchdog watchdog({user, machine});
        // At start: the remembered data folder is looked for in the user's settings.
        qunsetenv("TALMORA_DATA");
        try {
            ContentBase::FindDataPath();
        } catch (const host::Error&) {
            // no sample base beside the tests: the search still ended
        }
        ContentBase base(dir.path());
        // The user value is read as empty. The machine Index falls back to the base's default, so
        // reading the FIFO is treated as finding no setting.
        EXPECT_EQ(base.GetSetting(kUserRoot, "ToolTips"), "");
        EXPECT_EQ(base.GetSetting(kMachineRoot, "Index"), dir.path() + "/dico/");
        const QString refused =
            descriptionOf([&] { base.SaveSetting(kUserRoot, "ToolTips", "1"); });
        EXPECT_TRUE(refused.startsWith("(105) Réglage non enregistré")) << refused.toStdString();
        EXPECT_TRUE(refused.contains(user)) << refused.toStdString();
        EXPECT_EQ(codeOf([&] { base.SaveSetting(kMachineRoot, "Index", "/x/"); }),
                  code::ArchiveFile);
        EXPECT_FALSE(watchdog.fired()) << "a FIFO was waited on";
    }
    // The FIFOs are removed first, because QFile::rename does not replace an existing file.
    QFile::remove(user);
    QFile::remove(machine);
    QFile::rename(userKept, user);
    QFile::rename(machineKept, machine);
}

// Finds the page holding the document table's root and the page size, so that exactly that page
// can be overwritten on disk.
TEST(Confinement, DamagedPageIsReportedInFrenchOnly) {
    QTemporaryDir dir;
    build(dir.path());
    const QString db = dir.filePath("talmora.db");
    qint64 page = 0, pageSize = 0;
    {
        sqlite3* h = nullptr;
        sqlite3_open(db.toUtf8().constData(), &h);
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(h,
                           "SELECT (SELECT rootpage FROM sqlite_schema WHERE name = 'document'), "
                           "page_size FROM pragma_page_size()",
                           -1, &st, nullptr);
        ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
        page = sqlite3_column_int64(st, 0);
        pageSize = sqlite3_column_int64(st, 1);
        sqlite3_finalize(st);
        sqlite3_close(h);
    }
    // Page 1 holds the file header and schema. Requiring a later page means the file still opens
    // and only reading documents fails.
    ASSERT_GT(page, 1);
    // The base is opened before the damage, so the failure comes from a read while the reader
    // runs, not from opening the file.
    ContentBase base(dir.path());
    {
        // The documents' page is damaged while the reader runs.
        QFile f(db);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        // Pages are numbered from 1, so page N starts at byte (N - 1) × page size; for page 2 with
        // 4096-byte pages that is byte 4096.
        f.seek((page - 1) * pageSize);
        f.write(QByteArray(int(pageSize), '\x5A'));
    }
    WarningLog log;
    try {
        base.GetDocument(Volcano);
        FAIL() << "read";
    } catch (const host::Error& e) {
        EXPECT_EQ(e.code(), code::NotATitle);
        EXPECT_EQ(
            e.description(),
            QString::fromUtf8("(2002) Données du titre illisibles : le fichier est endommagé"));
    }
    // SQLite's own words are kept for the log.
    EXPECT_TRUE(WarningLog::lines().join('\n').contains("malformed"))
        << WarningLog::lines().join('\n').toStdString();
}

// Root reads every file whatever its permissions: the test then drops to an ordinary user
// in a child process, where permissions apply as they do for a reader.
TEST(Confinement, BaseTheUserMayNotReadSaysSo) {
    // The folder is made traversable and the file is given no permissions at all, so only reading
    // the file itself can be refused.
    QTemporaryDir dir;
    build(dir.path());
    const QString db = dir.filePath("talmora.db");
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(db).constData(), 0), 0);
    // Returns a result instead of asserting because it also runs in the child, whose test failures
    // would never reach the parent. On a mismatch it prints the description it actually got.
    auto check = [&]() -> bool {
        const QString d = descriptionOf([&] { ContentBase base(dir.path()); });
        const bool ok =
            d == QString::fromUtf8("(104) Base de contenu illisible : vous n'avez pas le droit "
                                   "de lire ce fichier : ") +
                     db;
        if (!ok)
            fprintf(stderr, "description : %s\n", qUtf8Printable(d));
        return ok;
    };
    if (::geteuid() != 0) {
        EXPECT_TRUE(check());
        return;
    }
    // The child drops its groups, then its group, then its user. The order matters: once setuid
    // has given up root, the group calls would no longer be allowed.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::alarm(20);
        const gid_t nogroup = 65534;
        if (::setgroups(1, &nogroup) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0)
            ::_exit(3);
        ::_exit(check() ? 0 : 1);
    }
    // The parent passes only if the child exited normally with 0. 3 means the privileges could not
    // be dropped, and 1 means the description differed.
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "child status " << status;
    EXPECT_EQ(WEXITSTATUS(status), 0);
}
