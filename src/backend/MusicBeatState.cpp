/*
 * Carries a state from its creation, through its frames, to the switch away from it. `create` sets
 * up the camera before the failure notice and the fade-in, and `update` follows the song before
 * the stages run. `switchState` and `resetState` either act at once or go through
 * `startTransition`, which opens a fade and leaves the real switch to the static
 * `CustomFadeTransition::finishCallback`. The skip flags of `OrbTransitionableState` are used up
 * by one creation or one leave. The notice is never added to the state, so its update, drawing and
 * teardown are done by hand here.
 */
#include "backend/MusicBeatState.h"

#include <algorithm>

#include "backend/CustomFadeTransition.h"
#include "backend/GameLog.h"
#include "backend/Mods.h"
#include "orb/OrbG.h"
#include "orb/OrbGame.h"
#include "orb/addons/transition/OrbTransitionableState.h"
#include "orb/system/frontEnds/CameraFrontEnd.h"
#include "runtime/Error.h"
#include "runtime/Function.h"
#include "runtime/RunningScript.h"
#include "runtime/String.h"
#include "states/MainMenuState.h"

double MusicBeatState::timePassedOnState = 0;

namespace {

// The length of the fades in and out, seconds.
constexpr double kFadeDuration = 0.5;

bool isCurrentState(const NextState& nextState, const rt::Ref<OrbState>& current) {
    return nextState.isInstance() && nextState.value.rawObject() == current.get();
}

// How much of an error's message a notice shows, in UTF-16 units.
constexpr int32_t kMostNoticeUnits = 400;

// Every screen of the game, and a leave for a failure that failed itself, goes back to the main
// menu showing the error, which the console gets too.
[[maybe_unused]] const bool refugeSet = [] {
    OrbGame::refuge() = [](const rt::Error& failure) {
        const std::string message = std::string("The screen was left on an error:\n") + failure.what();
        GameLog::trace(message);
        return MusicBeatState::showingFailure(rt::make<MainMenuState>(), message);
    };
    // The constant exists for its initialiser: running it during static initialisation is what
    // installs the handler.
    return true;
}();

bool isScript(const rt::Value& value) { return dynamic_cast<const rt::ScriptHost*>(value.rawObject()) != nullptr; }

// Compares by identity. The list can lose the notice's camera while the notice still holds it, as
// when `initVorpaCamera` resets the list, so the notice code asks here before removing it.
bool inCameras(const rt::Object* camera) {
    const rt::Array& list = *OrbG::cameras->list;
    const auto same = [&](const rt::Value& entry) { return entry.rawObject() == camera; };
    return std::any_of(list.items.begin(), list.items.end(), same);
}

}  // namespace

void MusicBeatState::create() {
    // Read before the calls below, so that nothing they run can change the choice for this
    // creation; the flag itself is cleared once the choice is used.
    const bool skip = OrbTransitionableState::skipNextTransOut;
    Mods::updatedOnState = false;
    // Has to come before the notice: resetting the camera list would drop the notice's camera. A
    // state that already made its camera keeps it, together with those it added after.
    if (!_vorpaCameraInitialized) initVorpaCamera();
    OrbState::create();
    if (!failureShown.empty()) showFailureNotice();
    if (!skip) openSubState(rt::make<CustomFadeTransition>(kFadeDuration, true));
    OrbTransitionableState::skipNextTransOut = false;
    timePassedOnState = 0;
}

void MusicBeatState::update(double elapsed) {
    timePassedOnState += elapsed;
    updateFailureNotice(elapsed);
    followSongPosition();
    if (OrbG::save && !OrbG::save->get_data().isNull()) {
        static const rt::Name fullscreen("fullscreen");
        rt::setField(OrbG::save->get_data(), fullscreen, OrbG::get_fullscreen());
    }
    stagesFunc([elapsed](BaseStage* stage) { stage->update(elapsed); });
    OrbState::update(elapsed);
}

void MusicBeatState::destroy() {
    OrbState::destroy();
    if (variables) variables->clear();
    if (failureNotice_) failureNotice_->destroy();
    failureNotice_ = nullptr;
    noticeCamera_ = nullptr;
}

void MusicBeatState::draw() {
    OrbState::draw();
    if (failureNotice_ && failureNotice_->exists) failureNotice_->draw();
}

// Goes by the reflected fields, so a script is found only in a field registered for the class.
// Lists are searched one level deep; a script in a list inside a list does not count.
bool MusicBeatState::runsScripts() {
    const rt::ClassInfo* info = classInfo();
    for (const rt::Member* field : info ? info->instanceFields() : std::vector<const rt::Member*>()) {
        if (!field->hasStorage()) continue;
        const rt::Value value = field->plainRead(*field, this);
        if (isScript(value)) return true;
        const rt::Array* list = value.asArray();
        if (list && std::any_of(list->items.begin(), list->items.end(), isScript)) return true;
    }
    return false;
}

// The limit is turned into a byte offset before cutting, since the text is UTF-8: 450 ASCII
// letters become the first 400 and "...", while 400 letters are returned whole.
std::string MusicBeatState::noticeText(const std::string& message) {
    const size_t shown = rt::utf8Offset(message, kMostNoticeUnits);
    return shown < message.size() ? message.substr(0, shown) + "..." : message;
}

// Only stores the text, because the notice needs a camera list that the creation of `next` may
// still reset; `create` shows it afterwards. `next` must not be null.
NextState MusicBeatState::showingFailure(const rt::Ref<MusicBeatState>& next, const std::string& message) {
    next->failureShown = noticeText(message);
    return NextState(rt::Ref<OrbState>(next));
}

void MusicBeatState::showFailure(const std::string& message) {
    // The old notice goes first: `showFailureNotice` overwrites both references, after which the
    // old camera could no longer be found and taken off the list.
    hideFailureNotice();
    failureShown = noticeText(message);
    showFailureNotice();
}

void MusicBeatState::hideFailureNotice() {
    if (!failureNotice_) return;
    if (inCameras(noticeCamera_.get())) OrbG::cameras->remove(noticeCamera_);
    failureNotice_->destroy();
    failureNotice_ = nullptr;
    noticeCamera_ = nullptr;
}

void MusicBeatState::showFailureNotice() {
    noticeCamera_ = rt::make<OrbCamera>();
    // Clears the top eight bits, the alpha, and keeps the colour: 0xFF000000 becomes 0. An opaque
    // background would hide the game under the notice.
    noticeCamera_->bgColor &= 0x00FFFFFF;
    OrbG::cameras->add(noticeCamera_, false);
    failureNotice_ = rt::make<ErrorNotice>(failureShown);
    failureNotice_->set_cameras(rt::make<rt::Array>(std::initializer_list<rt::Value>{rt::Value(noticeCamera_)}));
}

void MusicBeatState::updateFailureNotice(double elapsed) {
    if (!failureNotice_) return;
    failureNotice_->update(elapsed);
    CameraFrontEnd& cameras = *OrbG::cameras;
    // The notice ends itself: in the frame its update leaves it no longer alive, it and its camera
    // go.
    if (!failureNotice_->alive) return hideFailureNotice();
    // Above the cameras the state added since.
    if (cameras.list->length() > 0 && cameras.list->items.back().rawObject() == noticeCamera_.get()) return;
    // Moves the same camera to the end of the list, where it draws last. After a reset it is not
    // in the list at all, and then it is only added.
    if (inCameras(noticeCamera_.get())) cameras.remove(noticeCamera_, false);
    cameras.add(noticeCamera_, false);
}

void MusicBeatState::stepHit() {
    // Each stage gets the counters before its hook, so the hook reads current values. The base
    // call comes after the walk, so stages hear a step before the beat it may announce, and
    // `curBeat` of a stage is not yet updated during its `stepHit`.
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
    // Keeps `create` from installing a second camera when a state has called this method earlier.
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
        // Returns with `skipNextTransIn` untouched, because `resetState` reads the flag to choose
        // between an instant restart and a fade, and then clears it.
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
    // The state is being left: what scripts changed of the globals (a time scale that would hold
    // the fade for good) is done with.
    rt::deref(OrbGame::running()).giveBackScriptChanges();
    if (nextState.isNull() || isCurrentState(nextState, current)) {
        // The callback is static, so one switch is pending at a time and a later transition
        // replaces it.
        CustomFadeTransition::finishCallback =
            rt::makeFunction("resetState", 0, [](std::span<const rt::Value>) {
                OrbG::resetState();
                return rt::Value();
            });
    } else {
        // `nextState` is captured by copy, since the caller's reference may be gone when the fade
        // ends.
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
    r.field("failureShown", &C::failureShown);
    r.staticField("timePassedOnState", &C::timePassedOnState);
    r.method("create", &C::create);
    r.method("update", &C::update);
    r.method("initVorpaCamera", &C::initVorpaCamera);
    // A template cannot be registered by its address, so scripts get a wrapper that calls their
    // function with each stage.
    r.method("stagesFunc", [](C* state, const rt::Value& func) {
        state->stagesFunc([&func](BaseStage* stage) { rt::callValue(func, rt::Value(stage)); });
    });
    r.staticMethod("getState", &C::getState);
    r.staticMethod("getVariables", &C::getVariables);
    // The null default lets a script call this without arguments, which restarts the current
    // state.
    r.staticMethod("switchState", &C::switchState, {rt::Value()});
    r.staticMethod("resetState", &C::resetState);
    r.staticMethod("startTransition", &C::startTransition, {rt::Value()});
}
