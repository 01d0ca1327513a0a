#include <gtest/gtest.h>

#include "../sound/WaveOutput.h"
#include "VideoClip.h"
#include "platform/media/Video.h"

using namespace platform;

// The clip's tone reaches the OpenAL device for as long as the clip lasts; a silenced video
// plays nothing.
TEST(VideoSoundTest, TheSoundTrackPlaysThroughTheAudioDevice) {
    VideoClipFolder files;
    const std::string clip = files.clip("tone.mp4", 32, 24, 1);
    ASSERT_FALSE(clip.empty()) << "ffmpeg could not make the clip";
    wave_output::file();
    for (const double volume : {1.0, 0.0}) {
        AudioDevice::close();
        auto video = rt::make<Video>();
        bool ended = false;
        video->onEndReached->add(VideoEvent::listener("ended", [&ended] { ended = true; }));
        video->setVolume(volume);
        ASSERT_TRUE(video->load(clip));
        video->play();
        ASSERT_TRUE(runUntil(&Video::update, [&] { return ended; }));
        // What is still queued plays out.
        runWhile(&Video::update, [] { return false; }, 0.3);
        video->dispose();
        const double heard = wave_output::audibleMs(wave_output::take());
        if (volume > 0) EXPECT_NEAR(heard, 1000, 150);
        else EXPECT_EQ(heard, 0);
    }
}
