/*
 * Gives a Lua state a global `require` that searches the script folders and remembers what each
 * module returned. The install step binds the mod folder and a fresh table to requireEntry as
 * upvalues. A call is answered from that table when it can be; otherwise find turns the name into
 * a path, the file is compiled and run, and its result is stored for the next call.
 */
#include "vorpalua/ScriptRequire.h"

#include <lua.hpp>

#include <algorithm>
#include <exception>
#include <optional>
#include <string>

#include "backend/GameFiles.h"
#include "vorpalua/llua/Lua_helper.h"

namespace {

// Upvalues: 1 the mod folder (or nil), 2 the table of loaded modules.
int requireEntry(lua_State* l) {
    const char* name = luaL_checkstring(l, 1);
    lua_getfield(l, lua_upvalueindex(2), name);
    if (!lua_isnil(l, -1)) return 1;
    lua_pop(l, 1);
    const char* mod = lua_tostring(l, lua_upvalueindex(1));
    // The search's failure (its copies of the name refused at the scripts' bound) becomes a Lua
    // error once it is handled, never passing through Lua's frames.
    std::optional<std::string> path;
    std::optional<std::string> failure;
    try {
        path = ScriptRequire::find(name, mod ? std::optional<std::string>(mod) : std::nullopt);
    } catch (const std::exception& error) {
        failure = llua::Lua_helper::errorText(error);
    }
    if (failure) {
        // Level 1 is the caller of `require`, so the message starts with the script position that
        // asked for the module.
        luaL_where(l, 1);
        lua_pushlstring(l, failure->data(), failure->size());
        lua_concat(l, 2);
        return lua_error(l);
    }
    if (!path) return luaL_error(l, "module '%s' not found", name);
    lua_pushstring(l, path->c_str());
    // The path stays on the stack while the file loads, which keeps the pointer from lua_tostring
    // valid. Mode "t" refuses precompiled chunks, and on failure the loader's own message is on
    // top and is raised as it is.
    if (luaL_loadfilex(l, lua_tostring(l, -1), "t") != 0) return lua_error(l);
    lua_pushstring(l, name);
    lua_call(l, 1, 1);
    // A module that returns nothing is stored as true, since the lookup above takes nil to mean
    // not loaded yet.
    if (lua_isnil(l, -1)) {
        lua_pop(l, 1);
        lua_pushboolean(l, 1);
    }
    // The copy is consumed by lua_setfield, leaving the original as the return value.
    lua_pushvalue(l, -1);
    lua_setfield(l, lua_upvalueindex(2), name);
    return 1;
}

}  // namespace

void ScriptRequire::install(lua_State* l, const std::optional<std::string>& modFolder) {
    if (modFolder) lua_pushstring(l, modFolder->c_str());
    else lua_pushnil(l);
    lua_newtable(l);
    lua_pushcclosure(l, requireEntry, 2);
    lua_setglobal(l, "require");
}

std::optional<std::string> ScriptRequire::find(const std::string& name, const std::optional<std::string>& modFolder) {
    if (name.empty() || name.find("..") != std::string::npos || name.find(':') != std::string::npos ||
        name.front() == '/' || name.front() == '\\')
        return std::nullopt;
    std::string relative = name;
    // The check for ".." has to come before this, because afterwards the dots are gone.
    std::replace(relative.begin(), relative.end(), '.', '/');
    relative += ".lua";
    std::vector<std::string> folders;
    // The first existing file wins, so a mod's module hides a shared one. With mod "m", the name
    // "ui.bar" is tried as mods/m/scripts/ui/bar.lua, mods/m/ui/bar.lua, mods/scripts/ui/bar.lua
    // and assets/shared/scripts/ui/bar.lua.
    if (modFolder) folders = {"mods/" + *modFolder + "/scripts/", "mods/" + *modFolder + "/"};
    folders.insert(folders.end(), {"mods/scripts/", "assets/shared/scripts/"});
    for (const std::string& folder : folders) {
        const std::string path = folder + relative;
        if (GameFiles::exists(path) && !GameFiles::isDirectory(path)) return path;
    }
    return std::nullopt;
}
