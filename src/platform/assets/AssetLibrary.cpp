/*
 * Reads a manifest into a list of assets and serves each one by id as bytes, image, font or sound.
 * Every typed getter takes the same path: it creates the instance of the asset's class, returns it
 * if it already has the wanted kind, and otherwise decodes the bytes the instance holds or those
 * of the asset's file. Nothing is cached here, so each call builds or reads again. Failures to
 * find an asset come back as null, not as errors.
 */
#include "platform/assets/AssetLibrary.h"

#include <filesystem>

#include "runtime/Array.h"
#include "runtime/Error.h"
#include "runtime/FileBytes.h"
#include "runtime/Json.h"
#include "runtime/Record.h"

namespace platform {

namespace {

rt::Ref<rt::Bytes> readFile(const std::string& path) {
    std::optional<std::vector<uint8_t>> bytes = rt::readFileBytes(path);
    return bytes ? rt::make<rt::Bytes>(std::move(*bytes)) : nullptr;
}

// A field that is not a string counts as empty, so an entry with a numeric id is later skipped
// like one without an id.
std::string text(const rt::Value& record, rt::Name field) {
    const rt::Value v = rt::getField(record, field);
    return v.isString() ? v.toString() : std::string();
}

}  // namespace

AssetLibrary::AssetLibrary(std::string rootPath, std::vector<Asset> assets)
    : rootPath_(std::move(rootPath)), assets_(std::move(assets)) {}

rt::Ref<AssetLibrary> AssetLibrary::fromManifest(const std::string& manifestPath) {
    auto file = readFile(manifestPath);
    if (!file) return nullptr;
    rt::Value manifest;
    try {
        manifest = rt::Json::parse(file->toString());
    } catch (const rt::Error&) {
        return nullptr;
    }
    auto* list = rt::getField(manifest, "assets").asArray();
    if (!list) return nullptr;
    std::vector<Asset> assets;
    // Each field name made once, not once per entry.
    const rt::Name id("id"), path("path"), type("type"), className("className");
    for (const rt::Value& a : list->items) {
        Asset asset{text(a, id), text(a, path), text(a, type), text(a, className)};
        if (!asset.id.empty()) assets.push_back(std::move(asset));
    }
    // For "assets/manifest.json" with the rootPath "../data" this joins to "assets/../data", which
    // normalises to "data". An absolute rootPath replaces the manifest's folder.
    const std::filesystem::path root =
        std::filesystem::path(manifestPath).parent_path() / text(manifest, "rootPath");
    return rt::make<AssetLibrary>(root.lexically_normal().string(), std::move(assets));
}

// With duplicate ids the first entry in the manifest wins. The pointer leads into assets_ and must
// not outlive the library.
const AssetLibrary::Asset* AssetLibrary::find(const std::string& id) const {
    for (const Asset& a : assets_)
        if (a.id == id) return &a;
    return nullptr;
}

bool AssetLibrary::exists(const std::string& id, const std::string& type) const {
    const Asset* a = find(id);
    if (!a) return false;
    if (type.empty() || type == "BINARY" || type == a->type) return true;
    const bool audio = type == "MUSIC" || type == "SOUND";
    // Reached only when the types differ, so a "SOUND" request accepts a "MUSIC" asset but not an
    // "IMAGE".
    return audio && (a->type == "MUSIC" || a->type == "SOUND");
}

std::string AssetLibrary::getPath(const std::string& id) const {
    const Asset* a = find(id);
    return a ? (std::filesystem::path(rootPath_) / a->path).string() : std::string();
}

rt::Value AssetLibrary::createInstance(const std::string& id) const {
    const Asset* a = find(id);
    if (!a || a->className.empty()) return {};
    const rt::ClassInfo* info = rt::ClassInfo::byName(a->className);
    // A class name that is not registered gives null as well, and the getters then fall back to
    // the file.
    return info ? info->construct({}) : rt::Value();
}

// Takes the instance from the caller, so that a getter which has already created one does not
// construct the class twice.
rt::Ref<rt::Bytes> AssetLibrary::bytesOf(const rt::Value& instance, const std::string& id) const {
    if (auto* bytes = instance.as<rt::Bytes>()) return rt::Ref<rt::Bytes>(bytes);
    // The id is checked first because getPath answers an unknown one with an empty path, which
    // should not be opened.
    return find(id) ? readFile(getPath(id)) : nullptr;
}

rt::Ref<rt::Bytes> AssetLibrary::getBytes(const std::string& id) const { return bytesOf(createInstance(id), id); }

rt::Ref<Image> AssetLibrary::getImage(const std::string& id) const {
    const rt::Value instance = createInstance(id);
    if (auto* image = instance.as<Image>()) return rt::Ref<Image>(image);
    auto bytes = bytesOf(instance, id);
    return bytes ? Image::fromBytes(bytes->data) : nullptr;
}

rt::Ref<Font> AssetLibrary::getFont(const std::string& id) const {
    const rt::Value instance = createInstance(id);
    if (auto* font = instance.as<Font>()) return rt::Ref<Font>(font);
    auto bytes = bytesOf(instance, id);
    // Moving the data out empties the Bytes object. That relies on it being fresh, made by this
    // call's createInstance or readFile, with no other reader.
    return bytes ? Font::fromBytes(std::move(bytes->data)) : nullptr;
}

rt::Ref<Sound> AssetLibrary::getSound(const std::string& id) const {
    const rt::Value instance = createInstance(id);
    if (auto* sound = instance.as<Sound>()) return rt::Ref<Sound>(sound);
    auto bytes = bytesOf(instance, id);
    return bytes ? Sound::fromBytes(bytes->data) : nullptr;
}

RT_REFLECT(AssetLibrary, "lime.utils.AssetLibrary", rt::Object) {
    r.method("exists", &AssetLibrary::exists, {""});
    r.method("getPath", &AssetLibrary::getPath);
    r.method("getBytes", &AssetLibrary::getBytes);
    r.method("getImage", &AssetLibrary::getImage);
    r.method("getFont", &AssetLibrary::getFont);
    r.method("getSound", &AssetLibrary::getSound);
}

}  // namespace platform
