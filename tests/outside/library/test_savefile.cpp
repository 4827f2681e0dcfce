// A file is replaced only by a complete new one: every failure leaves the old file as it was.
#include "outside/library/savefile.h"
#include "support/testing.h"

#include <QDir>
#include <QFile>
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
