#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "orb/graphics/frames/OrbFramesCollection.h"

// Equal tiles cut in a grid from a graphic, a region of it or one frame, row by row from the top,
// each row left to right: the tile of column c and row r has index r × numCols + c. Each factory
// first looks for an equal collection already filed on the graphic, so a sheet is cut once.
class OrbTileFrames : public OrbFramesCollection {
    RT_CLASS(OrbTileFrames);

public:
    explicit OrbTileFrames(rt::Ref<OrbGraphic> parent, rt::Ref<OrbBasePoint> border = nullptr)
        : OrbFramesCollection(std::move(parent), OrbFrameCollectionType::TILES, std::move(border)) {}

    // The frame the tiles were cut from, when they were.
    rt::Ref<OrbFrame> atlasFrame;
    // The rectangle of the graphic that was tiled.
    rt::Ref<OrbRect> region;
    rt::Ref<OrbBasePoint> tileSize;
    rt::Ref<OrbBasePoint> tileSpacing;
    int32_t numRows = 0;
    int32_t numCols = 0;

    // Tiles of the graphic's region (the whole graphic when none; a width or height of 0
    // reaches to its edge). The size, region and spacing given become the new collection's own
    // and are rounded down in place.
    static rt::Ref<OrbTileFrames> fromGraphic(const rt::Ref<OrbGraphic>& graphic, const rt::Ref<OrbBasePoint>& tileSize,
                                              rt::Ref<OrbRect> region = nullptr,
                                              rt::Ref<OrbBasePoint> tileSpacing = nullptr);
    // `fromGraphic` of a graphic source cached without a unique key; null when it gives none.
    static rt::Ref<OrbTileFrames> fromRectangle(const rt::Value& source, const rt::Ref<OrbBasePoint>& tileSize,
                                                rt::Ref<OrbRect> region = nullptr,
                                                rt::Ref<OrbBasePoint> tileSpacing = nullptr);
    // Tiles of the frame's upright, untrimmed image.
    static rt::Ref<OrbTileFrames> fromFrame(const rt::Ref<OrbFrame>& frame, const rt::Ref<OrbBasePoint>& tileSize,
                                            rt::Ref<OrbBasePoint> tileSpacing = nullptr);
    // Tiles of a copy of the source's region re-laid with the spacing between tiles and a border
    // of repeated edge pixels around each (built once, cached under a derived key); the tiles show
    // the given size inside their borders.
    static rt::Ref<OrbTileFrames> fromBitmapAddSpacesAndBorders(const rt::Value& source,
                                                                const rt::Ref<OrbBasePoint>& tileSize,
                                                                const rt::Ref<OrbBasePoint>& tileSpacing = nullptr,
                                                                const rt::Ref<OrbBasePoint>& border = nullptr,
                                                                const rt::Ref<OrbRect>& region = nullptr);
    // The same for the frame's painted image.
    static rt::Ref<OrbTileFrames> fromFrameAddSpacesAndBorders(const rt::Ref<OrbFrame>& frame,
                                                               const rt::Ref<OrbBasePoint>& tileSize,
                                                               const rt::Ref<OrbBasePoint>& tileSpacing = nullptr,
                                                               const rt::Ref<OrbBasePoint>& border = nullptr);
    // The frames of the collection whose names begin with the prefix, ordered by the number
    // after it; null when none does.
    static rt::Ref<OrbTileFrames> fromAtlasByPrefix(const rt::Ref<OrbFramesCollection>& atlas, const std::string& prefix);
    // One row of these very frames; null when they differ in graphic or source size.
    static rt::Ref<OrbTileFrames> fromFrames(const std::vector<rt::Ref<OrbFrame>>& frames);
    // The tiles of every set painted into one new cached graphic, in order, in a near-square grid
    // of cells with the spacing between them and a border of repeated edge pixels in each. Null
    // and empty sets are skipped; null when no set has a frame or the cells have no size.
    static rt::Ref<OrbTileFrames> combineTileFrames(const std::vector<rt::Ref<OrbTileFrames>>& tileSets,
                                                    const rt::Ref<OrbBasePoint>& spacing = nullptr,
                                                    const rt::Ref<OrbBasePoint>& border = nullptr);
    // `combineTileFrames` of each source cut in tiles of the size.
    static rt::Ref<OrbTileFrames> combineTileSets(const std::vector<rt::Value>& bitmaps,
                                                  const rt::Ref<OrbBasePoint>& tileSize,
                                                  const rt::Ref<OrbBasePoint>& spacing = nullptr,
                                                  const rt::Ref<OrbBasePoint>& border = nullptr);
    static rt::Ref<OrbTileFrames> findFrame(const rt::Ref<OrbGraphic>& graphic, const rt::Ref<OrbBasePoint>& tileSize,
                                            const rt::Ref<OrbRect>& region = nullptr,
                                            const rt::Ref<OrbFrame>& atlasFrame = nullptr,
                                            const rt::Ref<OrbBasePoint>& tileSpacing = nullptr,
                                            const rt::Ref<OrbBasePoint>& border = nullptr);

    // Cut from the same frame (or none) with the same region, tile size, spacing and border;
    // absent values count as the whole graphic and (0, 0). A collection cut from neither a
    // region nor a frame equals nothing.
    bool equals(const rt::Ref<OrbBasePoint>& tileSize, const rt::Ref<OrbRect>& region = nullptr,
                const rt::Ref<OrbFrame>& atlasFrame = nullptr, const rt::Ref<OrbBasePoint>& tileSpacing = nullptr,
                const rt::Ref<OrbBasePoint>& border = nullptr) const;
    // The tile at row × numCols + column, or null past the frames.
    rt::Ref<OrbFrame> getByTilePosition(int32_t column, int32_t row) const;
    // The tiles inset by the border, with the borders added up.
    rt::Ref<OrbTileFrames> withBorder(const rt::Ref<OrbBasePoint>& border);
    rt::Ref<OrbFramesCollection> addBorder(const rt::Ref<OrbBasePoint>& border) override { return withBorder(border); }
    void destroy() override;

private:
    // Cuts of `fromFrames` hold another collection's frames and leave them alone on destroy.
    bool ownsFrames_ = true;
};
