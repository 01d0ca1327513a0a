// The game's time charged by cause, over every kind of object the game updates or draws, each of
// the test's own class whose work takes a given time of the budget's clock (WorkedKinds.h). One the
// game made and a song script drives at every frame (a field it writes, in either language) holds
// the song: the script is stopped by the slow-frame rule within the rule's window, named, with the
// game's work said as its cause; the same object a script only reads is the game's, and stops no
// script. A thousand a script made, each a little slow, hold the song too: the script is stopped,
// and the game works on them no more.
#include <gtest/gtest.h>

#include <iostream>
#include <sstream>
#include <string>

#include "PlayStateSong.h"
#include "WorkedKinds.h"
#include "runtime/ClassInfo.h"

namespace {

struct Kind {
    const char* name;
    // The test's class, by name.
    const char* slowClass;
    // How many a script makes; each takes the frame's 90 ms over that many.
    int32_t made;
    // A change of the object that the game's work on it follows, by the script (of `o` and of
    // `test.cause.Driven.target`): a write of `active` unless a text, whose picture is rebuilt.
    const char* hscriptDrive = "o.active = true;";
    const char* luaDrive = "setPropertyFromClass('test.cause.Driven', 'target.active', true)";
    // Drawn by the stage, as the window draws it after the game's update.
    bool drawnByTheStage = false;
};

const Kind kKinds[] = {
    {"Sprite", "test.cause.SlowSprite", 1000},
    {"Text", "test.cause.SlowText", 200, "o.text = 'frame ' + n;",
     "setPropertyFromClass('test.cause.Driven', 'target.text', 'frame ' .. n)"},
    {"Trail", "test.cause.SlowTrail", 100},
    {"Camera", "test.cause.SlowCamera", 50},
    {"Tilemap", "test.cause.SlowTilemap", 1000},
    {"Atlas", "test.cause.SlowAtlas", 300},
    {"Group", "test.cause.SlowGroup", 1000},
    {"Object", "test.cause.SlowObject", 1000},
    {"Sound", "test.cause.SlowSound", 200},
    {"Plugin", "test.cause.SlowPlugin", 1000},
    {"Tween", "test.cause.SlowTween", 1000},
    {"Timer", "test.cause.SlowTimer", 1000},
    {"StageChild", "test.cause.SlowStageChild", 1000, "o.visible = true;",
     "setPropertyFromClass('test.cause.Driven', 'target.visible', true)", true},
};

constexpr double kFrameLoadMs = 90;

// How one row's script drives its object.
enum class Way { HScriptDrives, LuaDrives, HScriptReads, HScriptMakesThousands };

struct Row {
    const Kind* kind;
    Way way;
};

std::string nameOf(const Row& row) {
    const char* ways[] = {"DrivenByHScript", "DrivenByLua", "ReadByHScript", "MadeInThousandsByHScript"};
    return std::string(row.kind->name) + ways[int(row.way)];
}

std::vector<Row> rows() {
    std::vector<Row> all;
    for (const Kind& kind : kKinds)
        for (Way way : {Way::HScriptDrives, Way::LuaDrives, Way::HScriptReads, Way::HScriptMakesThousands}) all.push_back({&kind, way});
    return all;
}

class PlayStateWorkByCause : public PlayStateSong, public testing::WithParamInterface<Row> {
protected:
    // The song script of the row.
    static std::pair<std::string, std::string> script(const Row& row) {
        const Kind& k = *row.kind;
        const std::string made = std::to_string(kFrameLoadMs / k.made);
        switch (row.way) {
            case Way::HScriptDrives:
                return {"a.hx", "import test.cause.Driven;\nvar n = 0;\nfunction onUpdate(e) { var o = Driven.target; if (o == null) return; n++; " +
                                    std::string(k.hscriptDrive) + " }"};
            case Way::LuaDrives:
                return {"a.lua", "n = 0\nfunction onUpdate(e) n = n + 1 " + std::string(k.luaDrive) + " end"};
            case Way::HScriptReads:
                return {"a.hx", "import test.cause.Driven;\nvar seen = 0;\nfunction onUpdate(e) { if (Driven.target != null && Driven.target.active) seen++; }"};
            case Way::HScriptMakesThousands:
                return {"a.hx", "var made = false;\nfunction onUpdate(e) { if (made) return; made = true; for (i in 0..." +
                                    std::to_string(k.made) + ") { var o = new " + k.slowClass + "(); o.load = " + made + "; o.join(); } }"};
        }
        return {};
    }
};

TEST_P(PlayStateWorkByCause, TheScriptCausingTheWorkIsStoppedAndNamed) {
    const Row& row = GetParam();
    const auto [file, text] = script(row);
    write("mods/scripts/" + file, text);
    chart({"[500,0,0],[900,1,0]", "[2500,0,0],[2900,3,0]"}, 4000);
    BudgetClock clock(1);
    worked::clock = &clock;
    worked::works = 0;
    std::stringstream console;
    struct Reset {
        std::streambuf* previous;
        ~Reset() {
            worked::clock = nullptr;
            worked::target = rt::Value();
            std::cout.rdbuf(previous);
        }
    } reset{std::cout.rdbuf(console.rdbuf())};
    drawsTheStage = row.kind->drawnByTheStage;
    const auto state = play();
    PlayState::instance->cpuControlled = true;
    if (row.way != Way::HScriptMakesThousands) {
        // Made by the game, outside any script's call.
        const rt::Value made = rt::ClassInfo::byName(row.kind->slowClass)->construct({});
        rt::setProperty(made, "load", rt::Value(kFrameLoadMs));
        rt::callMethod(made, rt::Name("join"), {});
        worked::target = made;
    }
    bool left = false;
    EXPECT_NO_THROW(left = playUntilSongSelection(10));
    EXPECT_TRUE(left) << "the song ran to its end";
    const std::string said = console.str();
    if (row.way == Way::HScriptReads) {
        EXPECT_EQ(said.find(" stopped: "), std::string::npos) << said;
        return;
    }
    const std::string stopped = file + " stopped: the game ran below a playable rate for ";
    EXPECT_NE(said.find(stopped), std::string::npos) << said;
    EXPECT_NE(said.find(" of it the game's work on what it made or changed"), std::string::npos) << said;
    EXPECT_EQ(said.find(" stopped: "), said.rfind(" stopped: ")) << said;
    // The rule's 8 s of slow frames, at 90 ms and some a frame, and a few frames more.
    if (row.way == Way::HScriptMakesThousands) EXPECT_LE(worked::works, 130 * int64_t(row.kind->made)) << "the game's work on them stopped";
}

// Two thousand of the game's field tweens a script started in one call, each step entering the
// script too briefly to take much of the clock's time within it: the time around each step is the
// script's all the same.
using PlayStateScriptTweens = PlayStateSong;

TEST_F(PlayStateScriptTweens, TheTimeAroundTheStepsOfThousandsIsTheScripts) {
    write("mods/scripts/a.hx",
          "import test.cause.Driven;\nvar made = false;\nfunction onUpdate(e) { if (!made) Driven.startTweens(2000); made = true; }");
    chart({"[500,0,0],[900,1,0]", "[2500,0,0],[2900,3,0]"}, 4000);
    // Each reading of the clock takes a millisecond, inside a step's call and around it alike.
    BudgetClock clock(1);
    std::stringstream console;
    struct Reset {
        std::streambuf* previous;
        ~Reset() { std::cout.rdbuf(previous); }
    } reset{std::cout.rdbuf(console.rdbuf())};
    play();
    PlayState::instance->cpuControlled = true;
    bool left = false;
    EXPECT_NO_THROW(left = playUntilSongSelection(10));
    EXPECT_TRUE(left) << "the song ran to its end";
    const std::string said = console.str();
    EXPECT_NE(said.find("a.hx stopped: the game ran below a playable rate for "), std::string::npos) << said;
    EXPECT_NE(said.find(" of it the game's work on what it made or changed"), std::string::npos) << said;
}

INSTANTIATE_TEST_SUITE_P(Kinds, PlayStateWorkByCause, testing::ValuesIn(rows()),
                         [](const testing::TestParamInfo<Row>& info) { return nameOf(info.param); });

}  // namespace
