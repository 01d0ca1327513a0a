#pragma once

#include "platform/display/Sprite.h"

// The debugger's root sprite. No debugger is built into this engine: the root stays empty and
// exists so that scripts can create it by name; the interaction window treats everything inside
// one as part of the debugger.
class OrbDebugger : public platform::Sprite {
    RT_CLASS(OrbDebugger);
};
