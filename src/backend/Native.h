#pragma once

#include <cstdint>

#include "runtime/Reflect.h"

// Start-up fixes for high-DPI displays: the process is marked DPI-aware before any window
// exists (a Windows call, nothing to do elsewhere), and `fixScaling` sizes the window by the
// first display's DPI scale and centres it on the display that holds it, once per run.
class Native final : public rt::Object {
    RT_CLASS(Native);

public:
    Native() = delete;

    static bool fixedScaling;

    static void registerDPIAware();
    static void fixScaling();

    // The window for a game of gameWidth × gameHeight on a display of that DPI (96 is 100 %),
    // centred on bounds of boundsWidth × boundsHeight; every value truncated toward zero and
    // nothing clamped, so a window larger than its display gets a negative position.
    struct Placement {
        int32_t width = 0;
        int32_t height = 0;
        int32_t x = 0;
        int32_t y = 0;
    };
    static Placement placement(double dpi, double gameWidth, double gameHeight, double boundsWidth,
                               double boundsHeight);
};
