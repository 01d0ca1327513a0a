#pragma once

#include <optional>
#include <string>

struct lua_State;

// The `require` of scripts: a module name ("a.b" for "a/b.lua") is loaded as Lua text from the
// calling script's mod folder ("mods/<mod>/scripts/", then "mods/<mod>/") and the game's script
// folders ("mods/scripts/", "assets/shared/scripts/"), once per state. Names with "..",
// separators at the start or drive colons are refused; native modules are never loaded.
class ScriptRequire {
public:
    ScriptRequire() = delete;

    static void install(lua_State* l, const std::optional<std::string>& modFolder);
    // The file a module name loads from, or nothing.
    static std::optional<std::string> find(const std::string& name, const std::optional<std::string>& modFolder);
};
