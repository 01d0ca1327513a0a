/*
 * Lets scripts set the Discord presence and client ID. Callbacks are registered on the Lua state
 * itself through addGlobalCallback, not on a GroobaLua object.
 */
#include "vorpalua/DiscordFunctions.h"

#include "backend/DiscordClient.h"
#include "vorpalua/GroobaLua.h"

void DiscordFunctions::implement(lua_State* lua) {
    // (details, state, smallImageKey, withStartTime, endTimestamp, largeImageKey): a missing
    // argument takes the presence's default.
    GroobaLua::addGlobalCallback(lua, "changeDiscordPresence", [](const LuaArgs& a) {
        // Arguments three and four stay empty when absent, which keeps "not given" distinct from a
        // false or 0 that the script passed.
        DiscordClient::changePresence(a.text(0, "In the Menus"), a.text(1), a.text(2),
                                      a.has(3) ? std::optional<bool>(a.boolean(3)) : std::nullopt,
                                      a.has(4) ? std::optional<double>(a.number(4)) : std::nullopt,
                                      a.text(5, "icon"));
        return rt::Value();
    });
    GroobaLua::addGlobalCallback(lua, "changeDiscordClientID", [](const LuaArgs& a) {
        DiscordClient::set_clientID(a.text(0, DiscordClient::_defaultID));
        return rt::Value();
    });
}
