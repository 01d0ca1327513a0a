#include "orb/util/OrbSignalHandler.h"

#include "runtime/ScriptChanges.h"

void OrbSignalHandler::destroy() {
    // Destroyed by the game's code in a script's call (a signal's entries removed), the listener is
    // let go natively: the record of what scripts change sees it first, so that the entry it gives
    // back to its signal still calls it.
    rt::ScriptChanges::membersWriting(*this);
    listener = rt::Value();
}

RT_REFLECT(OrbSignalHandler, "orb.util._OrbSignal.OrbSignalHandler", rt::Object) {
    r.construct([](rt::Args a) { return rt::make<OrbSignalHandler>(a.value(0), a.flag(1)); });
    r.functionField("listener", &OrbSignalHandler::listener);
    r.field("dispatchOnce", &OrbSignalHandler::dispatchOnce);
    r.method("destroy", &OrbSignalHandler::destroy);
}
