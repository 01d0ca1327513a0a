// The globals a script starts with: the return markers, the song, the story run, the play
// state's counters and positions, and the settings. A snapshot: the play state sets the changing
// ones again while the song runs.

#include <array>

#include "backend/ClientPrefs.h"
#include "backend/Conductor.h"
#include "backend/Language.h"
#include "backend/Mods.h"
#include "backend/Paths.h"
#include "backend/TextUtil.h"
#include "backend/WeekData.h"
#include "orb/OrbG.h"
#include "orb/system/frontEnds/SoundFrontEnd.h"
#include "states/MainMenuState.h"
#include "states/PlayState.h"
#include "vorpalua/GroobaLua.h"
#include "vorpalua/LuaUtils.h"

namespace {

// Null targets give null back instead of reaching the property read, so lookups can be chained:
// with no chart loaded, `fieldOf(chart, "song")` is null and `songName` is simply set to null.
rt::Value fieldOf(const rt::Value& target, const char* name) {
    return target.isNull() ? rt::Value() : rt::getProperty(target, name);
}

// A static function of a class found by name; null when the class is not part of the build.
rt::Value callStatic(std::string_view className, const char* name) {
    const rt::ClassInfo* owner = rt::ClassInfo::byName(className);
    // The class itself is the call's target and the argument list is empty, so this suits only
    // static functions that need no arguments. A null from here becomes the script's global as it
    // is, or the default difficulty name below.
    return owner ? rt::callMethod(rt::Value(owner), name, {}) : rt::Value();
}

// Gives a plain boolean whatever the chart holds: a null chart, a `notes` that is no array, or a
// flag that is null or of another type all read as false.
bool sectionFlag(const rt::Value& chart, int32_t section, const char* flag) {
    const rt::Array* sections = fieldOf(chart, "notes").asArray();
    const rt::Value value = fieldOf(sections ? sections->get(section) : rt::Value(), flag);
    // The type test must come first: `rawBool` is read only once the value is known to be a
    // boolean.
    return value.isBool() && value.rawBool();
}

// Null is formatted as empty text rather than through `toString`, so a missing name doesn't put
// the text form of null into a path.
std::string formatted(const rt::Value& text) { return Paths::formatToSongPath(text.isNull() ? "" : text.toString()); }

}  // namespace

// Reads `modFolder` and `origin_`, so both must be filled in before this runs. `game` may be null;
// the song, story and settings globals are set either way.
void GroobaLua::setStartGlobals(const rt::Value& game) {
    const rt::Value chart = PlayState::SONG;
    const rt::Value settings(ClientPrefs::data);
    // The first name is the global the script sees, the second the settings field it is read from.
    // Both are plain text, so renaming a settings field without changing it here isn't caught at
    // compile time.
    const auto setting = [&](const char* global, const char* field) { set(global, fieldOf(settings, field)); };

    set("Function_StopLua", LuaUtils::Function_StopLua);
    set("Function_StopHScript", LuaUtils::Function_StopHScript);
    set("Function_StopAll", LuaUtils::Function_StopAll);
    set("Function_Stop", LuaUtils::Function_Stop);
    set("Function_Continue", LuaUtils::Function_Continue);
    set("luaDebugMode", false);
    set("luaDeprecatedWarnings", true);
    set("version", TextUtil::trim(MainMenuState::vorpaEngineVersion));
    set("modFolder", modFolder ? rt::Value(*modFolder) : rt::Value());

    set("curBpm", Conductor::bpm);
    set("bpm", fieldOf(chart, "bpm"));
    set("scrollSpeed", fieldOf(chart, "speed"));
    set("crochet", Conductor::crochet);
    set("stepCrochet", Conductor::stepCrochet);
    set("songLength", OrbG::sound && OrbG::sound->music ? fieldOf(rt::Value(OrbG::sound->music), "length") : rt::Value());
    set("songName", fieldOf(chart, "song"));
    set("songPath", formatted(fieldOf(chart, "song")));
    // Read once so that the raw name and its path form come from the same value.
    const rt::Value loadedSongName = LuaUtils::staticOf("backend.Song", "loadedSongName");
    set("loadedSongName", loadedSongName);
    set("loadedSongPath", formatted(loadedSongName));
    set("chartPath", LuaUtils::staticOf("backend.Song", "chartPath"));
    set("startedCountdown", false);
    set("curStage", fieldOf(chart, "stage"));

    set("isStoryMode", PlayState::isStoryMode);
    set("difficulty", PlayState::storyDifficulty);
    // Anything but an array leaves this pointer null, and the difficulty then counts as not
    // listed.
    const rt::Array* difficulties = LuaUtils::staticOf("backend.Difficulty", "list").asArray();
    const rt::Value listed = difficulties ? difficulties->get(PlayState::storyDifficulty) : rt::Value();
    const rt::Value defaultName = callStatic("backend.Difficulty", "getDefault");
    // Still null when neither the list nor the default gives a name; the lines below allow for
    // that.
    const rt::Value difficultyName = listed.isNull() ? defaultName : listed;
    set("difficultyName", difficultyName);
    // The default difficulty has an empty path suffix. With a default of "Normal", a listed
    // "Normal" gives "", while "Hard" sends "-Hard" through `formatToSongPath`. Comparing
    // formatted forms lets spellings that format alike count as the default. An unlisted
    // difficulty is the default too, so `toString` is never reached with a null `difficultyName`.
    const bool isDefault = listed.isNull() || formatted(listed) == formatted(defaultName);
    set("difficultyPath", isDefault ? std::string() : Paths::formatToSongPath("-" + difficultyName.toString()));
    set("difficultyNameTranslation",
        difficultyName.isNull() ? rt::Value()
                                : rt::Value(Language::getPhrase("difficulty_" + difficultyName.toString(), difficultyName)));
    set("weekRaw", PlayState::storyWeek);
    set("week", WeekData::weeksList ? WeekData::weeksList->get(PlayState::storyWeek) : rt::Value());
    set("seenCutscene", PlayState::seenCutscene);
    set("hasVocals", fieldOf(chart, "needsVoices"));

    set("screenWidth", OrbG::width);
    set("screenHeight", OrbG::height);

    // Without a play state this function doesn't set the globals of this block at all, not even to
    // zero or false.
    if (!game.isNull()) {
        for (const char* counter : {"curSection", "curBeat", "curStep", "curDecBeat", "curDecStep"})
            set(counter, fieldOf(game, counter));
        set("score", fieldOf(game, "songScore"));
        set("misses", fieldOf(game, "songMisses"));
        set("hits", fieldOf(game, "songHits"));
        set("combo", fieldOf(game, "combo"));
        set("deaths", PlayState::deathCounter);
        set("rating", fieldOf(game, "ratingPercent"));
        set("ratingName", fieldOf(game, "ratingName"));
        set("ratingFC", fieldOf(game, "ratingFC"));
        set("totalPlayed", fieldOf(game, "totalPlayed"));
        set("totalNotesHit", fieldOf(game, "totalNotesHit"));
        set("inGameOver", !LuaUtils::staticOf("substates.GameOverSubstate", "instance").isNull());
        // One index serves the three flags below, so they describe the same section.
        const int32_t section = fieldOf(game, "curSection").toInt();
        set("mustHitSection", sectionFlag(chart, section, "mustHitSection"));
        set("altAnim", sectionFlag(chart, section, "altAnim"));
        set("gfSection", sectionFlag(chart, section, "gfSection"));
        set("healthGainMult", fieldOf(game, "healthGain"));
        set("healthLossMult", fieldOf(game, "healthLoss"));
        set("playbackRate", fieldOf(game, "playbackRate"));
        set("guitarHeroSustains", fieldOf(game, "guitarHeroSustains"));
        set("instakillOnMiss", fieldOf(game, "instakillOnMiss"));
        set("botPlay", fieldOf(game, "cpuControlled"));
        set("practice", fieldOf(game, "practiceMode"));
        // Sixteen globals, from `defaultPlayerStrumX0` to `defaultOpponentStrumY3`, start at 0 so
        // that a script reading them early finds a number.
        for (int32_t i = 0; i < 4; ++i)
            for (const char* row : {"defaultPlayerStrumX", "defaultPlayerStrumY", "defaultOpponentStrumX",
                                    "defaultOpponentStrumY"})
                set(row + std::to_string(i), 0);
        // The array type is spelled out because a nested braced list has no type the loop could
        // deduce.
        for (const auto& [global, field] : std::array<std::pair<const char*, const char*>, 6>{
                 {{"defaultBoyfriendX", "BF_X"},
                  {"defaultBoyfriendY", "BF_Y"},
                  {"defaultOpponentX", "DAD_X"},
                  {"defaultOpponentY", "DAD_Y"},
                  {"defaultGirlfriendX", "GF_X"},
                  {"defaultGirlfriendY", "GF_Y"}}})
            set(global, fieldOf(game, field));
        // Each row holds the global, the play state's character field and the chart field to fall
        // back on. If `gf` is null, `gfName` takes the chart's `gfVersion`; otherwise it takes the
        // character's own `curCharacter`.
        for (const auto& [global, character, chartField] : std::array<std::array<const char*, 3>, 3>{
                 {{"boyfriendName", "boyfriend", "player1"}, {"dadName", "dad", "player2"}, {"gfName", "gf", "gfVersion"}}}) {
            const rt::Value who = fieldOf(game, character);
            set(global, who.isNull() ? fieldOf(chart, chartField) : fieldOf(who, "curCharacter"));
        }
    }

    // From here on nothing depends on `game`.
    setting("downscroll", "downScroll");
    setting("middlescroll", "middleScroll");
    setting("framerate", "framerate");
    setting("ghostTapping", "ghostTapping");
    setting("hideHud", "hideHud");
    setting("timeBarType", "timeBarType");
    setting("scoreZoom", "scoreZoom");
    // Here the two names differ by more than case, as they do for `flashingLights`,
    // `noResetButton` and `shadersEnabled`: scripts rely on the first, the settings on the second.
    setting("cameraZoomOnBeat", "camZooms");
    setting("flashingLights", "flashing");
    setting("noteOffset", "noteOffset");
    setting("healthBarAlpha", "healthBarAlpha");
    setting("noResetButton", "noReset");
    setting("lowQuality", "lowQuality");
    setting("shadersEnabled", "shaders");
    set("scriptName", origin_);
    set("currentModDirectory", Mods::currentModDirectory);
    setting("noteSkin", "noteSkin");
    set("noteSkinPostfix", callStatic("objects.Note", "getNoteSkinPostfix"));
    setting("splashSkin", "splashSkin");
    set("splashSkinPostfix", callStatic("objects.NoteSplash", "getSplashSkinPostfix"));
    setting("splashAlpha", "splashAlpha");
    set("buildTarget", LuaUtils::getBuildTarget());
}
