/*
 * Plays clips made at test time through a Video while the test runs the application's frames one
 * by one. Listeners count the video's events and note whether any came on another thread, and the
 * waits watch these counts instead of a fixed time. The tests follow a clip to its end and onto
 * the screen, play files that cannot be opened, and load again during play.
 */
#include <gtest/gtest.h>

#include <set>
#include <thread>

#include "VideoClip.h"
#include "platform/app/Application.h"
#include "platform/app/ManualClock.h"
#include "platform/display/Stage.h"
#include "platform/media/Video.h"
#include "runtime/Function.h"

using namespace platform;

namespace {

// A function value counting its calls and noting whether each came on the calling thread.
rt::Value counting(int& calls, bool& offThread) {
    // Taken when the listener is made, so make it on the thread where the calls are expected. The
    // counters are held by reference and must live as long as the listener can be called.
    const std::thread::id main = std::this_thread::get_id();
    return rt::Value(rt::makeFunction("listener", 0, [&calls, &offThread, main](std::span<const rt::Value>) {
        ++calls;
        if (std::this_thread::get_id() != main) offThread = true;
        return rt::Value();
    }));
}

class VideoTest : public ::testing::Test {
protected:
    void SetUp() override {
        WindowAttributes attributes;
        // The window has the size of the clip in the first test.
        attributes.width = 64;
        attributes.height = 48;
        app = std::make_unique<Application>(attributes, std::make_unique<ManualClock>(0));
    }
    // The application goes first, and the clip folder is removed with the fixture's members after
    // it.
    void TearDown() override { app.reset(); }

    void frame() { app->runFrame(); }

    VideoClipFolder files;
    std::unique_ptr<Application> app;
};

}  // namespace

TEST_F(VideoTest, PlaysAClipToItsEndIntoTheTexture) {
    const std::string clip = files.clip("pattern.mp4", 64, 48, 1);
    ASSERT_FALSE(clip.empty()) << "ffmpeg could not make the clip";
    auto video = rt::make<Video>(false);
    app->root().addChild(video);
    int formats = 0, ends = 0;
    bool offThread = false;
    video->onFormatSetup->add(counting(formats, offThread));
    video->onEndReached->add(counting(ends, offThread));
    ASSERT_TRUE(video->load(clip));
    ASSERT_TRUE(video->play());

    const uint64_t uploadsBefore = app->renderer().textureUploads();
    ASSERT_TRUE(runUntil([&] { frame(); }, [&] { return ends > 0; })) << "the end never came";
    EXPECT_EQ(formats, 1);
    ASSERT_TRUE(video->bitmapData);
    EXPECT_EQ(video->bitmapData->width(), 64) << "the picture's own size, not libVLC's padded one";
    EXPECT_EQ(video->bitmapData->height(), 48);
    // One second at 25 pictures a second gives about 25 uploads; more than 10 leaves room for
    // dropped pictures but rules out a single still one.
    EXPECT_GT(app->renderer().textureUploads() - uploadsBefore, 10u) << "each new picture is uploaded";

    // The pattern's colour bars reached the screen through the texture.
    const rt::Ref<BitmapData> shown = app->readFrame();
    std::set<uint32_t> colours;
    // Sixteen samples along one row. Dropping the low four bits of each channel keeps small coding
    // differences from counting as many new colours.
    for (int x = 0; x < 64; x += 4) colours.insert(shown->getPixel32(x, 10) & 0xF0F0F0);
    EXPECT_GE(colours.size(), 5u);

    // Once, and on the main thread, however long the frames go on.
    for (int i = 0; i < 20; ++i) frame();
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(offThread);
}

TEST_F(VideoTest, WhatCannotBeOpenedEndsAtOnceWhenPlayed) {
    for (const std::string& path : {files.missing("missing.mp4"), files.notAVideo("text.mp4")}) {
        auto video = rt::make<Video>();
        int ends = 0;
        bool offThread = false;
        video->onEndReached->add(counting(ends, offThread));
        // A file that fails to open must still end once played, so that whoever waits for the end
        // can go on.
        video->load(path);
        frame();
        EXPECT_EQ(ends, 0) << path << ": nothing ends before it is played";
        video->play();
        EXPECT_TRUE(runUntil([&] { frame(); }, [&] { return ends > 0; })) << path;
        // Further frames would bring out a second end event.
        for (int i = 0; i < 5; ++i) frame();
        EXPECT_EQ(ends, 1) << path;
        EXPECT_FALSE(offThread);
        video->dispose();
    }
}

TEST_F(VideoTest, StopsAndLoadsAgainWhilePlaying) {
    const std::string clip = files.clip("long.mp4", 32, 24, 3);
    ASSERT_FALSE(clip.empty());
    auto video = rt::make<Video>();
    int formats = 0;
    bool offThread = false;
    video->onFormatSetup->add(counting(formats, offThread));
    // The repeat option keeps the clip going beyond its 3 seconds, so that the second load meets a
    // video still playing.
    ASSERT_TRUE(video->load(clip, {"input-repeat=2"}));
    video->play();
    ASSERT_TRUE(runUntil([&] { frame(); }, [&] { return formats > 0; }));
    // These three calls have no checks of their own; the video must still load and play after
    // them.
    video->pause();
    video->resume();
    video->setRate(1.5);
    ASSERT_TRUE(video->load(clip)) << "a second load replaces the playing one";
    video->play();
    ASSERT_TRUE(runUntil([&] { frame(); }, [&] { return formats > 1; }));
    video->dispose();
    // No frame runs after dispose, so the picture and the playing state must be gone at once.
    EXPECT_FALSE(video->bitmapData);
    EXPECT_FALSE(video->isPlaying());
}
