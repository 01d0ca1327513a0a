#include "orb/util/typeLimit/NextState.h"

#include "runtime/Function.h"

namespace {

rt::Ref<OrbState> asState(const rt::Value& v) { return rt::Ref<OrbState>(v.as<OrbState>()); }

}  // namespace

rt::Value NextState::fromState(const rt::Value& state) { return isInstance(state) ? state : rt::Value(); }

bool NextState::isInstance(const rt::Value& value) { return value.as<OrbState>() != nullptr; }

bool NextState::isClass(const rt::Value& value) { return value.asClass() != nullptr; }

rt::Ref<OrbState> NextState::createInstance(const rt::Value& value) {
    if (isInstance(value)) return asState(value);
    if (const rt::ClassInfo* c = value.asClass()) return asState(c->construct({}));
    return asState(rt::callValue(value));
}

rt::Value NextState::makerOf(const rt::ClassInfo* stateClass) {
    // Registered classes live for the whole run.
    return rt::Value(rt::makeFunction("createInstance", 0, [stateClass](std::span<const rt::Value>) {
        return rt::Value(asState(stateClass->construct({})));
    }));
}

rt::Value NextState::getConstructor(const rt::Value& value) {
    if (isInstance(value)) return makerOf(value.as<OrbState>()->classInfo());
    if (const rt::ClassInfo* c = value.asClass()) return makerOf(c);
    return value;
}

RT_REFLECT(NextState, "orb.util.typeLimit._NextState.NextState_Impl_", rt::Object) {
    r.staticMethod("fromState", &NextState::fromState);
    r.staticMethod("fromMaker", &NextState::fromMaker);
    r.staticMethod("isInstance", &NextState::isInstance);
    r.staticMethod("isClass", &NextState::isClass);
    r.staticMethod("createInstance", &NextState::createInstance);
    r.staticMethod("getConstructor", &NextState::getConstructor);
}
