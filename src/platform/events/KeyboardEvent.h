#pragma once

#include <cstdint>

#include "platform/events/Event.h"
#include "runtime/Reflect.h"

namespace platform {

// Where on the keyboard a key lies, for keys that exist more than once (shift, control, digits).
enum class KeyLocation : uint8_t { STANDARD = 0, LEFT = 1, RIGHT = 2, NUM_PAD = 3 };
RT_DECLARE_ENUM(KeyLocation);

// "keyDown" / "keyUp". `keyCode` uses the platform's key codes (letters 65-90, digits 48-57,
// arrows 37-40, F1-F12 112-123, ...); `charCode` is the character the key types, 0 for none.
class KeyboardEvent : public Event {
    RT_CLASS(KeyboardEvent);

public:
    static constexpr const char* KEY_DOWN = "keyDown";
    static constexpr const char* KEY_UP = "keyUp";

    explicit KeyboardEvent(std::string_view type, bool bubbles = true, bool cancelable = false,
                           int32_t charCode = 0, int32_t keyCode = 0,
                           KeyLocation keyLocation = KeyLocation::STANDARD, bool ctrlKey = false,
                           bool altKey = false, bool shiftKey = false);

    int32_t charCode;
    int32_t keyCode;
    KeyLocation keyLocation;
    bool ctrlKey;
    bool altKey;
    bool shiftKey;
};

}  // namespace platform
