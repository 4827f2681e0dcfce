// The interactive piece player on small pieces written by the tests: frame durations,
// the end and the loop, stopping and rewinding, its sound, and the pieces it refuses.
#include "host/error.h"
#include "host/services.h"
#include "outside/media/mediaengine.h"
#include "outside/media/shockwaveplayer.h"
#include "support/testing.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using outside::ShockwavePlayer;

namespace {

// The fill colours of f0.png, f1.png and f2.png, in that order; the paint test compares grabbed
// pixels against them for exact equality.
const QColor kColours[] = {QColor(220, 30, 30), QColor(30, 200, 30), QColor(30, 30, 220)};

// Each test gets a fresh temporary folder holding three 100x50 pictures and a sound file, plus a
// scripted media engine installed as the MediaEngine service for as long as the fixture lives.
class Pieces : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        for (int i = 0; i < 3; ++i) {
            QImage img(100, 50, QImage::Format_RGB32);
            img.fill(kColours[i]);
            // Picture i is saved as f<i>.png, the same names piece() gives its frames.
            ASSERT_TRUE(img.save(dir.filePath(QStringLiteral("f%1.png").arg(i))));
        }
        QFile sound(dir.filePath(QStringLiteral("son.wav")));
        ASSERT_TRUE(sound.open(QIODevice::WriteOnly));
        // The sound file holds just four bytes; the sound test checks only the source and state
        // the scripted engine reports.
        sound.write("RIFF");
    }

    // A piece of the three pictures with these durations.
    QJsonObject piece(std::initializer_list<int> durations, bool loop = false) {
        // Frame k shows picture f(k % 3), so {30, 400, 30} gives f0, f1, f2 and a fourth duration
        // would reuse f0.png.
        QJsonArray frames;
        int i = 0;
        for (int d : durations)
            frames.append(
                QJsonObject{{"image", QStringLiteral("f%1.png").arg(i++ % 3)}, {"duration", d}});
        // The width and height match the pictures' 100x50, so every frame fits the piece exactly.
        return {{"format", "talmora-piece/1"},
                {"width", 100},
                {"height", 50},
                {"loop", loop},
                {"frames", frames}};
    }
    // By default every call overwrites the same piece.qzp in the fixture's folder.
    QString write(const QJsonObject& o, const QString& name = QStringLiteral("piece.qzp")) {
        return writeBytes(QJsonDocument(o).toJson(), name);
    }
    QString writeBytes(const QByteArray& bytes, const QString& name) {
        // The path is returned whether or not the write succeeded; callers learn of a bad file
        // only through Open.
        const QString path = dir.filePath(name);
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return path;
    }
    // Waits (polling) until the player shows frame, at most timeout ms; the time it took.
    qint64 untilFrame(ShockwavePlayer& p, int frame, int timeout = 30000) {
        // The timer starts at the call, so the time returned counts from the call, not from the
        // frame change.
        QElapsedTimer t;
        t.start();
        // qWait runs the event loop, which lets the player's own timers advance frames while this
        // loop polls.
        while (p.currentFrame() != frame && t.elapsed() < timeout)
            QTest::qWait(5);
        // The frame is read again after the loop, so a frame reached just as the timeout ends
        // still counts; -1 means it never came, which callers reject with ASSERT_GE(..., 0).
        return p.currentFrame() == frame ? t.elapsed() : -1;
    }

    // The engine is declared before the override that installs it, so it is built first and
    // destroyed after the override is undone.
    outside::ScriptedMediaEngine engine;
    host::ServiceOverride<outside::MediaEngine> useEngine{engine};
    QTemporaryDir dir;
};

} // namespace

TEST_F(Pieces, EachFrameShowsForItsDurationAndTheLastOneStays) {
    ShockwavePlayer p;
    QString path = write(piece({30, 400, 30}));
    QElapsedTimer sinceOpen;
    // The clock starts before Open, so the elapsed time covers the whole 30 + 400 ms of frames 0
    // and 1.
    sinceOpen.start();
    p.Open(path, QString());
    EXPECT_EQ(p.movie(), path);
    EXPECT_EQ(p.frameCount(), 3);
    EXPECT_EQ(p.currentFrame(), 0);
    EXPECT_TRUE(p.isPlaying());
    ASSERT_GE(untilFrame(p, 1), 0);
    ASSERT_GE(untilFrame(p, 2), 0);
    // Frames 0 and 1 lasted their 430 ms at least, however late the test looked at them (a
    // timer never fires early beyond its coarse margin).
    EXPECT_GE(sinceOpen.elapsed(), 410);
    EXPECT_EVENTUALLY(!p.isPlaying(), 30000);
    // The extra 100 ms show that a piece with loop false stays on its last frame instead of going
    // back to frame 0.
    QTest::qWait(100);
    EXPECT_EQ(p.currentFrame(), 2);
}

TEST_F(Pieces, LoopingPieceStartsAgain) {
    ShockwavePlayer p;
    // Twenty-millisecond frames with loop true: seeing frame 2, then frame 0 again, shows the
    // wrap.
    QString path = write(piece({20, 20, 20}, true));
    p.Open(path, QString());
    ASSERT_GE(untilFrame(p, 2), 0);
    EXPECT_GE(untilFrame(p, 0), 0);
    EXPECT_TRUE(p.isPlaying());
}

TEST_F(Pieces, StopMovieKeepsTheFrameAndRewindGoesBackToTheFirst) {
    ShockwavePlayer p;
    // The 60000 ms middle frame holds the piece on frame 1 for the whole test unless something
    // moves it.
    QString path = write(piece({20, 60000, 20}));
    p.Open(path, QString());
    ASSERT_GE(untilFrame(p, 1), 0);
    p.StopMovie();
    EXPECT_FALSE(p.isPlaying());
    p.Rewind();
    EXPECT_EQ(p.currentFrame(), 0);
    QTest::qWait(80); // stopped: the first frame's 20 ms do not move it on
    EXPECT_EQ(p.currentFrame(), 0);
    EXPECT_FALSE(p.isPlaying());

    // Rewinding a playing piece plays it again from the start.
    p.Open(path, QString());
    ASSERT_GE(untilFrame(p, 1), 0);
    p.Rewind();
    EXPECT_EQ(p.currentFrame(), 0);
    EXPECT_TRUE(p.isPlaying());
    // After the rewind, frame 0's 20 ms run out and the piece moves on, so it was really playing.
    EXPECT_GE(untilFrame(p, 1), 0);
}

TEST_F(Pieces, PaintsTheFrameScaledIntoItsArea) {
    ShockwavePlayer p;
    // The widget is four times the piece's 100x50; pixels near opposite corners show the frame
    // covers the whole area.
    p.resize(400, 200);
    QString path = write(piece({20, 60000}));
    p.Open(path, QString());
    // Grabbed straight after Open, before frame 0's 20 ms are up.
    QImage shot = testing_support::grabImage(&p);
    EXPECT_EQ(shot.pixelColor(5, 5), kColours[0]);
    EXPECT_EQ(shot.pixelColor(395, 195), kColours[0]);
    ASSERT_GE(untilFrame(p, 1), 0);
    shot = testing_support::grabImage(&p);
    EXPECT_EQ(shot.pixelColor(200, 100), kColours[1]);
}

TEST_F(Pieces, SoundPlaysWithThePieceAndStopsWithIt) {
    ShockwavePlayer p;
    // One 60000 ms frame keeps the piece, and so its sound, playing while the test checks.
    QJsonObject o = piece({60000});
    o.insert("sound", "son.wav");
    QString path = write(o);
    p.Open(path, QString());
    ASSERT_TRUE(engine.last());
    // The sound's name is resolved against the piece's own folder, giving an absolute path.
    EXPECT_EQ(engine.last()->source(),
              QDir(dir.path()).absoluteFilePath(QStringLiteral("son.wav")));
    EXPECT_EQ(engine.last()->state(), 2);
    p.StopMovie();
    EXPECT_EQ(engine.last()->state(), 0);
}

TEST_F(Pieces, UnreadablePieceRaises103AndLeavesThePlayerEmpty) {
    // A one-bit picture 4097 pixels wide passes 4096 while staying a small file.
    QImage big(4097, 2, QImage::Format_Mono);
    big.fill(0);
    ASSERT_TRUE(big.save(dir.filePath(QStringLiteral("grande.png"))));
    // Replaces one key of an otherwise valid two-frame piece, so each case differs from a good
    // piece by one thing.
    auto with = [&](const char* key, const QJsonValue& v) {
        QJsonObject o = piece({100, 100});
        o.insert(QLatin1String(key), v);
        return QJsonDocument(o).toJson();
    };
    auto frame = [&](const QJsonValue& image, const QJsonValue& duration) {
        return with("frames", QJsonArray{QJsonObject{{"image", image}, {"duration", duration}}});
    };
    QJsonArray tooMany;
    // 2001 frames, the count the "2001 frames" case expects to be refused.
    for (int i = 0; i < 2001; ++i)
        tooMany.append(QJsonObject{{"image", "f0.png"}, {"duration", 10}});
    QByteArray tooLong = QJsonDocument(piece({100})).toJson();
    // Trailing spaces leave the JSON valid but push the file past 2 MB, so only the size can cause
    // the refusal.
    tooLong.append(QByteArray(2 * 1024 * 1024, ' '));

    const struct {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"not JSON", "{\"format\": "},
        {"another format", with("format", "talmora-movie/1")},
        {"no frames", with("frames", QJsonArray())},
        {"2001 frames", with("frames", tooMany)},
        {"a picture out of the folder", frame("../f0.png", 100)},
        {"an absolute picture", frame(dir.filePath("f0.png"), 100)},
        {"a missing picture", frame("absente.png", 100)},
        {"a picture over 4096", frame("grande.png", 100)},
        {"a zero duration", frame("f0.png", 0)},
        {"a fractional duration", frame("f0.png", 1.5)},
        {"a sound out of the folder", with("sound", "../son.wav")},
        {"a missing sound", with("sound", "absent.wav")},
        {"no width", with("width", "large")},
        {"over 2 MB", tooLong},
    };
    ShockwavePlayer p;
    QString good = write(piece({60000}), QStringLiteral("bonne.qzp"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A good piece is opened first, so the later checks show that a failed Open empties a
        // player that held something.
        p.Open(good, QString());
        ASSERT_EQ(p.frameCount(), 1);
        // Each case overwrites the same mauvaise.qzp.
        QString path = writeBytes(c.bytes, QStringLiteral("mauvaise.qzp"));
        try {
            p.Open(path, QString());
            ADD_FAILURE() << "opened";
        } catch (const host::Error& e) {
            EXPECT_EQ(e.code(), 103);
        }
        EXPECT_EQ(p.movie(), QString());
        EXPECT_EQ(p.frameCount(), 0);
        EXPECT_FALSE(p.isPlaying());
    }
    // A missing file and a folder must throw too, though their code is not checked.
    QString missing = dir.filePath(QStringLiteral("absente.qzp"));
    EXPECT_THROW(p.Open(missing, QString()), host::Error);
    QString folder = dir.path();
    EXPECT_THROW(p.Open(folder, QString()), host::Error);
}

// The files a piece names are regular files of its own folder: a FIFO named as a picture
// or as the sound is refused at once with 103 (before, it was waited on for ever), and so
// is a link leading out of the folder.
TEST_F(Pieces, FifosAndLinksOutOfTheFolderAreRefusedAtOnce) {
    // A second temporary folder, outside the piece's own, to be the target of links.
    QTemporaryDir elsewhere;
    QImage img(100, 50, QImage::Format_RGB32);
    img.fill(Qt::white);
    ASSERT_TRUE(img.save(elsewhere.filePath("dehors.png")));
    const QString fifo = dir.filePath("tube.png");
    ASSERT_TRUE(testing_support::makeFifo(fifo));
    const QString linkedFifo = elsewhere.filePath("tube");
    ASSERT_TRUE(testing_support::makeFifo(linkedFifo));
    // The link sits in the piece's folder but leads to a FIFO in the other folder.
    ASSERT_TRUE(QFile::link(linkedFifo, dir.filePath("lien-tube.png")));
    ASSERT_TRUE(QFile::link(elsewhere.filePath("dehors.png"), dir.filePath("lien-dehors.png")));
    auto withFrame = [&](const QString& image) {
        QJsonObject o = piece({100});
        o["frames"] = QJsonArray{QJsonObject{{"image", image}, {"duration", 100}}};
        return o;
    };
    QJsonObject fifoSound = piece({100});
    // The sound is named as the FIFO tube.png, so only the sound path can reach it.
    fifoSound["sound"] = "tube.png";
    const struct {
        const char* what;
        QJsonObject piece;
    } cases[] = {
        {"a FIFO as a picture", withFrame("tube.png")},
        {"a link to a FIFO as a picture", withFrame("lien-tube.png")},
        {"a link out of the folder", withFrame("lien-dehors.png")},
        {"a FIFO as the sound", fifoSound},
    };
    ShockwavePlayer p;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new watchdog for each case, so each fired() check covers only that case's Open.
        testing_support::FifoWatchdog watchdog({fifo, linkedFifo}, 10000);
        QString path = write(c.piece);
        try {
            p.Open(path, QString());
            ADD_FAILURE() << "opened";
        } catch (const host::Error& e) {
            EXPECT_EQ(e.code(), 103);
        }
        EXPECT_FALSE(watchdog.fired()) << "a FIFO was waited on";
        EXPECT_EQ(p.frameCount(), 0);
    }
    // The piece file itself as a FIFO.
    QString fifoPiece = dir.filePath("tube.qzp");
    // The piece file itself is a FIFO; Open must throw without waiting on it.
    ASSERT_TRUE(testing_support::makeFifo(fifoPiece));
    testing_support::FifoWatchdog watchdog({fifoPiece}, 10000);
    EXPECT_THROW(p.Open(fifoPiece, QString()), host::Error);
    EXPECT_FALSE(watchdog.fired()) << "a FIFO was waited on";
}
