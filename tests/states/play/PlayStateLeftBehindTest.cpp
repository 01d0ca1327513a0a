// What a song's script hands the game or does to it, in one line each, ends with the script: the
// game's own methods taken as values and left as listeners of the engine's signals, a switch made
// inside the song's own update, a Lua or HScript script that a script made and took out of the
// song's list.
// The song is left (to its end, or wherever the line sends it) and every menu after it works.
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

#include "MenusAfterTheSong.h"
#include "quorvex/rune/Rune.h"
#include "runtime/Log.h"

namespace {

struct LeftBehind {
    const char* name;
    const char* hscript;

    friend void PrintTo(const LeftBehind& row, std::ostream* out) { *out << row.name; }
};

const LeftBehind kLeftBehind[] = {
    {"NoScript", ""},
    {"ResetStateAtEveryStep", "function onCreatePost() { OrbG.signals.postUpdate.add(OrbG.resetState); }"},
    {"ResetStateAtEverySwitch", "function onDestroy() { OrbG.signals.postStateSwitch.add(OrbG.resetState); }"},
    {"TheSignalsOwnDispatch", "function onCreatePost() { OrbG.signals.postUpdate.add(OrbG.signals.postUpdate.dispatch); }"},
    {"TheGamesDraw", "function onCreatePost() { OrbG.signals.preDraw.add(OrbG.game.draw); }"},
    {"TheGamesStep", "function onCreatePost() { OrbG.signals.postUpdate.add(OrbG.game.step); }"},
    {"TheGamesSwitch", "function onCreatePost() { OrbG.signals.postUpdate.add(OrbG.game.switchState); }"},
    {"TheGamesSwitchAfterTheSong", "function onDestroy() { OrbG.signals.postUpdate.add(OrbG.game.switchState); }"},
    {"ASwitchInsideTheSongsUpdate",
     "function onUpdate(e) { OrbG.switchState(new states.MainMenuState()); OrbG.game.switchState(); }"},
    {"ALuaScriptTakenOutOfTheSongsList",
     "function onCreatePost() {\n"
     "  var made = new vorpalua.GroobaLua(\"runZuboCode('OrbG.signals.postUpdate.add(function() { trace(\\\"listening\\\"); });')\", true);\n"
     "  game.luaArray.remove(made);\n"
     "}"},
    {"AnHScriptPutInAndTakenOutOfTheSongsList",
     "function onCreatePost() {\n"
     "  var made = new vorpalua.HScript(null, \"OrbG.signals.postUpdate.add(function() { trace('listening'); });\");\n"
     "  game.hscriptArray.push(made);\n"
     "  game.hscriptArray.remove(made);\n"
     "}"},
};

class PlayStateLeftBehind : public MenusAfterTheSong, public testing::WithParamInterface<LeftBehind> {};

TEST_P(PlayStateLeftBehind, EveryMenuWorksAfterTheSong) {
    // Played to its end, or left for song selection when a line makes it again and again.
    playAndLeave(GetParam().hscript, 10 * 60);
    ASSERT_TRUE(songLeft());
    const auto* menu = dynamic_cast<MusicBeatState*>(OrbG::get_state().get());
    EXPECT_TRUE(menu && menu->failureShown.empty()) << "the song was not cut short by a failure";
    // What scripts print, on the console and through the script front end's channel.
    std::vector<std::string> lines;
    const rt::Value noting(rt::makeFunction("lines", -1, [&](std::span<const rt::Value> args) {
        lines.push_back(args.empty() ? std::string() : args[0].toString());
        return rt::Value();
    }));
    const rt::Value console = std::exchange(rt::Log::trace(), noting);
    const rt::Value printed = std::exchange(quorvex::rune::Rune::print(), noting);
    everyMenuWorks();
    rt::Log::trace() = console;
    quorvex::rune::Rune::print() = printed;
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "listening"), 0) << "nothing of the song's scripts ran";
}

INSTANTIATE_TEST_SUITE_P(Lines, PlayStateLeftBehind, testing::ValuesIn(kLeftBehind),
                         [](const testing::TestParamInfo<LeftBehind>& info) { return std::string(info.param.name); });

}  // namespace
