#pragma once

#include "runtime/Reflect.h"

// The debugger console's settings, `OrbG.console`. The console itself is never opened here, so
// its registration operations accept their arguments and do nothing.
class ConsoleFrontEnd : public rt::Object {
    RT_CLASS(ConsoleFrontEnd);

public:
    // Whether the game pauses while the console has focus.
    bool autoPause = true;
    // Whether a paused game runs one step after each command.
    bool stepAfterCommand = true;

    void registerFunction(const rt::Value&, const rt::Value&) {}
    void registerObject(const rt::Value&, const rt::Value&) {}
    void registerClass(const rt::Value&) {}
    void registerEnum(const rt::Value&) {}
    void removeByAlias(const rt::Value&) {}
    void removeClass(const rt::Value&) {}
    void removeEnum(const rt::Value&) {}
    void removeFunction(const rt::Value&) {}
    void removeObject(const rt::Value&) {}
};
