/*
 * Exposes the full-screen event to scripts, with constructor arguments in the C++ order: type,
 * bubbles, cancelable, fullScreen, interactive.
 */
#include "platform/events/FullScreenEvent.h"

namespace platform {

RT_REFLECT(FullScreenEvent, "openfl.events.FullScreenEvent", Event) {
    r.construct([](rt::Args a) {
        return rt::make<FullScreenEvent>(a.str(0), a.flag(1), a.flag(2), a.flag(3), a.flag(4));
    });
    r.field("fullScreen", &FullScreenEvent::fullScreen);
    r.field("interactive", &FullScreenEvent::interactive);
}

}  // namespace platform
