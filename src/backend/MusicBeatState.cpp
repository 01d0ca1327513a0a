#include "backend/MusicBeatState.h"

#include "backend/CustomFadeTransition.h"
#include "backend/Mods.h"
#include "orb/OrbG.h"
#include "orb/addons/transition/OrbTransitionableState.h"
#include "orb/system/frontEnds/CameraFrontEnd.h"
#include "runtime/Error.h"
#include "runtime/Function.h"

double MusicBeatState::timePassedOnState = 0;

namespace {

// The length of the fades in and out, seconds.
constexpr double kFadeDuration = 0.5;

bool isCurrentState(const NextState& nextState, const rt::Ref<OrbState>& current) {
    return nextState.isInstance() && nextState.value.rawObject() == current.get();
}

}  // namespace

void MusicBeatState::create() {
    const bool skip = OrbTransitionableState::skipNextTransOut;
    Mods::updatedOnState = false;
    if (!_vorpaCameraInitialized) initVorpaCamera();
    OrbState::create();
    if (!skip) openSubState(rt::make<CustomFadeTransition>(kFadeDuration, true));
    OrbTransitionableState::skipNextTransOut = false;
    timePassedOnState = 0;
}

void MusicBeatState::update(double elapsed) {
    timePassedOnState += elapsed;
    followSongPosition();
    if (OrbG::save && !OrbG::save->data.isNull()) {
        static const rt::Name fullscreen("fullscreen");
        rt::setField(OrbG::save->data, fullscreen, OrbG::get_fullscreen());
    }
    stagesFunc([elapsed](BaseStage* stage) { stage->update(elapsed); });
    OrbState::update(elapsed);
}

void MusicBeatState::destroy() {
    OrbState::destroy();
    if (variables) variables->clear();
}

void MusicBeatState::stepHit() {
    stagesFunc([this](BaseStage* stage) {
        stage->curStep = curStep;
        stage->curDecStep = curDecStep;
        stage->stepHit();
    });
    BeatCounters::stepHit();
}

void MusicBeatState::beatHit() {
    stagesFunc([this](BaseStage* stage) {
        stage->curBeat = curBeat;
        stage->curDecBeat = curDecBeat;
        stage->beatHit();
    });
}

void MusicBeatState::sectionHit() {
    stagesFunc([this](BaseStage* stage) {
        stage->curSection = curSection;
        stage->sectionHit();
    });
}

rt::Ref<VorpaCamera> MusicBeatState::initVorpaCamera() {
    auto camera = rt::make<VorpaCamera>();
    OrbG::cameras->reset(camera);
    OrbG::cameras->setDefaultDrawTarget(camera, true);
    _vorpaCameraInitialized = true;
    return camera;
}

rt::Ref<MusicBeatState> MusicBeatState::getState() {
    const rt::Ref<OrbState> current = OrbG::get_state();
    if (!current) return nullptr;
    auto* state = dynamic_cast<MusicBeatState*>(current.get());
    if (!state) throw rt::Error(rt::Value("Invalid Cast"));
    return rt::Ref<MusicBeatState>(state);
}

rt::Ref<rt::StringMap> MusicBeatState::getVariables() { return rt::deref(getState()).variables; }

void MusicBeatState::switchState(const NextState& nextState) {
    const rt::Ref<OrbState> current = OrbG::get_state();
    if (nextState.isNull() || isCurrentState(nextState, current)) {
        resetState();
        return;
    }
    if (OrbTransitionableState::skipNextTransIn) OrbG::switchState(nextState);
    else startTransition(nextState);
    OrbTransitionableState::skipNextTransIn = false;
}

void MusicBeatState::resetState() {
    if (OrbTransitionableState::skipNextTransIn) OrbG::resetState();
    else startTransition();
    OrbTransitionableState::skipNextTransIn = false;
}

void MusicBeatState::startTransition(const NextState& nextState) {
    const rt::Ref<OrbState> current = OrbG::get_state();
    rt::deref(current).openSubState(rt::make<CustomFadeTransition>(kFadeDuration, false));
    if (nextState.isNull() || isCurrentState(nextState, current)) {
        CustomFadeTransition::finishCallback =
            rt::makeFunction("resetState", 0, [](std::span<const rt::Value>) {
                OrbG::resetState();
                return rt::Value();
            });
    } else {
        CustomFadeTransition::finishCallback =
            rt::makeFunction("switchState", 0, [nextState](std::span<const rt::Value>) {
                OrbG::switchState(nextState);
                return rt::Value();
            });
    }
}

RT_REFLECT(MusicBeatState, "backend.MusicBeatState", OrbState) {
    using C = MusicBeatState;
    r.construct([](rt::Args) { return rt::make<MusicBeatState>(); });
    BeatCounters::reflect(r, [] {});
    r.field("_vorpaCameraInitialized", &C::_vorpaCameraInitialized);
    r.field("variables", &C::variables);
    r.field("stages", &C::stages);
    r.staticField("timePassedOnState", &C::timePassedOnState);
    r.method("create", &C::create);
    r.method("update", &C::update);
    r.method("initVorpaCamera", &C::initVorpaCamera);
    r.method("stagesFunc", [](C* state, const rt::Value& func) {
        state->stagesFunc([&func](BaseStage* stage) { rt::callValue(func, rt::Value(stage)); });
    });
    r.staticMethod("getState", &C::getState);
    r.staticMethod("getVariables", &C::getVariables);
    r.staticMethod("switchState", &C::switchState, {rt::Value()});
    r.staticMethod("resetState", &C::resetState);
    r.staticMethod("startTransition", &C::startTransition, {rt::Value()});
}
