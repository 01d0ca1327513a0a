/*
 * Registers the progress event for scripts; the two byte counts are read as floating-point numbers
 * at positions 3 and 4.
 */
#include "platform/events/ProgressEvent.h"

namespace platform {

RT_REFLECT(ProgressEvent, "openfl.events.ProgressEvent", Event) {
    r.construct([](rt::Args a) {
        return rt::make<ProgressEvent>(a.str(0), a.flag(1), a.flag(2), a.num(3), a.num(4));
    });
    r.field("bytesLoaded", &ProgressEvent::bytesLoaded);
    r.field("bytesTotal", &ProgressEvent::bytesTotal);
}

}  // namespace platform
