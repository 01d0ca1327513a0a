/*
 * Plays a song with one generated Lua script and compares the globals that script saw with a table
 * of expected names and values. The table is built first, from literals, settings and static game
 * state, and its names are then written into the script as a Lua list. The script copies those
 * globals while its file runs and hands the copy back through a function, so changes later in the
 * song cannot reach the comparison. Settings and chart must therefore be in place before the table
 * is built, and the table before the song is played.
 */
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "PlayStateSong.h"
#include "backend/ClientPrefs.h"
#include "backend/Conductor.h"
#include "backend/Difficulty.h"
#include "backend/Language.h"
#include "backend/Mods.h"
#include "backend/TextUtil.h"
#include "objects/Note.h"
#include "objects/NoteSplash.h"
#include "orb/OrbG.h"
#include "states/MainMenuState.h"
#include "vorpalua/GroobaLua.h"
#include "vorpalua/LuaUtils.h"

namespace {

using PlayStateScriptGlobals = PlayStateSong;

// Every global a script starts with, read by a script of the running song as its file runs,
// against the values of the song, the play state and the settings it was made from.
TEST_F(PlayStateScriptGlobals, AScriptStartsWithTheSongThePlayStateAndTheSettings) {
    // These three settings are set by hand, so their rows further down hold the literals true, 12
    // and "Song Name". The other settings rows take whatever value the setting has.
    ClientPrefs::data->downScroll = true;
    ClientPrefs::data->noteOffset = 12;
    ClientPrefs::data->timeBarType = "Song Name";
    chart({""}, 6000);
    const rt::Value settings(ClientPrefs::data);
    // Reads a setting by its field name, which can differ from the global's name: cameraZoomOnBeat
    // is checked against camZooms, and noResetButton against noReset.
    const auto setting = [&](const char* field) { return rt::getProperty(settings, field); };
    // A null value marks a global that must be nil when the file runs, such as songLength or week.
    // At 120 beats a minute a beat lasts 60000 / 120 = 500 ms, the crochet row, and a step is a
    // quarter of that, 125 ms.
    std::vector<std::pair<std::string, rt::Value>> expected = {
        {"Function_StopLua", LuaUtils::Function_StopLua},
        {"Function_StopHScript", LuaUtils::Function_StopHScript},
        {"Function_StopAll", LuaUtils::Function_StopAll},
        {"Function_Stop", LuaUtils::Function_Stop},
        {"Function_Continue", LuaUtils::Function_Continue},
        {"luaDebugMode", false},
        {"luaDeprecatedWarnings", true},
        {"version", TextUtil::trim(MainMenuState::vorpaEngineVersion)},
        {"modFolder", rt::Value()},
        {"curBpm", 120},
        {"bpm", 120},
        {"scrollSpeed", 1},
        {"crochet", 500},
        {"stepCrochet", 125},
        {"songLength", rt::Value()},
        {"songName", "Test"},
        {"songPath", "test"},
        {"loadedSongName", "test"},
        {"loadedSongPath", "test"},
        {"chartPath", *Song::chartPath},
        {"startedCountdown", false},
        {"curStage", "none"},
        {"isStoryMode", false},
        {"difficulty", PlayState::storyDifficulty},
        {"difficultyName", Difficulty::getDefault()},
        {"difficultyPath", ""},
        {"difficultyNameTranslation", Language::getPhrase("difficulty_" + Difficulty::getDefault(), Difficulty::getDefault())},
        {"weekRaw", PlayState::storyWeek},
        {"week", rt::Value()},
        {"seenCutscene", PlayState::seenCutscene},
        {"hasVocals", true},
        {"screenWidth", OrbG::width},
        {"screenHeight", OrbG::height},
        {"curSection", 0},
        {"curBeat", 0},
        {"curStep", 0},
        {"curDecBeat", 0},
        {"curDecStep", 0},
        {"score", 0},
        {"misses", 0},
        {"hits", 0},
        {"combo", 0},
        {"deaths", 0},
        {"rating", 0},
        {"ratingName", "?"},
        {"ratingFC", rt::Value()},
        {"totalPlayed", 0},
        {"totalNotesHit", 0},
        {"inGameOver", false},
        {"mustHitSection", false},
        {"altAnim", false},
        {"gfSection", false},
        {"healthGainMult", 1},
        {"healthLossMult", 1},
        {"playbackRate", 1},
        {"guitarHeroSustains", true},
        {"instakillOnMiss", false},
        {"botPlay", false},
        {"practice", false},
    };
    // Adds 4 x 4 = 16 names, defaultPlayerStrumX0 to defaultOpponentStrumY3, all expected to be 0
    // at the time the file runs.
    for (int32_t i = 0; i < 4; ++i)
        for (const char* row : {"defaultPlayerStrumX", "defaultPlayerStrumY", "defaultOpponentStrumX", "defaultOpponentStrumY"})
            expected.emplace_back(row + std::to_string(i), 0);
    const std::vector<std::pair<std::string, rt::Value>> tail = {
        {"defaultBoyfriendX", 770},
        {"defaultBoyfriendY", 100},
        {"defaultOpponentX", 100},
        {"defaultOpponentY", 100},
        {"defaultGirlfriendX", 400},
        {"defaultGirlfriendY", 130},
        {"boyfriendName", "bf"},
        {"dadName", "dad"},
        {"gfName", "gf"},
        {"downscroll", true},
        {"middlescroll", setting("middleScroll")},
        {"framerate", setting("framerate")},
        {"ghostTapping", setting("ghostTapping")},
        {"hideHud", setting("hideHud")},
        {"timeBarType", "Song Name"},
        {"scoreZoom", setting("scoreZoom")},
        {"cameraZoomOnBeat", setting("camZooms")},
        {"flashingLights", setting("flashing")},
        {"noteOffset", 12},
        {"healthBarAlpha", setting("healthBarAlpha")},
        {"noResetButton", setting("noReset")},
        {"lowQuality", setting("lowQuality")},
        {"shadersEnabled", setting("shaders")},
        {"scriptName", "mods/scripts/globals.lua"},
        {"currentModDirectory", Mods::currentModDirectory},
        {"noteSkin", setting("noteSkin")},
        {"noteSkinPostfix", Note::getNoteSkinPostfix()},
        {"splashSkin", setting("splashSkin")},
        {"splashSkinPostfix", NoteSplash::getSplashSkinPostfix()},
        {"splashAlpha", setting("splashAlpha")},
        {"buildTarget", LuaUtils::getBuildTarget()},
    };
    expected.insert(expected.end(), tail.begin(), tail.end());
    // 59 rows in the first list, 16 strum rows and 31 in the tail make 106. A row added to or
    // dropped from the table must change this number too.
    ASSERT_EQ(expected.size(), 106u);

    std::string script = "names = {";
    for (const auto& [name, value] : expected) script += "'" + name + "',";
    // A nil global leaves no entry in `seen`, so it reads back as null below. The names go between
    // single quotes unescaped and must not contain one.
    script += "}\nseen = {}\nfor _, name in ipairs(names) do seen[name] = _G[name] end\n"
              "function dump() return seen end\n";
    write("mods/scripts/globals.lua", script);
    const auto state = play();
    // This test writes a single Lua script, so it is looked for at index 0.
    auto* reader = state->luaArray->get(0).as<GroobaLua>();
    ASSERT_NE(reader, nullptr);
    const rt::Value seen = reader->call("dump");
    for (const auto& [name, value] : expected) {
        const rt::Value got = rt::getField(seen, name);
        // Values are compared as text, which ignores their type. The null check after it tells a
        // missing global from a string that prints the same.
        EXPECT_EQ(got.toString(), value.toString()) << name;
        EXPECT_EQ(got.isNull(), value.isNull()) << name;
    }
}

}  // namespace
