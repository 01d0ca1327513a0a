#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "platform/app/ContextAttributes.h"

namespace platform {

// Everything the application needs to open its window. A missing x or y centres the window on
// that axis.
struct WindowAttributes {
    std::string title;
    int32_t width = 800;
    int32_t height = 600;
    std::optional<int32_t> x;
    std::optional<int32_t> y;
    bool allowHighDPI = false;
    bool alwaysOnTop = false;
    bool borderless = false;
    bool fullscreen = false;
    bool hidden = false;
    bool maximized = false;
    bool minimized = false;
    bool resizable = true;
    double frameRate = 60;  // the stage's frames per second
    ContextAttributes context;
    // Command-line arguments "name=value" that are not window options, by name.
    std::map<std::string, std::string> parameters;
};

}  // namespace platform
