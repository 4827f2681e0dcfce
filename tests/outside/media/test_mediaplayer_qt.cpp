// The video and sound player over Qt Multimedia for real, on the sample's files, headless
// and without a sound device.
#include "mediatesting.h"
#include "outside/media/mediaplayer.h"
#include "support/testing.h"

#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSet>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using outside::MediaPlayer;

namespace {

using playstates::Changes;

// Counts the distinct video frames the player painted.
class PaintedFrames : public QObject {
public:
    explicit PaintedFrames(MediaPlayer& p) : m_player(p) { p.installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint && !m_player.frame().isNull()) {
            keys.insert(m_player.frame().cacheKey());
            sizes.insert({m_player.videoRect().width(), m_player.videoRect().height()});
        }
        return false;
    }
    QSet<qint64> keys;
    QSet<std::pair<int, int>> sizes;

private:
    MediaPlayer& m_player;
};

class QtMediaPlayer : public ::testing::Test {
protected:
    void SetUp() override {
        player.setAutoStart(false);
        player.resize(400, 300);
        player.show();
    }
    MediaPlayer player;
    QSignalSpy changes{&player, &MediaPlayer::PlayStateChange};
};

} // namespace

TEST_F(QtMediaPlayer, VideoPlaysToItsEndWithItsFramesPaintedAtDoubleSize) {
    const QString video = samplemedia::video();
    ASSERT_TRUE(QFile::exists(video)) << video.toStdString();
    player.setDisplaySize(2);
    PaintedFrames painted(player);
    player.setFileName(video);
    EXPECT_FALSE(player.HasError());
    player.Play();
    // Generous bounds: they only end a run that never starts or never ends.
    ASSERT_EVENTUALLY_EQ(player.PlayState(), 2, 30000);
    ASSERT_EVENTUALLY_EQ(player.PlayState(), 0, 30000);
    EXPECT_EQ(playstates::of(changes), (Changes{{0, 2}, {2, 0}}));
    // A starved machine drops late frames, as a player should: several pictures painted is
    // the verdict, not how many a busy machine let through.
    EXPECT_GE(painted.keys.size(), 3);
    EXPECT_EQ(painted.sizes, (QSet<std::pair<int, int>>{{320, 240}}));

    // The last frame stays, centred at double size, black around it.
    const QImage shot = testing_support::grabImage(&player);
    const QRect video2x(40, 30, 320, 240);
    EXPECT_EQ(player.videoRect(), video2x);
    int lit = 0;
    for (int y = video2x.top(); y <= video2x.bottom(); y += 8)
        for (int x = video2x.left(); x <= video2x.right(); x += 8)
            lit += qGray(shot.pixel(x, y)) > 40;
    EXPECT_GT(lit, 20);
    for (const QPoint at : {QPoint(2, 2), QPoint(38, 150), QPoint(362, 150), QPoint(200, 28)})
        EXPECT_EQ(shot.pixelColor(at), QColor(Qt::black)) << at.x() << "," << at.y();
}

TEST_F(QtMediaPlayer, PausesAndRewindsToTheStart) {
    player.setFileName(samplemedia::video());
    player.Play();
    ASSERT_EVENTUALLY(player.PlayState() == 2 && player.CurrentPosition() > 0.5, 30000);
    player.Pause();
    ASSERT_EVENTUALLY_EQ(player.PlayState(), 1, 30000);
    const double pausedAt = player.CurrentPosition();
    EXPECT_GT(pausedAt, 0.5);
    player.setCurrentPosition(0);
    EXPECT_EVENTUALLY(player.CurrentPosition() < 0.2, 30000) << player.CurrentPosition();
    EXPECT_EQ(player.PlayState(), 1);

    player.Play();
    ASSERT_EVENTUALLY(player.PlayState() == 2 && player.CurrentPosition() > 0.3, 30000);
    // Stop keeps the place; going back to the start is the caller's.
    player.Stop();
    EXPECT_EQ(player.PlayState(), 0);
    EXPECT_GT(player.CurrentPosition(), 0.3);
    player.setCurrentPosition(0);
    EXPECT_EVENTUALLY(player.CurrentPosition() < 0.2, 30000) << player.CurrentPosition();
    EXPECT_EQ(player.PlayState(), 0);
    EXPECT_EQ(playstates::of(changes), (Changes{{0, 2}, {2, 1}, {1, 2}, {2, 0}}));
}

TEST_F(QtMediaPlayer, SoundEndsWithoutASoundDevice) {
    const QString sound = samplemedia::sound();
    ASSERT_TRUE(QFile::exists(sound)) << sound.toStdString();
    player.setAutoStart(true); // plays on load
    player.setFileName(sound);
    EXPECT_FALSE(player.HasError());
    ASSERT_EVENTUALLY_EQ(player.PlayState(), 2, 30000);
    EXPECT_EVENTUALLY_EQ(player.PlayState(), 0, 30000);
    EXPECT_EQ(playstates::of(changes), (Changes{{0, 2}, {2, 0}}));
    EXPECT_FALSE(player.HasError());
}

TEST_F(QtMediaPlayer, MissingOrUnreadableFileErrsAtOnce) {
    QTemporaryDir dir;
    for (const QString& path : {dir.filePath(QStringLiteral("absente.avi")), dir.path()}) {
        player.setAutoStart(true);
        player.setFileName(path);
        EXPECT_TRUE(player.HasError()) << path.toStdString();
        EXPECT_EQ(player.ErrorCode(), static_cast<qint32>(0xC00D1197u));
        EXPECT_EQ(player.ErrorDescription(),
                  QStringLiteral("Impossible d'ouvrir le fichier : ") + path);
        player.Play();
        EXPECT_EQ(player.PlayState(), 0);
    }
    QTest::qWait(50);
    EXPECT_TRUE(changes.isEmpty());
    // The next file clears the error.
    player.setFileName(samplemedia::video());
    EXPECT_FALSE(player.HasError());
    EXPECT_EQ(player.ErrorCode(), 0);
}

TEST_F(QtMediaPlayer, UndecodableFileStopsWithoutHanging) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bruit.avi"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    QByteArray noise(64 * 1024, '\0');
    QRandomGenerator gen(21);
    for (char& c : noise)
        c = static_cast<char>(gen.bounded(256));
    f.write(noise);
    f.close();

    player.setFileName(path);
    QSignalSpy errors(&player, &MediaPlayer::Error);
    player.Play();
    // Either it never starts or it starts and stops; it ends stopped, soon, and says why
    // once, in French.
    ASSERT_EVENTUALLY_EQ(errors.size(), 1, 30000);
    QTest::qWait(200);
    EXPECT_EQ(errors.size(), 1);
    EXPECT_EQ(player.PlayState(), 0);
    EXPECT_TRUE(changes.isEmpty() || changes.last().at(1).toInt() == 0);
    EXPECT_EQ(player.ErrorCode(), static_cast<qint32>(0xC00D1197u));
    EXPECT_EQ(player.ErrorDescription(),
              QStringLiteral("Le fichier « %1 » ne peut pas être lu : il est endommagé ou "
                             "d'un format inconnu.")
                  .arg(QFileInfo(path).fileName()));
    // Another try reads the file afresh, and says it again.
    player.Play();
    EXPECT_EVENTUALLY_EQ(errors.size(), 2, 30000);
    EXPECT_EQ(player.PlayState(), 0);
    // The next file clears the error.
    player.setFileName(samplemedia::video());
    EXPECT_FALSE(player.HasError());
}

// "Lecture" after the end plays the whole clip again, not its last second.
TEST_F(QtMediaPlayer, PlayAfterTheEndPlaysTheWholeClipAgain) {
    player.setFileName(samplemedia::video());
    PaintedFrames painted(player);
    // Where the clip stood when it started to play: a busy machine drops late frames, so how
    // many pictures were painted says little, but a play from the start starts at 0.
    double startedAt = -1.0;
    QObject::connect(&player, &MediaPlayer::PlayStateChange, &player, [&](qint32, qint32 now) {
        if (now == 2 && startedAt < 0)
            startedAt = player.CurrentPosition();
    });
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        painted.keys.clear();
        changes.clear();
        startedAt = -1.0;
        player.Play();
        ASSERT_EVENTUALLY_EQ(player.PlayState(), 2, 30000);
        ASSERT_EVENTUALLY_EQ(player.PlayState(), 0, 30000);
        EXPECT_EQ(playstates::of(changes), (Changes{{0, 2}, {2, 0}}));
        EXPECT_GE(startedAt, 0.0);
        EXPECT_LT(startedAt, 0.5);
        EXPECT_GE(painted.keys.size(), 3);
        EXPECT_FALSE(player.HasError());
    }
}

// A file damaged inside its container is said once, whatever the framework makes of it: one
// whose data end early (zeroed, or cut short while its header still says 3 s) is said short
// at its end; one whose frames never start (cut into its frames, zeroed, noise) or whose
// header is broken is said damaged when the start watch gives up, not as a passing failure
// to try again; one cut short whose headers give no length is said damaged at its end.
TEST_F(QtMediaPlayer, DataDamagedInsideAValidContainerAreSaid) {
    QFile sample(samplemedia::video());
    ASSERT_TRUE(sample.open(QIODevice::ReadOnly));
    const QByteArray bytes = sample.readAll();
    ASSERT_GT(bytes.lastIndexOf("idx1"), bytes.size() / 2);
    const QString cutShort =
        QStringLiteral("Le fichier « abimee.avi » n'a pu être lu que jusqu'à ");
    const QString ofThreeSeconds = QStringLiteral(" sur 3,0 s : la suite est endommagée.");
    const QString damaged = QStringLiteral(
        "Le fichier « abimee.avi » ne peut pas être lu : il est endommagé ou d'un format inconnu.");
    const struct {
        std::string how;
        QString starts, ends;
    } cases[] = {
        {"BodyZeroed", cutShort, ofThreeSeconds},
        {"CutToHalf", cutShort, ofThreeSeconds},
        {"CutToNinetyPercent", cutShort, ofThreeSeconds},
        {"CutToHalfWithoutAnyLength", damaged, damaged},
        {"CutIntoItsFrames", damaged, damaged},
        {"FramesZeroed", damaged, damaged},
        {"FramesRandom", damaged, damaged},
        {"HeaderZeroed", damaged, damaged},
    };
    QTemporaryDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        const QString path = dir.filePath(QString::fromStdString(c.how) + "/abimee.avi");
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(samplemedia::damagedVideo(bytes, c.how));
        f.close();

        QSignalSpy errors(&player, &MediaPlayer::Error);
        player.setFileName(path);
        player.Play();
        ASSERT_EVENTUALLY_EQ(errors.size(), 1, 30000);
        EXPECT_EQ(player.PlayState(), 0);
        EXPECT_TRUE(player.HasError());
        EXPECT_EQ(player.ErrorCode(), static_cast<qint32>(0xC00D1197u));
        EXPECT_TRUE(player.ErrorDescription().startsWith(c.starts))
            << player.ErrorDescription().toStdString();
        EXPECT_TRUE(player.ErrorDescription().endsWith(c.ends))
            << player.ErrorDescription().toStdString();
    }
    QSignalSpy errors(&player, &MediaPlayer::Error);
    // The whole sample says nothing at its end.
    player.setFileName(samplemedia::video());
    player.Play();
    ASSERT_EVENTUALLY_EQ(player.PlayState(), 2, 30000);
    ASSERT_EVENTUALLY_EQ(player.PlayState(), 0, 30000);
    EXPECT_TRUE(errors.isEmpty());
    EXPECT_FALSE(player.HasError());
}
