/*
 * Supplies the objects whose work the play state tests time: each one charges its `load` to a
 * shared clock at the point where the game works on it, then carries on as its engine base would.
 * That point is the update for most kinds, the draw for a text or a stage child, and the loop
 * function for a timer. All of them go through one helper, which also counts the works in a global
 * that the tests read back. The reflection entries at the end let song scripts and the tests
 * create these objects by name, set `load` and then call `join`.
 */
#include "WorkedKinds.h"

#include "orb/OrbCamera.h"
#include "orb/OrbG.h"
#include "orb/OrbObject.h"
#include "orb/addons/effects/OrbTrail.h"
#include "orb/sound/OrbSound.h"
#include "orb/system/frontEnds/CameraFrontEnd.h"
#include "orb/system/frontEnds/PluginFrontEnd.h"
#include "orb/system/frontEnds/SoundFrontEnd.h"
#include "orb/text/OrbText.h"
#include "orb/tile/OrbBaseTilemap.h"
#include "orb/tweens/OrbTween.h"
#include "orb/tweens/OrbTweenManager.h"
#include "orb/tweens/misc/VarTween.h"
#include "orb/util/OrbTimer.h"
#include "orb/util/OrbTimerManager.h"
#include "orbanimate/OrbAnimate.h"
#include "platform/app/Lib.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "runtime/Function.h"
#include "runtime/Record.h"
#include "runtime/Reflect.h"
#include "states/PlayState.h"

namespace worked {

// Null until a test points it at its own local clock, and to be set back to null before that clock
// is destroyed; while null, works are still counted but take no time.
BudgetClock* clock = nullptr;
int64_t works = 0;
// Null until the test has made its object, so a script that reads it at every frame has to allow
// for null.
rt::Value target;

}  // namespace worked

namespace {

// With 1000 sprites at a load of 90 / 1000 = 0.09 ms, one frame's updates add 1000 to `works` and
// move the clock by 90 ms in total.
void take(double ms) {
    ++worked::works;
    // The count above comes before this check, so a load of 0 still registers as a work while
    // leaving the clock where it was.
    if (worked::clock && ms > 0) worked::clock->advance(ms);
}

// Where a script finds the game's object it drives, starts the game's tweens in one call, and
// counts a call of a listener of its own as a work.
class Driven : public rt::Object {
    RT_CLASS(Driven);

public:
    static void work() { take(0); }
    static void startTweens(int32_t count) {
        // Every tween gets a sprite and a values record of its own, so a count of 2000 gives 2000
        // separate targets, each moving its `x` towards 100.
        for (int32_t i = 0; i < count; ++i) {
            const auto values = rt::make<rt::Record>();
            values->set("x", rt::Value(100));
            OrbTween::tween(rt::Value(rt::make<OrbSprite>()), rt::Value(values), 1000);
        }
    }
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

// The third argument is the base's constructor arguments in parentheses, the fourth the statements
// of `join`; a comma in either must stay inside parentheses or the macro would split there. The
// tween's duration of 1e9 keeps it from finishing during a song of a few seconds.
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
        // Charged at every draw, whether or not the text has changed since the last one.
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
        // The function reads `load` afresh at each loop, so a value set after `join` counts too.
        // It captures a plain `this`, as a counted reference would let the timer and its own
        // function keep each other alive.
        start(0, rt::Value(rt::makeFunction("slowLoop", 1, [this](std::span<const rt::Value>) {
                  take(load);
                  return rt::Value();
              })),
              0);
    }
};

// A child of the stage whose draw takes `load` ms; `join` adds it to the stage.
class SlowStageChild : public platform::Sprite {
    RT_CLASS(SlowStageChild);

public:
    double load = 0;
    // It hangs under the stage and not in the play state, so a test has to have the stage drawn
    // for any load to be charged.
    void join() { platform::Lib::current()->stage()->addChild(rt::Ref<platform::DisplayObject>(this)); }

protected:
    void drawContent(platform::Renderer& renderer, const RenderState& state) override {
        take(load);
        platform::Sprite::drawContent(renderer, state);
    }
};

// The slow classes share no base that declares `load` and `join`, so a template registers each
// class's own. The constructor ignores its arguments, which suits both a script's `new` and the
// test's `construct({})`.
template <class T>
void reflectSlow(rt::ClassBuilder<T>& r) {
    r.construct([](rt::Args) { return rt::make<T>(); });
    r.field("load", &T::load);
    r.method("join", &T::join);
}

}  // namespace

RT_REFLECT(Driven, "test.cause.Driven", rt::Object) {
    // Registered by address, so scripts see the very variable the test assigns.
    r.staticField("target", &worked::target);
    r.staticMethod("startTweens", &Driven::startTweens);
    r.staticMethod("work", &Driven::work);
}
// The quoted name must match the one in the test's table of kinds, which is looked up at run time
// and not checked by the compiler.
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
RT_REFLECT(SlowStageChild, "test.cause.SlowStageChild", platform::Sprite) { reflectSlow(r); }
