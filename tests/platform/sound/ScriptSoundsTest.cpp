// Sounds a script starts count against the scripts' bound on sounds playing at once: one more
// past it is refused with the script error, and stopped sounds give their share back; sounds the
// game plays outside script calls count nothing.
#include <gtest/gtest.h>

#include "Tone.h"
#include "platform/media/Sound.h"
#include "platform/media/SoundChannel.h"
#include "quorvex/hscript/Interp.h"
#include "quorvex/hscript/Parser.h"
#include "runtime/Array.h"
#include "runtime/ScriptStarts.h"

namespace {

TEST(ScriptSounds, PastTheBoundAreRefused) {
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

}  // namespace
