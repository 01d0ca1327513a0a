#pragma once

#include "runtime/Reflect.h"

// Start-up fixes for Windows: the process is marked DPI-aware before any window exists, and
// `fixScaling` sizes the window for the display's scale, centres it and paints it black once.
// Elsewhere the platform layer already asks for high-DPI drawables and the window opens
// centred, so both only record that they ran.
class Native final : public rt::Object {
    RT_CLASS(Native);

public:
    Native() = delete;

    static bool fixedScaling;

    static void registerDPIAware();
    static void fixScaling();
};
