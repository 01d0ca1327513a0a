#include "orb/OrbState.h"

#include <utility>

#include "orb/OrbG.h"
#include "orb/OrbSubState.h"
#include "orb/system/frontEnds/CameraFrontEnd.h"
#include "orb/system/frontEnds/InputFrontEnd.h"
#include "runtime/Error.h"
#include "runtime/Function.h"

void OrbState::destroy() {
    _constructor = NextState::fromMaker(rt::makeFunction("resetState", 0, [](std::span<const rt::Value>) -> rt::Value {
        throw rt::Error(rt::Value("Attempting to resetState while the current state is destroyed"));
    }));
    if (_subStateOpened) _subStateOpened->destroy();
    if (_subStateClosed) _subStateClosed->destroy();
    _subStateOpened = nullptr;
    _subStateClosed = nullptr;
    // A sub-state requested but not yet opened goes with the state too: it may hold the state
    // (a transition's finish callback does), which would otherwise keep both alive.
    // Both are taken out first, so that a state reached again through them is not destroyed
    // without end.
    rt::Ref<OrbSubState> requested = std::exchange(_requestedSubState, nullptr);
    rt::Ref<OrbSubState> open = std::exchange(subState, nullptr);
    if (requested && requested != open) requested->destroy();
    if (open) open->destroy();
    OrbGroup::destroy();
}

void OrbState::draw() {
    if (persistentDraw || !subState) OrbGroup::draw();
    // Held: a script may close or drop the sub-state while it draws.
    if (const rt::Ref<OrbSubState> sub = subState; sub && !reachedFrom(sub.get())) sub->draw();
}

void OrbState::create() {}

void OrbState::openSubState(rt::Ref<OrbSubState> sub) {
    refuseAsSubState(sub.get());
    _requestSubStateReset = true;
    _requestedSubState = std::move(sub);
}

void OrbState::closeSubState() { _requestSubStateReset = true; }

void OrbState::startOutro(const rt::Value& onOutroComplete) { rt::callValue(onOutroComplete); }

void OrbState::onFocusLost() {}
void OrbState::onFocus() {}
void OrbState::onResize(int32_t, int32_t) {}

uint32_t OrbState::get_bgColor() { return OrbG::cameras->get_bgColor(); }
uint32_t OrbState::set_bgColor(uint32_t color) { return OrbG::cameras->set_bgColor(color); }

bool OrbState::repairScriptDamage(const rt::Error&) { return false; }

NextState OrbState::leaveAfterFailure(const rt::Error&) { return {}; }

void OrbState::tryUpdate(double elapsed) {
    if (persistentUpdate || !subState) update(elapsed);
    if (_requestSubStateReset) {
        _requestSubStateReset = false;
        resetSubState();
    }
    // Held: a script may close or drop the sub-state while it updates.
    const rt::Ref<OrbSubState> sub = subState;
    if (!sub || reachedFrom(sub.get())) return;
    // The sub-state's way back here, which a script may cut by name, without which it never closes.
    if (!sub->_parentState) sub->_parentState = rt::Ref<OrbState>(this);
    sub->tryUpdate(elapsed);
}

rt::Ref<OrbSubState> OrbState::set_subState(rt::Ref<OrbSubState> sub) {
    refuseAsSubState(sub.get());
    return subState = std::move(sub);
}

bool OrbState::reachedFrom(const OrbState* from) const {
    // Bounded, for a loop further down that does not pass here: the state in it that the walk
    // reaches finds itself.
    constexpr int kMaxChain = 64;
    for (int i = 0; from && i < kMaxChain; ++i, from = from->subState.get())
        if (from == this) return true;
    return false;
}

void OrbState::refuseAsSubState(const OrbSubState* sub) const {
    if (!sub) return;
    bool cycle = reachedFrom(sub);
    // This state's own parents, when it is a sub-state itself.
    const OrbState* up = this;
    for (int i = 0; up && !cycle && i < 64; ++i) {
        cycle = up == sub;
        const auto* opened = dynamic_cast<const OrbSubState*>(up);
        up = opened ? opened->_parentState.get() : nullptr;
    }
    if (cycle) throw rt::Error(rt::Value("A state cannot become its own sub-state."));
}

void OrbState::resetSubState() {
    // Asking again for the sub-state that is open leaves it as it is: closing it first would
    // destroy it and then attach the destroyed object.
    if (subState && _requestedSubState == subState && destroySubStates) {
        _requestedSubState = nullptr;
        return;
    }
    if (rt::Ref<OrbSubState> closing = subState) {
        if (!closing->closeCallback.isNull()) rt::callValue(closing->closeCallback);
        if (_subStateClosed) _subStateClosed->dispatch1(rt::Value(closing));
        if (destroySubStates) closing->destroy();
    }
    subState = _requestedSubState;
    _requestedSubState = nullptr;
    if (!subState) return;
    if (!persistentUpdate) OrbG::inputs->onStateSwitch();
    subState->_parentState = rt::Ref<OrbState>(this);
    if (!subState->_created) {
        subState->_created = true;
        subState->create();
    }
    if (!subState->openCallback.isNull()) rt::callValue(subState->openCallback);
    if (_subStateOpened) _subStateOpened->dispatch1(rt::Value(subState));
}

bool OrbState::switchTo(const NextState&) { return true; }

rt::Ref<OrbSignal1> OrbState::get_subStateOpened() {
    if (!_subStateOpened) _subStateOpened = rt::make<OrbSignal1>();
    return _subStateOpened;
}

rt::Ref<OrbSignal1> OrbState::get_subStateClosed() {
    if (!_subStateClosed) _subStateClosed = rt::make<OrbSignal1>();
    return _subStateClosed;
}

RT_REFLECT(OrbState, "orb.OrbState", OrbGroup) {
    r.construct([](rt::Args) { return rt::make<OrbState>(); });
    r.field("persistentUpdate", &OrbState::persistentUpdate);
    r.field("persistentDraw", &OrbState::persistentDraw);
    r.field("destroySubStates", &OrbState::destroySubStates);
    r.property("bgColor", &OrbState::get_bgColor, &OrbState::set_bgColor);
    r.field("_constructor", &OrbState::_constructor);
    r.property("subState", &OrbState::subState, nullptr, &OrbState::set_subState);
    r.field("_requestedSubState", &OrbState::_requestedSubState);
    r.field("_requestSubStateReset", &OrbState::_requestSubStateReset);
    r.property("subStateOpened", &OrbState::get_subStateOpened);
    r.property("subStateClosed", &OrbState::get_subStateClosed);
    r.field("_subStateOpened", &OrbState::_subStateOpened);
    r.field("_subStateClosed", &OrbState::_subStateClosed);
    r.method("create", &OrbState::create);
    r.method("openSubState", &OrbState::openSubState);
    r.method("closeSubState", &OrbState::closeSubState);
    r.method("startOutro", &OrbState::startOutro);
    r.method("onFocusLost", &OrbState::onFocusLost);
    r.method("onFocus", &OrbState::onFocus);
    r.method("onResize", &OrbState::onResize);
    r.method("get_bgColor", &OrbState::get_bgColor);
    r.method("set_bgColor", &OrbState::set_bgColor);
    r.method("tryUpdate", &OrbState::tryUpdate);
    r.method("resetSubState", &OrbState::resetSubState);
    r.method("switchTo", &OrbState::switchTo);
    r.method("get_subStateOpened", &OrbState::get_subStateOpened);
    r.method("get_subStateClosed", &OrbState::get_subStateClosed);
}
