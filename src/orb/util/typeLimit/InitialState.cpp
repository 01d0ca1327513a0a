/*
 * Holds a first state as a plain value and turns it into a `NextState` on request.
 */
#include "orb/util/typeLimit/InitialState.h"

#include "runtime/ClassInfo.h"

InitialState InitialState::fromType(const rt::ClassInfo* cls) {
    return InitialState(cls ? rt::Value(cls) : rt::Value());
}

NextState InitialState::toNextState() const {
    // `getConstructor` wraps a class without building anything; the state is made when the maker
    // is called.
    return value.asClass() ? NextState(NextState(value).getConstructor()) : NextState(value);
}

RT_REFLECT(InitialState_Impl_, "orb.util.typeLimit._NextState.InitialState_Impl_", rt::Object) {
    // A value that is not a class becomes null.
    r.staticMethod("fromType", +[](rt::Value v) { return v.asClass() ? v : rt::Value(); });
    r.staticMethod("fromMaker", +[](rt::Value v) { return v; });
    r.staticMethod("toNextState", +[](rt::Value v) { return InitialState(v).toNextState().value; });
}
