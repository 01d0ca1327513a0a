#pragma once

#include "runtime/Reflect.h"

// `OrbG.bitmapLog`, the debugger's bitmap log. The debugger overlay is never opened here, so
// every operation accepts its arguments and does nothing.
class BitmapLogFrontEnd : public rt::Object {
    RT_CLASS(BitmapLogFrontEnd);

public:
    void add(const rt::Value&, const rt::Value&) {}
    void clear() {}
    void clearAt(const rt::Value&) {}
    void viewCache() {}
};
