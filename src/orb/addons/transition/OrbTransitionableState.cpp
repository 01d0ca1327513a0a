/*
 * Wraps a state's life in two optional transitions, each run by a Transition sub-state that play
 * opens. Creation leads to transitionIn, which uncovers the screen and ends in finishTransIn. A
 * request to leave enters through startOutro, which marks the state as exiting and lets
 * transitionOut cover the screen; finishTransOut then calls the stored callback. The static
 * defaults and skip flags are shared by all states, and a skip flag is cleared when it is used.
 */
#include "orb/addons/transition/OrbTransitionableState.h"

#include "orb/addons/transition/TransitionType.h"
#include "runtime/Function.h"

rt::Ref<TransitionData> OrbTransitionableState::defaultTransIn;
rt::Ref<TransitionData> OrbTransitionableState::defaultTransOut;
bool OrbTransitionableState::skipNextTransIn = false;
bool OrbTransitionableState::skipNextTransOut = false;

namespace {

// A record whose type is empty also counts as a transition here; createTransition then returns
// null for it and the callers take their fallback path.
bool isTransition(const rt::Ref<TransitionData>& data) { return data && data->type != TransitionType::NONE; }

}  // namespace

// The defaults are read once, at construction, so changing them later does not affect states that
// already exist.
OrbTransitionableState::OrbTransitionableState(rt::Ref<TransitionData> transIn, rt::Ref<TransitionData> transOut)
    : transIn(transIn ? std::move(transIn) : defaultTransIn), transOut(transOut ? std::move(transOut) : defaultTransOut) {}

bool OrbTransitionableState::get_hasTransIn() const { return isTransition(transIn); }

bool OrbTransitionableState::get_hasTransOut() const { return isTransition(transOut); }

void OrbTransitionableState::create() {
    OrbState::create();
    transitionIn();
}

// Only the references are dropped; the records are not destroyed, because other states may use the
// same ones.
void OrbTransitionableState::destroy() {
    OrbState::destroy();
    transIn = nullptr;
    transOut = nullptr;
    _onExit = {};
}

rt::Ref<Transition> OrbTransitionableState::createTransition(const rt::Ref<TransitionData>& data) {
    if (data->type == TransitionType::FADE || data->type == TransitionType::TILES) return rt::make<Transition>(data);
    return nullptr;
}

bool OrbTransitionableState::play(const rt::Ref<TransitionData>& data, int32_t from, int32_t status,
                                  void (OrbTransitionableState::*finish)()) {
    rt::Ref<Transition> transition = createTransition(data);
    if (!transition) return false;
    transition->setStatus(from);
    openSubState(transition);
    // The handler holds a counted reference, so the state stays alive until the effect drops its
    // callback, which happens when the effect finishes or is destroyed.
    rt::Ref<OrbTransitionableState> self(this);
    transition->set_finishCallback(rt::Value(rt::makeFunction("finishTransition", 0, [self, finish](std::span<const rt::Value>) {
        ((*self).*finish)();
        return rt::Value();
    })));
    // Started only after the callback is in place, so even an effect that ends at once reports its
    // end.
    transition->start(status);
    return true;
}

void OrbTransitionableState::transitionIn() {
    if (!get_hasTransIn()) return;
    // The flag is used up only by a state that has an in-transition; any other state returns above
    // and leaves it set for a later one.
    if (skipNextTransIn) {
        skipNextTransIn = false;
        finishTransIn();
        return;
    }
    // A type that makes no transition finishes at once, as if there were none.
    if (!play(transIn, TransitionStatus::FULL, TransitionStatus::OUT, &OrbTransitionableState::finishTransIn))
        finishTransIn();
}

void OrbTransitionableState::finishTransIn() { closeSubState(); }

void OrbTransitionableState::startOutro(const rt::Value& onOutroComplete) {
    if (!get_hasTransOut()) {
        rt::callValue(onOutroComplete, std::span<const rt::Value>());
        return;
    }
    if (_exiting) return;
    // Set before the transition begins, because finishTransOut reads it to decide whether to close
    // the sub-state.
    _exiting = true;
    // Runs before the skip test since it stores the callback that finishTransOut calls.
    transitionOut(onOutroComplete);
    if (skipNextTransOut) {
        skipNextTransOut = false;
        finishTransOut();
    }
}

void OrbTransitionableState::transitionOut(const rt::Value& onExit) {
    // Stored before play, as the effect's finish handler reads it from the field.
    _onExit = onExit;
    if (get_hasTransOut() &&
        play(transOut, TransitionStatus::EMPTY, TransitionStatus::IN, &OrbTransitionableState::finishTransOut))
        return;
    // Reached when there is no out-transition or its type makes none: the callback runs at once
    // and transOutFinished stays unchanged.
    if (!_onExit.isNull()) rt::callValue(_onExit, std::span<const rt::Value>());
}

void OrbTransitionableState::finishTransOut() {
    transOutFinished = true;
    // When leaving, the sub-state stays open so that the covered screen remains in view while the
    // callback runs. After a direct transitionOut call it is closed, and the state goes on.
    if (!_exiting) closeSubState();
    if (!_onExit.isNull()) rt::callValue(_onExit, std::span<const rt::Value>());
}

RT_REFLECT(OrbTransitionableState, "orb.addons.transition.OrbTransitionableState", OrbState) {
    r.construct([](rt::Args a) {
        return rt::make<OrbTransitionableState>(rt::Ref(a.object<TransitionData>(0)), rt::Ref(a.object<TransitionData>(1)));
    });
    r.field("transIn", &OrbTransitionableState::transIn);
    r.field("transOut", &OrbTransitionableState::transOut);
    r.property("hasTransIn", &OrbTransitionableState::get_hasTransIn);
    r.property("hasTransOut", &OrbTransitionableState::get_hasTransOut);
    r.field("transOutFinished", &OrbTransitionableState::transOutFinished);
    r.field("_exiting", &OrbTransitionableState::_exiting);
    r.field("_onExit", &OrbTransitionableState::_onExit);
    r.method("create", &OrbTransitionableState::create);
    r.method("destroy", &OrbTransitionableState::destroy);
    r.method("startOutro", &OrbTransitionableState::startOutro);
    r.method("transitionIn", &OrbTransitionableState::transitionIn);
    r.method("transitionOut", &OrbTransitionableState::transitionOut, {rt::Value()});
    r.method("createTransition", &OrbTransitionableState::createTransition);
    r.method("finishTransIn", &OrbTransitionableState::finishTransIn);
    r.method("finishTransOut", &OrbTransitionableState::finishTransOut);
    r.staticField("defaultTransIn", &OrbTransitionableState::defaultTransIn);
    r.staticField("defaultTransOut", &OrbTransitionableState::defaultTransOut);
    r.staticField("skipNextTransIn", &OrbTransitionableState::skipNextTransIn);
    r.staticField("skipNextTransOut", &OrbTransitionableState::skipNextTransOut);
}
