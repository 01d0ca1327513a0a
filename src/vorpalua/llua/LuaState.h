#pragma once

#include <cstdint>

struct lua_State;

namespace llua {

// The Lua states of the bridge. A state is opened with the libraries scripts may use: base
// (without the file loaders, and loading text chunks only), table, string, math, bit and
// coroutine, and of os only time, clock and date; no io, ffi, jit control, debug or native
// module loading. Open states are known by id, so a host reference made in a state never
// reaches it once it is closed.
class LuaState {
public:
    LuaState() = delete;

    static lua_State* open();
    static void close(lua_State* l);
    // The id of the state a thread belongs to, and whether that state is still open.
    static uint64_t idOf(lua_State* l);
    static bool isOpen(uint64_t id);
    // The main thread of the state a thread belongs to.
    static lua_State* mainOf(lua_State* l);
};

}  // namespace llua
