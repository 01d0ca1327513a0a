#include "platform/events/TouchEvent.h"

#include "platform/display/Stage.h"

namespace platform {

TouchEvent::TouchEvent(std::string_view type, bool bubbles, bool cancelable, int32_t touchPointID, double stageX,
                       double stageY, double pressure)
    : Event(type, bubbles, cancelable), touchPointID(touchPointID), stageX(stageX), stageY(stageY), pressure(pressure) {}

rt::Ref<TouchEvent> TouchEvent::fromFinger(const SDL_TouchFingerEvent& finger, const Stage& stage) {
    const char* type = finger.type == SDL_FINGERDOWN ? TOUCH_BEGIN : finger.type == SDL_FINGERUP ? TOUCH_END : TOUCH_MOVE;
    const Point at = stage.windowToStage(finger.x * stage.windowWidth(), finger.y * stage.windowHeight());
    return rt::make<TouchEvent>(type, true, false, static_cast<int32_t>(finger.fingerId), at.x, at.y, finger.pressure);
}

// By name: type, bubbles, cancelable, touchPointID, localX, localY, sizeX, sizeY, pressure; the
// local position is taken as the stage position, the contact size is not kept.
RT_REFLECT(TouchEvent, "openfl.events.TouchEvent", Event) {
    r.construct([](rt::Args a) {
        return rt::make<TouchEvent>(a.str(0), a.flag(1, true), a.flag(2), a.integer(3), a.num(4), a.num(5), a.num(8));
    });
    r.field("touchPointID", &TouchEvent::touchPointID);
    r.field("stageX", &TouchEvent::stageX);
    r.field("stageY", &TouchEvent::stageY);
    r.field("pressure", &TouchEvent::pressure);
}

}  // namespace platform
