/*
 * Fills in the default toggle keys, publishes the debugger's settings to scripts and connects the
 * `precision` setting to the debug texts. The connection is a function installed during static
 * initialization, before any front end has to exist.
 */
#include "orb/system/frontEnds/DebuggerFrontEnd.h"

#include "orb/OrbG.h"
#include "orb/input/keyboard/OrbKey.h"
#include "orb/util/OrbStringUtil.h"

namespace {
// The debug texts read the precision of the engine's debugger front end at every call.
const bool precisionHooked = [] {
    // Falls back to 3, the member's own default, while `OrbG::debugger` is null. The constant's
    // value is unimportant; its initializer is there to run this assignment.
    OrbStringUtil::debugPrecision = [] { return OrbG::debugger ? OrbG::debugger->precision : 3; };
    return true;
}();
}  // namespace

DebuggerFrontEnd::DebuggerFrontEnd() : toggleKeys(rt::make<rt::Array>()) {
    for (int32_t key : {OrbKey::F2, OrbKey::GRAVEACCENT, OrbKey::BACKSLASH}) toggleKeys->push(rt::Value(key));
}

RT_REFLECT(DebuggerFrontEnd, "orb.system.frontEnds.DebuggerFrontEnd", rt::Object) {
    r.construct([](rt::Args) { return rt::make<DebuggerFrontEnd>(); });
    r.field("precision", &DebuggerFrontEnd::precision);
    r.field("toggleKeys", &DebuggerFrontEnd::toggleKeys);
    // Reads take the member directly and writes go through the setter, which stores the value
    // without dispatching `drawDebugChanged`.
    r.property("drawDebug", &DebuggerFrontEnd::drawDebug, nullptr, &DebuggerFrontEnd::set_drawDebug);
    r.field("drawDebugChanged", &DebuggerFrontEnd::drawDebugChanged);
    r.field("visibilityChanged", &DebuggerFrontEnd::visibilityChanged);
    r.property("visible", &DebuggerFrontEnd::visible, nullptr, &DebuggerFrontEnd::set_visible);
    r.method("setLayout", &DebuggerFrontEnd::setLayout);
    r.method("resetLayout", &DebuggerFrontEnd::resetLayout);
    r.method("addButton", &DebuggerFrontEnd::addButton);
    r.method("removeButton", &DebuggerFrontEnd::removeButton);
    r.method("addTrackerProfile", &DebuggerFrontEnd::addTrackerProfile);
    r.method("track", &DebuggerFrontEnd::track);
}
