/*
 * A handle keeps both the pointer and the id: get() gives the pointer only while its id is open,
 * and from() turns the null of a closed or missing state into the raised error.
 */
#include "vorpalua/llua/State.h"

#include "runtime/Error.h"
#include "vorpalua/llua/LuaState.h"

namespace llua {

State::State(lua_State* l) : state_(LuaState::mainOf(l)), id_(LuaState::idOf(l)) {}

rt::Ref<State> State::of(lua_State* l) { return l ? rt::make<State>(l) : nullptr; }

lua_State* State::from(const rt::Value& handle) {
    const State* state = handle.as<State>();
    lua_State* l = state ? state->get() : nullptr;
    if (!l) rt::throwNullReference();
    return l;
}

lua_State* State::get() const { return LuaState::isOpen(id_) ? state_ : nullptr; }

RT_REFLECT(State, "llua.State", rt::Object) {}

}  // namespace llua
