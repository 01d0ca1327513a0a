#pragma once

#include "orb/system/debug/Window.h"

// The debugger's watch window. No watch list is built into this engine: it is a plain window
// under its own class name.
class Watch : public Window {
    RT_CLASS(Watch);

public:
    using Window::Window;
};
