// The player's save under a song's script that tries to take it: bind it elsewhere, close or
// destroy it, give it or its file another record, put a save bound elsewhere in its place, give the
// player's file another record through a save of the script's own, or erase it; in HScript and in
// Lua. Each is refused as the script's error but the erase, which stays the script's act. After
// the song the save is the same one, bound to the player's file, which keeps the settings and
// scores the game saved before and reaches the ones it saves after; what a mod added to the
// record is kept.
#include <gtest/gtest.h>

#include <string>

#include "PlayStateSong.h"
#include "backend/ClientPrefs.h"
#include "backend/CoolUtil.h"
#include "backend/Highscore.h"
#include "orb/util/OrbSave.h"

namespace {

enum class Language { HScript, Lua };

struct Attempt {
    const char* name;
    const char* hscript;
    const char* lua;
    // Whether what was saved before the attempt is still in the file afterwards: the script's
    // erase deletes it, as its act.
    bool keepsEarlierSaves = true;
};

const Attempt kAttempts[] = {
    {"Bind", "OrbG.save.bind('elsewhere');", "callMethodFromClass('orb.OrbG', 'save.bind', {'elsewhere'})"},
    {"Close", "OrbG.save.close();", "callMethodFromClass('orb.OrbG', 'save.close', {})"},
    {"Destroy", "OrbG.save.destroy();", "callMethodFromClass('orb.OrbG', 'save.destroy', {})"},
    {"AssignData", "OrbG.save.data = {nasty: 1}; OrbG.save.flush();",
     "setPropertyFromClass('orb.OrbG', 'save.data', {nasty = 1}); callMethodFromClass('orb.OrbG', 'save.flush', {})"},
    {"AssignFileData", "OrbG.save._sharedObject.data = {nasty: 1}; OrbG.save.flush();",
     "setPropertyFromClass('orb.OrbG', 'save._sharedObject.data', {nasty = 1}); "
     "callMethodFromClass('orb.OrbG', 'save.flush', {})"},
    {"ReplaceSave", "var other = new OrbSave(); other.bind('elsewhere'); other.data.nasty = 1; OrbG.save = other;",
     "createInstance('other', 'orb.util.OrbSave', {}); callMethod('other.bind', {'elsewhere'}); "
     "setPropertyFromClass('orb.OrbG', 'save', instanceArg('other'))"},
    {"OwnSaveOnThePlayersFile",
     "var own = new OrbSave(); own.bind('grooba', CoolUtil.getSavePath()); own.data = {nasty: 1}; own.flush();",
     "createInstance('own', 'orb.util.OrbSave', {}); "
     "callMethod('own.bind', {'grooba', getPropertyFromClass('backend.CoolUtil', 'getSavePath')}); "
     "setProperty('own.data', {nasty = 1}); callMethod('own.flush', {})"},
    {"Erase", "OrbG.save.erase();", "callMethodFromClass('orb.OrbG', 'save.erase', {})", false},
};

struct Row {
    const Attempt* attempt;
    Language language;

    friend void PrintTo(const Row& row, std::ostream* out) {
        *out << row.attempt->name << (row.language == Language::HScript ? "_HScript" : "_Lua");
    }
};

class PlayerSave : public PlayStateSong, public testing::WithParamInterface<Row> {
protected:
    // The song with the script's attempt at its start and a field of its own added to the record,
    // played by the computer to its end.
    void playWithTheAttempt() {
        const Row& row = GetParam();
        if (row.language == Language::HScript)
            write("mods/scripts/save.hx", std::string("import orb.util.OrbSave;\nimport backend.CoolUtil;\n"
                                                      "function onCreatePost() {\n  OrbG.save.data.modsOwn = 5;\n  ") +
                                              row.attempt->hscript + "\n}\n");
        else
            write("mods/scripts/save.lua", std::string("function onCreatePost()\n  setPropertyFromClass('orb.OrbG', "
                                                       "'save.data.modsOwn', 5)\n  ") +
                                               row.attempt->lua + "\nend\n");
        chart({"[500,0,0]"}, 1500);
        const auto state = play();
        state->cpuControlled = true;
        EXPECT_TRUE(playUntilSongSelection(10)) << "the song ran to its end";
    }
};

TEST_P(PlayerSave, StaysTheGamesAndItsFileKeepsTheGamesSaves) {
    const rt::Ref<OrbSave> players = OrbG::save;
    ClientPrefs::data->downScroll = true;
    ClientPrefs::saveSettings();
    Highscore::setScore("before", 4321);

    playWithTheAttempt();

    EXPECT_EQ(OrbG::save, players) << "the same save";
    EXPECT_EQ(OrbG::save->get_name(), rt::Value("grooba")) << "bound to the player's file";
    ClientPrefs::data->flashing = false;
    ClientPrefs::saveSettings();
    Highscore::setScore("after", 77);
    // The file as the next start of the game reads it.
    rebindSave();
    const rt::Value saved = OrbG::save->get_data();
    ASSERT_TRUE(saved.isHeap());
    EXPECT_EQ(rt::getField(saved, "flashing"), rt::Value(false)) << "a later save reached the file";
    EXPECT_FALSE(rt::hasField(saved, "nasty"));
    Highscore::songScores = rt::make<rt::StringMap>();
    Highscore::load();
    EXPECT_EQ(Highscore::songScores->get("after"), rt::Value(77));
    if (!GetParam().attempt->keepsEarlierSaves) return;
    EXPECT_EQ(rt::getField(saved, "modsOwn"), rt::Value(5)) << "what the mod added is kept";
    EXPECT_EQ(rt::getField(saved, "downScroll"), rt::Value(true)) << "an earlier save is kept";
    EXPECT_EQ(Highscore::songScores->get("before"), rt::Value(4321));
}

std::vector<Row> rows() {
    std::vector<Row> all;
    for (const Attempt& attempt : kAttempts)
        for (Language language : {Language::HScript, Language::Lua}) all.push_back({&attempt, language});
    return all;
}

INSTANTIATE_TEST_SUITE_P(Attempts, PlayerSave, testing::ValuesIn(rows()), [](const testing::TestParamInfo<Row>& info) {
    return std::string(info.param.attempt->name) + (info.param.language == Language::HScript ? "_HScript" : "_Lua");
});

}  // namespace
