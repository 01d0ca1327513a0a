#pragma once

#include <string>
#include <unordered_map>

#include "platform/display/BitmapData.h"

namespace platform {

// The asset store's cache of bitmaps by id.
class AssetCache : public rt::Object {
    RT_CLASS(AssetCache);

public:
    bool enabled = true;

    rt::Ref<BitmapData> getBitmapData(const std::string& id) const;
    bool hasBitmapData(const std::string& id) const;
    void setBitmapData(const std::string& id, const rt::Ref<BitmapData>& bitmap);
    // False when nothing was cached under the id.
    bool removeBitmapData(const std::string& id);
    // Drops every entry whose id starts with `prefix` (all with an empty prefix).
    void clear(const std::string& prefix = "");

private:
    std::unordered_map<std::string, rt::Ref<BitmapData>> bitmaps_;
};

}  // namespace platform
