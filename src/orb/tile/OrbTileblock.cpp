/*
 * Paints a block's bitmap out of tiles, using a second sprite as the brush. loadTiles() turns a
 * graphic into tile frames and passes them to loadFrames(), which gives them to the brush, sizes
 * and clears the bitmap, and stamps a random frame into the cells the draw does not leave empty.
 * setTile() stamps a single cell with the same brush, so it needs an earlier load. The loads
 * return the block itself, even when they change nothing, so calls can be chained.
 */
#include "orb/tile/OrbTileblock.h"

#include <cmath>

#include "orb/OrbG.h"
#include "orb/animation/OrbAnimationController.h"
#include "orb/graphics/OrbGraphic.h"
#include "orb/graphics/frames/OrbTileFrames.h"
#include "orb/math/OrbRandom.h"
#include "orb/system/frontEnds/BitmapFrontEnd.h"
#include "orb/util/OrbDestroyUtil.h"
#include "platform/display/BitmapData.h"
#include "runtime/Numbers.h"

OrbTileblock::OrbTileblock(int32_t x, int32_t y, int32_t width, int32_t height) : OrbSprite(x, y) {
    makeGraphic(width, height, 0, true);
    set_active(false);
    set_immovable(true);
    set_moves(false);
}

OrbTileblock* OrbTileblock::loadTiles(const rt::Value& tileGraphic, int32_t tileWidth, int32_t tileHeight,
                                      int32_t empties) {
    if (tileGraphic.isNull()) return this;
    const rt::Ref<OrbGraphic> graph = rt::deref(OrbG::bitmap).add(tileGraphic, false);
    if (!graph) return this;
    // The width must be settled first, because the default height is taken from it. A sheet 64
    // wide and 16 high with both sizes 0 gives 16 by 16 tiles; a given width of 32 with height 0
    // gives 32 by 16.
    if (tileWidth == 0) tileWidth = std::min(graph->height, graph->width);
    if (tileHeight == 0) tileHeight = std::min(tileWidth, graph->height);
    const rt::Ref<OrbTileFrames> frames = OrbTileFrames::fromGraphic(graph, OrbBasePoint::get(tileWidth, tileHeight));
    return loadFrames(frames, empties);
}

OrbTileblock* OrbTileblock::loadFrames(rt::Ref<OrbTileFrames> tileFrames, int32_t empties) {
    if (!tileFrames) return this;
    // The brush is made once and kept, so a later load only swaps its frames.
    if (!tileSprite) tileSprite = rt::make<OrbSprite>();
    tileSprite->set_frames(tileFrames);
    const int32_t tileWidth = rt::toInt32(tileSprite->get_width());
    const int32_t tileHeight = rt::toInt32(tileSprite->get_height());
    // A collection without frames has no tile size to fill cells of.
    if (tileWidth <= 0 || tileHeight <= 0) return this;
    // With 2 empties and 6 frames there are 8 choices, and the test in the loop skips a cell when
    // the draw times 8 is at most 2, that is for draws up to 0.25.
    const int32_t choices = empties + tileSprite->get_numFrames();

    // The block grows to whole tiles; either way earlier tiles are gone.
    double blockWidth = get_width(), blockHeight = get_height();
    // Decided before the sizes are rounded, since afterwards both remainders are 0. A width of 50
    // with tiles of 16 becomes trunc(3.125 + 1) * 16 = 64, while a width of 48 stays as it is.
    const bool grow = std::fmod(blockWidth, tileWidth) != 0 || std::fmod(blockHeight, tileHeight) != 0;
    if (std::fmod(blockWidth, tileWidth) != 0) blockWidth = std::trunc(blockWidth / tileWidth + 1) * tileWidth;
    if (std::fmod(blockHeight, tileHeight) != 0) blockHeight = std::trunc(blockHeight / tileHeight + 1) * tileHeight;
    if (grow) {
        makeGraphic(rt::toInt32(blockWidth), rt::toInt32(blockHeight), 0, true);
    } else if (graphic && graphic->bitmap) {
        // The size already fits, so the present bitmap is wiped in place instead of being
        // replaced.
        platform::BitmapData& bitmap = *graphic->bitmap;
        bitmap.fillRect(platform::Rectangle{0, 0, double(bitmap.width()), double(bitmap.height())}, 0x00000000);
    }

    const int32_t columns = rt::toInt32(blockWidth / tileWidth), rows = rt::toInt32(blockHeight / tileHeight);
    OrbRandom& random = rt::deref(OrbG::random);
    for (int32_t row = 0; row < rows; ++row)
        for (int32_t column = 0; column < columns; ++column) {
            if (random.float_() * choices <= empties) continue;
            tileSprite->animation->randomFrame();
            tileSprite->drawFrame();
            stamp(tileSprite, column * tileWidth, row * tileHeight);
        }
    dirty = true;
    return this;
}

// x and y count cells, not pixels: with 16 by 16 tiles, cell (3, 2) is stamped at (48, 32). The
// products wrap on overflow, as a plain signed multiplication would be undefined there.
void OrbTileblock::setTile(int32_t x, int32_t y, int32_t tileIndex) {
    if (!tileSprite) return;
    tileSprite->animation->set_frameIndex(tileIndex);
    stamp(tileSprite, rt::wrapMul(x, rt::toInt32(tileSprite->get_width())), rt::wrapMul(y, rt::toInt32(tileSprite->get_height())));
    dirty = true;
}

void OrbTileblock::destroy() {
    tileSprite = OrbDestroyUtil::destroy(tileSprite);
    OrbSprite::destroy();
}

RT_REFLECT(OrbTileblock, "orb.tile.OrbTileblock", OrbSprite) {
    using T = OrbTileblock;
    r.construct([](rt::Args a) { return rt::make<OrbTileblock>(a.integer(0), a.integer(1), a.integer(2), a.integer(3)); });
    r.field("tileSprite", &T::tileSprite);
    // The listed values stand in for trailing arguments a script leaves out; they repeat the
    // defaults of the header and have to change together with them.
    r.method("loadTiles", &T::loadTiles, {0, 0, 0});
    r.method("loadFrames", &T::loadFrames, {0});
    r.method("setTile", &T::setTile);
    r.method("destroy", &T::destroy);
}
