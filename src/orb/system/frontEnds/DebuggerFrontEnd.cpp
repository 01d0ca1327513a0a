#include "orb/system/frontEnds/DebuggerFrontEnd.h"

RT_REFLECT(DebuggerFrontEnd, "orb.system.frontEnds.DebuggerFrontEnd", rt::Object) {
    r.construct([](rt::Args) { return rt::make<DebuggerFrontEnd>(); });
}
