/*
 * Draws circles and polygons into a sprite's pixels by way of one shared vector canvas. Each shape
 * clears the canvas, sets its styles, adds its outline and calls paint(), which stamps the result
 * on the sprite and clears the canvas again.
 */
#include "orb/addons/display/VectorStamp.h"

#include "platform/display/Graphics.h"
#include "runtime/ClassInfo.h"

platform::Graphics& VectorStamp::canvas() {
    static const rt::Ref<platform::Graphics> graphics = rt::make<platform::Graphics>();
    return *graphics;
}

void VectorStamp::beginFill(platform::Graphics& graphics, uint32_t fill) {
    // Splits ARGB into colour and opacity: 0x80FF0000 fills with 0xFF0000 at 128/255, about 0.5. A
    // fill of 0 starts none, leaving just the outline.
    if (fill != 0) graphics.beginFill(fill & 0xFFFFFF, (fill >> 24) / 255.0);
}

void VectorStamp::paint(OrbSprite& sprite, const platform::Matrix& matrix) {
    platform::Graphics& graphics = canvas();
    // Ends the open fill before the canvas is drawn.
    graphics.endFill();
    if (auto pixels = sprite.get_pixels()) pixels->draw(graphics, matrix, nullptr, nullptr, true);
    graphics.clear();
    sprite.dirty = true;
}

void VectorStamp::circle(OrbSprite& sprite, double x, double y, double radius, uint32_t fill,
                         const rt::Value& lineStyle, const platform::Matrix& matrix) {
    platform::Graphics& graphics = canvas();
    graphics.clear();
    if (!lineStyle.isNull()) {
        const rt::Value color = rt::getField(lineStyle, "color"), thickness = rt::getField(lineStyle, "thickness");
        // A style without a colour gets opaque black, and one without a thickness gets 1.
        const uint32_t argb = color.isNull() ? 0xFF000000 : rt::Convert<uint32_t>::fromValue(color);
        graphics.lineStyle(thickness.isNull() ? 1.0 : thickness.toFloat(), argb & 0xFFFFFF, (argb >> 24) / 255.0);
    }
    beginFill(graphics, fill);
    graphics.drawCircle(x, y, radius);
    paint(sprite, matrix);
}

void VectorStamp::polygon(OrbSprite& sprite, std::span<const platform::Point> points, uint32_t fill) {
    // Guards points[0] and subspan(1), which both need at least one point.
    if (points.empty()) return;
    platform::Graphics& graphics = canvas();
    graphics.clear();
    beginFill(graphics, fill);
    graphics.moveTo(points[0].x, points[0].y);
    for (const platform::Point& p : points.subspan(1)) graphics.lineTo(p.x, p.y);
    paint(sprite, {});
}
