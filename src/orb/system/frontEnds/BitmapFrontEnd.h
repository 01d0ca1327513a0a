#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "orb/math/OrbBasePoint.h"
#include "orb/math/OrbRect.h"
#include "platform/display/BitmapData.h"
#include "runtime/Maps.h"
#include "runtime/Reflect.h"

class OrbFrame;
class OrbGraphic;

// The graphics cache, `OrbG.bitmap`: graphics by key. A state switch drops the graphics that are
// neither persistent nor in use; a game reset drops them all.
class BitmapFrontEnd : public rt::Object {
    RT_CLASS(BitmapFrontEnd);

public:
    BitmapFrontEnd() { reset(); }

    // Graphics by key; entries that are not graphics count as absent.
    rt::Ref<rt::StringMap> _cache;
    // Storage of `whitePixel`.
    rt::Ref<OrbFrame> _whitePixel;
    // The last counter `getUniqueKey` used, shared by every base key; it only grows.
    int32_t _lastUniqueKeyIndex = 0;

    // The largest texture side of the current OpenGL context, asked on every read; raises the
    // null-reference error when there is no context.
    int32_t get_maxTextureSize() const;
    // The frame of a shared persistent 10×10 opaque white graphic, made on first read.
    rt::Ref<OrbFrame> get_whitePixel();

    // A graphic for the source: a graphic, a bitmap, or anything else as an asset id by its text.
    rt::Ref<OrbGraphic> add(const rt::Value& graphic, bool unique = false,
                            std::optional<std::string> key = std::nullopt);
    // Stores the graphic under its own key, replacing without destroying.
    rt::Ref<OrbGraphic> addGraphic(const rt::Ref<OrbGraphic>& graphic);
    // A solid rectangle graphic.
    rt::Ref<OrbGraphic> create(int32_t width, int32_t height, uint32_t color, bool unique = false,
                               std::optional<std::string> key = std::nullopt);
    rt::Ref<OrbGraphic> get(const std::string& key) const;
    bool checkCache(const std::string& key) const;
    // The first key whose graphic holds this very bitmap.
    std::optional<std::string> findKeyForBitmap(const rt::Ref<platform::BitmapData>& bitmap) const;
    // The class's dotted name.
    std::string getKeyForClass(const rt::Value& source) const;
    // The user key when given, else the system key; made unique on request or when both are null.
    std::string generateKey(const std::optional<std::string>& systemKey, const std::optional<std::string>& userKey,
                            bool unique = false);
    // The base when free, else the base followed by the next free counter ("pixels" for null).
    std::string getUniqueKey(std::optional<std::string> baseKey = std::nullopt);
    // The key of a sheet re-laid with spacing and borders: the base followed by "_Region:x_y_w_h",
    // "_FrameSize:x_y", "_Spaces:x_y" and "_Border:x_y", each only when given ("%.15g" numbers).
    std::string getKeyWithSpacesAndBorders(const std::string& baseKey, const rt::Ref<OrbBasePoint>& frameSize = nullptr,
                                           const rt::Ref<OrbBasePoint>& frameSpacing = nullptr,
                                           const rt::Ref<OrbBasePoint>& frameBorder = nullptr,
                                           const rt::Ref<OrbRect>& region = nullptr) const;

    // Out of the cache (and the asset store's cache) by key and destroyed.
    void remove(const rt::Ref<OrbGraphic>& graphic);
    void removeByKey(const std::optional<std::string>& key);
    // Out of the cache only; nothing is destroyed.
    void removeKey(const std::optional<std::string>& key);
    // Removes the graphic when nobody uses it and it is not persistent.
    void removeIfNoUse(const rt::Ref<OrbGraphic>& graphic);

    // Makes the cache when there is none; otherwise removes and destroys every graphic,
    // persistent ones included, and forgets the white pixel so the next read makes a new one.
    void reset();
    // Removes and destroys every graphic that is not persistent and has no user (whatever its
    // `destroyOnNoUse`), as at a state switch.
    void clearCache();
    // Removes the graphics without users that are neither persistent nor kept by
    // `destroyOnNoUse` false.
    void clearUnused();
    void dumpCache();
    void undumpCache();
    // Every dumped graphic rebuilds its pixels after the rendering context changed.
    void onContext();
    // Every graphic that can load its pixels again does so from the asset library.
    void onAssetsReload(const rt::Value& event = {});

private:
    template <class F>
    void eachGraphic(F fn);
};
