// The media area as a reader uses it, on the real main window over the sample base, with
// the real players: a video found by its keyword, played, paused, shown full screen and
// stopped; a video that is not on this edition; an animation with its interactive version;
// a work of art with its analysis.
#include "controls/tlmsimplebutton.h"
#include "core/domain.h"
#include "core/ui/frmmessage.h"
#include "listcontrols/tlmpicture.h"
#include "mainfixture.h"
#include "outside/library/library.h"
#include "outside/media/flashplayer.h"
#include "outside/media/mediaplayer.h"
#include "outside/media/shockwaveplayer.h"
#include "search/frmthesaurus.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <gtest/gtest.h>

namespace doctype = domain::doctype;

using namespace mainwindow_test;

namespace {

class MediaByHand : public WithSampleSideWindows {
protected:
    void search(const QString& text) { mainwindow_test::searchFor(main, text); }

    // The right-button menu of the video player, answered by choosing the item caption.
    void chooseInVideoMenu(const QString& caption) {
        host::ScriptedModalRunner menu([&](QWidget* w) {
            if (auto* m = qobject_cast<QMenu*>(w)) {
                for (QAction* a : m->actions())
                    if (a->text() == caption && a->isEnabled())
                        a->trigger();
            }
            return 0;
        });
        host::ServiceOverride<host::ModalRunner> useMenu(menu);
        mainwindow_test::clickShown(main->wmpAMP, main->wmpAMP->rect().center(), Qt::RightButton);
        ASSERT_EQ(menu.count(), 1);
    }
};

TEST_F(MediaByHand, AVideoPlaysPausesGoesFullScreenAndStops) {
    search(QStringLiteral("vidéo"));
    openListEntry(main, QStringLiteral("Éruption de nuit"));
    outside::MediaPlayer* wmp = main->wmpAMP;
    ASSERT_TRUE(wmp->isEnabled());
    EXPECT_TRUE(ownVisible(main->frmWMP));
    EXPECT_EQ(main->frmWMP->geometry().top(), 130);
    EXPECT_EQ(wmp->DisplaySize(), 2);
    // It plays: "Pause" on the button, and frames reach the screen.
    QTRY_COMPARE_WITH_TIMEOUT(wmp->PlayState(), 2, 3000);
    EXPECT_TRUE(main->cmdPlay->Value());
    QTRY_VERIFY_WITH_TIMEOUT(!wmp->frame().isNull(), 3000);

    mainwindow_test::clickShown(main->cmdPlay);
    QTRY_COMPARE_WITH_TIMEOUT(wmp->PlayState(), 1, 3000);
    EXPECT_FALSE(main->cmdPlay->Value());
    EXPECT_TRUE(main->cmdStop->Enabled());

    chooseInVideoMenu(QStringLiteral("Plein écran"));
    EXPECT_EQ(main->frmWMP->geometry(), main->rect());
    // The full-screen video covers the buttons: the same menu row brings them back.
    chooseInVideoMenu(QStringLiteral("Plein écran"));
    EXPECT_EQ(main->frmWMP->geometry().top(), 130);

    mainwindow_test::clickShown(main->cmdStop);
    QTRY_COMPARE_WITH_TIMEOUT(wmp->PlayState(), 0, 3000);
    // Going back to the start is a seek the player finishes on its own thread.
    QTRY_COMPARE_WITH_TIMEOUT(wmp->CurrentPosition(), 0.0, 3000);
}

// The sample base copied into the test's folder, with the night eruption's video and the
// lava flow's photograph replaced by bytes that no decoder reads.
class BrokenMediaByHand : public MediaByHand {
protected:
    void SetUp() override {
        core_test::userSettings().clear();
        const QDir sample(QFileInfo(qEnvironmentVariable("TALMORA_SAMPLE_DB")).absolutePath());
        ASSERT_TRUE(copy.isValid());
        QDirIterator it(sample.path(), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString from = it.next();
            const QString to = copy.filePath(sample.relativeFilePath(from));
            ASSERT_TRUE(QDir().mkpath(QFileInfo(to).absolutePath()));
            ASSERT_TRUE(QFile::copy(from, to)) << from.toStdString();
        }
        QByteArray noise(32 * 1024, '\0');
        QRandomGenerator gen(46);
        for (char& c : noise)
            c = static_cast<char>(gen.bounded(256));
        for (const char* name : {"media/disc3/videos/eruption.avi", "media/disc2/photos/coulee.png"}) {
            QFile f(copy.filePath(QLatin1String(name)));
            ASSERT_TRUE(f.exists()) << name;
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            ASSERT_EQ(f.write(noise), noise.size());
        }
        InitialisedMainWindow::open(copy.path()); // the base, not a document of it
        showWindow();
    }
    QTemporaryDir copy;
};

TEST_F(BrokenMediaByHand, AMediumThatCannotBeDecodedIsSaidOnceAndTheButtonsStop) {
    const QString unreadable =
        QStringLiteral("ne peut pas être lu : il est endommagé ou d'un format inconnu.");
    // The search opens its first entry itself: a document already open is not opened again.
    const auto openOnce = [&](const QString& title) {
        if (!main->Document() || main->Document()->Title() != title)
            openListEntry(main, title);
    };
    search(QStringLiteral("vidéo"));
    openOnce(QStringLiteral("Éruption de nuit"));
    ASSERT_TRUE(main->wmpAMP->isEnabled());
    // It starts by itself, fails, and says so once.
    QTRY_COMPARE_WITH_TIMEOUT(messages.size(), 1, 5000);
    QTest::qWait(300);
    ASSERT_EQ(messages.size(), 1) << messages.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(messages[0].startsWith(QStringLiteral("Le fichier « "))) << messages[0].toStdString();
    EXPECT_TRUE(messages[0].contains(QStringLiteral("eruption.avi"))) << messages[0].toStdString();
    EXPECT_TRUE(messages[0].endsWith(unreadable)) << messages[0].toStdString();
    EXPECT_EQ(main->wmpAMP->PlayState(), 0);
    EXPECT_FALSE(main->cmdPlay->Value());
    EXPECT_FALSE(main->cmdStop->Enabled());

    // "Jouer" pressed as a reader would: the same words once more, and "Jouer" again.
    messages.clear();
    ASSERT_TRUE(main->cmdPlay->Enabled());
    mainwindow_test::clickShown(main->cmdPlay);
    QTRY_COMPARE_WITH_TIMEOUT(messages.size(), 1, 5000);
    QTest::qWait(300);
    ASSERT_EQ(messages.size(), 1) << messages.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(messages[0].endsWith(unreadable)) << messages[0].toStdString();
    EXPECT_EQ(main->wmpAMP->PlayState(), 0);
    EXPECT_FALSE(main->cmdPlay->Value());
    EXPECT_FALSE(main->cmdStop->Enabled());

    // A photograph that cannot be decoded is said too, not left as an empty frame.
    messages.clear();
    search(QStringLiteral("coulée"));
    openOnce(QStringLiteral("Coulée de lave"));
    QTest::qWait(100);
    ASSERT_EQ(messages.size(), 1) << messages.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(messages[0].startsWith(QStringLiteral("L'image « "))) << messages[0].toStdString();
    EXPECT_TRUE(messages[0].contains(QStringLiteral("coulee.png"))) << messages[0].toStdString();
    EXPECT_TRUE(messages[0].endsWith(
        QStringLiteral("ne peut pas être lue : elle est endommagée ou d'un format inconnu.")))
        << messages[0].toStdString();
}

TEST_F(MediaByHand, AVideoOfTheDvdEditionSaysSoOnceAndLeavesThePlaceholder) {
    search(QStringLiteral("haute définition"));
    // The first entry, the missing video, opened with the list.
    EXPECT_EQ(shownNotices(),
              QStringList{QStringLiteral(
                  "Ce document n'est disponible que dans la version DVD-Rom du CD-Talmora")});
    EXPECT_FALSE(ownVisible(main->frmWMP));
    EXPECT_TRUE(ownVisible(main->picAMP));
    EXPECT_TRUE(main->rect().contains(main->picAMP->geometry()));
    EXPECT_EQ(main->wmpAMP->FileName(), main->state().m_EmptyMediaFile);
}

// The document of type t that the keyword "voyage" lists, opened as a click opens it.
void openTypeFromVoyage(frmMain* main, qint32 t) {
    const std::shared_ptr<outside::DocumentList> dl = main->DocList();
    ASSERT_TRUE(dl);
    for (qint32 i = 0; i < dl->Count(); ++i)
        if (dl->ItemType(i) == t) {
            main->SetDocument(dl->Item(i), 1);
            return;
        }
    FAIL() << "no document of type " << t;
}

TEST_F(MediaByHand, AnInteractiveAnimationPlaysItsPiece) {
    search(QStringLiteral("voyage"));
    openTypeFromVoyage(main, 7);
    ASSERT_EQ(main->DocumentType(), doctype::kInteractivePiece);
    EXPECT_TRUE(ownVisible(main->swdAMP));
    EXPECT_TRUE(main->swdAMP->isPlaying());
    EXPECT_TRUE(main->cmdPlay->Value());
    EXPECT_FALSE(main->cmdPlay->Enabled());
    EXPECT_TRUE(main->cmdStop->Enabled());
}

TEST_F(MediaByHand, AnAnimationSwitchesToItsInteractiveVersionAndBack) {
    search(QStringLiteral("voyage"));
    openTypeFromVoyage(main, 6);
    ASSERT_EQ(main->DocumentType(), doctype::kAnimationWithPiece);
    ASSERT_TRUE(ownVisible(main->cmdInteractivite));
    EXPECT_TRUE(ownVisible(main->swfAMP));
    EXPECT_TRUE(main->swfAMP->Playing());

    mainwindow_test::clickShown(main->cmdInteractivite);
    EXPECT_TRUE(main->cmdInteractivite->Value()); // "Sans interactivité" shown
    EXPECT_TRUE(ownVisible(main->swdAMP));
    EXPECT_TRUE(main->swdAMP->isPlaying());
    EXPECT_FALSE(ownVisible(main->swfAMP));

    mainwindow_test::clickShown(main->cmdInteractivite);
    EXPECT_FALSE(main->cmdInteractivite->Value()); // "Avec interactivité" shown
    EXPECT_FALSE(main->swdAMP->isPlaying());
    EXPECT_FALSE(main->rect().intersects(main->swdAMP->geometry()));
    EXPECT_TRUE(ownVisible(main->swfAMP));
    EXPECT_GT(main->swfAMP->TotalFrames(), 0);
    EXPECT_TRUE(main->swfAMP->Playing());
}

TEST_F(MediaByHand, AWorkOfArtShowsItsAnalysisUntilTheButtonIsReleased) {
    search(QStringLiteral("peinture"));
    openListEntry(main, QStringLiteral("Nature morte aux fruits"));
    ASSERT_EQ(main->DocumentType(), doctype::kArtwork);
    ASSERT_TRUE(ownVisible(main->cmdAnalyse));
    // A work of art opens with its analysis shown.
    EXPECT_TRUE(main->cmdAnalyse->Value());
    EXPECT_EQ(main->swfAMP->CurrentFrame(), 1);
    mainwindow_test::clickShown(main->cmdAnalyse);
    EXPECT_EQ(main->swfAMP->CurrentFrame(), 0);
    mainwindow_test::clickShown(main->cmdAnalyse);
    EXPECT_EQ(main->swfAMP->CurrentFrame(), 1);
}

} // namespace
