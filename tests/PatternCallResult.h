#pragma once

#include <lua.hpp>

#include <string>
#include <string_view>

// What the states of the pattern functions' comparisons define: gmatch's matches gathered into
// one list, so that a call can compare them.
constexpr char kPatternPrelude[] = R"(
function gathered(s, p)
  local out = {}
  for a, b in string.gmatch(s, p) do out[#out + 1] = tostring(a) .. '|' .. tostring(b) end
  return table.concat(out, ';'), #out
end
)";

// What `return <call>` gives in a state, with the globals S and P set to `subject` and `pattern`:
// its values, a line each of their type and text, or its error after "error: ". Comparing the
// texts of two states compares results and error messages alike.
inline std::string patternCallResult(lua_State* l, const std::string& call, std::string_view subject,
                                     std::string_view pattern) {
    lua_pushlstring(l, subject.data(), subject.size());
    lua_setglobal(l, "S");
    lua_pushlstring(l, pattern.data(), pattern.size());
    lua_setglobal(l, "P");
    if (luaL_loadstring(l, ("return " + call).c_str()) != 0 || lua_pcall(l, 0, LUA_MULTRET, 0) != 0) {
        std::string error = "error: " + std::string(lua_tostring(l, -1));
        lua_settop(l, 0);
        return error;
    }
    std::string values;
    for (int i = 1; i <= lua_gettop(l); ++i) {
        size_t length = 0;
        const char* text =
            lua_type(l, i) == LUA_TSTRING || lua_type(l, i) == LUA_TNUMBER ? lua_tolstring(l, i, &length) : nullptr;
        values += std::string(luaL_typename(l, i)) + " " + (text ? std::string(text, length) : "") + "\n";
    }
    lua_settop(l, 0);
    return values;
}
