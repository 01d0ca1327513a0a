#pragma once

#include "runtime/Reflect.h"

// The debugger console's settings, `OrbG.console`. The console itself is never opened here.
class ConsoleFrontEnd : public rt::Object {
    RT_CLASS(ConsoleFrontEnd);

public:
    // Whether the game pauses while the console has focus.
    bool autoPause = true;
    // Whether a paused game runs one step after each command.
    bool stepAfterCommand = true;
};
