/*
 * Holds a tile map as one row-major array of tile indices and leaves graphics, dimensions and ray
 * tests to subclasses. The loaders fill _data, widthInTiles and heightInTiles (an image by way of
 * CSV text) and meet in loadMapHelper, which cleans the indices, settles the auto-tiling fields
 * and ends in cacheGraphics and postGraphicLoad. The hooks defined here only throw, so a load can
 * finish only in a class that replaces them. Later reads and writes go through tileAt and
 * storeTile, which tolerate indices outside the data; setTileByIndex can also refresh what the
 * change touches.
 */
#include "orb/tile/OrbBaseTilemap.h"

#include <cctype>
#include <limits>
#include <utility>
#include <vector>

#include "orb/OrbCamera.h"
#include "orb/path/OrbDiagonalPathfinder.h"
#include "orb/path/OrbTypedPathfinderData.h"
#include "orb/system/OrbAssets.h"
#include "orb/util/OrbStringUtil.h"
#include "platform/assets/Assets.h"
#include "platform/display/BitmapData.h"
#include "runtime/Error.h"
#include "runtime/Numbers.h"

namespace {

// Position p (1 to 47) of each valid eight-neighbour mask stands for tile value p; the table
// holds mask + 1 - p there and 0 at invalid masks. A mask is valid when each corner bit comes
// with both side bits beside it.
std::vector<int32_t> buildOffsetAutoTile() {
    std::vector<int32_t> table(256, 0);
    const auto has = [](int32_t mask, int32_t bits) { return (mask & bits) == bits; };
    int32_t position = 0;
    for (int32_t mask = 0; mask < 256; ++mask) {
        // The bits run round the cell: 1, 4, 16 and 64 are sides, and 2, 8, 32 and 128 are the
        // corners between them, so corner 128 wraps round to sides 64 and 1.
        const bool valid = (!(mask & 2) || has(mask, 1 | 4)) && (!(mask & 8) || has(mask, 4 | 16)) &&
                           (!(mask & 32) || has(mask, 16 | 64)) && (!(mask & 128) || has(mask, 64 | 1));
        // The valid masks begin 0, 1, 4, 5, 7, so mask 7 has position 5 and stores 7 + 1 - 5 = 3;
        // mask + 1 - table[mask] gives the 5 back. A stored 0 alone does not mark a mask as
        // invalid, since masks 0 and 1 store 0 as well.
        if (valid) table[static_cast<size_t>(mask)] = mask + 1 - ++position;
    }
    return table;
}

// Being noreturn lets the hooks below that have a return type end in this call without a return
// statement.
[[noreturn]] void notImplemented(const char* message) { throw rt::Error(rt::Value(message)); }

// The rows of a comma-separated map: split at every line break (CR LF, CR or LF) together with
// the spaces and tabs on both sides of it; empty rows are dropped.
std::vector<std::string> splitRows(const std::string& text) {
    std::vector<std::string> rows;
    std::string row;
    const auto isBlank = [](char c) { return c == ' ' || c == '\t'; };
    bool afterBreak = false;
    // Runs one step past the text and treats that as a line break, so a last row without a break
    // of its own is still stored.
    for (size_t i = 0; i <= text.size(); ++i) {
        const bool end = i == text.size();
        const char c = end ? '\n' : text[i];
        if (c != '\r' && c != '\n') {
            // Blanks are skipped only at the start of a row that follows a break; those before the
            // first row stay, and parseCell skips them later.
            if (!(afterBreak && row.empty() && isBlank(c))) row += c;
            continue;
        }
        // The end of the text is not a real break, so blanks that close the last row are left in
        // place.
        if (!end) {
            while (!row.empty() && isBlank(row.back())) row.pop_back();
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        }
        if (!row.empty()) rows.push_back(std::move(row));
        // A moved-from string has an unspecified value, so it is cleared before the next row is
        // gathered.
        row.clear();
        afterBreak = true;
    }
    return rows;
}

// Leading white space, an optional sign, then decimal digits or "0x" and hexadecimal digits, up
// to the first other character; clamped to 32 bits. Empty when no number begins.
std::optional<int32_t> parseCell(const std::string& cell) {
    // For example " -0x1F" gives -31 and "12abc" gives 12, while an empty cell or a lone "-" gives
    // nothing. The cast in the loop below matters because isspace is undefined for negative char
    // values.
    size_t i = 0;
    while (i < cell.size() && std::isspace(static_cast<unsigned char>(cell[i]))) ++i;
    bool negative = false;
    if (i < cell.size() && (cell[i] == '+' || cell[i] == '-')) negative = cell[i++] == '-';
    int base = 10;
    if (i + 1 < cell.size() && cell[i] == '0' && (cell[i + 1] == 'x' || cell[i + 1] == 'X')) {
        base = 16;
        i += 2;
    }
    const auto digit = [base](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (base == 16 && c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (base == 16 && c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    const size_t first = i;
    int64_t value = 0;
    // One more than the largest int32, so that -2147483648 can still be reached after the sign is
    // applied. Capping at each digit keeps the 64-bit value from overflowing however long the
    // number is: "9999999999" stops at 2147483648 and the final clamp makes it 2147483647.
    constexpr int64_t limit = int64_t(std::numeric_limits<int32_t>::max()) + 1;
    for (; i < cell.size() && digit(cell[i]) >= 0; ++i) value = std::min(value * base + digit(cell[i]), limit);
    // "0x" without hexadecimal digits still read its zero.
    if (i == first && base == 10) return std::nullopt;
    if (negative) value = -value;
    return static_cast<int32_t>(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

}  // namespace

// Built once during static initialisation and shared by all tilemaps.
std::vector<int32_t> OrbBaseTilemap::offsetAutoTile = buildOffsetAutoTile();
rt::Ref<OrbDiagonalPathfinder> OrbBaseTilemap::diagonalPathfinder = rt::make<OrbDiagonalPathfinder>();

// The base is constructed with NoInit, so construct is called here before the type and the
// movement flags are set; the NoInit constructor below does none of this.
OrbBaseTilemap::OrbBaseTilemap() : OrbObject(rt::NoInit{}) {
    construct(0, 0, 0, 0);
    orbType = TYPE_TILEMAP;
    set_immovable(true);
    set_moves(false);
}

OrbBaseTilemap::OrbBaseTilemap(rt::NoInit) : OrbObject(rt::NoInit{}) {}

void OrbBaseTilemap::checkSize(int64_t width, int64_t height, const char* what) {
    // The sizes are 64-bit so that the product of two 32-bit sizes stays exact: 65536 x 65536
    // would wrap to 0 in 32 bits and pass. The signs are tested first because two negative sizes
    // have a positive product.
    if (width < 0 || height < 0 || width * height > MAX_TILES)
        throw rt::Error(rt::Value(std::string(what) + ": a tile map of " + std::to_string(width) + " x " +
                                  std::to_string(height) + " tiles is not allowed (at most " +
                                  std::to_string(MAX_TILES) + " tiles)"));
}

OrbBaseTilemap* OrbBaseTilemap::loadMapFromCSV(const std::string& mapData, const rt::Value& tileGraphic,
                                               int32_t tileWidth, int32_t tileHeight,
                                               std::optional<OrbTilemapAutoTiling> autoTile, int32_t startingIndex,
                                               int32_t drawIndex, int32_t collideIndex) {
    std::string text = mapData;
    // The argument may be an asset id or the CSV itself; it counts as an id only when such an
    // asset exists.
    if (platform::Assets::exists(text)) text = platform::Assets::getText(text).toString();

    _data = rt::make<rt::Array>();
    const std::vector<std::string> rows = splitRows(text);
    heightInTiles = static_cast<int32_t>(rows.size());
    widthInTiles = 0;
    for (size_t r = 0; r < rows.size(); ++r) {
        std::string row = rows[r];
        // One closing comma is allowed: "1,2," has two cells, while "1,2,," has three, the last of
        // them empty.
        if (!row.empty() && row.back() == ',') row.pop_back();
        std::vector<std::string> cells;
        for (size_t from = 0;;) {
            const size_t comma = row.find(',', from);
            cells.push_back(row.substr(from, comma == std::string::npos ? std::string::npos : comma - from));
            if (comma == std::string::npos) break;
            from = comma + 1;
        }
        // The first row fixes the width, as each row has at least one cell. Cells beyond it in
        // later rows are ignored, and a shorter row raises the error below with "null" as its
        // text.
        if (widthInTiles == 0) widthInTiles = static_cast<int32_t>(cells.size());
        for (int32_t c = 0; c < widthInTiles; ++c) {
            const bool present = static_cast<size_t>(c) < cells.size();
            const std::optional<int32_t> value = present ? parseCell(cells[static_cast<size_t>(c)]) : std::nullopt;
            if (!value)
                throw rt::Error(rt::Value("String in row " + std::to_string(r) + ", column " + std::to_string(c) +
                                          " is not a valid integer: \"" +
                                          (present ? cells[static_cast<size_t>(c)] : std::string("null")) + "\""));
            _data->items.emplace_back(*value);
        }
    }
    loadMapHelper(tileGraphic, tileWidth, tileHeight, autoTile, startingIndex, drawIndex, collideIndex);
    return this;
}

OrbBaseTilemap* OrbBaseTilemap::loadMapFromArray(const std::vector<int32_t>& mapData, int32_t width, int32_t height,
                                                 const rt::Value& tileGraphic, int32_t tileWidth, int32_t tileHeight,
                                                 std::optional<OrbTilemapAutoTiling> autoTile, int32_t startingIndex,
                                                 int32_t drawIndex, int32_t collideIndex) {
    // Checked before any field is written, so a refused size leaves the current map as it was.
    checkSize(width, height, "loadMapFromArray");
    widthInTiles = width;
    heightInTiles = height;
    _data = rt::make<rt::Array>();
    // Copied as given, without comparing its length with width * height; cells past the end of the
    // data read as 0 through tileAt.
    _data->items.assign(mapData.begin(), mapData.end());
    loadMapHelper(tileGraphic, tileWidth, tileHeight, autoTile, startingIndex, drawIndex, collideIndex);
    return this;
}

OrbBaseTilemap* OrbBaseTilemap::loadMapFrom2DArray(const std::vector<std::vector<int32_t>>& mapData,
                                                   const rt::Value& tileGraphic, int32_t tileWidth, int32_t tileHeight,
                                                   std::optional<OrbTilemapAutoTiling> autoTile,
                                                   int32_t startingIndex, int32_t drawIndex, int32_t collideIndex) {
    // The width is read from the first row, so there has to be one.
    if (mapData.empty()) rt::throwNullReference();
    checkSize(static_cast<int64_t>(mapData[0].size()), static_cast<int64_t>(mapData.size()), "loadMapFrom2DArray");
    widthInTiles = static_cast<int32_t>(mapData[0].size());
    heightInTiles = static_cast<int32_t>(mapData.size());
    _data = rt::make<rt::Array>();
    // Rows are joined end to end and cells are later found by y * widthInTiles + x, so the rows
    // must all be as long as the first.
    for (const auto& row : mapData) _data->items.insert(_data->items.end(), row.begin(), row.end());
    loadMapHelper(tileGraphic, tileWidth, tileHeight, autoTile, startingIndex, drawIndex, collideIndex);
    return this;
}

OrbBaseTilemap* OrbBaseTilemap::loadMapFromGraphic(const rt::Value& mapGraphic, bool invert, int32_t scale,
                                                   rt::Ref<rt::Array> colorMap, const rt::Value& tileGraphic,
                                                   int32_t tileWidth, int32_t tileHeight,
                                                   std::optional<OrbTilemapAutoTiling> autoTile,
                                                   int32_t startingIndex, int32_t drawIndex, int32_t collideIndex) {
    const rt::Ref<platform::BitmapData> bitmap = OrbAssets::resolveBitmapData(mapGraphic);
    if (!bitmap)
        throw rt::Error(rt::Value("loadMapFromGraphic: no image could be read from " + mapGraphic.toString()));
    // A scale below 2 counts as 1. A 100 x 50 image at scale 4 is checked as 400 x 200, which is
    // 80000 tiles, before the CSV text for them is built.
    const int64_t factor = scale >= 2 ? scale : 1;
    checkSize(bitmap->width() * factor, bitmap->height() * factor, "loadMapFromGraphic");
    const std::string csv = OrbStringUtil::bitmapToCSV(bitmap.get(), invert, scale, colorMap.get());
    return loadMapFromCSV(csv, tileGraphic, tileWidth, tileHeight, autoTile, startingIndex, drawIndex, collideIndex);
}

void OrbBaseTilemap::loadMapHelper(const rt::Value& tileGraphic, int32_t tileWidth, int32_t tileHeight,
                                   std::optional<OrbTilemapAutoTiling> autoTile, int32_t startingIndex,
                                   int32_t drawIndex, int32_t collideIndex) {
    if (!_data) _data = rt::make<rt::Array>();
    // Negative indices become 0 in _data itself, before the later passes and the hooks see them.
    for (rt::Value& value : _data->items)
        if (value.toInt() < 0) value = rt::Value(0);
    // Counts the stored cells, which need not equal widthInTiles * heightInTiles.
    totalTiles = _data->length();
    autoTiling = autoTile.value_or(OrbTilemapAutoTiling::OFF);
    _startingIndex = startingIndex > 0 ? startingIndex : 0;
    // Auto-tiling overrides the caller's three indices with 1; otherwise a starting index below 0
    // becomes 0, and the draw and collide indices are kept as passed.
    if (autoTiling != OrbTilemapAutoTiling::OFF) {
        _startingIndex = 1;
        drawIndex = 1;
        collideIndex = 1;
    }
    _drawIndex = drawIndex;
    _collideIndex = collideIndex;
    // These passes take no arguments and can find the settings only in the fields, so the fields
    // must be set first. On a plain OrbBaseTilemap the load throws in cacheGraphics at the latest,
    // with the new data already stored.
    applyAutoTile();
    applyCustomRemap();
    randomizeIndices();
    cacheGraphics(tileWidth, tileHeight, tileGraphic);
    postGraphicLoad();
}

void OrbBaseTilemap::postGraphicLoad() {
    // All three are hooks that throw unless a subclass replaces them; updateMap comes last, after
    // the tile objects and dimensions have been set up.
    initTileObjects();
    computeDimensions();
    updateMap();
}

rt::Ref<rt::Array> OrbBaseTilemap::getData(bool simple) {
    // Hands out the live array, not a copy: a caller that writes into it changes the map without
    // the bounds checks, setDirty call or tile refresh of setTileByIndex.
    if (!simple) return _data;
    const int32_t count = dataLength();
    auto result = rt::make<rt::Array>();
    result->items.reserve(static_cast<size_t>(count));
    // The simple form is a new array of 1 for tiles whose collision flags are above 0 and 0 for
    // the rest; changing it leaves the map alone.
    for (int32_t i = 0; i < count; ++i) result->items.emplace_back(getTileCollisions(tileAt(i)) > 0 ? 1 : 0);
    return result;
}

int32_t OrbBaseTilemap::tileAt(int32_t index) const {
    return index >= 0 && index < dataLength() ? _data->items[static_cast<size_t>(index)].toInt() : 0;
}

// Like tileAt, a place outside the data holds nothing: a write there is dropped.
void OrbBaseTilemap::storeTile(int32_t index, int32_t tile) {
    if (index >= 0 && index < dataLength()) _data->items[static_cast<size_t>(index)] = rt::Value(tile);
}

// In a map 10 tiles wide, (3, 2) is index 23. Only the resulting index is checked, not x and y
// separately.
int32_t OrbBaseTilemap::getTile(int32_t x, int32_t y) const { return tileAt(rt::wrapAdd(rt::wrapMul(y, widthInTiles), x)); }

int32_t OrbBaseTilemap::getTileByIndex(int32_t index) const { return tileAt(index); }

bool OrbBaseTilemap::setTile(int32_t x, int32_t y, int32_t tile, bool updateGraphics) {
    // Both coordinates need their own check: with 10 columns, (10, 0) would otherwise become index
    // 10 and overwrite cell (0, 1).
    if (x < 0 || y < 0 || x >= widthInTiles || y >= heightInTiles) return false;
    return setTileByIndex(rt::wrapAdd(rt::wrapMul(y, widthInTiles), x), tile, updateGraphics);
}

bool OrbBaseTilemap::setTileByIndex(int32_t index, int32_t tile, bool updateGraphics) {
    if (index < 0 || index >= dataLength()) return false;
    storeTile(index, tile);
    // Without updateGraphics only the number changes: nothing is marked dirty, and neighbouring
    // auto-tiles keep their old shapes until they are worked out again.
    if (!updateGraphics) return true;
    setDirty(true);
    if (autoTiling == OrbTilemapAutoTiling::OFF) {
        // The hook takes the tile value held in the cell, not the cell's index.
        updateTile(tileAt(index));
        return true;
    }
    // The written tile and its eight neighbours take their shapes again.
    const int32_t column = rt::intMod(index, widthInTiles);
    // With 10 columns, index 23 is row 2, column 3, so the loops visit rows 1 to 3 and columns 2
    // to 4.
    const int32_t row = index / widthInTiles;
    for (int32_t r = row - 1; r <= row + 1; ++r)
        for (int32_t c = column - 1; c <= column + 1; ++c) {
            // Skips neighbours beyond the edges; unclipped, column -1 of row 2 would become index
            // 19, the last cell of row 1. A corner tile thus refreshes four cells instead of nine.
            if (r < 0 || r >= heightInTiles || c < 0 || c >= widthInTiles) continue;
            const int32_t i = r * widthInTiles + c;
            // Has to come before updateTile, which is given the value the cell holds afterwards.
            autoTile(i);
            updateTile(tileAt(i));
        }
    return true;
}

rt::Ref<OrbRect> OrbBaseTilemap::getBounds(rt::Ref<OrbRect> bounds) {
    // A rectangle passed in is overwritten and returned; one is fetched from OrbRect only when
    // none was given.
    if (!bounds) bounds = OrbRect::get();
    bounds->set(x, y, get_width(), get_height());
    return bounds;
}

void OrbBaseTilemap::destroy() {
    // getData returns null from here on; a later load would make a new array.
    _data = nullptr;
    // Let go of at the end: a script may have listed the tilemap itself among them.
    const std::vector<rt::Ref<OrbObject>> tileObjects = std::exchange(_tileObjects, {});
    OrbObject::destroy();
}

// Placeholders for what a subclass must supply. They fail when called rather than at construction,
// so the base class can itself be created, from scripts too.
void OrbBaseTilemap::updateTile(int32_t) { notImplemented("updateTile must be implemented"); }
void OrbBaseTilemap::cacheGraphics(int32_t, int32_t, const rt::Value&) {
    notImplemented("cacheGraphics must be implemented");
}
void OrbBaseTilemap::initTileObjects() { notImplemented("initTileObjects must be implemented"); }
void OrbBaseTilemap::updateMap() { notImplemented("updateMap must be implemented"); }
void OrbBaseTilemap::computeDimensions() { notImplemented("computeDimensions must be implemented"); }
int32_t OrbBaseTilemap::getTileIndexByCoords(rt::Ref<OrbBasePoint>) {
    notImplemented("getTileIndexByCoords must be implemented");
}
rt::Ref<OrbBasePoint> OrbBaseTilemap::getTileCoordsByIndex(int32_t, bool) {
    notImplemented("getTileCoordsByIndex must be implemented");
}
bool OrbBaseTilemap::ray(rt::Ref<OrbBasePoint>, rt::Ref<OrbBasePoint>, rt::Ref<OrbBasePoint>) {
    notImplemented("ray must be implemented");
}
bool OrbBaseTilemap::rayStep(rt::Ref<OrbBasePoint>, rt::Ref<OrbBasePoint>, rt::Ref<OrbBasePoint>, double) {
    notImplemented("rayStep must be implemented?");
}
bool OrbBaseTilemap::overlapsWithCallback(OrbObject*, const rt::Value&, bool, rt::Ref<OrbBasePoint>) {
    notImplemented("overlapsWithCallback must be implemented");
}
void OrbBaseTilemap::setDirty(bool) { notImplemented("setDirty must be implemented"); }

RT_REFLECT(OrbBaseTilemap, "orb.tile.OrbBaseTilemap", OrbObject) {
    using T = OrbBaseTilemap;
    r.construct([](rt::Args) { return rt::make<OrbBaseTilemap>(); });
    // Scripts see this field as "auto", a name C++ reserves as a keyword.
    r.field("auto", &T::autoTiling);
    r.field("widthInTiles", &T::widthInTiles);
    r.field("heightInTiles", &T::heightInTiles);
    r.field("totalTiles", &T::totalTiles);
    r.field("customTileRemap", &T::customTileRemap);
    r.field("_randomIndices", &T::_randomIndices);
    r.field("_randomChoices", &T::_randomChoices);
    r.functionField("_randomLambda", &T::_randomLambda);
    r.field("_tileObjects", &T::_tileObjects);
    r.field("_startingIndex", &T::_startingIndex);
    r.field("_data", &T::_data);
    r.field("_drawIndex", &T::_drawIndex);
    r.field("_collideIndex", &T::_collideIndex);

    // The null default for omitted arguments; an omitted autoTile arrives as an empty optional,
    // which loadMapHelper turns into OFF.
    const rt::Value none;
    // The listed defaults belong to the last parameters: here seven values cover everything after
    // mapData, ending in starting index 0, draw index 1 and collide index 1. Adding or moving a
    // parameter means changing this list as well.
    r.method("loadMapFromCSV", &T::loadMapFromCSV, {none, 0, 0, none, 0, 1, 1});
    // Also seven defaults, but ten parameters, so mapData, width and height stay required.
    r.method("loadMapFromArray", &T::loadMapFromArray, {none, 0, 0, none, 0, 1, 1});
    r.method("loadMapFrom2DArray", &T::loadMapFrom2DArray, {none, 0, 0, none, 0, 1, 1});
    r.method("loadMapFromGraphic", &T::loadMapFromGraphic, {false, 1, none, none, 0, 0, none, 0, 1, 1});
    r.method("loadMapHelper", &T::loadMapHelper, {0, 0, none, 0, 1, 1});
    r.method("postGraphicLoad", &T::postGraphicLoad);
    r.method("getData", &T::getData, {false});
    r.method("getTile", &T::getTile);
    r.method("getTileByIndex", &T::getTileByIndex);
    r.method("setTile", &T::setTile, {true});
    r.method("setTileByIndex", &T::setTileByIndex, {true});
    r.method("getBounds", &T::getBounds, {none});
    r.method("destroy", &T::destroy);

    r.method("applyAutoTile", &T::applyAutoTile);
    r.method("autoTile", &T::autoTile);
    r.method("autoTileFull", &T::autoTileFull);
    r.method("applyCustomRemap", &T::applyCustomRemap);
    r.method("setCustomTileMappings", &T::setCustomTileMappings, {none, none, none});
    r.method("randomizeIndices", &T::randomizeIndices);

    r.method("setTileProperties", &T::setTileProperties, {OrbDirectionFlags::ANY, none, none, 1});
    r.method("getTileCollisions", &T::getTileCollisions);
    r.method("getTileInstances", &T::getTileInstances);
    r.method("tileAtPointAllowsCollisions", &T::tileAtPointAllowsCollisions);
    r.method("overlaps", &T::overlaps, {false, none});
    r.method("overlapsAt", &T::overlapsAt, {false, none});
    r.method("overlapsPoint", &T::overlapsPoint, {false, none});
    r.method("tilemapOverlapsCallback", &T::tilemapOverlapsCallback);
    r.method("tilemapOverlapsAtCallback", &T::tilemapOverlapsAtCallback);
    r.method("calcRayEntry", &T::calcRayEntry, {none});
    r.method("calcRayExit", &T::calcRayExit, {none});

    r.method("findPath", &T::findPath, {none, 2});
    r.method("findPathCustom", &T::findPathCustom, {none});
    r.method("getDiagonalPathfinder", &T::getDiagonalPathfinder);
    r.method("computePathData", &T::computePathData, {2, true});
    r.method("computePathDistance", &T::computePathDistance, {2, true});

    // Called on a plain OrbBaseTilemap, these hooks give the script the "must be implemented"
    // errors.
    r.method("updateTile", &T::updateTile);
    r.method("cacheGraphics", &T::cacheGraphics);
    r.method("initTileObjects", &T::initTileObjects);
    r.method("updateMap", &T::updateMap);
    r.method("computeDimensions", &T::computeDimensions);
    r.method("getTileIndexByCoords", &T::getTileIndexByCoords);
    r.method("getTileCoordsByIndex", &T::getTileCoordsByIndex, {true});
    r.method("ray", &T::ray, {none});
    r.method("rayStep", &T::rayStep, {none, 1.0});
    r.method("overlapsWithCallback", &T::overlapsWithCallback, {none, false, none});
    r.method("setDirty", &T::setDirty, {true});

    // Static fields: a script that replaces one changes it for all tilemaps.
    r.staticField("offsetAutoTile", &T::offsetAutoTile);
    r.staticField("diagonalPathfinder", &T::diagonalPathfinder);
}
