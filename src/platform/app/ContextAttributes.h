#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace platform {

// The OpenGL context and frame buffer a window asks for.
struct ContextAttributes {
    int32_t antialiasing = 0;  // multisample count; 0 for none
    uint32_t background = 0;   // the stage colour, 0xRRGGBB
    int32_t colorDepth = 32;   // 16 or 32 bits per pixel
    bool depth = true;         // depth buffer
    bool stencil = true;       // stencil buffer
    bool vsync = false;
    bool hardware = true;               // a GL context; false asks for software drawing
    std::optional<std::string> type;     // renderer name; the platform's default when unset
    std::optional<std::string> version;  // renderer version; the platform's default when unset
};

}  // namespace platform
