/*
 * Fills a rectangle with a sliding, repeating graphic, either as a textured quad or as a painted
 * bitmap. The setters compare old and new values and raise `regen`; draw() then calls
 * regenGraphic(), which picks updateVerticesData() or updateRenderSprite() by the render mode and
 * lowers the flag. Both paths set `graphicVisible`, which draw() checks before it draws anything.
 * The blit path paints through one canvas shared by all tiled sprites, so it clears that canvas
 * before and after use.
 */
#include "orb/addons/display/OrbTiledSprite.h"

#include <algorithm>
#include <cmath>

#include "orb/OrbG.h"
#include "orb/graphics/frames/OrbImageFrame.h"
#include "orb/system/frontEnds/BitmapFrontEnd.h"
#include "orb/util/OrbDestroyUtil.h"
#include "platform/display/Graphics.h"

namespace {

// Clamps to 0..max.
double bound(double value, double max) { return std::min(std::max(value, 0.0), max); }

// The canvas the blit path paints its repeating fill on.
platform::Graphics& scratchCanvas() {
    static const rt::Ref<platform::Graphics> canvas = rt::make<platform::Graphics>();
    return *canvas;
}

}  // namespace

OrbTiledSprite::OrbTiledSprite(const rt::Value& graphic, double width, double height, bool repeatX, bool repeatY) {
    repeat = true;
    // Corners run round the rectangle from the origin: 0 at the start of both axes, 1 at the end
    // of x, 2 at the end of both, 3 at the end of y. The triangles 0-1-2 and 2-3-0 share the
    // diagonal, and updateVerticesData() relies on this order.
    indices = std::vector<int32_t>{0, 1, 2, 2, 3, 0};
    uvtData = std::vector<double>{0, 0, 1, 0, 1, 1, 0, 1};
    vertices = std::vector<double>{0, 0, width, 0, width, height, 0, height};
    set_width(width);
    set_height(height);
    set_repeatX(repeatX);
    set_repeatY(repeatY);
    // Without a graphic `regen` stays true, so the first draw after one is set builds the shape.
    if (!graphic.isNull()) loadGraphic(graphic);
}

OrbSprite* OrbTiledSprite::loadGraphic(const rt::Value& source, bool, int32_t, int32_t, bool, std::optional<std::string>) {
    set_graphic(OrbG::bitmap->add(source));
    return this;
}

OrbTiledSprite* OrbTiledSprite::loadFrame(rt::Ref<OrbFrame> frame) {
    set_graphic(OrbGraphic::fromFrame(frame));
    return this;
}

rt::Ref<OrbGraphic> OrbTiledSprite::set_graphic(rt::Ref<OrbGraphic> value) {
    // The comparison must come first, as the next line moves `value` away.
    if (value != graphic) regen = true;
    return OrbStrip::set_graphic(std::move(value));
}

double OrbTiledSprite::set_width(double value) {
    // An ignored size is still returned to the caller, though `width` keeps its old value.
    if (value <= 0) return value;
    if (value != width) regen = true;
    return OrbStrip::set_width(value);
}

double OrbTiledSprite::set_height(double value) {
    if (value <= 0) return value;
    if (value != height) regen = true;
    return OrbStrip::set_height(value);
}

double OrbTiledSprite::set_scrollX(double value) {
    if (value != scrollX) regen = true;
    return scrollX = value;
}

double OrbTiledSprite::set_scrollY(double value) {
    if (value != scrollY) regen = true;
    return scrollY = value;
}

bool OrbTiledSprite::set_repeatX(bool value) {
    if (value != repeatX) regen = true;
    return repeatX = value;
}

bool OrbTiledSprite::set_repeatY(bool value) {
    if (value != repeatY) regen = true;
    return repeatY = value;
}

void OrbTiledSprite::regenGraphic() {
    // Leaves `regen` raised while there is no graphic, so the rebuild is postponed, not lost.
    if (!regen || !graphic) return;
    if (OrbG::renderBlit) updateRenderSprite();
    else updateVerticesData();
    regen = false;
}

void OrbTiledSprite::updateVerticesData() {
    if (!graphic || !vertices || !uvtData) return;
    graphicVisible = true;
    auto& v = *vertices;
    auto& uv = *uvtData;
    // Four corners of two numbers each; the writes below index up to 7.
    v.resize(8);
    uv.resize(8);
    const OrbBasePoint& source = *graphic->get_imageFrame()->get_frame()->sourceSize;
    // One axis: corners (a, b) take the start and corners (c, d) the end; `at` is 0 for x, 1 for y.
    const auto axis = [&](int at, bool repeats, double scroll, double size, double extent, int a, int b, int c, int d) {
        double start, end, uStart, uEnd;
        if (repeats) {
            start = 0, end = extent;
            // The quad stays whole and only the texture slides. With a scroll of 16, a tile of 64
            // and an extent of 200, the coordinates run from -0.25 to 2.875, which is 3.125 tiles.
            uStart = -scroll / size, uEnd = uStart + extent / size;
        } else {
            // The quad shrinks to the visible part of the single copy. A tile of 64 at scroll -20
            // in an extent of 100 covers 0 to 44 and shows texture 0.3125 to 1; at scroll 50 it
            // covers 50 to 100 and shows 0 to 0.78125.
            start = bound(scroll, extent), end = bound(scroll + size, extent);
            if (end - start <= 0) return false;
            uStart = (start - scroll) / size, uEnd = uStart + (end - start) / size;
        }
        for (int corner : {a, b}) v[2 * corner + at] = start, uv[2 * corner + at] = uStart;
        for (int corner : {c, d}) v[2 * corner + at] = end, uv[2 * corner + at] = uEnd;
        return true;
    };
    // If the x axis shows nothing, the y axis isn't computed and its old corners remain; draw()
    // skips the quad in that case.
    graphicVisible = axis(0, repeatX, scrollX, source.x, width, 0, 3, 1, 2) &&
                     axis(1, repeatY, scrollY, source.y, height, 0, 1, 2, 3);
}

void OrbTiledSprite::updateRenderSprite() {
    graphicVisible = true;
    if (!renderSprite) renderSprite = rt::make<OrbSprite>();
    const platform::BitmapData& image = *graphic->bitmap;
    const double rectX = repeatX ? 0 : scrollX, rectWidth = repeatX ? width : image.width();
    // Leaves before any painting, so the old pixels stay in `renderSprite`, undrawn while
    // `graphicVisible` is false.
    if (!repeatX && (rectX > width || rectX + rectWidth < 0)) return void(graphicVisible = false);
    const double rectY = repeatY ? 0 : scrollY, rectHeight = repeatY ? height : image.height();
    if (!repeatY && (rectY > height || rectY + rectHeight < 0)) return void(graphicVisible = false);
    if (renderSprite->width != width || renderSprite->height != height) {
        renderSprite->makeGraphic(int32_t(width), int32_t(height), 0, true);
    } else {
        static_cast<platform::Rectangle&>(*_flashRect2) = {0, 0, width, height};
        // Wipes the previous pattern, which would otherwise show through wherever the new one is
        // transparent or absent.
        renderSprite->get_pixels()->fillRect(*_flashRect2, 0);
    }
    platform::Graphics& canvas = scratchCanvas();
    canvas.clear();
    platform::Matrix shift;
    // Rounds the shift to whole pixels, halves upwards: 2.5 becomes 3 and -2.5 becomes -2.
    shift.translate(std::floor(scrollX + 0.5), std::floor(scrollY + 0.5));
    const bool scrolled = scrollX != 0 || scrollY != 0;
    canvas.beginBitmapFill(graphic->bitmap, scrolled ? &shift : nullptr);
    canvas.drawRect(rectX, rectY, rectWidth, rectHeight);
    canvas.endFill();
    renderSprite->get_pixels()->draw(canvas, {}, colorTransform.get());
    canvas.clear();
    renderSprite->dirty = true;
}

void OrbTiledSprite::draw() {
    // Must precede the visibility test, since the rebuild decides `graphicVisible`.
    if (regen) regenGraphic();
    if (!graphicVisible) return;
    if (!OrbG::renderBlit) return OrbStrip::draw();
    // Still null if no rebuild has run in blit mode, for example before a graphic is set.
    if (!renderSprite) return;
    renderSprite->set_x(x);
    renderSprite->set_y(y);
    // The painted sprite has its own position, scroll factor and cameras, so they are copied over
    // at each draw.
    renderSprite->scrollFactor->set(scrollFactor->x, scrollFactor->y);
    renderSprite->_cameras = _cameras;
    renderSprite->draw();
}

void OrbTiledSprite::destroy() {
    OrbDestroyUtil::destroy(renderSprite);
    renderSprite = nullptr;
    OrbStrip::destroy();
}

RT_REFLECT(OrbTiledSprite, "orb.addons.display.OrbTiledSprite", OrbStrip) {
    r.construct([](rt::Args a) {
        return rt::make<OrbTiledSprite>(a.value(0), a.num(1), a.num(2), a.flag(3, true), a.flag(4, true));
    });
    // Script writes go through the setters, which is what raises `regen`.
    r.property("scrollX", &OrbTiledSprite::scrollX, nullptr, &OrbTiledSprite::set_scrollX);
    r.property("scrollY", &OrbTiledSprite::scrollY, nullptr, &OrbTiledSprite::set_scrollY);
    r.property("repeatX", &OrbTiledSprite::repeatX, nullptr, &OrbTiledSprite::set_repeatX);
    r.property("repeatY", &OrbTiledSprite::repeatY, nullptr, &OrbTiledSprite::set_repeatY);
    r.field("renderSprite", &OrbTiledSprite::renderSprite);
    r.field("regen", &OrbTiledSprite::regen);
    r.field("graphicVisible", &OrbTiledSprite::graphicVisible);
    r.method("loadFrame", &OrbTiledSprite::loadFrame);
    r.method("regenGraphic", &OrbTiledSprite::regenGraphic);
    r.method("updateVerticesData", &OrbTiledSprite::updateVerticesData);
    r.method("updateRenderSprite", &OrbTiledSprite::updateRenderSprite);
}
