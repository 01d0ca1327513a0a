#include <gtest/gtest.h>

#include "../platform/media/VideoClip.h"
#include "ObjectsFixture.h"
#include "objects/VideoSprite.h"
#include "platform/media/Video.h"
#include "runtime/Reflect.h"

namespace {

class VideoSpriteTest : public ObjectsFixture {
protected:
    // One frame of the main thread: the videos' pictures and events.
    static void frame() { platform::Video::update(); }

    VideoClipFolder files;
    int finished = 0, skipped = 0;
};

}  // namespace

TEST_F(VideoSpriteTest, PlaysAClipToItsEndScaledToTheGameWidth) {
    const std::string clip = files.clip("cutscene.mp4", 64, 48, 0.6);
    ASSERT_FALSE(clip.empty()) << "ffmpeg could not make the clip";
    auto video = rt::make<VideoSprite>(clip, false, true);
    ASSERT_TRUE(video->cover);
    ASSERT_TRUE(video->skipSprite);
    double widthAtEnd = 0, heightAtEnd = 0;
    video->finishCallback = rt::Value(rt::makeFunction("finished", 0, [&](std::span<const rt::Value>) {
        ++finished;
        widthAtEnd = video->videoSprite->get_width();
        heightAtEnd = video->videoSprite->get_height();
        return rt::Value();
    }));
    video->onSkip = counter(skipped);
    video->play();
    ASSERT_TRUE(runUntil(frame, [&] { return video->alreadyDestroyed; })) << "the video never ended";
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(skipped, 0);
    EXPECT_DOUBLE_EQ(widthAtEnd, 1280);
    EXPECT_DOUBLE_EQ(heightAtEnd, 960) << "the height follows the picture's aspect ratio";
    for (int i = 0; i < 5; ++i) frame();
    EXPECT_EQ(finished, 1);
}

// A video whose group a script took away by name is still destroyed without an error.
TEST_F(VideoSpriteTest, ADestroyWithoutTheGroupRaisesNothing) {
    const std::string clip = files.clip("cutscene.mp4", 64, 48, 0.6);
    ASSERT_FALSE(clip.empty()) << "ffmpeg could not make the clip";
    auto video = rt::make<VideoSprite>(clip, false, true);
    ASSERT_TRUE(video->cover);
    rt::setProperty(rt::Value(video), "group", rt::Value());
    EXPECT_NO_THROW(rt::callMethod(rt::Value(video), "destroy", {}));
    EXPECT_TRUE(video->alreadyDestroyed);
}

// The video's listeners hold the sprite; a destroy takes them away even after a script marked the
// sprite destroyed, so nothing keeps it.
TEST_F(VideoSpriteTest, ADestroyAfterAScriptMarkedItDestroyedFreesTheSprite) {
    const rt::Value video = rt::ClassInfo::byName("objects.VideoSprite")->construct({});
    rt::setProperty(video, "alreadyDestroyed", true);
    rt::callMethod(video, "destroy", {});
    EXPECT_EQ(video.rawObject()->refCount(), 1);
}

// Skippable or not, a video that cannot be opened ends like one that finished, so that the
// song goes on instead of waiting on a cutscene that never comes.
TEST_F(VideoSpriteTest, WhatCannotBeOpenedFinishesAtOnce) {
    for (const bool canSkip : {false, true})
        for (const std::string& path : {files.missing("missing.mp4"), files.notAVideo("text.mp4")}) {
            finished = 0;
            auto video = rt::make<VideoSprite>(path, true, canSkip);
            EXPECT_FALSE(video->cover) << "no cover over a running scene";
            video->finishCallback = counter(finished);
            video->play();
            EXPECT_TRUE(runUntil(frame, [&] { return video->alreadyDestroyed; })) << path << " " << canSkip;
            EXPECT_EQ(finished, 1) << path << " " << canSkip;
        }
}

TEST_F(VideoSpriteTest, AFullHoldSkipsWithoutTheFinishCallback) {
    auto video = rt::make<VideoSprite>(files.missing("never.mp4"), false, true);
    video->finishCallback = counter(finished);
    video->onSkip = counter(skipped);

    // Released, the hold drains toward -0.1 by three times the frame time.
    video->holdingTime = 0.5;
    video->update(1.0 / 60);
    EXPECT_NEAR(video->holdingTime, 0.5 + 0.05 * (-0.1 - 0.5), 1e-12);
    EXPECT_FALSE(video->alreadyDestroyed);

    video->holdingTime = 1;
    video->update(0);
    EXPECT_EQ(skipped, 1);
    EXPECT_EQ(finished, 0);
    EXPECT_TRUE(video->alreadyDestroyed);
    video->destroy();
    video->finishVideo();
    EXPECT_EQ(skipped, 1);
    EXPECT_EQ(finished, 0);
}

TEST_F(VideoSpriteTest, TheSkipDialComesAndGoesWithCanSkip) {
    auto video = rt::make<VideoSprite>(files.missing("dial.mp4"), false);
    EXPECT_FALSE(video->skipSprite);
    video->set_canSkip(true);
    ASSERT_TRUE(video->skipSprite);
    EXPECT_DOUBLE_EQ(video->skipSprite->x, 1120);
    EXPECT_DOUBLE_EQ(video->skipSprite->y, 568);
    video->holdingTime = 0.5;
    video->updateSkipAlpha();
    EXPECT_NEAR(video->skipSprite->amount, 0.5125, 1e-12);
    EXPECT_NEAR(video->skipSprite->alpha, (0.5125 - 0.025) / 0.975, 1e-12);
    video->set_canSkip(false);
    EXPECT_FALSE(video->skipSprite);
    video->destroy();
}
