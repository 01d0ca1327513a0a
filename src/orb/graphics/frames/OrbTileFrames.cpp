/*
 * Lays out grids of equally sized tiles over a graphic, over a single frame or over a new bitmap
 * that joins several tile sets. The grid factories first ask findFrame for a filed collection that
 * equals the request, and otherwise cut tiles row by row, so a tile's index is its row times
 * numCols plus its column. The region, tile size, spacing, border and source frame kept on a
 * collection form the identity that equals compares. Collections gathered from existing frames
 * have no region, take no part in that matching and leave their frames alone when destroyed.
 */
#include "orb/graphics/frames/OrbTileFrames.h"

#include <cmath>

#include "orb/OrbG.h"
#include "orb/graphics/OrbGraphic.h"
#include "orb/system/frontEnds/BitmapFrontEnd.h"
#include "orb/util/OrbBitmapDataUtil.h"
#include "orb/util/OrbDestroyUtil.h"
#include "runtime/Error.h"
#include "runtime/Numbers.h"

namespace {

// The tolerance absorbs rounding noise in sizes and positions; a difference of a thousandth of a
// pixel still counts.
bool near(double a, double b) { return std::abs(a - b) <= 1e-7; }
bool samePoint(const OrbBasePoint& p, double x, double y) { return near(p.x, x) && near(p.y, y); }

// Tiles along one side: one for a tile of no size, none when a tile and its gap take no room,
// else as many as fit with the gap between them (the last one needs none).
int32_t tilesAlong(double length, double tile, double spacing) {
    // Comes before the other checks, so a zero tile gives one tile whatever the spacing is.
    if (tile == 0) return 1;
    const double spaced = tile + spacing;
    // Guards the division below against a zero or negative step, and the negated form catches NaN
    // as well.
    if (!(spaced > 0)) return 0;
    // Adding one gap to the length makes up for the last tile having none: length 34 with tile 16
    // and gap 2 gives 36 / 18 = 2, where 34 / 18 would give only 1. Leftover pixels are dropped,
    // so length 100 gives 5, and a negative length gives 0.
    return static_cast<int32_t>(std::max(0.0, std::trunc((length + spacing) / spaced)));
}

}  // namespace

// When a new collection is made it keeps the tile size, region and spacing objects themselves,
// rounds them down in place and returns them to their pools in destroy. Callers that still need
// their values must pass copies.
rt::Ref<OrbTileFrames> OrbTileFrames::fromGraphic(const rt::Ref<OrbGraphic>& graphic,
                                                  const rt::Ref<OrbBasePoint>& tileSize, rt::Ref<OrbRect> region,
                                                  rt::Ref<OrbBasePoint> tileSpacing) {
    rt::deref(tileSize);
    if (auto found = findFrame(graphic, tileSize, region, nullptr, tileSpacing)) return found;
    if (!region) {
        region = OrbRect::get(0, 0, graphic->width, graphic->height);
    } else {
        // A zero size reaches from the region's corner to the graphic's edge, and must be filled
        // in before the rows and columns are counted.
        if (region->width == 0) region->width = graphic->width - region->x;
        if (region->height == 0) region->height = graphic->height - region->y;
    }
    if (!tileSpacing) tileSpacing = OrbBasePoint::get();
    auto tiles = rt::make<OrbTileFrames>(graphic);
    tiles->region = region;
    tiles->tileSize = tileSize;
    tiles->tileSpacing = tileSpacing;
    // The collection already holds these same objects, so rounding them here also rounds what it
    // stores. Rounding has to come before the steps and counts below, which would otherwise place
    // tiles at fractions of a pixel.
    region->floor();
    tileSpacing->set(std::floor(tileSpacing->x), std::floor(tileSpacing->y));
    tileSize->set(std::floor(tileSize->x), std::floor(tileSize->y));
    const double spacedWidth = tileSize->x + tileSpacing->x, spacedHeight = tileSize->y + tileSpacing->y;
    const int32_t rows = tilesAlong(region->height, tileSize->y, tileSpacing->y);
    const int32_t cols = tilesAlong(region->width, tileSize->x, tileSpacing->x);
    // Row by row, as getByTilePosition expects: with 3 columns, column 1 of row 2 is frame 7. Each
    // tile needs a rectangle of its own because its frame keeps it.
    for (int32_t r = 0; r < rows; ++r)
        for (int32_t c = 0; c < cols; ++c)
            tiles->addSpriteSheetFrame(OrbRect::get(region->x + c * spacedWidth, region->y + r * spacedHeight,
                                                    tileSize->x, tileSize->y));
    tiles->numCols = cols;
    tiles->numRows = rows;
    return tiles;
}

rt::Ref<OrbTileFrames> OrbTileFrames::fromRectangle(const rt::Value& source, const rt::Ref<OrbBasePoint>& tileSize,
                                                    rt::Ref<OrbRect> region, rt::Ref<OrbBasePoint> tileSpacing) {
    auto graphic = OrbG::bitmap->add(source);
    // The null check is needed here because fromGraphic uses the graphic without testing it.
    return graphic ? fromGraphic(graphic, tileSize, std::move(region), std::move(tileSpacing)) : nullptr;
}

// Cuts tiles out of one frame, such as a tile sheet packed in an atlas. As in fromGraphic, a new
// collection takes over the tile size and spacing and rounds them down in place.
rt::Ref<OrbTileFrames> OrbTileFrames::fromFrame(const rt::Ref<OrbFrame>& frame, const rt::Ref<OrbBasePoint>& tileSize,
                                                rt::Ref<OrbBasePoint> tileSpacing) {
    const rt::Ref<OrbGraphic> graphic(rt::deref(frame).parent.get());
    rt::deref(tileSize);
    if (auto found = findFrame(graphic, tileSize, nullptr, frame, tileSpacing)) return found;
    if (!tileSpacing) tileSpacing = OrbBasePoint::get();
    const OrbRect& stored = rt::deref(frame->frame);
    auto tiles = rt::make<OrbTileFrames>(graphic);
    tiles->atlasFrame = frame;
    // Kept so that equals can compare it with the source frame's rectangle; the tiles are not
    // measured from it. It is a copy because destroy puts the region back in its pool, which would
    // take the rectangle away from the source frame.
    tiles->region = OrbRect::get(stored.x, stored.y, stored.width, stored.height);
    tiles->tileSize = tileSize;
    tiles->tileSpacing = tileSpacing;
    tileSpacing->set(std::floor(tileSpacing->x), std::floor(tileSpacing->y));
    tileSize->set(std::floor(tileSize->x), std::floor(tileSize->y));
    const double spacedWidth = tileSize->x + tileSpacing->x, spacedHeight = tileSize->y + tileSpacing->y;
    // Counted over sourceSize rather than the stored rectangle, since a turned or trimmed frame is
    // stored with other dimensions than the picture it shows. Cell positions are therefore
    // relative to that picture, not to the graphic.
    const int32_t rows = tilesAlong(frame->sourceSize->y, tileSize->y, tileSpacing->y);
    const int32_t cols = tilesAlong(frame->sourceSize->x, tileSize->x, tileSpacing->x);
    // One pooled rectangle serves for all cells: it is reset before each subFrameTo call and
    // returned once after the loop.
    auto cell = OrbRect::get();
    for (int32_t r = 0; r < rows; ++r) {
        for (int32_t c = 0; c < cols; ++c) {
            cell->set(c * spacedWidth, r * spacedHeight, tileSize->x, tileSize->y);
            tiles->pushFrame(frame->subFrameTo(cell));
        }
    }
    cell->put();
    tiles->numCols = cols;
    tiles->numRows = rows;
    return tiles;
}

rt::Ref<OrbTileFrames> OrbTileFrames::fromBitmapAddSpacesAndBorders(const rt::Value& source,
                                                                   const rt::Ref<OrbBasePoint>& tileSize,
                                                                   const rt::Ref<OrbBasePoint>& tileSpacing,
                                                                   const rt::Ref<OrbBasePoint>& border,
                                                                   const rt::Ref<OrbRect>& region) {
    auto graphic = OrbG::bitmap->add(source);
    if (!graphic) return nullptr;
    // Tile size, spacing, border and region all go into the key, so each layout of a source gets
    // its own cached bitmap.
    const std::string key = OrbG::bitmap->getKeyWithSpacesAndBorders(graphic->key.value_or("null"), tileSize,
                                                                     tileSpacing, border, region);
    auto laidOut = OrbG::bitmap->get(key);
    if (!laidOut)
        laidOut = OrbG::bitmap->add(rt::Value(OrbBitmapDataUtil::addSpacesAndBorders(*graphic->bitmap, tileSize,
                                                                                     tileSpacing, border, region.get())),
                                    false, key);
    // Each tile in the new bitmap is surrounded by its border, so the grid is cut at the enlarged
    // size: a 16 by 16 tile with border 1 is cut as 18 by 18, and withBorder then brings it back
    // to 16 by 16.
    const double bx = border ? std::trunc(border->x) : 0, by = border ? std::trunc(border->y) : 0;
    const OrbBasePoint& size = rt::deref(tileSize);
    // The enlarged size is a new point, so the caller's tile size is neither changed nor kept. No
    // region is passed because the new bitmap holds only the region's tiles.
    auto tiles = fromGraphic(laidOut, OrbBasePoint::get(size.x + 2 * bx, size.y + 2 * by), nullptr, tileSpacing);
    return border ? tiles->withBorder(border) : tiles;
}

rt::Ref<OrbTileFrames> OrbTileFrames::fromFrameAddSpacesAndBorders(const rt::Ref<OrbFrame>& frame,
                                                                   const rt::Ref<OrbBasePoint>& tileSize,
                                                                   const rt::Ref<OrbBasePoint>& tileSpacing,
                                                                   const rt::Ref<OrbBasePoint>& border) {
    // The painted bitmap contains just this frame's picture, so no region is needed.
    return fromBitmapAddSpacesAndBorders(rt::Value(rt::deref(frame).paint()), tileSize, tileSpacing, border);
}

// Gathers an atlas's frames of one prefix into a single row, or returns null when no name matches.
// The frames stay the atlas's own, since fromFrames only refers to them.
rt::Ref<OrbTileFrames> OrbTileFrames::fromAtlasByPrefix(const rt::Ref<OrbFramesCollection>& atlas,
                                                        const std::string& prefix) {
    std::vector<rt::Ref<OrbFrame>> found;
    for (const auto& frame : rt::deref(atlas).frames)
        if (frame && frame->name && frame->name->starts_with(prefix)) found.push_back(frame);
    if (found.empty()) return nullptr;
    const std::string& first = *found.front()->name;
    // The search starts after the prefix so that a dot inside the prefix is not taken for the
    // ending. For prefix "tile." and name "tile.007.png" the dot is at 8 and the ending is 4 long,
    // leaving "007" between the two lengths given to the sort. The ending is measured on the first
    // match only and applied to all, so the names should end alike.
    const size_t dot = first.find('.', prefix.size());
    const size_t postfixLength = dot == std::string::npos ? 0 : first.size() - dot;
    OrbFrame::sort(found, static_cast<int32_t>(prefix.size()), static_cast<int32_t>(postfixLength));
    return fromFrames(found);
}

rt::Ref<OrbTileFrames> OrbTileFrames::fromFrames(const std::vector<rt::Ref<OrbFrame>>& frames) {
    const OrbFrame& first = rt::deref(frames.empty() ? nullptr : frames.front());
    const OrbBasePoint& size = *first.sourceSize;
    // A tile collection has one parent graphic and one tile size, so a single frame that differs
    // in either makes the result null. This runs before anything is made, so a refusal leaves no
    // half-filled collection on the graphic.
    for (const auto& frame : frames)
        if (rt::deref(frame).parent != first.parent || !samePoint(*frame->sourceSize, size.x, size.y)) return nullptr;
    auto tiles = rt::make<OrbTileFrames>(first.parent.get());
    // The frames belong to another collection; with this flag off, destroy lets go of them without
    // destroying them.
    tiles->ownsFrames_ = false;
    tiles->tileSize = OrbBasePoint::get(size.x, size.y);
    tiles->tileSpacing = OrbBasePoint::get();
    tiles->numCols = static_cast<int32_t>(frames.size());
    tiles->numRows = 1;
    for (const auto& frame : frames) {
        // Added directly because pushFrame would leave out a frame whose name is already indexed,
        // and numCols would then no longer match the frames. With repeated names every frame keeps
        // its position and the index points to the last one.
        tiles->frames.push_back(frame);
        if (frame->name) tiles->framesByName[*frame->name] = frame;
    }
    return tiles;
}

// Paints the tiles of several sets into one new bitmap, in the order given, and returns a
// collection over it. Null and empty sets are allowed; the first frame found decides the tile
// size, and null comes back when there is none.
rt::Ref<OrbTileFrames> OrbTileFrames::combineTileFrames(const std::vector<rt::Ref<OrbTileFrames>>& tileSets,
                                                        const rt::Ref<OrbBasePoint>& spacing,
                                                        const rt::Ref<OrbBasePoint>& border) {
    const OrbFrame* first = nullptr;
    for (const auto& set : tileSets)
        if (set && !set->frames.empty() && !first) first = set->frames.front().get();
    if (!first) return nullptr;
    const int32_t tileW = static_cast<int32_t>(first->sourceSize->x), tileH = static_cast<int32_t>(first->sourceSize->y);
    const int32_t sx = spacing ? static_cast<int32_t>(spacing->x) : 0, sy = spacing ? static_cast<int32_t>(spacing->y) : 0;
    const int32_t bx = border ? static_cast<int32_t>(border->x) : 0, by = border ? static_cast<int32_t>(border->y) : 0;
    // A cell is the tile plus its border on both sides; spacing lies between cells and is added
    // separately.
    const double cellW = tileW + 2 * bx, cellH = tileH + 2 * by, cellArea = cellW * cellH;
    if (!(cellW > 0) || !(cellH > 0)) return nullptr;
    double total = 0;
    // Area of all cells, which sizes a roughly square sheet. Two sets of 4 by 4 tiles of 16
    // pixels, without border, give 32 * 256 = 8192; its root is about 90.5, so 5 columns fit, and
    // 8192 / (5 * 256) = 6.4 is rounded up to 7 rows.
    for (const auto& set : tileSets)
        if (set) total += std::trunc(cellArea * set->numCols * set->numRows);
    // A square estimate narrower than one cell still takes one column.
    const int32_t columns = std::max(1, static_cast<int32_t>(std::sqrt(total) / cellW));
    const int32_t rows = static_cast<int32_t>(std::ceil(total / (columns * cellArea)));
    const int32_t width = static_cast<int32_t>(cellW * columns) + (columns - 1) * sx;
    const int32_t height = static_cast<int32_t>(cellH * rows) + (rows - 1) * sy;
    auto bitmap = rt::make<platform::BitmapData>(width, height, true, 0);
    auto graphic = OrbG::bitmap->add(rt::Value(bitmap));

    auto combined = rt::make<OrbTileFrames>(graphic);
    combined->region = OrbRect::get(0, 0, width, height);
    combined->tileSize = OrbBasePoint::get(tileW, tileH);
    combined->tileSpacing = OrbBasePoint::get(sx, sy);
    combined->numCols = columns;
    combined->numRows = rows;
    // Points at the tile's own corner, inside its border, so painting and the frame rectangle use
    // the same position.
    platform::Point cursor{double(bx), double(by)};
    for (const auto& set : tileSets) {
        if (!set) continue;
        for (const auto& frame : set->frames) {
            frame->paint(bitmap, &cursor, true);
            // The rectangle and points must be fetched anew for each tile: the frame keeps the
            // rectangle and addAtlasFrame returns the points to their pool.
            combined->addAtlasFrame(OrbRect::get(cursor.x, cursor.y, tileW, tileH), OrbBasePoint::get(tileW, tileH),
                                    OrbBasePoint::get());
            cursor.x += cellW + sx;
            // With tile 16, border 1, spacing 2 and 3 columns, the width is 3 * 18 + 2 * 2 = 58
            // and x runs 1, 21, 41; the next value, 61, is past the width, so x returns to 1 and y
            // moves down by 20.
            if (cursor.x >= width) {
                cursor.x = bx;
                cursor.y += cellH + sy;
            }
        }
    }
    // Has to follow the painting, because the borders are filled from the finished edge pixels of
    // the tiles.
    OrbBitmapDataUtil::copyBorderPixels(*bitmap, tileW, tileH, sx, sy, bx, by, columns, rows);
    return combined;
}

rt::Ref<OrbTileFrames> OrbTileFrames::combineTileSets(const std::vector<rt::Value>& bitmaps,
                                                      const rt::Ref<OrbBasePoint>& tileSize,
                                                      const rt::Ref<OrbBasePoint>& spacing,
                                                      const rt::Ref<OrbBasePoint>& border) {
    const OrbBasePoint& size = rt::deref(tileSize);
    std::vector<rt::Ref<OrbTileFrames>> sets;
    sets.reserve(bitmaps.size());
    // Each source gets its own size point, since fromGraphic may keep and round the one it is
    // given. A source without a graphic adds a null set, which combineTileFrames skips.
    for (const rt::Value& source : bitmaps) sets.push_back(fromRectangle(source, OrbBasePoint::get(size.x, size.y)));
    return combineTileFrames(sets, spacing, border);
}

// Returns the first filed collection that equals the request. It compares without changing any
// argument, so the factories can call it before they take ownership of what they were given.
rt::Ref<OrbTileFrames> OrbTileFrames::findFrame(const rt::Ref<OrbGraphic>& graphic,
                                                const rt::Ref<OrbBasePoint>& tileSize, const rt::Ref<OrbRect>& region,
                                                const rt::Ref<OrbFrame>& atlasFrame,
                                                const rt::Ref<OrbBasePoint>& tileSpacing,
                                                const rt::Ref<OrbBasePoint>& border) {
    for (const auto& entry : rt::deref(graphic).getFramesCollections(OrbFrameCollectionType::TILES)) {
        auto* tiles = dynamic_cast<OrbTileFrames*>(entry.get());
        if (tiles && tiles->equals(tileSize, region, atlasFrame, tileSpacing, border))
            return rt::Ref<OrbTileFrames>(tiles);
    }
    return nullptr;
}

bool OrbTileFrames::equals(const rt::Ref<OrbBasePoint>& tileSize, const rt::Ref<OrbRect>& region,
                           const rt::Ref<OrbFrame>& atlasFrame, const rt::Ref<OrbBasePoint>& tileSpacing,
                           const rt::Ref<OrbBasePoint>& border) const {
    // Cut from neither a region nor a frame (or already destroyed): equal to nothing.
    if (!this->region || !this->tileSize || !this->tileSpacing || !this->border) return false;
    const OrbGraphic& graphic = rt::deref(parent);
    const OrbRect whole(0, 0, graphic.width, graphic.height);
    // The source frame's rectangle takes precedence over a region, and with neither the whole
    // graphic is meant. This is how a request without a region finds a grid cut earlier from the
    // full image.
    const OrbRect& wanted = atlasFrame ? rt::deref(atlasFrame->frame) : region ? *region : whole;
    const OrbRect& own = *this->region;
    const OrbBasePoint& size = rt::deref(tileSize);
    // The source frame is compared by identity, so a grid cut from a frame does not match one cut
    // from a plain region with the same rectangle. A null spacing or border counts as zero.
    return this->atlasFrame == atlasFrame && near(own.x, wanted.x) && near(own.y, wanted.y) &&
           near(own.width, wanted.width) && near(own.height, wanted.height) &&
           samePoint(*this->tileSize, size.x, size.y) &&
           samePoint(*this->tileSpacing, tileSpacing ? tileSpacing->x : 0, tileSpacing ? tileSpacing->y : 0) &&
           samePoint(*this->border, border ? border->x : 0, border ? border->y : 0);
}

rt::Ref<OrbFrame> OrbTileFrames::getByTilePosition(int32_t column, int32_t row) const {
    // The column is not checked against numCols: in a grid 4 wide, column 5 of row 0 is index 5,
    // the same tile as column 1 of row 1.
    return getByIndex(rt::wrapAdd(rt::wrapMul(row, numCols), column));
}

// Makes or finds the same grid with each tile inset by the border. The inset adds to any earlier
// one and is taken from both sides of the tile: size 18 with an added border of 1 becomes 16. This
// collection is not changed.
rt::Ref<OrbTileFrames> OrbTileFrames::withBorder(const rt::Ref<OrbBasePoint>& border) {
    const OrbBasePoint& added = rt::deref(border);
    auto total = OrbBasePoint::get(this->border->x + added.x, this->border->y + added.y);
    auto inner = OrbBasePoint::get(tileSize->x - 2 * added.x, tileSize->y - 2 * added.y);
    if (auto found = findFrame(parent.get(), inner, region, atlasFrame, tileSpacing, total)) {
        // Both points were made for the look-up and go back to the pool on a hit; otherwise the
        // new collection owns them.
        inner->put();
        total->put();
        return found;
    }
    auto tiles = rt::make<OrbTileFrames>(parent.get(), total);
    // Region and spacing are copied because each collection returns its own to the pool in
    // destroy, and a shared object would be returned twice. The region is absent when the grid
    // came from fromFrames.
    if (region) tiles->region = OrbRect::get(region->x, region->y, region->width, region->height);
    // Shared rather than copied, since equals looks for this very frame.
    tiles->atlasFrame = atlasFrame;
    tiles->tileSize = inner;
    tiles->tileSpacing = OrbBasePoint::get(tileSpacing->x, tileSpacing->y);
    tiles->numRows = numRows;
    tiles->numCols = numCols;
    // Pushed in the existing order, so the tile positions stay valid with the copied row and
    // column counts.
    for (const auto& frame : frames) tiles->pushFrame(frame->setBorderTo(border));
    return tiles;
}

void OrbTileFrames::destroy() {
    // Emptying the list first leaves the base destroy no borrowed frames to destroy; they live on
    // in the collection they came from.
    if (!ownsFrames_) frames.clear();
    OrbFramesCollection::destroy();
    // Only the reference is dropped: the source frame belongs to its own collection and other
    // grids may be cut from it.
    atlasFrame = nullptr;
    region = OrbDestroyUtil::put(region);
    tileSize = OrbDestroyUtil::put(tileSize);
    tileSpacing = OrbDestroyUtil::put(tileSpacing);
}

// Exposes the grid to scripts by field, so a script that writes region, tileSize, tileSpacing or
// atlasFrame also changes which requests equals accepts. The null lists fill in omitted trailing
// arguments.
RT_REFLECT(OrbTileFrames, "orb.graphics.frames.OrbTileFrames", OrbFramesCollection) {
    r.construct([](rt::Args a) {
        return rt::make<OrbTileFrames>(rt::Ref<OrbGraphic>(a.object<OrbGraphic>(0)),
                                       rt::Ref<OrbBasePoint>(a.object<OrbBasePoint>(1)));
    });
    r.field("atlasFrame", &OrbTileFrames::atlasFrame);
    r.field("region", &OrbTileFrames::region);
    r.field("tileSize", &OrbTileFrames::tileSize);
    r.field("tileSpacing", &OrbTileFrames::tileSpacing);
    r.field("numRows", &OrbTileFrames::numRows);
    r.field("numCols", &OrbTileFrames::numCols);
    r.staticMethod("fromGraphic", &OrbTileFrames::fromGraphic, {rt::Value(), rt::Value()});
    r.staticMethod("fromRectangle", &OrbTileFrames::fromRectangle, {rt::Value(), rt::Value()});
    r.staticMethod("fromFrame", &OrbTileFrames::fromFrame, {rt::Value()});
    r.staticMethod("fromBitmapAddSpacesAndBorders", &OrbTileFrames::fromBitmapAddSpacesAndBorders,
                   {rt::Value(), rt::Value(), rt::Value()});
    r.staticMethod("fromFrameAddSpacesAndBorders", &OrbTileFrames::fromFrameAddSpacesAndBorders,
                   {rt::Value(), rt::Value()});
    r.staticMethod("combineTileFrames", &OrbTileFrames::combineTileFrames, {rt::Value(), rt::Value()});
    r.staticMethod("combineTileSets", &OrbTileFrames::combineTileSets, {rt::Value(), rt::Value()});
    r.staticMethod("fromAtlasByPrefix", &OrbTileFrames::fromAtlasByPrefix);
    r.staticMethod("fromFrames", &OrbTileFrames::fromFrames);
    r.staticMethod("findFrame", &OrbTileFrames::findFrame, {rt::Value(), rt::Value(), rt::Value(), rt::Value()});
    r.method("equals", &OrbTileFrames::equals, {rt::Value(), rt::Value(), rt::Value(), rt::Value()});
    r.method("getByTilePosition", &OrbTileFrames::getByTilePosition);
}
