#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "orb/OrbObject.h"
#include "orb/tile/OrbTilemapAutoTiling.h"
#include "runtime/Array.h"
#include "runtime/Enum.h"

class OrbDiagonalPathfinder;
class OrbTypedPathfinder;
class OrbTypedPathfinderData;

// The base of every tile grid: `widthInTiles` x `heightInTiles` cells of 32-bit tile values,
// named by index = row x widthInTiles + column (row 0 at the top), and one tile object per tile
// value carrying that value's collision properties.
//
// A load fills `_data` from comma-separated text, a flat or two-dimensional list or an image,
// clears negative values, auto-tiles, remaps and randomises the values, then hands the graphics
// to the hooks. Drawing, tile objects, point <-> tile conversions, the per-tile collision test
// and rays are hooks of a concrete grid: here each raises "<hook> must be implemented".
//
// Tile maps arrive from mods, so every read of `_data` is bounds-checked (outside reads give 0)
// and the loaders refuse sizes that do not fit the data before anything is allocated.
class OrbBaseTilemap : public OrbObject {
    RT_CLASS(OrbBaseTilemap);

public:
    // Full auto-tiling: for each eight-neighbour mask, mask + 1 minus the tile value it stands for
    // (0 at the 209 masks whose corners lack a side beside them).
    static std::vector<int32_t> offsetAutoTile;
    // The pathfinder of the path requests, shared by every grid.
    static rt::Ref<OrbDiagonalPathfinder> diagonalPathfinder;

    // Loaders refuse maps of more tiles (or of a negative size): a mod's image scaled up, or a
    // list with absurd sizes, fails before anything is allocated for it.
    static constexpr int64_t MAX_TILES = int64_t(1) << 24;

    OrbBaseTilemap();
    explicit OrbBaseTilemap(rt::NoInit);

    OrbTilemapAutoTiling autoTiling = OrbTilemapAutoTiling::OFF;
    int32_t widthInTiles = 0;
    int32_t heightInTiles = 0;
    int32_t totalTiles = 0;
    // Tile value v becomes customTileRemap[v] (values beyond its end stay); null for none.
    rt::Ref<rt::Array> customTileRemap;
    // Values replaced by a random pick of the choice list at the same position.
    rt::Ref<rt::Array> _randomIndices;
    rt::Ref<rt::Array> _randomChoices;
    // A function without arguments giving a number in [0, 1); null for OrbG.random.
    rt::Value _randomLambda;
    // One per tile value, made by `initTileObjects`.
    std::vector<rt::Ref<OrbObject>> _tileObjects;
    int32_t _startingIndex = 0;
    // The tile values by index; null until the first load.
    rt::Ref<rt::Array> _data;
    int32_t _drawIndex = 0;
    int32_t _collideIndex = 0;

    // Loaders; each returns the grid. The trailing arguments: the tile-set graphic (handed to
    // `cacheGraphics`), tile width and height, auto-tiling (null: OFF), starting, drawing and
    // collision index.
    OrbBaseTilemap* loadMapFromCSV(const std::string& mapData, const rt::Value& tileGraphic, int32_t tileWidth = 0,
                                   int32_t tileHeight = 0, std::optional<OrbTilemapAutoTiling> autoTile = std::nullopt,
                                   int32_t startingIndex = 0, int32_t drawIndex = 1, int32_t collideIndex = 1);
    OrbBaseTilemap* loadMapFromArray(const std::vector<int32_t>& mapData, int32_t widthInTiles, int32_t heightInTiles,
                                     const rt::Value& tileGraphic, int32_t tileWidth = 0, int32_t tileHeight = 0,
                                     std::optional<OrbTilemapAutoTiling> autoTile = std::nullopt,
                                     int32_t startingIndex = 0, int32_t drawIndex = 1, int32_t collideIndex = 1);
    OrbBaseTilemap* loadMapFrom2DArray(const std::vector<std::vector<int32_t>>& mapData, const rt::Value& tileGraphic,
                                       int32_t tileWidth = 0, int32_t tileHeight = 0,
                                       std::optional<OrbTilemapAutoTiling> autoTile = std::nullopt,
                                       int32_t startingIndex = 0, int32_t drawIndex = 1, int32_t collideIndex = 1);
    // One cell per pixel (of the image scaled up `scale` times): a colour's position in
    // `colorMap`, or without one 1 for black and 0 for others (reversed by `invert`).
    OrbBaseTilemap* loadMapFromGraphic(const rt::Value& mapGraphic, bool invert = false, int32_t scale = 1,
                                       rt::Ref<rt::Array> colorMap = nullptr, const rt::Value& tileGraphic = {},
                                       int32_t tileWidth = 0, int32_t tileHeight = 0,
                                       std::optional<OrbTilemapAutoTiling> autoTile = std::nullopt,
                                       int32_t startingIndex = 0, int32_t drawIndex = 1, int32_t collideIndex = 1);
    // The common end of every load, after `_data` and the sizes are set.
    void loadMapHelper(const rt::Value& tileGraphic, int32_t tileWidth = 0, int32_t tileHeight = 0,
                       std::optional<OrbTilemapAutoTiling> autoTile = std::nullopt, int32_t startingIndex = 0,
                       int32_t drawIndex = 1, int32_t collideIndex = 1);
    void postGraphicLoad();

    // The live `_data`; with `simple`, a new list of 1 for colliding tiles and 0 for others.
    rt::Ref<rt::Array> getData(bool simple = false);
    int32_t getTile(int32_t x, int32_t y) const;
    // 0 outside `_data`.
    int32_t getTileByIndex(int32_t index) const;
    bool setTile(int32_t x, int32_t y, int32_t tile, bool updateGraphics = true);
    bool setTileByIndex(int32_t index, int32_t tile, bool updateGraphics = true);
    rt::Ref<OrbRect> getBounds(rt::Ref<OrbRect> bounds = nullptr);
    void destroy() override;

    // Auto-tiling, remapping and random tiles (OrbBaseTilemapAutoTile.cpp).
    void applyAutoTile();
    void autoTile(int32_t index);
    void autoTileFull(int32_t index);
    void applyCustomRemap();
    void setCustomTileMappings(rt::Ref<rt::Array> mappings, rt::Ref<rt::Array> randomIndices = nullptr,
                               rt::Ref<rt::Array> randomChoices = nullptr, const rt::Value& randomLambda = {});
    void randomizeIndices();

    // Tile properties, overlap tests and rays (OrbBaseTilemapCollision.cpp).
    void setTileProperties(int32_t tile, int32_t allowCollisions = OrbDirectionFlags::ANY,
                           const rt::Value& callback = {}, const rt::Value& callbackFilter = {}, int32_t range = 1);
    int32_t getTileCollisions(int32_t tile) const;
    // The indices holding the value, or null when none does.
    rt::Ref<rt::Array> getTileInstances(int32_t tile) const;
    bool tileAtPointAllowsCollisions(rt::Ref<OrbBasePoint> point);
    bool overlaps(OrbBasic* objectOrGroup, bool inScreenSpace = false, rt::Ref<OrbCamera> camera = nullptr) override;
    bool overlapsAt(double x, double y, OrbBasic* objectOrGroup, bool inScreenSpace = false,
                    rt::Ref<OrbCamera> camera = nullptr) override;
    bool overlapsPoint(rt::Ref<OrbBasePoint> point, bool inScreenSpace = false,
                       rt::Ref<OrbCamera> camera = nullptr) override;
    bool tilemapOverlapsCallback(OrbBasic* objectOrGroup, double x, double y, bool inScreenSpace,
                                 rt::Ref<OrbCamera> camera);
    bool tilemapOverlapsAtCallback(OrbBasic* objectOrGroup, double x, double y, bool inScreenSpace,
                                   rt::Ref<OrbCamera> camera);
    // Where the segment enters (or leaves) the grid's bounds less one pixel; null when it misses.
    rt::Ref<OrbBasePoint> calcRayEntry(rt::Ref<OrbBasePoint> start, rt::Ref<OrbBasePoint> end,
                                       rt::Ref<OrbBasePoint> result = nullptr);
    rt::Ref<OrbBasePoint> calcRayExit(rt::Ref<OrbBasePoint> start, rt::Ref<OrbBasePoint> end,
                                      rt::Ref<OrbBasePoint> result = nullptr);

    // Path requests (OrbBaseTilemapPaths.cpp). Null simplifier: LINE.
    rt::Ref<rt::Array> findPath(rt::Ref<OrbBasePoint> start, rt::Ref<OrbBasePoint> end,
                                rt::Ref<rt::EnumValue> simplify = nullptr, int32_t diagonalPolicy = 2);
    rt::Ref<rt::Array> findPathCustom(OrbTypedPathfinder* pathfinder, rt::Ref<OrbBasePoint> start,
                                      rt::Ref<OrbBasePoint> end, rt::Ref<rt::EnumValue> simplify = nullptr);
    rt::Ref<OrbDiagonalPathfinder> getDiagonalPathfinder(int32_t diagonalPolicy);
    rt::Ref<OrbTypedPathfinderData> computePathData(int32_t startIndex, int32_t endIndex, int32_t diagonalPolicy = 2,
                                                    bool stopOnEnd = true);
    std::optional<std::vector<int32_t>> computePathDistance(int32_t startIndex, int32_t endIndex,
                                                            int32_t diagonalPolicy = 2, bool stopOnEnd = true);

    // Hooks of a concrete grid.
    virtual void updateTile(int32_t tile);
    virtual void cacheGraphics(int32_t tileWidth, int32_t tileHeight, const rt::Value& tileGraphic);
    virtual void initTileObjects();
    virtual void updateMap();
    virtual void computeDimensions();
    virtual int32_t getTileIndexByCoords(rt::Ref<OrbBasePoint> coord);
    // A new point at the tile's position; its centre with `midpoint`.
    virtual rt::Ref<OrbBasePoint> getTileCoordsByIndex(int32_t index, bool midpoint = true);
    // True when the segment crosses no colliding tile.
    virtual bool ray(rt::Ref<OrbBasePoint> start, rt::Ref<OrbBasePoint> end, rt::Ref<OrbBasePoint> result = nullptr);
    virtual bool rayStep(rt::Ref<OrbBasePoint> start, rt::Ref<OrbBasePoint> end, rt::Ref<OrbBasePoint> result = nullptr,
                         double resolution = 1);
    // True when `callback(first, second)` answered true for a colliding tile the object touches
    // (with no callback: when it touches one). The tile stands second when `flipCallbackParams`.
    // `position` is where the grid is taken to stand.
    virtual bool overlapsWithCallback(OrbObject* object, const rt::Value& callback = {}, bool flipCallbackParams = false,
                                      rt::Ref<OrbBasePoint> position = nullptr);
    virtual void setDirty(bool dirty = true);

protected:
    // The value at the index; 0 outside `_data`.
    int32_t tileAt(int32_t index) const;
    void storeTile(int32_t index, int32_t tile);
    int32_t dataLength() const { return _data ? _data->length() : 0; }

private:
    // Raises the clear error of a map whose sizes do not fit.
    static void checkSize(int64_t width, int64_t height, const char* what);
};
