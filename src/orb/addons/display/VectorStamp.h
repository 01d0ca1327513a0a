#pragma once

#include <cstdint>
#include <span>

#include "orb/OrbSprite.h"
#include "platform/geom/Matrix.h"
#include "platform/geom/Rectangle.h"

// Vector shapes painted over a sprite's own bitmap through a scratch platform canvas; the
// sprite is marked dirty afterwards. A fill colour of 0 paints no fill.
class VectorStamp {
public:
    // `lineStyle` is a record of `color` (black when missing) and `thickness` (1 when missing);
    // null draws no outline. `matrix` places the shape in the bitmap.
    static void circle(OrbSprite& sprite, double x, double y, double radius, uint32_t fill,
                       const rt::Value& lineStyle = {}, const platform::Matrix& matrix = {});
    // A closed polygon through the points.
    static void polygon(OrbSprite& sprite, std::span<const platform::Point> points, uint32_t fill);

private:
    static platform::Graphics& canvas();
    static void beginFill(platform::Graphics& graphics, uint32_t fill);
    static void paint(OrbSprite& sprite, const platform::Matrix& matrix);
};
