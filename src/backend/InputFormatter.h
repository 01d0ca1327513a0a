#pragma once

#include <cstdint>
#include <string>

#include "runtime/Reflect.h"

// The short texts of bound keys and gamepad inputs shown on the binding pages.
class InputFormatter final : public rt::Object {
    RT_CLASS(InputFormatter);

public:
    InputFormatter() = delete;

    static std::string getKeyName(int32_t key);
    // The text of a gamepad input for the model of the first active gamepad: PlayStation names
    // for a PS4 pad, Xbox names for an XInput pad, neutral names otherwise.
    static std::string getGamepadName(int32_t id);
    // A name of an engine table made readable: "SCROLL_LOCK" becomes "Scroll Lock".
    static std::string displayName(const std::string& name);
};
