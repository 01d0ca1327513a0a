/*
 * Registers the I/O error event for scripts with the C++ constructor's defaults, so no arguments
 * give a bubbling "ioError" that cannot be cancelled.
 */
#include "platform/events/IOErrorEvent.h"

namespace platform {

RT_REFLECT(IOErrorEvent, "openfl.events.IOErrorEvent", Event) {
    r.construct([](rt::Args a) {
        return rt::make<IOErrorEvent>(a.str(0, IOErrorEvent::IO_ERROR), a.flag(1, true), a.flag(2), a.str(3),
                                      a.integer(4));
    });
    r.field("text", &IOErrorEvent::text);
    r.field("errorID", &IOErrorEvent::errorID);
}

}  // namespace platform
