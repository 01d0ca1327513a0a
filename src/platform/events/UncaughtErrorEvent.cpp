/*
 * Exposes the uncaught-error event to scripts, bubbling and cancelable by default; the raised
 * value is registered as a field, the stack is not.
 */
#include "platform/events/UncaughtErrorEvent.h"

namespace platform {

RT_REFLECT(UncaughtErrorEvent, "openfl.events.UncaughtErrorEvent", Event) {
    r.construct([](rt::Args a) {
        return rt::make<UncaughtErrorEvent>(a.str(0, UncaughtErrorEvent::UNCAUGHT_ERROR), a.flag(1, true),
                                            a.flag(2, true), a.value(3));
    });
    r.field("error", &UncaughtErrorEvent::error);
}

}  // namespace platform
