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

}  // namespace platform
