#pragma once

// A concrete tile grid for the tests and benchmarks: square-cut tiles of a tile sheet (or none),
// one GridTile per tile value that collides from `_collideIndex` on, world <-> tile conversions,
// rays sampled along the segment, a per-tile overlap test that places the tile object on its
// cell before calling back, and drawing of the tiles a camera sees. It counts its hook calls.

#include <cstdint>
#include <vector>

#include "orb/OrbCamera.h"
#include "orb/graphics/frames/OrbTileFrames.h"
#include "orb/math/OrbMatrix.h"
#include "orb/tile/OrbBaseTilemap.h"

// A tile object: an immovable box with the two fields the grid writes by name.
class GridTile : public OrbObject {
    RT_CLASS(GridTile);

public:
    GridTile(double width, double height);
    rt::Value callbackFunction;
    rt::Value filter;
};

class GridTilemap : public OrbBaseTilemap {
    RT_CLASS(GridTilemap);

public:
    GridTilemap();

    // The most tile objects made for a map without a tile sheet.
    static constexpr int32_t MAX_TILE_VALUES = 1024;

    int32_t tileWidth = 0;
    int32_t tileHeight = 0;
    rt::Ref<OrbTileFrames> tileFrames;
    // Hook calls, for the tests.
    int32_t dirtyCalls = 0;
    std::vector<int32_t> updatedTiles;
    // Tiles drawn in the last draw.
    int32_t drawnTiles = 0;

    void updateTile(int32_t tile) override;
    // Keeps the tile size (16 when 0) and cuts the graphic, when there is one.
    void cacheGraphics(int32_t tileWidth, int32_t tileHeight, const rt::Value& tileGraphic) override;
    // One tile per frame of the sheet, or per value up to the largest in the map (below MAX_TILE_VALUES).
    void initTileObjects() override;
    void updateMap() override {}
    void computeDimensions() override;
    int32_t getTileIndexByCoords(rt::Ref<OrbBasePoint> coord) override;
    rt::Ref<OrbBasePoint> getTileCoordsByIndex(int32_t index, bool midpoint = true) override;
    bool ray(rt::Ref<OrbBasePoint> start, rt::Ref<OrbBasePoint> end, rt::Ref<OrbBasePoint> result = nullptr) override;
    bool rayStep(rt::Ref<OrbBasePoint> start, rt::Ref<OrbBasePoint> end, rt::Ref<OrbBasePoint> result = nullptr,
                 double resolution = 1) override;
    bool overlapsWithCallback(OrbObject* object, const rt::Value& callback = {}, bool flipCallbackParams = false,
                              rt::Ref<OrbBasePoint> position = nullptr) override;
    void setDirty(bool dirty = true) override;
    void draw() override;

private:
    bool sampleRay(const OrbBasePoint& start, const OrbBasePoint& end, double step, OrbBasePoint* result);
    OrbMatrix matrix_;
};
