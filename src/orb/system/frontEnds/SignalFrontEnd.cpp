/*
 * Registers the signal holder with reflection, so scripts can reach every signal by name. Each
 * field is a signal object of its own, created with the instance, and listeners attach to that
 * object.
 */
#include "orb/system/frontEnds/SignalFrontEnd.h"

RT_REFLECT(SignalFrontEnd, "orb.system.frontEnds.SignalFrontEnd", rt::Object) {
    r.construct([](rt::Args) { return rt::make<SignalFrontEnd>(); });
    r.field("preStateSwitch", &SignalFrontEnd::preStateSwitch);
    r.field("postStateSwitch", &SignalFrontEnd::postStateSwitch);
    // `stateSwitched` is registered without a setter and reads `preStateSwitch` at each access, so
    // it follows a replaced signal; despite its name it is not `postStateSwitch`.
    r.property("stateSwitched", &SignalFrontEnd::get_stateSwitched);
    r.field("preStateCreate", &SignalFrontEnd::preStateCreate);
    r.field("gameResized", &SignalFrontEnd::gameResized);
    r.field("preGameReset", &SignalFrontEnd::preGameReset);
    r.field("postGameReset", &SignalFrontEnd::postGameReset);
    r.field("preGameStart", &SignalFrontEnd::preGameStart);
    r.field("postGameStart", &SignalFrontEnd::postGameStart);
    r.property("gameStarted", &SignalFrontEnd::get_gameStarted);
    r.field("preUpdate", &SignalFrontEnd::preUpdate);
    r.field("postUpdate", &SignalFrontEnd::postUpdate);
    r.field("preDraw", &SignalFrontEnd::preDraw);
    r.field("postDraw", &SignalFrontEnd::postDraw);
    r.field("focusGained", &SignalFrontEnd::focusGained);
    r.field("focusLost", &SignalFrontEnd::focusLost);
    r.method("get_stateSwitched", &SignalFrontEnd::get_stateSwitched);
    r.method("get_gameStarted", &SignalFrontEnd::get_gameStarted);
}
