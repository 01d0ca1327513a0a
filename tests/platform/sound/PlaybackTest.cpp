/*
 * Plays tones through the mixer and checks both what a channel reports (position, loops, peaks,
 * end) and what reached the wave output. No frame loop runs behind the tests: they make the
 * mixer's passes themselves, directly or through helpers, and then take the output and measure its
 * audible milliseconds or the energy of a side. Short sounds use the plain fixture; long ones use
 * a derived fixture that first makes sure they are streamed, then starts them near their end.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "platform/events/Event.h"
#include "platform/events/EventListener.h"
#include "platform/media/AudioBuffer.h"
#include "platform/media/Sound.h"
#include "runtime/ClassInfo.h"
#include "Tone.h"
#include "WaveOutput.h"

using namespace platform;

namespace {

// Each test starts on a freshly opened output file and leaves no channel or device behind.
class PlaybackTest : public ::testing::Test {
protected:
    // The device is closed here as well as in TearDown, as a test outside this fixture may have
    // left it open.
    void SetUp() override {
        wave_output::file();
        AudioDevice::close();
    }
    void TearDown() override {
        // The mixer's transform outlives a test, so full volume is put back even when an assertion
        // ended the test halfway; otherwise the next one could play silent.
        SoundMixer::setSoundTransform(rt::make<SoundTransform>(1).get());
        AudioDevice::close();
    }

    // Counts the channel's "soundComplete" events.
    void countCompletions(SoundChannel& channel) {
        channel.addEventListener(Event::SOUND_COMPLETE, EventListener::make([this](Event&) { ++completions; }));
    }

    // The channel's loop counts as it plays to its end, each change once.
    static std::vector<int32_t> loopCountsToTheEnd(SoundChannel& channel) {
        // Starts with the count before the first pass, so a sound played with 2 loops gives 2, 1,
        // 0. A count is seen only if it still holds at a poll, so one pass of the sound must last
        // well over the 2 ms between polls.
        std::vector<int32_t> seen = {channel.loops()};
        while (channel.playing() && seen.size() < 2500) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            SoundMixer::update();
            if (channel.loops() != seen.back()) seen.push_back(channel.loops());
        }
        return seen;
    }

    static rt::Ref<Sound> wavTone(int32_t ms, int32_t channels = 1) {
        return Sound::fromBytes(tone::wav(tone::sine(channels, 22050, ms)));
    }

    int completions = 0;
};

struct Recording {
    std::string name;
    bool ogg;
    int32_t channels, ms;
};

// The base fixture is already a Test, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
class WholeSoundTest : public PlaybackTest, public ::testing::WithParamInterface<Recording> {};

}  // namespace

TEST_P(WholeSoundTest, PlaysToTheEndThenReportsIt) {
    const Recording& r = GetParam();
    const PcmData pcm = tone::sine(r.channels, 44100, r.ms);
    const auto sound = Sound::fromBytes(r.ogg ? tone::ogg(pcm) : tone::wav(pcm));
    ASSERT_TRUE(sound);
    const auto channel = sound->play();
    ASSERT_TRUE(channel);
    EXPECT_TRUE(channel->playing());
    countCompletions(*channel);

    wave_output::playOut(*channel);
    EXPECT_FALSE(channel->playing());
    EXPECT_EQ(completions, 1);
    // A channel that has ended stays at the end of its sound instead of going back to 0.
    EXPECT_EQ(channel->position(), r.ms);
    SoundMixer::update();
    EXPECT_EQ(completions, 1) << "the end is reported once";

    EXPECT_NEAR(wave_output::audibleMs(wave_output::take()), r.ms, 10);
}

INSTANTIATE_TEST_SUITE_P(Kinds, WholeSoundTest,
                         ::testing::Values(Recording{"MonoWav", false, 1, 250}, Recording{"StereoOgg", true, 2, 400}),
                         [](const auto& info) { return info.param.name; });

TEST_F(PlaybackTest, ZeroVolumeOnTheChannelOrTheMixerWritesSilence) {
    const auto sound = wavTone(150);
    // Each round silences one of the two and leaves the other at full volume, so either must be
    // enough by itself.
    for (const bool onMixer : {false, true}) {
        SCOPED_TRACE(onMixer ? "mixer" : "channel");
        SoundMixer::setSoundTransform(rt::make<SoundTransform>(onMixer ? 0 : 1).get());
        const auto channel = sound->play(0, 0, rt::make<SoundTransform>(onMixer ? 1 : 0).get());
        ASSERT_TRUE(channel);
        wave_output::playOut(*channel);
        EXPECT_EQ(wave_output::audibleMs(wave_output::take(), 8), 0);
        SoundMixer::setSoundTransform(rt::make<SoundTransform>(1).get());
    }
}

TEST_F(PlaybackTest, PanMovesAMonoSoundToOneSide) {
    const auto sound = wavTone(150);
    for (const double pan : {-1.0, 1.0}) {
        const auto channel = sound->play(0, 0, rt::make<SoundTransform>(1, pan).get());
        ASSERT_TRUE(channel);
        wave_output::playOut(*channel);
        const PcmData out = wave_output::take();
        // Output channel 0 is the left and 1 the right: at pan -1 the near side is 0 and the far
        // side 1.
        const double near = wave_output::energy(out, pan < 0 ? 0 : 1), far = wave_output::energy(out, pan < 0 ? 1 : 0);
        EXPECT_GT(near, 4 * far) << "pan " << pan;
    }
}

TEST_F(PlaybackTest, PitchChangesTheRateButNotThePositionUnits) {
    const auto channel = wavTone(400)->play();
    ASSERT_TRUE(channel);
    const rt::Value byName(channel);
    rt::setProperty(byName, "pitch", 2);
    EXPECT_EQ(channel->pitch(), 2);
    rt::setProperty(byName, "soundTransform", rt::Value(rt::make<SoundTransform>(0.5, 0)));
    EXPECT_EQ(rt::getProperty(rt::getProperty(byName, "soundTransform"), "volume").toFloat(), 0.5);
    wave_output::playOut(*channel);
    EXPECT_EQ(channel->position(), 400);
    // At twice the rate 400 ms of sound lasts 200 ms, while the position still counts the sound's
    // own milliseconds and ends at 400. The pitch is set once playing has begun, so anything heard
    // before that adds a little.
    EXPECT_NEAR(wave_output::audibleMs(wave_output::take()), 200, 25);
}

TEST_F(PlaybackTest, StartTimeSkipsTheBeginning) {
    const auto channel = wavTone(300)->play(200);
    ASSERT_TRUE(channel);
    // Not an exact match, as the sound may have moved on since play returned.
    EXPECT_GE(channel->position(), 200);
    wave_output::playOut(*channel);
    EXPECT_NEAR(wave_output::audibleMs(wave_output::take()), 100, 10);
}

TEST_F(PlaybackTest, LoopsRepeatFromTheStartBeforeTheEndIsReported) {
    const auto channel = wavTone(60)->play(0, 2);
    ASSERT_TRUE(channel);
    countCompletions(*channel);
    EXPECT_EQ(loopCountsToTheEnd(*channel), (std::vector<int32_t>{2, 1, 0}));
    EXPECT_EQ(completions, 1);
    // Two loops mean two repeats after the first pass: three passes of 60 ms, 180 in all.
    EXPECT_GE(wave_output::audibleMs(wave_output::take()), 3 * 60 - 10);
}

// A sound started at its very end ends at the next mixer pass. Played again from its own
// completion listener, the new channel waits for the pass after: each pass ends it once.
TEST_F(PlaybackTest, AChannelStartedDuringAPassWaitsForTheNextPass) {
    const auto sound = wavTone(100);
    rt::Ref<EventListener> again;
    const auto playAtTheEnd = [&] {
        if (const auto channel = sound->play(sound->length())) channel->addEventListener(Event::SOUND_COMPLETE, again);
    };
    // Up to a bound, so that a pass that took the new channels in would still end.
    again = EventListener::make([&](Event&) {
        if (++completions < 50) playAtTheEnd();
    });
    playAtTheEnd();
    SoundMixer::update();
    EXPECT_EQ(completions, 1);
    SoundMixer::update();
    EXPECT_EQ(completions, 2);
    // The second completion has started a third channel, whose listener refers to this test's
    // locals, so it is stopped before they go.
    SoundMixer::stopAll();
}

TEST_F(PlaybackTest, StopKeepsThePositionAndReportsNoEnd) {
    const auto sound = wavTone(2000);
    const auto first = sound->play(), second = sound->play(500);
    ASSERT_TRUE(first && second);
    countCompletions(*first);
    countCompletions(*second);
    while (first->position() < 50) std::this_thread::sleep_for(std::chrono::milliseconds(2));

    first->stop();
    // No mixer pass has run since the channels started: the position moved on without one.
    const double stoppedAt = first->position();
    EXPECT_GE(stoppedAt, 50);
    EXPECT_LT(stoppedAt, 2000);
    EXPECT_FALSE(first->playing());
    EXPECT_EQ(first->leftPeak(), 0);
    EXPECT_TRUE(second->playing());
    EXPECT_GT(second->leftPeak(), 0.3);

    SoundMixer::stopAll();
    EXPECT_FALSE(second->playing());
    SoundMixer::update();
    EXPECT_EQ(first->position(), stoppedAt);
    EXPECT_EQ(completions, 0);
}

TEST_F(PlaybackTest, WhenTheDeviceRunsOutOfSourcesPlayGivesNull) {
    const auto sound = wavTone(1000);
    std::vector<rt::Ref<SoundChannel>> channels;
    // The bound ends the loop on a device that never refuses, and the check after it then fails.
    while (channels.size() < 4096) {
        auto channel = sound->play(0, 0, rt::make<SoundTransform>(0).get());
        if (!channel) break;
        channels.push_back(channel);
    }
    EXPECT_LT(channels.size(), 4096u);
    EXPECT_TRUE(channels.front()->playing());
    SoundMixer::stopAll();
    EXPECT_TRUE(sound->play()) << "stopped channels give their sources back";
}

namespace {

// A sound long enough to be streamed (25 seconds of stereo): a WAV file read from disk, or Ogg
// Vorbis bytes. Playing starts near its end, so that a test waits only for its last moments.
class StreamedSoundTest : public PlaybackTest, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        PlaybackTest::SetUp();
        const PcmData pcm = tone::sine(2, 44100, 25000);
        if (GetParam()) {
            sound = Sound::fromBytes(tone::ogg(pcm));
        } else {
            const std::vector<uint8_t> bytes = tone::wav(pcm);
            path = wave_output::folder().path / ("long-" + std::to_string(getpid()) + ".wav");
            std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
            sound = Sound::fromFile(path.string());
        }
        ASSERT_TRUE(sound);
        // Without this check the tests below would pass just as well on a sound decoded whole, and
        // show nothing about streaming.
        ASSERT_TRUE(sound->audioBuffer()->streamed());
        ASSERT_EQ(sound->length(), 25000);
    }
    void TearDown() override {
        // The device is closed before the file it may still be playing from is removed. The path
        // stays empty for Ogg bytes, which need no file.
        PlaybackTest::TearDown();
        if (!path.empty()) std::filesystem::remove(path);
    }

    // Runs the mixer until the channel stops, noting that the position never goes back.
    void playOutInOrder(SoundChannel& channel) {
        double last = channel.position();
        // At 2 ms or more a round this allows at least five seconds, well over the longest stretch
        // left to play here.
        for (int i = 0; i < 2500 && channel.playing(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            SoundMixer::update();
            EXPECT_GE(channel.position(), last);
            last = channel.position();
        }
    }

    rt::Ref<Sound> sound;
    std::filesystem::path path;
};

}  // namespace

TEST_P(StreamedSoundTest, PlaysFromTheStartTimeToTheEndThenReportsIt) {
    const auto channel = sound->play(24600);
    ASSERT_TRUE(channel);
    countCompletions(*channel);
    EXPECT_GE(channel->position(), 24600);
    EXPECT_GT(channel->leftPeak(), 0.3);
    EXPECT_GT(channel->leftPeak(), channel->rightPeak()) << "the right channel is the quieter";
    playOutInOrder(*channel);
    EXPECT_FALSE(channel->playing());
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(channel->position(), 25000);
    EXPECT_NEAR(wave_output::audibleMs(wave_output::take()), 400, 10);
}

TEST_P(StreamedSoundTest, LoopsAndPitchAsAWholeSoundDoes) {
    // Repeats go back to the start time, not to 0, so each pass is the last 150 ms; from 0 a
    // repeat would take 25 seconds of sound.
    const auto channel = sound->play(24850, 2);
    ASSERT_TRUE(channel);
    countCompletions(*channel);
    channel->setPitch(2);
    EXPECT_EQ(loopCountsToTheEnd(*channel), (std::vector<int32_t>{2, 1, 0}));
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(channel->position(), 25000);
    // Three passes of 150 ms at twice the rate.
    const double audible = wave_output::audibleMs(wave_output::take());
    EXPECT_GE(audible, 3 * 75 - 10);
    // The upper bound is what the three passes would last at the normal rate, so a pitch without
    // effect would not pass.
    EXPECT_LT(audible, 3 * 150);
}

// The frame loop stalls for longer than the queued sound lasts: the source runs dry, and plays
// on from where it stopped once refilled; only the true end is reported.
TEST_P(StreamedSoundTest, AStallBeforeTheEndOnlyDelaysIt) {
    const auto channel = sound->play(22500);
    ASSERT_TRUE(channel);
    countCompletions(*channel);
    std::this_thread::sleep_for(std::chrono::milliseconds(2000));
    const double dry = channel->position();
    // With 2500 ms left and a stall of 2000, the true end cannot be reached during the sleep. The
    // position must stop between 23000 and 24500: over 500 ms were queued, but less than the stall
    // lasts.
    EXPECT_GT(dry, 22500 + 500);
    EXPECT_LT(dry, 22500 + 2000);
    SoundMixer::update();
    EXPECT_TRUE(channel->playing());
    // A source that ran dry must not be taken for one that reached the end of its sound.
    EXPECT_EQ(completions, 0);
    EXPECT_GE(channel->position(), dry);
    playOutInOrder(*channel);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(channel->position(), 25000);
    // All 2.5 seconds were heard, none lost or repeated where the queue ran dry.
    EXPECT_NEAR(wave_output::audibleMs(wave_output::take()), 2500, 10);
}

INSTANTIATE_TEST_SUITE_P(Kinds, StreamedSoundTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "OggBytes" : "WavFile"; });
