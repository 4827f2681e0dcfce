// A file is replaced only by a complete new one: every failure leaves the old file as it was.
#include "outside/library/savefile.h"
#include "support/testing.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <optional>

namespace {

QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<absent>");
}

struct SaveCase {
    const char* name;
    const char* relPath;                   // under the temporary folder; "" for an empty path
    std::optional<unsigned long long> cap; // a file size limit during the save
    bool saved;
};

class SaveWhole : public ::testing::TestWithParam<SaveCase> {};

TEST_P(SaveWhole, ReplacesTheOldFileOnlyWhenEveryStepWorked) {
    const SaveCase& c = GetParam();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString old = dir.filePath(QStringLiteral("dossier.txt"));
    {
        QFile f(old);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("ancien contenu");
    }
    const QString path = *c.relPath ? dir.filePath(QString::fromUtf8(c.relPath)) : QString();
    const QByteArray bytes(64 * 1024, 'x');
    bool saved = false;
    {
        std::optional<testing_support::FileSizeLimit> limit;
        if (c.cap)
            limit.emplace(*c.cap);
        saved = outside::saveWhole(path, bytes);
    }
    EXPECT_EQ(saved, c.saved);
    if (c.saved)
        EXPECT_EQ(readAll(path), bytes);
    else
        EXPECT_EQ(readAll(old), QByteArray("ancien contenu"));
    // No temporary file is left beside it.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), c.saved && path != old ? 2 : 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, SaveWhole,
                         ::testing::Values(SaveCase{"Whole", "dossier.txt", std::nullopt, true},
                                           SaveCase{"CutBySizeLimit", "dossier.txt", 4096, false},
                                           SaveCase{"EmptyPath", "", std::nullopt, false},
                                           SaveCase{"MissingFolder", "absent/dossier.txt",
                                                    std::nullopt, false}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace

// A save never replaces what is not a regular file: a FIFO, a folder or a link that leads
// to anything but a regular file is refused and left as it was; a link to a regular file
// is written through, and stays a link.
TEST(SaveWholeTarget, SpecialFilesAreRefusedAndLinksWrittenThrough) {
    QTemporaryDir dir;
    const QString regular = dir.filePath("vrai.txt");
    {
        QFile f(regular);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("ancien");
    }
    const QString fifo = dir.filePath("tube");
    ASSERT_TRUE(testing_support::makeFifo(fifo));
    const QString folder = dir.filePath("dossier");
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_TRUE(QFile::link(regular, dir.filePath("lien")));
    ASSERT_TRUE(QFile::link(fifo, dir.filePath("lien-tube")));
    ASSERT_TRUE(QFile::link(dir.filePath("absent"), dir.filePath("lien-mort")));
    ASSERT_TRUE(QFile::link(folder, dir.filePath("lien-dossier")));
    for (const char* name : {"tube", "dossier", "lien-tube", "lien-mort", "lien-dossier"}) {
        SCOPED_TRACE(name);
        const QString path = dir.filePath(name);
        const QFileInfo before(path);
        testing_support::FifoWatchdog watchdog({fifo}, 10000);
        EXPECT_FALSE(outside::saveWhole(path, "nouveau"));
        EXPECT_FALSE(watchdog.fired());
        const QFileInfo after(path);
        EXPECT_EQ(after.isSymLink(), before.isSymLink());
        EXPECT_EQ(after.isDir(), before.isDir());
        EXPECT_FALSE(after.isFile() && !after.isSymLink());
    }
    EXPECT_FALSE(QFile::exists(dir.filePath("absent")));
    ASSERT_TRUE(outside::saveWhole(dir.filePath("lien"), "nouveau"));
    EXPECT_TRUE(QFileInfo(dir.filePath("lien")).isSymLink());
    QFile f(regular);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("nouveau"));
}
