#pragma once

#include "runtime/Reflect.h"

// `OrbG.watch`, the debugger's watch list. The debugger overlay is never opened here;
// scripts reach the front end by name.
class WatchFrontEnd : public rt::Object {
    RT_CLASS(WatchFrontEnd);
};
