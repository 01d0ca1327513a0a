/*
 * Calls a Lua function through its registry reference and turns failures into log text. The state
 * is checked by id first; the function and its converted arguments are then pushed and run inside
 * protected work. The failure text is carried out of that work and reported once it has ended.
 */
#include "vorpalua/llua/LuaCallback.h"

#include <lua.hpp>

#include "backend/GameLog.h"
#include "runtime/Array.h"
#include "runtime/ScriptDoor.h"
#include "vorpalua/llua/Convert.h"
#include "vorpalua/llua/LuaState.h"

namespace llua {

namespace {

const char* statusText(int status) {
    switch (status) {
        case LUA_ERRRUN: return "Runtime Error";
        case LUA_ERRMEM: return "Memory Allocation Error";
        case LUA_ERRERR: return "Critical Error";
        default: return "Unknown Error";
    }
}

}  // namespace

// The reference lives in the registry that the state and all its threads share, so calls go
// through the main thread: a coroutine's thread may be gone.
LuaCallback::LuaCallback(lua_State* state, int32_t reference)
    : l(LuaState::mainOf(state)), ref(reference), stateId_(LuaState::idOf(state)), host_(LuaState::hostOf(state)) {}

void LuaCallback::call(const rt::Ref<rt::Array>& args) {
    // Ids are never reused, whereas `l` dangles once its state closes.
    if (!LuaState::isOpen(stateId_)) return;
    rt::ScriptDoor::enter(host_, [&] {
        std::optional<std::string> failure;
        const std::optional<std::string> raised = LuaState::protect(l, [&] {
            lua_rawgeti(l, LUA_REGISTRYINDEX, ref);
            // Values left by an early return go with the protected call's frame, which returns no
            // results.
            if (!lua_isfunction(l, -1)) return;
            const int32_t count = args ? args->length() : 0;
            for (int32_t i = 0; i < count; ++i) Convert::toLua(l, args->get(i));
            const int status = LuaState::call(l, count, 0);
            if (status == 0) return;
            const char* text = lua_tostring(l, -1);
            // Copied while the message is on the stack; a table raised as an error has no text,
            // giving "Runtime Error".
            failure = text && *text ? text : statusText(status);
        });
        if (raised) failure = raised;
        if (!failure) return;
        const std::string message = "Error on callback: " + *failure;
        GameLog::trace(message);
        if (host_ && *host_) (*host_)->reportLaterFailure(rt::Error(rt::Value(message)));
    });
}

void LuaCallback::dispose() {
    if (LuaState::isOpen(stateId_)) luaL_unref(l, LUA_REGISTRYINDEX, ref);
    // luaL_unref ignores negative references, so a second dispose frees nothing, and a later call
    // finds nil and returns.
    ref = LUA_NOREF;
}

RT_REFLECT(LuaCallback, "llua.LuaCallback", rt::Object) {
    r.property("ref", &LuaCallback::get_ref);
    r.method("call", &LuaCallback::call, {rt::Value()});
    r.method("dispose", &LuaCallback::dispose);
}

}  // namespace llua
