/*
 * Turns a held value into a state, or into a function that makes states. `createInstance` and
 * `getConstructor` both test for an instance first, then for a class, and treat what is left as a
 * maker. `construct` serves both: directly for a class, and inside the functions that `makerOf`
 * builds.
 */
#include "orb/util/typeLimit/NextState.h"

#include "orb/OrbState.h"
#include "runtime/ClassInfo.h"
#include "runtime/Function.h"

namespace {
// A new object of the class made with no arguments, when it is a state.
rt::Ref<OrbState> construct(const rt::ClassInfo& cls) { return rt::Ref<OrbState>(cls.construct({}).as<OrbState>()); }

rt::Value makerOf(const rt::ClassInfo* cls) {
    // The function keeps only the class pointer and constructs anew on each call, so two calls
    // give two states.
    return rt::Value(rt::makeFunction("createInstance", 0, [cls](std::span<const rt::Value>) {
        return rt::Value(construct(*cls));
    }));
}
}  // namespace

NextState::NextState(const rt::Ref<OrbState>& state) : value(state) {}

bool NextState::isInstance() const { return value.as<OrbState>() != nullptr; }

bool NextState::isClass() const { return value.asClass() != nullptr; }

rt::Ref<OrbState> NextState::createInstance() const {
    // The held instance itself comes back, so repeated calls give the same object, unlike a class.
    if (auto* state = value.as<OrbState>()) return rt::Ref<OrbState>(state);
    if (const rt::ClassInfo* cls = value.asClass()) return construct(*cls);
    return rt::Ref<OrbState>(rt::callValue(value).as<OrbState>());
}

rt::Value NextState::getConstructor() const {
    // Only the instance's class is used: the new state is constructed without arguments and takes
    // over none of the old one's fields.
    if (auto* state = value.as<OrbState>()) return makerOf(state->classInfo());
    if (const rt::ClassInfo* cls = value.asClass()) return makerOf(cls);
    return value;
}

RT_REFLECT(NextState_Impl_, "orb.util.typeLimit._NextState.NextState_Impl_", rt::Object) {
    r.staticMethod("fromState", +[](rt::Value v) { return v.as<OrbState>() ? v : rt::Value(); });
    r.staticMethod("fromMaker", +[](rt::Value v) { return v; });
    r.staticMethod("isInstance", +[](rt::Value v) { return NextState(v).isInstance(); });
    r.staticMethod("isClass", +[](rt::Value v) { return NextState(v).isClass(); });
    r.staticMethod("createInstance", +[](rt::Value v) { return NextState(v).createInstance(); });
    r.staticMethod("getConstructor", +[](rt::Value v) { return NextState(v).getConstructor(); });
}
