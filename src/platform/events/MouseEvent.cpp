#include "platform/events/MouseEvent.h"

namespace platform {

MouseEvent::MouseEvent(std::string_view type, bool bubbles, bool cancelable, double localX, double localY,
                       bool ctrlKey, bool altKey, bool shiftKey, bool buttonDown, int32_t delta)
    : Event(type, bubbles, cancelable),
      localX(localX),
      localY(localY),
      ctrlKey(ctrlKey),
      altKey(altKey),
      shiftKey(shiftKey),
      buttonDown(buttonDown),
      delta(delta) {}

}  // namespace platform
