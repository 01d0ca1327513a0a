/*
 * Resolves a function name called from Lua and runs what it finds. The shared `Lua_helper` table
 * is searched first, so its entries win over a script's own callbacks of the same name. `dispatch`
 * serves both the installed dispatcher and `CallbackHandler::call`.
 */
#include "vorpalua/CallbackHandler.h"

#include <lua.hpp>

#include <exception>
#include <optional>
#include <string>

#include "runtime/Error.h"
#include "states/PlayState.h"
#include "vorpalua/GroobaLua.h"
#include "vorpalua/llua/Lua_helper.h"

namespace {

rt::Value localFunction(lua_State* l, const std::string& name) {
    const rt::Ref<GroobaLua> last = GroobaLua::lastCalledScript;
    // The last called script is tried first, which spares the scan; if it owns this state its
    // answer is final, even when null.
    if (last && last->lua == l) return last->callbacks->get(name);
    const rt::Value game(static_cast<const rt::Object*>(PlayState::instance));
    const rt::Array& scripts = rt::deref(rt::getField(game.isNull() ? rt::Value() : game, "luaArray").asArray());
    for (const rt::Value& entry : scripts.items) {
        GroobaLua* script = entry.as<GroobaLua>();
        if (!script || script == last.get()) continue;
        if (script->lua == l) return script->callbacks->get(name);
    }
    return rt::Value();
}

// Finds the function; a failed lookup (no play state) comes back to the script as a host error.
int dispatch(lua_State* l, std::string_view fname) {
    rt::Value function;
    std::optional<std::string> failure;
    try {
        const std::string name(fname);
        function = rt::deref(llua::Lua_helper::callbacks).get(name);
        if (function.isNull()) function = localFunction(l, name);
    } catch (const std::exception& error) {
        failure = llua::Lua_helper::hostError(error);
    }
    if (failure) {
        lua_pushlstring(l, failure->data(), failure->size());
        // The code is returned instead of raising the error here, so this function's C++ locals
        // are destroyed normally.
        return llua::Lua_helper::kRaise;
    }
    // An unknown name returns no values to Lua and raises no error.
    if (function.isNull()) return 0;
    return llua::Lua_helper::runCallback(l, function);
}

// Installed before any script exists, as the program starts.
[[maybe_unused]] const bool installed = (llua::Lua_helper::set_dispatcher(&dispatch), true);

}  // namespace

int CallbackHandler::call(lua_State* l, std::string_view fname) { return dispatch(l, fname); }
