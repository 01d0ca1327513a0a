#include "orb/OrbSubState.h"

void OrbSubState::destroy() {
    OrbState::destroy();
    closeCallback = rt::Value();
    openCallback = rt::Value();
    _parentState = nullptr;
}

void OrbSubState::close() {
    if (_parentState && _parentState->subState.get() == this) _parentState->closeSubState();
}

RT_REFLECT(OrbSubState, "orb.OrbSubState", OrbState) {
    r.construct([](rt::Args a) { return rt::make<OrbSubState>(static_cast<uint32_t>(a.integer(0))); });
    r.field("openCallback", &OrbSubState::openCallback);
    r.field("closeCallback", &OrbSubState::closeCallback);
    r.field("_parentState", &OrbSubState::_parentState);
    r.field("_bgColor", &OrbSubState::_bgColor);
    r.field("_created", &OrbSubState::_created);
    r.method("close", &OrbSubState::close);
}
