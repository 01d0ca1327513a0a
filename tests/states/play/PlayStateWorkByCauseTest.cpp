// The game's time charged by cause, over every kind of object the game updates or draws (each
// class of the engine's that every game object, tween and timer derives from: sprites, texts,
// atlas sprites, sprite groups as a trail, groups, plain objects, tilemaps, cameras, sounds,
// plugins, tweens, timers), each of the test's own class whose update (a text's draw) takes a given
// time of the budget's clock. One
// the game made and a song script drives at every frame (a field it writes, in either language)
// holds the song: the script is stopped by the slow-frame rule within the rule's window, named,
// with the game's work said as its cause; the same object a script only reads is the game's, and
// stops no script. A thousand a script made, each a little slow, hold the song too: the script is
// stopped, and the game works on them no more.
#include <gtest/gtest.h>

#include <iostream>
#include <sstream>
#include <string>

#include "../../BudgetClock.h"
#include "PlayStateSong.h"
#include "orb/OrbCamera.h"
#include "orb/OrbObject.h"
#include "orb/sound/OrbSound.h"
#include "orb/system/frontEnds/PluginFrontEnd.h"
#include "orb/system/frontEnds/SoundFrontEnd.h"
#include "orb/addons/effects/OrbTrail.h"
#include "orb/system/frontEnds/CameraFrontEnd.h"
#include "orb/text/OrbText.h"
#include "orb/tile/OrbBaseTilemap.h"
#include "orb/tweens/OrbTween.h"
#include "orb/tweens/OrbTweenManager.h"
#include "orb/util/OrbTimer.h"
#include "orb/util/OrbTimerManager.h"
#include "orbanimate/OrbAnimate.h"
#include "runtime/ClassInfo.h"
#include "runtime/Function.h"
#include "runtime/Reflect.h"

namespace {

// The test's clock, which the slow objects' work moves on, and how many times they worked.
BudgetClock* workClock = nullptr;
int64_t works = 0;

void take(double ms) {
    ++works;
    if (workClock && ms > 0) workClock->advance(ms);
}

// The object the game made for a script to drive, reached by name as `test.cause.Driven.target`.
class Driven : public rt::Object {
    RT_CLASS(Driven);

public:
    static inline rt::Value target;
};

// Kinds whose update takes `load` ms; `join` puts one into the game as a script would.
#define SLOW_KIND(Name, Base, Made, Joins)                                   \
    class Name : public Base {                                             \
        RT_CLASS(Name);                                                    \
                                                                           \
    public:                                                                \
        Name() : Base Made {}                                              \
        double load = 0;                                                   \
        void update(double elapsed) override {                             \
            take(load);                                                    \
            Base::update(elapsed);                                         \
        }                                                                  \
        void join() { Joins; }                                             \
    };

SLOW_KIND(SlowSprite, OrbSprite, (), PlayState::instance->add(this))
SLOW_KIND(SlowTrail, OrbTrail, (rt::make<OrbSprite>()), PlayState::instance->add(this))
SLOW_KIND(SlowCamera, OrbCamera, (0, 0, 32, 32), OrbG::cameras->add(rt::Ref<OrbCamera>(this), false))
SLOW_KIND(SlowTilemap, OrbBaseTilemap, (), PlayState::instance->add(this))
SLOW_KIND(SlowGroup, OrbGroup, (), PlayState::instance->add(this))
SLOW_KIND(SlowObject, OrbObject, (), PlayState::instance->add(this))
SLOW_KIND(SlowSound, OrbSound, (), revive(); set_active(true); OrbG::sound->list->add(this))
SLOW_KIND(SlowPlugin, OrbBasic, (), OrbG::plugins->addPlugin(rt::Ref<OrbBasic>(this)))
SLOW_KIND(SlowAtlas, OrbAnimate, (), PlayState::instance->add(this))
SLOW_KIND(SlowTween, OrbTween, (rt::Value(), OrbTween::globalManager),
          duration = 1e9;
          OrbTween::globalManager->add(rt::Ref<OrbTween>(this), true))

// A text whose draw, its picture rebuilt when it changed, takes `load` ms.
class SlowText : public OrbText {
    RT_CLASS(SlowText);

public:
    SlowText() : OrbText(0, 0, 100, "text", 16) {}
    double load = 0;
    void draw() override {
        take(load);
        OrbText::draw();
    }
    void join() { PlayState::instance->add(this); }
};

// A timer of no time and no end whose function takes `load` ms at each loop.
class SlowTimer : public OrbTimer {
    RT_CLASS(SlowTimer);

public:
    SlowTimer() : OrbTimer(nullptr) {}
    double load = 0;
    void join() {
        start(0, rt::Value(rt::makeFunction("slowLoop", 1, [this](std::span<const rt::Value>) {
                  take(load);
                  return rt::Value();
              })),
              0);
    }
};

template <class T>
void reflectSlow(rt::ClassBuilder<T>& r) {
    r.construct([](rt::Args) { return rt::make<T>(); });
    r.field("load", &T::load);
    r.method("join", &T::join);
}

}  // namespace

RT_REFLECT(Driven, "test.cause.Driven", rt::Object) { r.staticField("target", &Driven::target); }
RT_REFLECT(SlowSprite, "test.cause.SlowSprite", OrbSprite) { reflectSlow(r); }
RT_REFLECT(SlowTrail, "test.cause.SlowTrail", OrbTrail) { reflectSlow(r); }
RT_REFLECT(SlowCamera, "test.cause.SlowCamera", OrbCamera) { reflectSlow(r); }
RT_REFLECT(SlowTilemap, "test.cause.SlowTilemap", OrbBaseTilemap) { reflectSlow(r); }
RT_REFLECT(SlowGroup, "test.cause.SlowGroup", OrbGroup) { reflectSlow(r); }
RT_REFLECT(SlowObject, "test.cause.SlowObject", OrbObject) { reflectSlow(r); }
RT_REFLECT(SlowSound, "test.cause.SlowSound", OrbSound) { reflectSlow(r); }
RT_REFLECT(SlowPlugin, "test.cause.SlowPlugin", OrbBasic) { reflectSlow(r); }
RT_REFLECT(SlowAtlas, "test.cause.SlowAtlas", OrbAnimate) { reflectSlow(r); }
RT_REFLECT(SlowTween, "test.cause.SlowTween", OrbTween) { reflectSlow(r); }
RT_REFLECT(SlowText, "test.cause.SlowText", OrbText) { reflectSlow(r); }
RT_REFLECT(SlowTimer, "test.cause.SlowTimer", OrbTimer) { reflectSlow(r); }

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
    workClock = &clock;
    works = 0;
    std::stringstream console;
    struct Reset {
        std::streambuf* previous;
        ~Reset() {
            workClock = nullptr;
            Driven::target = rt::Value();
            std::cout.rdbuf(previous);
        }
    } reset{std::cout.rdbuf(console.rdbuf())};
    const auto state = play();
    PlayState::instance->cpuControlled = true;
    if (row.way != Way::HScriptMakesThousands) {
        // Made by the game, outside any script's call.
        const rt::Value made = rt::ClassInfo::byName(row.kind->slowClass)->construct({});
        rt::setProperty(made, "load", rt::Value(kFrameLoadMs));
        rt::callMethod(made, rt::Name("join"), {});
        Driven::target = made;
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
    if (row.way == Way::HScriptMakesThousands) EXPECT_LE(works, 130 * int64_t(row.kind->made)) << "the game's work on them stopped";
}

INSTANTIATE_TEST_SUITE_P(Kinds, PlayStateWorkByCause, testing::ValuesIn(rows()),
                         [](const testing::TestParamInfo<Row>& info) { return nameOf(info.param); });

}  // namespace
