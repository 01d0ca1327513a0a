/*
 * Registers the game input event for scripts, with the device as the fourth constructor argument,
 * after type, bubbles and cancelable.
 */
#include "platform/events/GameInputEvent.h"

namespace platform {

RT_REFLECT(GameInputEvent, "openfl.events.GameInputEvent", Event) {
    r.construct([](rt::Args a) {
        return rt::make<GameInputEvent>(a.str(0), a.flag(1), a.flag(2), rt::Ref<GameInputDevice>(a.object<GameInputDevice>(3)));
    });
    r.field("device", &GameInputEvent::device);
}

}  // namespace platform
