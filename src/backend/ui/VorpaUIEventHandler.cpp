/*
 * Walks from the current state down its chain of sub-states to the innermost one and calls its
 * `UIEvent` by name with the id and the sender.
 */
#include "backend/ui/VorpaUIEventHandler.h"

#include <array>

#include "orb/OrbG.h"
#include "orb/OrbState.h"
#include "orb/OrbSubState.h"
#include "runtime/ClassInfo.h"
#include "runtime/Reflect.h"

void VorpaUIEventHandler::event(const std::string& id, const rt::Value& sender) {
    OrbState* receiver = OrbG::get_state().get();
    if (!receiver) return;
    while (receiver->subState) receiver = receiver->subState.get();

    static const rt::Name uiEvent("UIEvent");
    // The receiver is only known as an OrbState, so the member is looked up at run time.
    const rt::Value target(static_cast<const rt::Object*>(receiver));
    if (!rt::hasField(target, uiEvent)) return;
    const std::array<rt::Value, 2> args{rt::Value(id), sender};
    rt::callMethod(target, uiEvent, args);
}

RT_REFLECT(VorpaUIEventHandler, "backend.ui.VorpaUIEventHandler", rt::Object) {
    r.staticMethod("event", &VorpaUIEventHandler::event);
}
