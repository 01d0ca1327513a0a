#pragma once

#include "runtime/Reflect.h"

// `OrbG.bitmapLog`, the debugger's bitmap log. The debugger overlay is never opened here;
// scripts reach the front end by name.
class BitmapLogFrontEnd : public rt::Object {
    RT_CLASS(BitmapLogFrontEnd);
};
