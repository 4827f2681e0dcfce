// The media area as a reader uses it, on the real main window over the sample base, with
// the real players: a video found by its keyword, played, paused, shown full screen and
// stopped; a video that is not on this edition; an animation with its interactive version;
// a work of art with its analysis.
#include "controls/tlmsimplebutton.h"
#include "core/domain.h"
#include "core/ui/frmmessage.h"
#include "listcontrols/tlmpiclist.h"
#include "listcontrols/tlmpicture.h"
#include "mainfixture.h"
#include "outside/library/library.h"
#include "outside/media/flashplayer.h"
#include "outside/media/mediaengine.h"
#include "outside/media/mediaplayer.h"
#include "outside/media/shockwaveplayer.h"
#include "panels/frmpanier.h"
#include "search/frmthesaurus.h"
#include "support/testing.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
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
    // Right of the open result list.
    const QRect placed = main->frmWMP->geometry();
    ASSERT_TRUE(ownVisible(main->frmNavig[1]));
    EXPECT_GE(placed.left(),
              main->frmNavig[1]->mapTo(main, QPoint(main->frmNavig[1]->width(), 0)).x());
    EXPECT_EQ(wmp->DisplaySize(), 2);
    // It plays: "Pause" on the button, and frames reach the screen.
    ASSERT_EVENTUALLY_EQ(wmp->PlayState(), 2, 30000);
    EXPECT_TRUE(main->cmdPlay->Value());
    EXPECT_EVENTUALLY(!wmp->frame().isNull(), 30000);

    mainwindow_test::clickShown(main->cmdPlay);
    EXPECT_EVENTUALLY_EQ(wmp->PlayState(), 1, 30000);
    EXPECT_FALSE(main->cmdPlay->Value());
    EXPECT_TRUE(main->cmdStop->Enabled());

    chooseInVideoMenu(QStringLiteral("Plein écran"));
    EXPECT_EQ(main->frmWMP->geometry(), main->rect());
    // The full-screen video covers the buttons: the same menu row brings them back.
    chooseInVideoMenu(QStringLiteral("Plein écran"));
    EXPECT_EQ(main->frmWMP->geometry().top(), 130);
    EXPECT_EQ(main->frmWMP->geometry().left(), placed.left());
    EXPECT_EQ(main->frmWMP->geometry().width(), placed.width());

    mainwindow_test::clickShown(main->cmdStop);
    EXPECT_EVENTUALLY_EQ(wmp->PlayState(), 0, 30000);
    // Going back to the start is a seek the player finishes on its own thread.
    EXPECT_EVENTUALLY(qFuzzyIsNull(wmp->CurrentPosition()), 30000) << wmp->CurrentPosition();
}

// The sample base copied into the test's folder, with the night eruption's video and the
// lava flow's photograph replaced by bytes that no decoder reads.
class BrokenMediaByHand : public MediaByHand {
protected:
    void SetUp() override {
        core_test::userSettings().clear();
        ASSERT_TRUE(copy.isValid());
        ASSERT_NO_FATAL_FAILURE(copySampleBase(copy.path()));
        QByteArray noise(32 * 1024, '\0');
        QRandomGenerator gen(46);
        for (char& c : noise)
            c = static_cast<char>(gen.bounded(256));
        for (const char* name :
             {"media/disc3/videos/eruption.avi", "media/disc2/photos/coulee.png"}) {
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
    ASSERT_EVENTUALLY_EQ(messages.size(), 1, 30000);
    QTest::qWait(300);
    ASSERT_EQ(messages.size(), 1) << messages.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(messages[0].startsWith(QStringLiteral("Le fichier « ")))
        << messages[0].toStdString();
    EXPECT_TRUE(messages[0].contains(QStringLiteral("eruption.avi"))) << messages[0].toStdString();
    EXPECT_TRUE(messages[0].endsWith(unreadable)) << messages[0].toStdString();
    EXPECT_EQ(main->wmpAMP->PlayState(), 0);
    EXPECT_FALSE(main->cmdPlay->Value());
    EXPECT_FALSE(main->cmdStop->Enabled());

    // "Jouer" pressed as a reader would: the same words once more, and "Jouer" again.
    messages.clear();
    ASSERT_TRUE(main->cmdPlay->Enabled());
    mainwindow_test::clickShown(main->cmdPlay);
    ASSERT_EVENTUALLY_EQ(messages.size(), 1, 30000);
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
    ASSERT_EVENTUALLY(!messages.isEmpty(), 30000);
    ASSERT_EQ(messages.size(), 1) << messages.join(QLatin1Char('|')).toStdString();
    // Named by its file, as the video is, not by the base's folders.
    EXPECT_EQ(messages[0], QStringLiteral("L'image « coulee.png » ne peut pas être lue : elle est "
                                          "endommagée ou d'un format inconnu."));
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
    // Nothing plays: "Lecture" on the play button, "Stop" greyed.
    EXPECT_FALSE(main->cmdPlay->Value());
    EXPECT_FALSE(main->cmdStop->Enabled());
}

// The document of type t that the keyword "voyage" lists, opened as a click opens it.
void openTypeFromVoyage(frmMain* main, qint32 t) {
    const std::shared_ptr<outside::DocumentList> dl = main->DocList();
    ASSERT_TRUE(dl);
    for (qint32 i = 0; i < dl->Count(); ++i)
        if (dl->ItemType(i) == t) {
            main->showDocument(dl->Item(i));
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

// The video player over a backend whose first start is slow, late or busy, as the first
// pipeline of a run can be: the reader sees the video play, and hears of a failure only
// when the file really cannot be read, by its name.
class SlowVideoByHand : public MediaByHand {
protected:
    void openVideo() {
        search(QStringLiteral("vidéo"));
        if (!main->Document() || main->Document()->Title() != QStringLiteral("Éruption de nuit"))
            clickResultRow(main, QStringLiteral("Éruption de nuit"));
        ASSERT_TRUE(main->wmpAMP->isEnabled());
        session = engine.last();
        ASSERT_TRUE(session);
    }
    // The video plays, and the buttons say so: "Pause", "Stop" lit.
    void expectPlaying() {
        EXPECT_TRUE(session->started());
        EXPECT_EQ(main->wmpAMP->PlayState(), 2);
        EXPECT_TRUE(main->cmdPlay->Value());
        EXPECT_TRUE(main->cmdStop->Enabled());
    }
    outside::ScriptedMediaEngine engine;
    host::ServiceOverride<outside::MediaEngine> useEngine{engine};
    outside::ScriptedMediaSession* session = nullptr;
};

TEST_F(SlowVideoByHand, TheFirstVideoPlaysOnceItsBackendIsReady) {
    engine.slowLoad = true;
    openVideo();
    // The backend takes its time: nothing was asked of it before the file is ready.
    EXPECT_FALSE(session->calls.contains(QStringLiteral("play")));
    session->load();
    expectPlaying();
    EXPECT_TRUE(messages.isEmpty()) << messages.join(QLatin1Char('|')).toStdString();
}

TEST_F(SlowVideoByHand, ABusyStartIsTriedAgainAndAFailureSaidIsNotKept) {
    openVideo();
    // The first start fails on a busy pipeline: tried again without a word, and it plays.
    session->fail(QStringLiteral("Could not open resource for reading"), false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return session->started(); }, 30000));
    expectPlaying();
    QTest::qWait(50);
    EXPECT_TRUE(messages.isEmpty()) << messages.join(QLatin1Char('|')).toStdString();

    // This play's one retry is used: the next failure is said, once, by the file's name.
    session->fail(QStringLiteral("Internal data stream error"), true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return messages.size() == 1; }, 30000)) << messages.size();
    EXPECT_EQ(messages[0], QStringLiteral("Le fichier « eruption.avi » ne peut pas être lu : il "
                                          "est endommagé ou d'un format inconnu."));
    EXPECT_FALSE(main->cmdPlay->Value());
    EXPECT_FALSE(main->cmdStop->Enabled());

    // "Lecture": the file is read afresh with a retry of its own; a failure on its first
    // try goes unsaid and it plays.
    messages.clear();
    mainwindow_test::clickShown(main->cmdPlay);
    expectPlaying();
    session->fail(QStringLiteral("Internal data stream error"), true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return session->started(); }, 30000));
    expectPlaying();
    QTest::qWait(50);
    EXPECT_TRUE(messages.isEmpty()) << messages.join(QLatin1Char('|')).toStdString();
}

// A first video slow to show its first picture says that it loads: over the dark video area
// where the picture will come, and with the busy pointer over the window; its first picture
// ends both.
TEST_F(SlowVideoByHand, AFirstPictureLongAwaitedIsAnnouncedAsLoading) {
    engine.slowLoad = true;
    openVideo();
    outside::MediaPlayer* wmp = main->wmpAMP;
    ASSERT_TRUE(ownVisible(main->frmWMP));
    // The middle band of the video area as the screen shows it: black but for the notice.
    const auto litInTheMiddle = [&] {
        const QImage shot = testing_support::grabImage(wmp);
        int lit = 0;
        for (int y = shot.height() * 2 / 5; y < shot.height() * 3 / 5; ++y)
            for (int x = 0; x < shot.width(); ++x)
                lit += qGray(shot.pixel(x, y)) > 40;
        return lit;
    };
    ASSERT_EVENTUALLY(litInTheMiddle() > 0, 30000) << "nothing says the video loads";
    EXPECT_EQ(main->cursor().shape(), Qt::BusyCursor);

    session->load();
    expectPlaying();
    QImage picture(160, 120, QImage::Format_RGB32);
    picture.fill(QColor(200, 40, 40));
    session->emitFrame(picture);
    EXPECT_EVENTUALLY(main->cursor().shape() != Qt::BusyCursor, 30000);
    const QImage shot = testing_support::grabImage(wmp);
    EXPECT_EQ(shot.pixelColor(shot.rect().center()), QColor(200, 40, 40));
    EXPECT_TRUE(messages.isEmpty()) << messages.join(QLatin1Char('|')).toStdString();
}

// A question of the archives waits while the video's late failure is said: the failure waits
// for the reader too, in a window of its own above the question; the question keeps its
// window and only the reader answers it.
TEST_F(SlowVideoByHand, AFailureSaidWhileAQuestionWaitsLeavesTheQuestionToTheReader) {
    host::ScriptedFileDialogs files;
    host::ServiceOverride<host::FileDialogs> useFiles{files};
    QTemporaryDir dir;
    files.saveAnswer = dir.filePath(QStringLiteral("volcans.qz"));

    openVideo();
    for (tlmSimpleButton* add : main->cmdPanierAdd)
        if (add->isVisible() && add->isEnabled())
            mainwindow_test::clickShown(add);
    mainwindow_test::clickShown(main->cmdPanier);
    frmPanier* panier = frmPanier::instance();
    ASSERT_TRUE(panier->isVisible());
    ASSERT_TRUE(panier->Folder()->Modified());

    const QString question =
        QStringLiteral("Voulez-vous enregistrer ce dossier et en créer un nouveau ?");
    QStringList shownWhileAsked;
    QString answeredOn;
    host::ScriptedModalRunner reader([&](QWidget* w) {
        auto* m = qobject_cast<frmMessage*>(w);
        if (!m)
            return 0;
        if (m->lbl->text() != question) {
            // The failure, said while the question waits: both on screen, and the reader
            // clicks « Ok » where the failure shows it.
            messages << m->lbl->text();
            m->show();
            shownWhileAsked = shownNotices();
            if (tlmSimpleButton* ok = shownButton(m, QStringLiteral("Ok")))
                mainwindow_test::clickShown(ok);
            return 0;
        }
        m->show();
        // Meanwhile the video fails on both tries; its message comes from the question's
        // loop.
        session->fail(QStringLiteral("Internal data stream error"), true);
        for (int i = 0; i < 200 && !session->started(); ++i)
            QTest::qWait(10);
        session->fail(QStringLiteral("Internal data stream error"), true);
        QTest::qWaitFor([&] { return !messages.isEmpty(); }, 30000);
        // The reader answers « Oui » where the question shows it.
        tlmSimpleButton* yes = shownButton(m, QStringLiteral("Oui"));
        if (yes) {
            answeredOn = m->lbl->text();
            mainwindow_test::clickShown(yes);
        }
        return 0;
    });
    host::ServiceOverride<host::ModalRunner> useReader(reader);
    mainwindow_test::clickShown(panier->cmdNouveau);

    ASSERT_EQ(reader.count(), 2);
    EXPECT_TRUE(shownWhileAsked.contains(question))
        << shownWhileAsked.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(shownWhileAsked.contains(QStringLiteral(
        "Le fichier « eruption.avi » ne peut pas être lu : il est endommagé ou d'un format "
        "inconnu.")))
        << shownWhileAsked.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(answeredOn, question);
    // « Oui » saved the archive before the new one was made.
    EXPECT_EQ(files.asked.size(), 1);
    EXPECT_TRUE(QFile::exists(files.saveAnswer));
    panier->hide();
}

namespace {

// The article « Volcan » reached as a reader does, with its media strip shown (the list
// closed by F9), over the real video backend.
class FirstVideoByHand : public WithSampleVolcanInTheDefaultWindow {
protected:
    void SetUp() override {
        WithSampleVolcanInTheDefaultWindow::SetUp();
        if (HasFatalFailure())
            return;
        QTest::keyClick(main, Qt::Key_F9);
    }
};

// What the video area shows while the player plays, looked at often: how many times the
// picture changed, and the furthest place reached.
struct Watched {
    int changes = 0;
    double reached = 0.0;
};

} // namespace

// The article's video, opened from its strip, plays by itself: the pictures on screen move
// and nothing is said. Once it has ended, « Lecture » pressed where it shows plays the whole
// clip again, with as much motion as the first time.
TEST_F(FirstVideoByHand, TheArticlesVideoMovesOnScreenAndPlaysWholeAgainAfterItsEnd) {
    tlmPicList* strip = main->plMedia;
    ASSERT_TRUE(strip->isVisible());
    ASSERT_TRUE(strip->DocList());
    int video = -1;
    for (int i = 0; i < strip->ListCount(); ++i)
        if (strip->DocList()->ItemTitle(i) == QStringLiteral("Éruption de nuit"))
            video = i;
    ASSERT_GE(video, 0);
    // One notch of the wheel over the strip shows the next medium.
    const QPoint firstCell = strip->CellOrigin(0) + QPoint(8, 8);
    for (int notch = 0; notch < strip->ListCount() && strip->FirstPic() < video; ++notch)
        mainwindow_test::wheelShown(strip, firstCell, -1);
    ASSERT_EQ(strip->FirstPic(), video);
    mainwindow_test::clickShown(strip, firstCell);
    mainwindow_test::dclickShown(strip, firstCell);
    ASSERT_EQ(main->Document()->Title(), QStringLiteral("Éruption de nuit"));
    if (main->m_mediaWnd)
        main->m_mediaWnd->hide();
    outside::MediaPlayer* wmp = main->wmpAMP;
    ASSERT_TRUE(ownVisible(main->frmWMP));

    // Until the player stops after it played: the video area grabbed as the screen shows it.
    const auto watchOnePlay = [&] {
        Watched out;
        QImage last;
        bool played = false;
        QTimer look;
        look.setInterval(20);
        QObject::connect(&look, &QTimer::timeout, [&] {
            if (wmp->PlayState() != 2)
                return;
            played = true;
            out.reached = std::max(out.reached, wmp->CurrentPosition());
            const QImage now = testing_support::grabImage(wmp);
            out.changes += !last.isNull() && now != last;
            last = now;
        });
        look.start();
        EXPECT_EVENTUALLY(played && wmp->PlayState() == 0, 60000);
        return out;
    };
    const Watched first = watchOnePlay();
    // A machine starved of processor drops late frames, as a player should: the motion is
    // the verdict here, not how many pictures a busy machine let through.
    EXPECT_GE(first.changes, 2) << "the first play stood still";
    EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
    EXPECT_TRUE(shownNotices().isEmpty()) << shownNotices().join('|').toStdString();

    ASSERT_FALSE(main->cmdPlay->Value());
    mainwindow_test::clickShown(main->cmdPlay);
    const Watched again = watchOnePlay();
    EXPECT_GE(again.changes, 2) << "the play again stood still";
    EXPECT_GE(again.reached + 1.0, first.reached)
        << "played again to " << again.reached << " s, the first time to " << first.reached;
    EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
    EXPECT_TRUE(shownNotices().isEmpty()) << shownNotices().join('|').toStdString();
}
