/*
 * Registers the watch calls by name, so code that reaches them through reflection finds each one.
 * No state is kept, so adds and removes need no pairing and can come in whatever order.
 */
#include "orb/system/frontEnds/WatchFrontEnd.h"

RT_REFLECT(WatchFrontEnd, "orb.system.frontEnds.WatchFrontEnd", rt::Object) {
    r.construct([](rt::Args) { return rt::make<WatchFrontEnd>(); });
    r.method("add", &WatchFrontEnd::add);
    r.method("remove", &WatchFrontEnd::remove);
    r.method("addQuick", &WatchFrontEnd::addQuick);
    r.method("removeQuick", &WatchFrontEnd::removeQuick);
    r.method("addFunction", &WatchFrontEnd::addFunction);
    r.method("removeFunction", &WatchFrontEnd::removeFunction);
    r.method("addExpression", &WatchFrontEnd::addExpression);
    r.method("removeExpression", &WatchFrontEnd::removeExpression);
    r.method("addMouse", &WatchFrontEnd::addMouse);
    r.method("removeMouse", &WatchFrontEnd::removeMouse);
}
