// The Lua pattern functions against LuaJIT's own: one call on a subject and a pattern from the
// input gives the same values or the same error in a game state and in a state with LuaJIT's
// string library. The input: a byte choosing the call, a byte whose value modulo 17 is the
// subject's length, the subject, then the pattern (at most 32 bytes). LuaJIT's own matcher
// backtracks without bound, so a pattern of more than three quantifiers is passed over.

#include <lua.hpp>

#include <algorithm>
#include <memory>
#include <string>

#include "../PatternCallResult.h"
#include "FuzzTarget.h"
#include "vorpalua/llua/LuaState.h"

namespace {

constexpr const char* kCalls[] = {
    "string.find(S, P)", "string.find(S, P, -3)", "string.find(S, P, 2, true)", "string.match(S, P)",
    "string.match(S, P, 3)", "gathered(S, P)", "string.gsub(S, P, '<%0%1>')", "string.gsub(S, P, '%2%', 2)",
    "string.gsub(S, P, {a = 'A', b = false})",
    "string.gsub(S, P, function(...) return select('#', ...) .. table.concat({...}, ',') end)"};


using State = std::unique_ptr<lua_State, void (*)(lua_State*)>;

State luajitState() {
    State state(luaL_newstate(), lua_close);
    for (const lua_CFunction open : {luaopen_base, luaopen_string, luaopen_table}) {
        lua_pushcfunction(state.get(), open);
        lua_call(state.get(), 0, 0);
    }
    luaL_dostring(state.get(), kPatternPrelude);
    return state;
}

State gameState() {
    State state(llua::LuaState::open(), llua::LuaState::close);
    luaL_dostring(state.get(), kPatternPrelude);
    return state;
}

}  // namespace

FUZZ_TARGET(lua_patterns) {
    if (input.size() < 2) return;
    const char* call = kCalls[static_cast<uint8_t>(input[0]) % std::size(kCalls)];
    const size_t subjectLength = std::min<size_t>(static_cast<uint8_t>(input[1]) % 17, input.size() - 2);
    const std::string_view subject = input.substr(2, subjectLength);
    const std::string_view pattern = input.substr(2 + subjectLength, 32);
    if (std::count_if(pattern.begin(), pattern.end(), [](char c) { return c == '*' || c == '+' || c == '-' || c == '?'; }) > 3)
        return;
    static const State theirs = luajitState();
    static const State ours = gameState();
    const std::string expected = patternCallResult(theirs.get(), call, subject, pattern);
    fuzz::expect(patternCallResult(ours.get(), call, subject, pattern) == expected, std::string(call) + " gave other than LuaJIT's " + expected);
}
