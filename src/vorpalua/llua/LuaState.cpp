#include "vorpalua/llua/LuaState.h"

#include <lua.hpp>

#include <unordered_set>

namespace llua {

namespace {

constexpr const char* kMainKey = "grooba.main";
constexpr const char* kIdKey = "grooba.id";

std::unordered_set<uint64_t>& openIds() {
    static std::unordered_set<uint64_t> ids;
    return ids;
}

void openLibrary(lua_State* l, lua_CFunction opener, const char* name) {
    lua_pushcfunction(l, opener);
    lua_pushstring(l, name);
    lua_call(l, 1, 0);
}

// What scripts keep of the base library and of os: chunks from text only (binary chunks can
// break the engine's memory safety), no file loaders, and the clock functions of os.
constexpr char kRestrictions[] = R"(
local rawload = load
load = function(chunk, name, _, env) return rawload(chunk, name, "t", env) end
loadstring = function(text, name) return rawload(text, name, "t") end
dofile, loadfile = nil, nil
os = {time = os.time, clock = os.clock, date = os.date}
)";

}  // namespace

lua_State* LuaState::open() {
    lua_State* l = luaL_newstate();
    if (!l) return nullptr;
    openLibrary(l, luaopen_base, "");
    openLibrary(l, luaopen_table, LUA_TABLIBNAME);
    openLibrary(l, luaopen_string, LUA_STRLIBNAME);
    openLibrary(l, luaopen_math, LUA_MATHLIBNAME);
    openLibrary(l, luaopen_bit, LUA_BITLIBNAME);
    openLibrary(l, luaopen_os, LUA_OSLIBNAME);
    luaL_loadbuffer(l, kRestrictions, sizeof kRestrictions - 1, "=restrictions");
    lua_call(l, 0, 0);

    static uint64_t nextId = 0;
    const uint64_t id = ++nextId;
    lua_pushlightuserdata(l, l);
    lua_setfield(l, LUA_REGISTRYINDEX, kMainKey);
    lua_pushnumber(l, static_cast<lua_Number>(id));
    lua_setfield(l, LUA_REGISTRYINDEX, kIdKey);
    openIds().insert(id);
    return l;
}

void LuaState::close(lua_State* l) {
    if (!l) return;
    openIds().erase(idOf(l));
    lua_close(l);
}

uint64_t LuaState::idOf(lua_State* l) {
    lua_getfield(l, LUA_REGISTRYINDEX, kIdKey);
    const auto id = static_cast<uint64_t>(lua_tonumber(l, -1));
    lua_pop(l, 1);
    return id;
}

bool LuaState::isOpen(uint64_t id) { return openIds().count(id) != 0; }

lua_State* LuaState::mainOf(lua_State* l) {
    lua_getfield(l, LUA_REGISTRYINDEX, kMainKey);
    auto* main = static_cast<lua_State*>(lua_touserdata(l, -1));
    lua_pop(l, 1);
    return main ? main : l;
}

}  // namespace llua
