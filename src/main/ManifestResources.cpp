/*
 * Prepares what the preloader needs to find its assets. `init` settles the root path first,
 * because the fonts and the manifest paths are built from it, and then sorts the default library
 * into one of two lists: libraries that are already loaded, or names still to be loaded.
 */
#include "main/ManifestResources.h"

#include <SDL.h>

#include "main/GameFont.h"
#include "orb/system/assets/AssetDisplayFontsMonsterratTtf.h"
#include "orb/system/assets/AssetDisplayFontsNokiafc22Ttf.h"
#include "platform/assets/Assets.h"
#include "platform/text/Font.h"
#include "runtime/ClassInfo.h"
#include "runtime/Record.h"

namespace {

// SDL returns a string the caller must free, or null on failure, in which case the current folder
// serves; the path is copied before it is freed.
std::string applicationDirectory() {
    char* base = SDL_GetBasePath();
    const std::string folder = base ? base : "./";
    SDL_free(base);
    return folder;
}

}  // namespace

rt::Value ManifestResources::rootPath;
rt::Ref<rt::Array> ManifestResources::preloadLibraries = rt::make<rt::Array>();
rt::Ref<rt::Array> ManifestResources::preloadLibraryNames = rt::make<rt::Array>();
std::vector<std::pair<std::string, std::string>> ManifestResources::libraryPaths;

void ManifestResources::init(const rt::Value& config) {
    // Fresh lists and an assigned `libraryPaths` make a repeated call replace the earlier result
    // instead of adding to it.
    preloadLibraries = rt::make<rt::Array>();
    preloadLibraryNames = rt::make<rt::Array>();
    rootPath = rt::Value();
    if (const rt::Record* record = config.asRecord(); record && record->has("rootPath")) {
        std::string root = record->get("rootPath").toString();
        // Later paths are joined by plain concatenation: "/data/game" must become "/data/game/" to
        // give "/data/game/manifest/default.json".
        if (!root.ends_with('/')) root += '/';
        rootPath = rt::Value(root);
    }
    if (rootPath.isNull()) rootPath = rt::Value(applicationDirectory());

    GameFont::registerAll(rootPath.toString());
    platform::Font::registerFont(rt::make<AssetDisplayFontsNokiafc22Ttf>());
    platform::Font::registerFont(rt::make<AssetDisplayFontsMonsterratTtf>());

    const std::string root = rootPath.toString();
    // "libvlc" is only recorded here; it enters neither preload list.
    libraryPaths = {{"libvlc", root + "manifest/libvlc.json"}, {"default", root + "manifest/default.json"}};
    if (const auto library = platform::Assets::getLibrary("default"))
        preloadLibraries->items.push_back(rt::Value(library));
    else
        preloadLibraryNames->items.push_back(rt::Value("default"));
}

RT_REFLECT(ManifestResources, "ManifestResources", rt::Object) {
    r.staticMethod("init", &ManifestResources::init);
    r.staticField("rootPath", &ManifestResources::rootPath);
    r.staticField("preloadLibraries", &ManifestResources::preloadLibraries);
    r.staticField("preloadLibraryNames", &ManifestResources::preloadLibraryNames);
}
