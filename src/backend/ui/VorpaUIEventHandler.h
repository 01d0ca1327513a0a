#pragma once

#include <string>

#include "runtime/Reflect.h"
#include "runtime/Value.h"

// Delivers a widget's event to the editor on screen without the widget holding it: the
// innermost open sub-state of the current state receives it through its `UIEvent` member,
// found by name. A sub-state without one (a prompt) swallows the event; with no state, or
// no receiver, nothing happens. Errors raised by the receiver reach the sending widget's caller.
class VorpaUIEventHandler : public rt::Object {
    RT_CLASS(VorpaUIEventHandler);

public:
    static void event(const std::string& id, const rt::Value& sender);
};
