#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "orb/graphics/frames/OrbFrameCollectionType.h"
#include "orb/graphics/tile/OrbGraphicsShader.h"
#include "orb/util/IOrbDestroyable.h"
#include "orb/math/OrbBasePoint.h"
#include "platform/display/BitmapData.h"
#include "runtime/Maps.h"
#include "runtime/Numbers.h"
#include "runtime/Reflect.h"

class OrbAtlasFrames;
class OrbFrame;
class OrbFramesCollection;
class OrbImageFrame;

// One cached image: a bitmap under a key of the graphics cache, with a use count that decides
// when it may go, where its pixels came from so they can be loaded again, the frame collections
// cut from it, and its own default sprite shader. The static factories are the one way a source
// becomes a graphic; each looks its key up in the cache before making anything.
class OrbGraphic : public rt::Object, public IOrbDestroyable {
    RT_CLASS(OrbGraphic);

public:
    // The `persist` of graphics made without one.
    static bool defaultPersist;

    OrbGraphic(std::optional<std::string> key, rt::Ref<platform::BitmapData> bitmap,
               std::optional<bool> persist = std::nullopt);

    // Null for a graphic made with caching off.
    std::optional<std::string> key;
    rt::Ref<platform::BitmapData> bitmap;
    int32_t width = 0;
    int32_t height = 0;
    std::optional<std::string> assetsKey;
    // A class whose instances are bitmaps, or null.
    rt::Value assetsClass;
    bool persist = false;
    bool destroyOnNoUse = true;
    bool isDumped = false;
    rt::Ref<OrbGraphicsShader> shader;
    int32_t useCount = 0;
    std::map<OrbFrameCollectionType, std::vector<rt::Ref<OrbFramesCollection>>> frameCollections;
    // The kinds whose collections `destroy` destroys; the engine adds none (scripts may).
    std::vector<OrbFrameCollectionType> frameCollectionTypes;
    bool unique = false;

    bool get_isLoaded() const { return bitmap && bitmap->width() > 0 && bitmap->height() > 0; }
    bool get_isDestroyed() const { return !shader; }
    // Whether it has pixels to give: neither destroyed (a reset of the game destroys the cached
    // graphics) nor made without a bitmap.
    bool drawable() const { return bitmap && !get_isDestroyed(); }
    bool get_canBeDumped() const { return !assetsClass.isNull() || assetsKey.has_value(); }
    rt::Ref<platform::BitmapData> get_bitmap() const { return bitmap; }
    bool get_destroyOnNoUse() const { return destroyOnNoUse; }
    // Null is ignored; the previous bitmap is not disposed.
    rt::Ref<platform::BitmapData> set_bitmap(rt::Ref<platform::BitmapData> value);
    bool set_destroyOnNoUse(bool value);
    // The collection of the whole image, made on first read.
    rt::Ref<OrbImageFrame> get_imageFrame();
    // Replaces the stored whole-image collection and nothing else.
    rt::Ref<OrbImageFrame> set_imageFrame(rt::Ref<OrbImageFrame> value);
    // The atlas collection without border already read for this graphic, or null.
    rt::Ref<OrbAtlasFrames> get_atlasFrames();
    // The collections by kind as a script map from the kind (an enum value) to a list.
    rt::Ref<rt::ObjectMap> get_frameCollections() const;

    // A count a script set to an end of the range stays there rather than wrapping.
    void incrementUseCount() { useCount = rt::saturatingAdd(useCount, 1); }
    void decrementUseCount();
    // Out of the cache and destroyed once nobody uses it, unless kept.
    void checkUseCount();

    // Dumping is not done on this platform: `dump` keeps the pixels.
    void dump() {}
    void undump();
    void onContext();
    void onAssetsReload();
    rt::Ref<platform::BitmapData> getBitmapFromSystem() const;

    void addFrameCollection(OrbFramesCollection* collection);
    // The collections of the kind; an empty list is filed when there is none.
    std::vector<rt::Ref<OrbFramesCollection>>& getFramesCollections(OrbFrameCollectionType type);

    // A frame of this graphic with a size and no pixels, in no collection; a weak size goes
    // back to its pool.
    rt::Ref<OrbFrame> getEmptyFrame(const rt::Ref<OrbBasePoint>& size);

    // Disposes the pixels and drops the links; the collections of the kinds listed in
    // `frameCollectionTypes` are destroyed, the others only released. The cache is not touched.
    void destroy() override;

    static rt::Ref<OrbGraphic> fromAssetKey(const std::string& source, bool unique = false,
                                            std::optional<std::string> key = std::nullopt, bool cache = true);
    // The key is the class's dotted name.
    static rt::Ref<OrbGraphic> fromClass(const rt::Value& source, bool unique = false,
                                         std::optional<std::string> key = std::nullopt, bool cache = true);
    static rt::Ref<OrbGraphic> fromBitmapData(const rt::Ref<platform::BitmapData>& graphic, bool unique = false,
                                              std::optional<std::string> key = std::nullopt, bool cache = true);
    // The frame painted upright into a graphic of its own, keyed "<parent key>:<frame name>"
    // (the rectangle's debug text for an unnamed frame); its image frame takes the frame's name.
    static rt::Ref<OrbGraphic> fromFrame(const rt::Ref<OrbFrame>& source, bool unique = false,
                                         std::optional<std::string> key = std::nullopt, bool cache = true);
    static rt::Ref<OrbGraphic> fromFrames(const rt::Ref<OrbFramesCollection>& source, bool unique = false,
                                          std::optional<std::string> key = std::nullopt);
    static rt::Ref<OrbGraphic> fromGraphic(const rt::Ref<OrbGraphic>& source, bool unique = false,
                                           std::optional<std::string> key = std::nullopt);
    // A solid rectangle; the system key is "<width>x<height>:<colour as signed integer>".
    static rt::Ref<OrbGraphic> fromRectangle(int32_t width, int32_t height, uint32_t color, bool unique = false,
                                             std::optional<std::string> key = std::nullopt);
    static rt::Ref<platform::BitmapData> getBitmap(const rt::Ref<platform::BitmapData>& bitmap, bool unique = false);
    static rt::Ref<OrbGraphic> createGraphic(rt::Ref<platform::BitmapData> bitmap, std::optional<std::string> key,
                                             bool unique = false, bool cache = true);

private:
    rt::Ref<OrbImageFrame> imageFrame_;
};
