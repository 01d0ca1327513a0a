#include "orb/util/OrbSignalHandler.h"

RT_REFLECT(OrbSignalHandler, "orb.util._OrbSignal.OrbSignalHandler", rt::Object) {
    r.construct([](rt::Args a) { return rt::make<OrbSignalHandler>(a.value(0), a.flag(1)); });
    r.functionField("listener", &OrbSignalHandler::listener);
    r.field("dispatchOnce", &OrbSignalHandler::dispatchOnce);
    r.method("destroy", &OrbSignalHandler::destroy);
}
