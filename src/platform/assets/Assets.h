#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/assets/AssetCache.h"
#include "platform/assets/AssetLibrary.h"
#include "platform/events/EventDispatcher.h"

namespace platform {

// The asset store: libraries by name and assets by id. An id is "library:asset", or the asset
// of the library "default" when it has no ":". Registering or unloading a library dispatches
// "change" to the store's listeners.
class Assets : public rt::Object {
    RT_CLASS(Assets);

public:
    static rt::Ref<AssetCache> cache;

    // The store's event listeners ("change").
    static EventDispatcher& events();

    static void registerLibrary(const std::string& name, const rt::Ref<AssetLibrary>& library);
    // How many times libraries have been registered or unloaded: an id that no library listed
    // stays unlisted while this count stays the same.
    static uint64_t libraryChanges();
    static rt::Ref<AssetLibrary> getLibrary(const std::string& name);
    // Reads the library's manifest and registers it under `name`; null when it cannot be read.
    static rt::Ref<AssetLibrary> loadLibrary(const std::string& name, const std::string& manifestPath);
    // Unregisters it and drops its cached bitmaps (for "default", the whole cache).
    static void unloadLibrary(const std::string& name);

    // The ids of the assets of the type (every asset with an empty type), library by library in
    // name order and in manifest order within one; ids outside "default" carry "library:".
    static std::vector<std::string> list(const std::string& type = "");
    // With an empty type, an asset of any type.
    static bool exists(const std::string& id, const std::string& type = "");
    // A bitmap of the picture; with `useCache` the cache is read first and then keeps the result
    // (while it is enabled). Null for an unknown id or a picture that does not decode.
    static rt::Ref<BitmapData> getBitmapData(const std::string& id, bool useCache = true);
    static rt::Ref<rt::Bytes> getBytes(const std::string& id);
    // The asset's font or sound, with the cache as for bitmaps; null for an unknown id or data
    // that do not decode.
    static rt::Ref<Font> getFont(const std::string& id, bool useCache = true);
    static rt::Ref<Sound> getSound(const std::string& id, bool useCache = true);
    // The asset's bytes as text; null for an unknown id.
    static rt::Value getText(const std::string& id);
    // The file path of the asset; empty when unknown.
    static std::string getPath(const std::string& id);
};

}  // namespace platform
