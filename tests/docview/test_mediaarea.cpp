// The media area of the main window: which player shows a media item and how, the failure
// rule (a missing file, a file on another disc, any other failure), emptying, removing and
// stopping the players, and the Flash player's keys and menu commands.
#include "controls/tlmsimplebutton.h"
#include "controls/tlmzoom.h"
#include "core/ctimer.h"
#include "core/domain.h"
#include "core/globals.h"
#include "core/library.h"
#include "core/ui/frmmessage.h"
#include "docview/mediaarea.h"
#include "docview/mediacontrols.h"
#include "host/resources.h"
#include "host/services.h"
#include "listcontrols/tlmpicture.h"
#include "mainwindow/frmmain.h"
#include "mainwindow/mainfixture.h"
#include "mainwindow/resizelayout.h"
#include "outside/library/basewriter.h"
#include "outside/library/library.h"
#include "outside/media/audiodevices.h"
#include "outside/media/flashplayer.h"
#include "outside/media/mediaengine.h"
#include "outside/media/mediaplayer.h"
#include "outside/media/shockwaveplayer.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

namespace {

namespace doctype = domain::doctype;

using MediaPtr = std::shared_ptr<outside::MediaItem>;
using mainwindow_test::ownVisible;

// The exact text tryFailure expects on the modeless message's label whenever a case's outcome is
// Message.
const QString kDvdOnly =
    QStringLiteral("Ce document n'est disponible que dans la version DVD-Rom du CD-Talmora");

// Counts the program's message window coming on screen.
struct MessageShows : QObject {
    // Filtering on the application object sees the events of every object, so a message window is
    // counted whatever its parent is; the destructor takes the filter off again, so a counter
    // never outlives the scope it was made in.
    MessageShows() { qApp->installEventFilter(this); }
    ~MessageShows() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject* o, QEvent* e) override {
        // Only Show events of a frmMessage are counted, and returning false lets every event go
        // on, so the message still appears as it would without the filter.
        if (e->type() == QEvent::Show && qobject_cast<frmMessage*>(o))
            ++count;
        return false;
    }
    int count = 0;
};

// Unloads the current message, if any, then runs the deferred deletions still queued now rather
// than at a later event-loop pass, so one failure case cannot hand its message to the next.
void closeMessage() {
    if (frmMessage* m = frmMessage::existing())
        m->unload();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// A movie in the player's own format, its frames plain pictures beside it.
void writeMovie(const QString& folder, const QString& name, int frames) {
    // Builds the JSON frame list from one picture per frame. Frame i has hue i*60, so the name
    // "three" with frames 3 gives three-0.png, three-1.png and three-2.png at hues 0, 60 and 120.
    // The list reads {"image": "three-0.png"}, {"image": "three-1.png"}, … because frame 0 gets an
    // empty separator.
    QString list;
    for (int i = 0; i < frames; ++i) {
        const QString image = QStringLiteral("%1-%2.png").arg(name).arg(i);
        QImage pic(32, 24, QImage::Format_RGB32);
        pic.fill(QColor::fromHsv(i * 60, 200, 200));
        // The picture's save result is not checked here; only the opening of the movie file below
        // is asserted.
        pic.save(folder + QLatin1Char('/') + image);
        list += QStringLiteral("%1{\"image\": \"%2\"}")
                    .arg(i ? QStringLiteral(", ") : QString(), image);
    }
    QFile f(folder + QLatin1Char('/') + name + QStringLiteral(".qzm"));
    // An ASSERT inside a void helper returns from the helper only, so the calling SetUp goes on
    // after a failed open.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // No loop of its own: the player's setting holds.
    f.write(QStringLiteral("{\"format\": \"talmora-movie/1\", \"width\": 32, \"height\": 24, "
                           "\"rate\": 4, \"frames\": [%1]}")
                .arg(list)
                .toUtf8());
}

// Writes raw bytes to the path, and streams the path into the failure message when the file cannot
// be opened.
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write(bytes);
}

// The main window over a base made here: a document of each type the media area tells apart
// (ids 200 + type), and one holder document per media item (ids 900 and up) whose role-3
// item the tests hand to SetPicture. Disc 4 is never there.
class MediaAreaTest : public mainwindow_test::InitialisedMainWindow {
protected:
    // Ids of the holder documents. Each one gets a single media item in SetUp through the holder
    // lambda, and item() reads it back with the role given there, so a new value here needs a
    // matching holder call.
    enum : qint32 {
        Photo = 901,
        MovieOne = 902,
        MovieTwo = 903,
        MovieThree = 904,
        MovieMissing = 905,
        Video = 906,
        VideoMissing = 907,
        VideoOtherDisc = 908,
        VideoEscaping = 909,
        VideoFolder = 910,
        Sound = 911,
        SoundNoFile = 913,
        Piece = 914,
        PieceMissing = 915,
        Commentary = 916,  // role 4: its path is read only to play it
        MovieNoPath = 917, // a movie of role 4 on the absent disc
        PieceNoMain = 300, // type 7 without a main media
    };

    // Stored user settings are cleared first, so no button or player state saved by an earlier
    // test leaks into this one.
    void SetUp() override {
        core_test::userSettings().clear();
        // Only disc1 is created on disk. Disc 4 is registered in the base further down but never
        // gets a folder, which makes it the "other disc" of the failure cases.
        const QString disc = root.filePath(QStringLiteral("tlm/media/disc1"));
        // "videos/dossier.avi" is made as a directory, so the VideoFolder item names a folder
        // where a video file is expected.
        for (const char* sub : {"films", "images", "videos/dossier.avi", "sons", "pieces"})
            ASSERT_TRUE(QDir(disc).mkpath(QString::fromLatin1(sub)));
        // Movies of one, two and three frames, so the frame-count cases can tell a single layer
        // from two or three.
        writeMovie(disc + QStringLiteral("/films"), QStringLiteral("one"), 1);
        writeMovie(disc + QStringLiteral("/films"), QStringLiteral("two"), 2);
        writeMovie(disc + QStringLiteral("/films"), QStringLiteral("three"), 3);
        QImage photo(40, 30, QImage::Format_RGB32);
        photo.fill(Qt::darkGreen);
        ASSERT_TRUE(photo.save(disc + QStringLiteral("/images/photo.png")));
        // Filler bytes: the video and sound files exist with a nonzero size, and that is all these
        // tests need of them.
        writeFile(disc + QStringLiteral("/videos/eruption.avi"), QByteArray(64, 'v'));
        writeFile(disc + QStringLiteral("/sons/son.wav"), QByteArray(64, 's'));
        // ailleurs.avi sits outside the disc folder. lien.avi inside videos is a symbolic link to
        // it, which gives the VideoEscaping case a link that leaves its folder.
        writeFile(root.filePath(QStringLiteral("ailleurs.avi")), QByteArray(64, 'x'));
        ASSERT_TRUE(QFile::link(root.filePath(QStringLiteral("ailleurs.avi")),
                                disc + QStringLiteral("/videos/lien.avi")));
        // The piece has one frame, p0.png, shown for 2000 ms. Its declared width of 954 is the
        // upper bound the piece test clamps the player's width to.
        ASSERT_TRUE(photo.save(disc + QStringLiteral("/pieces/p0.png")));
        writeFile(disc + QStringLiteral("/pieces/piece.json"),
                  "{\"format\": \"talmora-piece/1\", \"width\": 954, \"height\": 508, "
                  "\"loop\": false, \"frames\": [{\"image\": \"p0.png\", \"duration\": 2000}]}");
        {
            // The braces end the writer's life, after finish(), before open() reads the base.
            outside::BaseWriter w(root.filePath(QStringLiteral("tlm/talmora.db")));
            w.addDisc(1, QStringLiteral("Disque 1"), QStringLiteral("disc1"));
            w.addDisc(4, QStringLiteral("Disque 4"), QStringLiteral("disc4"));
            mainwindow_test::addHomeAndWorldMap(w);
            // One document per listed type, with id 200 + type, title "Type t" and credit "Crédit
            // t". For example, type 11 becomes document 211 titled "Type 11", the caption the
            // picture test expects after showing(doctype::kPhoto).
            for (int t : {3, 4, 5, 6, 7, 8, 9, 11, 12, 13, 14, 15, 17}) {
                auto rec =
                    outside::DocumentRecord::of(200 + t, t, QStringLiteral("Type %1").arg(t));
                rec.credit = QStringLiteral("Crédit %1").arg(t);
                w.addDocument(rec);
            }
            // Document 207 gets two media of its own: role 5 is the one-frame movie and role 8 is
            // the piece. The piece test fetches Media(8) from it directly. The fields are
            // document, role, kind, disc and path, as in the holder lambda.
            w.addMedia({207, 5, 4, 1, QStringLiteral("films/one.qzm"), {}, {}});
            w.addMedia({207, 8, 9, 1, QStringLiteral("pieces/piece.json"), {}, {}});
            // A second interactive-piece document with no media at all. tryFailure shows it for
            // type-7 cases instead of 207.
            w.addDocument(outside::DocumentRecord::of(PieceNoMain, doctype::kInteractivePiece,
                                                      QStringLiteral("Sans")));
            // Each holder is a photo document titled "M<id>" carrying one media item with the
            // given role, kind, disc and relative file.
            auto holder = [&](qint32 id, int role, int kind, int disc, const char* file) {
                w.addDocument(outside::DocumentRecord::of(id, doctype::kPhoto,
                                                          QStringLiteral("M%1").arg(id)));
                w.addMedia({id, role, kind, disc, QString::fromLatin1(file), {}, {}});
            };
            holder(Photo, 3, 2, 1, "images/photo.png");
            holder(MovieOne, 3, 4, 1, "films/one.qzm");
            holder(MovieTwo, 3, 4, 1, "films/two.qzm");
            holder(MovieThree, 3, 4, 1, "films/three.qzm");
            holder(MovieMissing, 3, 4, 1, "films/absent.qzm");
            holder(Video, 3, 6, 1, "videos/eruption.avi");
            holder(VideoMissing, 3, 6, 1, "videos/absente.avi");
            // Same relative path as Video, but on disc 4, which has no folder, so the item cannot
            // be reached.
            holder(VideoOtherDisc, 3, 6, 4, "videos/eruption.avi");
            holder(VideoEscaping, 3, 6, 1, "videos/lien.avi");
            holder(VideoFolder, 3, 6, 1, "videos/dossier.avi");
            holder(Sound, 3, 7, 1, "sons/son.wav");
            // An empty path: the sound case that has no file to hand to the player.
            holder(SoundNoFile, 3, 7, 1, "");
            holder(Piece, 3, 9, 1, "pieces/piece.json");
            holder(PieceMissing, 3, 9, 1, "pieces/absente.json");
            // The two role-4 holders. item() must ask for role 4 for exactly these two ids, or it
            // would find no media.
            holder(Commentary, 4, 7, 1, "sons/son.wav");
            holder(MovieNoPath, 4, 4, 4, "films/one.qzm");
            w.finish();
        }
        // Opening and showing the window comes first. RemovePicture(nullptr) then parks and
        // empties every player, so each test starts from the same empty media area.
        open(root.filePath(QStringLiteral("tlm")));
        showWindow();
        main->parts().media.RemovePicture(nullptr);
    }
    // Any message left open is closed before the window is torn down, and the settings are cleared
    // again so nothing written during the test stays behind.
    void TearDown() override {
        closeMessage();
        InitialisedMainWindow::TearDown();
        core_test::userSettings().clear();
    }

    // The role is 4 only for Commentary and MovieNoPath, and 3 for every other holder, matching
    // the holder calls in SetUp.
    MediaPtr item(qint32 holder) const {
        const auto doc = g_ContentBase->GetDocument(holder);
        const int role = holder == Commentary || holder == MovieNoPath ? 4 : 3;
        return doc->Media(role);
    }
    // Dereferences the item, so it needs a holder whose media exists for the role that item()
    // chooses.
    QString pathOf(qint32 holder) const { return item(holder)->FilePath(); }
    // The document whose media are shown (its type drives the players).
    void showing(qint32 type) {
        // The home type maps to document 0; every other type maps to document 200 + type, which
        // exists only for the types created in SetUp. For example, showing(12) selects document
        // 212.
        main->state().m_Document = type == doctype::kHome ? g_ContentBase->GetDocument(0)
                                                          : g_ContentBase->GetDocument(200 + type);
    }
    // Unlike showing, the document is chosen by its id, so tryFailure can pick PieceNoMain for
    // type 7.
    void showDoc(qint32 id) { main->state().m_Document = g_ContentBase->GetDocument(id); }
    // The media area: the client area less 35, 130, 35, 35.
    QRect mediaArea() const { return {35, 130, main->width() - 70, main->height() - 165}; }
    // True only when picAMP is visible and holds a non-null picture equal to resource bitmap 404.
    // The two are compared as QImage.
    bool placeholderShown() const {
        const auto& p = main->picAMP->picture();
        return ownVisible(main->picAMP) && p && !p->isNull() &&
               p->toImage() == host::resBitmap(404).toImage();
    }
    // The first widget among the player's siblings: the bottom of the z-order.
    bool atTheBottom(QWidget* w) const {
        for (QObject* o : w->parentWidget()->children())
            if (o->isWidgetType())
                return o == w;
        return false;
    }

    // What the other parts of the window give once they are built: the movie player's frames,
    // the video player's file check, the play watch.
    bool moviePlayerReadsFrames() {
        outside::FlashPlayer probe;
        probe.setMovie(pathOf(MovieThree));
        return probe.TotalFrames() == 3;
    }
    // True when a separate MediaPlayer given the missing video's path reports an error. The
    // missing-video test is guarded by it.
    bool videoPlayerChecksFiles() {
        outside::MediaPlayer probe;
        probe.setFileName(pathOf(VideoMissing));
        return probe.HasError();
    }
    // Starts the watch, reads whether tmrSWF now exists, then ends the watch again, so the probe
    // leaves no timer behind.
    bool playWatchRuns() {
        main->parts().mediaControls.StartPlayWatch();
        const bool runs = main->tmrSWF != nullptr;
        main->parts().mediaControls.EndPlayWatch();
        return runs;
    }

    // Message means one modeless message plus the emptied players. Emptied means the same emptying
    // without a message. Passed means nothing is emptied and the case's own check looks at the
    // steps that ran after the failure.
    enum Outcome { Message, Emptied, Passed };
    struct FailureCase {
        const char* name;
        qint32 type;
        qint32 holder;
        Outcome outcome;
        std::function<void()> check;
    };
    // Shows the case's item (beside the article or not) and checks the outcome.
    void tryFailure(const FailureCase& c, bool article) {
        SCOPED_TRACE(std::string(c.name) + (article ? ", beside an article" : ""));
        closeMessage();
        main->parts().media.RemovePicture(nullptr);
        // Type 7 uses the piece document without media. Every other type uses its 200 + type
        // document.
        showDoc(c.type == doctype::kInteractivePiece ? PieceNoMain : 200 + c.type);
        main->frmArticle->setVisible(article);
        main->cmdMedZoom->setValue(false);
        main->cmdPlay->setValue(true);
        main->wmpAMP->setOption(1014, false);
        MessageShows shows;
        // Posted events are flushed after SetPicture, so a Show posted for the message window is
        // delivered before it is counted.
        main->parts().media.SetPicture(item(c.holder), QString(), QString());
        QCoreApplication::sendPostedEvents();

        // Both Message and Emptied expect the emptied players; only Passed leaves them as
        // SetPicture set them.
        const bool emptied = c.outcome != Passed;
        EXPECT_EQ(shows.count, c.outcome == Message ? 1 : 0);
        // Modal messages are collected in messages. The rule allows only the modeless window, so
        // any entry here fails the case and its text is printed.
        EXPECT_TRUE(messages.isEmpty()) << "a modal message: " << messages.join('|').toStdString();
        if (c.outcome == Message) {
            frmMessage* m = frmMessage::existing();
            ASSERT_NE(m, nullptr);
            EXPECT_EQ(m->lbl->text(), kDvdOnly);
            // The message carries its own timer set to frmMessage::kSelfCloseMs, so it closes
            // without the reader.
            ASSERT_NE(m->timer(), nullptr);
            EXPECT_EQ(m->timer()->Interval(), frmMessage::kSelfCloseMs);
        }
        EXPECT_EQ(placeholderShown(), emptied);
        if (emptied) {
            // The emptied state is the one RemovePicture(nullptr) leaves: movie "a", Flash player
            // hidden, no auto-start, the empty media file loaded and the video frame hidden.
            EXPECT_EQ(main->swfAMP->Movie(), "a");
            EXPECT_FALSE(ownVisible(main->swfAMP));
            EXPECT_FALSE(main->wmpAMP->AutoStart());
            EXPECT_EQ(main->wmpAMP->FileName(), main->state().m_EmptyMediaFile);
            EXPECT_FALSE(ownVisible(main->frmWMP));
            // Where the reader sees it.
            EXPECT_TRUE(main->rect().contains(main->picAMP->geometry()));
            // Beside the article the placeholder takes the fixed 200×200 box at 10, 105; otherwise
            // it fills the whole media area.
            EXPECT_EQ(main->picAMP->geometry(), article ? QRect(10, 105, 200, 200) : mediaArea());
        }
        // The case's own check runs for every outcome, not only Passed.
        c.check();
    }

    // The temporary folder, with the whole base and discs, is removed when the fixture is
    // destroyed.
    QTemporaryDir root;
    // Each service override is declared after the object it points at, so that object exists when
    // the override is made. Members are destroyed in reverse order, so each override is released
    // before its object.
    outside::ScriptedMediaEngine engine;
    host::ServiceOverride<outside::MediaEngine> useEngine{engine};
    // The sound device starts absent; the sound test changes it per case with setPresent.
    outside::FixedAudioDevices devices{false};
    host::ServiceOverride<outside::AudioDevices> useDevices{devices};
};

} // namespace

// Each case shows the photo under document 211. Its caption and credit come from that document,
// "Type 11", not from the holder's "M901".
TEST_F(MediaAreaTest, APictureFillsTheMediaAreaOrSitsSmallBesideTheArticle) {
    struct Case {
        const char* name;
        bool article;
        bool magnifier;
        float zoom;
        bool menu;
        bool besideArticle;
    } cases[] = {
        {"media area, magnifier pressed: zoom 2 and its own menu", false, true, 2.0f, true, false},
        {"media area, magnifier released", false, false, 1.0f, true, false},
        {"beside the article the magnifier is not heeded, and there is no menu", true, true, 1.0f,
         false, true},
    };
    // RemovePicture before every case, so the zoom, menu and placement of one case cannot carry
    // over into the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        main->parts().media.RemovePicture(nullptr);
        showing(doctype::kPhoto);
        main->frmArticle->setVisible(c.article);
        main->cmdMedZoom->setValue(c.magnifier);
        main->parts().media.SetPicture(item(Photo), QString(), QString());
        tlmPicture* pic = main->picAMP;
        ASSERT_TRUE(pic->picture().has_value());
        EXPECT_EQ(pic->picture()->size(), QSize(40, 30));
        EXPECT_EQ(pic->Caption(), "Type 11");
        EXPECT_EQ(pic->Copyright(), "Crédit 11");
        // Beside the article the zoom stays 1 even with the magnifier pressed; in the media area
        // it is 2 pressed and 1 released.
        EXPECT_FLOAT_EQ(pic->ZoomFactor(), c.zoom);
        EXPECT_EQ(pic->menu(), c.menu);
        EXPECT_TRUE(ownVisible(pic));
        EXPECT_EQ(pic->geometry(), c.besideArticle ? QRect(10, 105, 200, 200) : mediaArea());
    }
    // A title given by the caller replaces the document's.
    main->parts().media.SetPicture(item(Photo), QStringLiteral("Titre"), QStringLiteral("Crédit"));
    EXPECT_EQ(main->picAMP->Caption(), "Titre");
    EXPECT_EQ(main->picAMP->Copyright(), "Crédit");
}

// A movie is loaded and playing first, so the null item's effect can be compared against a known
// player state.
TEST_F(MediaAreaTest, NoItemTouchesNoPlayerButATitleStillSetsTheCaption) {
    showing(doctype::kVideo);
    main->parts().media.SetPicture(item(MovieThree), QString(), QString());
    const QRect flashPlace = main->swfAMP->geometry();
    // With no item the Flash player keeps its movie, its place and its playing state. The picture
    // stays hidden even when a title sets its caption and credit.
    main->parts().media.SetPicture(nullptr, QString(), QString());
    EXPECT_EQ(main->swfAMP->Movie(), pathOf(MovieThree));
    EXPECT_EQ(main->swfAMP->geometry(), flashPlace);
    EXPECT_TRUE(main->swfAMP->Playing());
    EXPECT_FALSE(ownVisible(main->picAMP));
    main->parts().media.SetPicture(nullptr, QStringLiteral("Titre"), QStringLiteral("Crédit"));
    EXPECT_EQ(main->picAMP->Caption(), "Titre");
    EXPECT_EQ(main->picAMP->Copyright(), "Crédit");
    EXPECT_FALSE(ownVisible(main->picAMP));
}

// Each case presets the buttons and player, then shows the three-frame movie under the case's
// document type. The row's playing flag is what the type and presets must produce.
TEST_F(MediaAreaTest, AFlashMovieByDocumentTypeAndButtonPresets) {
    struct Case {
        const char* name;
        qint32 type;
        std::function<void(frmMain&)> preset;
        bool playing;
    } cases[] = {
        {"home page: plays at once", doctype::kHome, nullptr, true},
        {"country map: a region is shown, not played", doctype::kCountryMap, nullptr, false},
        {"animation whose play button is disabled starts at once", doctype::kAnimation,
         [](frmMain& m) { m.cmdPlay->setEnabled(false); }, true},
        {"animation whose play button is enabled waits", doctype::kAnimation,
         [](frmMain& m) { m.cmdPlay->setEnabled(true); }, false},
        {"map of drawing levels: not played", doctype::kMap, nullptr, false},
        {"work of art: not played", doctype::kArtwork, nullptr, false},
        {"picture with animation, play pressed", doctype::kPictureWithAnimation,
         [](frmMain& m) { m.cmdPlay->setValue(true); }, true},
        {"picture with animation, play released", doctype::kPictureWithAnimation,
         [](frmMain& m) { m.cmdPlay->setValue(false); }, false},
        {"country sheet: not played", doctype::kCountrySheet, nullptr, false},
        {"any other type plays", doctype::kVideo, nullptr, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        main->parts().media.RemovePicture(nullptr);
        main->parts().mediaControls.EndPlayWatch();
        showing(c.type);
        // The shared presets come first: play enabled and released, loop on, menu the opposite of
        // what the type asks for. The case's own preset then overrides them.
        main->cmdPlay->setEnabled(true);
        main->cmdPlay->setValue(false);
        main->swfAMP->setLoop(true);
        main->swfAMP->setMenu(c.type == doctype::kHome); // the opposite of what the type asks for
        if (c.preset)
            c.preset(*main);
        main->parts().media.SetPicture(item(MovieThree), QString(), QString());
        outside::FlashPlayer* swf = main->swfAMP;
        EXPECT_EQ(swf->Movie(), pathOf(MovieThree));
        EXPECT_EQ(swf->Playing(), c.playing);
        // The home page keeps the player's own loop and its reduced menu.
        EXPECT_EQ(swf->Loop(), c.type == doctype::kHome);
        // The menu is expected off just for type 0 and on for every other type.
        EXPECT_EQ(swf->Menu(), c.type != 0);
        EXPECT_TRUE(ownVisible(swf));
        if (c.type == doctype::kHome) {
            // Placed by the home page's own rule: at the right, below the menu row.
            EXPECT_EQ(swf->y(), 22);
            EXPECT_EQ(swf->geometry().right(), main->width() - 1);
        } else {
            EXPECT_EQ(swf->geometry(), mediaArea());
        }
        // Every type places the Flash player first among its siblings, below the other players.
        EXPECT_TRUE(atTheBottom(swf));
        EXPECT_EQ(swf->BGColor(), "05142D");
    }
}

// The play watch must work at all before this test means anything.
TEST_F(MediaAreaTest, AMovieThatPlaysOnceLoadedStartsThePlayWatch) {
    ASSERT_TRUE(playWatchRuns());
    // Type 5 plays on load and type 12 does not. The watch timer exists exactly when the movie
    // plays, and then it ticks every 100 ms.
    for (qint32 type : {5, 12}) {
        SCOPED_TRACE(type);
        main->parts().media.RemovePicture(nullptr);
        main->parts().mediaControls.EndPlayWatch();
        showing(type);
        main->parts().media.SetPicture(item(MovieThree), QString(), QString());
        ASSERT_EQ(main->swfAMP->Playing(), type == 5);
        EXPECT_EQ(main->tmrSWF != nullptr, type == 5);
        if (main->tmrSWF) {
            EXPECT_EQ(main->tmrSWF->Interval(), 100);
        }
    }
    // Ends the watch so no timer outlives the test.
    main->parts().mediaControls.EndPlayWatch();
}

// Each case shows a one-, two- or three-frame movie under a type, then checks the layer, level or
// analysis buttons that follow from its frame count.
TEST_F(MediaAreaTest, TheMovieFramesSetTheLayerLevelAndAnalysisButtons) {
    ASSERT_TRUE(moviePlayerReadsFrames());
    struct Case {
        const char* name;
        qint32 type;
        qint32 movie;
        bool analyse;
        std::function<void(frmMain&)> check;
    } cases[] = {
        {"country map of two frames: countries only", doctype::kCountryMap, MovieTwo, false,
         [](frmMain& m) {
             EXPECT_EQ(m.cmdAtlasFrames[0]->Caption(), "Pays");
             EXPECT_FALSE(m.cmdAtlasFrames[1]->Enabled());
         }},
        {"country map of three frames: with the cities", doctype::kCountryMap, MovieThree, false,
         [](frmMain& m) {
             EXPECT_EQ(m.cmdAtlasFrames[0]->Caption(), "Villes");
             EXPECT_TRUE(m.cmdAtlasFrames[1]->Enabled());
         }},
        {"country map of one frame: the layer buttons left alone", doctype::kCountryMap, MovieOne,
         false,
         [](frmMain& m) {
             EXPECT_EQ(m.cmdAtlasFrames[0]->Caption(), "Avant");
             EXPECT_FALSE(m.cmdAtlasFrames[1]->Enabled());
         }},
        {"map of three drawings: the level buttons shown", doctype::kMap, MovieThree, false,
         [](frmMain& m) { EXPECT_TRUE(ownVisible(m.frmBackCmdFrames)); }},
        {"economy sheet of one drawing: hidden", doctype::kEconomySheet, MovieOne, false,
         [](frmMain& m) { EXPECT_FALSE(ownVisible(m.frmBackCmdFrames)); }},
        {"work of art, analysis pressed: frame 1", doctype::kArtwork, MovieTwo, true,
         [](frmMain& m) { EXPECT_EQ(m.swfAMP->CurrentFrame(), 1); }},
        {"work of art, analysis released: frame 0", doctype::kArtwork, MovieTwo, false,
         [](frmMain& m) { EXPECT_EQ(m.swfAMP->CurrentFrame(), 0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        main->parts().media.RemovePicture(nullptr);
        showing(c.type);
        // Presets that SetPicture must change: caption "Avant", second layer button disabled, and
        // the level frame visible only for type 14. The one-frame country map still reads "Avant",
        // which shows its buttons were left alone.
        main->cmdAtlasFrames[0]->setCaption(QStringLiteral("Avant"));
        main->cmdAtlasFrames[1]->setEnabled(false);
        main->frmBackCmdFrames->setVisible(c.type == 14);
        // For the artwork cases the analysis button picks the frame: pressed gives frame 1,
        // released gives frame 0 of the two-frame movie.
        main->cmdAnalyse->setValue(c.analyse);
        main->parts().media.SetPicture(item(c.movie), QString(), QString());
        c.check(*main);
    }
}

TEST_F(MediaAreaTest, AVideoStartsAtDoubleSizeInItsFrame) {
    // The toggle is switched on only to let the play value be set, then switched off. Afterwards
    // the video must have made play a toggle again.
    for (bool play : {true, false}) {
        SCOPED_TRACE(play ? "play pressed: starts at once" : "play released: waits");
        main->parts().media.RemovePicture(nullptr);
        showing(doctype::kAnimationWithPiece);
        // The magnifier starts disabled and released, so finding it enabled and pressed shows the
        // video turned it on.
        main->cmdMedZoom->setEnabled(false);
        main->cmdMedZoom->setValue(false);
        main->cmdPlay->setToggle(true);
        main->cmdPlay->setValue(play);
        main->cmdPlay->setToggle(false);
        main->parts().media.SetPicture(item(Video), QString(), QString());
        outside::MediaPlayer* wmp = main->wmpAMP;
        EXPECT_TRUE(main->cmdMedZoom->Enabled());
        EXPECT_TRUE(main->cmdMedZoom->Value());
        EXPECT_TRUE(main->cmdPlay->Toggle());
        EXPECT_TRUE(wmp->isEnabled());
        EXPECT_EQ(wmp->DisplaySize(), 2);
        EXPECT_EQ(wmp->AutoStart(), play);
        EXPECT_EQ(wmp->FileName(), pathOf(Video));
        EXPECT_TRUE(ownVisible(main->frmWMP));
        // The video frame spans the full width from y 130 down. For an 800×600 window that is {0,
        // 130, 800, 470}, and the player fills it.
        EXPECT_EQ(main->frmWMP->geometry(), QRect(0, 130, main->width(), main->height() - 130));
        EXPECT_EQ(wmp->size(), main->frmWMP->size());
        EXPECT_FALSE(wmp->option(1021));
        EXPECT_FALSE(wmp->option(23));
        EXPECT_TRUE(wmp->option(1014));
        EXPECT_FALSE(placeholderShown());
    }
}

// Each case sets the sound device and the two sound buttons, shows a sound item, and checks the
// buttons, auto-start and file that follow.
TEST_F(MediaAreaTest, ASoundPlaysUnseenAndFollowsTheSoundDevice) {
    struct Case {
        const char* name;
        bool device;
        bool son, commentaire;
        qint32 item;
        bool autoStart;
        bool sonAfter, commentaireAfter;
        // The file is given for every case except the sound with an empty path, which leaves the
        // empty media file even though auto-start is on.
        bool fileGiven;
    } cases[] = {
        {"no sound device: both buttons released and disabled", false, true, true, Sound, false,
         false, false, true},
        {"a device and Jouer pressed: starts at once", true, true, false, Sound, true, true, false,
         true},
        // A sound that starts plays: the player's playing state presses "Jouer".
        {"a device and Commentaires pressed: starts at once", true, false, true, Sound, true, true,
         true, true},
        {"a device, nothing pressed: waits", true, false, false, Sound, false, false, false, true},
        {"the commentary's file is read when it is played", true, false, true, Commentary, true,
         true, true, true},
        {"no file: Jouer released", true, true, false, SoundNoFile, true, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        main->parts().media.RemovePicture(nullptr);
        showing(doctype::kPhoto);
        devices.setPresent(c.device);
        // The video frame is shown first, so finding it hidden proves the sound hid it.
        main->frmWMP->show();
        // Toggles are switched on so the presets can press the buttons. With no device, both end
        // released and disabled whatever was pressed.
        main->cmdPlaySon->setToggle(true);
        main->cmdPlayCommentaire->setToggle(true);
        main->cmdPlaySon->setValue(c.son);
        main->cmdPlayCommentaire->setValue(c.commentaire);
        main->wmpAMP->setOption(1014, false);
        main->parts().media.SetPicture(item(c.item), QString(), QString());
        outside::MediaPlayer* wmp = main->wmpAMP;
        EXPECT_FALSE(ownVisible(main->frmWMP));
        EXPECT_TRUE(wmp->isEnabled());
        EXPECT_EQ(main->cmdPlaySon->Enabled(), c.device);
        EXPECT_EQ(main->cmdPlayCommentaire->Enabled(), c.device);
        EXPECT_EQ(main->cmdPlaySon->Value(), c.sonAfter);
        EXPECT_EQ(main->cmdPlayCommentaire->Value(), c.commentaireAfter);
        EXPECT_EQ(wmp->AutoStart(), c.autoStart);
        EXPECT_EQ(wmp->FileName(), c.fileGiven ? pathOf(c.item) : main->state().m_EmptyMediaFile);
        EXPECT_TRUE(wmp->option(1014));
    }
}

// The piece comes from document 207's role-8 media, shown under the interactive-piece type.
TEST_F(MediaAreaTest, APiecePlaysWithThePlayButtonPressedAndOutOfReach) {
    showing(doctype::kInteractivePiece);
    // The presets are the opposite of the expected result: play a released toggle, stop disabled,
    // magnifier enabled. After SetPicture, play is pressed, no longer a toggle and disabled, stop
    // is enabled and the magnifier disabled.
    main->cmdPlay->setToggle(true);
    main->cmdPlay->setValue(false);
    main->cmdPlay->setEnabled(true);
    main->cmdStop->setEnabled(false);
    main->cmdMedZoom->setEnabled(true);
    main->parts().media.SetPicture(g_ContentBase->GetDocument(207)->Media(8), QString(), QString());
    EXPECT_TRUE(main->cmdPlay->Value());
    EXPECT_FALSE(main->cmdPlay->Toggle());
    EXPECT_FALSE(main->cmdPlay->Enabled());
    EXPECT_TRUE(main->cmdStop->Enabled());
    EXPECT_FALSE(main->cmdMedZoom->Enabled());
    outside::ShockwavePlayer* swd = main->swdAMP;
    EXPECT_TRUE(ownVisible(swd));
    EXPECT_TRUE(swd->isPlaying());
    EXPECT_EQ(swd->movie(), g_ContentBase->GetDocument(207)->Media(8)->FilePath());
    // The piece player's width is the window's width held between 800 and 954. A 900-wide window
    // gives 900, and a 1024-wide one gives 954.
    EXPECT_EQ(swd->width(), std::clamp(main->width(), 800, 954));
}

// The failure rule: a failing step with the file missing gives one modeless message and the
// emptied players; a file on another disc empties them silently; any other failure is passed
// over and the later steps run.
TEST_F(MediaAreaTest, TheFailureRule) {
    // Six cases, each tried in the media area and again beside the article, for twelve runs in
    // all.
    const FailureCase cases[] = {
        {"missing piece, its step failing", doctype::kInteractivePiece, PieceMissing, Message,
         [this] { EXPECT_FALSE(ownVisible(main->swdAMP)); }},
        {"video on another disc", doctype::kAnimationWithPiece, VideoOtherDisc, Emptied,
         [this] {
             // It ended at the path: the video's own steps never ran.
             EXPECT_FALSE(main->wmpAMP->isEnabled());
             EXPECT_FALSE(main->cmdMedZoom->Value());
         }},
        {"video whose link leaves its folder: the later steps run", doctype::kAnimationWithPiece,
         VideoEscaping, Passed,
         [this] {
             // The later steps ran: the player is enabled, its frame is shown and option 1014 is
             // set, yet the file name is left empty.
             EXPECT_TRUE(main->wmpAMP->isEnabled());
             EXPECT_TRUE(ownVisible(main->frmWMP));
             EXPECT_TRUE(main->wmpAMP->option(1014));
             EXPECT_EQ(main->wmpAMP->FileName(), "");
         }},
        {"a folder where the video should be: the later steps run", doctype::kAnimationWithPiece,
         VideoFolder, Passed,
         [this] {
             EXPECT_TRUE(ownVisible(main->frmWMP));
             EXPECT_TRUE(main->wmpAMP->option(1014));
         }},
        {"missing movie: no step fails, so no message", doctype::kVideo, MovieMissing, Passed,
         [this] {
             // A movie whose file is missing still shows the Flash player in the media area, and
             // no message appears.
             EXPECT_TRUE(ownVisible(main->swfAMP));
             EXPECT_EQ(main->swfAMP->geometry(), mediaArea());
         }},
        {"a movie of role 4 reads no path, so its absent disc is not seen", doctype::kVideo,
         MovieNoPath, Passed,
         [this] {
             // The role-4 movie's player shows with an empty movie name, since its path on the
             // absent disc is never read.
             EXPECT_TRUE(ownVisible(main->swfAMP));
             EXPECT_EQ(main->swfAMP->Movie(), "");
         }},
    };
    for (bool article : {false, true})
        for (const FailureCase& c : cases)
            tryFailure(c, article);
}

// Kept apart from the other failure cases because it needs the video player's own file check,
// asserted first.
TEST_F(MediaAreaTest, AMissingVideoGivesOneMessageAndTheEmptiedPlayers) {
    ASSERT_TRUE(videoPlayerChecksFiles());
    const FailureCase missing{"missing video", doctype::kAnimationWithPiece, VideoMissing, Message,
                              [this] { EXPECT_FALSE(main->wmpAMP->option(1014)); }};
    for (bool article : {false, true})
        tryFailure(missing, article);
}

// Every player is put in a shown, loaded state first, so RemovePicture's effect on each can be
// seen.
TEST_F(MediaAreaTest, RemovePictureKeepsOnlyThePlayerOfTheComingItem) {
    showing(doctype::kVideo);
    main->parts().media.SetPicture(item(MovieOne), QString(), QString());
    main->picAMP->setGeometry(mediaArea());
    main->picAMP->show();
    main->picAMP->setCaption(QStringLiteral("Légende"));
    main->wmpAMP->setEnabled(true);
    main->wmpAMP->setFileName(pathOf(Video));
    // Places the video frame at 0, 130, which shows it as a video would.
    main->parts().resizeLayout.PlaceMediaControl(main->frmWMP, true, 0, 130, 0, 0);
    main->swdAMP->show();

    // The coming item is a movie: the movie player is left as it is.
    main->parts().media.RemovePicture(item(MovieTwo));
    outside::FlashPlayer* swf = main->swfAMP;
    EXPECT_EQ(swf->Movie(), pathOf(MovieOne));
    EXPECT_TRUE(ownVisible(swf));
    EXPECT_EQ(swf->BGColor(), "05142D");
    EXPECT_FALSE(ownVisible(main->frmWMP));
    EXPECT_FALSE(main->wmpAMP->isEnabled());
    EXPECT_FALSE(ownVisible(main->swdAMP));
    EXPECT_FALSE(ownVisible(main->picAMP));
    EXPECT_EQ(main->picAMP->Caption(), "");

    // Nothing to come: every player parked and empty.
    main->wmpAMP->setEnabled(true);
    main->wmpAMP->setAutoStart(true);
    main->wmpAMP->setFileName(pathOf(Video));
    main->parts().media.RemovePicture(nullptr);
    EXPECT_EQ(swf->Movie(), "a");
    EXPECT_FALSE(swf->Playing());
    EXPECT_EQ(swf->BGColor(), "");
    // Parked means one pixel past the window's bottom-right corner. An 800×600 window parks its
    // players at (801, 601).
    const QPoint parked(main->width() + 1, main->height() + 1);
    for (QWidget* w :
         std::initializer_list<QWidget*>{swf, main->frmWMP, main->swdAMP, main->picAMP}) {
        SCOPED_TRACE(w->objectName().toStdString());
        EXPECT_FALSE(ownVisible(w));
        EXPECT_EQ(w->pos(), parked);
    }
    EXPECT_EQ(main->wmpAMP->FileName(), main->state().m_EmptyMediaFile);
    EXPECT_FALSE(main->wmpAMP->AutoStart());
    EXPECT_FALSE(main->wmpAMP->isEnabled());
    EXPECT_FALSE(main->picAMP->FullScreen());
}

TEST_F(MediaAreaTest, StopPictureStopsEveryPlayerButLeavesThePictureAndTheMovie) {
    // A manual clock stands in for the host clock during this test.
    host::ManualClock clock;
    host::ServiceOverride<host::Clock> useClock(clock);
    struct Case {
        const char* name;
        qint32 type;
        bool movieKept;
        int stopClicks;
    } cases[] = {
        {"animated map: the movie emptied", doctype::kAnimatedMap, false, 0},
        {"animation: Stop pressed", doctype::kAnimation, true, 1},
        {"picture with animation: Stop pressed", doctype::kPictureWithAnimation, true, 1},
        {"other types: the movie stays, stopped", doctype::kVideo, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        main->parts().media.RemovePicture(nullptr);
        showing(c.type);
        main->cmdPlay->setValue(true);
        main->parts().media.SetPicture(item(MovieOne), QString(), QString());
        // The movie is started by hand, so each case has a playing movie to stop.
        main->swfAMP->Play();
        main->picAMP->setGeometry(mediaArea());
        main->picAMP->show();
        main->picAMP->setCaption(QStringLiteral("Légende"));
        main->picAMP->setCopyright(QStringLiteral("Crédit"));
        main->wmpAMP->setAutoStart(true);
        main->wmpAMP->setFileName(pathOf(Video));
        main->parts().resizeLayout.PlaceMediaControl(main->frmWMP, true, 0, 130, 0, 0);
        // Play is preset disabled and pressed, and stop enabled and visible. StopPicture must
        // enable and release play and disable stop.
        main->cmdPlay->setToggle(true);
        main->cmdPlay->setEnabled(false);
        main->cmdPlay->setValue(true);
        main->cmdStop->show();
        main->cmdStop->setEnabled(true);
        // Counts the Click signals StopPicture sends through the Stop button: one for the two
        // types whose rows expect it, none for the others.
        QSignalSpy stopClicks(main->cmdStop, &tlmSimpleButton::Click);

        main->parts().media.StopPicture();
        EXPECT_EQ(stopClicks.count(), c.stopClicks);
        // For type 13 only the click count is checked.
        if (c.type == 13)
            continue; // the Stop button's own work decides what the movie player holds
        // Only the animated map empties the movie to "a". Every other type keeps MovieOne loaded
        // and stopped.
        EXPECT_EQ(main->swfAMP->Movie(), c.movieKept ? pathOf(MovieOne) : QStringLiteral("a"));
        EXPECT_FALSE(main->swfAMP->Playing());
        EXPECT_TRUE(ownVisible(main->swfAMP));
        EXPECT_TRUE(ownVisible(main->picAMP));
        EXPECT_EQ(main->picAMP->Caption(), "");
        EXPECT_EQ(main->picAMP->Copyright(), "");
        EXPECT_FALSE(main->picAMP->FullScreen());
        EXPECT_FALSE(main->wmpAMP->AutoStart());
        EXPECT_EQ(main->wmpAMP->FileName(), main->state().m_EmptyMediaFile);
        EXPECT_FALSE(ownVisible(main->frmWMP));
        EXPECT_FALSE(main->swdAMP->isPlaying());
        EXPECT_TRUE(main->cmdPlay->Enabled());
        EXPECT_FALSE(main->cmdPlay->Value());
        EXPECT_FALSE(main->cmdStop->Enabled());
    }
}

// The Flash player's menu commands, after the player acted: the buttons follow.
TEST_F(MediaAreaTest, TheMovieMenuCommandsRealignTheButtons) {
    // cmdPlay's value, cmdStop's enabling, cmdAnalyse's value, cmdZoom's step, cmdMedZoom's value.
    struct Buttons {
        bool play, stop, analyse;
        int zoom;
        bool magnifier;
    };
    struct Case {
        const char* name;
        int id;
        bool playControls;
        bool zoomControls;
        Buttons before, after;
    } cases[] = {
        {"20025 stop", 20025, true, true, {1, 1, 1, 2, 1}, {0, 0, 0, 2, 1}},
        {"20025, no play buttons", 20025, false, true, {1, 1, 1, 2, 1}, {1, 1, 0, 2, 1}},
        {"20030 zoom out", 20030, true, true, {1, 1, 1, 2, 1}, {1, 1, 1, 1, 0}},
        {"20030 at the first step", 20030, true, true, {1, 1, 1, 1, 1}, {1, 1, 1, 1, 0}},
        {"20034 show all", 20034, true, true, {1, 1, 1, 3, 1}, {1, 1, 1, 1, 0}},
        // The analysis pressed on frame 0, unlike the other commands.
        {"20039 play", 20039, true, true, {0, 0, 0, 2, 0}, {1, 1, 1, 2, 0}},
        {"20039, no play buttons", 20039, false, true, {0, 0, 0, 2, 0}, {0, 0, 1, 2, 0}},
        {"20040 frame on", 20040, true, true, {1, 1, 1, 2, 1}, {1, 1, 0, 2, 1}},
        {"20041 frame back", 20041, true, true, {1, 1, 1, 2, 1}, {1, 1, 0, 2, 1}},
        {"20042 zoom in", 20042, true, true, {1, 1, 1, 2, 0}, {1, 1, 1, 3, 1}},
        {"20042 at the last step", 20042, true, true, {1, 1, 1, 3, 0}, {1, 1, 1, 3, 1}},
        {"20042, zoom buttons hidden", 20042, true, false, {1, 1, 1, 2, 0}, {1, 1, 1, 2, 0}},
        {"another command: nothing", 20001, true, true, {1, 1, 0, 2, 1}, {1, 1, 0, 2, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        main->parts().media.RemovePicture(nullptr);
        showing(doctype::kVideo);
        main->parts().media.SetPicture(item(MovieThree), QString(), QString());
        ASSERT_TRUE(main->swfAMP->Playing());
        // Hiding the play or zoom buttons is how a row asks for a command with those controls
        // absent. The rows then expect the hidden buttons to keep their presets.
        main->cmdPlay->setVisible(c.playControls);
        main->cmdStop->setVisible(c.playControls);
        main->cmdZoom->setVisible(c.zoomControls);
        main->cmdMedZoom->setVisible(c.zoomControls);
        main->cmdPlay->setToggle(true);
        main->cmdPlay->setValue(c.before.play);
        main->cmdStop->setEnabled(c.before.stop);
        main->cmdAnalyse->setValue(c.before.analyse);
        // The zoom runs from 1 to 3, so the step cases at 1 and at 3 test both ends.
        main->cmdZoom->setMinValue(1);
        main->cmdZoom->setMaxValue(3);
        main->cmdZoom->setValue(c.before.zoom);
        main->cmdMedZoom->setValue(c.before.magnifier);
        // Counts the signal for a zoom changed by the user. It must stay at zero while the menu
        // command moves the marker.
        QSignalSpy userZoom(main->cmdZoom, &tlmZoom::UserChangedValue);
        // The signal is emitted straight from the test, as though the player had sent the command
        // after acting.
        emit main->swfAMP->menuCommand(c.id);
        EXPECT_EQ(main->cmdPlay->Value(), c.after.play);
        EXPECT_EQ(main->cmdStop->Enabled(), c.after.stop);
        EXPECT_EQ(main->cmdAnalyse->Value(), c.after.analyse);
        EXPECT_EQ(main->cmdZoom->Value(), c.after.zoom);
        EXPECT_EQ(main->cmdMedZoom->Value(), c.after.magnifier);
        // Only the marker moves: the map is not zoomed from here.
        EXPECT_EQ(userZoom.count(), 0);
    }
}

// Play or pause follows the player's state. A stopped player ends the watch, releases play and
// enables stop; a playing one starts the watch at 100 ms and presses play.
TEST_F(MediaAreaTest, PlayOrPauseFromTheMovieMenuStartsOrEndsThePlayWatch) {
    ASSERT_TRUE(playWatchRuns());
    showing(doctype::kVideo);
    main->parts().media.SetPicture(item(MovieThree), QString(), QString());
    main->cmdPlay->show();
    main->cmdPlay->setToggle(true);
    main->swfAMP->StopPlay();
    emit main->swfAMP->menuCommand(20039);
    EXPECT_EQ(main->tmrSWF, nullptr);
    EXPECT_FALSE(main->cmdPlay->Value());
    EXPECT_TRUE(main->cmdStop->Enabled());
    main->swfAMP->Play();
    emit main->swfAMP->menuCommand(20039);
    ASSERT_NE(main->tmrSWF, nullptr);
    EXPECT_EQ(main->tmrSWF->Interval(), 100);
    EXPECT_TRUE(main->cmdPlay->Value());
    // Ends the watch the second command started.
    main->parts().mediaControls.EndPlayWatch();
}

// Needs real frame counts, since the analysis state depends on the frame the player is on.
TEST_F(MediaAreaTest, AfterAFrameCommandTheAnalysisFollowsTheFrame) {
    ASSERT_TRUE(moviePlayerReadsFrames());
    showing(doctype::kArtwork);
    main->parts().media.SetPicture(item(MovieThree), QString(), QString());
    // Starting on frame 2, stepping back leaves the player off frame 0, so the analysis is
    // pressed.
    main->swfAMP->GotoFrame(2);
    main->cmdAnalyse->setValue(false);
    emit main->swfAMP->menuCommand(20041);
    EXPECT_TRUE(main->cmdAnalyse->Value());
    // Play or pause asks for the first frame.
    emit main->swfAMP->menuCommand(20039);
    EXPECT_FALSE(main->cmdAnalyse->Value());
}

TEST_F(MediaAreaTest, KeysGivenToTheMoviePlayerReachTheMainWindow) {
    // Defaulted == lets the whole vectors of recorded and expected keys be compared at once.
    struct KeySeen {
        QEvent::Type type;
        int key;
        Qt::KeyboardModifiers mods;
        bool operator==(const KeySeen&) const = default;
    };
    // Records the presses and releases that reach the main window itself. Returning false passes
    // every event on unchanged.
    struct Recorder : QObject {
        explicit Recorder(QWidget* w) : target(w) { w->installEventFilter(this); }
        bool eventFilter(QObject* o, QEvent* e) override {
            if (o == target && (e->type() == QEvent::KeyPress || e->type() == QEvent::KeyRelease)) {
                auto* k = static_cast<QKeyEvent*>(e);
                seen.push_back({e->type(), k->key(), k->modifiers()});
            }
            return false;
        }
        QWidget* target;
        std::vector<KeySeen> seen;
    } recorder(main);

    showing(doctype::kVideo);
    main->parts().media.SetPicture(item(MovieOne), QString(), QString());
    // Gives the player the focus, as a reader clicking into the movie would.
    main->swfAMP->setFocus();
    const std::vector<KeySeen> sent{
        {QEvent::KeyPress, Qt::Key_F5, Qt::NoModifier},
        {QEvent::KeyRelease, Qt::Key_F5, Qt::NoModifier},
        {QEvent::KeyPress, Qt::Key_Left, Qt::AltModifier},
        {QEvent::KeyRelease, Qt::Key_Left, Qt::AltModifier},
    };
    // Each key is sent straight to the movie player, synchronously. Anything the window receives
    // must therefore come through events the player posts.
    for (const KeySeen& k : sent) {
        QKeyEvent e(k.type, k.key, k.mods);
        QCoreApplication::sendEvent(main->swfAMP, &e);
    }
    // Posted, not passed on: nothing has reached the window yet.
    EXPECT_TRUE(recorder.seen.empty());
    QCoreApplication::sendPostedEvents();
    // The presses reach the window; the releases are two of its shortcuts (previous result,
    // previous document), which its key handler uses up before anything else sees them.
    const std::vector<KeySeen> presses{sent[0], sent[2]};
    // The key count is printed on failure, so a missing or extra key shows at once.
    EXPECT_TRUE(recorder.seen == presses) << recorder.seen.size() << " keys seen";
}
