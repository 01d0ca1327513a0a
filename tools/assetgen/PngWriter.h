#pragma once

#include <string>

#include "Canvas.h"

// Writes a canvas as PNG: 8-bit RGBA, or 8-bit palette (with transparency when some colour is
// not opaque) when `palette` is set and the picture has at most 256 colours.
class PngWriter {
public:
    static void write(const std::string& path, const Canvas& canvas, bool palette = false);
};
