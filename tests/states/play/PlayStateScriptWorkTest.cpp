// The time rule over the game's work that song scripts set going, in both languages: sprites they
// made, whose update takes the game's time, and a text they change at every frame, whose picture
// takes it to rebuild. A script holding the frames so is stopped, and so is the game's work on
// what it made. A game slow on its own stops no script, whether one is loaded or none.
#include <gtest/gtest.h>

#include <iostream>
#include <sstream>

#include "../../BudgetClock.h"
#include "PlayStateSong.h"
#include "orb/OrbSprite.h"
#include "orb/system/frontEnds/SignalFrontEnd.h"
#include "orb/text/OrbText.h"
#include "runtime/ClassInfo.h"
#include "runtime/Function.h"
#include "runtime/Reflect.h"

namespace {

// The test's clock, that the game's slow work moves on.
BudgetClock* workClock = nullptr;

// A sprite whose update takes 30 ms of the clock.
class SlowSprite : public OrbSprite {
    RT_CLASS(SlowSprite);

public:
    static inline int32_t updates = 0;
    void update(double elapsed) override {
        ++updates;
        if (workClock) workClock->advance(30);
        OrbSprite::update(elapsed);
    }
};

// A text whose picture takes 90 ms of the clock to rebuild.
class SlowText : public OrbText {
    RT_CLASS(SlowText);

public:
    static inline int32_t rebuilds = 0;
    void draw() override {
        if (_regen) {
            ++rebuilds;
            if (workClock) workClock->advance(90);
        }
        OrbText::draw();
    }
};

// Counts the calls of a light script.
struct Tally : rt::Object {
    RT_CLASS(Tally);

public:
    static inline int32_t calls = 0;
    static void count() { ++calls; }
};

}  // namespace

RT_REFLECT(SlowSprite, "test.SlowSprite", OrbSprite) { r.construct([](rt::Args) { return rt::make<SlowSprite>(); }); }
RT_REFLECT(SlowText, "test.SlowText", OrbText) { r.construct([](rt::Args) { return rt::make<SlowText>(); }); }
RT_REFLECT(Tally, "test.Tally", rt::Object) { r.staticMethod("count", &Tally::count); }

namespace {

struct Work {
    const char* name;
    // The script file under "mods/scripts/" and its text; none for a song without scripts.
    const char* file;
    const char* text;
    // The most pieces of slow work the song may see: a stop after the rule's 8 s of slow frames
    // and some, where the song alone would run some 240 frames of it.
    int32_t mostWork;
    // Whether the game itself takes 95 ms a frame.
    bool slowGame;
    // A piece of the log line that says the script stopped; null for none.
    const char* stopped;

    friend void PrintTo(const Work& row, std::ostream* out) { *out << row.name; }
};

class PlayStateScriptWork : public PlayStateSong, public testing::WithParamInterface<Work> {};

constexpr const char* kStoppedForWork = " of it the game's work on what it made";

const Work kWork[] = {
    {"HScriptSpritesItMade", "a.hx", "function onCreatePost() { for (i in 0...3) game.add(new test.SlowSprite()); }", 330, false,
     "a.hx stopped: the game ran below a playable rate for "},
    {"LuaSpritesItMade", "a.lua",
     "function onCreatePost() for i = 1, 3 do createInstance('slow' .. i, 'test.SlowSprite', {}) addInstance('slow' .. i) end end", 330,
     false, "a.lua stopped: the game ran below a playable rate for "},
    {"HScriptTextItRebuilds", "a.hx",
     "var t;\nvar n = 0;\nfunction onCreatePost() { t = new test.SlowText(); game.add(t); }\n"
     "function onUpdate(e) { t.text = 'frame ' + (n++); }",
     110, false, "a.hx stopped: the game ran below a playable rate for "},
    {"LuaTextItRebuilds", "a.lua",
     "n = 0\nfunction onCreatePost() createInstance('t', 'test.SlowText', {}) addInstance('t') end\n"
     "function onUpdate(e) n = n + 1 setProperty('t.text', 'frame ' .. n) end",
     110, false, "a.lua stopped: the game ran below a playable rate for "},
    // Ten frames a second of the game's own.
    {"ASlowGameWithoutScripts", nullptr, nullptr, 0, true, nullptr},
    {"ASlowGameWithALightHScript", "a.hx", "import test.Tally;\nfunction onUpdate(e) { Tally.count(); }", 0, true, nullptr},
    {"ASlowGameWithALightLuaScript", "a.lua", "function onUpdate(e) callMethodFromClass('test.Tally', 'count', {}) end", 0, true,
     nullptr},
};

TEST_P(PlayStateScriptWork, TheScriptHoldingTheFramesStopsWithWhatItMade) {
    const Work& w = GetParam();
    if (w.file) write(std::string("mods/scripts/") + w.file, w.text);
    chart({"[500,0,0],[900,1,0]", "[2500,0,0],[2900,3,0]"}, 4000);
    BudgetClock clock(1);
    workClock = &clock;
    SlowSprite::updates = SlowText::rebuilds = Tally::calls = 0;
    std::stringstream console;
    struct Reset {
        std::streambuf* previous;
        ~Reset() {
            workClock = nullptr;
            std::cout.rdbuf(previous);
        }
    } reset{std::cout.rdbuf(console.rdbuf())};
    const rt::Value slowFrame = rt::Value(rt::makeFunction("slowFrame", 0, [&](std::span<const rt::Value>) {
        clock.advance(95);
        return rt::Value();
    }));
    if (w.slowGame) OrbG::signals->preUpdate->add(slowFrame);
    const auto state = play();
    PlayState::instance->cpuControlled = true;
    bool left = false;
    EXPECT_NO_THROW(left = playUntilSongSelection(10));
    EXPECT_TRUE(left) << "the song ran to its end";
    OrbG::signals->preUpdate->remove(slowFrame);
    const std::string said = console.str();
    if (!w.stopped) {
        EXPECT_EQ(said.find(" stopped: "), std::string::npos) << said;
        if (w.file) EXPECT_GE(Tally::calls, 200) << "the light script ran to the song's end";
        return;
    }
    EXPECT_GE(SlowSprite::updates + SlowText::rebuilds, 1);
    EXPECT_LE(SlowSprite::updates + SlowText::rebuilds, w.mostWork) << "the game's work on what the script made stopped with it";
    EXPECT_NE(said.find(w.stopped), std::string::npos) << said;
    EXPECT_NE(said.find(kStoppedForWork), std::string::npos) << said;
    EXPECT_EQ(said.find(" stopped: "), said.rfind(" stopped: ")) << said;
}

INSTANTIATE_TEST_SUITE_P(Scripts, PlayStateScriptWork, testing::ValuesIn(kWork),
                         [](const testing::TestParamInfo<Work>& info) { return std::string(info.param.name); });

}  // namespace
