#include "platform/assets/AssetCache.h"

#include <iterator>

namespace platform {

rt::Ref<BitmapData> AssetCache::getBitmapData(const std::string& id) const {
    const auto it = bitmaps_.find(id);
    return it == bitmaps_.end() ? nullptr : it->second;
}

bool AssetCache::hasBitmapData(const std::string& id) const { return bitmaps_.count(id) != 0; }

void AssetCache::setBitmapData(const std::string& id, const rt::Ref<BitmapData>& bitmap) { bitmaps_[id] = bitmap; }

bool AssetCache::removeBitmapData(const std::string& id) { return bitmaps_.erase(id) != 0; }

void AssetCache::clear(const std::string& prefix) {
    std::erase_if(bitmaps_, [&](const auto& entry) { return entry.first.starts_with(prefix); });
}

RT_REFLECT(AssetCache, "openfl.utils.AssetCache", rt::Object) {
    r.construct([](rt::Args) { return rt::make<AssetCache>(); });
    r.field("enabled", &AssetCache::enabled);
    r.method("getBitmapData", &AssetCache::getBitmapData);
    r.method("hasBitmapData", &AssetCache::hasBitmapData);
    r.method("setBitmapData", &AssetCache::setBitmapData);
    r.method("removeBitmapData", &AssetCache::removeBitmapData);
    r.method("clear", &AssetCache::clear, {""});
}

}  // namespace platform
