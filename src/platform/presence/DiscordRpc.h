#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace platform {

// The signed-in user that the local chat client reports when a connection is ready.
struct DiscordUser {
    std::string userId;
    std::string username;
    std::optional<std::string> discriminator;
};

// What the program hands to `DiscordRpc::initialize`; an empty handler is not called.
struct DiscordEventHandlers {
    std::function<void(const DiscordUser&)> ready;
    std::function<void(int32_t code, const std::string& message)> disconnected;
    std::function<void(int32_t code, const std::string& message)> errored;
};

// One activity as shown by the chat client. Unset texts and zero times are left out of the
// message; times are seconds since the Unix epoch.
struct DiscordRichPresence {
    std::optional<std::string> state;
    std::optional<std::string> details;
    std::optional<std::string> largeImageKey;
    std::optional<std::string> largeImageText;
    std::optional<std::string> smallImageKey;
    int64_t startTimestamp = 0;
    int64_t endTimestamp = 0;
};

// Rich presence through the local chat client's IPC socket: "discord-ipc-0" to "-9" in the
// first of $XDG_RUNTIME_DIR, $TMPDIR, $TMP, $TEMP and /tmp that is set. Frames are a
// little-endian op code and length followed by that many bytes of JSON: a handshake naming the
// application id, then commands such as SET_ACTIVITY, with pings answered and close frames
// reported as disconnections.
//
// Nothing here does input or output on its own: `updateConnection` connects (with a growing
// pause between failed attempts), reads what arrived and sends the queued presence, and
// `runCallbacks` calls the handlers for the events read since the last call, on the calling
// thread. Every operation is safe to call from any thread. When no client listens nothing is
// reported.
class DiscordRpc {
public:
    DiscordRpc() = delete;

    // Prepares a connection for `applicationId` with these handlers. An open connection stays
    // open under its old id; call `shutdown` first to change it. Auto-registration and the Steam
    // id concern launching the program from the chat client, which needs no registration on
    // this platform, so they are accepted and not used.
    static void initialize(const std::string& applicationId, DiscordEventHandlers handlers, bool autoRegister,
                           const std::optional<std::string>& steamId);
    static void updateConnection();
    static void runCallbacks();
    // Queues the activity; the latest one queued is sent once connected.
    static void updatePresence(const DiscordRichPresence& presence);
    // Closes the connection and drops the handlers and pending events.
    static void shutdown();
};

}  // namespace platform
