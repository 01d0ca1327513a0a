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


// By name the arguments follow the platform's order: type, bubbles, cancelable, localX, localY,
// a related object (not kept), ctrlKey, altKey, shiftKey, buttonDown, delta.
RT_REFLECT(MouseEvent, "openfl.events.MouseEvent", Event) {
    r.construct([](rt::Args a) {
        return rt::make<MouseEvent>(a.str(0), a.flag(1, true), a.flag(2), a.num(3), a.num(4), a.flag(6), a.flag(7),
                                    a.flag(8), a.flag(9), a.integer(10));
    });
    r.field("localX", &MouseEvent::localX);
    r.field("localY", &MouseEvent::localY);
    r.field("stageX", &MouseEvent::stageX);
    r.field("stageY", &MouseEvent::stageY);
    r.field("ctrlKey", &MouseEvent::ctrlKey);
    r.field("altKey", &MouseEvent::altKey);
    r.field("shiftKey", &MouseEvent::shiftKey);
    r.field("buttonDown", &MouseEvent::buttonDown);
    r.field("delta", &MouseEvent::delta);
}

}  // namespace platform
