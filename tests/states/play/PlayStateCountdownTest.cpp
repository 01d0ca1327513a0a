/*
 * Steps a play state frame by frame and watches its clock, its countdown timer and its music. The
 * tests share the static clock Conductor::songPosition, which runs from a negative time up to 0,
 * where the music begins. One test follows the whole countdown, one skips it, and one sets the
 * clock by hand before seeking.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "PlayStateSong.h"
#include "backend/Conductor.h"

namespace {

class PlayStateCountdown : public PlayStateSong {};

TEST_F(PlayStateCountdown, FiveTicksABeatApartThenTheMusic) {
    chart({""}, 6000);
    const auto state = play();
    ASSERT_TRUE(state->startedCountdown);
    ASSERT_TRUE(state->startTimer);
    EXPECT_EQ(state->playerStrums->length, 4);
    EXPECT_EQ(state->opponentStrums->length, 4);
    // The first frame ran after the countdown started at -2500.
    EXPECT_NEAR(Conductor::songPosition, -2500 + 1000.0 / 60, 1e-6);

    // The loop starts at frame 2 because play() has run frame 1. A tick shows as a change in the
    // timer's remaining loops.
    std::vector<int32_t> tickFrames;
    int32_t loopsLeft = state->startTimer->get_loopsLeft();
    int32_t musicFrame = -1;
    double clockAtMusic = 0;
    for (int32_t frame = 2; frame <= 200 && musicFrame < 0; ++frame) {
        step();
        if (state->startTimer->get_loopsLeft() != loopsLeft) {
            loopsLeft = state->startTimer->get_loopsLeft();
            tickFrames.push_back(frame);
        }
        if (!state->startingSong) {
            musicFrame = frame;
            clockAtMusic = Conductor::songPosition;
        }
    }
    // A tick every 0.5 s of 60 frames per second: frames 30, 60, 90, 120 and 150.
    ASSERT_EQ(tickFrames.size(), 5u);
    for (size_t i = 0; i < tickFrames.size(); ++i) EXPECT_NEAR(tickFrames[i], 30 * (i + 1), 1) << i;
    // The clock covers 2500 ms in steps of 1000 / 60 ms, which makes 150 frames.
    EXPECT_NEAR(musicFrame, 150, 1);
    EXPECT_GE(clockAtMusic + 1000.0 / 60, 0) << "the music starts on the first frame the clock reaches 0";
    EXPECT_TRUE(state->countdownReady && state->countdownSet && state->countdownGo);
    EXPECT_TRUE(OrbG::sound->music);
    EXPECT_GT(state->songLength, 5000);
}

TEST_F(PlayStateCountdown, ASecondStartIsRefusedAndSkippingStartsAtZero) {
    chart({""});
    const auto state = play();
    EXPECT_FALSE(state->startCountdown());

    // Tearing down and setting up by hand gives the second play state a fresh fixture within one
    // test.
    PlayStateSong::TearDown();
    PlayStateSong::SetUp();
    chart({""});
    auto skipping = rt::make<PlayState>();
    skipping->skipCountdown = true;
    enter(skipping);
    EXPECT_TRUE(skipping->skipArrowStartTween);
    EXPECT_FALSE(skipping->startTimer);
    EXPECT_FALSE(skipping->startingSong) << "the clock stood at 0, so the music started on the first frame";
}

TEST_F(PlayStateCountdown, SeekingDecidesTheVocalsFromTheNewTime) {
    chart({""}, 4000);
    // The vocals last 2000 ms of a 4000 ms song, so a seek can land past their end while the music
    // goes on.
    silence("mods/songs/test/Voices.ogg", 2000);
    auto state = rt::make<PlayState>();
    state->skipCountdown = true;
    enter(state);
    ASSERT_TRUE(state->vocals && state->vocals->get_length() > 0);
    // The old time, 3000, lies past the vocals and the new one, 1000, within them. A decision made
    // from the old clock would leave them silent; the second seek checks the reverse.
    Conductor::songPosition = 3000;
    state->setSongTime(1000);
    EXPECT_TRUE(state->vocals->get_playing()) << "the new time lies within the vocals";
    EXPECT_EQ(Conductor::songPosition, 1000);
    Conductor::songPosition = 0;
    state->setSongTime(3000);
    EXPECT_FALSE(state->vocals->get_playing()) << "the new time lies past their end";
    EXPECT_TRUE(OrbG::sound->music->get_playing());
}

}  // namespace
