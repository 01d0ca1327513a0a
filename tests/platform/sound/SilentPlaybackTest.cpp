#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "platform/app/Application.h"
#include "platform/app/ManualClock.h"
#include "platform/events/EventListener.h"
#include "platform/media/AudioBuffer.h"
#include "platform/media/Sound.h"
#include "Tone.h"
#include "WaveOutput.h"

using namespace platform;

namespace {

#define REQUIRE(condition)                                       \
    if (!(condition)) {                                          \
        std::fprintf(stderr, "failed: %s\n", #condition);        \
        return 1;                                                \
    }

// Plays through the application's frame loop on a manual clock; 0 when all went as expected.
int playWithoutDevice() {
    auto manual = std::make_unique<ManualClock>(0);
    ManualClock* clock = manual.get();
    WindowAttributes attributes;
    attributes.width = 32;
    attributes.height = 32;
    Application app(attributes, std::move(manual));

    const auto sound = Sound::fromBytes(tone::wav(tone::sine(1, 22050, 500)));
    REQUIRE(sound && sound->length() == 500);
    const auto channel = sound->play(100);
    REQUIRE(channel && channel->playing());
    REQUIRE(!AudioDevice::isOpen());
    int completions = 0;
    channel->addEventListener(Event::SOUND_COMPLETE, EventListener::make([&](Event&) { ++completions; }));

    clock->advance(200);
    app.runFrame();
    REQUIRE(channel->position() == 300);
    REQUIRE(channel->leftPeak() > 0.3);
    channel->setPitch(2);
    clock->advance(50);
    REQUIRE(channel->position() == 400);
    app.runFrame();
    REQUIRE(completions == 0);

    clock->advance(100);
    app.runFrame();
    REQUIRE(completions == 1 && !channel->playing() && channel->position() == 500);

    // A long sound, streamed with a device, runs on the clock as well and reads its peaks from
    // its stored form.
    const auto streamed = Sound::fromBytes(tone::ogg(tone::sine(2, 44100, 25000)));
    REQUIRE(streamed && streamed->audioBuffer()->streamed());
    const auto song = streamed->play(24000);
    REQUIRE(song && song->playing());
    song->addEventListener(Event::SOUND_COMPLETE, EventListener::make([&](Event&) { ++completions; }));
    clock->advance(500);
    app.runFrame();
    REQUIRE(song->position() == 24500 && song->leftPeak() > 0.3 && song->rightPeak() < song->leftPeak());
    clock->advance(500);
    app.runFrame();
    REQUIRE(completions == 2 && song->position() == 25000);
    return 0;
}

}  // namespace

// A fresh process, so that OpenAL starts with a wave driver that has no file and so no device.
TEST(SilentPlaybackDeathTest, WithoutADeviceChannelsRunOnTheClockAndStillEnd) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            wave_output::configure("");
            std::exit(playWithoutDevice());
        },
        ::testing::ExitedWithCode(0), "");
}
