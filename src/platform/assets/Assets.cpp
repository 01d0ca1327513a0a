/*
 * Finds assets across named libraries and keeps loaded bitmaps, fonts and sounds in a shared
 * cache. An id is split into a library name and a symbol, the library loads the symbol, and the
 * result is cached under the full id. Registering or unloading a library raises a counter and
 * dispatches a change event, so users can either poll or listen. The library map, the cache and
 * the counter are process-wide and have no locking.
 */
#include "platform/assets/Assets.h"

#include <map>

#include "platform/events/Event.h"

namespace platform {

namespace {

// Built on first use, so it exists even when called while other static objects are being
// initialised.
std::map<std::string, rt::Ref<AssetLibrary>>& libraries() {
    static std::map<std::string, rt::Ref<AssetLibrary>> all;
    return all;
}

// The library pointer is borrowed from the map, which holds the reference, so use it at once and
// do not store it.
struct Located {
    AssetLibrary* library;
    std::string symbol;
};

// Only the first colon separates: "ui:a:b" means symbol "a:b" in library "ui", and "logo.png"
// means that symbol in "default". An unknown library gives a null pointer, which callers must
// check.
Located locate(const std::string& id) {
    const size_t colon = id.find(':');
    const std::string name = colon == std::string::npos ? "default" : id.substr(0, colon);
    const auto it = libraries().find(name);
    return {it == libraries().end() ? nullptr : it->second.get(),
            colon == std::string::npos ? id : id.substr(colon + 1)};
}

uint64_t changes = 0;

void changed() {
    // Raised before the event, so a listener that reads libraryChanges already sees the new value.
    ++changes;
    Assets::events().dispatchEvent(rt::make<Event>(Event::CHANGE));
}

}  // namespace

rt::Ref<AssetCache> Assets::cache = rt::make<AssetCache>();

EventDispatcher& Assets::events() {
    static rt::Ref<EventDispatcher> dispatcher = rt::make<EventDispatcher>();
    return *dispatcher;
}

// A null library unregisters the name. The change is announced even if the name was not
// registered, unlike in unloadLibrary.
void Assets::registerLibrary(const std::string& name, const rt::Ref<AssetLibrary>& library) {
    if (library) libraries()[name] = library;
    else libraries().erase(name);
    changed();
}

uint64_t Assets::libraryChanges() { return changes; }

rt::Ref<AssetLibrary> Assets::getLibrary(const std::string& name) {
    const auto it = libraries().find(name);
    return it == libraries().end() ? nullptr : it->second;
}

rt::Ref<AssetLibrary> Assets::loadLibrary(const std::string& name, const std::string& manifestPath) {
    auto library = AssetLibrary::fromManifest(manifestPath);
    // A manifest that fails to load leaves the library already registered under this name in
    // place.
    if (library) registerLibrary(name, library);
    return library;
}

void Assets::unloadLibrary(const std::string& name) {
    if (!libraries().erase(name)) return;
    // The colon keeps unloading "ui" from dropping the assets of "ui2". For "default" the whole
    // cache goes, entries of other libraries included, and those load again when next asked for.
    cache->clear(name + ":");
    // Ids without a library name belong to "default".
    if (name == "default") cache->clear();
    // Comes after the cache is cleared, so a listener that fetches an asset does not receive one
    // of the unloaded library.
    changed();
}

std::vector<std::string> Assets::list(const std::string& type) {
    std::vector<std::string> ids;
    // The map is ordered, so ids come grouped by library name. A "logo" in "default" is listed as
    // "logo" and one in "ui" as "ui:logo", the form that locate takes apart again.
    for (const auto& [name, library] : libraries())
        for (const AssetLibrary::Asset& asset : library->assets())
            if (library->exists(asset.id, type)) ids.push_back(name == "default" ? asset.id : name + ":" + asset.id);
    return ids;
}

bool Assets::exists(const std::string& id, const std::string& type) {
    const Located at = locate(id);
    return at.library && at.library->exists(at.symbol, type);
}

namespace {

// The cached asset when caching is on and has one, else a new one from `load`, which the cache
// then keeps.
template <class T, class Load>
rt::Ref<T> cached(const std::string& id, bool useCache, rt::Ref<T> (AssetCache::*get)(const std::string&) const,
                  void (AssetCache::*set)(const std::string&, const rt::Ref<T>&), Load load) {
    // Both the caller's flag and the cache's own must be on; with either off, the cache is neither
    // read nor filled.
    useCache = useCache && Assets::cache->enabled;
    if (useCache)
        if (rt::Ref<T> kept = (*Assets::cache.*get)(id)) return kept;
    const Located at = locate(id);
    rt::Ref<T> made = at.library ? load(*at.library, at.symbol) : nullptr;
    // A failed load is not stored, so the next call tries again. The key is the id as written:
    // "logo" and "default:logo" load and cache separately.
    if (made && useCache) (*Assets::cache.*set)(id, made);
    return made;
}

}  // namespace

rt::Ref<BitmapData> Assets::getBitmapData(const std::string& id, bool useCache) {
    return cached<BitmapData>(id, useCache, &AssetCache::getBitmapData, &AssetCache::setBitmapData,
                              [](AssetLibrary& library, const std::string& symbol) -> rt::Ref<BitmapData> {
                                  auto image = library.getImage(symbol);
                                  if (!image) return nullptr;
                                  // Starts with no pixels and gets its content from takeImage, so
                                  // no size has to be known beforehand.
                                  auto bitmap = rt::make<BitmapData>(0, 0, true, 0);
                                  bitmap->takeImage(*image);
                                  return bitmap;
                              });
}

rt::Ref<Font> Assets::getFont(const std::string& id, bool useCache) {
    return cached<Font>(id, useCache, &AssetCache::getFont, &AssetCache::setFont,
                        [](AssetLibrary& library, const std::string& symbol) { return library.getFont(symbol); });
}

rt::Ref<Sound> Assets::getSound(const std::string& id, bool useCache) {
    return cached<Sound>(id, useCache, &AssetCache::getSound, &AssetCache::setSound,
                         [](AssetLibrary& library, const std::string& symbol) { return library.getSound(symbol); });
}

rt::Ref<rt::Bytes> Assets::getBytes(const std::string& id) {
    // Bytes bypass the cache, and getText with them, so each call goes to the library again.
    const Located at = locate(id);
    return at.library ? at.library->getBytes(at.symbol) : nullptr;
}

rt::Value Assets::getText(const std::string& id) {
    auto bytes = getBytes(id);
    // A missing asset gives a null value, which a script can tell from the empty string of an
    // empty file.
    return bytes ? rt::Value(bytes->toString()) : rt::Value();
}

std::string Assets::getPath(const std::string& id) {
    const Located at = locate(id);
    return at.library ? at.library->getPath(at.symbol) : std::string();
}

RT_REFLECT(Assets, "openfl.utils.Assets", rt::Object) {
    r.staticField("cache", &Assets::cache);
    r.staticMethod("exists", &Assets::exists, {""});
    // The default for useCache is repeated here because scripts do not see the one in the C++
    // declaration.
    r.staticMethod("getBitmapData", &Assets::getBitmapData, {true});
    r.staticMethod("getBytes", &Assets::getBytes);
    r.staticMethod("getFont", &Assets::getFont, {true});
    r.staticMethod("getSound", &Assets::getSound, {true});
    r.staticMethod("getText", &Assets::getText);
    r.staticMethod("getPath", &Assets::getPath);
    r.staticMethod("getLibrary", &Assets::getLibrary);
    r.staticMethod("unloadLibrary", &Assets::unloadLibrary);
}

}  // namespace platform
