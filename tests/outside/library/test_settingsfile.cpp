// The settings files: read as QSettings reads them, once per run whatever they hold, and
// written as values are set, every line that is not ours copied as it was.
#include "outside/library/contentbase.h"
#include "outside/library/errors.h"
#include "outside/library/settingsfile.h"
#include "smallbase.h"
#include "support/testing.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <optional>

using namespace outside;

namespace {

// Values as our program stores them: accents, quotes, separators, spaces at the ends,
// a leading '@', control characters, a character outside the basic plane.
const QStringList kValues = {
    QStringLiteral("1"),
    QStringLiteral("éruption du Vésuve"),
    QStringLiteral("/home/léa/Mes archives/été 2026.qz"),
    QStringLiteral("a, b; c = d"),
    QStringLiteral("  espaces  "),
    QStringLiteral("@ByteArray(pas un tableau)"),
    QStringLiteral("guillemets \" et \\ barre"),
    QStringLiteral("ligne\nsuivante\ttab\x01"),
    QString::fromUtf8("clef 🔑"),
    QString(),
};

QString fileOfRoot(qint32 root) {
    return settingsFilePath(root);
}

QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// What QSettings writes we read, and what we write QSettings reads, value for value.
TEST(SettingsFile, ReadsAndWritesAsQSettingsDoes) {
    QTemporaryDir dir;
    const QString path = dir.filePath("r.ini");
    {
        QSettings s(path, QSettings::IniFormat);
        for (int i = 0; i < kValues.size(); ++i)
            s.setValue(QStringLiteral("Recent %1").arg(i), kValues[i]);
        s.setValue(QStringLiteral("Groupe/Clef"), QStringLiteral("dans un groupe"));
        s.setValue(QStringLiteral("Liste"), QStringList{"a", "b"});
    }
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QHash<QString, QString> read = readSettingsText(f);
    for (int i = 0; i < kValues.size(); ++i)
        EXPECT_EQ(read.value(QStringLiteral("Recent %1").arg(i)), kValues[i]) << i;
    EXPECT_EQ(read.value("Groupe/Clef"), "dans un groupe");
    EXPECT_EQ(read.value("Liste"), QSettings(path, QSettings::IniFormat).value("Liste").toString());

    QByteArray ours = "[General]\n";
    for (int i = 0; i < kValues.size(); ++i)
        ours += settingLine(QStringLiteral("Recent %1").arg(i), kValues[i]) + '\n';
    const QString oursPath = dir.filePath("o.ini");
    QFile o(oursPath);
    ASSERT_TRUE(o.open(QIODevice::WriteOnly));
    o.write(ours);
    o.close();
    QSettings back(oursPath, QSettings::IniFormat);
    for (int i = 0; i < kValues.size(); ++i)
        EXPECT_EQ(back.value(QStringLiteral("Recent %1").arg(i)).toString(), kValues[i]) << i;
}

// Junk of every kind is read without a fault and gives no value of its own.
TEST(SettingsFile, JunkReadsAsNothing) {
    const QByteArray cases[] = {
        QByteArray(),
        QByteArray("\0\0\0=\0", 5),
        "[General\nToolTips",
        "=\n==\n[]\n[\n]\n%\n%U\n%UZZZZ=1\n\\x=\\x\n",
        "ToolTips=\"non fermé\\",
        "ToolTips=\\777\\x\\xFFFFFFF\n",
        QByteArray(200000, '['),
    };
    for (const QByteArray& c : cases) {
        QBuffer b;
        b.setData(c);
        ASSERT_TRUE(b.open(QIODevice::ReadOnly));
        const auto values = readSettingsText(b);
        EXPECT_TRUE(values.value("Index").isEmpty());
    }
}

// Bytes this process has read and written through the system so far (every thread, every
// file): the work of reading and writing files, counted.
struct ProcessIo {
    qint64 read = -1, written = -1;
};
ProcessIo processIo() {
    ProcessIo io;
    QFile f(QStringLiteral("/proc/self/io"));
    if (!f.open(QIODevice::ReadOnly))
        return io;
    for (const QByteArray& line : f.readAll().split('\n')) {
        if (line.startsWith("rchar:"))
            io.read = line.mid(6).trimmed().toLongLong();
        else if (line.startsWith("wchar:"))
            io.written = line.mid(6).trimmed().toLongLong();
    }
    return io;
}

// A settings file of many megabytes (values far over the size of a setting among
// ordinary keys of other programs): the reader reads it once, asks its settings as often as
// a run does, and writes its own keys as it sets them, each burst in one write, every other
// line kept byte for byte and no long value read. Before, each access read and wrote the
// whole file again: a run over such a file took minutes.
TEST(SettingsFile, HugeFileIsReadOnceAndWrittenOncePerBurst) {
    QTemporaryDir dir;
    smallbase::build(dir.path());
    const QString path = fileOfRoot(kUserRoot);
    QFileInfo(path).absoluteDir().mkpath(".");
    QByteArray big = "[General]\nToolTips=0\nFile1=/tmp/vieux.qz\n";
    const QByteArray longValue = "Long=" + QByteArray(100 * 1024, 'x') + "\n";
    for (int i = 0; i < 60; ++i) {
        big += longValue;
        for (int k = 0; k < 500; ++k)
            big += "autre" + QByteArray::number(i * 500 + k) + "=une valeur d'un autre\n";
    }
    big += "[Autre%20groupe]\nRecent%201=pas la nôtre\n";
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(big), big.size());
    }
    ASSERT_GT(big.size(), 6 * 1024 * 1024);

    const ProcessIo ioBefore = processIo();
    ASSERT_GE(ioBefore.read, 0) << "no count of the process's reads";
    {
        ContentBase base(dir.path());
        for (int round = 0; round < 3; ++round) {
            EXPECT_EQ(base.GetSetting(kUserRoot, "ToolTips"), "0");
            EXPECT_EQ(base.GetSetting(kUserRoot, "File1"), "/tmp/vieux.qz");
            EXPECT_EQ(base.GetSetting(kUserRoot, "Long"), ""); // too long to be one of ours
            for (int n = 1; n <= 20; ++n)
                base.GetSetting(kUserRoot, QStringLiteral("Recent %1").arg(n));
        }
        // The twenty recent requests in one burst, then a switch, then the same switch again.
        QList<std::pair<QString, QString>> recent;
        for (int n = 1; n <= 20; ++n)
            recent.append({QStringLiteral("Recent %1").arg(n), QStringLiteral("mot %1").arg(n)});
        base.SaveSettings(kUserRoot, recent);
        base.SaveSetting(kUserRoot, "ToolTips", "1");
        base.SaveSetting(kUserRoot, "ToolTips", "1"); // already in the file: no write
        EXPECT_EQ(base.GetSetting(kUserRoot, "Recent 3"), "mot 3");
        // In the file before the base closes.
        QSettings stored(path, QSettings::IniFormat);
        EXPECT_EQ(stored.value("ToolTips").toString(), "1");
        EXPECT_EQ(stored.value("Recent 20").toString(), "mot 20");
    }
    // The file read a few times in all (once for each write, which copies it, and the test's
    // own checks among them) and written twice: before, every one of the eighty settings
    // asked or set read it whole, and every one set wrote it.
    const ProcessIo ioAfter = processIo();
    EXPECT_LT(ioAfter.read - ioBefore.read, 10 * big.size());
    EXPECT_LT(ioAfter.written - ioBefore.written, 3 * big.size());

    const QByteArray after = readAll(path);
    QSettings stored(path, QSettings::IniFormat);
    EXPECT_EQ(stored.value("ToolTips").toString(), "1");
    EXPECT_EQ(stored.value("Recent 20").toString(), "mot 20");
    EXPECT_EQ(stored.value("File1").toString(), "/tmp/vieux.qz");
    EXPECT_EQ(stored.value("Autre groupe/Recent 1").toString(), "pas la nôtre");
    // Every other line as it was.
    QByteArray rest = big;
    rest.replace("ToolTips=0\n", "");
    QByteArray afterRest = after;
    afterRest.replace("ToolTips=1\n", "");
    for (int n = 1; n <= 20; ++n)
        afterRest.replace(
            "Recent%20" + QByteArray::number(n) + "=mot " + QByteArray::number(n) + "\n", "");
    EXPECT_EQ(afterRest.size(), rest.size());
    EXPECT_TRUE(afterRest == rest);

    // The next run reads what the run wrote.
    ContentBase again(dir.path());
    EXPECT_EQ(again.GetSetting(kUserRoot, "Recent 7"), "mot 7");
    QFile::remove(path);
}

// Written by another program during the run: read again, and what the run sets next is
// written beside the other program's values.
TEST(SettingsFile, FileReplacedDuringTheRunIsReadAgain) {
    QTemporaryDir dir;
    smallbase::build(dir.path());
    const QString path = fileOfRoot(kUserRoot);
    QFile::remove(path);
    ContentBase base(dir.path());
    base.SaveSetting(kUserRoot, "ToolTips", "0");
    {
        QSettings other(path, QSettings::IniFormat);
        EXPECT_EQ(other.value("ToolTips").toString(), "0"); // written as it was set
        other.setValue("AutoSave", "1");
        other.setValue("ToolTips", "1");
    }
    EXPECT_EQ(base.GetSetting(kUserRoot, "AutoSave"), "1");
    EXPECT_EQ(base.GetSetting(kUserRoot, "ToolTips"), "1");
    base.SaveSetting(kUserRoot, "LargeFonts", "1");
    QSettings stored(path, QSettings::IniFormat);
    EXPECT_EQ(stored.value("AutoSave").toString(), "1");
    EXPECT_EQ(stored.value("ToolTips").toString(), "1");
    EXPECT_EQ(stored.value("LargeFonts").toString(), "1");
    QFile::remove(path);
}

// A value saved is in the file when the call returns; a file that cannot be written says so
// (105) and keeps nothing, not even for the run; a value the file holds already costs no
// write, so a folder that refuses writes refuses no value it already holds.
TEST(SettingsFile, SavedValuesAreInTheFileOrRefused) {
    QTemporaryDir dir;
    smallbase::build(dir.path());
    const QString path = fileOfRoot(kUserRoot);
    QFile::remove(path);
    ContentBase base(dir.path());
    base.SaveSettings(kUserRoot, {{"ToolTips", "0"}, {"Recent 1", "10 volcan"}});
    EXPECT_EQ(QSettings(path, QSettings::IniFormat).value("Recent 1").toString(), "10 volcan");

    enum Way { ReadOnlyFolder, FullDisc };
    for (Way way : {ReadOnlyFolder, FullDisc}) {
        SCOPED_TRACE(way == ReadOnlyFolder ? "a folder that may not be written" : "a full disc");
        {
            std::optional<testing_support::UnwritableSettingsFolder> folder;
            std::optional<testing_support::FileSizeLimit> disc;
            if (way == ReadOnlyFolder)
                folder.emplace();
            else
                disc.emplace(0);
            const QString said =
                smallbase::descriptionOf([&] { base.SaveSetting(kUserRoot, "ToolTips", "1"); });
            EXPECT_EQ(said, "(105) Réglage non enregistré : le fichier des réglages ne peut pas "
                            "être écrit : " +
                                path)
                << said.toStdString();
            EXPECT_EQ(smallbase::codeOf([&] {
                          base.SaveSettings(kUserRoot, {{"Recent 1", ""}, {"Recent 2", "x"}});
                      }),
                      outside::code::ArchiveFile);
        }
        // Nothing kept: the run reads what the file holds.
        EXPECT_EQ(base.GetSetting(kUserRoot, "ToolTips"), "0");
        EXPECT_EQ(base.GetSetting(kUserRoot, "Recent 1"), "10 volcan");
        EXPECT_EQ(base.GetSetting(kUserRoot, "Recent 2"), "");
        EXPECT_EQ(QSettings(path, QSettings::IniFormat).value("ToolTips").toString(), "0");
        EXPECT_EQ(QSettings(path, QSettings::IniFormat).value("Recent 1").toString(), "10 volcan");
    }
    {
        testing_support::FileSizeLimit full(0);
        base.SaveSetting(kUserRoot, "ToolTips", "0"); // held already: nothing to write
    }
    QFile::remove(path);
}
