// The movie player on small movies written here: loading and its refusals, the play head,
// the view, sprites, hotspots, variables and the context menu, seen through its signals
// and its painted pixels.
#include "mediagen.h"
#include "reader.h"

#include "host/services.h"
#include "outside/media/flashplayer.h"
#include "support/testing.h"

#include <QAction>
#include <QDirIterator>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using outside::FlashPlayer;
using testing_support::pixel;

namespace {

// Entry i%4 colours frame i of movieOf, and the same four fill the quarters picture. At the
// default 200 x 100 player one movie unit is one pixel, so solid areas can be compared with exact
// equality; scaled or filtered views go through near() instead.
const QColor kFrameColors[] = {QColor(200, 0, 0), QColor(0, 160, 0), QColor(0, 0, 200),
                               QColor(200, 200, 0)};

// Colours compared with some slack: scaled pictures are filtered.
bool near(const QColor& a, const QColor& b) {
    // Each channel must differ by less than 24. For example (200, 0, 0) against (185, 10, 5)
    // passes, while (200, 0, 0) against (176, 0, 0) fails because the red gap is exactly 24.
    return std::abs(a.red() - b.red()) < 24 && std::abs(a.green() - b.green()) < 24 &&
           std::abs(a.blue() - b.blue()) < 24;
}

// A folder of movies and their pictures.
class MovieFolder {
public:
    // Names resolve inside the temporary folder, which goes away with the MovieFolder, so any
    // player reading these files has to be used within the folder's lifetime.
    QString path(const QString& name) const { return m_dir.filePath(name); }

    // Writes a solid w x h PNG. ASSERT_TRUE in a void function fails the test and returns at once
    // when the save fails.
    void picture(const QString& name, int w, int h, const QColor& c) {
        QImage img(w, h, QImage::Format_RGB32);
        img.fill(c);
        ASSERT_TRUE(img.save(path(name), "PNG"));
    }

    // A 200 x 100 picture in four quarters (red, green, blue, yellow from the top left)
    // with a black block of 20 x 10 in its middle.
    void quarters(const QString& name) {
        // The picture has the movie's own size, so at 1:1 every quarter maps straight to player
        // pixels.
        QImage img(200, 100, QImage::Format_RGB32);
        QPainter p(&img);
        p.fillRect(0, 0, 100, 50, kFrameColors[0]);
        p.fillRect(100, 0, 100, 50, kFrameColors[1]);
        p.fillRect(0, 50, 100, 50, kFrameColors[2]);
        p.fillRect(100, 50, 100, 50, kFrameColors[3]);
        // The block spans 90..110 across and 45..55 down, straddling (100, 50) where all four
        // quarters meet, so it touches every colour.
        p.fillRect(90, 45, 20, 10, Qt::black);
        p.end();
        ASSERT_TRUE(img.save(path(name), "PNG"));
    }

    // The path is returned even if opening fails. EXPECT_TRUE only records the failure, so the
    // player then meets a missing or empty file rather than the test stopping here.
    QString write(const QString& name, const QByteArray& bytes) {
        QFile f(path(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path(name);
    }
    // The JSON overload writes the object's indented text through the byte overload.
    QString write(const QString& name, const QJsonObject& movie) {
        return write(name, QJsonDocument(movie).toJson());
    }

private:
    // QTemporaryDir deletes its folder and contents when destroyed.
    QTemporaryDir m_dir;
};

// A movie of 200 x 100 units whose frames are the pictures f0.png, f1.png...
QJsonObject movieOf(MovieFolder& folder, int frames, const QList<int>& stops = {}) {
    // Each frame's picture is written into the folder as f<i>.png, so the movie's relative image
    // names resolve beside it. With a rate of 1 a frame lasts a second, so tests step frames by
    // hand with advance() rather than waiting on the timer.
    QJsonArray list;
    for (int i = 0; i < frames; ++i) {
        const QString name = QStringLiteral("f%1.png").arg(i);
        folder.picture(name, 200, 100, kFrameColors[i % 4]);
        QJsonObject f{{"image", name}};
        // Only frames listed in stops get "stop": true; the rest leave the key out.
        if (stops.contains(i))
            f.insert("stop", true);
        list.append(f);
    }
    // The format string must match, since the "another format" case shows any other one is
    // refused.
    return QJsonObject{{"format", "talmora-movie/1"},
                       {"width", 200},
                       {"height", 100},
                       {"rate", 1},
                       {"loop", false},
                       {"frames", list}};
}

// A player of the movie's own size, shown.
struct Player {
    // Members are built in declaration order, so swf exists before the spy that watches it.
    FlashPlayer swf;
    // The spy is built before the constructor body runs, so its count includes the ready state
    // sent by the load in that body.
    QSignalSpy ready{&swf, &FlashPlayer::OnReadyStateChange};
    // The default size equals the movie's 200 x 100 units, giving a scale of 1 with no background
    // margins.
    explicit Player(const QString& movie = QString(), QSize size = QSize(200, 100)) {
        swf.resize(size);
        swf.show();
        // An empty path leaves the player without a movie; AnEmptyPlayerIgnoresVariables relies on
        // this.
        if (!movie.isEmpty())
            swf.setMovie(movie);
    }
};

// Answers the context menu by choosing the row with this caption.
host::ScriptedModalRunner choose(const QString& caption) {
    // The callback gets the widget run modally and triggers every action whose text matches
    // exactly. It returns 0 whether or not a row was found.
    return host::ScriptedModalRunner([caption](QWidget* w) {
        auto* menu = qobject_cast<QMenu*>(w);
        // A non-menu widget is only recorded as a failure; the if below keeps the loop from
        // running on null.
        EXPECT_NE(menu, nullptr);
        if (menu)
            for (QAction* a : menu->actions())
                if (a->text() == caption)
                    a->trigger();
        return 0;
    });
}

// (5, 5) lies inside any player these tests build.
void rightClick(QWidget* w, QPoint at = QPoint(5, 5)) {
    QTest::mouseClick(w, Qt::RightButton, {}, at);
}

} // namespace

// The slot reads TotalFrames while the ready signal is being sent. 3 therefore shows that state 4
// arrives synchronously inside setMovie with the frames already loaded; any other state would
// leave -2.
TEST(FlashMovie, LoadedAndReadyBeforeTheSetterReturns) {
    MovieFolder folder;
    const QString movie = folder.write("m.qzm", movieOf(folder, 3));
    FlashPlayer swf;
    int framesWhenReady = -1;
    QObject::connect(&swf, &FlashPlayer::OnReadyStateChange, &swf,
                     [&](qint32 state) { framesWhenReady = state == 4 ? swf.TotalFrames() : -2; });
    swf.setMovie(movie);
    EXPECT_EQ(framesWhenReady, 3);
    EXPECT_EQ(swf.Movie(), movie);
    EXPECT_EQ(swf.CurrentFrame(), 0);
    EXPECT_TRUE(swf.Playing()); // frame 0 is no stop frame

    // Emptying it sends nothing and leaves no frames.
    swf.setMovie(QStringLiteral("a"));
    // "a" names no readable file, so the player is emptied. framesWhenReady still being 3 below
    // shows no ready signal came with that.
    EXPECT_EQ(swf.TotalFrames(), 0);
    EXPECT_FALSE(swf.Playing());
    EXPECT_EQ(framesWhenReady, 3);
}

// Each case builds a fresh folder and player. A refused movie must send no ready state, report no
// frames, and ignore Play.
TEST(FlashMovie, UnreadableMoviesLeaveThePlayerEmptyWithoutReadyState) {
    struct Case {
        const char* what;
        std::function<QByteArray(MovieFolder&)> bytes;
    };
    // Wraps an edit of a valid two-frame movie into a byte maker, so each case differs from a
    // loadable movie by one change.
    auto edited = [](std::function<void(QJsonObject&, MovieFolder&)> edit) {
        return [edit](MovieFolder& f) {
            QJsonObject m = movieOf(f, 2);
            edit(m, f);
            return QJsonDocument(m).toJson();
        };
    };
    // Only frame 1's image is replaced and frame 0 stays valid, so the refusal comes from that
    // single bad frame.
    auto frameImage = [](const QString& image) {
        return [image](QJsonObject& m, MovieFolder&) {
            QJsonArray frames = m["frames"].toArray();
            frames[1] = QJsonObject{{"image", image}};
            m["frames"] = frames;
        };
    };
    // Each row pairs a trace label with the bytes written as m.qzm.
    const Case cases[] = {
        {"bad JSON", [](MovieFolder&) { return QByteArray("{\"format\": \"talmora-movie/1\", "); }},
        {"another format", edited([](QJsonObject& m, MovieFolder&) { m["format"] = "x/1"; })},
        {"a picture above the folder", edited(frameImage("../f0.png"))},
        {"an absolute picture path", edited(frameImage("/etc/passwd"))},
        {"a missing picture", edited(frameImage("absent.png"))},
        {"a file that is no picture", edited([&](QJsonObject& m, MovieFolder& f) {
             // The file has a picture's extension but text content, so only decoding can reject
             // it.
             f.write("text.png", QByteArray("not a picture at all"));
             frameImage("text.png")(m, f);
         })},
        {"a picture wider than 4096", edited([&](QJsonObject& m, MovieFolder& f) {
             // One pixel wider than the 4096 the case name gives, at a height of 1.
             f.picture("wide.png", 4097, 1, Qt::white);
             frameImage("wide.png")(m, f);
         })},
        {"no frames", edited([](QJsonObject& m, MovieFolder&) { m["frames"] = QJsonArray(); })},
        {"2001 frames", edited([](QJsonObject& m, MovieFolder&) {
             QJsonArray frames;
             // Every entry reuses a valid picture, so the frame count alone is what the player
             // must refuse.
             for (int i = 0; i < 2001; ++i)
                 frames.append(QJsonObject{{"image", "f0.png"}});
             m["frames"] = frames;
         })},
        {"a hotspot on a frame the movie lacks", edited([](QJsonObject& m, MovieFolder&) {
             // The movie has frames 0 and 1 only, so a frames pair reaching 2 names a frame it
             // lacks.
             m["hotspots"] = QJsonArray{QJsonObject{{"id", 1},
                                                    {"rect", QJsonArray{0, 0, 10, 10}},
                                                    {"frames", QJsonArray{0, 2}},
                                                    {"command", "qz:cmd?nav=1"}}};
         })},
        {"a sprite outside the folder", edited([](QJsonObject& m, MovieFolder&) {
             // The sprite's image climbs out of the movie folder like the frame case above.
             m["sprites"] = QJsonObject{
                 {"5H", QJsonObject{{"rect", QJsonArray{0, 0, 10, 10}}, {"image", "../x.png"}}}};
         })},
        {"a zero width", edited([](QJsonObject& m, MovieFolder&) { m["width"] = 0; })},
        {"a file over 2 MB",
         [](MovieFolder& f) {
             // Trailing spaces keep the JSON valid, so only the file's size, over 2 MiB, can cause
             // the refusal.
             QByteArray json = QJsonDocument(movieOf(f, 1)).toJson();
             json.append(QByteArray(2 * 1024 * 1024, ' '));
             return json;
         }},
    };
    // SCOPED_TRACE labels any failure below with the case's text.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MovieFolder folder;
        const QString movie = folder.write("m.qzm", c.bytes(folder));
        Player p(movie);
        EXPECT_EQ(p.ready.count(), 0);
        EXPECT_EQ(p.swf.TotalFrames(), 0);
        // Play is tried after loading to check that a refused movie cannot be started either.
        p.swf.Play();
        EXPECT_FALSE(p.swf.Playing());
    }
}

// The files a movie names are regular files of its own folder: a FIFO named as a picture
// is refused at once (before, opening it waited for ever and the home page stayed on its
// loading text), and so is a link leading out of the folder; a link inside it is followed.
TEST(FlashMovie, PicturesThatAreFifosOrLinksOutOfTheFolderAreRefusedAtOnce) {
    // A folder outside the movie's, holding the target of the outward link.
    QTemporaryDir elsewhere;
    {
        QImage img(200, 100, QImage::Format_RGB32);
        img.fill(Qt::white);
        ASSERT_TRUE(img.save(elsewhere.filePath("dehors.png"), "PNG"));
    }
    // Fifo puts a FIFO in the folder; LinkToFifo links into the folder to a FIFO elsewhere;
    // LinkOut links to a real picture elsewhere; LinkInside links to f0.png in the same folder.
    enum Kind { Fifo, LinkToFifo, LinkOut, LinkInside };
    for (Kind kind : {Fifo, LinkToFifo, LinkOut, LinkInside}) {
        SCOPED_TRACE(kind);
        MovieFolder folder;
        QJsonObject m = movieOf(folder, 2);
        // Stays empty for the two kinds without a FIFO, which hands the watchdog an empty list.
        QString fifo;
        switch (kind) {
        case Fifo:
            fifo = folder.path("tube.png");
            ASSERT_TRUE(testing_support::makeFifo(fifo));
            break;
        case LinkToFifo:
            fifo = elsewhere.filePath("tube");
            ASSERT_TRUE(testing_support::makeFifo(fifo));
            // QFile::link makes a symbolic link at the second path pointing to the first.
            ASSERT_TRUE(QFile::link(fifo, folder.path("tube.png")));
            break;
        case LinkOut:
            ASSERT_TRUE(QFile::link(elsewhere.filePath("dehors.png"), folder.path("tube.png")));
            break;
        case LinkInside:
            ASSERT_TRUE(QFile::link(folder.path("f0.png"), folder.path("tube.png")));
            break;
        }
        // Frame 1 names the prepared entry while frame 0 stays a plain picture.
        QJsonArray frames = m["frames"].toArray();
        frames[1] = QJsonObject{{"image", "tube.png"}};
        m["frames"] = frames;
        // The watchdog is created before the player, so the load happens under it; fired() is then
        // read as whether a FIFO was waited on.
        testing_support::FifoWatchdog watchdog(fifo.isEmpty() ? QStringList() : QStringList{fifo},
                                               10000);
        Player p(folder.write("m.qzm", m));
        EXPECT_FALSE(watchdog.fired()) << "a FIFO was waited on";
        // Only the link kept inside the folder loads, giving both frames and one ready state.
        EXPECT_EQ(p.swf.TotalFrames(), kind == LinkInside ? 2 : 0);
        EXPECT_EQ(p.ready.count(), kind == LinkInside ? 1 : 0);
    }
}

// A movie of four frames with a stop on frame 2.
TEST(FlashMovie, FramesPlayToAStopFrameAndTheLastStopsUnlessLooping) {
    MovieFolder folder;
    Player p(folder.write("m.qzm", movieOf(folder, 4, {2})));
    FlashPlayer& swf = p.swf;
    ASSERT_TRUE(swf.Playing());
    // advance steps one frame at once, as the timer would.
    swf.advance();
    EXPECT_EQ(swf.CurrentFrame(), 1);
    EXPECT_TRUE(swf.Playing());
    swf.advance();
    EXPECT_EQ(swf.CurrentFrame(), 2); // the stop frame
    EXPECT_FALSE(swf.Playing());
    // On a stop frame advance leaves the frame unchanged.
    swf.advance();
    EXPECT_EQ(swf.CurrentFrame(), 2);

    swf.Play(); // on from the stop frame
    swf.advance();
    EXPECT_EQ(swf.CurrentFrame(), 3);
    EXPECT_FALSE(swf.Playing()); // the last frame of a movie that does not loop
    EXPECT_EQ(pixel(&swf, 50, 50), kFrameColors[3]);

    // Trace: stopped on frame 3, the last, without looping, Play rewinds to frame 0 and plays.
    swf.Play(); // from the last frame: again from the start
    EXPECT_EQ(swf.CurrentFrame(), 0);
    EXPECT_TRUE(swf.Playing());

    // With looping on, Play at the last frame stays there, and the next advance wraps from 3 to 0
    // still playing.
    swf.setLoop(true);
    swf.GotoFrame(3);
    swf.Play();
    EXPECT_EQ(swf.CurrentFrame(), 3);
    swf.advance();
    EXPECT_EQ(swf.CurrentFrame(), 0);
    EXPECT_TRUE(swf.Playing());
}

// A rate of 50 means 20 ms a frame. Going from frame 0 to the stop on frame 2 takes two ticks,
// nominally 40 ms; the bound of 30 leaves slack for timer jitter.
TEST(FlashMovie, TheFrameTimerKeepsTheMovieRate) {
    MovieFolder folder;
    QJsonObject m = movieOf(folder, 3, {2});
    m["rate"] = 50;
    Player p(folder.write("m.qzm", m));
    QElapsedTimer t;
    t.start();
    // Lets the real frame timer run until the stop frame ends playing.
    EXPECT_EVENTUALLY(!p.swf.Playing(), 30000);
    EXPECT_EQ(p.swf.CurrentFrame(), 2);
    EXPECT_GE(t.elapsed(), 30); // two frames at 20 ms
}

// GotoFrame shows the frame and stops playing, even when playing before.
TEST(FlashMovie, GotoFrameRewindAndPauseStopOnTheirFrame) {
    MovieFolder folder;
    Player p(folder.write("m.qzm", movieOf(folder, 4)));
    FlashPlayer& swf = p.swf;
    swf.GotoFrame(2);
    EXPECT_EQ(swf.CurrentFrame(), 2);
    EXPECT_FALSE(swf.Playing());
    EXPECT_EQ(pixel(&swf, 50, 50), kFrameColors[2]);
    // A frame the movie lacks: the nearest end, stopped there.
    swf.Play();
    swf.GotoFrame(4);
    EXPECT_EQ(swf.CurrentFrame(), 3);
    EXPECT_FALSE(swf.Playing());
    EXPECT_EQ(pixel(&swf, 50, 50), kFrameColors[3]);
    // Below the first frame clamps to 0.
    swf.GotoFrame(-1);
    EXPECT_EQ(swf.CurrentFrame(), 0);
    swf.GotoFrame(4096 + 5); // a layer code of a map left unmasked
    EXPECT_EQ(swf.CurrentFrame(), 3);
    swf.GotoFrame(2);

    // setPlaying(true) starts play like Play. StopPlay and Stop both leave the frame where it was,
    // and only Rewind returns to 0.
    swf.setPlaying(true);
    EXPECT_TRUE(swf.Playing());
    swf.StopPlay();
    EXPECT_FALSE(swf.Playing());
    EXPECT_EQ(swf.CurrentFrame(), 2);
    swf.Play();
    swf.Stop();
    EXPECT_EQ(swf.CurrentFrame(), 2); // stopped where it was
    swf.Rewind();
    EXPECT_EQ(swf.CurrentFrame(), 0);
    EXPECT_FALSE(swf.Playing());
    EXPECT_EQ(pixel(&swf, 50, 50), kFrameColors[0]);
}

// Zoom takes a percentage of the view: 50 halves it about its centre, 200 doubles it, and 0 shows
// the whole movie.
TEST(FlashMovie, ZoomInOutWholeAndZoomRectangle) {
    MovieFolder folder;
    folder.quarters("q.png");
    QJsonObject m = movieOf(folder, 1);
    m["frames"] = QJsonArray{QJsonObject{{"image", "q.png"}}};
    Player p(folder.write("m.qzm", m));
    FlashPlayer& swf = p.swf;
    // The black block spans 90..110 across: at 85 only once zoomed in.
    auto blockAt85 = [&] { return near(pixel(&swf, 85, 50), Qt::black); };
    EXPECT_FALSE(blockAt85());
    swf.Zoom(50);
    // After Zoom(50) the view is 50..150 by 25..75 at scale 2. Player x 85 maps to movie 50 + 85/2
    // = 92.5 and y 50 to 50, inside the block at 90..110.
    EXPECT_TRUE(blockAt85());
    // Player (5, 5) maps to movie (52.5, 27.5), in the red quarter.
    EXPECT_TRUE(near(pixel(&swf, 5, 5), kFrameColors[0]));
    swf.Zoom(200);
    EXPECT_FALSE(blockAt85());
    swf.Zoom(200); // never beyond the whole movie
    EXPECT_TRUE(near(pixel(&swf, 195, 95), kFrameColors[3]));
    EXPECT_TRUE(near(pixel(&swf, 5, 5), kFrameColors[0]));
    swf.Zoom(50);
    swf.Zoom(50);
    // Two steps in give a 50 x 25 view; Zoom(0) returns to the whole movie in one call.
    swf.Zoom(0);
    EXPECT_FALSE(blockAt85());
    EXPECT_TRUE(near(pixel(&swf, 195, 95), kFrameColors[3]));

    // The top left quarter fills the player; the bottom right corner shows red.
    swf.SetZoomRect(0, 0, 100, 50);
    // The view 0..100 by 0..50 is drawn at scale 2, so player (150, 80) maps to movie (75, 40),
    // red; with four zeros the same pixel is movie (150, 80), yellow.
    EXPECT_TRUE(near(pixel(&swf, 150, 80), kFrameColors[0]));
    swf.SetZoomRect(0, 0, 0, 0);
    EXPECT_TRUE(near(pixel(&swf, 150, 80), kFrameColors[3]));
}

// The player is twice the movie's size, so the sprite's rect 20..60 covers pixels 40..120. Its 8 x
// 8 picture is stretched over that.
TEST(FlashMovie, SpritesShowOnFrameOneAndHideOnFrameZero) {
    MovieFolder folder;
    QJsonObject m = movieOf(folder, 2);
    folder.picture("5H.png", 8, 8, Qt::magenta);
    m["sprites"] =
        QJsonObject{{"5H", QJsonObject{{"rect", QJsonArray{20, 20, 60, 60}}, {"image", "5H.png"}}}};
    Player p(folder.write("m.qzm", m), QSize(400, 200)); // twice the movie's size
    FlashPlayer& swf = p.swf;
    swf.GotoFrame(0);
    // Solid frame fills keep exact colours at scale 2.
    EXPECT_EQ(pixel(&swf, 80, 80), kFrameColors[0]);
    swf.TGotoFrame(QStringLiteral("5H"), 1);
    EXPECT_EQ(pixel(&swf, 80, 80), QColor(Qt::magenta));
    // Pixel 125 maps to movie 62.5, just past the sprite's right edge at 60.
    EXPECT_EQ(pixel(&swf, 125, 80), kFrameColors[0]); // right of the sprite
    swf.GotoFrame(1);
    EXPECT_EQ(pixel(&swf, 80, 80), QColor(Qt::magenta)); // over every frame
    // An unknown target is ignored; the next call and check show nothing else changed.
    swf.TGotoFrame(QStringLiteral("7H"), 1);             // no such sprite
    swf.TGotoFrame(QStringLiteral("5H"), 0);
    EXPECT_EQ(pixel(&swf, 80, 80), kFrameColors[1]);
}

// Two sprites share one picture. At 1:1, 1H covers pixels 20..60 and 2H covers 120..160.
TEST(FlashMovie, SpritesKeepTheirStateAcrossFramesAndAMovieLoadHidesThem) {
    MovieFolder folder;
    QJsonObject m = movieOf(folder, 3);
    folder.picture("H.png", 8, 8, Qt::magenta);
    m["sprites"] = QJsonObject{
        {"1H", QJsonObject{{"rect", QJsonArray{20, 20, 60, 60}}, {"image", "H.png"}}},
        {"2H", QJsonObject{{"rect", QJsonArray{120, 20, 160, 60}}, {"image", "H.png"}}}};
    const QString movie = folder.write("m.qzm", m);
    Player p(movie);
    FlashPlayer& swf = p.swf;
    swf.GotoFrame(0);
    // A capture of frame 0 with no sprite shown, compared with the captures taken after the
    // unknown targets.
    const QImage plain = testing_support::grabImage(&swf);
    // Targets this movie lacks: the "no region" target and another map's region.
    swf.TGotoFrame(QStringLiteral("0H"), 0);
    swf.TGotoFrame(QStringLiteral("0H"), 1);
    swf.TGotoFrame(QStringLiteral("7H"), 1);
    EXPECT_FALSE(swf.SpriteShown(QStringLiteral("0H")));
    EXPECT_FALSE(swf.SpriteShown(QStringLiteral("7H")));
    EXPECT_EQ(testing_support::grabImage(&swf), plain);

    swf.TGotoFrame(QStringLiteral("2H"), 1);
    // 2 is not a sprite frame. The loop checks that 1H stays hidden, the test expecting no effect.
    swf.TGotoFrame(QStringLiteral("1H"), 2); // no such sprite frame
    // Frame 5 clamps to 2, the last of three, which is why the colour is looked up by
    // CurrentFrame.
    for (int frame : {2, 1, 5}) {
        SCOPED_TRACE(frame);
        swf.GotoFrame(frame);
        EXPECT_TRUE(swf.SpriteShown(QStringLiteral("2H")));
        EXPECT_FALSE(swf.SpriteShown(QStringLiteral("1H")));
        EXPECT_EQ(pixel(&swf, 140, 40), QColor(Qt::magenta));
        // (40, 40) lies in 1H's rect, so hidden it shows the frame colour.
        EXPECT_EQ(pixel(&swf, 40, 40), kFrameColors[swf.CurrentFrame()]);
    }

    // Loading again, even the same movie, starts with every sprite hidden.
    swf.setMovie(movie);
    swf.GotoFrame(0);
    EXPECT_FALSE(swf.SpriteShown(QStringLiteral("2H")));
    EXPECT_EQ(pixel(&swf, 140, 40), kFrameColors[0]);
    // "a" empties the player, and SpriteShown then reports false.
    swf.setMovie(QStringLiteral("a"));
    EXPECT_FALSE(swf.SpriteShown(QStringLiteral("2H")));
}

// A 200 x 100 movie of two frames, both the quarters picture, with a hotspot at its bottom
// right (150, 60, 190, 90) sending "qz:atl?x=4".
QString quartersMovie(MovieFolder& folder) {
    // movieOf still writes f0.png and f1.png, but its frame list is replaced by two copies of the
    // quarters picture. The hotspot has no frames key, and such a hotspot answers on every frame.
    folder.quarters("q.png");
    QJsonObject m = movieOf(folder, 2);
    m["frames"] = QJsonArray{QJsonObject{{"image", "q.png"}}, QJsonObject{{"image", "q.png"}}};
    m["hotspots"] = QJsonArray{
        QJsonObject{{"id", 4}, {"rect", QJsonArray{150, 60, 190, 90}}, {"command", "qz:atl?x=4"}}};
    return folder.write("q.qzm", m);
}

// The view grows the given rectangle along its short side to the movie's 2:1 shape around its
// centre, and shifts it back inside the movie where it would cross an edge. Tall 90,20,110,60 is
// 20 x 40, widened to 80 x 40 about x 100, which gives 60..140. At the left edge 0,0,20,40 becomes
// 80 x 40 about x 10, -30..50, shifted to 0..80 and so no longer centred.
TEST(FlashMovie, AZoomRectangleIsShownWholeAndCentredInTheMovieProportions) {
    struct Case {
        const char* what;
        int l, t, r, b; // as a hotspot list gives them
        QRectF view;
        bool centred; // the rectangle's centre lands on the player's centre
    };
    const QRectF whole(0, 0, 200, 100);
    // Rects larger than the movie are kept unclipped, a zero width shows the whole movie, and
    // corners given in either order give the same view.
    const Case cases[] = {
        {"four zeros", 0, 0, 0, 0, whole, true},
        {"the movie's proportions", 0, 0, 100, 50, QRectF(0, 0, 100, 50), true},
        {"tall: grows across", 90, 20, 110, 60, QRectF(60, 20, 80, 40), true},
        {"wide: grows down", 10, 40, 110, 50, QRectF(10, 20, 100, 50), true},
        {"corners given the other way", 110, 60, 90, 20, QRectF(60, 20, 80, 40), true},
        {"at the left edge: kept inside", 0, 0, 20, 40, QRectF(0, 0, 80, 40), false},
        {"grown past the right edge", 185, 60, 195, 100, QRectF(120, 60, 80, 40), false},
        {"at the bottom right", 180, 90, 200, 100, QRectF(180, 90, 20, 10), true},
        {"the whole movie", 0, 0, 200, 100, whole, true},
        {"larger than the movie", -100, -50, 300, 150, QRectF(-100, -50, 400, 200), true},
        {"no width", 50, 50, 50, 80, whole, false},
    };
    MovieFolder folder;
    const QString movie = quartersMovie(folder);
    // Players of the movie's shape, wider and taller than it.
    for (const QSize size : {QSize(200, 100), QSize(400, 100), QSize(300, 300)}) {
        Player p(movie, size);
        FlashPlayer& swf = p.swf;
        swf.GotoFrame(0);
        const QPointF middle(size.width() / 2.0, size.height() / 2.0);
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message()
                         << c.what << " in " << size.width() << "x" << size.height());
            swf.SetZoomRect(c.l, c.t, c.r, c.b);
            const QRectF view = swf.ViewRect();
            EXPECT_NEAR(view.left(), c.view.left(), 1e-6);
            EXPECT_NEAR(view.top(), c.view.top(), 1e-6);
            EXPECT_NEAR(view.width(), c.view.width(), 1e-6);
            EXPECT_NEAR(view.height(), c.view.height(), 1e-6);
            // MovieRect stays the whole movie whatever the zoom.
            EXPECT_EQ(swf.MovieRect(), whole);

            // The view fills the player along one axis, centred along the other, and holds
            // the rectangle whole.
            const QRectF shown = swf.MovieToWidget(view);
            EXPECT_NEAR(shown.center().x(), middle.x(), 1e-6);
            EXPECT_NEAR(shown.center().y(), middle.y(), 1e-6);
            EXPECT_TRUE(std::abs(shown.width() - size.width()) < 1e-6 ||
                        std::abs(shown.height() - size.height()) < 1e-6);
            // The requested rect, normalised and clipped to the movie. Four zeros and the no-width
            // case come out empty, and only the view checks above apply to them.
            const QRectF given = QRectF(QPointF(c.l, c.t), QPointF(c.r, c.b)).normalized() & whole;
            if (given.isEmpty())
                continue;
            // Rounding slack lets the edges touch exactly.
            EXPECT_TRUE(
                shown.adjusted(-1e-6, -1e-6, 1e-6, 1e-6).contains(swf.MovieToWidget(given)));
            // Only cases whose view was not shifted against an edge keep the given centre on the
            // player's middle.
            if (c.centred) {
                EXPECT_NEAR(swf.MovieToWidget(given.center()).x(), middle.x(), 1e-6);
                EXPECT_NEAR(swf.MovieToWidget(given.center()).y(), middle.y(), 1e-6);
            }
        }
    }
}

// Align codes as these rows show: 0 centres, 1 left, 2 right, 4 top, 8 bottom. In 300 x 300 the
// scale is 300/200 = 1.5, the movie is 150 high, centred at y 75 or at 150 for the bottom. A zoom
// to 80 units across gives 200/80 = 2.5, or 300/80 = 3.75.
TEST(FlashMovie, TheMappingToThePlayerMatchesWhatIsPainted) {
    MovieFolder folder;
    const QString movie = quartersMovie(folder);
    struct Case {
        QSize size;
        qint32 align;
        QRect zoom;            // left, top, right, bottom; four zeros: none
        QPointF topLeftOfView; // where the view's top left corner lands
        double scale;
    };
    const Case cases[] = {
        {{200, 100}, 0, {}, {0, 0}, 1},
        {{400, 100}, 0, {}, {100, 0}, 1},
        {{400, 100}, 1, {}, {0, 0}, 1},
        {{400, 100}, 2, {}, {200, 0}, 1},
        {{300, 300}, 0, {}, {0, 75}, 1.5},
        {{300, 300}, 4, {}, {0, 0}, 1.5},
        {{300, 300}, 8, {}, {0, 150}, 1.5},
        {{200, 100}, 0, QRect(60, 20, 80, 40), {0, 0}, 2.5},
        {{300, 300}, 8, QRect(60, 20, 80, 40), {0, 150}, 3.75},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.size.width() << "x" << c.size.height() << " align "
                                        << c.align << " scale " << c.scale);
        Player p(movie, c.size);
        FlashPlayer& swf = p.swf;
        swf.GotoFrame(0);
        swf.setAlignMode(c.align);
        // The QRect holds left, top, width and height. Right and bottom are computed by adding
        // width and height, because QRect::right() is one less than that.
        if (!c.zoom.isNull())
            swf.SetZoomRect(c.zoom.left(), c.zoom.top(), c.zoom.left() + c.zoom.width(),
                            c.zoom.top() + c.zoom.height());
        const QRectF view = swf.ViewRect();
        const QPointF corner = swf.MovieToWidget(view.topLeft());
        EXPECT_NEAR(corner.x(), c.topLeftOfView.x(), 1e-6);
        EXPECT_NEAR(corner.y(), c.topLeftOfView.y(), 1e-6);
        const QRectF r = swf.MovieToWidget(QRectF(view.topLeft(), QSizeF(10, 10)));
        EXPECT_NEAR(r.width(), 10 * c.scale, 1e-6);
        EXPECT_NEAR(r.height(), 10 * c.scale, 1e-6);
        // Points of each quarter, near the black block, land on their colours.
        const struct {
            QPointF at;
            QColor colour;
        } probes[] = {{{85, 30}, kFrameColors[0]},
                      {{115, 30}, kFrameColors[1]},
                      {{85, 58}, kFrameColors[2]},
                      {{115, 58}, kFrameColors[3]},
                      {{100, 50}, Qt::black}};
        for (const auto& probe : probes) {
            // toPoint rounds to the nearest pixel.
            const QPoint at = swf.MovieToWidget(probe.at).toPoint();
            EXPECT_TRUE(near(pixel(&swf, at.x(), at.y()), probe.colour))
                << probe.at.x() << "," << probe.at.y();
        }
    }
}

TEST(FlashMovie, ZoomStepsAroundTheViewCentreWithinTheMovie) {
    MovieFolder folder;
    Player p(quartersMovie(folder));
    FlashPlayer& swf = p.swf;
    QSignalSpy commands(&swf, &FlashPlayer::FSCommand);
    auto view = [&](const QRectF& expected) {
        const QRectF v = swf.ViewRect();
        return std::abs(v.left() - expected.left()) < 1e-6 &&
               std::abs(v.top() - expected.top()) < 1e-6 &&
               std::abs(v.width() - expected.width()) < 1e-6 &&
               std::abs(v.height() - expected.height()) < 1e-6;
    };
    // Each 50 halves the view about its centre (100, 50): 100 x 50 at (50, 25), then 50 x 25 at
    // (75, 37.5).
    swf.Zoom(50);
    EXPECT_TRUE(view(QRectF(50, 25, 100, 50)));
    swf.Zoom(50);
    EXPECT_TRUE(view(QRectF(75, 37.5, 50, 25)));
    swf.Zoom(200);
    EXPECT_TRUE(view(QRectF(50, 25, 100, 50)));
    swf.Zoom(200);
    swf.Zoom(200); // never beyond the whole movie
    EXPECT_TRUE(view(QRectF(0, 0, 200, 100)));

    // Out from a view at the corner: the larger view stays inside the movie.
    swf.SetZoomRect(0, 0, 20, 40);
    // Doubling 0,0,80,40 about (40, 20) gives -40..120 by -20..60, shifted back to 0..160 by
    // 0..80.
    swf.Zoom(200);
    EXPECT_TRUE(view(QRectF(0, 0, 160, 80)));

    // The view on the hotspot's corner: it answers where the view puts it, not where the
    // whole movie would.
    swf.SetZoomRect(140, 50, 200, 100);
    EXPECT_TRUE(view(QRectF(100, 50, 100, 50)));
    // At scale 2 pixel (185, 85) maps to movie (192.5, 92.5), just outside the hotspot's 150..190.
    QTest::mouseClick(&swf, Qt::LeftButton, {}, QPoint(185, 85)); // the hotspot, unzoomed
    EXPECT_EQ(commands.count(), 0);
    // Movie (155, 65) lies inside the hotspot, at pixel (110, 30) under this view.
    QTest::mouseClick(&swf, Qt::LeftButton, {}, swf.MovieToWidget(QPointF(155, 65)).toPoint());
    ASSERT_EQ(commands.count(), 1);
    EXPECT_EQ(commands.takeFirst().at(0).toString(), QStringLiteral("qz:atl?x=4"));

    // The view outlives a change of frame; a movie load shows the whole movie again.
    swf.GotoFrame(1);
    EXPECT_TRUE(view(QRectF(100, 50, 100, 50)));
    const QString path = swf.Movie();
    swf.setMovie(path);
    EXPECT_TRUE(view(QRectF(0, 0, 200, 100)));
    // Once emptied the player has no view, and Zoom and SetZoomRect leave it empty.
    swf.setMovie(QStringLiteral("a"));
    EXPECT_EQ(swf.ViewRect(), QRectF());
    swf.Zoom(50);
    swf.SetZoomRect(0, 0, 10, 10);
    EXPECT_EQ(swf.ViewRect(), QRectF());
    EXPECT_EQ(swf.MovieRect(), QRectF());
}

// No movie, a path naming no file, and unreadable JSON. Each must keep variables unset, stay on
// frame 0, and not change what is painted.
TEST(FlashMovie, AnEmptyPlayerIgnoresVariables) {
    MovieFolder folder;
    const QString unreadable = folder.write("bad.qzm", QByteArray("{"));
    for (const QString& movie : {QString(), QStringLiteral("a"), unreadable}) {
        SCOPED_TRACE(movie.toStdString());
        Player p(movie);
        const QImage before = testing_support::grabImage(&p.swf);
        p.swf.SetVariable(QStringLiteral("/:date"), QStringLiteral("1789"));
        p.swf.SetVariable(QStringLiteral("mov"), QStringLiteral("1"));
        EXPECT_EQ(p.swf.GetVariable(QStringLiteral("/:date")), QString());
        EXPECT_EQ(p.swf.CurrentFrame(), 0);
        EXPECT_EQ(testing_support::grabImage(&p.swf), before);
    }
}

// A click whose command makes the receiver load a movie into the same player: the map
// shown again for one of its regions, or another country's map.
TEST(FlashMovie, ACommandReceiverMayLoadAMovieIntoThePlayer) {
    // The other movie has one frame with a hotspot at 0..40 sending its own command.
    MovieFolder folder;
    const QString first = quartersMovie(folder);
    QJsonObject other = movieOf(folder, 1);
    other["hotspots"] = QJsonArray{
        QJsonObject{{"id", 1}, {"rect", QJsonArray{0, 0, 40, 40}}, {"command", "qz:atl?doc=8"}}};
    const QString second = folder.write("other.qzm", other);
    for (const QString& next : {first, second}) {
        SCOPED_TRACE(next.toStdString());
        // Both passes start on the first movie; the first pass reloads it, the second swaps to the
        // other.
        Player p(first);
        FlashPlayer& swf = p.swf;
        QStringList seen;
        // The slot reloads the player while FSCommand is still being sent. Appending the command
        // after the load shows the argument still holds its text then.
        const auto connection = QObject::connect(&swf, &FlashPlayer::FSCommand, &swf,
                                                 [&](const QString& command, const QString&) {
                                                     swf.setMovie(next);
                                                     seen << command; // read after the load
                                                 });
        // (170, 75) lies in the quarters movie's hotspot at 150..190 by 60..90.
        QTest::mouseClick(&swf, Qt::LeftButton, {}, QPoint(170, 75));
        EXPECT_EQ(seen, QStringList{QStringLiteral("qz:atl?x=4")});
        EXPECT_EQ(swf.Movie(), next);
        // One ready state from the constructor, one from the reload in the slot.
        EXPECT_EQ(p.ready.count(), 2);
        QObject::disconnect(connection);

        // The new movie answers with its own hotspots; the old press is forgotten.
        QSignalSpy commands(&swf, &FlashPlayer::FSCommand);
        // A lone release first: if the press from before the load were still held, it would send a
        // command here.
        QTest::mouseRelease(&swf, Qt::LeftButton, {}, QPoint(170, 75));
        QTest::mouseClick(&swf, Qt::LeftButton, {}, QPoint(170, 75));
        // Only the loaded movie's hotspot answers: the first movie's at (170, 75), the other's at
        // (20, 20).
        QTest::mouseClick(&swf, Qt::LeftButton, {}, QPoint(20, 20));
        const QStringList expected = next == first ? QStringList{QStringLiteral("qz:atl?x=4")}
                                                   : QStringList{QStringLiteral("qz:atl?doc=8")};
        QStringList got;
        for (const QList<QVariant>& args : commands)
            got << args.at(0).toString();
        EXPECT_EQ(got, expected);
    }
}

// Frames [1, 1] keeps hotspot 1 off frame 0 and on frame 1. Hotspot 2, without frames, answers on
// each frame tried.
TEST(FlashMovie, AHotspotSendsItsCommandOnlyOnItsFramesAndForAClickOnItself) {
    MovieFolder folder;
    QJsonObject m = movieOf(folder, 3);
    m["hotspots"] = QJsonArray{
        QJsonObject{{"id", 1},
                    {"rect", QJsonArray{10, 10, 60, 40}},
                    {"frames", QJsonArray{1, 1}},
                    {"command", "qz:cmd?nav=1"}},
        QJsonObject{{"id", 2}, {"rect", QJsonArray{100, 10, 150, 40}}, {"command", "qz:nav?x=2"}}};
    Player p(folder.write("m.qzm", m));
    FlashPlayer& swf = p.swf;
    QSignalSpy commands(&swf, &FlashPlayer::FSCommand);
    const QPoint one(30, 20), two(120, 20);

    swf.GotoFrame(0);
    QTest::mouseClick(&swf, Qt::LeftButton, {}, one);
    EXPECT_EQ(commands.count(), 0); // not on frame 0
    QTest::mouseClick(&swf, Qt::LeftButton, {}, two);
    ASSERT_EQ(commands.count(), 1); // everywhere
    EXPECT_EQ(commands.takeFirst().at(0).toString(), QStringLiteral("qz:nav?x=2"));

    swf.GotoFrame(1);
    QTest::mouseClick(&swf, Qt::LeftButton, {}, one);
    ASSERT_EQ(commands.count(), 1);
    EXPECT_EQ(commands.takeFirst().at(0).toString(), QStringLiteral("qz:cmd?nav=1"));

    // Pressed on one, released over another or outside: nothing.
    QTest::mousePress(&swf, Qt::LeftButton, {}, one);
    QTest::mouseRelease(&swf, Qt::LeftButton, {}, two);
    QTest::mousePress(&swf, Qt::LeftButton, {}, one);
    QTest::mouseRelease(&swf, Qt::LeftButton, {}, QPoint(190, 90));
    QTest::mousePress(&swf, Qt::LeftButton, {}, QPoint(190, 90));
    QTest::mouseRelease(&swf, Qt::LeftButton, {}, one);
    EXPECT_EQ(commands.count(), 0);
}

// Watch rules tie variables to effects: "mov" to the frame, "/:numchr" to the highlighted hotspot
// id, "/:date" to a year caption. The action maps the "/synchro" target to step.
TEST(FlashMovie, WatchRulesShowAFrameHighlightAStepAndDrawAYear) {
    MovieFolder folder;
    QJsonObject m = movieOf(folder, 4);
    m["hotspots"] = QJsonArray{
        QJsonObject{{"id", 3}, {"rect", QJsonArray{10, 10, 60, 40}}, {"command", "qz:a"}}};
    m["variables"] = QJsonObject{{"mov", "0"}, {"/:numchr", "0"}};
    m["watch"] = QJsonObject{{"mov", "frame"}, {"/:numchr", "step"}, {"/:date", "year"}};
    m["actions"] = QJsonObject{{"/synchro", "step"}};
    Player p(folder.write("m.qzm", m));
    FlashPlayer& swf = p.swf;

    EXPECT_EQ(swf.GetVariable(QStringLiteral("mov")), QStringLiteral("0"));
    // An unknown variable reads as an empty string.
    EXPECT_EQ(swf.GetVariable(QStringLiteral("nothing")), QString());
    ASSERT_TRUE(swf.Playing());
    swf.SetVariable(QStringLiteral("mov"), QStringLiteral("2"));
    EXPECT_EQ(swf.CurrentFrame(), 2);
    EXPECT_TRUE(swf.Playing()); // the play state is kept
    // An out-of-range frame leaves the frame at 2 but stores the value.
    swf.SetVariable(QStringLiteral("mov"), QStringLiteral("9"));
    EXPECT_EQ(swf.CurrentFrame(), 2);
    EXPECT_EQ(swf.GetVariable(QStringLiteral("mov")), QStringLiteral("9"));
    // GotoFrame also stops playing, so the pixels below hold still.
    swf.GotoFrame(0);

    // (30, 25) lies inside hotspot 3 at 10..60 by 10..40.
    const QColor plain = pixel(&swf, 30, 25);
    swf.SetVariable(QStringLiteral("/:numchr"), QStringLiteral("3"));
    const QColor lit = pixel(&swf, 30, 25);
    EXPECT_NE(lit, plain);
    EXPECT_EQ(pixel(&swf, 80, 25), kFrameColors[0]); // beside the hotspot
    // TPlay on the step target is expected to leave the highlight as it was.
    swf.TPlay(QStringLiteral("/synchro"));
    EXPECT_EQ(pixel(&swf, 30, 25), lit);
    swf.SetVariable(QStringLiteral("/:numchr"), QStringLiteral("4")); // no such hotspot
    EXPECT_EQ(pixel(&swf, 30, 25), plain);

    const QImage before = testing_support::grabImage(&swf);
    swf.SetVariable(QStringLiteral("/:date"), QStringLiteral("1789"));
    const QImage after = testing_support::grabImage(&swf);
    EXPECT_NE(before, after);
    EXPECT_EQ(after.pixelColor(5, 5), before.pixelColor(5, 5)); // the caption sits bottom right
    EXPECT_EQ(swf.GetVariable(QStringLiteral("/:date")), QStringLiteral("1789"));
}

// The movie is 200 x 100 in a 400 x 100 player, so the default centring leaves a 100-pixel margin
// on each side.
TEST(FlashMovie, BackgroundColoursAndAlignment) {
    MovieFolder folder;
    Player p(folder.write("m.qzm", movieOf(folder, 1)), QSize(400, 100));
    FlashPlayer& swf = p.swf;
    // 200 x 100 centred in 400 x 100: 100 pixels of background on each side.
    EXPECT_EQ(pixel(&swf, 50, 50), QColor(Qt::white));
    EXPECT_EQ(pixel(&swf, 200, 50), kFrameColors[0]);
    // The hex text is read as red, green and blue bytes.
    swf.setBGColor(QStringLiteral("05142D"));
    EXPECT_EQ(pixel(&swf, 50, 50), QColor(0x05, 0x14, 0x2D));
    EXPECT_EQ(swf.BackgroundColor(), host::rgb(0x05, 0x14, 0x2D));
    // An empty colour returns to white.
    swf.setBGColor(QString());
    EXPECT_EQ(pixel(&swf, 50, 50), QColor(Qt::white));
    swf.setBackgroundColor(host::rgb(10, 20, 30));
    EXPECT_EQ(pixel(&swf, 50, 50), QColor(10, 20, 30));
    // BGColor writes the colour as upper-case hex: 10, 20, 30 become 0A, 14, 1E.
    EXPECT_EQ(swf.BGColor(), QStringLiteral("0A141E"));

    // Left puts the movie at pixels 0..200 and the margin at 200..400; right swaps the two.
    swf.setAlignMode(1); // left
    EXPECT_EQ(pixel(&swf, 50, 50), kFrameColors[0]);
    EXPECT_EQ(pixel(&swf, 350, 50), QColor(10, 20, 30));
    swf.setAlignMode(2); // right
    EXPECT_EQ(pixel(&swf, 50, 50), QColor(10, 20, 30));
    EXPECT_EQ(pixel(&swf, 350, 50), kFrameColors[0]);
}

// Frame 0 uses the quarters picture, so a zoom shows as the black block at pixel 85.
TEST(FlashMovie, TheContextMenuActsThenReportsItsCommand) {
    MovieFolder folder;
    folder.quarters("q.png");
    QJsonObject m = movieOf(folder, 3);
    m["frames"] = QJsonArray{QJsonObject{{"image", "q.png"}}, QJsonObject{{"image", "f1.png"}},
                             QJsonObject{{"image", "f2.png"}}};
    Player p(folder.write("m.qzm", m));
    FlashPlayer& swf = p.swf;
    struct Seen {
        int id, frame;
        bool playing, zoomedIn;
    };
    QList<Seen> seen;
    // The slot records the state when menuCommand is sent, so each row shows the action's result.
    // The ids are compared as given.
    QObject::connect(&swf, &FlashPlayer::menuCommand, &swf, [&](int id) {
        seen << Seen{id, swf.CurrentFrame(), swf.Playing(), near(pixel(&swf, 85, 50), Qt::black)};
    });
    auto menu = [&](const char* caption) {
        // For this lambda's scope the player's modal calls go through runner, whose count tells
        // how many menus were opened.
        host::ScriptedModalRunner runner = choose(QString::fromUtf8(caption));
        host::ServiceOverride<host::ModalRunner> over(runner);
        rightClick(&swf);
        EXPECT_EQ(runner.count(), 1);
    };
    ASSERT_TRUE(swf.Playing());
    menu("Lecture/Pause");
    menu("Image suivante");
    menu("Image suivante");
    // Trace: paused on frame 0, three next-frame steps reach 1, 2 and stay at 2; previous goes to
    // 1, play resumes, and stop keeps frame 1.
    menu("Image suivante"); // at the last frame already
    menu("Image précédente");
    menu("Lecture/Pause");
    menu("Arrêter");
    swf.GotoFrame(0);
    menu("Zoom avant");
    menu("Zoom arrière");
    menu("Zoom avant");
    menu("Afficher tout");
    const QList<std::tuple<int, int, bool, bool>> expected = {
        {20039, 0, false, false}, {20040, 1, false, false}, {20040, 2, false, false},
        {20040, 2, false, false}, {20041, 1, false, false}, {20039, 1, true, false},
        {20025, 1, false, false}, {20042, 0, false, true},  {20030, 0, false, false},
        {20042, 0, false, true},  {20034, 0, false, false},
    };
    ASSERT_EQ(seen.size(), expected.size());
    for (int i = 0; i < seen.size(); ++i) {
        SCOPED_TRACE(i);
        const auto& [id, frame, playing, zoomed] = expected[i];
        EXPECT_EQ(seen[i].id, id);
        EXPECT_EQ(seen[i].frame, frame);
        EXPECT_EQ(seen[i].playing, playing);
        EXPECT_EQ(seen[i].zoomedIn, zoomed);
    }

    // A menu closed without a choice reports nothing; Menu off opens none.
    host::ScriptedModalRunner nothing([](QWidget*) { return 0; });
    host::ServiceOverride<host::ModalRunner> over(nothing);
    rightClick(&swf);
    EXPECT_EQ(nothing.count(), 1);
    // With the menu off, a right click opens nothing, so the count stays at 1 and no command is
    // recorded.
    swf.setMenu(false);
    rightClick(&swf);
    EXPECT_EQ(nothing.count(), 1);
    EXPECT_EQ(seen.size(), expected.size());
}

TEST(FlashMovie, KeysGoOnToTheWindow) {
    // The window records each key code that reaches it.
    struct Window : QWidget {
        QList<int> keys;
        void keyPressEvent(QKeyEvent* e) override { keys << e->key(); }
    } window;
    MovieFolder folder;
    // The window owns the player as its parent and deletes it.
    auto* swf = new FlashPlayer(&window);
    swf->setMovie(folder.write("m.qzm", movieOf(folder, 2)));
    window.show();
    QTest::keyClick(swf, Qt::Key_F3);
    // QTest sends the Alt press before Right, so the window sees Key_Alt between the two.
    QTest::keyClick(swf, Qt::Key_Right, Qt::AltModifier);
    EXPECT_EQ(window.keys, (QList<int>{Qt::Key_F3, Qt::Key_Alt, Qt::Key_Right}));
    // Right arrow does not step the movie.
    EXPECT_EQ(swf->CurrentFrame(), 0);
}

// The builder reads the text's movie, two stop frames and one sprite, and movieJson writes that
// movie's file.
TEST(FlashMovie, AMovieWrittenByTheBaseBuilderShowsItsTargets) {
    mkbase::Model model;
    mkbase::readSourceText(QStringLiteral("content/zz.txt"),
                           QStringLiteral("[movie 1:cartes/m.qzm]\nsize: 200x100\nrate: 12\n"
                                          "frame: f0.png stop\nframe: f1.png stop\n"
                                          "sprite: 5H rect=20,20,60,60 image=5H.png\n"),
                           model);
    ASSERT_EQ(model.movies.size(), 1);
    MovieFolder folder;
    (void)movieOf(folder, 2); // the frame pictures
    folder.picture("5H.png", 8, 8, Qt::magenta);
    Player p(folder.write("m.qzm", mkbase::movieJson(model.movies[0])));
    ASSERT_EQ(p.ready.count(), 1);
    EXPECT_EQ(p.swf.TotalFrames(), 2);
    EXPECT_FALSE(p.swf.Playing()); // frame 0 is a stop frame
    p.swf.TGotoFrame(QStringLiteral("5H"), 1);
    // At 1:1, (40, 40) is inside the sprite's 20..60, while (70, 40) is beside it on frame 0.
    EXPECT_EQ(pixel(&p.swf, 40, 40), QColor(Qt::magenta));
    EXPECT_EQ(pixel(&p.swf, 70, 40), kFrameColors[0]);
}

// Every movie of the sample base loads, and the home movie's hotspots answer on its menu
// frame.
TEST(FlashMovie, TheSampleMoviesLoad) {
    // The base file's folder holds the media folder searched below.
    const QString db = qEnvironmentVariable("TALMORA_SAMPLE_DB");
    if (db.isEmpty() || !QFileInfo::exists(db))
        GTEST_SKIP() << "no sample base";
    const QString media = QFileInfo(db).absolutePath() + QStringLiteral("/media");
    // Finds .qzm files in every subfolder of media.
    QDirIterator it(media, {QStringLiteral("*.qzm")}, QDir::Files, QDirIterator::Subdirectories);
    int movies = 0;
    while (it.hasNext()) {
        const QString path = it.next();
        SCOPED_TRACE(path.toStdString());
        Player p(path);
        EXPECT_EQ(p.ready.count(), 1);
        EXPECT_GT(p.swf.TotalFrames(), 0);
        ++movies;
        if (path.endsWith(QLatin1String("films/accueil.qzm"))) {
            // The size is set before mapping, so MovieToWidget uses the new scale.
            p.swf.resize(1024, 727);
            p.swf.GotoFrame(1);
            QSignalSpy commands(&p.swf, &FlashPlayer::FSCommand);
            // Within the first button of the home menu (movie units 300,170 – 520,230).
            const QPoint at = p.swf.MovieToWidget(QPointF(410, 200)).toPoint();
            QTest::mouseClick(&p.swf, Qt::LeftButton, {}, at);
            ASSERT_EQ(commands.count(), 1);
            EXPECT_EQ(commands.at(0).at(0).toString(), QStringLiteral("qz:cmd?nav=1"));
        }
    }
    // At least five movies must have been found.
    EXPECT_GE(movies, 5);
}
