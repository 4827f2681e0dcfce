// The buttons around the media area, the media strip, the play watch and the video
// player's events, on the real main window over a small base of media made here. The
// video player plays through the scripted engine, the clock and the system timers are
// virtual: nothing here waits.
//
// Some checks need the players and the media display for real (a movie's frames, the video
// player's play state, a loaded medium): they say so and are skipped while those are not
// built.
#include "controls/tlmsimplebutton.h"
#include "core/ctimer.h"
#include "core/globals.h"
#include "core/virtualtimers.h"
#include "docview/mediaarea.h"
#include "docview/mediacontrols.h"
#include "docview/sidewindows.h"
#include "host/services.h"
#include "listcontrols/tlmpiclist.h"
#include "listcontrols/tlmpicture.h"
#include "mainwindow/frmmain.h"
#include "mainwindow/mainfixture.h"
#include "outside/library/basewriter.h"
#include "outside/library/library.h"
#include "outside/media/audiodevices.h"
#include "outside/media/flashplayer.h"
#include "outside/media/mediaengine.h"
#include "outside/media/mediaplayer.h"
#include "outside/media/shockwaveplayer.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QImage>
#include <QMenu>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using DocPtr = std::shared_ptr<outside::Document>;

// Reads only the widget's own hidden flag, so a player counts as in use after show() even when an
// ancestor is hidden; isVisible() would also depend on every parent.
bool ownVisible(const QWidget* w) {
    return !w->isHidden();
}

// ASSERT_TRUE inside a void helper only returns from the helper, so a file that cannot be opened
// is recorded as a failure but the calling SetUp goes on.
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Builds the JSON of a movie whose frames name f0.png, f1.png and so on; the comma goes only
// before the second and later entries, so movieOf(2) lists {"image": "f0.png"},{"image":
// "f1.png"}. SetUp writes only f0 to f2, so at most three frames have images.
QByteArray movieOf(int frames) {
    QByteArray list;
    for (int i = 0; i < frames; ++i)
        list += (i ? "," : "") + QStringLiteral("{\"image\": \"f%1.png\"}").arg(i).toUtf8();
    return "{\"format\": \"talmora-movie/1\", \"width\": 40, \"height\": 30, \"rate\": 10, "
           "\"loop\": false, \"frames\": [" +
           list + "]}";
}

// Each test gets a fresh base in a temporary directory and a main window opened on it. The fixture
// members replace the clock, the system timers, the media engine and the audio devices. Members
// are built in declaration order and destroyed in reverse, so every ServiceOverride is undone
// before the object it points to goes away.
class MediaControls : public mainwindow_test::InitialisedMainWindow {
protected:
    // Document ids for the base. The "type" beside an entry is the type passed to doc() in SetUp,
    // and "role" is the media role passed to media().
    enum : qint32 {
        VideoDoc = 50,    // a video with its version of role 5
        VideoBare = 51,   // a video document without role 5
        Interactive = 70, // type 7: interactive piece (role 8), plain movie (role 5)
        Animation = 80,   // type 8
        Sheet = 40,       // type 4
        MapMovie = 90,    // type 9: a movie that keeps running on Stop
        PictureAnim = 130,
        Sound = 110,
        SoundAway = 111, // its sound is on a disc that is not there
        SoundOutside = 112,
        Lab = 120,
        LabAway = 121,
        NoLab = 122,
        LabProgram = 123, // not a page: never handed to the opener
        Gallery = 200,    // an article with four media
        Single = 201,     // an article with one
        Listed = 202,     // an article whose media list holds two media
    };

    // Writes the media files into disc1 first, then the base that names them, then opens the
    // window. The test bodies rely on the exact files and links made here.
    void SetUp() override {
        const QString disc = root.filePath(QStringLiteral("tlm/media/disc1"));
        QDir(root.path()).mkpath(QStringLiteral("tlm/media/disc1"));
        for (int i = 0; i < 3; ++i) {
            QImage img(40, 30, QImage::Format_RGB32);
            img.fill(QColor(60 * i, 100, 200));
            // Three 40x30 images of different colours. These are the frames the movies refer to,
            // and f0 and f1 are also used as a picture and as thumbnails.
            ASSERT_TRUE(img.save(disc + QStringLiteral("/f%1.png").arg(i)));
        }
        writeFile(disc + "/trois.qzm", movieOf(3));
        writeFile(disc + "/une.qzm", movieOf(1));
        writeFile(disc + "/piece.json",
                  "{\"format\": \"talmora-piece/1\", \"width\": 40, \"height\": 30, \"loop\": "
                  "false, \"frames\": [{\"image\": \"f0.png\", \"duration\": 500}]}");
        // The video and sound files are filler bytes, not decodable media.
        writeFile(disc + "/video.avi", QByteArray(64, 'v'));
        writeFile(disc + "/son.wav", QByteArray(64, 's'));
        writeFile(disc + "/labo.htm", "<html><body>Labo</body></html>");
        writeFile(disc + "/labo.sh", "#!/bin/sh\n");
        // The real file is in a second temporary directory. The disc1/dehors.wav created next is a
        // symbolic link to it, and SoundOutside's media names only that link.
        writeFile(outside_.filePath("dehors.wav"), QByteArray(8, 'x'));
        // A sound whose link leads out of its disc folder.
        ASSERT_TRUE(QFile::link(outside_.filePath("dehors.wav"), disc + "/dehors.wav"));
        {
            outside::BaseWriter w(root.filePath(QStringLiteral("tlm/talmora.db")));
            w.addDisc(1, QStringLiteral("Disque 1"), QStringLiteral("disc1"));
            // Disc 4 is registered, but no disc4 folder is ever created, so the media placed on
            // disc 4 (SoundAway, LabAway) are on an absent disc.
            w.addDisc(4, QStringLiteral("Disque 4"), QStringLiteral("disc4")); // never there
            mainwindow_test::addHomeAndWorldMap(w);
            auto doc = [&](qint32 id, int type) {
                w.addDocument(outside::DocumentRecord::of(id, type, QStringLiteral("D%1").arg(id)));
            };
            // The disc defaults to 1, and the fields after the file name stay empty.
            auto media = [&](qint32 id, int role, int kind, const char* file, int disc = 1) {
                w.addMedia({id, role, kind, disc, QString::fromUtf8(file), {}, {}});
            };
            doc(VideoDoc, 5);
            // Only VideoDoc has a role 5 video. VideoBare is used where the test itself loads the
            // player, so nothing from the document can interfere.
            media(VideoDoc, 5, 6, "video.avi");
            doc(VideoBare, 5);
            doc(Interactive, 7);
            // Interactive carries both versions: the role 8 piece and the role 5 movie that the
            // interactivity button switches between.
            media(Interactive, 8, 9, "piece.json");
            media(Interactive, 5, 4, "trois.qzm");
            doc(Animation, 8);
            media(Animation, 5, 4, "trois.qzm");
            doc(Sheet, 4);
            media(Sheet, 3, 4, "trois.qzm");
            doc(MapMovie, 9);
            media(MapMovie, 3, 4, "trois.qzm");
            doc(PictureAnim, 13);
            // PictureAnim has a picture of role 3 and an animation of role 5. Stopping it removes
            // the animation instead of rewinding it (see the StopCase table).
            media(PictureAnim, 3, 2, "f0.png");
            media(PictureAnim, 5, 4, "trois.qzm");
            doc(Sound, 11);
            media(Sound, 4, 7, "son.wav");
            doc(SoundAway, 11);
            media(SoundAway, 4, 7, "son.wav", 4);
            doc(SoundOutside, 11);
            media(SoundOutside, 4, 7, "dehors.wav");
            doc(Lab, 22);
            media(Lab, 9, 10, "labo.htm");
            doc(LabAway, 22);
            media(LabAway, 9, 10, "labo.htm", 4);
            // NoLab has no media at all. LabProgram's lab media is a shell script rather than a
            // page.
            doc(NoLab, 22);
            doc(LabProgram, 22);
            media(LabProgram, 9, 10, "labo.sh");
            // The strip's media have their thumbnails.
            for (qint32 id :
                 {qint32(PictureAnim), qint32(Animation), qint32(Interactive), qint32(Sound)})
                media(id, 6, 2, "f1.png");
            // Gallery and Single are type 17 articles. Each has one text topic and a media list
            // record of role 1 with disc 0 and no file.
            for (qint32 article : {qint32(Gallery), qint32(Single)}) {
                doc(article, 17);
                w.addTopic(article, outside::TopicKind::Text, QString(),
                           QStringLiteral("<p>Le volcan.</p>"));
                w.addMedia({article, 1, 1, 0, {}, {}, {}});
            }
            // Gallery links to four documents and Single to one. showStrip hands these links to
            // the strip, so Gallery fills four cells and Single one.
            for (qint32 id :
                 {qint32(Sound), qint32(PictureAnim), qint32(Interactive), qint32(Animation)})
                w.addLink(Gallery, id);
            w.addLink(Single, Animation);
            doc(Listed, 17);
            w.addTopic(Listed, outside::TopicKind::Text, QString(),
                       QStringLiteral("<p>Le volcan et sa lave.</p>"));
            // Listed's media list record gets one hotspot per linked document: 0x200 for Sound and
            // 0x201 for Animation, each with an anchor of the same id. The double-click test
            // expects the button back to the media only for this article.
            const qint64 listed = w.addMedia({Listed, 1, 1, 0, {}, {}, {}});
            for (int i = 0; i < 2; ++i) {
                const qint32 media = i == 0 ? qint32(Sound) : qint32(Animation);
                w.addLink(Listed, media);
                w.addAnchor(Listed, 0x200 + i, 3 * i);
                outside::HotspotRecord entry;
                entry.docId = media;
                entry.localId = entry.anchor = 0x200 + i;
                w.addHotspot(listed, entry);
            }
            w.finish();
        }
        // The base is complete and the writer's scope has ended before the window opens the tlm
        // folder.
        open(root.filePath(QStringLiteral("tlm")));
        showWindow();
    }
    // Clears any DataPath user setting once the window is torn down, so the next test cannot start
    // from this test's removed temporary directory.
    void TearDown() override {
        InitialisedMainWindow::TearDown();
        core_test::userSettings().remove("DataPath");
    }

    DocPtr doc(qint32 id) const { return g_ContentBase->GetDocument(id); }
    // Builds a path in disc1 whether or not the file exists there.
    QString mediaPath(const char* file) const {
        return QDir(root.filePath(QStringLiteral("tlm/media/disc1"))).filePath(file);
    }
    // The document the handlers work on, shown as far as they are concerned.
    void setShown(qint32 id) { main->state().m_Document = doc(id); }

    // A button shown with the given presets.
    static void arm(tlmSimpleButton* b, bool toggle, bool value, bool enabled) {
        // Enabled is applied last, so the given enabled state is what the button has when the test
        // starts, whatever the toggle and value calls did to it.
        b->show();
        b->setToggle(toggle);
        b->setValue(value);
        b->setEnabled(enabled);
    }

    // Only the given player in use.
    enum Player { Picture, Flash, Video, Piece };
    // Handlers pick the player by these flags. For video, frmWMP is shown and wmpAMP enabled, so
    // use(Picture) is enough to make the sound buttons find no video player.
    void use(Player p) {
        main->picAMP->setVisible(p == Picture);
        main->swfAMP->setVisible(p == Flash);
        main->frmWMP->setVisible(p == Video);
        main->wmpAMP->setEnabled(p == Video);
        main->swdAMP->setVisible(p == Piece);
    }
    void useFlash(const char* movie) {
        use(Flash);
        main->swfAMP->setMovie(mediaPath(movie));
    }

    // The movie player reads our movies (it shows their frames).
    bool flashPlaysMovies() {
        outside::FlashPlayer probe;
        probe.setMovie(mediaPath("trois.qzm"));
        return probe.TotalFrames() == 3;
    }
    // The video player plays through the media engine.
    bool videoPlaysThroughEngine() {
        outside::MediaPlayer probe;
        probe.setFileName(mediaPath("video.avi"));
        probe.Play();
        const bool plays = probe.PlayState() == 2;
        probe.Stop();
        return plays;
    }
    // The media display loads a medium into its player.
    bool mediaDisplayLoads() {
        const auto item = doc(Animation)->Media(5);
        main->parts().media.SetPicture(item, QString(), QString());
        const bool loaded = ownVisible(main->swfAMP) && !main->swfAMP->IsEmpty();
        main->parts().media.RemovePicture(item);
        return loaded;
    }

    // root holds the tlm folder with the base and media. outside_ holds the file that the
    // dehors.wav link leads to.
    QTemporaryDir root;
    QTemporaryDir outside_;
    host::ManualClock clock;
    host::ServiceOverride<host::Clock> useClock{clock};
    core_test::VirtualTimers timers;
    outside::ScriptedMediaEngine engine;
    host::ServiceOverride<outside::MediaEngine> useEngine{engine};
    outside::FixedAudioDevices sound{true};
    host::ServiceOverride<outside::AudioDevices> useSound{sound};
};

// ---- play ----

TEST_F(MediaControls, PlayOnAFlashMovieFollowsTheButton) {
    setShown(Animation);
    useFlash("trois.qzm");
    // Stop starts disabled, so its enabled state afterwards comes from the play click.
    arm(main->cmdStop, false, false, false);

    // Pressed: the movie plays and the watch keeps the buttons in step.
    arm(main->cmdPlay, true, false, true);
    // A toggle that was released becomes pressed. The movie plays, and the watch timer starts with
    // a 100 ms interval.
    ASSERT_TRUE(main->cmdPlay->CallClick());
    EXPECT_TRUE(main->swfAMP->Playing());
    EXPECT_TRUE(main->cmdStop->Enabled());
    EXPECT_TRUE(main->cmdPlay->Enabled());
    ASSERT_TRUE(main->tmrSWF);
    EXPECT_EQ(main->tmrSWF->Interval(), 100);

    // Released: paused, no second watch.
    const CTimer* watch = main->tmrSWF.get();
    ASSERT_TRUE(main->cmdPlay->CallClick());
    EXPECT_FALSE(main->cmdPlay->Value());
    EXPECT_FALSE(main->swfAMP->Playing());
    EXPECT_EQ(main->tmrSWF.get(), watch);

    // A plain button (an animation that plays once) plays, then greys out.
    arm(main->cmdPlay, false, false, true);
    ASSERT_TRUE(main->cmdPlay->CallClick());
    EXPECT_TRUE(main->swfAMP->Playing());
    EXPECT_FALSE(main->cmdPlay->Enabled());
}

TEST_F(MediaControls, PlayOnAnEmptyFlashPlayerWithoutMovieOnlyEnablesStop) {
    // Sound has no media of role 5 or 3, so there is nothing to load into the player.
    setShown(Sound); // no media of role 5 or 3
    use(Flash);
    // "a" names no movie, which leaves the player empty.
    main->swfAMP->setMovie(QStringLiteral("a"));
    arm(main->cmdStop, false, false, false);
    arm(main->cmdPlay, true, false, true);
    ASSERT_TRUE(main->cmdPlay->CallClick());
    EXPECT_TRUE(main->cmdStop->Enabled());
    EXPECT_TRUE(main->swfAMP->IsEmpty());
    // With nothing loaded, no watch timer is created.
    EXPECT_FALSE(main->tmrSWF);
}

TEST_F(MediaControls, PlayOnAnEmptyFlashPlayerLoadsTheDocumentsMovieAndEndsThere) {
    // The loaded-media part needs the real media display, so the test stops here when it does not
    // load.
    ASSERT_TRUE(mediaDisplayLoads());
    setShown(Animation);
    use(Flash);
    main->swfAMP->setMovie(QStringLiteral("a"));
    arm(main->cmdPlay, true, false, true);
    ASSERT_TRUE(main->cmdPlay->CallClick());
    // Both sides go through cleanPath so that separator or dot-segment differences in how the
    // player stores the name do not matter.
    EXPECT_EQ(QDir::cleanPath(main->swfAMP->Movie()), QDir::cleanPath(mediaPath("trois.qzm")));
}

TEST_F(MediaControls, PlayFollowsTheVideoPlayersState) {
    ASSERT_TRUE(videoPlaysThroughEngine());
    setShown(VideoBare);
    use(Video);
    main->wmpAMP->setFileName(mediaPath("video.avi"));
    arm(main->cmdStop, false, false, false);
    arm(main->cmdPlay, true, false, true);

    // The same toggle cycles the state from stopped (0) to playing (2), to paused (1), and back to
    // 2.
    ASSERT_TRUE(main->cmdPlay->CallClick()); // stopped → plays
    EXPECT_EQ(main->wmpAMP->PlayState(), 2);
    ASSERT_TRUE(main->cmdPlay->CallClick()); // playing, released → paused
    EXPECT_EQ(main->wmpAMP->PlayState(), 1);
    ASSERT_TRUE(main->cmdPlay->CallClick()); // paused counts as playable
    EXPECT_EQ(main->wmpAMP->PlayState(), 2);
    EXPECT_TRUE(main->cmdStop->Enabled());
}

TEST_F(MediaControls, PlayOnTheEmptyVideoPlayerLoadsTheDocumentsVideo) {
    ASSERT_TRUE(videoPlaysThroughEngine() && mediaDisplayLoads());
    setShown(VideoDoc);
    use(Video);
    // m_EmptyMediaFile is what the window uses for an empty video player; play on it loads the
    // shown document's role 5 video.
    main->wmpAMP->setFileName(main->state().m_EmptyMediaFile);
    arm(main->cmdPlay, true, false, true);
    ASSERT_TRUE(main->cmdPlay->CallClick());
    EXPECT_EQ(QDir::cleanPath(main->wmpAMP->FileName()), QDir::cleanPath(mediaPath("video.avi")));
}

TEST_F(MediaControls, PlayOnAnInteractivePieceSwitchesToThePlainVersionAndReleases) {
    setShown(Interactive);
    use(Piece);
    // The released interactivity toggle stands for the plain version being chosen.
    arm(main->cmdInteractivite, true, false, true); // the plain version chosen
    arm(main->cmdStop, false, false, true);
    arm(main->cmdPlay, false, false, true);
    // The signal is emitted directly rather than through CallClick, so the handler runs on exactly
    // the presets set above.
    emit main->cmdPlay->Click();
    EXPECT_FALSE(main->cmdPlay->Value());
    // The interactivity switch made the button a toggle, and Enabled follows it.
    EXPECT_TRUE(main->cmdPlay->Toggle());
    EXPECT_TRUE(main->cmdPlay->Enabled());
}

TEST_F(MediaControls, PlayFailureReleasesTheButtonAndReportsIt) {
    setShown(Animation);
    useFlash("trois.qzm");
    arm(main->cmdStop, false, false, true);
    arm(main->cmdPlay, true, false, true);
    // No system timer can be made: the play watch cannot start.
    MTimer::setSystemTimersForTests({[](int) { return 0; }, [](int) {}});
    const bool clicked = main->cmdPlay->CallClick();
    MTimer::setSystemTimersForTests({});
    ASSERT_TRUE(clicked);
    // The failed start is undone: Play is released but stays enabled, Stop goes back to disabled,
    // and a single message carries the timer error.
    EXPECT_FALSE(main->cmdPlay->Value());
    EXPECT_TRUE(main->cmdPlay->Enabled());
    EXPECT_FALSE(main->cmdStop->Enabled());
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains("Can't create system timer")) << messages[0].toStdString();
}

TEST_F(MediaControls, PlayOnAPictureWithAnimationPressesPlay) {
    setShown(PictureAnim);
    use(Picture);
    arm(main->cmdPlay, true, false, true);
    // The button was released before the click, and after it the handler leaves it pressed.
    emit main->cmdPlay->Click(); // released: the animation presses it
    EXPECT_TRUE(main->cmdPlay->Value());
}

// ---- stop ----

struct StopCase {
    const char* name;
    qint32 doc;
    // movieKept is compared with !IsEmpty(). keepsPlaying is compared with Playing() after Stop.
    bool movieKept; // the player still holds the movie
    bool keepsPlaying;
};

TEST_F(MediaControls, StopActsOnTheFlashMovieByDocumentType) {
    // Each case sets the document and reloads trois.qzm itself, so no case depends on what the
    // previous one left in the player.
    const StopCase cases[] = {
        {"picture with animation: the animation goes", PictureAnim, false, false},
        {"animation: stopped and rewound", Animation, true, false},
        {"sheet: stopped and rewound", Sheet, true, false},
        {"other movie: keeps running", MapMovie, true, true},
    };
    for (const StopCase& c : cases) {
        SCOPED_TRACE(c.name);
        setShown(c.doc);
        useFlash("trois.qzm");
        main->swfAMP->Play();
        arm(main->cmdPlay, true, true, true);
        arm(main->cmdStop, false, false, true);
        // In every case Stop releases Play and disables itself. Only the player's fate differs by
        // document type.
        ASSERT_TRUE(main->cmdStop->CallClick());
        EXPECT_FALSE(main->cmdPlay->Value());
        EXPECT_FALSE(main->cmdStop->Enabled());
        EXPECT_EQ(main->swfAMP->Playing(), c.keepsPlaying);
        EXPECT_EQ(!main->swfAMP->IsEmpty(), c.movieKept);
    }
}

TEST_F(MediaControls, StopRewindsTheInteractivePiece) {
    setShown(Interactive);
    use(Piece);
    QString piece = mediaPath("piece.json");
    main->swdAMP->Open(piece, QString());
    // Play is a plain, disabled, pressed button here, so it shows that Stop does not re-enable a
    // non-toggle Play.
    arm(main->cmdPlay, false, true, false);
    arm(main->cmdStop, false, false, true);
    ASSERT_TRUE(main->cmdStop->CallClick());
    EXPECT_FALSE(main->swdAMP->isPlaying());
    // Stop leaves the piece at frame 0 and not playing.
    EXPECT_EQ(main->swdAMP->currentFrame(), 0);
    EXPECT_FALSE(main->cmdPlay->Enabled()); // no toggle
}

TEST_F(MediaControls, StopRewindsTheVideo) {
    ASSERT_TRUE(videoPlaysThroughEngine());
    setShown(VideoBare);
    use(Video);
    main->wmpAMP->setFileName(mediaPath("video.avi"));
    // The video is playing at 3 s before Stop; afterwards it must be in state 0 at position 0.0.
    main->wmpAMP->Play();
    main->wmpAMP->setCurrentPosition(3.0);
    arm(main->cmdStop, false, false, true);
    ASSERT_TRUE(main->cmdStop->CallClick());
    EXPECT_EQ(main->wmpAMP->PlayState(), 0);
    EXPECT_EQ(main->wmpAMP->CurrentPosition(), 0.0);
}

// ---- sound buttons ----

TEST_F(MediaControls, SoundButtonWithoutASoundDeviceReleases) {
    // With no audio device the press is undone without a message, and no file is loaded into the
    // video player.
    sound.setPresent(false);
    setShown(Sound);
    use(Video);
    arm(main->cmdPlaySon, true, false, true);
    ASSERT_TRUE(main->cmdPlaySon->CallClick());
    EXPECT_FALSE(main->cmdPlaySon->Value());
    EXPECT_EQ(main->wmpAMP->FileName(), main->state().m_EmptyMediaFile);
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(MediaControls, SoundButtonLoadsTheDocumentsSound) {
    setShown(Sound);
    use(Video);
    // Both sound buttons load the same role 4 sound. The player is emptied before each one, so the
    // second button has to load it again and cannot inherit the first load.
    for (tlmSimpleButton* b : {main->cmdPlaySon, main->cmdPlayCommentaire}) {
        main->wmpAMP->setFileName(main->state().m_EmptyMediaFile);
        arm(b, true, false, true);
        ASSERT_TRUE(b->CallClick());
        EXPECT_TRUE(b->Value());
        EXPECT_EQ(QDir::cleanPath(main->wmpAMP->FileName()), QDir::cleanPath(mediaPath("son.wav")));
    }
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(MediaControls, SoundOnAnAbsentDiscReleasesSilently) {
    setShown(SoundAway);
    use(Video);
    arm(main->cmdPlaySon, true, false, true);
    ASSERT_TRUE(main->cmdPlaySon->CallClick());
    EXPECT_FALSE(main->cmdPlaySon->Value());
    EXPECT_EQ(main->wmpAMP->FileName(), main->state().m_EmptyMediaFile);
    EXPECT_TRUE(messages.isEmpty());
    // The sound is on the absent disc 4. The button releases, nothing is loaded, no message
    // appears, and discRequests stays at zero.
    EXPECT_EQ(discRequests, 0);
}

TEST_F(MediaControls, SoundFailureIsReportedAndTheClickUndone) {
    setShown(SoundOutside);
    use(Video);
    arm(main->cmdPlayCommentaire, true, false, true);
    ASSERT_TRUE(main->cmdPlayCommentaire->CallClick());
    EXPECT_FALSE(main->cmdPlayCommentaire->Value());
    ASSERT_EQ(messages.size(), 1);
    // The link resolves outside the disc folder. The click is undone and exactly one message,
    // containing that text, is shown.
    EXPECT_TRUE(messages[0].contains("hors de son dossier")) << messages[0].toStdString();
}

TEST_F(MediaControls, SoundButtonsDoNothingWithoutTheVideoPlayer) {
    setShown(Sound);
    // With the video player not in use, the handler leaves the pressed button and the empty player
    // as they are.
    use(Picture);
    arm(main->cmdPlaySon, true, false, true);
    ASSERT_TRUE(main->cmdPlaySon->CallClick());
    EXPECT_TRUE(main->cmdPlaySon->Value());
    EXPECT_EQ(main->wmpAMP->FileName(), main->state().m_EmptyMediaFile);
}

TEST_F(MediaControls, ReleasingTheExtractRewindsItButTheCommentaryResumes) {
    ASSERT_TRUE(videoPlaysThroughEngine());
    setShown(Sound);
    use(Video);
    // Where the sound stands once its button was pressed, let play to 7 s and released.
    auto placeAfterRelease = [&](tlmSimpleButton* b) {
        main->wmpAMP->setFileName(mediaPath("son.wav"));
        arm(b, true, false, true);
        EXPECT_TRUE(b->CallClick());
        EXPECT_EQ(main->wmpAMP->PlayState(), 2);
        main->wmpAMP->setCurrentPosition(7.0);
        EXPECT_TRUE(b->CallClick());
        EXPECT_FALSE(b->Value());
        EXPECT_EQ(main->wmpAMP->PlayState(), 0);
        return main->wmpAMP->CurrentPosition();
    };
    // The commentary keeps its place at 7.0 while the extract goes back to 0.0, even though both
    // release to the stopped state.
    EXPECT_EQ(placeAfterRelease(main->cmdPlayCommentaire), 7.0);
    EXPECT_EQ(placeAfterRelease(main->cmdPlaySon), 0.0);

    // Pressed again, the commentary goes on from where it was.
    main->wmpAMP->setFileName(mediaPath("son.wav"));
    arm(main->cmdPlayCommentaire, true, false, true);
    ASSERT_TRUE(main->cmdPlayCommentaire->CallClick());
    main->wmpAMP->setCurrentPosition(7.0);
    ASSERT_TRUE(main->cmdPlayCommentaire->CallClick());
    ASSERT_TRUE(main->cmdPlayCommentaire->CallClick());
    EXPECT_EQ(main->wmpAMP->PlayState(), 2);
    EXPECT_EQ(main->wmpAMP->CurrentPosition(), 7.0);
}

// ---- interactivity, magnifier, drawing levels ----

TEST_F(MediaControls, InteractivityReleasedOnAnInteractiveDocumentShowsThePlainVersion) {
    setShown(Interactive);
    use(Piece);
    // The interactivity toggle starts pressed, and the click releases it. Play starts as a
    // disabled plain button and Stop as enabled.
    arm(main->cmdInteractivite, true, true, true);
    arm(main->cmdPlay, false, true, false);
    arm(main->cmdStop, false, false, true);
    ASSERT_TRUE(main->cmdInteractivite->CallClick());
    EXPECT_FALSE(main->cmdInteractivite->Value());
    // After the release, the caption offers the interactive version, and Play becomes an enabled,
    // pressed toggle.
    EXPECT_EQ(main->cmdInteractivite->Caption(), QStringLiteral("Avec interactivité"));
    EXPECT_TRUE(main->cmdPlay->Toggle());
    EXPECT_TRUE(main->cmdPlay->Value());
    EXPECT_TRUE(main->cmdPlay->Enabled());
    EXPECT_TRUE(main->cmdStop->Enabled());
    // An if rather than an ASSERT: the movie check runs only when the media display can load
    // media, and the rest of the test still counts.
    if (mediaDisplayLoads()) {
        ASSERT_TRUE(main->cmdInteractivite->CallClick()); // pressed: the piece
        ASSERT_TRUE(main->cmdInteractivite->CallClick()); // released: the plain movie
        EXPECT_TRUE(ownVisible(main->swfAMP));
        EXPECT_EQ(QDir::cleanPath(main->swfAMP->Movie()), QDir::cleanPath(mediaPath("trois.qzm")));
    }
}

TEST_F(MediaControls, InteractivityDoesNothingOnOtherTypes) {
    setShown(Animation);
    useFlash("trois.qzm");
    arm(main->cmdInteractivite, true, false, true);
    arm(main->cmdPlay, false, false, false);
    arm(main->cmdStop, false, false, true);
    ASSERT_TRUE(main->cmdInteractivite->CallClick());
    // On a type 8 document the interactivity click leaves Play a plain button and does not click
    // Stop, which stays enabled.
    EXPECT_FALSE(main->cmdPlay->Toggle());
    EXPECT_TRUE(main->cmdStop->Enabled()); // not clicked
}

TEST_F(MediaControls, MagnifierZoomsThePictureOrTheVideoButNotBesideAnArticle) {
    setShown(PictureAnim);
    // The article frame is hidden; the magnifier acts only when no article is beside the media.
    main->frmArticle->hide();
    use(Picture);
    main->picAMP->setPicture(QPixmap(mediaPath("f0.png")));
    arm(main->cmdMedZoom, true, false, true);
    ASSERT_TRUE(main->cmdMedZoom->CallClick());
    // The picture zooms to 2.0 when pressed and back to 1.0 when released.
    EXPECT_FLOAT_EQ(main->picAMP->ZoomFactor(), 2.0f);
    ASSERT_TRUE(main->cmdMedZoom->CallClick());
    EXPECT_FLOAT_EQ(main->picAMP->ZoomFactor(), 1.0f);

    use(Video);
    // The same toggle on the video sets display size 2 when pressed and 0 when released.
    ASSERT_TRUE(main->cmdMedZoom->CallClick());
    EXPECT_EQ(main->wmpAMP->DisplaySize(), 2);
    ASSERT_TRUE(main->cmdMedZoom->CallClick());
    EXPECT_EQ(main->wmpAMP->DisplaySize(), 0);

    main->frmArticle->show();
    // With the article shown, the third click leaves the size at 0.
    ASSERT_TRUE(main->cmdMedZoom->CallClick());
    EXPECT_EQ(main->wmpAMP->DisplaySize(), 0);
}

TEST_F(MediaControls, ALoadedMovieReleasesTheMagnifier) {
    arm(main->cmdMedZoom, true, true, true);
    // Ready state 3 leaves the pressed magnifier alone; state 4 releases it.
    emit main->swfAMP->OnReadyStateChange(3);
    EXPECT_TRUE(main->cmdMedZoom->Value());
    emit main->swfAMP->OnReadyStateChange(4);
    EXPECT_FALSE(main->cmdMedZoom->Value());
}

TEST_F(MediaControls, DrawingLevelsOfAnEmptyPlayerDoNothing) {
    useFlash("trois.qzm");
    // "a" empties the player after the movie is loaded.
    main->swfAMP->setMovie(QStringLiteral("a"));
    // Both frame buttons are re-armed enabled for each i, so either button on an empty player must
    // disable both without a message.
    for (int i : {0, 1}) {
        arm(main->cmdFrames[i], false, false, true);
        arm(main->cmdFrames[1 - i], false, false, true);
        emit main->cmdFrames[i]->Click();
        EXPECT_FALSE(main->cmdFrames[0]->Enabled());
        EXPECT_FALSE(main->cmdFrames[1]->Enabled());
        EXPECT_TRUE(messages.isEmpty());
    }
}

struct LevelCase {
    const char* movie;
    int from;
    int button;
    int to;
    // previous and next are the enabled states of cmdFrames[0] and cmdFrames[1] after the click.
    bool previous, next; // enabled afterwards
};

TEST_F(MediaControls, DrawingLevelsWrapAroundTheMovie) {
    ASSERT_TRUE(flashPlaysMovies());
    // Button 1 steps forward and button 0 steps back, wrapping around the movie's ends. Previous
    // is enabled when the new frame is above 0, and next when it is below the last frame. For
    // trois.qzm from frame 2, button 1 goes to 0, giving previous false and next true. From frame
    // 0, button 0 goes to 2, giving previous true and next false. A one-frame movie stays on 0
    // with both disabled.
    const LevelCase cases[] = {
        {"une.qzm", 0, 1, 0, false, false},  {"une.qzm", 0, 0, 0, false, false},
        {"trois.qzm", 0, 1, 1, true, true},  {"trois.qzm", 1, 1, 2, true, false},
        {"trois.qzm", 2, 1, 0, false, true}, {"trois.qzm", 0, 0, 2, true, false},
        {"trois.qzm", 2, 0, 1, true, true},
    };
    for (const LevelCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.movie << " from " << c.from << " button " << c.button);
        useFlash(c.movie);
        main->swfAMP->GotoFrame(c.from);
        arm(main->cmdFrames[c.button], false, false, true);
        ASSERT_TRUE(main->cmdFrames[c.button]->CallClick());
        EXPECT_EQ(main->swfAMP->CurrentFrame(), c.to);
        EXPECT_EQ(main->cmdFrames[0]->Enabled(), c.previous);
        EXPECT_EQ(main->cmdFrames[1]->Enabled(), c.next);
    }
}

TEST_F(MediaControls, AnalysisShowsTheSecondFrame) {
    ASSERT_TRUE(flashPlaysMovies());
    useFlash("trois.qzm");
    arm(main->cmdAnalyse, true, false, true);
    // Pressing Analyse shows frame 1, and releasing it goes back to frame 0.
    ASSERT_TRUE(main->cmdAnalyse->CallClick());
    EXPECT_EQ(main->swfAMP->CurrentFrame(), 1);
    ASSERT_TRUE(main->cmdAnalyse->CallClick());
    EXPECT_EQ(main->swfAMP->CurrentFrame(), 0);
}

// ---- the play watch ----

TEST_F(MediaControls, OnlyOneWatchRuns) {
    // running() is counted before the first start so that exactly one more timer can be shown to
    // exist. A second StartPlayWatch keeps the same timer, and EndPlayWatch clears tmrSWF and
    // stops it.
    const int before = timers.running();
    main->parts().mediaControls.StartPlayWatch();
    const CTimer* watch = main->tmrSWF.get();
    main->parts().mediaControls.StartPlayWatch();
    EXPECT_EQ(main->tmrSWF.get(), watch);
    EXPECT_EQ(timers.running(), before + 1);
    main->parts().mediaControls.EndPlayWatch();
    EXPECT_FALSE(main->tmrSWF);
    EXPECT_EQ(timers.running(), before);
}

TEST_F(MediaControls, TheFirstTickAfterTheMovieStopsReleasesTheButtonsAndTheWatch) {
    // MapMovie is used so that Stop is not involved; the movie is ended directly with StopPlay at
    // 653.
    setShown(MapMovie);
    useFlash("trois.qzm");
    main->swfAMP->Play();
    arm(main->cmdPlay, true, true, true);
    arm(main->cmdStop, false, false, true);
    arm(main->cmdFrames[0], false, false, true);
    main->parts().mediaControls.StartPlayWatch();
    // before already includes the watch just started, so ending the watch brings the count to
    // before - 1.
    const int before = timers.running();

    // The virtual timers run every tick that falls due in the 300 ms, with no real waiting.
    timers.advance(300); // playing: the buttons stay
    EXPECT_TRUE(main->cmdPlay->Value());
    EXPECT_TRUE(main->cmdStop->Enabled());
    ASSERT_TRUE(main->tmrSWF);
    // The frame buttons follow on every tick.
    EXPECT_EQ(main->cmdFrames[0]->Enabled(), main->swfAMP->CurrentFrame() > 0);

    main->swfAMP->StopPlay();
    // A QPointer becomes null once the timer object is deleted, which shows when the release
    // happens.
    QPointer<CTimer> watch = main->tmrSWF.get();
    timers.advance(100);
    EXPECT_FALSE(main->cmdPlay->Value());
    EXPECT_TRUE(main->cmdPlay->Enabled());
    const qint32 frame = main->swfAMP->CurrentFrame();
    // After the movie stops, Stop stays enabled only for a frame strictly between 0 and the frame
    // count.
    EXPECT_EQ(main->cmdStop->Enabled(), frame > 0 && frame < main->swfAMP->TotalFrames());
    EXPECT_FALSE(main->tmrSWF);
    EXPECT_EQ(timers.running(), before - 1);
    // Released once its tick has returned, not inside it.
    EXPECT_TRUE(watch);
    // The watch was released with a deferred delete, so it survives its own tick and goes only
    // when deferred deletes are delivered.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(watch);

    // Further time starts nothing: no tick recreates the watch.
    timers.advance(500);
    EXPECT_EQ(timers.running(), before - 1);
}

TEST_F(MediaControls, AMovieStoppedBetweenItsFramesKeepsStopEnabled) {
    ASSERT_TRUE(flashPlaysMovies());
    useFlash("trois.qzm");
    arm(main->cmdPlay, true, true, true);
    arm(main->cmdStop, false, false, false);
    // Nothing is playing, and the movie sits at frame 1 of 3. The first tick ends the watch and,
    // because the frame is between 0 and 3, enables Stop.
    main->swfAMP->GotoFrame(1);
    main->parts().mediaControls.StartPlayWatch();
    timers.advance(100);
    EXPECT_TRUE(main->cmdStop->Enabled());
    EXPECT_FALSE(main->tmrSWF);
}

TEST_F(MediaControls, AHiddenPlayerEndsTheWatchWithoutTouchingTheButtons) {
    useFlash("trois.qzm");
    main->swfAMP->Play();
    arm(main->cmdPlay, true, true, true);
    arm(main->cmdStop, false, false, true);
    main->parts().mediaControls.StartPlayWatch();
    // The first tick after hiding ends the watch but leaves Play pressed and Stop enabled.
    main->swfAMP->hide();
    timers.advance(100);
    EXPECT_TRUE(main->cmdPlay->Value());
    EXPECT_TRUE(main->cmdStop->Enabled());
    EXPECT_FALSE(main->tmrSWF);
}

// ---- the media strip ----

class MediaStrip : public MediaControls {
protected:
    // Shows the article's media in the strip with their anchors (parts 0x200 + 3 i).
    void showStrip(qint32 article) {
        // Each link i gets an anchor entry whose part is 0x200 + 3 i. The media index is reset to
        // -1, so no media is selected at the start.
        setShown(article);
        const auto list = doc(article)->Links();
        auto& anchors = main->state().m_MediaAnchors;
        anchors.clear();
        for (int i = 0; i < list->Count(); ++i)
            anchors.push_back({i, 0, 0x200 + 3 * i});
        // Two columns of two thumbnails: all four at hand.
        main->plMedia->setGeometry(0, 0, 420, 560);
        main->plMedia->show();
        main->plMedia->raise();
        main->plMedia->setDocList(list);
        main->state().m_MediaIndex = -1;
    }
    // CellOrigin takes an index counted from the first thumbnail shown. The (10, 10) offset puts
    // the mouse inside the cell instead of on its edge.
    QPoint cell(int i) const {
        return main->plMedia->CellOrigin(i - main->plMedia->FirstPic()) + QPoint(10, 10);
    }
};

TEST_F(MediaStrip, APressOfAnyButtonMovesToTheMedia) {
    showStrip(Gallery);
    ASSERT_EQ(main->plMedia->ListCount(), 4);
    // A right press and release select media 2 just as a left one selects media 1. The shown
    // document stays the article, and no message appears.
    QTest::mousePress(main->plMedia, Qt::RightButton, {}, cell(2));
    QTest::mouseRelease(main->plMedia, Qt::RightButton, {}, cell(2));
    EXPECT_EQ(main->state().m_MediaIndex, 2);
    QTest::mousePress(main->plMedia, Qt::LeftButton, {}, cell(1));
    QTest::mouseRelease(main->plMedia, Qt::LeftButton, {}, cell(1));
    EXPECT_EQ(main->state().m_MediaIndex, 1);
    EXPECT_EQ(main->DocumentID(), Gallery);
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(MediaStrip, AThumbnailWithoutAnchorIsReported) {
    showStrip(Gallery);
    // Only the first media keeps an anchor, so a click on index 3 finds none. The index stays 0
    // and one message is shown.
    main->state().m_MediaAnchors.resize(1);
    main->state().m_MediaIndex = 0;
    emit main->plMedia->PreviewClick(doc(Sound), 3);
    EXPECT_EQ(main->state().m_MediaIndex, 0);
    ASSERT_EQ(messages.size(), 1);
}

TEST_F(MediaStrip, ADoubleClickOpensTheMediaAndRecordsItsPlaceInTheArticle) {
    // Single and Gallery have media lists with no hotspots, while Listed's holds two. The button
    // back to the media depends only on that.
    const struct {
        qint32 article;
        bool gallery; // its media list holds more than one media
    } cases[] = {{Single, false}, {Gallery, false}, {Listed, true}};
    for (const auto& [article, gallery] : cases) {
        SCOPED_TRACE(article);
        // The article is really shown, so it enters the history before the double click opens a
        // media.
        main->showDocument(doc(article));
        showStrip(article);
        const auto hits = mainwindow_test::someHits();
        main->state().m_ResultHilites = hits;
        const int last = main->plMedia->ListCount() - 1;
        const qint32 target = doc(article)->Links()->Item(last)->ID();

        // A double click: its first press already moves to the media.
        QTest::mouseClick(main->plMedia, Qt::LeftButton, {}, cell(last));
        EXPECT_EQ(main->state().m_MediaIndex, last);
        QTest::mouseDClick(main->plMedia, Qt::LeftButton, {}, cell(last));
        // The double click opens the last linked document and keeps the highlights that were set.
        EXPECT_EQ(main->DocumentID(), target);
        EXPECT_EQ(main->Hilites(), hits);
        // The article's history entry keeps the media's place.
        const qint32 p = g_History->Position();
        ASSERT_GE(p, 1);
        EXPECT_EQ(g_History->ItemID(p - 1), article);
        // The entry before the media keeps the anchor part from showStrip. For Gallery the last
        // index is 3, giving 0x209; for Single 0x200; for Listed 0x203.
        EXPECT_EQ(g_History->ItemContext(p - 1), 0x200 + 3 * last);
        // The strip shows the links; only an article whose own media list holds several
        // media offers the button back to them.
        EXPECT_FALSE(main->parts().side.mediaSelected());
        EXPECT_EQ(ownVisible(main->cmdMedias), gallery);
        // The highlights are cleared so the next case starts without them.
        main->state().m_ResultHilites = nullptr;
    }
}

TEST_F(MediaStrip, ADoubleClickWithoutDocumentDoesNothing) {
    showStrip(Gallery);
    // A null document is ignored, and the article stays shown.
    emit main->plMedia->PreviewDblClick(nullptr, 0);
    EXPECT_EQ(main->DocumentID(), Gallery);
}

// ---- the video player's play states ----

struct PlayStateCase {
    qint32 state;
    // play is Play's value, stop is Stop's enabled state, and son is cmdPlaySon's value after the
    // change.
    bool play, stop, son;
};

TEST_F(MediaControls, PlayStatesSetTheButtons) {
    const PlayStateCase cases[] = {
        {0, false, false, false},
        {1, false, true, false},
        {2, true, true, true},
    };
    for (const PlayStateCase& c : cases) {
        SCOPED_TRACE(c.state);
        // Each button starts opposite to its expected result, so every expectation shows a change
        // made by the handler. The commentary starts pressed and must stay pressed.
        arm(main->cmdPlay, true, !c.play, false);
        arm(main->cmdStop, false, !c.stop, !c.stop);
        arm(main->cmdPlaySon, true, !c.son, true);
        arm(main->cmdPlayCommentaire, true, true, true);
        emit main->wmpAMP->PlayStateChange(3, c.state);
        EXPECT_EQ(main->cmdPlay->Value(), c.play);
        EXPECT_TRUE(main->cmdPlay->Enabled()); // = its Toggle
        EXPECT_EQ(main->cmdStop->Enabled(), c.stop);
        EXPECT_EQ(main->cmdPlaySon->Value(), c.son);
        EXPECT_TRUE(main->cmdPlayCommentaire->Value());
    }
    // Other states: nothing.
    arm(main->cmdPlay, false, false, true);
    arm(main->cmdStop, false, false, true);
    arm(main->cmdPlaySon, true, true, true);
    // A state outside 0 to 2 leaves all three buttons as armed.
    emit main->wmpAMP->PlayStateChange(2, 7);
    EXPECT_TRUE(main->cmdPlay->Enabled());
    EXPECT_TRUE(main->cmdStop->Enabled());
    EXPECT_TRUE(main->cmdPlaySon->Value());
}

// ---- the video player's menu and full screen ----

class VideoMenu : public MediaControls {
protected:
    struct Row {
        bool enabled;
        bool checked;
    };
    // Opens the menu with the given button; the rows as it showed them; choose: the action
    // triggered while it is open (nullptr: none).
    QList<Row> open(qint16 button, QAction* choose = nullptr) {
        shown.clear();
        host::ScriptedModalRunner menu([&](QWidget* w) {
            auto* m = qobject_cast<QMenu*>(w);
            if (!m)
                return 0;
            for (const QAction* a : m->actions())
                if (!a->isSeparator())
                    shown.append({a->isEnabled(), a->isChecked()});
            if (choose)
                choose->trigger();
            return 0;
        });
        host::ServiceOverride<host::ModalRunner> useMenu(menu);
        emit main->wmpAMP->MouseButton(button, 0, 20, 20);
        // opened counts the modal runs, so 0 means no menu appeared.
        opened = menu.count();
        return shown;
    }
    void normalLayout() {
        use(Video);
        // Every menu test starts from the normal layout, out of full screen, with display size 2.
        main->parts().mediaControls.SetWmpFullScreen(false);
    }
    QList<Row> shown;
    int opened = 0;
};

TEST_F(VideoMenu, TheItemsFollowTheSizeAndTheFullScreen) {
    normalLayout();
    ASSERT_EQ(main->wmpAMP->DisplaySize(), 2);
    // Button 2 opens the menu. At size 2, zoom in and show all are disabled and zoom out is
    // enabled.
    auto rows = open(2);
    ASSERT_EQ(opened, 1);
    ASSERT_EQ(rows.size(), 4);
    // Zoom avant, Zoom arrière, Afficher tout, Plein écran.
    EXPECT_FALSE(rows[0].enabled);
    EXPECT_TRUE(rows[1].enabled);
    EXPECT_FALSE(rows[2].enabled);
    EXPECT_FALSE(rows[3].checked);

    open(2, main->mnuWMP_Zoom[1]); // "Zoom arrière"
    EXPECT_EQ(main->wmpAMP->DisplaySize(), 0);
    rows = open(2);
    EXPECT_TRUE(rows[0].enabled);
    EXPECT_FALSE(rows[1].enabled);
    EXPECT_TRUE(rows[2].enabled);
    open(2, main->mnuWMP_Zoom[0]); // "Zoom avant"
    EXPECT_EQ(main->wmpAMP->DisplaySize(), 2);

    // Full screen moves the frame to y 0 with size 4. Both zoom rows are then disabled, show all
    // is enabled, and full screen is checked.
    open(2, main->mnuWMP_FullScreen);
    EXPECT_EQ(main->frmWMP->y(), 0);
    EXPECT_EQ(main->wmpAMP->DisplaySize(), 4);
    rows = open(2);
    EXPECT_FALSE(rows[0].enabled);
    EXPECT_FALSE(rows[1].enabled);
    EXPECT_TRUE(rows[2].enabled);
    EXPECT_TRUE(rows[3].checked);
    // Show all returns to size 2 while staying in full screen, and zoom in remains disabled there.
    open(2, main->mnuWMP_Zoom[2]); // "Afficher tout": size 2, still full screen
    EXPECT_EQ(main->wmpAMP->DisplaySize(), 2);
    EXPECT_EQ(main->frmWMP->y(), 0);
    EXPECT_FALSE(open(2)[0].enabled);

    // Leaving full screen puts the frame back at y 130 at size 2.
    open(2, main->mnuWMP_FullScreen);
    EXPECT_EQ(main->frmWMP->y(), 130);
    EXPECT_EQ(main->wmpAMP->DisplaySize(), 2);
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(VideoMenu, ALeftClickOpensNoMenu) {
    normalLayout();
    // Buttons 1 and 4 open no menu; only button 2 does in these tests.
    open(1);
    EXPECT_EQ(opened, 0);
    open(4);
    EXPECT_EQ(opened, 0);
}

TEST_F(VideoMenu, FullScreenCoversTheClientAreaAndComesBack) {
    normalLayout();
    const QSize client = main->size();
    main->parts().mediaControls.SetWmpFullScreen(true);
    // Full screen gives both the frame and the player the window's whole size, and the frame
    // becomes the last child, which puts it in front.
    EXPECT_EQ(main->frmWMP->geometry(), QRect(QPoint(0, 0), client));
    EXPECT_EQ(main->wmpAMP->geometry(), QRect(QPoint(0, 0), client));
    EXPECT_EQ(main->frmWMP->parentWidget()->children().last(), main->frmWMP); // in front
    EXPECT_EQ(main->wmpAMP->DisplaySize(), 4);

    main->parts().mediaControls.SetWmpFullScreen(false);
    // Back in the normal layout, the frame starts at y 130 and is 130 shorter than the window, and
    // it goes to the first child position, behind the others.
    EXPECT_EQ(main->frmWMP->geometry(), QRect(0, 130, client.width(), client.height() - 130));
    EXPECT_EQ(main->wmpAMP->geometry(), QRect(0, 0, client.width(), client.height() - 130));
    EXPECT_EQ(main->frmWMP->parentWidget()->children().first(), main->frmWMP); // behind
    EXPECT_EQ(main->wmpAMP->DisplaySize(), 2);
}

// ---- the lab button ----

TEST_F(MediaControls, TheLabButtonOpensTheLabPage) {
    host::RecordingPageOpener pages;
    host::ServiceOverride<host::PageOpener> usePages(pages);
    setShown(Lab);
    arm(main->cmdPlayLabo, false, false, true);
    ASSERT_TRUE(main->cmdPlayLabo->CallClick());
    ASSERT_EQ(pages.opened.size(), 1);
    // The lab page opens as a file URL of its path in disc1, and no message is shown.
    EXPECT_EQ(pages.opened[0], QUrl::fromLocalFile(mediaPath("labo.htm")));
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(MediaControls, TheLabButtonDoesNothingWithoutALabPageOrItsDisc) {
    host::RecordingPageOpener pages;
    host::ServiceOverride<host::PageOpener> usePages(pages);
    arm(main->cmdPlayLabo, false, false, true);
    // NoLab has no lab media, and LabAway's is on the absent disc. Neither click opens a page,
    // shows a message or counts a disc request.
    for (qint32 id : {qint32(NoLab), qint32(LabAway)}) {
        setShown(id);
        ASSERT_TRUE(main->cmdPlayLabo->CallClick());
    }
    EXPECT_TRUE(pages.opened.isEmpty());
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_EQ(discRequests, 0);
}

TEST_F(MediaControls, ALabPageThatCannotOpenGoesToTheErrorBox) {
    host::RecordingPageOpener pages;
    host::ServiceOverride<host::PageOpener> usePages(pages);
    setShown(LabProgram);
    arm(main->cmdPlayLabo, false, false, true);
    // The lab media here is a script, so it is not handed to the opener and one message is shown
    // instead.
    ASSERT_TRUE(main->cmdPlayLabo->CallClick());
    EXPECT_EQ(messages.size(), 1);
    EXPECT_TRUE(pages.opened.isEmpty());
}

} // namespace
