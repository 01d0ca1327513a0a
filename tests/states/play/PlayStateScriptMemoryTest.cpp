// What a song's scripts build is charged to the scripts' memory while it lives and given back as it
// is freed: after a song whose scripts filled lists and maps with texts and made sprites, pictures
// and texts, the scripts hold again what they held before it, in both languages. The song is
// played once first, so that what lasts past any song (names made for good, the game's caches
// filled once) is made before the count is read.
#include <gtest/gtest.h>

#include <algorithm>

#include "PlayStateSong.h"
#include "runtime/ScriptMemory.h"

namespace {

struct Builder {
    const char* name;
    const char* file;  // under "mods/scripts/"
    const char* text;
    friend void PrintTo(const Builder& row, std::ostream* out) { *out << row.name; }
};

const Builder kBuilders[] = {
    {"HScript", "build.hx", R"(
import orb.OrbSprite;
import orb.text.OrbText;
import openfl.display.BitmapData;
var kept = [];
var byName = ['first' => null];
function onCreatePost() {
    for (i in 0...2000) {
        kept.push('a text of the script ' + i + ' ' + [for (j in 0...20) j].join(','));
        byName['entry ' + i] = [i, i * 2, 'and ' + i];
    }
    var s = new OrbSprite(10, 10);
    s.makeGraphic(256, 256, 0xFF00FF00);
    game.add(s);
    kept.push(s);
    var t = new OrbText(0, 0, 300, 'a text the script made', 24);
    game.add(t);
    kept.push(t);
    kept.push(new BitmapData(300, 200, true, 0xFF112233));
}
function onUpdate(e) {
    kept.push('frame ' + e);
}
)"},
    {"Lua", "build.lua", R"(
kept = {}
byName = {}
function onCreatePost()
  for i = 1, 2000 do
    kept[i] = 'a text of the script ' .. i .. ' ' .. string.rep('x,', 20)
    byName['entry ' .. i] = {i, i * 2, 'and ' .. i}
  end
  makeLuaSprite('square', '', 10, 10)
  makeGraphic('square', 256, 256, 'FF00FF')
  addLuaSprite('square')
  makeLuaText('words', 'a text the script made', 300, 0, 0)
  addLuaText('words')
  createInstance('picture', 'openfl.display.BitmapData', {300, 200, true, 0})
end
function onUpdate(e)
  kept[#kept + 1] = 'frame ' .. e
end
)"},
};

class PlayStateScriptMemory : public PlayStateSong, public testing::WithParamInterface<Builder> {
protected:
    // The song played by the computer to its end and some frames of the menu after it; the most
    // the scripts held meanwhile.
    size_t playTheSong() {
        play();
        PlayState::instance->cpuControlled = true;
        size_t most = 0;
        const int32_t frames = stepUntil([&] {
            most = std::max(most, rt::ScriptMemory::held());
            return dynamic_cast<FreeplayState*>(OrbG::get_state().get()) != nullptr;
        }, 600);
        EXPECT_LT(frames, 600) << "the song ran to its end";
        stepUntil([] { return false; }, 10);
        return most;
    }
};

TEST_P(PlayStateScriptMemory, WhatTheScriptsBuiltIsGivenBackAsItIsFreed) {
    write(std::string("mods/scripts/") + GetParam().file, GetParam().text);
    chart({"[500,0,0]", "[1500,0,0]"}, 2000);
    const BudgetClock clock(0);
    playTheSong();
    const size_t before = rt::ScriptMemory::held();
    // What they built was charged while it lived: the sprite's and the picture's pixels alone are
    // half a megabyte.
    EXPECT_GT(playTheSong(), before + (512 << 10));
    // Back within a few hundred bytes: lists of the game's own that grew during a script's call
    // keep what they took charged to the scripts until they are freed or grow again.
    EXPECT_NEAR(double(rt::ScriptMemory::held()), double(before), 4096);
}

INSTANTIATE_TEST_SUITE_P(Languages, PlayStateScriptMemory, testing::ValuesIn(kBuilders),
                         [](const testing::TestParamInfo<Builder>& info) { return std::string(info.param.name); });

}  // namespace
