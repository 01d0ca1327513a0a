#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

#include "../../platform/media/VideoClip.h"
#include "PlayStateSong.h"
#include "platform/media/Video.h"
#include "states/FreeplayState.h"

namespace {

class PlayStateVideo : public PlayStateSong {
protected:
    // One frame of the game and of the videos.
    void frame() {
        step();
        platform::Video::update();
    }
    // Frames until the video is gone. The video player works on threads of its own at the clip's
    // pace, so there is no deadline here: a video that never ends is ended by the test's timeout.
    void framesUntilDestroyed(const VideoSprite& shown) {
        while (!shown.alreadyDestroyed) {
            frame();
            std::this_thread::yield();
        }
    }
    // A clip under "mods/videos/" by that name.
    void video(const std::string& name, double seconds) {
        const std::string clip = files.clip(name + ".mp4", 32, 24, seconds);
        ASSERT_FALSE(clip.empty()) << "ffmpeg could not make the clip";
        folder("mods/videos");
        std::filesystem::copy_file(clip, "mods/videos/" + name + ".mp4");
    }

    VideoClipFolder files;
};

// Before the song a video holds the countdown; after it, the song's end. However it stops
// (played out, skipped, or not a video at all), the flags come back and the song goes on;
// a missing file goes on at once.
TEST_F(PlayStateVideo, AVideoAtTheSongsEdgeHandsOverWhenItStops) {
    enum class Stop { Finish, Skip, NotAVideo, Missing };
    const struct {
        Stop stop;
        bool ending;
    } cases[] = {{Stop::Finish, false}, {Stop::Skip, false}, {Stop::NotAVideo, false},
                 {Stop::Missing, false}, {Stop::Finish, true},  {Stop::Missing, true}};
    int32_t round = 0;
    for (const auto& c : cases) {
        const std::string what = std::to_string(static_cast<int>(c.stop)) + (c.ending ? " ending" : " before");
        const std::string name = "clip" + std::to_string(round++);
        if (c.stop == Stop::Finish || c.stop == Stop::Skip) video(name, 0.4);
        if (c.stop == Stop::NotAVideo) {
            folder("mods/videos");
            write("mods/videos/" + name + ".mp4", "not a video");
        }
        chart({""});
        const auto state = play();
        // A song whose countdown waits for the video, or one that is ending.
        state->startedCountdown = false;
        state->endingSong = c.ending;

        testing::internal::CaptureStdout();
        const rt::Ref<VideoSprite> shown = state->startVideo(name);
        const std::string log = testing::internal::GetCapturedStdout();
        if (c.stop == Stop::Missing) {
            EXPECT_FALSE(shown) << what;
            EXPECT_NE(log.find("Video not found: " + Paths::video(name)), std::string::npos) << what;
        } else {
            ASSERT_TRUE(shown) << what;
            EXPECT_EQ(state->videoCutscene, shown) << what;
            EXPECT_GE(memberIndex(*state, shown.get()), 0) << what;
            if (c.stop != Stop::NotAVideo) {
                EXPECT_TRUE(state->inCutscene) << what;
                EXPECT_FALSE(state->canPause) << what;
            }
            if (c.stop == Stop::Skip) {
                shown->holdingTime = shown->_timeToSkip;
                shown->update(0);
            }
            framesUntilDestroyed(*shown);
        }
        EXPECT_FALSE(state->videoCutscene) << what;
        EXPECT_FALSE(state->inCutscene) << what;
        if (c.ending) {
            EXPECT_TRUE(state->transitioning) << what << ": the song ended";
            stepUntil([] { return dynamic_cast<FreeplayState*>(OrbG::get_state().get()) != nullptr; }, 10);
        } else {
            EXPECT_TRUE(state->canPause) << what;
            EXPECT_TRUE(state->startedCountdown) << what << ": the countdown started";
        }
    }
}

// Over the running song a video keeps the song's speed and leaves pausing allowed; death
// takes it away.
TEST_F(PlayStateVideo, AMidSongVideoFollowsThePlaybackRate) {
    video("mid", 3);
    chart({""});
    const auto state = play();
    state->set_playbackRate(1.5);
    const rt::Ref<VideoSprite> shown = state->startVideo("mid", true);
    ASSERT_TRUE(shown);
    EXPECT_FALSE(state->inCutscene);
    EXPECT_TRUE(state->canPause);
    EXPECT_TRUE(shown->finishCallback.isNull());
    ASSERT_TRUE(shown->videoSprite && shown->videoSprite->bitmap);
    EXPECT_FLOAT_EQ(shown->videoSprite->bitmap->rate(), 1.5);
    state->set_playbackRate(0.75);
    EXPECT_FLOAT_EQ(shown->videoSprite->bitmap->rate(), 0.75);

    state->set_health(0);
    ASSERT_TRUE(state->doDeathCheck());
    EXPECT_FALSE(state->videoCutscene);
    EXPECT_TRUE(shown->alreadyDestroyed);
}

}  // namespace
