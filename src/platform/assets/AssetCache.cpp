/*
 * Stores bitmaps, fonts and sounds in three separate maps, so one id can name an asset of each
 * kind at once. The maps hold references, which keep an asset alive until it is replaced, removed
 * or cleared. None of these methods looks at the enabled flag; the caller decides whether to use
 * the cache.
 */
#include "platform/assets/AssetCache.h"

#include <iterator>

namespace platform {

namespace {

// Uses find because operator[] would insert a null entry on a miss, and the has methods would then
// report the id as cached.
template <class T>
rt::Ref<T> lookUp(const std::unordered_map<std::string, rt::Ref<T>>& map, const std::string& id) {
    const auto it = map.find(id);
    return it == map.end() ? nullptr : it->second;
}

template <class Map>
void dropPrefixed(Map& map, const std::string& prefix) {
    std::erase_if(map, [&](const auto& entry) { return entry.first.starts_with(prefix); });
}

}  // namespace

rt::Ref<BitmapData> AssetCache::getBitmapData(const std::string& id) const { return lookUp(bitmaps_, id); }
// Counts entries, not objects: an id stored with a null reference is reported as present although
// getBitmapData returns null.
bool AssetCache::hasBitmapData(const std::string& id) const { return bitmaps_.count(id) != 0; }
void AssetCache::setBitmapData(const std::string& id, const rt::Ref<BitmapData>& bitmap) { bitmaps_[id] = bitmap; }
bool AssetCache::removeBitmapData(const std::string& id) { return bitmaps_.erase(id) != 0; }

rt::Ref<Font> AssetCache::getFont(const std::string& id) const { return lookUp(fonts_, id); }
bool AssetCache::hasFont(const std::string& id) const { return fonts_.count(id) != 0; }
void AssetCache::setFont(const std::string& id, const rt::Ref<Font>& font) { fonts_[id] = font; }
bool AssetCache::removeFont(const std::string& id) { return fonts_.erase(id) != 0; }

rt::Ref<Sound> AssetCache::getSound(const std::string& id) const { return lookUp(sounds_, id); }
bool AssetCache::hasSound(const std::string& id) const { return sounds_.count(id) != 0; }
void AssetCache::setSound(const std::string& id, const rt::Ref<Sound>& sound) { sounds_[id] = sound; }
bool AssetCache::removeSound(const std::string& id) { return sounds_.erase(id) != 0; }

// The prefix is plain text with no notion of a separator: "ui:" drops "ui:logo" and keeps
// "ui2:logo", while "ui" would drop both.
void AssetCache::clear(const std::string& prefix) {
    dropPrefixed(bitmaps_, prefix);
    dropPrefixed(fonts_, prefix);
    dropPrefixed(sounds_, prefix);
}

RT_REFLECT(AssetCache, "openfl.utils.AssetCache", rt::Object) {
    r.construct([](rt::Args) { return rt::make<AssetCache>(); });
    r.field("enabled", &AssetCache::enabled);
    r.method("getBitmapData", &AssetCache::getBitmapData);
    r.method("hasBitmapData", &AssetCache::hasBitmapData);
    r.method("setBitmapData", &AssetCache::setBitmapData);
    r.method("removeBitmapData", &AssetCache::removeBitmapData);
    r.method("getFont", &AssetCache::getFont);
    r.method("hasFont", &AssetCache::hasFont);
    r.method("setFont", &AssetCache::setFont);
    r.method("removeFont", &AssetCache::removeFont);
    r.method("getSound", &AssetCache::getSound);
    r.method("hasSound", &AssetCache::hasSound);
    r.method("setSound", &AssetCache::setSound);
    r.method("removeSound", &AssetCache::removeSound);
    // A method pointer does not carry the C++ default argument, so it is given again for scripts.
    r.method("clear", &AssetCache::clear, {""});
}

}  // namespace platform
