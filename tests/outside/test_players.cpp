// What the main window's start and shutdown rely on of the players and views before they
// play or draw: the empty movie, the play state, the stored file and filter.
#include "outside/chrono/chronoview.h"
#include "outside/media/flashplayer.h"
#include "outside/media/mediaplayer.h"
#include "outside/media/shockwaveplayer.h"

#include <gtest/gtest.h>

TEST(FlashPlayer, AnEmptyMovieNeverPlaysAndHasNoVariables) {
    outside::FlashPlayer swf;
    EXPECT_TRUE(swf.IsEmpty());
    EXPECT_FALSE(swf.Playing());
    swf.Play();
    EXPECT_FALSE(swf.Playing());

    // A movie that cannot be read keeps its name but has no frames: nothing plays.
    swf.setMovie(QStringLiteral("cartes/monde.swf"));
    EXPECT_FALSE(swf.IsEmpty());
    swf.Play();
    EXPECT_FALSE(swf.Playing());
    EXPECT_EQ(swf.TotalFrames(), 0);
    swf.Stop();
    EXPECT_EQ(swf.Movie(), QStringLiteral("cartes/monde.swf"));
    EXPECT_EQ(swf.GetVariable(QStringLiteral("mov")), QString());

    // The shutdown's order: Playing off, Stop, then the empty movie "a".
    swf.setPlaying(false);
    swf.Stop();
    swf.setMovie(QStringLiteral("a"));
    EXPECT_EQ(swf.Movie(), QStringLiteral("a"));
    EXPECT_TRUE(swf.IsEmpty());
    swf.setPlaying(true);
    EXPECT_FALSE(swf.Playing());
}

TEST(Players, StoppedAndEmptiedAsTheShutdownLeavesThem) {
    outside::ShockwavePlayer swd;
    swd.StopMovie();
    EXPECT_FALSE(swd.isPlaying());

    outside::MediaPlayer wmp;
    wmp.setFileName(QStringLiteral("videos/volcan.avi"));
    EXPECT_EQ(wmp.FileName(), QStringLiteral("videos/volcan.avi"));
    wmp.Stop();
    EXPECT_EQ(wmp.FileName(), QStringLiteral("videos/volcan.avi"));
    wmp.setFileName(QString());
    EXPECT_EQ(wmp.FileName(), QString());

    outside::ChronoView chrono;
    EXPECT_EQ(chrono.FilterID(), -1);
    chrono.SetFilter(812);
    EXPECT_EQ(chrono.FilterID(), 812);
    chrono.SetFilter(-5);
    EXPECT_EQ(chrono.FilterID(), -1);
    chrono.SelectEvent(4100);
    EXPECT_EQ(chrono.selectedEvent(), 4100);
}
