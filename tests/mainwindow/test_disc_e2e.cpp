// The disc request as a reader meets it, on the real main window over a copy of the sample
// base whose data folder goes away as a disc taken out: what stays on screen behind the
// request, and the drives it offers.
#include "controls/tlmsimplebutton.h"
#include "core/domain.h"
#include "core/drives.h"
#include "listcontrols/tlmpicture.h"
#include "mainfixture.h"
#include "outside/media/mediaengine.h"
#include "outside/media/mediaplayer.h"
#include "outside/media/shockwaveplayer.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace mainwindow_test;

namespace {

// The drives of the machine, as they come and go.
class ChangingDrives : public DriveProvider {
public:
    QList<DriveInfo> drives() override { return list; }
    QList<DriveInfo> list;
};

class DiscByHand : public InitialisedMainWindow {
protected:
    void SetUp() override {
        core_test::userSettings().clear();
        ASSERT_TRUE(copy.isValid());
        ASSERT_NO_FATAL_FAILURE(copySampleBase(copy.filePath(QStringLiteral("tlm"))));
        drives.list = {{QStringLiteral("/"), false, QString(), QStringLiteral("systeme")}};
        InitialisedMainWindow::open(copy.filePath(QStringLiteral("tlm")));
        showWindow();
    }
    void TearDown() override {
        InitialisedMainWindow::TearDown();
        core_test::userSettings().clear();
    }
    // The disc is taken out.
    void takeDiscOut() {
        ASSERT_TRUE(QDir(copy.path()).rename(QStringLiteral("tlm"), QStringLiteral("ailleurs")));
    }
    QStringList driveEntries(const frmDialog* d) const {
        QStringList out;
        for (int i = 0; i < d->cboDrive->count(); ++i)
            out << d->cboDrive->itemText(i);
        return out;
    }

    QTemporaryDir copy;
    ChangingDrives drives;
    host::ServiceOverride<DriveProvider> useDrives{drives};
    outside::ScriptedMediaEngine engine;
    host::ServiceOverride<outside::MediaEngine> useEngine{engine};
};

} // namespace

TEST_F(DiscByHand, NothingOfTheOldDiscPlaysOrShowsBehindTheRequest) {
    searchFor(main, QStringLiteral("vidéo"));
    if (!main->Document() || main->Document()->Title() != QStringLiteral("Éruption de nuit"))
        clickResultRow(main, QStringLiteral("Éruption de nuit"));
    outside::ScriptedMediaSession* video = engine.last();
    ASSERT_TRUE(video);
    ASSERT_TRUE(video->started());
    ASSERT_TRUE(main->cmdStop->Enabled());

    struct Behind {
        bool asked = false;
        bool videoShown, playing, stopLit, pauseShown;
        QString videoSource, caption;
    } behind;
    host::ScriptedModalRunner reader([&](QWidget* w) {
        auto* d = qobject_cast<frmDialog*>(w);
        if (!d)
            return 0;
        behind = {true,
                  main->frmWMP->isVisible() && main->rect().intersects(main->frmWMP->geometry()),
                  main->wmpAMP->PlayState() == 2,
                  main->cmdStop->Enabled(),
                  main->cmdPlay->Value(),
                  video->source(),
                  main->picAMP->Caption()};
        QTest::keyClick(d, Qt::Key_Escape);
        return 0;
    });
    host::ServiceOverride<host::ModalRunner> useReader(reader);
    takeDiscOut();
    searchFor(main, QStringLiteral("volcan"));

    ASSERT_TRUE(behind.asked);
    EXPECT_FALSE(behind.videoShown);
    EXPECT_FALSE(behind.playing);
    EXPECT_FALSE(behind.stopLit);
    EXPECT_FALSE(behind.pauseShown);
    EXPECT_EQ(behind.videoSource, QString()); // the old disc's file let go
    EXPECT_EQ(behind.caption, QString());
}

TEST_F(DiscByHand, ADiscPutInAfterTheRequestCanBeChosen) {
    const DriveInfo disc{copy.path(), false, QString(), QStringLiteral("TALMORA")};
    QList<QStringList> listed;
    host::ScriptedModalRunner reader([&](QWidget* w) {
        auto* d = qobject_cast<frmDialog*>(w);
        if (!d)
            return 0;
        d->show();
        listed << driveEntries(d);
        // The disc goes in while the request is open: the list, dropped down, offers it.
        drives.list << disc;
        clickShown(d->cboDrive);
        listed << driveEntries(d);
        d->cboDrive->hidePopup();
        drives.list.removeLast();
        QTest::keyClick(d, Qt::Key_Escape);
        return 0;
    });
    host::ServiceOverride<host::ModalRunner> useReader(reader);
    takeDiscOut();
    searchFor(main, QStringLiteral("volcan"));
    ASSERT_EQ(listed.size(), 2);
    const QString entry = copy.path() + QStringLiteral("[talmora]");
    EXPECT_EQ(listed[0], QStringList{QStringLiteral("/[systeme]")});
    EXPECT_EQ(listed[1], (QStringList{QStringLiteral("/[systeme]"), entry}));

    // Put in between two requests: the next request offers it at once.
    drives.list << disc;
    listed.clear();
    searchFor(main, QStringLiteral("océan"));
    ASSERT_FALSE(listed.isEmpty());
    EXPECT_TRUE(listed[0].contains(entry)) << listed[0].join(QLatin1Char('|')).toStdString();
}

// An interactive piece plays with "Lecture" pressed and out of reach. The disc request that
// a search raises empties the players and the reader cancels it: once the disc is back, the
// placeholder stands under a "Lecture" the reader can press again, not a pressed, greyed one.
TEST_F(DiscByHand, APiecesPlayButtonIsReleasedAfterACancelledRequest) {
    const QString piece = QStringLiteral("Atelier : bâtir un volcan couche après couche");
    searchFor(main, QStringLiteral("atelier"));
    if (!main->Document() || main->Document()->Title() != piece) {
        ASSERT_NO_FATAL_FAILURE(clickResultRow(main, piece));
    }
    ASSERT_EQ(main->DocumentType(), domain::doctype::kInteractivePiece);
    ASSERT_TRUE(main->swdAMP->isVisible());
    ASSERT_TRUE(main->cmdPlay->isVisible());
    ASSERT_TRUE(main->cmdPlay->Value());
    ASSERT_FALSE(main->cmdPlay->Enabled());

    takeDiscOut();
    searchFor(main, QStringLiteral("volcan"));
    ASSERT_EQ(discRequests, 1);
    ASSERT_TRUE(QDir(copy.path()).rename(QStringLiteral("ailleurs"), QStringLiteral("tlm")));
    QCoreApplication::processEvents();

    ASSERT_EQ(main->Document()->Title(), piece);
    EXPECT_FALSE(main->swdAMP->isVisible());
    EXPECT_TRUE(main->picAMP->isVisible()); // the placeholder
    ASSERT_TRUE(main->cmdPlay->isVisible());
    EXPECT_TRUE(main->cmdPlay->Toggle());
    EXPECT_FALSE(main->cmdPlay->Value()) << "« Lecture » still pressed";
    EXPECT_TRUE(main->cmdPlay->Enabled()) << "« Lecture » greyed";
    EXPECT_FALSE(main->cmdStop->Enabled());
}

// The copy moves twice: the second request shows the folder the first one was given, the
// text its path box already holds, and still chooses the drive that holds it.
TEST_F(DiscByHand, EveryRequestChoosesTheDriveOfThePathItShows) {
    drives.list << DriveInfo{copy.path(), false, QString(), QStringLiteral("TALMORA")};
    QString movedTo; // where the reader says the data now is, as the box writes a folder
    QStringList chosen;
    host::ScriptedModalRunner reader([&](QWidget* w) {
        auto* d = qobject_cast<frmDialog*>(w);
        if (!d)
            return 0;
        d->show();
        chosen << d->cboDrive->currentText();
        clickShown(d->Advanced);
        d->Path->selectAll();
        QTest::keyClicks(d->Path, movedTo);
        QTest::keyClick(d->Path, Qt::Key_Return);
        return 0;
    });
    host::ServiceOverride<host::ModalRunner> useReader(reader);
    takeDiscOut();
    movedTo = copy.filePath(QStringLiteral("ailleurs/"));
    searchFor(main, QStringLiteral("océan"));
    ASSERT_EQ(chosen.size(), 1);
    ASSERT_EQ(main->Document()->Title(), QStringLiteral("Océan"));

    ASSERT_TRUE(QDir(copy.path()).rename(QStringLiteral("ailleurs"), QStringLiteral("encore")));
    movedTo = copy.filePath(QStringLiteral("encore/"));
    searchFor(main, QStringLiteral("volcan"));
    ASSERT_EQ(main->Document()->Title(), QStringLiteral("Volcan"));
    const QString drive = copy.path() + QStringLiteral("[talmora]");
    EXPECT_EQ(chosen, (QStringList{drive, drive}));
}
