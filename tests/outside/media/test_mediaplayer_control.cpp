// The video and sound player's own rules over a scripted playback: the empty player, the
// play state it follows, the display sizes it paints and the mouse buttons it reports.
#include "host/services.h"
#include "mediatesting.h"
#include "outside/media/mediaengine.h"
#include "outside/media/mediaplayer.h"
#include "support/testing.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QtEndian>
#include <gtest/gtest.h>
#include <string>

using outside::MediaPlayer;

namespace {

using playstates::Changes;

class ScriptedPlayer : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        file = dir.filePath(QStringLiteral("clip.avi"));
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("RIFF");
    }
    outside::ScriptedMediaEngine engine;
    host::ServiceOverride<outside::MediaEngine> useEngine{engine};
    QTemporaryDir dir;
    QString file;
};

} // namespace

TEST_F(ScriptedPlayer, PlaceholderStartsNothingAndEndsAtOnce) {
    const QString placeholder = samplemedia::folder() + QStringLiteral("templates/black.avi");
    for (const QString& path : {placeholder, QString(), QStringLiteral("/ailleurs/BLACK.AVI")}) {
        SCOPED_TRACE(path.toStdString());
        MediaPlayer player;
        QSignalSpy changes(&player, &MediaPlayer::PlayStateChange);
        player.setAutoStart(true);
        player.setFileName(path);
        EXPECT_FALSE(player.HasError());
        EXPECT_TRUE(changes.isEmpty()); // AutoStart plays no placeholder
        player.Play();
        EXPECT_EQ(playstates::of(changes), (Changes{{0, 2}}));
        EXPECT_EQ(player.PlayState(), 2);
        EXPECT_EVENTUALLY_EQ(player.PlayState(), 0, 30000);
        EXPECT_EQ(playstates::of(changes), (Changes{{0, 2}, {2, 0}}));
        EXPECT_TRUE(engine.sessions.isEmpty()); // no playback was ever made
        player.resize(80, 60);
        const QImage shot = testing_support::grabImage(&player);
        EXPECT_EQ(shot.pixelColor(40, 30), QColor(Qt::black));
    }
}

TEST_F(ScriptedPlayer, FollowsThePlaybackAndItsFailures) {
    MediaPlayer player;
    QSignalSpy changes(&player, &MediaPlayer::PlayStateChange);
    player.setAutoStart(true);
    player.setFileName(file);
    auto* s = engine.last();
    ASSERT_TRUE(s);
    EXPECT_EQ(s->calls, QStringList({QStringLiteral("source:") + file, QStringLiteral("play")}));
    EXPECT_EQ(player.PlayState(), 2);
    player.Pause();
    EXPECT_EQ(player.PlayState(), 1);
    player.setCurrentPosition(0);
    EXPECT_EQ(s->calls.last(), QStringLiteral("position:0"));
    QSignalSpy errors(&player, &MediaPlayer::Error);
    player.Play();
    // A failure while playing is tried once more, from the same place, without a word.
    player.setCurrentPosition(3);
    s->calls.clear();
    s->fail(QStringLiteral("Internal data stream error"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return player.PlayState() == 2; }, 30000))
        << player.PlayState();
    EXPECT_EQ(s->calls, QStringList({QStringLiteral("source:") + file, QStringLiteral("position:3"),
                                     QStringLiteral("play")}));
    EXPECT_FALSE(player.HasError());
    EXPECT_TRUE(errors.isEmpty());
    // The second failure in a row stops the player and is said once, in the reader's words,
    // naming the file by its name.
    s->fail(QStringLiteral("Internal data stream error"));
    ASSERT_EVENTUALLY_EQ(player.PlayState(), 0, 30000);
    EXPECT_TRUE(player.HasError());
    EXPECT_EQ(errors.size(), 1);
    EXPECT_EQ(player.ErrorDescription(),
              QStringLiteral("Le fichier « clip.avi » ne peut pas être lu : il est endommagé ou "
                             "d'un format inconnu."));
    EXPECT_EQ(playstates::of(changes), (Changes{{0, 2}, {2, 1}, {1, 2}, {2, 0}, {0, 2}, {2, 0}}));

    // The file given again starts afresh. Stop keeps the place: Play goes on from it. A new
    // file stops the one playing.
    player.setFileName(file);
    EXPECT_FALSE(player.HasError());
    player.setCurrentPosition(12.5);
    changes.clear();
    player.Stop();
    EXPECT_EQ(player.PlayState(), 0);
    EXPECT_EQ(player.CurrentPosition(), 12.5);
    EXPECT_EQ(playstates::of(changes), (Changes{{2, 0}}));
    player.Play();
    EXPECT_EQ(player.PlayState(), 2);
    EXPECT_EQ(player.CurrentPosition(), 12.5);
    changes.clear();
    player.setAutoStart(false);
    player.setFileName(QString());
    EXPECT_EQ(playstates::of(changes), (Changes{{2, 0}}));
    EXPECT_EQ(s->source(), QString());
    EXPECT_EQ(engine.sessions.size(), 1); // one playback per player
}

TEST_F(ScriptedPlayer, PaintsTheFrameAtItsDisplaySize) {
    MediaPlayer player;
    player.resize(640, 400);
    player.setAutoStart(false);
    player.setFileName(file);
    QImage frame(160, 120, QImage::Format_RGB32);
    frame.fill(QColor(200, 60, 20));
    engine.last()->emitFrame(frame);

    const struct {
        qint32 size;
        QRect where;
    } cases[] = {
        {0, QRect(240, 140, 160, 120)}, // its own size, centred
        {1, QRect(280, 170, 80, 60)},
        {2, QRect(160, 80, 320, 240)},
        {4, QRect(53, 0, 533, 400)}, // fitted, in proportion
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        player.setDisplaySize(c.size);
        EXPECT_EQ(player.DisplaySize(), c.size);
        ASSERT_EQ(player.videoRect(), c.where);
        const QImage shot = testing_support::grabImage(&player);
        EXPECT_EQ(shot.pixelColor(c.where.center()), QColor(200, 60, 20));
        EXPECT_EQ(shot.pixelColor(c.where.topLeft() + QPoint(2, 2)), QColor(200, 60, 20));
        if (c.where.left() > 2) {
            EXPECT_EQ(shot.pixelColor(c.where.left() - 2, c.where.center().y()), QColor(Qt::black));
        }
        if (c.where.top() > 2) {
            EXPECT_EQ(shot.pixelColor(c.where.center().x(), c.where.top() - 2), QColor(Qt::black));
        }
    }
    // A new file drops the old picture.
    player.setFileName(QString());
    EXPECT_TRUE(player.frame().isNull());
    EXPECT_EQ(testing_support::grabImage(&player).pixelColor(320, 200), QColor(Qt::black));
}

TEST(MediaPlayerMouse, ReportsButtonsModifiersAndPosition) {
    MediaPlayer player;
    player.resize(200, 150);
    player.show();
    QSignalSpy spy(&player, &MediaPlayer::MouseButton);
    const struct {
        Qt::MouseButton button;
        Qt::KeyboardModifiers modifiers;
        qint16 number, shift;
    } cases[] = {
        {Qt::LeftButton, Qt::NoModifier, 1, 0},
        {Qt::RightButton, Qt::ShiftModifier | Qt::ControlModifier, 2, 3},
        {Qt::MiddleButton, Qt::AltModifier, 4, 4},
    };
    for (const auto& c : cases) {
        spy.clear();
        QTest::mousePress(&player, c.button, c.modifiers, QPoint(30, 40));
        QTest::mouseRelease(&player, c.button, c.modifiers, QPoint(30, 40));
        ASSERT_EQ(spy.size(), 1) << c.number;
        EXPECT_EQ(spy[0][0].value<qint16>(), c.number);
        EXPECT_EQ(spy[0][1].value<qint16>(), c.shift);
        EXPECT_EQ(spy[0][2].toInt(), 30);
        EXPECT_EQ(spy[0][3].toInt(), 40);
    }
}

// A backend whose start is slow, late or busy: the reader sees a file play, not "Pause" over
// a still picture nor a valid file called damaged.
TEST_F(ScriptedPlayer, APlayWaitsForTheFileToBeReady) {
    engine.slowLoad = true;
    MediaPlayer player;
    QSignalSpy changes(&player, &MediaPlayer::PlayStateChange);
    player.setAutoStart(true);
    player.setFileName(file);
    auto* s = engine.last();
    ASSERT_TRUE(s);
    EXPECT_EQ(s->calls, QStringList({QStringLiteral("source:") + file}));
    EXPECT_EQ(player.PlayState(), 0);
    s->load();
    EXPECT_TRUE(s->started());
    EXPECT_EQ(player.PlayState(), 2);
    EXPECT_EQ(playstates::of(changes), (Changes{{0, 2}}));

    // Paused or stopped while it loads, it does not start by itself afterwards.
    for (const auto& hold : {&MediaPlayer::Pause, &MediaPlayer::Stop}) {
        player.setFileName(file);
        (player.*hold)();
        s->load();
        EXPECT_FALSE(s->started());
        EXPECT_EQ(player.PlayState(), 0);
    }
}

TEST_F(ScriptedPlayer, AFailureIsSaidOnlyWhenTheRetryFailsTooAndIsNotKept) {
    const struct {
        const char* name;
        bool decoding;
        QString said;
    } cases[] = {
        {"busy", false,
         QStringLiteral("Le fichier « clip.avi » ne peut pas être lu pour le moment : la lecture "
                        "n'a pas pu démarrer. Cliquez sur « Lecture » pour réessayer.")},
        {"undecodable", true,
         QStringLiteral("Le fichier « clip.avi » ne peut pas être lu : il est endommagé ou d'un "
                        "format inconnu.")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MediaPlayer player;
        QSignalSpy errors(&player, &MediaPlayer::Error);
        player.setAutoStart(true);
        player.setFileName(file);
        auto* s = engine.last();
        s->fail(QStringLiteral("Resource busy"), c.decoding);
        // Tried again from a fresh load, and it plays.
        ASSERT_TRUE(QTest::qWaitFor([&] { return s->started(); }, 30000));
        EXPECT_TRUE(errors.isEmpty());
        EXPECT_FALSE(player.HasError());

        // Failing again, once its one retry is used: said once.
        s->fail(QStringLiteral("Resource busy"), c.decoding);
        QTest::qWait(20);
        EXPECT_EQ(errors.size(), 1);
        EXPECT_EQ(player.ErrorDescription(), c.said);
        EXPECT_EQ(player.PlayState(), 0);
        EXPECT_FALSE(s->started());

        // "Lecture" again: the file is loaded afresh and plays; nothing is said.
        s->calls.clear();
        player.Play();
        EXPECT_EQ(s->calls,
                  QStringList({QStringLiteral("source:") + file, QStringLiteral("play")}));
        EXPECT_TRUE(s->started());
        EXPECT_FALSE(player.HasError());
        EXPECT_EQ(errors.size(), 1);
    }
}

TEST_F(ScriptedPlayer, APlayThatNeverStartsIsTriedAgainThenSaid) {
    engine.slowLoad = true;
    MediaPlayer player;
    player.setStartPatienceMs(30);
    player.setLoadPatienceMs(30);
    QSignalSpy errors(&player, &MediaPlayer::Error);
    player.setAutoStart(true);
    player.setFileName(file);
    auto* s = engine.last();
    // The file never gets ready: loaded once more, then said, and the buttons' state is 0.
    ASSERT_TRUE(QTest::qWaitFor([&] { return errors.size() == 1; }, 30000)) << errors.size();
    EXPECT_EQ(s->calls.count(QStringLiteral("source:") + file), 2);
    EXPECT_TRUE(player.ErrorDescription().contains(QStringLiteral("pour le moment")));
    EXPECT_EQ(player.PlayState(), 0);

    // Ready but stuck: "playing" on its first picture, and time does not go on.
    errors.clear();
    engine.slowLoad = false;
    s->slowLoad = false;
    s->calls.clear();
    player.setFileName(file);
    ASSERT_EQ(player.PlayState(), 2);
    s->emitFrame(QImage(8, 8, QImage::Format_RGB32));
    ASSERT_TRUE(QTest::qWaitFor([&] { return errors.size() == 1; }, 30000)) << errors.size();
    EXPECT_EQ(player.PlayState(), 0);
    EXPECT_EQ(s->calls.count(QStringLiteral("play")), 2); // the retry played too
    // Time goes on from one look to the next: it plays, nothing is said.
    errors.clear();
    player.setStartPatienceMs(60);
    player.setFileName(file);
    QTimer clock;
    QObject::connect(&clock, &QTimer::timeout, [&] { s->setPosition(s->position() + 0.01); });
    clock.start(5);
    QTest::qWait(300);
    EXPECT_TRUE(errors.isEmpty());
    EXPECT_EQ(player.PlayState(), 2);
    // Then it stalls on a picture: said, once its retry stalls too.
    clock.stop();
    ASSERT_TRUE(QTest::qWaitFor([&] { return errors.size() == 1; }, 30000)) << errors.size();
    EXPECT_EQ(player.PlayState(), 0);
}

// The one silent retry belongs to a play: a later "Lecture" that meets a late pipeline once
// is saved by its own retry, and a failure of the pipeline while the retry plays does not
// make the file damaged.
TEST_F(ScriptedPlayer, EachPlayHasItsOwnRetryAndOnlyUndecodableDataAreDamaged) {
    MediaPlayer player;
    QSignalSpy errors(&player, &MediaPlayer::Error);
    player.setAutoStart(true);
    player.setFileName(file);
    auto* s = engine.last();
    for (int play = 0; play < 3; ++play) {
        SCOPED_TRACE(play);
        s->fail(QStringLiteral("Internal data stream error"), false);
        ASSERT_TRUE(QTest::qWaitFor([&] { return s->started(); }, 30000));
        EXPECT_TRUE(errors.isEmpty());
        player.Pause();
        player.Play();
    }
    // Undecodable at first, then a pipeline error while the retry plays: not damaged.
    s->fail(QStringLiteral("Could not decode stream."), true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return s->started(); }, 30000));
    s->fail(QStringLiteral("Internal data stream error"), false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return errors.size() == 1; }, 30000));
    EXPECT_TRUE(player.ErrorDescription().contains(QStringLiteral("pour le moment")))
        << player.ErrorDescription().toStdString();
}

// Opening a file may take longer than a start may: the wait for it has its own bound.
TEST_F(ScriptedPlayer, ALoadSlowerThanTheStartPatienceStillPlays) {
    engine.slowLoad = true;
    MediaPlayer player;
    player.setStartPatienceMs(20);
    player.setLoadPatienceMs(60000);
    QSignalSpy errors(&player, &MediaPlayer::Error);
    player.setAutoStart(true);
    player.setFileName(file);
    auto* s = engine.last();
    // Several start patiences go by before the file is ready.
    QTest::qWait(200);
    EXPECT_EQ(s->calls.count(QStringLiteral("source:") + file), 1);
    s->load();
    EXPECT_TRUE(s->started());
    EXPECT_EQ(player.PlayState(), 2);
    EXPECT_TRUE(errors.isEmpty());
}

// The start watch does not take the odd picture a stalled pipeline shows for progress: a
// play whose time creeps on by a frame now and then is tried again.
TEST_F(ScriptedPlayer, APictureNowAndThenIsNotProgress) {
    MediaPlayer player;
    player.setStartPatienceMs(40);
    player.setAutoStart(true);
    player.setFileName(file);
    auto* s = engine.last();
    s->calls.clear();
    QTimer crawl;
    QObject::connect(&crawl, &QTimer::timeout, [&] { s->setPosition(s->position() + 0.001); });
    crawl.start(10);
    ASSERT_TRUE(QTest::qWaitFor([&] { return s->calls.contains(QStringLiteral("source:") + file); },
                                30000));
}

namespace {

// The sample video damaged as how says (or whole), written as clip.avi in a folder of dir.
QString writeVideo(const QTemporaryDir& dir, const std::string& how) {
    QFile sample(samplemedia::video());
    if (!sample.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = sample.readAll();
    const QString path = dir.filePath(QString::fromStdString(how) + "/clip.avi");
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return {};
    f.write(how == "Whole" ? bytes : samplemedia::damagedVideo(bytes, how));
    return path;
}

const QString kDamaged = QStringLiteral(
    "Le fichier « clip.avi » ne peut pas être lu : il est endommagé ou d'un format inconnu.");

} // namespace

// When the start watch gives up, the file's header judges it as the end does: a file cut
// short, or whose frames list or header is broken, is damaged at once, since a retry cannot
// help, and a broken header is not given the load's long wait; a whole file that does not
// start is a passing failure, tried again first.
TEST_F(ScriptedPlayer, AStartThatNeverComesIsJudgedByTheFilesHeader) {
    const struct {
        std::string how;
        bool opens; // the backend opens it, then stays on its first picture
        bool damaged;
    } cases[] = {
        {"HeaderZeroed", false, true}, {"CutIntoItsFrames", true, true},
        {"FramesZeroed", true, true},  {"FramesRandom", true, true},
        {"Whole", true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        const QString path = writeVideo(dir, c.how);
        ASSERT_FALSE(path.isEmpty());
        engine.slowLoad = !c.opens;
        MediaPlayer player;
        player.setStartPatienceMs(30);
        // Far beyond the wait below: only a file not given the load's wait is said in time.
        player.setLoadPatienceMs(10 * 60 * 1000);
        QSignalSpy errors(&player, &MediaPlayer::Error);
        player.setAutoStart(true);
        player.setFileName(path);
        auto* s = engine.last();
        ASSERT_TRUE(s);
        ASSERT_TRUE(QTest::qWaitFor([&] { return errors.size() == 1; }, 30000));
        if (c.damaged)
            EXPECT_EQ(player.ErrorDescription(), kDamaged);
        else
            EXPECT_TRUE(player.ErrorDescription().contains(QStringLiteral("pour le moment")))
                << player.ErrorDescription().toStdString();
        EXPECT_EQ(s->calls.count(QStringLiteral("source:") + path), c.damaged ? 1 : 2);
        EXPECT_EQ(player.PlayState(), 0);
    }
}

// A file cut short ends before the length its header gives by a frame or more: said, though
// by less than the half second a whole file may fall short by; by less than a frame, no
// frame was lost.
TEST_F(ScriptedPlayer, AnEndShortOfTheDeclaredLengthIsSaidForACutFile) {
    const struct {
        std::string how;
        double length; // what the backend makes of the file
        double endsAt;
        QString said;
    } cases[] = {
        {"CutToNinetyPercent", 2.75, 2.62,
         QStringLiteral("Le fichier « clip.avi » n'a pu être lu que jusqu'à 2,6 s sur 3,0 s : la "
                        "suite est endommagée.")},
        // Short by less than a frame (an eighth of a second): no frame is lost.
        {"CutToNinetyPercent", 2.75, 2.9, QString()},
        {"CutBeforeItsLastFrame", 2.875, 2.88,
         QStringLiteral("Le fichier « clip.avi » n'a pu être lu que jusqu'à 2,9 s sur 3,0 s : la "
                        "suite est endommagée.")},
        {"Whole", 3.0, 2.62, QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how + " " + std::to_string(c.endsAt));
        const QString path = writeVideo(dir, c.how);
        ASSERT_FALSE(path.isEmpty());
        MediaPlayer player;
        QSignalSpy errors(&player, &MediaPlayer::Error);
        player.setAutoStart(true);
        player.setFileName(path);
        auto* s = engine.last();
        ASSERT_TRUE(s && s->started());
        s->length = c.length;
        s->setPosition(c.endsAt);
        s->finish();
        EXPECT_EQ(errors.size(), c.said.isEmpty() ? 0 : 1);
        EXPECT_EQ(player.ErrorDescription(), c.said);
        EXPECT_EQ(player.PlayState(), 0);
    }
}

// A sound has its length from its format and its data, and is cut when its data chunk runs
// past the file's end: a sound cut short is said as far as it played, as a video is; a whole
// one whose RIFF size says more than the file holds is whole, and so is one whose sizes were
// left open by the writer that streamed it.
TEST_F(ScriptedPlayer, ASoundIsJudgedByItsDataChunk) {
    // 3 s: 8,000 bytes a second in blocks of one byte.
    auto wave = [](quint32 riffSize, qsizetype kept, quint32 dataSize = 24000) {
        auto u32 = [](quint32 v) {
            QByteArray out(4, '\0');
            qToLittleEndian(v, out.data());
            return out;
        };
        QByteArray out = QByteArray("RIFF") + u32(riffSize) + "WAVE" + "fmt " + u32(16) +
                         QByteArray("\x01\0\x01\0", 4) + u32(8000) + u32(8000) +
                         QByteArray("\x01\0\x08\0", 4) + "data" + u32(dataSize) +
                         QByteArray(24000, '\x80');
        return out.first(kept < 0 ? out.size() : kept);
    };
    const qsizetype whole = 44 + 24000;
    const struct {
        const char* how;
        QByteArray bytes;
        double length; // what the backend makes of the file
        double endsAt;
        QString said;
    } cases[] = {
        {"cut to 90 %", wave(whole - 8, whole * 9 / 10), 2.69, 2.69,
         QStringLiteral("Le fichier « son.wav » n'a pu être lu que jusqu'à 2,7 s sur 3,0 s : la "
                        "suite est endommagée.")},
        {"whole, its RIFF size saying more", wave(whole + 1000, -1), 3.0, 3.0, QString()},
        {"whole, its RIFF size saying less", wave(100, -1), 3.0, 3.0, QString()},
        {"whole", wave(whole - 8, -1), 3.0, 3.0, QString()},
        {"whole, streamed: its sizes left open", wave(0xFFFFFFFFu, -1, 0xFFFFFFFFu), 3.0, 3.0,
         QString()},
        {"whole, its data size left open", wave(whole - 8, -1, 0xFFFFFFFFu), 3.0, 3.0, QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("son.wav"));
        {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(c.bytes);
        }
        MediaPlayer player;
        QSignalSpy errors(&player, &MediaPlayer::Error);
        player.setAutoStart(true);
        player.setFileName(path);
        auto* s = engine.last();
        ASSERT_TRUE(s && s->started());
        s->length = c.length;
        s->setPosition(c.endsAt);
        s->finish();
        EXPECT_EQ(errors.size(), c.said.isEmpty() ? 0 : 1);
        EXPECT_EQ(player.ErrorDescription(), c.said);
        EXPECT_EQ(player.PlayState(), 0);
    }
}

namespace {

// Pixels of the player's middle band, where its loading notice is written, that are not
// black.
int litInTheMiddle(MediaPlayer& player) {
    const QImage shot = testing_support::grabImage(&player);
    int lit = 0;
    for (int y = shot.height() / 3; y < shot.height() * 2 / 3; ++y)
        for (int x = 0; x < shot.width(); ++x)
            lit += shot.pixelColor(x, y) != QColor(Qt::black);
    return lit;
}

} // namespace

// While the engine is still being prepared, a file given waits for it without holding the
// window; the play asked says it loads, over the black where its picture will come; once the
// engine is prepared the file is opened and plays, and its first picture ends the notice.
TEST_F(ScriptedPlayer, AFileGivenBeforeTheEngineIsPreparedWaitsForItAndSaysItLoads) {
    engine.unprepared = true;
    MediaPlayer player;
    player.resize(160, 120);
    player.show();
    QSignalSpy loading(&player, &MediaPlayer::LoadingChange);
    player.setAutoStart(true);
    player.setFileName(file);
    EXPECT_FALSE(player.HasError());
    EXPECT_TRUE(engine.sessions.isEmpty());
    EXPECT_EQ(player.PlayState(), 0);
    EXPECT_EQ(player.CurrentPosition(), 0.0);
    EXPECT_FALSE(player.Loading());
    ASSERT_EVENTUALLY(player.Loading(), 30000);
    EXPECT_GT(litInTheMiddle(player), 0);

    engine.finishPreparing();
    auto* s = engine.last();
    ASSERT_TRUE(s);
    EXPECT_EQ(s->calls, QStringList({QStringLiteral("source:") + file, QStringLiteral("play")}));
    EXPECT_TRUE(s->started());
    EXPECT_EQ(player.PlayState(), 2);
    // Playing, but no picture yet: still loading as far as the reader can see.
    EXPECT_TRUE(player.Loading());
    QImage picture(16, 12, QImage::Format_RGB32);
    picture.fill(Qt::red);
    s->emitFrame(picture);
    EXPECT_FALSE(player.Loading());
    EXPECT_EQ(testing_support::grabImage(&player).pixelColor(80, 60), QColor(Qt::red));
    ASSERT_EQ(loading.size(), 2);
    EXPECT_TRUE(loading[0].at(0).toBool());
    EXPECT_FALSE(loading[1].at(0).toBool());
}

// A sound shows no picture: its time moving on ends the notice; a pause ends it too.
TEST_F(ScriptedPlayer, ASoundSlowToStartSaysItLoadsUntilItsTimeMovesOn) {
    engine.slowLoad = true;
    MediaPlayer player;
    player.setAutoStart(true);
    player.setFileName(file);
    auto* s = engine.last();
    ASSERT_EVENTUALLY(player.Loading(), 30000);
    s->load();
    EXPECT_TRUE(player.Loading());
    s->setPosition(0.2);
    EXPECT_EVENTUALLY(!player.Loading(), 30000);

    player.setFileName(file);
    ASSERT_EVENTUALLY(player.Loading(), 30000);
    player.Pause();
    EXPECT_FALSE(player.Loading());
}

// Readied ahead, the player waits for the engine, then makes its session with no file.
TEST_F(ScriptedPlayer, PreparedAheadItMakesItsSessionOnceTheEngineIsReady) {
    engine.unprepared = true;
    MediaPlayer player;
    player.PrepareAhead();
    EXPECT_GT(engine.asked, 0);
    EXPECT_TRUE(engine.sessions.isEmpty());
    engine.finishPreparing();
    ASSERT_EQ(engine.sessions.size(), 1);
    EXPECT_TRUE(engine.last()->calls.isEmpty());
    // The file given next plays in that session.
    player.setAutoStart(true);
    player.setFileName(file);
    EXPECT_EQ(engine.sessions.size(), 1);
    EXPECT_TRUE(engine.last()->started());
}

// A file played while the engine readied ahead is still preparing (the reader clicked early)
// is given to the session made ahead once the engine is ready, and plays.
TEST_F(ScriptedPlayer, AFilePlayedWhileTheEngineIsPreparedAheadPlaysOnceItIsReady) {
    engine.unprepared = true;
    MediaPlayer player;
    player.PrepareAhead();
    player.setAutoStart(true);
    player.setFileName(file);
    EXPECT_TRUE(engine.sessions.isEmpty());
    engine.finishPreparing();
    ASSERT_EQ(engine.sessions.size(), 1);
    auto* s = engine.last();
    EXPECT_EQ(s->calls, QStringList({QStringLiteral("source:") + file, QStringLiteral("play")}));
    EXPECT_TRUE(s->started());
    EXPECT_EQ(player.PlayState(), 2);
}
