/*
 * Plays short songs with scripts written into the mods folder and checks when their hooks run,
 * what reaches the on-screen script log and what is left once the song is over. Hooks heard while
 * a song is being torn down are proved by marker files, which outlast the scripts that wrote them.
 * Other checks read the play state directly, through a reference that keeps it readable after the
 * game has moved to another state. Script files and chart have to be written before the song is
 * played, and the marker folder before any script marks a hook.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "PlayStateSong.h"
#include "orb/OrbG.h"
#include "orb/OrbState.h"
#include "orb/sound/OrbSound.h"
#include "quorvex/rune/Rune.h"
#include "runtime/Function.h"
#include "runtime/Record.h"
#include "vorpalua/CustomSubstate.h"
#include "vorpalua/DebugLuaText.h"

namespace {

// Scripts that leave a file "mods/heard/<language>-<hook>" for each hook they hear.
class PlayStateScripts : public PlayStateSong {
protected:
    // Writes a Lua script that defines the five hooks, each saving its own marker. The path given
    // to saveFile starts below "mods", unlike the full path the HScript twin uses, yet both end up
    // where heard() looks. A marker shows that a hook ran at least once, not how often or in what
    // order.
    static void luaScript(const std::string& path, const std::string& extra = "") {
        std::string text = "function mark(name) saveFile('heard/lua-' .. name, '1') end\n" + extra;
        for (const char* hook : {"onCreate", "onCreatePost", "onUpdate", "onBeatHit", "onDestroy"})
            text += std::string("function ") + hook + "() mark('" + hook + "') end\n";
        write(path, text);
    }
    static void hscript(const std::string& path) {
        std::string text = "function mark(name) { File.saveContent('mods/heard/hx-' + name, '1'); }\n";
        for (const char* hook : {"onCreate", "onCreatePost", "onUpdate", "onBeatHit", "onDestroy"})
            text += std::string("function ") + hook + "() { mark('" + hook + "'); }\n";
        write(path, text);
    }
    static bool heard(const std::string& mark) { return std::filesystem::exists("mods/heard/" + mark); }
};

TEST_F(PlayStateScripts, SongScriptsHearTheirHooksFromSetUpToDestruction) {
    folder("mods/heard");
    luaScript("mods/data/test/song.lua");
    hscript("mods/scripts/song.hx");
    chart({""}, 6000);
    const auto state = play();
    ASSERT_EQ(state->luaArray->length(), 1);
    ASSERT_EQ(state->hscriptArray->length(), 1);
    // Until the first beat after the countdown, on the song's clock.
    stepUntil([&] { return state->lastBeatHit >= 1; }, 600);
    // Entering another state tears the song down, which is what makes onDestroy run. The local
    // `state` still holds the play state, so its script arrays can be checked for emptiness
    // afterwards.
    enter(rt::make<OrbState>());
    for (const char* language : {"lua", "hx"})
        for (const char* hook : {"onCreate", "onCreatePost", "onUpdate", "onBeatHit", "onDestroy"})
            EXPECT_TRUE(heard(std::string(language) + "-" + hook)) << language << " " << hook;
    EXPECT_EQ(state->luaArray->length(), 0);
    EXPECT_EQ(state->hscriptArray->length(), 0);
}

// Leaving the song with a script-made sub-state open closes it first, so its destroy hook is heard.
TEST_F(PlayStateScripts, AnOpenCustomSubstateClosesBeforeTheScriptsStop) {
    folder("mods/heard");
    write("mods/scripts/over.lua", "function onCreatePost() openCustomSubstate('menu', true) end\n"
                                   "function onCustomSubstateDestroy(n) saveFile('heard/closed-' .. n, '1') end\n");
    chart({""}, 6000);
    const auto state = play();
    // The script asks for the sub-state in onCreatePost; one step is run before it is expected to
    // be open.
    step();
    ASSERT_TRUE(CustomSubstate::instance);
    enter(rt::make<OrbState>());
    EXPECT_TRUE(heard("closed-menu"));
    EXPECT_FALSE(CustomSubstate::instance);
}

// Function_Stop returned from onStartCountdown must leave the countdown unstarted and its timer
// never made.
TEST_F(PlayStateScripts, AScriptStopsTheCountdown) {
    write("mods/scripts/hold.lua", "function onStartCountdown() return Function_Stop end\n");
    chart({""}, 6000);
    const auto state = play();
    EXPECT_FALSE(state->startedCountdown);
    EXPECT_FALSE(state->startTimer);
}

TEST_F(PlayStateScripts, TheNewestLogLineIsOnTopAndPushesTheOthersDown) {
    chart({""}, 6000);
    const auto state = play();
    for (const char* text : {"first", "second", "third"}) state->addTextToDebug(text, 0xFFFF0000);
    std::vector<DebugLuaText*> lines;
    for (const rt::Value& member : state->luaDebugGroup->members->items) lines.push_back(member.as<DebugLuaText>());
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[2]->text, "third");
    // The mask drops the alpha byte: 0xFFFF0000 becomes 0xFF0000.
    EXPECT_EQ(lines[2]->color & 0xFFFFFF, 0xFF0000u);
    EXPECT_DOUBLE_EQ(lines[2]->y, 10);
    EXPECT_DOUBLE_EQ(lines[1]->y, 10 + lines[2]->get_height() + 2);
    EXPECT_DOUBLE_EQ(lines[0]->y, lines[1]->y + lines[1]->get_height() + 2);
}

TEST_F(PlayStateScripts, ScriptWarningsAndErrorsReachTheScriptLog) {
    write("mods/scripts/bad.hx", "function onUpdate(e) {\n  return missing;\n}");
    chart({""}, 6000);
    const auto state = play();
    // Runs the script's onUpdate, so the error about `missing` comes from a real script, while the
    // three messages after it are handed straight to the log channels.
    step();
    // Builds the position record that goes with a message. Its fields shape the prefix: file, line
    // and function give "(onCreate) - stage:12:", isLua gives "a.lua:HScript:" without the line
    // number, and showLine false leaves just "b.hx:".
    const auto pos = [](std::initializer_list<std::pair<rt::Name, rt::Value>> fields) {
        return rt::Value(rt::make<rt::Record>(fields));
    };
    rt::callValue(quorvex::rune::Rune::warn(), rt::Value("bad value"),
                  pos({{"fileName", "stage"}, {"lineNumber", 12}, {"funcName", "onCreate"}}));
    rt::callValue(quorvex::rune::Rune::fatal(), rt::Value("boom"),
                  pos({{"fileName", "a.lua"}, {"lineNumber", 3}, {"isLua", true}, {"showLine", true}}));
    rt::callValue(quorvex::rune::Rune::error(), rt::Value("plain"), pos({{"fileName", "b.hx"}, {"showLine", false}}));
    // The log recycles its lines, so its members are in no particular order.
    std::vector<std::pair<std::string, uint32_t>> lines;
    // Lines that are no longer alive stay in the group, so they are skipped.
    for (const rt::Value& member : state->luaDebugGroup->members->items)
        if (const auto* line = member.as<DebugLuaText>(); line->alive)
            lines.emplace_back(line->text, static_cast<uint32_t>(line->color) & 0xFFFFFF);
    for (const auto& expected : std::vector<std::pair<std::string, uint32_t>>{
             {"ERROR: (onUpdate) - mods/scripts/bad.hx:2: Unknown variable: missing", 0xFF0000u},
             {"WARNING: (onCreate) - stage:12: bad value", 0xFFFF00u},
             {"FATAL: a.lua:HScript: boom", 0xBB0000u},
             {"ERROR: b.hx: plain", 0xFF0000u}})
        EXPECT_NE(std::find(lines.begin(), lines.end(), expected), lines.end()) << expected.first;
}

// A script's message of a mebibyte shows as its first thousand characters on the script log, so
// the call that reported it answers at once instead of after painting every character.
TEST_F(PlayStateScripts, AHugeMessageShowsCutOnTheScriptLog) {
    const struct {
        const char* call;
        const char* start;  // of the log line
    } calls[] = {
        {"local s = string.rep('a', 1048576) getModSetting(s, s, s)", "getModSetting: mods/aaa"},
        {"runZuboCode(string.rep('a', 1048576))", "ERROR: "},
    };
    for (const auto& c : calls) {
        SCOPED_TRACE(c.call);
        // Clears the previous case's script, so the one log line expected below can come only from
        // this call.
        std::filesystem::remove_all("mods/scripts");
        write("mods/scripts/huge.lua", std::string("function onCreatePost() ") + c.call + " end");
        chart({""}, 6000);
        const auto state = play();
        std::vector<std::string> lines;
        for (const rt::Value& member : state->luaDebugGroup->members->items)
            if (const auto* line = member.as<DebugLuaText>(); line && line->alive) lines.push_back(line->text);
        ASSERT_EQ(lines.size(), 1u);
        // Searching backwards from position 0 can match only at the start, which makes this a
        // prefix test.
        EXPECT_EQ(lines[0].rfind(c.start, 0), 0u) << lines[0].substr(0, 80);
        // 1000 characters of the message plus the three dots. The last six, from index 997, are
        // thus three letters of the message and the dots.
        EXPECT_EQ(lines[0].size(), 1003u);
        EXPECT_EQ(lines[0].substr(997), "aaa...");
        enter(rt::make<OrbState>());
    }
}

// A name from the chart never leads a script path out of its folder.
TEST_F(PlayStateScripts, ChartNamesWithFolderStepsLoadNoScript) {
    folder("mods/heard");
    // From a folder directly under "mods", the stage name "../x" would lead to this file, so a
    // followed path would show up as a loaded script and a marker.
    luaScript("mods/x.lua");
    chart({""}, 6000, R"("stage":"../x",)");
    const auto state = play();
    EXPECT_EQ(state->luaArray->length(), 0);
    EXPECT_FALSE(heard("lua-onCreate"));
    // Spaces are allowed in a plain name; either kind of slash, or ".." by itself, is refused.
    for (const auto& [name, plain] : std::initializer_list<std::pair<const char*, bool>>{
             {"stage", true}, {"my stage", true}, {"../x", false}, {"..", false}, {"a/b", false}, {"a\\b", false}})
        EXPECT_EQ(PlayState::isPlainScriptName(name), plain) << name;
}

// A script may take the song's music out of `OrbG.sound.music` and keep it playing: when it ends
// after the song is left, its end callback finds the state gone and does nothing.
TEST_F(PlayStateScripts, MusicKeptByAScriptEndsHarmlesslyAfterTheSongIsLeft) {
    // Clearing sound.music detaches the track from the game, and adding it to sound.list gives it
    // another holder.
    write("mods/scripts/keep.hx", "function onSongStart() {\n"
                                  "    var music = OrbG.sound.music;\n"
                                  "    OrbG.sound.music = null;\n"
                                  "    OrbG.sound.list.add(music);\n"
                                  "}\n");
    // Shorter than the 6000 used by the other tests, so that the music can run out within the
    // steps allowed below.
    chart({""}, 2000);
    // Declared outside the block so the sound outlives `state`. The block ends the test's own hold
    // on the play state, without which the end callback would still find it alive.
    rt::Ref<OrbSound> kept;
    {
        const auto state = play();
        stepUntil([&] { return !state->startingSong; }, 600);
        ASSERT_FALSE(state->startingSong);
        ASSERT_FALSE(OrbG::sound->music);
        // The script has just added the music to the list, so it is the last member.
        kept = OrbG::sound->list->members->items.back().as<OrbSound>();
        ASSERT_TRUE(kept && kept->get_playing());
    }
    const auto other = rt::make<OrbState>();
    enter(other);
    stepUntil([&] { return !kept->get_playing(); }, 300);
    EXPECT_FALSE(kept->get_playing()) << "the music ran to its end";
    // An end callback that still acted for the song could have switched states; the one entered by
    // hand must still be current.
    EXPECT_EQ(OrbG::get_state().get(), other.get());
}

}  // namespace
