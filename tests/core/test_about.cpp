// The about box: its version, its keys, its scrolling credits and the system's
// information tool.
#include "controls/tlmpicscroller.h"
#include "core/ui/frmabout.h"
#include "host/error.h"
#include "host/services.h"
#include "shownmessages.h"
#include "support/errorlog.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Settings in the given scope, in INI format, under the program's organisation and name; the tests
// clear and fill the user and machine scopes through it.
std::unique_ptr<QSettings> settings(QSettings::Scope scope) {
    return std::make_unique<QSettings>(QSettings::IniFormat, scope, QStringLiteral("Talmora"),
                                       QStringLiteral("CD-Talmora"));
}

// A file in dir, executable or not.
QString makeFile(const QTemporaryDir& dir, const QString& name, bool executable) {
    // The file holds a small shell script; only the owner's execute bit, added on request, makes
    // it executable.
    const QString path = dir.filePath(name);
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("#!/bin/sh\nexit 0\n");
    f.close();
    QFile::Permissions p = QFile::ReadOwner | QFile::WriteOwner;
    if (executable)
        p |= QFile::ExeOwner;
    f.setPermissions(p);
    return path;
}

// Each test starts and ends with both settings scopes empty. Every modal box is recorded and
// answered by boxes, and every program start is recorded by starter, so nothing real opens or
// runs.
class About : public ::testing::Test {
protected:
    void SetUp() override {
        settings(QSettings::SystemScope)->clear();
        settings(QSettings::UserScope)->clear();
    }
    void TearDown() override {
        // box is a QPointer, null once its window is deleted, so only a live box is unloaded;
        // flushing deferred deletes then destroys it before the next test.
        if (box)
            box->unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        settings(QSettings::SystemScope)->clear();
        settings(QSettings::UserScope)->clear();
    }
    // Opens a fresh about box; a test that reopens in a loop must unload and flush deletes between
    // rounds.
    frmAbout* open() {
        box = new frmAbout;
        box->load();
        box->show();
        return box;
    }
    void clickVersion() { QTest::mouseClick(box->lblVersion, Qt::LeftButton); }

    QPointer<frmAbout> box;
    core_test::ShownMessages boxes;
    host::RecordingProgramStarter starter;
    host::ServiceOverride<host::ProgramStarter> useStarter{starter};
};

} // namespace

TEST_F(About, VersionLabelShowsTheProgramsVersion) {
    EXPECT_EQ(frmAbout::versionText(3, 1, 0), QStringLiteral("3.1.0"));
    EXPECT_EQ(frmAbout::versionText(3, 10, 7), QStringLiteral("3.10.7"));
    open();
    // The build's version split on dots; a missing third part reads as 0 through QList::value,
    // just as versionText(3, 1, 0) gives 3.1.0.
    const QStringList parts = QStringLiteral(TALMORA_PROJECT_VERSION).split(QLatin1Char('.'));
    ASSERT_GE(parts.size(), 2);
    EXPECT_EQ(box->lblVersion->text(),
              frmAbout::versionText(parts.value(0).toInt(), parts.value(1).toInt(),
                                    parts.value(2).toInt()));
    // Its right edge 45 twips (3 pixels) inside the window's inner right edge.
    EXPECT_EQ(box->contentsRect().right() - box->lblVersion->geometry().right(), 3);
    EXPECT_EQ(box->windowTitle(), QStringLiteral("Au sujet de CD-Talmora"));
}

TEST_F(About, EscapeAndCtrlWCloseOtherKeysDoNot) {
    struct Case {
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        bool closes;
    };
    // Only Escape with no modifier and Ctrl+W, with or without the keypad flag, close the box;
    // added Shift or Ctrl, and other keys, leave it open.
    const Case cases[] = {
        {Qt::Key_Escape, Qt::NoModifier, true},
        {Qt::Key_W, Qt::ControlModifier, true},
        {Qt::Key_W, Qt::ControlModifier | Qt::KeypadModifier, true},
        {Qt::Key_Escape, Qt::ShiftModifier, false},
        {Qt::Key_Escape, Qt::ControlModifier, false},
        {Qt::Key_W, Qt::NoModifier, false},
        {Qt::Key_W, Qt::ControlModifier | Qt::ShiftModifier, false},
        {Qt::Key_Return, Qt::NoModifier, false},
    };
    for (const Case& c : cases) {
        open();
        QTest::keyClick(box, c.key, c.mods);
        EXPECT_EQ(!box->isLoaded(), c.closes) << c.key << " " << int(c.mods);
        // A box still open is unloaded, and all boxes are deleted here, so the next round opens a
        // new one.
        if (box->isLoaded())
            box->unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(About, CreditsScrollWhileTheBoxIsOpen) {
    open();
    tlmPicScroller* strip = box->tlmPicScroller1;
    EXPECT_TRUE(strip->Scrolling());
    EXPECT_EQ(strip->timerInterval(), 50); // 20 pixels a second
    // As wide as its picture, down to 45 twips above the inner bottom edge.
    EXPECT_EQ(strip->width(), tlmControl::pictureSizeInPixels(*strip->picture()).width());
    EXPECT_EQ(box->contentsRect().bottom() - strip->geometry().bottom(), 3);
    // One Tick moves the offset on by 15.
    const int before = strip->offset();
    strip->Tick();
    EXPECT_EQ(strip->offset(), before + 15);

    // Held through a QPointer, which turns null when the strip is deleted along with the box.
    QPointer<tlmPicScroller> alive(strip);
    box->unload();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(alive.isNull()); // its timer goes with it
}

// A tool path set only in the user's settings is ignored: nothing starts, and the system box says
// the information is unavailable, under the program's title.
TEST_F(About, WithoutTheMachinesSettingTheToolIsUnavailable) {
    QTemporaryDir dir;
    // The user's own settings never choose a program.
    auto user = settings(QSettings::UserScope);
    user->setValue(frmAbout::kSysInfoPathKey, makeFile(dir, QStringLiteral("outil"), true));
    user->sync();
    open();
    clickVersion();
    EXPECT_TRUE(starter.started.isEmpty());
    EXPECT_EQ(boxes.boxTexts,
              QStringList{QStringLiteral(
                  "Les informations système ne sont pas disponibles pour le moment.")});
    EXPECT_EQ(boxes.boxTitles, QStringList{QStringLiteral("CD-Talmora")});
}

TEST_F(About, MachineSettingStartsAnExecutableToolOnly) {
    QTemporaryDir dir;
    const QString tool = makeFile(dir, QStringLiteral("outil"), true);
    const QString plain = makeFile(dir, QStringLiteral("texte"), false);
    const QString folder = dir.filePath(QStringLiteral("dossier"));
    QDir().mkpath(folder);
    // A QTemporaryDir with a template makes a uniquely named folder inside folder; the tool in it
    // carries the file name the folder setting looks for.
    QTemporaryDir inFolderDir(folder + QStringLiteral("/XXXXXX"));
    const QString inFolder = makeFile(inFolderDir, frmAbout::kSysInfoFileName, true);

    struct Case {
        QString path, folder; // machine values; "" = absent
        QString started;      // "" = the message instead
    };
    // An executable full path starts. A plain file, a relative name or a folder gives the message.
    // A folder holding the named tool starts that tool; a folder without it gives the message. A
    // path that is present decides even when its folder would succeed.
    const Case cases[] = {
        {tool, QString(), tool},
        {plain, QString(), QString()},                   // not executable
        {QStringLiteral("outil"), QString(), QString()}, // not a full path
        {dir.path(), QString(), QString()},              // a folder
        {QString(), inFolderDir.path(), inFolder},       // the folder's tool
        {QString(), dir.path(), QString()},              // no tool in that folder
        {plain, inFolderDir.path(), QString()},          // the path decides when present
    };
    for (const Case& c : cases) {
        // The machine settings are rebuilt from empty for each case, and the records are cleared.
        auto machine = settings(QSettings::SystemScope);
        machine->clear();
        if (!c.path.isEmpty())
            machine->setValue(frmAbout::kSysInfoPathKey, c.path);
        if (!c.folder.isEmpty())
            machine->setValue(frmAbout::kSysInfoFolderKey, c.folder);
        machine->sync();
        starter.started.clear();
        boxes.boxTexts.clear();
        open();
        clickVersion();
        if (c.started.isEmpty()) {
            EXPECT_TRUE(starter.started.isEmpty()) << c.path.toStdString();
            EXPECT_EQ(boxes.boxTexts.size(), 1) << c.path.toStdString();
        } else {
            EXPECT_EQ(starter.started, QStringList{c.started});
            EXPECT_TRUE(boxes.boxTexts.isEmpty());
        }
        box->unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(About, AToolThatWillNotStartIsUnavailableToo) {
    QTemporaryDir dir;
    auto machine = settings(QSettings::SystemScope);
    machine->setValue(frmAbout::kSysInfoPathKey, makeFile(dir, QStringLiteral("outil"), true));
    machine->sync();
    // The recording starter reports a failed start: the start is still tried once, and the
    // unavailable message follows.
    starter.answer = false;
    open();
    clickVersion();
    EXPECT_EQ(starter.started.size(), 1);
    EXPECT_EQ(boxes.boxTexts.size(), 1);
}

// A failure the label's click does not catch reaches the log under the event that ran it.
TEST_F(About, AFailureOfTheVersionLabelsClickIsLoggedUnderItsEvent) {
    open();
    // With no machine setting, the click goes on to show the message box. This runner throws
    // instead of answering, replacing the fixture's runner for the rest of the test.
    host::ScriptedModalRunner failing{
        [](QWidget*) -> int { throw host::Error(5, QStringLiteral("boîte refusée")); }};
    host::ServiceOverride<host::ModalRunner> useFailing{failing};
    testing_support::ErrorLog log;
    clickVersion();
    ASSERT_EQ(log.errors.size(), 1);
    // The log entry's source names the form, the label and the event.
    EXPECT_EQ(log.errors[0].source(), QStringLiteral("frmAbout.lblVersion.Click"));
}
