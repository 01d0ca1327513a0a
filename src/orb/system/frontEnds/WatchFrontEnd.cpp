#include "orb/system/frontEnds/WatchFrontEnd.h"

RT_REFLECT(WatchFrontEnd, "orb.system.frontEnds.WatchFrontEnd", rt::Object) {
    r.construct([](rt::Args) { return rt::make<WatchFrontEnd>(); });
}
