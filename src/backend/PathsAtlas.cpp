/*
 * Builds frame collections from a sprite sheet's image and its description, and loads texture
 * atlases into a sprite. The getters for a single format share loadSheet, which takes the image
 * from Paths::image, finds the description and passes both to the reader for that format. getAtlas
 * picks the format by the description it finds, and getMultiAtlas merges the results of several
 * getAtlas calls. Images therefore pass through the tracked graphics cache, while descriptions are
 * looked up again on each call.
 */
#include <functional>

#include "backend/GameFiles.h"
#include "backend/Language.h"
#include "backend/Paths.h"
#include "backend/TextUtil.h"
#include "orbanimate/VorpaOrbAnimate.h"
#include "platform/assets/Assets.h"

namespace {

using Reader = std::function<rt::Ref<OrbAtlasFrames>(const rt::Value&, const rt::Value&)>;

// Fits the JSON loader to the two arguments of Reader by fixing its third at true.
rt::Ref<OrbAtlasFrames> fromAseprite(const rt::Value& source, const rt::Value& description) {
    return OrbAtlasFrames::fromTexturePackerJson(source, description, true);
}

// The description as the store's identifier, or the text of a file on disk; null when neither, so
// a sheet shipped without its description loads no frames instead of reading its path as one.
rt::Value description(const std::string& name, const std::optional<std::string>& parentFolder) {
    // Mods are allowed by default here, so the path may point into a mod folder; if the store does
    // not know it, the file's text is read instead.
    const std::string path = Paths::getPath(name, "TEXT", parentFolder);
    if (platform::Assets::exists(path)) return rt::Value(path);
    if (const std::optional<std::string> text = GameFiles::readText(path)) return rt::Value(*text);
    return rt::Value();
}

// The text of the mod folders' description, else the built-in description.
rt::Ref<OrbAtlasFrames> loadSheet(const std::string& key, const std::optional<std::string>& parentFolder,
                                  bool allowGPU, const std::string& ext, const Reader& read) {
    // The image comes first: without it there is nothing to cut frames from, and the description
    // is not looked for.
    const rt::Ref<OrbGraphic> graphic = Paths::image(key, parentFolder, allowGPU);
    if (!graphic) return nullptr;
    // This first lookup uses the key as given, without translation or parent folder. With key
    // "ui/box", folder "week1" and ".xml" it asks the mods for "images/ui/box.xml"; only
    // afterwards does `description` try the translated name, in "week1/" of the mods and then in
    // "assets/week1/".
    const std::string modFile = Paths::modFolders("images/" + key + ext);
    // A mod file that exists but cannot be read counts as absent, so the lookup goes on below.
    if (const std::optional<std::string> text = GameFiles::exists(modFile) ? GameFiles::readText(modFile) : std::nullopt)
        return read(rt::Value(graphic), rt::Value(*text));
    return read(rt::Value(graphic), description(Language::getFileTranslation("images/" + key) + ext, parentFolder));
}

}  // namespace

rt::Ref<OrbAtlasFrames> Paths::getSparrowAtlas(const std::string& key, const std::optional<std::string>& parentFolder,
                                               bool allowGPU) {
    return loadSheet(key, parentFolder, allowGPU, ".xml", &OrbAtlasFrames::fromSparrow);
}

rt::Ref<OrbAtlasFrames> Paths::getPackerAtlas(const std::string& key, const std::optional<std::string>& parentFolder,
                                              bool allowGPU) {
    return loadSheet(key, parentFolder, allowGPU, ".txt", &OrbAtlasFrames::fromSpriteSheetPacker);
}

rt::Ref<OrbAtlasFrames> Paths::getAsepriteAtlas(const std::string& key, const std::optional<std::string>& parentFolder,
                                                bool allowGPU) {
    return loadSheet(key, parentFolder, allowGPU, ".json", &fromAseprite);
}

rt::Ref<OrbAtlasFrames> Paths::getAtlas(const std::string& key, const std::optional<std::string>& parentFolder,
                                        bool allowGPU) {
    const rt::Ref<OrbGraphic> graphic = image(key, parentFolder, allowGPU);
    // Finding a description settles the format, even when the image is missing: the result is then
    // null and the other formats are not tried.
    if (const rt::Value xml = description("images/" + key + ".xml", parentFolder); !xml.isNull())
        return graphic ? OrbAtlasFrames::fromSparrow(rt::Value(graphic), xml) : nullptr;
    if (const rt::Value json = description("images/" + key + ".json", parentFolder); !json.isNull())
        return graphic ? fromAseprite(rt::Value(graphic), json) : nullptr;
    return getPackerAtlas(key, parentFolder);
}

// Keys are trimmed, so the pieces of a list such as "a, b" can be passed as they were split.
rt::Ref<OrbAtlasFrames> Paths::getMultiAtlas(const std::vector<std::string>& keys,
                                             const std::optional<std::string>& parentFolder, bool allowGPU) {
    if (keys.empty()) return nullptr;
    const rt::Ref<OrbAtlasFrames> first = getAtlas(TextUtil::trim(keys[0]));
    // A single sheet is returned as it is, without a merged copy.
    if (keys.size() == 1 || !first) return first;
    // The frames go into a new collection, because adding the other sheets to `first` would change
    // a collection that other code may hold.
    auto merged = rt::make<OrbAtlasFrames>(first->parent.get());
    merged->addAtlas(first, true);
    // A later sheet that yields nothing is skipped; the rest are still merged, in the order of the
    // keys.
    for (size_t i = 1; i < keys.size(); ++i)
        if (const rt::Ref<OrbAtlasFrames> sheet = getAtlas(TextUtil::trim(keys[i]), parentFolder, allowGPU))
            merged->addAtlas(sheet, true);
    return merged;
}

void Paths::loadAnimateAtlas(const rt::Ref<VorpaOrbAnimate>& sprite, const rt::Value& folderOrImage,
                             const std::optional<std::string>& spriteJson,
                             const std::optional<std::string>& animationJson) {
    // The given path is read directly, without getPath, so neither mods nor level folders are
    // searched for it.
    std::optional<std::string> spriteMap = spriteJson ? GameFiles::readText(*spriteJson) : std::nullopt;
    rt::Value animation;
    if (animationJson) {
        if (const std::optional<std::string> text = GameFiles::readText(*animationJson)) animation = rt::Value(*text);
    }
    rt::Value sheet = folderOrImage;
    if (folderOrImage.isString()) {
        const std::string folder = folderOrImage.toString();
        bool found = false;
        // Stops at the first match. With only "spritemap1.json" in the folder, i = 0 finds no
        // text, i = 1 stores the text and takes the image "spritemap1", and the numbers 2 to 9 are
        // never tried.
        for (int32_t i = 0; i < 10 && !found; ++i) {
            const std::string key = folder + "/spritemap" + (i == 0 ? "" : std::to_string(i));
            if (!spriteJson) {
                if (std::optional<std::string> text = getTextFromFile("images/" + key + ".json")) {
                    spriteMap = std::move(text);
                    found = true;
                }
            } else {
                // The caller's sprite map is already read, so only the matching image has to be
                // found.
                found = fileExists("images/" + key + ".png", "IMAGE");
            }
            if (found) sheet = rt::Value(image(key));
        }
        // Reached only when no number matched. A sprite map whose image fails to load still counts
        // as found, so the folder key is not tried and the sheet stays null.
        if (!found) sheet = rt::Value(image(folder));
        if (!animationJson) {
            if (const std::optional<std::string> text = getTextFromFile("images/" + folder + "/Animation.json"))
                animation = rt::Value(*text);
        }
    }
    // Passes on whatever was gathered; the sprite map may be empty and the animation null if
    // nothing could be read.
    rt::deref(sprite).loadAtlasEx(sheet, spriteMap, animation);
}
