#pragma once

// What a vector drawing draws, as text two drawings compare by: each command with its fill and
// numbers, the bounds of all of them, and the pixels it paints on a bitmap. The open outline is
// closed first, as a draw into a bitmap does.

#include <iomanip>
#include <sstream>
#include <string>

#include "platform/display/BitmapData.h"
#include "platform/display/BoundsAccumulator.h"
#include "platform/display/Graphics.h"
#include "platform/display/GraphicsBounds.h"

inline std::string drawingOf(platform::Graphics& g, int32_t size = 32) {
    using platform::Graphics;
    g.finishPath();
    std::ostringstream out;
    out << std::setprecision(17);
    const auto range = [&](const auto& values, Graphics::Range r) {
        out << "[";
        for (uint32_t i = r.offset; i < r.offset + r.count && i < values.size(); ++i) out << values[i] << " ";
        out << "]";
    };
    for (const Graphics::Command& c : g.commands()) {
        const Graphics::Fill& f = g.fills().at(c.fill);
        out << int(c.kind) << " cull " << int(c.culling) << " blend " << (c.blend ? int(*c.blend) : -1) << " fill "
            << int(f.kind) << " " << std::hex << f.argb << std::dec << " " << f.bitmap.get() << " " << f.shader.get() << " ";
        range(g.floats(), c.a);
        range(g.ints(), c.b);
        range(g.floats(), c.c);
        out << "\n";
    }
    platform::BoundsAccumulator bounds;
    platform::addGraphicsBounds(g, platform::Matrix(), bounds);
    const platform::Rectangle r = bounds.rect();
    out << "bounds " << r.x << " " << r.y << " " << r.width << " " << r.height << "\npixels";
    platform::BitmapData bitmap(size, size, true, 0);
    bitmap.draw(g);
    for (int32_t y = 0; y < size; ++y)
        for (int32_t x = 0; x < size; ++x)
            if (const uint32_t argb = bitmap.getPixel32(x, y)) out << " " << x << "," << y << ":" << std::hex << argb << std::dec;
    return out.str();
}
