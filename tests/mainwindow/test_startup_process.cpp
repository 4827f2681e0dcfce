// The built reader, run as a person would start it: its own process, no screen, its own
// home and settings folders.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(ReaderProcess, NamedDataFolderWithoutABaseEndsWithTheLoadingErrorAndStatus1) {
    const QString binary = QStringLiteral(TALMORA_BINARY_DIR "/talmora");
    if (!QFile::exists(binary))
        GTEST_SKIP() << "the reader is not built";
    QTemporaryDir home, empty;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("HOME"), home.path());
    for (const char* xdg : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME",
                            "XDG_RUNTIME_DIR"}) {
        const QString folder = home.filePath(QString::fromLatin1(xdg).toLower());
        QDir().mkpath(folder);
        env.insert(QString::fromLatin1(xdg), folder);
    }
    env.insert(QStringLiteral("XDG_CONFIG_DIRS"), home.filePath("xdg_config_dirs"));
    env.insert(QStringLiteral("TALMORA_DATA"), empty.path());
    env.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));

    QProcess reader;
    reader.setProcessEnvironment(env);
    reader.start(binary, {});
    ASSERT_TRUE(reader.waitForStarted(10000));
    // The build's sample base opened in its place would keep the reader running.
    if (!reader.waitForFinished(30000)) {
        reader.kill();
        reader.waitForFinished(5000);
        FAIL() << "the reader did not end: " << reader.readAllStandardError().toStdString();
    }
    const QString err = QString::fromUtf8(reader.readAllStandardError());
    EXPECT_EQ(reader.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(reader.exitCode(), 1) << err.toStdString();
    EXPECT_TRUE(err.contains(
        QString::fromUtf8(
            "Erreur lors du chargement : (104) Base de contenu introuvable dans le dossier "
            "TALMORA_DATA : ") +
        empty.path()))
        << err.toStdString();
}
