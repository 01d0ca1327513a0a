#pragma once

#include <string>

#include "runtime/Value.h"

// What an editor implements to hear its widgets: the event id (one of the widget classes'
// static ids) and the widget that sent it. Scripts test objects against the interface by its
// registered name; the dispatcher finds receivers by the member name `UIEvent`.
class VorpaUIEvent {
public:
    virtual ~VorpaUIEvent() = default;
    virtual void UIEvent(const std::string& id, const rt::Value& sender) = 0;
};
