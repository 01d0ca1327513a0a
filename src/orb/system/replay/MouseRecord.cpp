/*
 * Registers the record for reflection; constructor arguments are read by position as x, y, button,
 * wheel.
 */
#include "orb/system/replay/MouseRecord.h"

RT_REFLECT(MouseRecord, "orb.system.replay.MouseRecord", rt::Object) {
    r.construct([](rt::Args a) { return rt::make<MouseRecord>(a.integer(0), a.integer(1), a.integer(2), a.integer(3)); });
    r.field("x", &MouseRecord::x);
    r.field("y", &MouseRecord::y);
    r.field("button", &MouseRecord::button);
    r.field("wheel", &MouseRecord::wheel);
}
