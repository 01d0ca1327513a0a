#include "orb/system/frontEnds/BitmapFrontEnd.h"

#include <vector>

#include "runtime/ClassInfo.h"

template <class F>
void BitmapFrontEnd::eachGraphic(F fn) {
    // A copy of the entries: what a graphic does to the cache does not disturb the walk.
    const std::vector<std::pair<std::string, rt::Value>> entries = _cache->entries();
    for (const auto& [key, graphic] : entries)
        if (graphic.rawObject()) fn(key, graphic);
}

void BitmapFrontEnd::reset() {
    if (!_cache) {
        _cache = rt::make<rt::StringMap>();
        return;
    }
    eachGraphic([this](const std::string& key, const rt::Value& graphic) {
        removeKey(key);
        rt::callMethod(graphic, "destroy", {});
    });
}

void BitmapFrontEnd::clearCache() {
    eachGraphic([this](const std::string& key, const rt::Value& graphic) {
        if (rt::getField(graphic, "persist").toBool() || rt::getProperty(graphic, "useCount").toInt() > 0) return;
        removeKey(key);
        rt::callMethod(graphic, "destroy", {});
    });
}

void BitmapFrontEnd::onContext() {
    eachGraphic([](const std::string&, const rt::Value& graphic) { rt::callMethod(graphic, "onContext", {}); });
}

void BitmapFrontEnd::onAssetsReload(const rt::Value&) {
    eachGraphic([](const std::string&, const rt::Value& graphic) { rt::callMethod(graphic, "onAssetsReload", {}); });
}

void BitmapFrontEnd::removeKey(const std::string& key) { _cache->remove(key); }

RT_REFLECT(BitmapFrontEnd, "orb.system.frontEnds.BitmapFrontEnd", rt::Object) {
    r.construct([](rt::Args) { return rt::make<BitmapFrontEnd>(); });
    r.field("_cache", &BitmapFrontEnd::_cache);
    r.method("reset", &BitmapFrontEnd::reset);
    r.method("clearCache", &BitmapFrontEnd::clearCache);
    r.method("onContext", &BitmapFrontEnd::onContext);
    r.method("onAssetsReload", &BitmapFrontEnd::onAssetsReload, {rt::Value()});
    r.method("removeKey", &BitmapFrontEnd::removeKey);
}
