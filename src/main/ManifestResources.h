#pragma once

#include <string>
#include <utility>
#include <vector>

#include "runtime/Array.h"
#include "runtime/Reflect.h"

// Where the asset manifests lie and which libraries the start-up preloader waits for.
class ManifestResources final : public rt::Object {
    RT_CLASS(ManifestResources);

public:
    ManifestResources() = delete;

    static rt::Value rootPath;
    static rt::Ref<rt::Array> preloadLibraries;
    static rt::Ref<rt::Array> preloadLibraryNames;
    // Library names and their manifest paths, in the order they were recorded.
    static std::vector<std::pair<std::string, std::string>> libraryPaths;

    // Sets the root from `config.rootPath` (ending with "/") or else the program's folder,
    // registers the fonts and records the "libvlc" and "default" manifests; "default" is to be
    // preloaded unless already loaded.
    static void init(const rt::Value& config);
};
