/*
 * Tests how the main window reacts when its content base's data folder disappears, as a disc taken
 * out. The fixture builds a one-document base under "tlm", loads the main window with an adopted
 * second window, gives both windows hit sets, then renames the folder. Each disc case replaces the
 * modal runner with a scripted one and asks the content base to locate document data, which raises
 * the disc dialog. The checks show what answering or cancelling that dialog does to both hit sets
 * and to DiscChanged. A last case reads the navigation mode through the core.
 */
#include "controls/tlmsimplebutton.h"
#include "core/domain.h"
#include "core/globals.h"
#include "core/ui/frmdialog.h"
#include "docview/frmsecond.h"
#include "host/services.h"
#include "mainwindow/frmmain.h"
#include "outside/library/basewriter.h"
#include "outside/library/library.h"

#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace navmode = domain::navmode;

namespace {

// An empty hit set. Only being non-null matters, and each window gets its own so each reset is
// checked on its own.
std::shared_ptr<outside::HiliteSet> someHits() {
    return std::make_shared<outside::HiliteSet>(nullptr, outside::SearchQuery(), QVector<qint32>(),
                                                nullptr);
}

// The main window over a content base whose folder can be moved away, as a disc
// taken out of the drive.
class MainDisc : public ::testing::Test {
protected:
    void SetUp() override {
        QDir(root.path()).mkdir(QStringLiteral("tlm"));
        outside::BaseWriter w(root.filePath(QStringLiteral("tlm/talmora.db")));
        outside::DocumentRecord home;
        home.title = QStringLiteral("Accueil");
        w.addDocument(home);
        w.finish();
        g_ContentBase = std::make_shared<outside::ContentBase>(root.filePath("tlm"));
        main = new frmMain;
        main->load();
        main->m_secondWnd = main->adoptSecondWindow(new frmSecond(main));
        main->state().m_Hilites = someHits();
        main->m_secondWnd->setHilites(someHits());
        // Renamed only after the base and windows are set up on "tlm", so any later data lookup
        // fails and raises the disc request.
        ASSERT_TRUE(QDir(root.path()).rename(QStringLiteral("tlm"), QStringLiteral("tlm2")));
    }
    void TearDown() override {
        if (main)
            main->unload();
        g_ContentBase.reset();
        // Runs the deferred deletion of the unloaded window before the next case.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Removes DataPath from the user settings so that a value left by one case does not reach
        // the next.
        QSettings(QSettings::IniFormat, QSettings::UserScope, "Talmora", "CD-Talmora")
            .remove("DataPath");
    }
    QTemporaryDir root;
    QPointer<frmMain> main;
};

} // namespace

TEST_F(MainDisc, AnAnsweredDiscRequestDropsTheHitSetsOfTheOldData) {
    QSignalSpy changed(main.data(), &frmMain::DiscChanged);
    host::ScriptedModalRunner runner([this](QWidget* w) {
        auto* d = qobject_cast<frmDialog*>(w);
        EXPECT_NE(d, nullptr);
        if (d) {
            EXPECT_EQ(d->parentWidget(), main.data()); // owned by the main window
            // The path box is pointed at the folder's new name, then OK accepts the dialog.
            d->Advanced->setChecked(true);
            d->Path->setText(root.filePath(QStringLiteral("tlm2")));
            QTest::mouseClick(d->cmdOk, Qt::LeftButton);
        }
        return 0;
    });
    host::ServiceOverride<host::ModalRunner> use(runner);
    // Preset to a dummy value so the check below proves the lookup rewrote it.
    QString path = QStringLiteral("ancien");
    // False here means the data was found again, unlike the true a cancel returns.
    EXPECT_FALSE(g_ContentBase->LocateDocumentData(0, path));
    EXPECT_EQ(QFileInfo(path).dir().dirName(), "tlm2");
    EXPECT_EQ(runner.count(), 1);
    EXPECT_EQ(main->state().m_Hilites, nullptr);
    EXPECT_EQ(main->m_secondWnd->Hilites(), nullptr);
    EXPECT_EQ(changed.count(), 1);
}

TEST_F(MainDisc, ACancelledDiscRequestKeepsTheHitSets) {
    QSignalSpy changed(main.data(), &frmMain::DiscChanged);
    host::ScriptedModalRunner runner([](QWidget* w) {
        if (auto* d = qobject_cast<frmDialog*>(w))
            QTest::keyClick(d, Qt::Key_Escape);
        return 0;
    });
    host::ServiceOverride<host::ModalRunner> use(runner);
    QString path;
    EXPECT_TRUE(g_ContentBase->LocateDocumentData(0, path)); // the content base gives up
    EXPECT_EQ(runner.count(), 1);
    EXPECT_NE(main->state().m_Hilites, nullptr);
    EXPECT_NE(main->m_secondWnd->Hilites(), nullptr);
    EXPECT_EQ(changed.count(), 0);
}

TEST(MainNavMode, TheCoreReadsTheNavigationModeOfTheRegisteredWindow) {
    frmMain main;
    main.setNavMode(navmode::kLibrary);
    // Set on a window that was never loaded, kLibrary is read back through the core as 50.
    EXPECT_EQ(mainWindowNavMode(), 50);
}
