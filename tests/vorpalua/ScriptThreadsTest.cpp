// What a script sets running on threads other than its pools (a sound's load from a file, a sound's
// download, a file dialog, the opener of a URL) counts against the scripts' bound on threads, is charged to the
// scripts' memory, and ends with the script: none of its callbacks runs afterwards, and the game
// goes on.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "../MemoryLimit.h"
#include "../platform/sound/Tone.h"
#include "../runtime/LoopbackHttpServer.h"
#include "LuaHost.h"
#include "backend/MusicBeatState.h"
#include "platform/app/MainThreadQueue.h"
#include "platform/media/Sound.h"
#include "platform/media/SoundMixer.h"
#include "platform/ui/FileDialog.h"
#include "quorvex/rune/Rune.h"
#include "quorvex/rune/RuneConfig.h"
#include "runtime/Function.h"
#include "runtime/ScriptMemory.h"
#include "runtime/ScriptStarts.h"
#include "vorpalua/llua/Lua_helper.h"

namespace {

using quorvex::rune::Rune;
using quorvex::rune::RuneConfig;

// A WAV file's bytes: `seconds` of stereo silence at 44.1 kHz, 16 bits.
std::string silence(uint32_t seconds) {
    const uint32_t data = seconds * 44100 * 4;
    std::string out;
    const auto u32 = [&](uint32_t v) { out.append(reinterpret_cast<const char*>(&v), 4); };
    const auto u16 = [&](uint16_t v) { out.append(reinterpret_cast<const char*>(&v), 2); };
    out += "RIFF";
    u32(36 + data);
    out += "WAVEfmt ";
    u32(16), u16(1), u16(2), u32(44100), u32(44100 * 4), u16(4), u16(16);
    out += "data";
    u32(data);
    out.append(data, '\0');
    return out;
}

const std::string kTooMany = "Scripts started too many threads";

class ScriptThreadsTest : public LuaGame {
protected:
    void SetUp() override {
        LuaGame::SetUp();
        Rune::destroyAll();
        soundFile = std::filesystem::current_path() / "short.wav";
        programs = std::filesystem::current_path() / "programs";
        // Hours at its pace: it ends only as it is cancelled.
        server.serve("/slow.wav", LoopbackHttpServer::Route(silence(2)).inPieces(64, 50));
        server.serve("/large.wav", LoopbackHttpServer::Route(silence(60)));
        std::ofstream(soundFile, std::ios::binary) << silence(1);
        // The dialogs find no portal and a zenity that stays open until it is closed.
        std::filesystem::create_directories(programs);
        std::filesystem::remove(programs / "release");
        std::ofstream(programs / "zenity") << "#!/bin/sh\nexec /bin/sleep 600\n";
        // The URL opener stays until the test lets it go: its thread waits for it.
        std::ofstream(programs / "xdg-open") << "#!/bin/sh\nwhile [ ! -e '" << (programs / "release").string()
                                             << "' ]; do /bin/sleep 0.01; done\n";
        for (const char* program : {"zenity", "xdg-open"})
            std::filesystem::permissions(programs / program, std::filesystem::perms::owner_all);
        for (const char* name : {"PATH", "DISPLAY", "GROOBA_NO_FILE_PORTAL"})
            saved.emplace_back(name, std::getenv(name) ? std::optional<std::string>(std::getenv(name)) : std::nullopt);
        setenv("PATH", programs.c_str(), 1);
        setenv("DISPLAY", ":0", 1);
        setenv("GROOBA_NO_FILE_PORTAL", "1", 1);
    }
    void TearDown() override {
        // Openers a failed case left waiting go too.
        std::ofstream(programs / "release") << "x";
        Rune::destroyAll();
        platform::FileDialog::closeAll();
        for (const auto& [name, value] : saved)
            value ? setenv(name.c_str(), value->c_str(), 1) : unsetenv(name.c_str());
        rt::ScriptStarts::threads.limit = kThreads;
        LuaGame::TearDown();
    }

    // The frames' turns until what scripts started has ended, `release` letting go of what waits
    // outside the game at each: the sounds' loads answered, the dialogs let go of. Each turn
    // looks at the work itself; the pause only paces the turns, and their count guards against
    // a hang (minutes).
    void untilTheThreadsEnd(const std::function<void()>& release = [] {}) {
        for (int turn = 0; turn < 300'000 && (rt::ScriptStarts::threads.live() > 0 || platform::FileDialog::anyOpen());
             ++turn) {
            release();
            platform::SoundMixer::update();
            platform::MainThreadQueue::drain();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // The loads' answers, given as their threads ended.
        platform::SoundMixer::update();
    }
    bool loggedHas(const std::string& text) const {
        const std::vector<std::string> lines = logged();
        return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(text) != std::string::npos; });
    }

    // A native function a script gives what the test is to hold: it keeps the last.
    rt::Value keeper() {
        return rt::Value(rt::makeFunction("keep", 1, [this](std::span<const rt::Value> a) {
            kept = a.empty() ? rt::Value() : a[0];
            return rt::Value();
        }));
    }

    // A native function scripts call as their callbacks run: it keeps what they were.
    rt::Value heardBy() {
        return rt::Value(rt::makeFunction("heard", 1, [this](std::span<const rt::Value> a) {
            heard.push_back(a.empty() ? std::string() : a[0].toString());
            return rt::Value();
        }));
    }

    // A script in `language` whose `go` runs `body` (which starts work `i` in the loop of `count`),
    // and what ends it.
    struct Started {
        std::function<void()> go;
        std::function<void()> end;
    };
    Started start(bool lua, const std::string& body, int count) {
        const std::string n = std::to_string(count);
        if (lua) {
            // The names it gives the game's variables are its own.
            const rt::Ref<GroobaLua> s = source("luaDebugMode = true\ntag = 'w" + std::to_string(++scripts) +
                                                "-'\nfunction go() for i = 1, " + n + " do " + body + " end end");
            llua::Lua_helper::add_callback(s->lua, "heard", heardBy());
            return {[s] { s->call("go"); }, [s] { s->stop(); }};
        }
        const rt::Ref<Rune> s = Rune::create("import orb.OrbG;\nvar kept = [];\nfunction go() for (i in 0..." + n + ") { " + body + " }",
                                             rt::Value(rt::make<RuneConfig>("threads", rt::Value(true))));
        s->set("heard", heardBy());
        s->set("keep", keeper());
        return {[s] { s->call("go"); }, [s] { s->destroy(); }};
    }

    // What a script's work is: in HScript (its callbacks calling `heard`) and in Lua, the work
    // numbered `i`; what lets work waiting outside the game end, if any; and the bound on threads
    // a loop of it meets. Work that ends at the machine's pace (a file's read) may end before the
    // next starts: it meets no room at all, and its running is not looked at.
    struct Kind {
        std::string what;
        std::string hscript;
        std::string lua;
        std::function<void()> release = [] {};
        int32_t bound = 8;
    };
    std::vector<Kind> kinds() const {
        const auto sound = [](const std::string& location, int32_t bound) {
            return Kind{location,
                        "var s = new openfl.media.Sound(); s.addEventListener('complete', function(e) heard('complete'));"
                        " s.addEventListener('ioError', function(e) heard('ioError')); s.load('" +
                            location + "'); kept.push(s);",
                        "createInstance(tag .. i, 'openfl.media.Sound', {}) callMethod(tag .. i .. '.load', {'" + location + "'})",
                        [] {}, bound};
        };
        return {
            sound(soundFile.string(), 0),
            sound(server.url("/slow.wav"), 8),
            {"a file dialog",
             "var d = new lime.ui.FileDialog(); d.onSelect = function(p) heard('select');"
             " d.onCancel = function() heard('cancel'); d.onError = function(e) heard('error'); d.browse(0); kept.push(d);",
             "createInstance(tag .. i, 'lime.ui.FileDialog', {}) callMethod(tag .. i .. '.browse', {0})"},
            {"the opener of a URL", "OrbG.openURL('https://example.invalid/' + i);",
             "callMethodFromClass('orb.OrbG', 'openURL', {'https://example.invalid/' .. i})",
             [this] {
                 if (!std::filesystem::exists(programs / "release")) std::ofstream(programs / "release") << "x";
             }},
        };
    }

    static constexpr int kThreads = 64;
    LoopbackHttpServer server;
    std::filesystem::path soundFile;
    // Where the dialogs find their zenity.
    std::filesystem::path programs;
    std::vector<std::pair<std::string, std::optional<std::string>>> saved;
    std::vector<std::string> heard;
    rt::Value kept;
    int scripts = 0;
};

// Started in a loop, the work past the bound on threads is refused with the script's error; the
// script ended with its work running, that work ends, none of its callbacks runs, and the next
// script's work starts.
TEST_F(ScriptThreadsTest, WorkOnThreadsIsBoundedAndEndsWithTheScript) {
    for (const Kind& kind : kinds())
        for (const bool lua : {false, true}) {
            SCOPED_TRACE(kind.what + (lua ? " from Lua" : " from HScript"));
            host->debugLines.clear();
            heard.clear();
            rt::ScriptStarts::threads.limit = kind.bound;
            const Started greedy = start(lua, lua ? kind.lua : kind.hscript, 40);
            greedy.go();
            EXPECT_TRUE(loggedHas(kTooMany)) << testing::PrintToString(logged());
            EXPECT_LE(rt::ScriptStarts::threads.live(), kind.bound);
            if (kind.bound > 0) EXPECT_GT(rt::ScriptStarts::threads.live(), 0);

            greedy.end();
            untilTheThreadsEnd(kind.release);
            std::filesystem::remove(programs / "release");
            EXPECT_EQ(rt::ScriptStarts::threads.live(), 0);
            EXPECT_FALSE(platform::FileDialog::anyOpen());
            for (int frame = 0; frame < 3; ++frame) step();
            EXPECT_TRUE(heard.empty()) << testing::PrintToString(heard);

            host->debugLines.clear();
            rt::ScriptStarts::threads.limit = 8;
            const Started next = start(lua, lua ? kind.lua : kind.hscript, 1);
            next.go();
            EXPECT_FALSE(loggedHas(kTooMany)) << testing::PrintToString(logged());
            if (kind.bound > 0) EXPECT_GT(rt::ScriptStarts::threads.live(), 0);
            next.end();
            untilTheThreadsEnd(kind.release);
            std::filesystem::remove(programs / "release");
        }
}

// A download past the scripts' memory bound is refused with the bound's error on the script's
// log: what the download's thread takes is the script's.
TEST_F(ScriptThreadsTest, ADownloadPastTheMemoryBoundIsRefused) {
    const MemoryLimit limit((rt::ScriptMemory::held() >> 20) + 8);
    const std::string url = server.url("/large.wav");
    for (const bool lua : {false, true}) {
        SCOPED_TRACE(lua ? "Lua" : "HScript");
        host->debugLines.clear();
        heard.clear();
        const Started script =
            start(lua,
                  lua ? "createInstance(tag .. i, 'openfl.media.Sound', {}) callMethod(tag .. i .. '.load', {'" + url + "'})"
                      : "var s = new openfl.media.Sound(); s.addEventListener('ioError', function(e) heard('ioError'));"
                        " s.load('" + url + "'); kept.push(s);",
                  1);
        script.go();
        untilTheThreadsEnd();
        EXPECT_TRUE(loggedHas("Script ran out of memory")) << testing::PrintToString(logged());
        if (!lua) EXPECT_EQ(heard, std::vector<std::string>{"ioError"});
        EXPECT_LE(rt::ScriptMemory::held(), rt::ScriptMemory::limit.load());
        script.end();
    }
}

}  // namespace

// A sound's long decoding (a chained Ogg stream, which is decoded whole) under way as its script
// ends stops within a block: the script's share of the threads is back at once, the load answers
// with no sound once the decoder has let go of what it had decoded, and none of the script's
// callbacks runs.
TEST_F(ScriptThreadsTest, ASoundsDecodingStopsAsItsScriptEnds) {
    // Twenty minutes, in links of a second; decoded whole it takes the machine seconds.
    constexpr int kLinks = 1200;
    const platform::PcmData second = tone::sine(1, 22050, 1000);
    const std::vector<uint8_t> bytes = tone::chained(std::vector<std::vector<uint8_t>>(kLinks, tone::ogg(second)));
    const std::filesystem::path file = std::filesystem::current_path() / "long.ogg";
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    const size_t decoded = second.samples.size() * sizeof(int16_t) * kLinks;
    for (const bool lua : {false, true}) {
        SCOPED_TRACE(lua ? "Lua" : "HScript");
        heard.clear();
        kept = rt::Value();
        const size_t before = rt::ScriptMemory::held();
        const Started script =
            start(lua,
                  lua ? "createInstance(tag .. i, 'openfl.media.Sound', {}) callMethod(tag .. i .. '.load', {'" + file.string() + "'})"
                      : "var s = new openfl.media.Sound(); s.addEventListener('complete', function(e) heard('complete'));"
                        " s.addEventListener('ioError', function(e) heard('ioError')); s.load('" + file.string() + "'); keep(s);",
                  1);
        script.go();
        if (lua) kept = rt::deref(MusicBeatState::getVariables()).get("w" + std::to_string(scripts) + "-1");
        const rt::Ref<platform::Sound> sound(kept.as<platform::Sound>());
        ASSERT_TRUE(sound) << testing::PrintToString(logged());
        // What the test hears of the load: the game's own listener.
        std::vector<std::string> answered;
        for (const char* type : {"complete", "ioError"})
            sound->addEventListener(type, rt::makeFunction(type, 1, [&answered, type](std::span<const rt::Value>) {
                answered.emplace_back(type);
                return rt::Value();
            }));
        EXPECT_EQ(rt::ScriptStarts::threads.live(), 1);
        // The decoding is under way once it has taken room for the whole sound.
        const size_t room = before + decoded / 10 * 9;
        for (int turn = 0; turn < 300'000 && rt::ScriptMemory::held() < room; ++turn)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ASSERT_GE(rt::ScriptMemory::held(), room);

        script.end();
        EXPECT_EQ(rt::ScriptStarts::threads.live(), 0);
        // The load's answer comes with the frames once its work has ended; the pause only paces
        // the turns.
        for (int turn = 0; turn < 300'000 && answered.empty(); ++turn) {
            platform::SoundMixer::update();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        EXPECT_EQ(answered, std::vector<std::string>{"ioError"});
        EXPECT_EQ(sound->length(), 0.0);
        EXPECT_LT(rt::ScriptMemory::held(), before + (1 << 20));
        for (int frame = 0; frame < 3; ++frame) step();
        EXPECT_TRUE(heard.empty()) << testing::PrintToString(heard);
        kept = rt::Value();
    }
    std::filesystem::remove(file);
}
