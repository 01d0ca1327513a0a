#pragma once

#include "runtime/Reflect.h"

// `OrbG.watch`, the debugger's watch list. The debugger overlay is never opened here, so every
// operation accepts its arguments and does nothing.
class WatchFrontEnd : public rt::Object {
    RT_CLASS(WatchFrontEnd);

public:
    void add(const rt::Value&, const rt::Value&, const rt::Value&) {}
    void remove(const rt::Value&, const rt::Value&) {}
    void addQuick(const rt::Value&, const rt::Value&) {}
    void removeQuick(const rt::Value&) {}
    void addFunction(const rt::Value&, const rt::Value&) {}
    void removeFunction(const rt::Value&) {}
    void addExpression(const rt::Value&, const rt::Value&) {}
    void removeExpression(const rt::Value&) {}
    void addMouse() {}
    void removeMouse() {}
};
