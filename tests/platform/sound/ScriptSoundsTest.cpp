// Sounds a script starts count against the scripts' bound on sounds playing at once: one more
// past it is refused with the script error, and stopped sounds give their share back; sounds the
// game plays outside script calls count nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "Tone.h"
#include "WaveOutput.h"
#include "platform/media/AudioDevice.h"
#include "platform/media/Sound.h"
#include "platform/media/SoundChannel.h"
#include "platform/media/SoundMixer.h"
#include "quorvex/hscript/Interp.h"
#include "quorvex/hscript/Parser.h"
#include "runtime/Array.h"
#include "runtime/ScriptStarts.h"

namespace {

TEST(ScriptSounds, PastTheBoundAreRefused) {
    // The device, the first time this process opens it, writes to the test's file.
    wave_output::file();
    const auto sound = platform::Sound::fromBytes(tone::wav(tone::sine(1, 22050, 500)));
    ASSERT_NE(sound, nullptr);
    const auto gameChannel = sound->play(0);
    EXPECT_EQ(rt::ScriptStarts::sounds.live(), 0);

    const auto kept = rt::make<rt::Array>();
    const auto in = rt::make<quorvex::hscript::Interp>();
    in->variables->set("sound", rt::Value(sound));
    in->variables->set("kept", rt::Value(kept));
    std::string error;
    try {
        in->execute(rt::make<quorvex::hscript::Parser>()->parseString("while (true) kept.push(sound.play());").get());
    } catch (const rt::Error& e) {
        error = e.value().toString();
    }
    EXPECT_EQ(error, "Scripts started too many sounds (more than 256 at once)");
    EXPECT_EQ(kept->length(), 256);
    EXPECT_EQ(rt::ScriptStarts::sounds.live(), 256);
    for (const rt::Value& channel : kept->items) channel.as<platform::SoundChannel>()->stop();
    EXPECT_EQ(rt::ScriptStarts::sounds.live(), 0);
    gameChannel->stop();
}

// On an open device the scripts' whole bound of sounds leaves sources for the game's own: its
// sounds played after them still play, and each script sound got a source of the device.
TEST(ScriptSounds, TheirWholeBoundLeavesTheGameItsSources) {
    wave_output::file();
    platform::AudioDevice::close();  // opened again, as any other test left it
    ASSERT_TRUE(platform::AudioDevice::open());
    const auto sound = platform::Sound::fromBytes(tone::wav(tone::sine(1, 22050, 500)));
    ASSERT_NE(sound, nullptr);
    const auto kept = rt::make<rt::Array>();
    const auto in = rt::make<quorvex::hscript::Interp>();
    in->variables->set("sound", rt::Value(sound));
    in->variables->set("kept", rt::Value(kept));
    EXPECT_THROW(in->execute(rt::make<quorvex::hscript::Parser>()->parseString("while (true) kept.push(sound.play());").get()),
                 rt::Error);
    EXPECT_EQ(kept->length(), 256);
    EXPECT_FALSE(std::any_of(kept->items.begin(), kept->items.end(), [](const rt::Value& v) { return v.isNull(); }));
    std::vector<rt::Ref<platform::SoundChannel>> games;
    for (int i = 0; i < 64; ++i) games.push_back(sound->play(0));
    EXPECT_FALSE(std::any_of(games.begin(), games.end(), [](const auto& channel) { return !channel || !channel->playing(); }));
    platform::SoundMixer::stopAll();
    EXPECT_EQ(rt::ScriptStarts::sounds.live(), 0);
    platform::AudioDevice::close();
}

}  // namespace
