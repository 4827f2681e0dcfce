// Test main: one QApplication for the whole program, settings in a temporary folder.
#include "testing.h"

#include "host/fonts.h"
#include "host/services.h"
#include "host/translations.h"

#include <QApplication>
#include <QDebug>
#include <QDir>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
QTemporaryDir* g_settingsDir = nullptr;

// The file dialogs of every test that does not script its own: the real dialogs, answered
// by the test's modal runner, but never on a proposed path that is relative. Accepted as it
// stands, such a dialog names a file of the working directory, and a test writes only in its
// own temporary folder: it is answered as a cancel and named in the log.
class NoRelativePaths : public host::FileDialogs {
public:
    QString openFile(QWidget* parent, const QString& caption, const QString& folder,
                     const QString& filter) override {
        if (!QDir::isAbsolutePath(folder))
            return refuse(caption, folder);
        return FileDialogs::openFile(parent, caption, folder, filter);
    }
    QString saveFile(QWidget* parent, const QString& caption, const QString& path,
                     const QString& filter, const QString& defaultSuffix) override {
        if (!QDir::isAbsolutePath(path))
            return refuse(caption, path);
        return FileDialogs::saveFile(parent, caption, path, filter, defaultSuffix);
    }

private:
    static QString refuse(const QString& caption, const QString& path) {
        qWarning() << "boîte de fichiers sur un chemin relatif, refusée par le test :" << caption
                   << path;
        return QString();
    }
};
} // namespace

namespace testing_support {
QString settingsFolder() {
    return g_settingsDir ? g_settingsDir->path() : QString();
}
} // namespace testing_support

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The sample base the build makes, when the caller names none (ctest names it): a test
    // program run by hand finds it too.
    if (qEnvironmentVariableIsEmpty("TALMORA_SAMPLE_DB"))
        qputenv("TALMORA_SAMPLE_DB", TALMORA_BINARY_DIR "/sample/talmora.db");
    QStandardPaths::setTestModeEnabled(true);
    QTemporaryDir settingsDir;
    g_settingsDir = &settingsDir;
    QSettings::setDefaultFormat(QSettings::IniFormat);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settingsDir.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::SystemScope,
                       settingsDir.path() + "/system");
    qputenv("XDG_CONFIG_HOME", settingsDir.path().toUtf8());
    qputenv("XDG_RUNTIME_DIR", settingsDir.path().toUtf8());
    // The test mode's cache (where the filled pages go) lies under the home folder: each
    // test program gets its own, so that programs running side by side never read one
    // another's pages.
    qputenv("HOME", settingsDir.path().toUtf8());

    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Talmora-tests"));
    QApplication::setApplicationName(QStringLiteral("talmora"));
    // Sizes, dates and numbers written as the reader sees them.
    host::installFrenchFormats();
    // Captions measured in the fonts the reader draws with.
    host::installDesignFonts();
    // No test may block on a modal loop: a dialog that a test did not script is
    // answered at once with 0 (nothing chosen) and named in the log.
    host::ScriptedModalRunner unscripted([](QWidget* w) {
        qWarning() << "boîte modale non prévue par le test :" << (w ? w->objectName() : QString());
        return 0;
    });
    host::ServiceOverride<host::ModalRunner> noBlocking(unscripted);
    // No test opens the desktop's browser: pages filled or opened are only recorded.
    host::RecordingPageOpener noBrowser;
    host::ServiceOverride<host::PageOpener> noPages(noBrowser);
    NoRelativePaths noRelativePaths;
    host::ServiceOverride<host::FileDialogs> noFilesHere(noRelativePaths);
    ::testing::InitGoogleTest(&argc, argv);
    const int rc = RUN_ALL_TESTS();
    g_settingsDir = nullptr;
    return rc;
}
