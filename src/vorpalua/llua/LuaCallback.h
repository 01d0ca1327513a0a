#pragma once

#include <cstdint>

#include "runtime/Reflect.h"
#include "runtime/ScriptHost.h"

struct lua_State;

namespace llua {

// A host reference to a Lua function, kept alive in its state's registry until `dispose`.
// Calls and disposals after the state was closed do nothing.
class LuaCallback final : public rt::Object {
    RT_CLASS(LuaCallback);

public:
    LuaCallback(lua_State* l, int32_t ref);

    lua_State* l;
    int32_t ref;
    // By name the reference is read only: one a script chose could name any entry of the
    // state's registry.
    int32_t get_ref() const noexcept { return ref; }

    // Calls the function with the arguments converted to Lua, through the door into the script
    // of its state (rt::ScriptDoor); an error is printed and put on that script's log, not
    // raised. Nothing runs once the state is closed or its script has ended.
    void call(const rt::Ref<rt::Array>& args = nullptr);
    void dispose();

private:
    uint64_t stateId_;
    rt::ScriptHost::Life host_;
};

}  // namespace llua
