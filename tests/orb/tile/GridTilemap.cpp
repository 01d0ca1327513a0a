/*
 * Turns a map's tile values into tile objects, pixel sizes, collision answers and draw calls.
 * cacheGraphics has to come before initTileObjects and computeDimensions, which read the tile size
 * it settles, and the coordinate lookup in turn needs the width and height set by
 * computeDimensions. A tile object belongs to a value and not to a cell, so its position means
 * something only while overlapsWithCallback is calling back about one cell. Both ray methods
 * differ just in the sampling step they hand to one shared walk.
 */
#include "GridTilemap.h"

#include <algorithm>
#include <cmath>

#include "orb/OrbG.h"
#include "orb/system/frontEnds/BitmapFrontEnd.h"
#include "runtime/Function.h"
#include "runtime/Numbers.h"

GridTile::GridTile(double width, double height) : OrbObject(0, 0, width, height) {
    // An immovable tile stays put in a separation, so the other object takes the whole correction.
    set_immovable(true);
    set_moves(false);
}

RT_REFLECT(GridTile, "tests.GridTile", OrbObject) {
    // The grid writes these two fields by name, so the strings must match the names it asks for.
    r.field("callbackFunction", &GridTile::callbackFunction);
    r.field("filter", &GridTile::filter);
}

GridTilemap::GridTilemap() = default;

void GridTilemap::updateTile(int32_t tile) { updatedTiles.push_back(tile); }

void GridTilemap::cacheGraphics(int32_t width, int32_t height, const rt::Value& tileGraphic) {
    // The height falls back to the width already settled: 8 and 0 give 8 x 8, 0 and 0 give 16 x
    // 16.
    tileWidth = width > 0 ? width : 16;
    tileHeight = height > 0 ? height : tileWidth;
    // Cleared first, so a load without a graphic, or one that can't be added, doesn't keep the
    // previous sheet.
    tileFrames = nullptr;
    if (tileGraphic.isNull()) return;
    if (rt::Ref<OrbGraphic> graphic = OrbG::bitmap->add(tileGraphic))
        tileFrames = OrbTileFrames::fromGraphic(graphic, OrbBasePoint::get(tileWidth, tileHeight));
}

void GridTilemap::initTileObjects() {
    // With a sheet the map's values play no part in the count. Without one, values 0, 5 and 2000
    // give 6 objects, as 2000 is skipped and not lowered to the limit.
    int32_t count = tileFrames ? tileFrames->get_numFrames() : 0;
    // Without a sheet, one tile per value up to the largest in the map below MAX_TILE_VALUES; a
    // value from there on (a clamped huge number) has no tile object, like one past a sheet's frames.
    if (!tileFrames)
        for (int32_t i = 0; i < dataLength(); ++i)
            if (const int32_t value = tileAt(i); value < MAX_TILE_VALUES) count = std::max(count, value + 1);
    // An object's index in this list is its tile value, which the overlap test relies on when it
    // looks one up.
    _tileObjects.clear();
    for (int32_t value = 0; value < count; ++value) {
        auto tile = rt::make<GridTile>(tileWidth, tileHeight);
        tile->set_allowCollisions(value >= _collideIndex ? ANY : NONE);
        _tileObjects.push_back(tile);
    }
}

void GridTilemap::computeDimensions() {
    // Widening to double before the product keeps a huge map from overflowing int32_t.
    set_width(double(widthInTiles) * tileWidth);
    set_height(double(heightInTiles) * tileHeight);
}

int32_t GridTilemap::getTileIndexByCoords(rt::Ref<OrbBasePoint> coord) {
    // The point stays with the caller: findPath reads it again for the path's first node.
    const double localX = coord->x - x, localY = coord->y - y;
    // The far edges are outside: a grid 64 wide has no tile at x = 64. Refusing negatives here
    // also matters for the casts below, which would truncate -0.5 to column 0.
    if (localX < 0 || localY < 0 || localX >= get_width() || localY >= get_height()) return -1;
    return int32_t(localY / tileHeight) * widthInTiles + int32_t(localX / tileWidth);
}

rt::Ref<OrbBasePoint> GridTilemap::getTileCoordsByIndex(int32_t index, bool midpoint) {
    // Index 5 in a grid 4 wide is column 1, row 1; with 16 pixel tiles its midpoint lies 24, 24
    // from the grid's corner.
    const int32_t column = rt::intMod(index, widthInTiles), row = index / widthInTiles;
    const double half = midpoint ? 0.5 : 0;
    return OrbBasePoint::get(x + (column + half) * tileWidth, y + (row + half) * tileHeight);
}

bool GridTilemap::sampleRay(const OrbBasePoint& start, const OrbBasePoint& end, double step, OrbBasePoint* result) {
    const double dx = end.x - start.x, dy = end.y - start.y;
    // At least one step, so a ray of no length still tests its point and the division by steps
    // holds. From (8, 24) to (60, 24) with step 4 there are 13 steps, and sample 6 is the first at
    // x = 32.
    const int32_t steps = std::max(1, int32_t(std::ceil(std::sqrt(dx * dx + dy * dy) / step)));
    const rt::Ref<OrbBasePoint> sample = OrbBasePoint::get();
    bool clear = true;
    // A hit ends the loop through the flag and not by a return, so the pooled sample is put back
    // either way.
    for (int32_t i = 0; i <= steps && clear; ++i) {
        sample->set(start.x + dx * i / steps, start.y + dy * i / steps);
        if (tileAtPointAllowsCollisions(sample)) {
            clear = false;
            // The result is the first blocked sample, not the exact crossing of the tile's edge; a
            // clear ray leaves it untouched.
            if (result) result->set(sample->x, sample->y);
        }
    }
    sample->put();
    return clear;
}

bool GridTilemap::ray(rt::Ref<OrbBasePoint> start, rt::Ref<OrbBasePoint> end, rt::Ref<OrbBasePoint> result) {
    return sampleRay(*start, *end, std::min(tileWidth, tileHeight) / 4.0, result.get());
}

bool GridTilemap::rayStep(rt::Ref<OrbBasePoint> start, rt::Ref<OrbBasePoint> end, rt::Ref<OrbBasePoint> result,
                          double resolution) {
    // Raising the resolution to 1 keeps the step from growing past the smaller tile side.
    return sampleRay(*start, *end, std::min(tileWidth, tileHeight) / std::max(resolution, 1.0), result.get());
}

bool GridTilemap::overlapsWithCallback(OrbObject* object, const rt::Value& callback, bool flipCallbackParams,
                                       rt::Ref<OrbBasePoint> position) {
    const double originX = position ? position->x : x, originY = position ? position->y : y;
    const double left = object->x - originX, top = object->y - originY;
    const int32_t firstColumn = std::max(0, int32_t(std::floor(left / tileWidth)));
    const int32_t firstRow = std::max(0, int32_t(std::floor(top / tileHeight)));
    // Ceiling less one leaves out a tile that is merely touched: x 22 with width 10 ends at 32,
    // and 32 / 16 gives last column 1.
    const int32_t lastColumn = std::min(widthInTiles - 1, int32_t(std::ceil((left + object->get_width()) / tileWidth)) - 1);
    const int32_t lastRow = std::min(heightInTiles - 1, int32_t(std::ceil((top + object->get_height()) / tileHeight)) - 1);
    bool result = false;
    for (int32_t row = firstRow; row <= lastRow; ++row)
        for (int32_t column = firstColumn; column <= lastColumn; ++column) {
            const int32_t value = getTile(column, row);
            if (getTileCollisions(value) <= 0) continue;
            // Without a callback one colliding cell settles the answer. With one, the remaining
            // cells are still visited after a true answer, so the callback can act on each.
            if (callback.isNull()) return true;
            OrbObject& tile = *_tileObjects[size_t(value)];
            tile.set_x(originX + double(column) * tileWidth);
            tile.set_y(originY + double(row) * tileHeight);
            // The last position follows the move, or the jump from the previous cell would look
            // like motion of the tile.
            tile.last->set(tile.x, tile.y);
            const rt::Value answer = flipCallbackParams ? rt::callValue(callback, rt::Value(object), rt::Value(&tile))
                                                        : rt::callValue(callback, rt::Value(&tile), rt::Value(object));
            result = answer.toBool() || result;
        }
    return result;
}

void GridTilemap::setDirty(bool) { ++dirtyCalls; }

void GridTilemap::draw() {
    // Reset even when nothing gets drawn. The count runs over the cameras, so a tile seen by two
    // counts twice.
    drawnTiles = 0;
    if (!tileFrames || !visible) return;
    for (const rt::Value& entry : get_cameras()->items) {
        OrbCamera& camera = *entry.as<OrbCamera>();
        const double left = camera.scroll->x - x, top = camera.scroll->y - y;
        const int32_t firstColumn = std::max(0, int32_t(std::floor(left / tileWidth)));
        const int32_t firstRow = std::max(0, int32_t(std::floor(top / tileHeight)));
        // The far edge counts as seen here, unlike in the overlap test: a view 64 wide at offset 0
        // reaches column 4.
        const int32_t lastColumn = std::min(widthInTiles - 1, int32_t((left + camera.width) / tileWidth));
        const int32_t lastRow = std::min(heightInTiles - 1, int32_t((top + camera.height) / tileHeight));
        for (int32_t row = firstRow; row <= lastRow; ++row)
            for (int32_t column = firstColumn; column <= lastColumn; ++column) {
                const int32_t value = getTile(column, row);
                // Values past the sheet's frames are skipped, since they have no entry in the
                // frame list.
                if (value < _drawIndex || value >= tileFrames->get_numFrames()) continue;
                const OrbFrame& frame = *tileFrames->frames[size_t(value)];
                frame.prepareMatrix(&matrix_);
                matrix_.translate(column * tileWidth - left, row * tileHeight - top);
                camera.drawPixels(&frame, nullptr, matrix_);
                ++drawnTiles;
            }
    }
}

RT_REFLECT(GridTilemap, "tests.GridTilemap", OrbBaseTilemap) {
    r.construct([](rt::Args) { return rt::make<GridTilemap>(); });
}
