/*
 * Keeps graphics in a map by key and decides when they leave it. Sources come in through add or
 * create, which hand over to OrbGraphic's factories, while addGraphic writes the map entry itself.
 * Lookups go through get, which hides graphics that can no longer be drawn, and the unique-key
 * search relies on that. The clean-up methods differ in which graphics they spare: persistent
 * ones, ones in use, or none. Whole-cache operations share one walk over a copy of the entries.
 */
#include "orb/system/frontEnds/BitmapFrontEnd.h"

#include <SDL.h>

#include <cstdio>
#include <vector>

#include "orb/graphics/OrbGraphic.h"
#include "orb/graphics/frames/OrbImageFrame.h"
#include "runtime/ClassInfo.h"
#include "runtime/Error.h"
#include "platform/assets/AssetCache.h"
#include "platform/assets/Assets.h"
#include "platform/render/OpenGL.h"

// Entries that are not graphics are skipped. As the walk follows the copy, it still reaches a
// graphic that an earlier step took out of the cache. The cache must exist, which is why reset and
// clearCache test for it first.
template <class F>
void BitmapFrontEnd::eachGraphic(F fn) {
    // A copy of the entries: what a graphic does to the cache does not disturb the walk.
    const std::vector<std::pair<std::string, rt::Value>> entries = _cache->entries();
    for (const auto& [key, value] : entries)
        if (auto* graphic = value.template as<OrbGraphic>()) fn(key, rt::Ref<OrbGraphic>(graphic));
}

int32_t BitmapFrontEnd::get_maxTextureSize() const {
    // OpenGL queries need a context that is current on the calling thread.
    if (!SDL_GL_GetCurrentContext()) rt::throwNullReference();
    GLint size = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &size);
    return size;
}

rt::Ref<OrbFrame> BitmapFrontEnd::get_whitePixel() {
    // A clean-up of the cache (or a script) may destroy its graphic: a frame of nothing is no white
    // pixel, so it is made again.
    const OrbGraphic* held = _whitePixel ? _whitePixel->parent.get() : nullptr;
    if (!held || held->get_isDestroyed()) {
        auto graphic = add(rt::Value(rt::make<platform::BitmapData>(10, 10, true, 0xFFFFFFFF)), true, "whitePixels");
        // Nothing counts as a user of this graphic here, so the flag is what makes clearCache,
        // clearUnused and removeIfNoUse pass it over. A reset still destroys it.
        graphic->persist = true;
        _whitePixel = graphic->get_imageFrame()->get_frame();
    }
    return _whitePixel;
}

std::string BitmapFrontEnd::getKeyForClass(const rt::Value& source) const {
    const rt::ClassInfo* info = source.asClass();
    if (!info) rt::throwNullReference();
    return info->name();
}

rt::Ref<OrbGraphic> BitmapFrontEnd::add(const rt::Value& graphic, bool unique, std::optional<std::string> key) {
    if (auto* g = graphic.as<OrbGraphic>()) return OrbGraphic::fromGraphic(rt::Ref<OrbGraphic>(g), unique, key);
    if (auto* b = graphic.as<platform::BitmapData>())
        return OrbGraphic::fromBitmapData(rt::Ref<platform::BitmapData>(b), unique, key);
    return OrbGraphic::fromAssetKey(graphic.toString(), unique, key);
}

rt::Ref<OrbGraphic> BitmapFrontEnd::addGraphic(const rt::Ref<OrbGraphic>& graphic) {
    // Only a graphic with a key can be found again in the cache.
    if (!rt::deref(graphic).key) rt::throwNullReference();
    _cache->set(*graphic->key, rt::Value(graphic));
    return graphic;
}

rt::Ref<OrbGraphic> BitmapFrontEnd::create(int32_t width, int32_t height, uint32_t color, bool unique,
                                           std::optional<std::string> key) {
    return OrbGraphic::fromRectangle(width, height, color, unique, std::move(key));
}

rt::Ref<OrbGraphic> BitmapFrontEnd::get(const std::string& key) const {
    // A graphic destroyed while the cache held it (a script's reset of the game, or its own
    // destroy) has no pixels to give: it is not found, so that what asks for the key makes it anew.
    auto* graphic = _cache->get(key).as<OrbGraphic>();
    return rt::Ref<OrbGraphic>(graphic && graphic->drawable() ? graphic : nullptr);
}

// A key whose graphic is no longer drawable counts as free, so getUniqueKey may give it out again
// and addGraphic then overwrites the stale entry.
bool BitmapFrontEnd::checkCache(const std::string& key) const { return get(key) != nullptr; }

// A linear walk over the cache. Unlike get, it does not ask whether the graphic can still be
// drawn.
std::optional<std::string> BitmapFrontEnd::findKeyForBitmap(const rt::Ref<platform::BitmapData>& bitmap) const {
    for (const auto& [key, value] : _cache->entries())
        if (auto* graphic = value.as<OrbGraphic>(); graphic && graphic->bitmap == bitmap) return key;
    return std::nullopt;
}

// With user key "hero" and system key "a", the result is "hero" even if that key is already
// cached, unless unique is set. An empty user key still counts as given.
std::string BitmapFrontEnd::generateKey(const std::optional<std::string>& systemKey,
                                        const std::optional<std::string>& userKey, bool unique) {
    const std::optional<std::string> key = userKey ? userKey : systemKey;
    return unique || !key ? getUniqueKey(key) : *key;
}

// The parts have a fixed order, so equal layouts give equal keys and find the same cached sheet.
// Base "tiles" with frame size 16 by 16 and spacing 2 by 2 gives
// "tiles_FrameSize:16_16_Spaces:2_2".
std::string BitmapFrontEnd::getKeyWithSpacesAndBorders(const std::string& baseKey,
                                                       const rt::Ref<OrbBasePoint>& frameSize,
                                                       const rt::Ref<OrbBasePoint>& frameSpacing,
                                                       const rt::Ref<OrbBasePoint>& frameBorder,
                                                       const rt::Ref<OrbRect>& region) const {
    const auto number = [](double value) {
        // Enough room for the longest "%.15g" result, which has a sign, 15 digits, a point and an
        // exponent. Whole numbers such as 16 print without a decimal point.
        char text[32];
        std::snprintf(text, sizeof text, "%.15g", value);
        return std::string(text);
    };
    const auto pair = [&](const OrbBasePoint& p) { return number(p.x) + "_" + number(p.y); };
    std::string key = baseKey;
    if (region)
        key += "_Region:" + number(region->x) + "_" + number(region->y) + "_" + number(region->width) + "_" +
               number(region->height);
    if (frameSize) key += "_FrameSize:" + pair(*frameSize);
    if (frameSpacing) key += "_Spaces:" + pair(*frameSpacing);
    if (frameBorder) key += "_Border:" + pair(*frameBorder);
    return key;
}

// The key is not reserved: until a graphic is stored under it, a second call with the same free
// base returns the same key.
std::string BitmapFrontEnd::getUniqueKey(std::optional<std::string> baseKey) {
    const std::string base = baseKey.value_or("pixels");
    if (!checkCache(base)) return base;
    int32_t i = _lastUniqueKeyIndex;
    std::string candidate;
    // The counter goes up before each try. If it stands at 7 and "pixels" and "pixels8" are taken,
    // the result is "pixels9" and 9 is kept; a taken "hero" then starts at "hero10".
    do candidate = base + std::to_string(++i);
    while (checkCache(candidate));
    _lastUniqueKeyIndex = i;
    return candidate;
}

// The entry goes first, so the cache no longer offers this graphic while it is being destroyed. A
// graphic without a key is still destroyed.
void BitmapFrontEnd::remove(const rt::Ref<OrbGraphic>& graphic) {
    if (!graphic) return;
    removeKey(graphic->key);
    graphic->destroy();
}

void BitmapFrontEnd::removeByKey(const std::optional<std::string>& key) {
    if (!key) return;
    // Has to be fetched before the key is removed, or there would be nothing left to destroy. If
    // get finds no drawable graphic, only the entry goes.
    rt::Ref<OrbGraphic> graphic = get(*key);
    removeKey(key);
    if (graphic) graphic->destroy();
}

// Clears the key from both caches together; otherwise the asset store could go on holding a bitmap
// that this cache has given up.
void BitmapFrontEnd::removeKey(const std::optional<std::string>& key) {
    if (!key) return;
    platform::Assets::cache->removeBitmapData(*key);
    _cache->remove(*key);
}

void BitmapFrontEnd::removeIfNoUse(const rt::Ref<OrbGraphic>& graphic) {
    if (graphic && graphic->useCount == 0 && !graphic->persist) remove(graphic);
}

void BitmapFrontEnd::reset() {
    // The constructor calls this method, so the first run only creates the map. Later runs empty
    // that same map and do not replace it.
    if (!_cache) {
        _cache = rt::make<rt::StringMap>();
        return;
    }
    eachGraphic([this](const std::string& key, const rt::Ref<OrbGraphic>& graphic) {
        removeKey(key);
        graphic->destroy();
    });
    // The walk has destroyed its graphic as well, so this lets go of a frame that get_whitePixel
    // would reject anyway.
    _whitePixel = nullptr;
}

void BitmapFrontEnd::clearCache() {
    if (!_cache) {
        _cache = rt::make<rt::StringMap>();
        return;
    }
    eachGraphic([this](const std::string& key, const rt::Ref<OrbGraphic>& graphic) {
        // Either condition is enough to keep a graphic: a persistent one stays with no users, and
        // a used one stays without being persistent.
        if (graphic->persist || graphic->useCount > 0) return;
        removeKey(key);
        graphic->destroy();
    });
}

// Milder than clearCache: a graphic with no users, not persistent and with destroyOnNoUse false
// stays here but goes there.
void BitmapFrontEnd::clearUnused() {
    eachGraphic([this](const std::string& key, const rt::Ref<OrbGraphic>& graphic) {
        if (graphic->useCount <= 0 && !graphic->persist && graphic->destroyOnNoUse) removeByKey(key);
    });
}

void BitmapFrontEnd::dumpCache() {
    eachGraphic([](const std::string&, const rt::Ref<OrbGraphic>& graphic) {
        if (graphic->get_canBeDumped()) graphic->dump();
    });
}

void BitmapFrontEnd::undumpCache() {
    // Selects by the dumped state and not by get_canBeDumped, so graphics that were never dumped
    // are left alone.
    eachGraphic([](const std::string&, const rt::Ref<OrbGraphic>& graphic) {
        if (graphic->isDumped) graphic->undump();
    });
}

void BitmapFrontEnd::onContext() {
    eachGraphic([](const std::string&, const rt::Ref<OrbGraphic>& graphic) {
        if (graphic->isDumped) graphic->onContext();
    });
}

// The event is ignored. The test is the one dumpCache uses, so a graphic that cannot be dumped
// keeps its present pixels.
void BitmapFrontEnd::onAssetsReload(const rt::Value&) {
    eachGraphic([](const std::string&, const rt::Ref<OrbGraphic>& graphic) {
        if (graphic->get_canBeDumped()) graphic->onAssetsReload();
    });
}

// The lists in braces stand for the trailing parameters a script may leave out, such as unique and
// key for add, and have to match the defaults in the header. Scripts can also reach _cache
// directly, so code here cannot assume that each entry is a graphic.
RT_REFLECT(BitmapFrontEnd, "orb.system.frontEnds.BitmapFrontEnd", rt::Object) {
    r.construct([](rt::Args) { return rt::make<BitmapFrontEnd>(); });
    r.property("maxTextureSize", &BitmapFrontEnd::get_maxTextureSize);
    r.property("whitePixel", &BitmapFrontEnd::get_whitePixel);
    r.field("_cache", &BitmapFrontEnd::_cache);
    r.field("_whitePixel", &BitmapFrontEnd::_whitePixel);
    r.field("_lastUniqueKeyIndex", &BitmapFrontEnd::_lastUniqueKeyIndex);
    r.method("add", &BitmapFrontEnd::add, {false, rt::Value()});
    r.method("addGraphic", &BitmapFrontEnd::addGraphic);
    r.method("create", &BitmapFrontEnd::create, {false, rt::Value()});
    r.method("get", &BitmapFrontEnd::get);
    r.method("checkCache", &BitmapFrontEnd::checkCache);
    r.method("findKeyForBitmap", &BitmapFrontEnd::findKeyForBitmap);
    r.method("getKeyForClass", &BitmapFrontEnd::getKeyForClass);
    r.method("generateKey", &BitmapFrontEnd::generateKey, {false});
    r.method("getUniqueKey", &BitmapFrontEnd::getUniqueKey, {rt::Value()});
    r.method("getKeyWithSpacesAndBorders", &BitmapFrontEnd::getKeyWithSpacesAndBorders,
             {rt::Value(), rt::Value(), rt::Value(), rt::Value()});
    r.method("remove", &BitmapFrontEnd::remove);
    r.method("removeByKey", &BitmapFrontEnd::removeByKey);
    r.method("removeKey", &BitmapFrontEnd::removeKey);
    r.method("removeIfNoUse", &BitmapFrontEnd::removeIfNoUse);
    r.method("reset", &BitmapFrontEnd::reset);
    r.method("clearCache", &BitmapFrontEnd::clearCache);
    r.method("clearUnused", &BitmapFrontEnd::clearUnused);
    r.method("dumpCache", &BitmapFrontEnd::dumpCache);
    r.method("undumpCache", &BitmapFrontEnd::undumpCache);
    r.method("onContext", &BitmapFrontEnd::onContext);
    r.method("onAssetsReload", &BitmapFrontEnd::onAssetsReload, {rt::Value()});
}
