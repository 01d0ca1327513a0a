#include "orb/util/typeLimit/InitialState.h"

rt::Value InitialState::toNextState(const rt::Value& value) {
    const rt::ClassInfo* c = value.asClass();
    return c ? NextState::makerOf(c) : value;
}

RT_REFLECT(InitialState, "orb.util.typeLimit._NextState.InitialState_Impl_", rt::Object) {
    r.staticMethod("fromType", &InitialState::fromType);
    r.staticMethod("fromMaker", &InitialState::fromMaker);
    r.staticMethod("toNextState", &InitialState::toNextState);
}
