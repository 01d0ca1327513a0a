#pragma once

#include "runtime/Reflect.h"

// `OrbG.debugger`, the debugger's settings. The debugger overlay is never opened here;
// scripts reach the front end by name.
class DebuggerFrontEnd : public rt::Object {
    RT_CLASS(DebuggerFrontEnd);
};
