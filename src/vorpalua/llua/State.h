#pragma once

#include <cstdint>

#include "runtime/Reflect.h"

struct lua_State;

namespace llua {

// A Lua state as scripts hold it by name: it knows its state by id, so once the state is closed
// the handle names none, and a function given a closed handle fails with "Null Object Reference".
class State final : public rt::Object {
    RT_CLASS(State);

public:
    explicit State(lua_State* l);

    // A handle of an open state; null for none.
    static rt::Ref<State> of(lua_State* l);
    // The open state a handle names; raises "Null Object Reference" for null, anything that is no
    // handle, and a closed state.
    static lua_State* from(const rt::Value& handle);

    lua_State* get() const;

private:
    lua_State* state_ = nullptr;
    uint64_t id_ = 0;
};

}  // namespace llua
