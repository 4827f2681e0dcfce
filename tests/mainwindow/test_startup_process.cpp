// The built reader, run as a person would start it: its own process, no screen, its own
// home and settings folders.
#include <QDir>
#include <QFile>
#include <QFileDevice>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Every folder the reader writes in under home. The runtime folder must be private (0700):
// Qt refuses any other and falls back to the user's own, where the lock of a reader the
// developer has open would end the reader under test at once with status 0.
QProcessEnvironment privateEnvironment(const QTemporaryDir& home, const QString& data) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("HOME"), home.path());
    for (const char* xdg : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME",
                            "XDG_RUNTIME_DIR"}) {
        const QString folder = home.filePath(QString::fromLatin1(xdg).toLower());
        QDir().mkpath(folder);
        QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                          QFileDevice::ExeOwner);
        env.insert(QString::fromLatin1(xdg), folder);
    }
    env.insert(QStringLiteral("XDG_CONFIG_DIRS"), home.filePath("xdg_config_dirs"));
    env.insert(QStringLiteral("TALMORA_DATA"), data);
    env.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
    return env;
}

QString runtimeFolder(const QTemporaryDir& home) {
    return home.filePath(QStringLiteral("xdg_runtime_dir"));
}

// What Qt says when it turns away a runtime folder for another.
bool saysRuntimeFolderRefused(const QString& err) {
    return err.contains(QStringLiteral("runtime directory"), Qt::CaseInsensitive);
}

} // namespace

TEST(ReaderProcess, NamedDataFolderWithoutABaseEndsWithTheLoadingErrorAndStatus1) {
    const QString binary = QStringLiteral(TALMORA_BINARY_DIR "/talmora");
    if (!QFile::exists(binary))
        GTEST_SKIP() << "the reader is not built";
    QTemporaryDir home, empty;
    QProcess reader;
    reader.setProcessEnvironment(privateEnvironment(home, empty.path()));
    reader.start(binary, {});
    ASSERT_TRUE(reader.waitForStarted(10000));
    // The build's sample base opened in its place would keep the reader running.
    if (!reader.waitForFinished(120000)) {
        reader.kill();
        reader.waitForFinished(5000);
        FAIL() << "the reader did not end: " << reader.readAllStandardError().toStdString();
    }
    const QString err = QString::fromUtf8(reader.readAllStandardError());
    EXPECT_FALSE(saysRuntimeFolderRefused(err)) << err.toStdString();
    EXPECT_EQ(reader.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(reader.exitCode(), 1) << err.toStdString();
    EXPECT_TRUE(err.contains(
        QString::fromUtf8(
            "Erreur lors du chargement : (104) Base de contenu introuvable dans le dossier "
            "TALMORA_DATA : ") +
        empty.path()))
        << err.toStdString();
}

// The reader under test keeps its lock in its own runtime folder: a reader the developer
// has open elsewhere never makes it quit.
TEST(ReaderProcess, TakesItsLockInItsOwnRuntimeFolder) {
    const QString binary = QStringLiteral(TALMORA_BINARY_DIR "/talmora");
    if (!QFile::exists(binary))
        GTEST_SKIP() << "the reader is not built";
    QTemporaryDir home;
    QProcess reader;
    reader.setProcessEnvironment(
        privateEnvironment(home, QStringLiteral(TALMORA_BINARY_DIR "/sample/")));
    reader.start(binary, {});
    ASSERT_TRUE(reader.waitForStarted(10000));
    const QString lock = QDir(runtimeFolder(home)).filePath(QStringLiteral("talmora.lock"));
    for (int i = 0; i < 2400 && !QFile::exists(lock) && reader.state() == QProcess::Running; ++i)
        QTest::qWait(50);
    const bool locked = QFile::exists(lock);
    const bool running = reader.state() == QProcess::Running;
    reader.terminate();
    if (!reader.waitForFinished(10000)) {
        reader.kill();
        reader.waitForFinished(5000);
    }
    const QString err = QString::fromUtf8(reader.readAllStandardError());
    EXPECT_TRUE(locked) << err.toStdString();
    EXPECT_TRUE(running) << "status " << reader.exitCode() << ": " << err.toStdString();
    EXPECT_FALSE(saysRuntimeFolderRefused(err)) << err.toStdString();
}
