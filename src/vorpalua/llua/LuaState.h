#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "runtime/ScriptHost.h"

namespace rt {
class CycleCollector;
}

struct lua_State;

namespace llua {

// The Lua states of the bridge. A state is opened with the libraries scripts may use: base
// (without the file loaders, and loading text chunks only), table, string, math, bit and
// coroutine, and of os only time, clock and date; no io, ffi, jit control, debug or native
// module loading. The string library's pattern functions are the game's own (LuaPatterns): they
// end with the budget's error once the call's time is spent, and nest no deeper than LuaJIT's.
// Open states are known by id, so a host reference made in a state never reaches it once it is
// closed.
//
// Every call from the game into a state goes through `call`, which bounds it: a call that runs
// past the time budget of the outermost call into any script (`rt::ScriptBudget`) ends with that
// script error, and a state that would take the memory of all scripts past their bound
// (rt::ScriptMemory) while a call into it runs is refused the memory, which ends the call with
// "Script ran out of memory (more than N MB)". States run in LuaJIT's interpreter, its compiler
// kept off: compiled traces never look at debug hooks (a compiled `while true do end` ignores a
// count hook, also one set from another thread), while the interpreter counts every
// instruction, so the count hook that reads the clock fires in every loop.
//
// The game touches a state only inside `protect` (a protected call), and reads and writes its
// globals raw (`pushGlobal`, `setGlobal`), so that none of a script's code runs there (a
// metamethod of its globals table) and no Lua error unwinds into the game. Scripts cannot make
// finalizers (no newproxy; tables have none in LuaJIT), whose code would run with hooks off,
// beyond the budget, inside any allocation.
//
// Each call into a state, and each call of a library function that calls back into Lua (a
// replacement function of string.gsub, a comparator of table.sort, a coroutine resumed...),
// counts one level of script nesting (rt::ScriptNesting), so that recursion through them ends
// with "Script nesting too deep" rather than exhausting the native stack.
class LuaState {
public:
    LuaState() = delete;

    // The status of a call that ran out of time (its message is on the stack like any error's).
    static constexpr int kErrTime = 100;

    static lua_State* open();
    // lua_pcall within the limits. A call made while another call into the same state runs
    // shares the outer call's time; once the time is over every instruction raises the error
    // again, so a script's own pcall cannot keep it running.
    // `what` names the function called (a name that outlives the call; null when it has none).
    static int call(lua_State* l, int args, int results, const char* what = nullptr);
    // Raises the time budget's error at the script's place `level` (luaL_where's levels).
    static int raiseOutOfTime(lua_State* l, int level);
    static void close(lua_State* l);
    // The message of the Lua error of memory refused (LuaJIT's own).
    static constexpr const char* kOutOfMemory = "not enough memory";
    // Runs `work`, which uses the state's API, inside a protected call, so that a Lua error raised
    // in it (running out of memory, a script's error out of `call`'s own protection) ends the work
    // rather than unwinding through the game: its message comes back, nothing when the work ran to
    // its end. The work has a stack frame of its own, left empty again after it. What `work` throws
    // of its own passes on unchanged, after the protected call.
    template <class F>
    static std::optional<std::string> protect(lua_State* l, F&& work) {
        return protectCall(l, [](void* w) { (*static_cast<std::remove_reference_t<F>*>(w))(); }, &work);
    }
    // The global `name` pushed, and the value on top popped into it, raw: no metamethod runs.
    static void pushGlobal(lua_State* l, std::string_view name);
    static void setGlobal(lua_State* l, std::string_view name);
    // The id of the state a thread belongs to, and whether that state is still open.
    static uint64_t idOf(lua_State* l);
    static bool isOpen(uint64_t id);
    // The main thread of the state a thread belongs to.
    static lua_State* mainOf(lua_State* l);
    // The script the state runs for, whose log takes the failures of its functions when the
    // game calls them (rt::ScriptDoor); none until set.
    static void setHost(lua_State* l, rt::ScriptHost::Life host);
    static rt::ScriptHost::Life hostOf(lua_State* l);
    // The cycle collector current while a call into the state runs (every call, also one made
    // while an HScript runs), which collects as it fills and once more when the state closes;
    // null for a state not opened here.
    static rt::CycleCollector* madeContainers(lua_State* l);

private:
    static std::optional<std::string> protectCall(lua_State* l, void (*run)(void*), void* work);
};

}  // namespace llua
