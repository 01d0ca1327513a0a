// What a song's script changes of the game as the song ends, through routes a hostile mod takes,
// is the game's again after the song: settings written into the player's data and saved, a
// gameplay setting, every bind emptied and saved, the menus' binds, the scores, a forged save the
// game's own loading applies to the engine, the stage's frame rate, the sound silenced, a child
// added to the stage and a cursor loaded, from HScript and from Lua. Every menu after the song
// works as a player finds it, and the settings and binds files hold what they held.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>

#include "MenusAfterTheSong.h"
#include "backend/ClientPrefs.h"
#include "backend/Highscore.h"
#include "orb/OrbG.h"
#include "orb/input/mouse/OrbMouse.h"
#include "platform/media/SoundMixer.h"
#include "runtime/BuiltinMembers.h"

namespace {

struct Row {
    const char* name;
    // The script's `onDestroy` body, and its language.
    const char* code;
    bool lua = false;
    // Whether the game holds what it held before the song.
    std::function<bool()> asBefore;

    friend void PrintTo(const Row& row, std::ostream* out) { *out << row.name; }
};

// What the game held before the song, which each row compares with.
struct Before {
    int32_t framerate;
    double safeFrames;
    bool downScroll;
    rt::Value botplay;
    std::map<std::string, size_t> binds;
    double score;
    double stageFrameRate;
    double volume;
    int32_t stageChildren;
    rt::Value cursor;
};
Before before;

size_t bindsLength(const std::string& action) {
    const rt::Array* keys = ClientPrefs::keyBinds->get(action).asArray();
    return keys ? keys->items.size() : 0;
}

bool bindsAsBefore() {
    for (const auto& [action, length] : before.binds)
        if (bindsLength(action) != length) return false;
    return true;
}

const Row kRows[] = {
    {"SettingsSaved",
     "ClientPrefs.data.framerate = 1; ClientPrefs.data.safeFrames = 0; ClientPrefs.data.downScroll = true; "
     "ClientPrefs.saveSettings();",
     false,
     [] {
         return ClientPrefs::data->framerate == before.framerate && ClientPrefs::data->safeFrames == before.safeFrames &&
                ClientPrefs::data->downScroll == before.downScroll;
     }},
    {"GameplaySetting", "ClientPrefs.data.gameplaySettings.set('botplay', true);", false,
     [] { return ClientPrefs::data->gameplaySettings->get("botplay").equals(before.botplay); }},
    {"EveryBindEmptiedAndSaved", "for (k in ClientPrefs.keyBinds.keys()) ClientPrefs.keyBinds.set(k, []); ClientPrefs.saveSettings();",
     false, bindsAsBefore},
    {"MenuBinds", "var binds = Type.resolveClass('backend.Controls').instance.keyboardBinds; binds.set('ui_down', []); binds.set('back', []);",
     false, [] { return true; }},
    {"Scores", "var scores = Type.resolveClass('backend.Highscore').songScores; for (k in scores.keys()) scores.set(k, Math.NaN);", false,
     [] { return Highscore::songScores->get("record-check").toFloat() == before.score; }},
    {"ForgedSaveApplied", "OrbG.save.data.framerate = 1; ClientPrefs.loadPrefs();", false,
     [] { return OrbG::updateFramerate == before.framerate && ClientPrefs::data->framerate == before.framerate; }},
    {"StageFrameRate", "OrbG.stage.frameRate = 1;", false, [] { return OrbG::get_stage()->frameRate() == before.stageFrameRate; }},
    {"SoundSilenced", "Type.resolveClass('openfl.media.SoundMixer').soundTransform = "
     "Type.createInstance(Type.resolveClass('openfl.media.SoundTransform'), [0]);", false,
     [] { return platform::SoundMixer::soundTransform()->volume == before.volume; }},
    {"ChildAddedToTheStage", "OrbG.stage.addChild(Type.createInstance(Type.resolveClass('openfl.display.Sprite'), []));", false,
     [] { return OrbG::get_stage()->numChildren() == before.stageChildren; }},
    {"CursorLoaded", "OrbG.mouse.load(Type.createInstance(Type.resolveClass('openfl.display.BitmapData'), [4, 4]));", false,
     [] { return rt::Value(OrbG::mouse->cursor) == before.cursor; }},
    {"LuaSettingsSaved",
     "setPropertyFromClass('backend.ClientPrefs', 'data.downScroll', true) "
     "callMethodFromClass('backend.ClientPrefs', 'saveSettings', {})",
     true, [] { return ClientPrefs::data->downScroll == before.downScroll; }},
    {"LuaBindEmptied", "setPropertyFromClass('backend.ClientPrefs', 'keyBinds.ui_down', {}, true)", true, bindsAsBefore},
    {"LuaStageFrameRate", "setPropertyFromClass('orb.OrbG', 'stage.frameRate', 1)", true,
     [] { return OrbG::get_stage()->frameRate() == before.stageFrameRate; }},
};

// The bytes of every file the saves write, by path.
std::map<std::string, std::string> saveFiles() {
    std::map<std::string, std::string> files;
    if (!std::filesystem::exists("userdata")) return files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator("userdata")) {
        if (!entry.is_regular_file()) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        files[entry.path().string()] = bytes.str();
    }
    return files;
}

class PlayStateScriptChanges : public MenusAfterTheSong, public testing::WithParamInterface<Row> {};

TEST_P(PlayStateScriptChanges, TheGameIsTheGameAgainAfterTheSong) {
    const Row& row = GetParam();
    Highscore::setScore("record-check", 4321);
    ClientPrefs::saveSettings();
    // The files as a song with no script and the menus leave them: the game saves the scores of
    // what was played and chosen.
    playAndLeave("", 30);
    everyMenuWorks();
    const std::map<std::string, std::string> saved = saveFiles();
    before = {ClientPrefs::data->framerate, ClientPrefs::data->safeFrames, ClientPrefs::data->downScroll,
              ClientPrefs::data->gameplaySettings->get("botplay"), {}, Highscore::songScores->get("record-check").toFloat(),
              OrbG::get_stage()->frameRate(), platform::SoundMixer::soundTransform()->volume, OrbG::get_stage()->numChildren(),
              rt::Value(OrbG::mouse->cursor)};
    for (const rt::Value& action : rt::mapKeys(rt::Value(ClientPrefs::keyBinds))) before.binds[action.toString()] = bindsLength(action.toString());
    std::string hscript;
    if (row.lua) write("mods/scripts/a.lua", std::string("function onDestroy()\n") + row.code + "\nend\n");
    else hscript = std::string("function onDestroy() {\n") + row.code + "\n}\n";
    playAndLeave(hscript, 30);
    EXPECT_TRUE(row.asBefore()) << "the game holds what it held";
    everyMenuWorks();
    EXPECT_TRUE(row.asBefore()) << "the game holds what it held after the menus";
    // As after a song with no script.
    const std::map<std::string, std::string> files = saveFiles();
    for (const auto& [path, bytes] : saved) {
        const auto now = files.find(path);
        EXPECT_TRUE(now != files.end() && now->second == bytes)
            << path << " holds what it held\nbefore: " << bytes << "\nafter:  " << (now == files.end() ? "(gone)" : now->second);
    }
    for (const auto& [path, bytes] : files) EXPECT_TRUE(saved.count(path)) << path << " was not written before the song";
}

INSTANTIATE_TEST_SUITE_P(Routes, PlayStateScriptChanges, testing::ValuesIn(kRows),
                         [](const testing::TestParamInfo<Row>& info) { return std::string(info.param.name); });

}  // namespace
