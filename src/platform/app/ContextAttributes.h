#pragma once

#include <cstdint>

namespace platform {

// The rendering context and frame buffer a window asks for.
struct ContextAttributes {
    int32_t antialiasing = 0;  // multisample count; 0 for none
    uint32_t background = 0;   // the stage colour, 0xRRGGBB
    int32_t colorDepth = 32;   // 16 or 32 bits per pixel
    bool depth = true;         // depth buffer
    bool stencil = true;       // stencil buffer
    bool vsync = false;
    // An OpenGL context; false (or a context that cannot be made) draws the stage on the CPU and
    // shows it through the window's surface.
    bool hardware = true;
};

}  // namespace platform
