/*
 * Publishes the bitmap log's constructor and its four empty operations to the runtime's
 * reflection, so calls by name resolve and change nothing.
 */
#include "orb/system/frontEnds/BitmapLogFrontEnd.h"

RT_REFLECT(BitmapLogFrontEnd, "orb.system.frontEnds.BitmapLogFrontEnd", rt::Object) {
    r.construct([](rt::Args) { return rt::make<BitmapLogFrontEnd>(); });
    r.method("add", &BitmapLogFrontEnd::add);
    r.method("clear", &BitmapLogFrontEnd::clear);
    r.method("clearAt", &BitmapLogFrontEnd::clearAt);
    r.method("viewCache", &BitmapLogFrontEnd::viewCache);
}
