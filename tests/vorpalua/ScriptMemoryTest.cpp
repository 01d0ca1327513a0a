// The memory bound of all scripts (rt::ScriptMemory) over Lua states and what scripts make through
// the game: a call that would take the scripts past it ends with the script error, and the game
// goes on (the next call works).
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <thread>

#include "../MemoryLimit.h"
#include "LuaHost.h"
#include "platform/media/SoundMixer.h"
#include "runtime/ScriptStarts.h"
#include "orb/OrbSprite.h"
#include "orb/text/OrbText.h"
#include "quorvex/hscript/Interp.h"
#include "quorvex/hscript/Parser.h"
#include "quorvex/hscript/Printer.h"

namespace {

constexpr size_t kLimitMb = 32;

// A WAV file of `seconds` of stereo silence at 44.1 kHz, 16 bits.
void writeSilence(const std::string& path, uint32_t seconds) {
    const uint32_t data = seconds * 44100 * 4;
    std::ofstream out(path, std::ios::binary);
    const auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    const auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out << "RIFF";
    u32(36 + data);
    out << "WAVEfmt ";
    u32(16), u16(1), u16(2), u32(44100), u32(44100 * 4), u16(4), u16(16);
    out << "data";
    u32(data);
    out << std::string(data, '\0');
}
const std::string kRefused = "Script ran out of memory (more than 32 MB)";

class ScriptMemoryTest : public LuaGame {
protected:
    // The error of a call of `hook` in the log, or "" when it ran to its end.
    std::string errorOf(GroobaLua& script, const char* hook) {
        host->debugLines.clear();
        script.call(hook);
        const std::vector<std::string> lines = logged();
        return lines.empty() ? "" : lines.back();
    }
    // Whether a log line is the refusal of a call of `hook`, raised by Lua or by a game function.
    static bool refusedIn(const std::string& line, const char* hook) {
        return line.rfind(std::string("ERROR (") + hook + "): ", 0) == 0 && line.find(kRefused) != std::string::npos;
    }

    // What an HScript run raised, "" when it ran to its end.
    static std::string hscriptError(const std::string& code) {
        auto parser = rt::make<quorvex::hscript::Parser>();
        parser->allowTypes = true;
        const auto in = rt::make<quorvex::hscript::Interp>();
        try {
            in->execute(parser->parseString(code).get());
        } catch (const rt::Error& e) {
            if (const auto* err = e.value().as<quorvex::hscript::Error>())
                return quorvex::hscript::Printer::errorToString(err, false);
            return e.value().toString();
        }
        return "";
    }
};

// Eight scripts that each keep a share of the bound: those past it are refused, whichever script
// it is; once the others let go, the last one's call works.
TEST_F(ScriptMemoryTest, ManyScriptsTogetherAreBoundedAsOne) {
    const MemoryLimit limit(kLimitMb);
    std::vector<rt::Ref<GroobaLua>> scripts;
    for (int i = 0; i < 8; ++i)
        scripts.push_back(source("luaDebugMode = true\n"
                                 "function keep() kept = string.rep('x', 6 * 1024 * 1024) end\n"
                                 "function drop() kept = nil collectgarbage() end"));
    int refused = 0;
    for (const auto& script : scripts) {
        const std::string error = errorOf(*script, "keep");
        if (error.empty()) continue;
        EXPECT_TRUE(refusedIn(error, "keep")) << error;
        ++refused;
    }
    EXPECT_GE(refused, 3);
    EXPECT_LE(rt::ScriptMemory::held(), rt::ScriptMemory::limit.load());
    for (size_t i = 0; i + 1 < scripts.size(); ++i) scripts[i]->call("drop");
    EXPECT_EQ(errorOf(*scripts.back(), "keep"), "");
}

// A script that starts copies of itself, each keeping a share: the copies stop at the bound, the
// game goes on.
TEST_F(ScriptMemoryTest, AScriptStartingCopiesOfItselfIsBounded) {
    const MemoryLimit limit(kLimitMb);
    write("mods/scripts/copy.lua",
          "luaDebugMode = true\n"
          "kept = string.rep('x', 2 * 1024 * 1024)\n"
          "addLuaScript('scripts/copy', true)\n");
    const auto first = file("mods/scripts/starter.lua", "luaDebugMode = true\n"
                                                        "function start() addLuaScript('scripts/copy', true) end");
    first->call("start");
    EXPECT_LT(host->luaArray->length(), 20);
    EXPECT_LE(rt::ScriptMemory::held(), rt::ScriptMemory::limit.load());
    // The copy refused its start says so on the console.
    EXPECT_TRUE(std::any_of(traces.begin(), traces.end(),
                            [](const std::string& line) { return line.find(kRefused) != std::string::npos; }))
        << testing::PrintToString(traces);
    host->stopScripts();
    const auto next = source("function sum() local s = 0 for i = 1, 1000 do s = s + i end return s end");
    EXPECT_EQ(next->call("sum"), rt::Value(500500.0));
}

// Bitmaps and texts a script asks for by its sizes: refused past the bound before they are made.
TEST_F(ScriptMemoryTest, BitmapsAndTextsOfAScriptsSizeAreRefused) {
    const MemoryLimit limit(kLimitMb);
    const auto box = rt::make<OrbSprite>();
    state->variables->set("box", rt::Value(box));
    const auto script = source("luaDebugMode = true\n"
                               "function graphic() makeGraphic('box', 10000, 10000, 'FFFFFF') end\n"
                               "function text() makeLuaText('t', string.rep('a\\n', 2000), 16384, 0, 0) end\n"
                               "function small() makeGraphic('box', 100, 100, 'FFFFFF') return 1 end");
    for (const char* hook : {"graphic", "text"}) {
        const std::string error = errorOf(*script, hook);
        EXPECT_TRUE(refusedIn(error, hook)) << error;
    }
    EXPECT_EQ(script->call("small"), rt::Value(1.0));
    EXPECT_EQ(box->frameWidth, 100);

    for (const char* code : {"new orb.OrbSprite().makeGraphic(10000, 10000);",
                             "var t = new orb.text.OrbText(0, 0, 16384, 'a', 16); var s = 'a\\n'; for (i in 0...11) s += s; t.text = s;",
                             "new orb.text.OrbText(0, 0, 16384, 'a', 16).size = 100000;"})
        EXPECT_EQ(hscriptError(code), kRefused) << code;
    EXPECT_EQ(hscriptError("new orb.OrbSprite().makeGraphic(100, 100);"), "");
}


// What a script sets going is charged to it wherever and whenever it is built: the texts game
// objects keep in their own fields, written by name or through a method, the documents the XML
// library builds, values copied into a Lua state by another script's call, and sounds its loads
// decode on the loader's threads. Past the bound the work is refused as the script's error, and
// the scripts' memory stays within it.
TEST_F(ScriptMemoryTest, WhatAScriptSetsGoingIsChargedWhereverItIsBuilt) {
    const MemoryLimit limit(kLimitMb);
    const std::string megabyte = "var s = 'x'; for (i in 0...20) s += s; var kept = [];";
    for (const std::string& code :
         {megabyte + "for (i in 0...100) { var p = new orb.util.LabelValuePair(); p.label = s; kept.push(p); }",
          megabyte + "for (i in 0...100) kept.push(new orb.util.LabelValuePair().create(s, 0));",
          std::string("import Xml; var b = '<b/>'; for (i in 0...16) b += b; var kept = []; for (i in 0...200) kept.push(Xml.parse('<a>' + b + '</a>'));")})
        EXPECT_EQ(hscriptError(code), kRefused) << code;
    EXPECT_LE(rt::ScriptMemory::held(), rt::ScriptMemory::limit.load());

    // Twenty sounds of 3.5 MB decoded, loaded as streams.
    writeSilence("long.wav", 20);
    const auto script = source("luaDebugMode = true\n"
                               "function fields() local s = string.rep('x', 1024 * 1024) for i = 1, 100 do\n"
                               "  createInstance('p' .. i, 'orb.util.LabelValuePair', {}) setProperty('p' .. i .. '.label', s) end end\n"
                               "function copies() runZuboCode(\"var s = 'x'; for (i in 0...20) s += s; "
                               "for (i in 0...100) parentLua.set('k' + i, s + i);\") end\n"
                               "function sounds() for i = 1, 20 do createInstance('snd' .. i, 'orb.sound.OrbSound', {})\n"
                               "  callMethod('snd' .. i .. '.loadStream', {'long.wav'}) end end");
    for (const char* hook : {"fields", "copies"}) {
        errorOf(*script, hook);
        const std::vector<std::string> lines = logged();
        EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& l) { return l.find(kRefused) != std::string::npos; }))
            << hook << ": " << testing::PrintToString(lines);
        EXPECT_LE(rt::ScriptMemory::held(), rt::ScriptMemory::limit.load()) << hook;
        script->call("collectgarbage");
    }
    host->debugLines.clear();
    script->call("sounds");
    // The loader's threads work at the machine's pace: frames until the refusal comes back.
    const auto refused = [&] {
        const std::vector<std::string> lines = logged();
        return std::any_of(lines.begin(), lines.end(), [](const std::string& l) { return l.find(kRefused) != std::string::npos; });
    };
    for (int frame = 0; frame < 4000 && !refused(); ++frame) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        platform::SoundMixer::update();
    }
    EXPECT_TRUE(refused()) << testing::PrintToString(logged());
    // The loads still decoding end (before the next test counts the scripts' threads too): what
    // they hold then is within the bound.
    for (int64_t i = 0; i < 50'000'000 && rt::ScriptStarts::threads.live() > 0; ++i) std::this_thread::yield();
    EXPECT_LE(rt::ScriptMemory::held(), rt::ScriptMemory::limit.load());
}

// Garbage one live script left (a list in a cycle in HScript, a dropped table in Lua) is freed
// before another script is refused for the room it takes: the other script's list fits once it
// is, and not beside it.
TEST_F(ScriptMemoryTest, OneScriptsGarbageDoesNotGetAnotherRefused) {
    const size_t before = rt::ScriptMemory::held();
    const MemoryLimit limit((before >> 20) + kLimitMb);
    const auto hscriptLitters = [] {
        auto parser = rt::make<quorvex::hscript::Parser>();
        auto in = rt::make<quorvex::hscript::Interp>();
        in->execute(parser->parseString("var a = []; for (i in 0...1000000) a.push(i); a.push(a); a = null;").get());
        return rt::Ref<rt::Object>(in);
    };
    const auto luaLitters = [&] {
        auto script = source("function litter() local t = {} for i = 1, 2000000 do t[i] = i end end");
        script->call("litter");
        return rt::Ref<rt::Object>(script);
    };
    const std::pair<const char*, std::function<rt::Ref<rt::Object>()>> litterers[] = {{"hscript", hscriptLitters},
                                                                                      {"lua", luaLitters}};
    for (const auto& [language, litters] : litterers) {
        SCOPED_TRACE(language);
        const rt::Ref<rt::Object> litterer = litters();
        ASSERT_GE(rt::ScriptMemory::held(), before + (12 << 20)) << "the garbage is still held";
        EXPECT_EQ(hscriptError("var b = []; for (i in 0...1000000) b.push(i);"), "");
        EXPECT_LE(rt::ScriptMemory::held(), rt::ScriptMemory::limit.load());
    }
}

// Names a script makes up (the fields and paths it asks the game for) are kept for the life of the
// game, so they count against the bound for good: a script making them without end is refused in
// either language instead of growing the game's memory. The bound is set above what names kept
// before already hold.
struct MadeUpNames {
    const char* language;
    const char* code;
};

class NamesAScriptMakesUp : public ScriptMemoryTest, public testing::WithParamInterface<MadeUpNames> {};

TEST_P(NamesAScriptMakesUp, CountAgainstTheBoundForGood) {
    const size_t before = rt::ScriptMemory::held();
    const MemoryLimit limit((before >> 20) + kLimitMb);
    const std::string refused = rt::ScriptMemory::message();
    std::string error;
    if (std::string(GetParam().language) == "lua") {
        const auto script = source(std::string("luaDebugMode = true\nfunction names() ") + GetParam().code + " end");
        error = errorOf(*script, "names");
        EXPECT_EQ(error.rfind("ERROR (names): ", 0), 0u) << error;
    } else {
        error = hscriptError(GetParam().code);
    }
    EXPECT_NE(error.find(refused), std::string::npos) << error;
    EXPECT_GT(rt::ScriptMemory::held(), before + (kLimitMb << 20) / 2);
}

INSTANTIATE_TEST_SUITE_P(
    Languages, NamesAScriptMakesUp,
    testing::Values(MadeUpNames{"lua", "local k = string.rep('k', 200) for i = 1, 400000 do getProperty(k .. i) end"},
                    MadeUpNames{"hscript", "var i = new quorvex.hscript.Interp(); var o = {}; var k = ''; "
                                           "for (n in 0...200) k += 'k'; for (n in 0...400000) i.get(o, k + n);"}),
    [](const testing::TestParamInfo<MadeUpNames>& info) { return std::string(info.param.language); });
}  // namespace
