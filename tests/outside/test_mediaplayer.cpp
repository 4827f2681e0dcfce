// The media player's sound device and volume.
#include "host/services.h"
#include "outside/media/audiodevices.h"
#include "outside/media/mediaplayer.h"

#include <cmath>
#include <gtest/gtest.h>

using outside::MediaPlayer;

TEST(MediaPlayer, VolumeKeptWithinSilenceAndFullLevel) {
    MediaPlayer p;
    EXPECT_EQ(p.Volume(), 0);
    const std::pair<qint32, qint32> cases[] = {{-2000, -2000},   {-1, -1},         {5, 0},
                                               {-10000, -10000}, {-20000, -10000}, {0, 0}};
    for (const auto& [set, kept] : cases) {
        p.setVolume(set);
        EXPECT_EQ(p.Volume(), kept) << set;
    }
}

TEST(MediaPlayer, VolumeIsAGainInHundredthsOfADecibel) {
    EXPECT_FLOAT_EQ(MediaPlayer::gainOf(0), 1.0f);
    EXPECT_FLOAT_EQ(MediaPlayer::gainOf(-2000), 0.1f);
    EXPECT_FLOAT_EQ(MediaPlayer::gainOf(-1000), static_cast<float>(std::sqrt(0.1)));
    EXPECT_FLOAT_EQ(MediaPlayer::gainOf(-10000), 0.0f);
    EXPECT_FLOAT_EQ(MediaPlayer::gainOf(300), 1.0f);
}

TEST(MediaPlayer, SoundAvailableFollowsTheMachinesDevices) {
    MediaPlayer p;
    outside::FixedAudioDevices devices(false);
    {
        host::ServiceOverride<outside::AudioDevices> use(devices);
        EXPECT_FALSE(p.SoundAvailable());
        devices.setPresent(true); // a device plugged in while the program runs
        EXPECT_TRUE(p.SoundAvailable());
    }
    // The machine's own answer, whatever it is, comes without a failure.
    (void)p.SoundAvailable();
}
