#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>

#include "backend/DiscordPresence.h"
#include "runtime/Reflect.h"

// Shows what the player is doing in the local chat client. A background thread, made by the
// first `initialize` and kept for the whole run, drives the connection and its event handlers
// once a second while the client is running. The record and the flag are shared with that
// thread and guarded by `lock()`.
struct lua_State;

class DiscordClient final : public rt::Object {
    RT_CLASS(DiscordClient);

public:
    DiscordClient() = delete;

    static bool isInitialized;
    // The application id the program ships with.
    static const std::string _defaultID;
    static std::string clientID;
    static rt::Ref<DiscordPresence> presence;
    // Replaceable; every shutdown of the client calls its current value.
    static rt::Value shutdown;

    // Start-up: starts the client when the setting allows it.
    static void prepare();
    // Registers the Lua functions of the presence record on a Lua state.
    static void addLuaCallbacks(lua_State* lua);
    // After the saved settings are loaded: (re)starts the client, or shuts it down.
    static void check();
    static void initialize();
    // Rewrites the whole record (see the defaults in the .cpp) and sends it.
    static void changePresence(std::string details = "In the Menus",
                               std::optional<std::string> state = std::nullopt,
                               std::optional<std::string> smallImageKey = std::nullopt,
                               std::optional<bool> withStartTime = std::nullopt,
                               std::optional<double> endTimestamp = std::nullopt,
                               std::string largeImageKey = "icon");
    static void updatePresence();
    static void resetClientID();
    // Stores the id; a changed id restarts a running client under it and resends the record.
    static std::string set_clientID(const std::string& id);
    // Takes the current mod's "discordRPC" id from its metadata, when it has one.
    static void loadModRPC();

    static std::recursive_mutex& lock();
};
