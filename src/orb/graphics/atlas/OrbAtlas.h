#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "orb/graphics/OrbGraphic.h"
#include "orb/graphics/atlas/OrbNode.h"
#include "platform/display/BitmapData.h"
#include "runtime/Maps.h"

class OrbAtlasFrames;


// Packs images into one growing bitmap at run time. The free space is a tree of rectangles: a new
// image goes into the smallest free leaf that holds it (turned a quarter turn when that is smaller
// and allowed), or the atlas grows to the right or downward, up to its maximum size. The bitmap is
// cached under the atlas's name as one graphic, and every packed image is a named frame of it.
// Each image keeps `border` transparent pixels to its right and below.
class OrbAtlas : public rt::Object, public IOrbDestroyable {
    RT_CLASS(OrbAtlas);

public:
    // One image of a batch and its key.
    struct QueueEntry {
        rt::Ref<platform::BitmapData> bmd;
        std::optional<std::string> keyStr;
    };

    static rt::Ref<OrbBasePoint> defaultMinSize;
    static rt::Ref<OrbBasePoint> defaultMaxSize;

    OrbAtlas(std::string name, bool powerOfTwo = false, int32_t border = 1, bool rotate = false,
             const rt::Ref<OrbBasePoint>& minSize = nullptr, const rt::Ref<OrbBasePoint>& maxSize = nullptr);

    // Always at (0, 0); its size is the atlas size.
    rt::Ref<OrbNode> root;
    // Also the cache key of the graphic.
    std::string name;
    // The node of every packed image by key, in packing order.
    rt::Ref<rt::StringMap> nodes;
    rt::Ref<platform::BitmapData> bitmapData;
    bool persist = false;
    int32_t border = 1;
    int32_t minWidth = 128;
    int32_t minHeight = 128;
    // 0 or less means no limit in the growth checks.
    int32_t maxWidth = 1024;
    int32_t maxHeight = 1024;
    bool allowRotation = false;
    bool powerOfTwo = false;
    rt::Ref<OrbGraphic> _graphic;
    // The batch under way, or none.
    std::optional<std::vector<QueueEntry>> _tempStorage;

    // The atlas graphic, cached under `name` on first use with the atlas's `persist`.
    rt::Ref<OrbGraphic> get_graphic();
    bool set_persist(bool value);
    rt::Ref<platform::BitmapData> set_bitmapData(rt::Ref<platform::BitmapData> value);
    int32_t get_width() const;
    int32_t get_height() const;
    // Grows the atlas (rounded to a power of two when asked) within the maximum; stores nothing.
    int32_t set_width(int32_t value);
    int32_t set_height(int32_t value);
    // Refused (the current value returned) when it would exceed the maximum.
    int32_t set_minWidth(int32_t value);
    int32_t set_minHeight(int32_t value);
    // Refused when below the minimum or the current size.
    int32_t set_maxWidth(int32_t value);
    int32_t set_maxHeight(int32_t value);
    // Turning it on rounds the atlas sides up; false (and left off) when that exceeds the maximum.
    bool set_powerOfTwo(bool value);

    // Packs the image of the source (a bitmap with a key, an asset id or a bitmap class) under
    // its key; the node already packed under the key; null when the source has no key or no
    // bitmap, or nothing fits within the maximum size.
    rt::Ref<OrbNode> addNode(const rt::Value& source, const rt::Value& key = {});
    bool hasNodeWithName(const std::string& key) const { return nodes->exists(key); }
    rt::Ref<OrbNode> getNode(const std::string& key) const;
    // The smallest power of two at least the truncated number (1 for 0 and below).
    static int32_t getNextPowerOfTwo(double number);
    // Empties the atlas and drops its graphic; it can be filled again.
    void clear();
    // Drops everything; the atlas is not usable afterwards.
    void destroy() override;

    // The atlas graphic's frame collection, with a frame for every packed image.
    rt::Ref<OrbAtlasFrames> getAtlasFrames();
    // Packs the sheet re-laid with spacing and borders and returns its tiles. With a border the
    // caller's tile size grows in place by twice the border, the size the tiles are cut with.
    rt::Ref<OrbTileFrames> addNodeWithSpacesAndBorders(const rt::Value& source, const rt::Value& key,
                                                       const rt::Ref<OrbBasePoint>& tileSize,
                                                       const rt::Ref<OrbBasePoint>& tileSpacing,
                                                       const rt::Ref<OrbBasePoint>& tileBorder = nullptr,
                                                       const rt::Ref<OrbRect>& region = nullptr);
    // Packs the pairs largest first; null, packing nothing, when the lists differ in length.
    OrbAtlas* addNodes(const std::vector<rt::Ref<platform::BitmapData>>& bitmaps,
                       const std::vector<std::optional<std::string>>& keys);
    OrbAtlas* createQueue();
    OrbAtlas* addToQueue(const rt::Ref<platform::BitmapData>& image, const std::optional<std::string>& key);
    OrbAtlas* generateFromQueue();
    // Sorts the entries largest first, packs each (skipping those that cannot be packed) and ends
    // the batch.
    void addFromAtlasObjects(std::vector<QueueEntry>& entries);
    // Negative when `a` goes first: larger areas with rotation, else wider, then taller.
    int32_t bitmapSorter(const QueueEntry& a, const QueueEntry& b) const;
    // The atlas as LibGdx atlas text.
    std::string getLibGdxData() const;

    // Building blocks of the packing.
    void initRoot();
    void wrapRoot();
    rt::Ref<OrbNode> tryInsert(const rt::Ref<platform::BitmapData>& image, const std::string& key);
    rt::Ref<OrbNode> insertFirstNodeInRoot(const rt::Ref<platform::BitmapData>& image, const std::string& key);
    rt::Ref<OrbNode> expand(const rt::Ref<platform::BitmapData>& image, const std::string& key);
    // The smallest free leaf that holds the size (the first met among equal areas).
    rt::Ref<OrbNode> findNodeToInsert(int32_t width, int32_t height) const;
    static bool needToDivideHorizontally(const rt::Ref<OrbNode>& node, int32_t width, int32_t height);
    rt::Ref<OrbNode> divideNode(const rt::Ref<OrbNode>& node, int32_t width, int32_t height, bool divideHorizontally,
                                const rt::Ref<platform::BitmapData>& image = nullptr,
                                const std::optional<std::string>& key = std::nullopt, bool rotated = false);
    void expandRoot(double width, double height, bool divideHorizontally, bool decideHow = false);
    // Resizes the bitmap to the root, keeping its pixels.
    void expandBitmapData();
    void addNodeToAtlasFrames(const rt::Ref<OrbNode>& node);
    void deleteSubtree(const rt::Ref<OrbNode>& node);
    // Listener of the state creation: destroys the atlas unless it is persistent and used.
    void onClear(const rt::Value& state = {});

private:
    // Divides the new root for the old root's size and puts the old root in the placeholder.
    void putUnderRoot(const rt::Ref<OrbNode>& oldRoot, bool divideHorizontally);
};
