/*
 * Switches the pause flag and swaps the system pointer in or out along with it; a repeated pause
 * or resume returns early and leaves the pointer alone.
 */
#include "orb/system/frontEnds/VCRFrontEnd.h"

#include "orb/OrbG.h"
#include "orb/input/mouse/OrbMouse.h"
#include "platform/ui/Mouse.h"
#include "runtime/Error.h"

namespace {
// Whether the game draws its own cursor, which the system pointer stands in for while paused.
bool gameCursor() {
    if (!OrbG::mouse) rt::throwNullReference();
    return !OrbG::mouse->useSystemCursor;
}
}  // namespace

void VCRFrontEnd::pause() {
    if (paused) return;
    // Done before the flag changes, so if the mouse object is missing the throw leaves `paused` as
    // it was.
    if (gameCursor()) platform::Mouse::show();
    paused = true;
}

void VCRFrontEnd::resume() {
    if (!paused) return;
    if (gameCursor()) platform::Mouse::hide();
    paused = false;
}

RT_REFLECT(VCRFrontEnd, "orb.system.frontEnds.VCRFrontEnd", rt::Object) {
    r.construct([](rt::Args) { return rt::make<VCRFrontEnd>(); });
    r.field("paused", &VCRFrontEnd::paused);
    r.field("stepRequested", &VCRFrontEnd::stepRequested);
    r.method("pause", &VCRFrontEnd::pause);
    r.method("resume", &VCRFrontEnd::resume);
}
