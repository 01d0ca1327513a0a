#pragma once

#include <string>
#include <vector>

#include "platform/graphics/Image.h"
#include "platform/media/Sound.h"
#include "platform/text/Font.h"
#include "runtime/Bytes.h"
#include "runtime/Reflect.h"

namespace platform {

// A set of assets by id, read from a manifest. An asset bound to a class is made by creating
// that class by name with no arguments (embedded assets, fresh each time); any other asset is
// read from its file under the library's root folder.
//
// Manifest (JSON): {"name": ..., "rootPath": folder relative to the manifest's own folder,
// "assets": [{"id", "path", "type", "className" (optional)}]}. Types are "BINARY", "FONT",
// "IMAGE", "MUSIC", "SOUND" and "TEXT".
class AssetLibrary : public rt::Object {
    RT_CLASS(AssetLibrary);

public:
    struct Asset {
        std::string id, path, type, className;
    };

    AssetLibrary(std::string rootPath, std::vector<Asset> assets);
    // Null when the manifest cannot be read or is malformed.
    static rt::Ref<AssetLibrary> fromManifest(const std::string& manifestPath);

    // With an empty type, any asset; "BINARY" matches every asset, and music and sound each
    // other.
    bool exists(const std::string& id, const std::string& type = "") const;
    // The file path of the asset; empty when unknown.
    std::string getPath(const std::string& id) const;
    // Null for an unknown id or a file that cannot be read or decoded.
    rt::Ref<rt::Bytes> getBytes(const std::string& id) const;
    rt::Ref<Image> getImage(const std::string& id) const;
    // The font of the asset's class, or loaded from its bytes; null when there is none.
    rt::Ref<Font> getFont(const std::string& id) const;
    // The sound of the asset's class, or decoded from its bytes; null when there is none.
    rt::Ref<Sound> getSound(const std::string& id) const;
    // The instance of the asset's class (null when it has none), for kinds decoded elsewhere.
    rt::Value createInstance(const std::string& id) const;

    const std::string& rootPath() const { return rootPath_; }
    const std::vector<Asset>& assets() const { return assets_; }

private:
    const Asset* find(const std::string& id) const;
    // The bytes that the class instance holds, else those of the asset's file.
    rt::Ref<rt::Bytes> bytesOf(const rt::Value& instance, const std::string& id) const;

    std::string rootPath_;
    std::vector<Asset> assets_;
};

}  // namespace platform
