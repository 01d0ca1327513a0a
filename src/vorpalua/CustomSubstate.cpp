/*
 * Runs an overlay whose content and logic come from scripts. Opening may first freeze the game,
 * then constructs the sub-state, which publishes its name; create publishes the instance and
 * destroy clears both. The static close and insert functions work through that instance and return
 * false outside this span. Hooks reach the scripts through the play state, so create and update
 * require one, while destroy copes without it.
 */
#include "vorpalua/CustomSubstate.h"

#include <cmath>

#include "backend/MusicBeatState.h"
#include "orb/OrbCamera.h"
#include "orb/OrbG.h"
#include "orb/OrbObject.h"
#include "orb/sound/OrbSound.h"
#include "orb/system/frontEnds/CameraFrontEnd.h"
#include "orb/system/frontEnds/SoundFrontEnd.h"
#include "runtime/Error.h"
#include "states/PlayState.h"
#include "vorpalua/GroobaLua.h"

std::string CustomSubstate::name = "unnamed";
rt::Ref<CustomSubstate> CustomSubstate::instance;
rt::Value CustomSubstate::nameValue_ = rt::Value("unnamed");

namespace {

// Does nothing without a play state, which lets destroy run after that state is gone.
void setOnHScript(const char* variable, const rt::Value& value) {
    if (PlayState::instance) PlayState::instance->setOnHScript(variable, value);
}

}  // namespace

// Keeps the static string, the cached hook argument and the HScript variable in step; assigning
// name alone would leave the other two stale.
void CustomSubstate::setName(const std::string& value) {
    name = value;
    nameValue_ = rt::Value(value);
    setOnHScript("customSubstateName", nameValue_);
}

CustomSubstate::CustomSubstate(const std::string& substateName) {
    setName(substateName);
    const rt::Array& cameras = rt::deref(OrbG::cameras->list);
    set_cameras(rt::make<rt::Array>(std::vector<rt::Value>{cameras.get(cameras.length() - 1)}));
}

void CustomSubstate::create() {
    // Set before the first hook, so a script can already insert objects from
    // onCustomSubstateCreate.
    instance = this;
    setOnHScript("customSubstate", rt::Value(this));
    PlayState& game = rt::deref(PlayState::instance);
    game.callOnScripts("onCustomSubstateCreate", {nameValue_});
    MusicBeatSubstate::create();
    game.callOnScripts("onCustomSubstateCreatePost", {nameValue_});
}

void CustomSubstate::update(double elapsed) {
    PlayState& game = rt::deref(PlayState::instance);
    game.callOnScripts("onCustomSubstateUpdate", {nameValue_, rt::Value(elapsed)});
    MusicBeatSubstate::update(elapsed);
    game.callOnScripts("onCustomSubstateUpdatePost", {nameValue_, rt::Value(elapsed)});
}

void CustomSubstate::destroy() {
    // The hook runs before anything is cleared, so scripts can still read the sub-state and its
    // name while cleaning up.
    if (PlayState::instance) PlayState::instance->callOnScripts("onCustomSubstateDestroy", {nameValue_});
    instance = nullptr;
    name = "unnamed";
    nameValue_ = rt::Value(name);
    setOnHScript("customSubstate", rt::Value());
    setOnHScript("customSubstateName", nameValue_);
    MusicBeatSubstate::destroy();
}

void CustomSubstate::openCustomSubstate(const std::string& substateName, bool pauseGame) {
    PlayState& game = rt::deref(PlayState::instance);
    if (pauseGame) {
        // These flags are set before the sub-state opens: the play state stops updating but is
        // still drawn beneath the overlay.
        rt::deref(OrbG::camera).followLerp = 0;
        game.persistentUpdate = false;
        game.persistentDraw = true;
        game.paused = true;
        if (OrbG::sound->music) {
            OrbG::sound->music->pause();
            // Vocals are paused only when there is music.
            if (game.vocals) game.vocals->pause();
        }
    }
    // The constructor publishes the new name right here, whereas instance is not set until create
    // runs.
    game.openSubState(rt::make<CustomSubstate>(substateName));
}

bool CustomSubstate::closeCustomSubstate() {
    if (!instance) return false;
    rt::deref(PlayState::instance).closeSubState();
    return true;
}

bool CustomSubstate::insertToCustomSubstate(const std::string& tag, double pos) {
    if (!instance) return false;
    const rt::Value found = rt::deref(MusicBeatState::getVariables()).get(tag);
    // Covers both an absent tag and one that holds null.
    if (found.isNull()) return false;
    OrbObject* object = found.as<OrbObject>();
    if (!object) rt::throwInvalidCast();
    // The sign is tested before the fraction is cut: -0.5 appends, while 2.9 inserts at 2.
    if (pos < 0) instance->add(object);
    else instance->insert(static_cast<int32_t>(std::trunc(pos)), object);
    return true;
}

void CustomSubstate::implement(GroobaLua& script) {
    script.addCallback("openCustomSubstate", [](const LuaArgs& a) {
        openCustomSubstate(a.text(0, "null"), a.boolean(1));
        return rt::Value();
    });
    script.addCallback("closeCustomSubstate", [](const LuaArgs&) { return rt::Value(closeCustomSubstate()); });
    script.addCallback("insertToCustomSubstate", [](const LuaArgs& a) {
        return rt::Value(insertToCustomSubstate(a.text(0, "null"), a.number(1, -1)));
    });
}

RT_REFLECT(CustomSubstate, "vorpalua.CustomSubstate", MusicBeatSubstate) {
    using C = CustomSubstate;
    r.construct([](rt::Args a) { return rt::make<C>(a.str(0)); });
    r.staticField("name", &C::name);
    r.staticField("instance", &C::instance);
    r.method("create", &C::create);
    r.method("update", &C::update);
    r.method("destroy", &C::destroy);
    // Defaults are repeated from the header because a function pointer carries none.
    r.staticMethod("openCustomSubstate", &C::openCustomSubstate, {false});
    r.staticMethod("closeCustomSubstate", &C::closeCustomSubstate);
    r.staticMethod("insertToCustomSubstate", &C::insertToCustomSubstate, {-1.0});
}
