// Song scripts that destroy or null objects the play state itself uses each frame: the song plays
// on to its end, not cut short by the error, the script log says which object a script broke, and
// what is left stays usable.
#include <gtest/gtest.h>

#include <set>

#include "PlayStateSong.h"
#include "runtime/Error.h"
#include "runtime/Function.h"

namespace {

struct Damage {
    const char* name;
    // The script file under "mods/scripts/" and its text.
    const char* file;
    const char* text;
    // A piece of the script log line that reports the broken object, if one is.
    const char* reported;
    // The chart's stage.
    const char* stage = "none";

    friend void PrintTo(const Damage& row, std::ostream* out) { *out << row.name; }
};

class PlayStateScriptDamage : public PlayStateSong, public testing::WithParamInterface<Damage> {
protected:
    // Plays the loaded chart by the computer to its end, not cut short by an error; the script
    // log's lines.
    std::set<std::string> playUncut() {
        const auto state = play();
        std::set<std::string> lines;
        playedByTheComputer(state, 12, lines);
        if (const auto* menu = dynamic_cast<FreeplayState*>(OrbG::get_state().get()))
            EXPECT_EQ(menu->failureShown, "") << "the song was not cut short";
        return lines;
    }
};

// Lua's hooks run the damage once the song has started; HScript's at creation.
const Damage kDamage[] = {
    {"LuaDestroysBoyfriend", "a.lua", "function onSongStart() callMethod('boyfriend.destroy', {}) end", "boyfriend"},
    {"LuaDestroysThePlayerIcon", "a.lua", "function onSongStart() callMethod('iconP1.destroy', {}) end", "iconP1"},
    {"LuaDestroysTheGameCamera", "a.lua", "function onSongStart() callMethod('camGame.destroy', {}) end", "camGame"},
    {"LuaNullsTheDefaultCamera", "a.lua",
     "function onSongStart() setPropertyFromClass('orb.OrbG', 'camera', {}) end", "camera"},
    {"LuaNullsTheNotesMembers", "a.lua", "function onSongStart() setProperty('notes.members', 0) end", "notes"},
    {"HScriptGivesBoyfriendARecordScale", "a.hx", "function onCreatePost() { game.boyfriend.scale = {x: 1}; }",
     "boyfriend"},
    {"HScriptNullsBoyfriendsAnimation", "a.hx", "function onCreatePost() { game.boyfriend.animation = null; }",
     "boyfriend"},
    {"HScriptDestroysDadBeforeTheCountdown", "a.hx", "function onCreatePost() { game.dad.destroy(); }", "dad"},
    {"HScriptDestroysAndReusesTheOpponentIcon", "a.hx",
     "function onCreatePost() { game.iconP2.destroy(); game.iconP2.changeIcon('bf'); }", "iconP2"},
    // The opponent's next note finds a destroyed receptor, which it can still follow.
    {"HScriptDestroysAnOpponentStrum", "a.hx", "function onCountdownStarted() { game.opponentStrums.members[0].destroy(); }",
     nullptr},
    {"HScriptDestroysTheNotes", "a.hx", "function onSongStart() { game.notes.destroy(); }", "notes"},
    // A receptor tweened towards a table (no number) plays on.
    {"LuaTweensAReceptorToATable", "a.lua", "function onSongStart() noteTweenAlpha('t', 0, {}, 1, 'linear') end",
     nullptr},
    // Neither a text too large for a texture nor notes made of out-of-range numbers ends the game.
    {"HScriptGivesTheScoreAMegabyteOfText", "a.hx",
     "function onSongStart() { var s = 'word '; for (i in 0...18) s += s; game.scoreTxt.text = s; }", nullptr},
    {"HScriptMakesNotesOfOutOfRangeNumbers", "a.hx",
     "function onCreatePost() { for (name in ['objects.Note', 'states.editors.content.MetaNote'])\n"
     "  try Type.createInstance(Type.resolveClass(name), [1e308, 1e308, 1e308]) catch (e:Dynamic) {} }",
     nullptr},
    // The singer's group goes with the singer in it: both are made again.
    {"HScriptDestroysBoyfriendsGroup", "a.hx", "function onSongStart() { game.boyfriendGroup.destroy(); }",
     "boyfriendGroup"},
    // The log made again takes the next line.
    {"LuaDestroysTheScriptLogBeforeAnyError", "a.lua",
     "function onCreatePost() callMethod('luaDebugGroup.destroy', {}) end\n"
     "function onSongStart() debugPrint('after the log went') end",
     "after the log went"},
    // The note pass leaves a destroyed hold piece out, and the rest of the hold plays.
    {"HScriptDestroysAHoldPiece", "a.hx",
     "function onStepHit() { if (game.curStep != 2) return;\n"
     "  for (n in game.notes.members) if (n != null && n.isSustainNote) { n.destroy(); return; } }",
     nullptr},
    {"LuaNullsTheChartEvents", "a.lua", "function onSongStart() setProperty('eventNotes', nil) end", nullptr},
    {"HScriptDestroysTheSplashes", "a.hx", "function onSongStart() { game.grpNoteSplashes.destroy(); }", nullptr},
    {"LuaDestroysTheJudgementGroup", "a.lua", "function onSongStart() callMethod('comboGroup.destroy', {}) end",
     nullptr},
    // The splashes' group, its slots emptied in place, takes a new splash at a freed one's address.
    {"HScriptEmptiesTheSplashSlots", "a.hx",
     "function onStepHit() { if (game.curStep != 2) return;\n"
     "  var list = game.grpNoteSplashes.members; for (i in 0...list.length) list[i] = null; }",
     nullptr},
    // The mall's dancers, Santa among them, bob on every beat.
    {"HScriptDestroysSanta", "a.hx", "function onSongStart() { game.stages[0].santa.destroy(); }", nullptr, "mall"},
    {"LuaNullsSanta", "a.lua", "function onSongStart() setProperty('stages[0].santa', nil) end", nullptr, "mall"},
};

TEST_P(PlayStateScriptDamage, TheSongPlaysOnAndTheLogNamesTheObject) {
    const Damage& c = GetParam();
    write(std::string("mods/scripts/") + c.file, c.text);
    // Notes of both sides in each of the first sections (one held), so strums, notes, splashes
    // and singers are used.
    chart({"[500,0,0],[900,1,0],[1000,6,800]", "[2500,0,0],[2900,3,0]", "[4500,2,0]"}, 6000);
    rt::setField(PlayState::SONG, "stage", std::string(c.stage));
    const std::set<std::string> lines = playUncut();
    if (!c.reported) return;
    EXPECT_TRUE(anySays(lines, c.reported)) << testing::PrintToString(lines);
}

INSTANTIATE_TEST_SUITE_P(Scripts, PlayStateScriptDamage, testing::ValuesIn(kDamage),
                         [](const testing::TestParamInfo<Damage>& info) { return std::string(info.param.name); });

// Every group the play state holds (each field of its class, from the reflection) claims, each
// frame, more slots than its members or fewer than none: the game's own walks over a group go by
// its member array, so the song plays on to its end.
TEST_F(PlayStateScriptDamage, EveryGroupsLengthSetPastItsMembersLetsTheSongPlayOn) {
    std::string text =
        "var group = Type.resolveClass('orb.group.OrbTypedGroup');\nvar said = false;\n"
        "function onUpdate(elapsed) {\n  var length = game.curStep % 2 == 0 ? 2147483647 : -1;\n  var set = 0;\n";
    for (const rt::Member* field : PlayState::staticClass()->instanceFields())
        text += "  try { var v = game." + field->name.str() +
                "; if (Std.isOfType(v, group)) { v.length = length; set++; } } catch (e:Dynamic) {}\n";
    text += "  if (set > 0 && !said) { said = true; debugPrint('lengths set'); }\n}\n";
    write("mods/scripts/a.hx", text);
    chart({"[500,0,0],[900,1,0],[1000,6,800]", "[2500,0,0],[2900,3,0]", "[4500,2,0]"}, 6000);
    const std::set<std::string> lines = playUncut();
    EXPECT_TRUE(anySays(lines, "lengths set")) << testing::PrintToString(lines);
}

// An error of the frame's own, with every object it uses intact, is no script's doing: nothing is
// mended, and the song is left for song selection, which shows the error.
TEST_F(PlayStateSong, AFrameErrorWithNothingBrokenLeavesTheSong) {
    chart({""}, 6000);
    const auto state = play();
    state->updateIconsScale = rt::Value(rt::makeFunction("fault", 1, [](std::span<const rt::Value>) -> rt::Value {
        throw rt::Error(rt::Value("fault of the frame"));
    }));
    EXPECT_NO_THROW(step());
    EXPECT_NO_THROW(step());
    const auto* menu = dynamic_cast<FreeplayState*>(OrbG::get_state().get());
    ASSERT_NE(menu, nullptr);
    EXPECT_NE(menu->failureShown.find("fault of the frame"), std::string::npos) << menu->failureShown;
}

}  // namespace
