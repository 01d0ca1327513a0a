/*
 * Plays sounds under script tags and reads them back, both through the script functions and from
 * the state's variables, where a tagged sound lives until it is stopped or replaced.
 */
#include <gtest/gtest.h>

#include "LuaHost.h"
#include "orb/OrbG.h"
#include "orb/sound/OrbSound.h"
#include "orb/system/frontEnds/SoundFrontEnd.h"

using SoundFunctionsTest = LuaGame;

// Missing files play the engine's beep, which is enough to follow the tags.
TEST_F(SoundFunctionsTest, TaggedSoundsAreKeptUnderTheirFormattedKey) {
    const auto script = source(
        "function go() local key = playSound('none', 0.5, 'my.tag') local first = getVar(key)\n"
        "  setSoundVolume('my.tag', 2) setSoundPitch('my.tag', 1.5)\n"
        "  return {key, getSoundVolume('my.tag'), getSoundPitch('my.tag'), getSoundPitch(''), luaSoundExists('my.tag'),\n"
        "          luaSoundExists('mytag'), playSound('none'), getSoundVolume('nothing')} end\n"
        "function stop() stopSound('my.tag') return getSoundVolume('my.tag') end");
    // The dot is dropped, so 'my.tag' is kept as "sound_mytag". The volume 2 is limited to 1 while
    // the pitch 1.5 stands. luaSoundExists does not reformat its tag and finds only 'mytag'. An
    // untagged sound returns no key, and an unknown tag has volume 0.
    EXPECT_EQ(script->call("go").toString(), "[sound_mytag,1,1.5,1,false,true,null,0]");
    const rt::Value sound = state->variables->get("sound_mytag");
    ASSERT_NE(sound.as<OrbSound>(), nullptr);
    EXPECT_EQ(script->call("stop"), rt::Value(0.0));
    EXPECT_FALSE(state->variables->exists("sound_mytag"));
}

TEST_F(SoundFunctionsTest, AReplacedSoundStopsWithoutItsHook) {
    const auto script = source("done = 0 function onSoundFinished(tag) done = done + 1 end\n"
                               "function go() playSound('none', 1, 'a') playSound('none', 1, 'a') return done end");
    // The second sound takes the tag over from the first; the count still at 0 shows that
    // onSoundFinished was not called for it.
    EXPECT_EQ(script->call("go"), rt::Value(0.0));
    EXPECT_TRUE(state->variables->exists("sound_a"));
}
