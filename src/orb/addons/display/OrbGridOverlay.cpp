/*
 * Paints two-colour grids cell by cell into a new bitmap. The sprite functions first settle the
 * size, giving up with null if not even one cell fits, and then have the same routine paint the
 * grid. One hands the bitmap to a new sprite; the other blends it into the pixels of the sprite it
 * was given and returns that sprite.
 */
#include "orb/addons/display/OrbGridOverlay.h"

#include "orb/OrbG.h"

namespace {

// The game's size for -1; false when the grid would be smaller than one cell.
bool gridSize(int32_t cellWidth, int32_t cellHeight, int32_t& width, int32_t& height) {
    // Both sizes are references, so the callers go on with the resolved values.
    if (width == -1) width = OrbG::width;
    if (height == -1) height = OrbG::height;
    return width >= cellWidth && height >= cellHeight;
}

}  // namespace

rt::Ref<platform::BitmapData> OrbGridOverlay::createGrid(int32_t cellWidth, int32_t cellHeight, int32_t width,
                                                         int32_t height, bool alternate, uint32_t color1,
                                                         uint32_t color2) {
    auto bitmap = rt::make<platform::BitmapData>(width, height, true);
    // A cell size of 0 would keep the loops below from ever advancing.
    if (cellWidth < 1 || cellHeight < 1) return bitmap;
    const auto flip = [&](uint32_t c) { return c == color1 ? color2 : color1; };
    uint32_t rowColor = color1, color = color1;
    // The counters have 64 bits, so adding a cell near the top of the 32-bit range cannot
    // overflow.
    for (int64_t y = 0; y <= height; y += cellHeight) {
        // Where the colour stands after a row depends on how many cells the row had. With cells of
        // 10, width 100 paints 11 and ends on the other colour, already right for a checkerboard;
        // width 95 paints 10 and ends on the row's first colour, so it is flipped.
        if (y > 0) {
            if (alternate && color == rowColor) color = flip(color);
            else if (!alternate && color != rowColor) color = color == color2 ? color1 : color2;
        }
        for (int64_t x = 0; x <= width; x += cellWidth) {
            if (x == 0) rowColor = color;
            bitmap->fillRect({double(x), double(y), double(cellWidth), double(cellHeight)}, color);
            color = flip(color);
        }
    }
    return bitmap;
}

rt::Ref<OrbSprite> OrbGridOverlay::create(int32_t cellWidth, int32_t cellHeight, int32_t width, int32_t height,
                                          bool alternate, uint32_t color1, uint32_t color2) {
    if (!gridSize(cellWidth, cellHeight, width, height)) return nullptr;
    auto sprite = rt::make<OrbSprite>();
    sprite->set_pixels(createGrid(cellWidth, cellHeight, width, height, alternate, color1, color2));
    sprite->dirty = true;
    return sprite;
}

rt::Ref<OrbSprite> OrbGridOverlay::overlay(const rt::Ref<OrbSprite>& sprite, int32_t cellWidth, int32_t cellHeight,
                                           int32_t width, int32_t height, bool alternate, uint32_t color1,
                                           uint32_t color2) {
    if (!sprite || !gridSize(cellWidth, cellHeight, width, height)) return nullptr;
    rt::Ref<platform::BitmapData> pixels = sprite->get_pixels();
    if (!pixels) return nullptr;
    auto grid = createGrid(cellWidth, cellHeight, width, height, alternate, color1, color2);
    // The last argument blends by alpha instead of overwriting, so the sprite's picture shows
    // through translucent cells.
    pixels->copyPixels(*grid, {0, 0, double(width), double(height)}, {0, 0}, true);
    return sprite;
}

RT_REFLECT(OrbGridOverlay, "orb.addons.display.OrbGridOverlay", rt::Object) {
    r.construct([](rt::Args) { return rt::make<OrbGridOverlay>(); });
    r.staticMethod("createGrid", &OrbGridOverlay::createGrid);
    r.staticMethod("create", &OrbGridOverlay::create, {-1, -1, true, int32_t(0xFFE7E6E6), int32_t(0xFFD9D5D5)});
    r.staticMethod("overlay", &OrbGridOverlay::overlay, {-1, -1, true, int32_t(0x88E7E6E6), int32_t(0x88D9D5D5)});
}
