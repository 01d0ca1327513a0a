/*
 * Builds keyboard events and exposes them, with the key location enum, to scripts.
 */
#include "platform/events/KeyboardEvent.h"

namespace platform {

KeyboardEvent::KeyboardEvent(std::string_view type, bool bubbles, bool cancelable, int32_t charCode,
                             int32_t keyCode, KeyLocation keyLocation, bool ctrlKey, bool altKey, bool shiftKey)
    : Event(type, bubbles, cancelable),
      charCode(charCode),
      keyCode(keyCode),
      keyLocation(keyLocation),
      ctrlKey(ctrlKey),
      altKey(altKey),
      shiftKey(shiftKey) {}


// The names stand in the order of the enum's values, 0 for STANDARD to 3 for NUM_PAD; a reordering
// of one needs the same in the other.
RT_ENUM(KeyLocation, "openfl.ui.KeyLocation", "STANDARD", "LEFT", "RIGHT", "NUM_PAD");

RT_REFLECT(KeyboardEvent, "openfl.events.KeyboardEvent", Event) {
    r.construct([](rt::Args a) {
        // Bubbles defaults to true as in the C++ constructor. Argument 5 is converted from a
        // script value to the enum, and the modifier flags follow at 6 to 8.
        return rt::make<KeyboardEvent>(a.str(0), a.flag(1, true), a.flag(2), a.integer(3), a.integer(4),
                                       rt::Convert<KeyLocation>::fromValue(a.value(5)), a.flag(6), a.flag(7),
                                       a.flag(8));
    });
    r.field("charCode", &KeyboardEvent::charCode);
    r.field("keyCode", &KeyboardEvent::keyCode);
    r.field("keyLocation", &KeyboardEvent::keyLocation);
    r.field("ctrlKey", &KeyboardEvent::ctrlKey);
    r.field("altKey", &KeyboardEvent::altKey);
    r.field("shiftKey", &KeyboardEvent::shiftKey);
}

}  // namespace platform
