#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/presence/DiscordRpc.h"
#include "runtime/Reflect.h"

// The activity that the presence client sends: seven properties over the presence structure,
// with no storage of their own. Texts read null until set; times are whole seconds, kept to 32
// bits when read and sign-extended when written.
class DiscordPresence final : public rt::Object {
    RT_CLASS(DiscordPresence);

public:
    platform::DiscordRichPresence __presence;

    std::optional<std::string> get_state() const { return __presence.state; }
    std::optional<std::string> set_state(std::optional<std::string> v) { return __presence.state = std::move(v); }
    std::optional<std::string> get_details() const { return __presence.details; }
    std::optional<std::string> set_details(std::optional<std::string> v) { return __presence.details = std::move(v); }
    std::optional<std::string> get_smallImageKey() const { return __presence.smallImageKey; }
    std::optional<std::string> set_smallImageKey(std::optional<std::string> v) {
        return __presence.smallImageKey = std::move(v);
    }
    std::optional<std::string> get_largeImageKey() const { return __presence.largeImageKey; }
    std::optional<std::string> set_largeImageKey(std::optional<std::string> v) {
        return __presence.largeImageKey = std::move(v);
    }
    std::optional<std::string> get_largeImageText() const { return __presence.largeImageText; }
    std::optional<std::string> set_largeImageText(std::optional<std::string> v) {
        return __presence.largeImageText = std::move(v);
    }
    int32_t get_startTimestamp() const { return static_cast<int32_t>(__presence.startTimestamp); }
    int32_t set_startTimestamp(int32_t v) { return static_cast<int32_t>(__presence.startTimestamp = v); }
    int32_t get_endTimestamp() const { return static_cast<int32_t>(__presence.endTimestamp); }
    int32_t set_endTimestamp(int32_t v) { return static_cast<int32_t>(__presence.endTimestamp = v); }

    // "(state: … | details: … | …)" in the order of the properties; unset texts show as null.
    std::string toString() const;
};
