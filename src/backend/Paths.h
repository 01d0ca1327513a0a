#pragma once

#include <optional>
#include <string>
#include <vector>

#include "orb/graphics/OrbGraphic.h"
#include "orb/graphics/frames/OrbAtlasFrames.h"
#include "platform/display/BitmapData.h"
#include "platform/media/Sound.h"
#include "runtime/Array.h"
#include "runtime/Maps.h"
#include "runtime/Reflect.h"

class VorpaOrbAnimate;

// Where every asset is found, and the caches of the images and sounds loaded from there.
//
// A key names a file inside a content folder ("images/x.png"); resolution tries the current
// mod, each global mod and the mods root on disk, then the caller's parent folder under
// "assets/", the current level's folder (as the asset store knows it) and "assets/shared/".
// Resolution always yields a path; only the existence tests and the loaders report absence.
// Paths that would leave the working folder (absolute, or with a ".." segment) are never
// found on disk, so keys from mods and scripts cannot reach other files.
class Paths final : public rt::Object {
    RT_CLASS(Paths);

public:
    Paths() = delete;

    static constexpr const char* SOUND_EXT = "ogg";
    static constexpr const char* VIDEO_EXT = "mp4";

    // The built-in level folder searched before "assets/shared/"; "shared" counts as none.
    static std::optional<std::string> currentLevel;

    static std::string getPath(const std::string& file, const std::string& type = "TEXT",
                               const std::optional<std::string>& parentFolder = std::nullopt,
                               bool modsAllowed = true);
    // The key in the current mod, else in the first global mod that has it, else "mods/" + key.
    static std::string modFolders(const std::string& key);
    static std::string mods(const std::string& key = "");
    static std::string getFolderPath(const std::string& file, const std::string& folder = "shared");
    static std::string getSharedPath(const std::string& file = "");
    static bool fileExists(const std::string& key, const std::string& type, bool ignoreMods = false,
                           const std::optional<std::string>& parentFolder = std::nullopt);
    static std::optional<std::string> getTextFromFile(const std::string& key, bool ignoreMods = false);
    // The error text of a load whose asset is not there; it begins with the prefix that menus
    // look for to tell a missing file from a broken one.
    static std::string missingAssetError(const std::string& type, const std::string& id);

    static std::string txt(const std::string& key, const std::optional<std::string>& folder = std::nullopt);
    static std::string xml(const std::string& key, const std::optional<std::string>& folder = std::nullopt);
    static std::string json(const std::string& key, const std::optional<std::string>& folder = std::nullopt);
    static std::string lua(const std::string& key, const std::optional<std::string>& folder = std::nullopt);
    static std::string shaderFragment(const std::string& key, const std::optional<std::string>& folder = std::nullopt);
    static std::string shaderVertex(const std::string& key, const std::optional<std::string>& folder = std::nullopt);
    static std::string video(const std::string& key);
    static std::string font(const std::string& key);

    static std::string modsImages(const std::string& key);
    static std::string modsImagesJson(const std::string& key);
    static std::string modsJson(const std::string& key);
    static std::string modsTxt(const std::string& key);
    static std::string modsXml(const std::string& key);
    static std::string modsVideo(const std::string& key);
    static std::string modsSounds(const std::string& folder, const std::string& key);

    // The folder and file name form of a song or difficulty name.
    static std::string formatToSongPath(const std::string& name);
    static void setCurrentLevel(const std::string& name);

    // Loaded graphics by graphic key, and sounds by resolved path.
    static rt::Ref<rt::StringMap> currentTrackedAssets;
    static rt::Ref<rt::StringMap> currentTrackedSounds;
    // Keys requested since the last clearStoredMemory, repeats kept.
    static rt::Ref<rt::Array> localTrackedAssets;
    // Keys no clean-up frees.
    static rt::Ref<rt::Array> dumpExclusions;

    // The graphic of "images/" + key + ".png", tracked; null when there is no such image.
    // With `allowGPU` and the setting `cacheOnGPU`, a newly loaded image is kept on the graphics
    // card alone (see cacheBitmap).
    static rt::Ref<OrbGraphic> image(const std::string& key, const std::optional<std::string>& parentFolder = std::nullopt,
                                     bool allowGPU = true);
    // The same image for a picture built well before it is first shown (a splash at alpha 0): a
    // newly loaded one decodes its pixels when first drawn or read.
    static rt::Ref<OrbGraphic> imageDecodedOnUse(const std::string& key);
    // Loads (or wraps the given bitmap) and tracks under the key, without looking at the
    // tracked graphics first. With `allowGPU` and the setting `cacheOnGPU` the bitmap's pixels
    // move to its texture and leave main memory; whatever reads them later reads them back.
    static rt::Ref<OrbGraphic> cacheBitmap(const std::string& key,
                                           const std::optional<std::string>& parentFolder = std::nullopt,
                                           const rt::Ref<platform::BitmapData>& bitmap = nullptr, bool allowGPU = true);
    // The sound of key + ".ogg", from disk only; a missing one gives the engine's beep, or
    // null without `beepOnNull`.
    static rt::Ref<platform::Sound> returnSound(const std::string& key,
                                                const std::optional<std::string>& folder = std::nullopt,
                                                bool modsAllowed = true, bool beepOnNull = true);
    static rt::Ref<platform::Sound> sound(const std::string& key, bool modsAllowed = true);
    static rt::Ref<platform::Sound> music(const std::string& key, bool modsAllowed = true);
    static rt::Ref<platform::Sound> soundRandom(const std::string& key, int32_t min, int32_t max,
                                                bool modsAllowed = true);
    static rt::Ref<platform::Sound> inst(const std::string& song, bool modsAllowed = true);
    static rt::Ref<platform::Sound> voices(const std::string& song,
                                           const std::optional<std::string>& postfix = std::nullopt,
                                           bool modsAllowed = true);

    // Frame collections of sprite sheets: the image through `image`, the description from the
    // mod folders (its text) or else the built-in asset's identifier. Null without the image.
    static rt::Ref<OrbAtlasFrames> getSparrowAtlas(const std::string& key,
                                                   const std::optional<std::string>& parentFolder = std::nullopt,
                                                   bool allowGPU = true);
    static rt::Ref<OrbAtlasFrames> getPackerAtlas(const std::string& key,
                                                  const std::optional<std::string>& parentFolder = std::nullopt,
                                                  bool allowGPU = true);
    // A JSON frame list with frame durations.
    static rt::Ref<OrbAtlasFrames> getAsepriteAtlas(const std::string& key,
                                                    const std::optional<std::string>& parentFolder = std::nullopt,
                                                    bool allowGPU = true);
    // The first description found of XML, JSON and packer text, in that order.
    static rt::Ref<OrbAtlasFrames> getAtlas(const std::string& key,
                                            const std::optional<std::string>& parentFolder = std::nullopt,
                                            bool allowGPU = true);
    // One collection with the frames of every sheet; a later sheet's frame replaces an earlier
    // one of the same name. Null when the first sheet yields none.
    static rt::Ref<OrbAtlasFrames> getMultiAtlas(const std::vector<std::string>& keys,
                                                 const std::optional<std::string>& parentFolder = std::nullopt,
                                                 bool allowGPU = true);

    // Loads a texture atlas into the sprite. A folder key (text) under "images/" gives the first
    // sprite map "spritemap", "spritemap1" ... "spritemap9" found there (its ".json" with the
    // ".png" of the same name) and its "Animation.json"; with no sprite map found, the folder key
    // names the image. An image value is passed on as it is. A given sprite-map or animation file
    // path is read as written (inside the working folder) and replaces what the folder gives:
    // with a sprite map given, only the ".png" of the folder's sprite maps is looked for. Throws
    // when the sprite cannot load what was found.
    static void loadAnimateAtlas(const rt::Ref<VorpaOrbAnimate>& sprite, const rt::Value& folderOrImage,
                                 const std::optional<std::string>& spriteJson = std::nullopt,
                                 const std::optional<std::string>& animationJson = std::nullopt);

    // Out of the graphics cache and destroyed (its bitmap, texture included, is disposed).
    static void destroyGraphic(const rt::Ref<OrbGraphic>& graphic);
    static void excludeAsset(const std::string& key);
    // Frees untracked graphics and the sounds not requested since the last call.
    static void clearStoredMemory();
    // Frees the tracked graphics not requested since the last clearStoredMemory.
    static void clearUnusedMemory();
    // Frees the tracked graphics that no member of the current state (or its sub-state) shows.
    static void freeGraphicsFromMemory();

private:
    static rt::Ref<OrbGraphic> trackedImage(const std::string& key, const std::optional<std::string>& parentFolder,
                                            bool allowGPU, bool decodeOnUse);
    static rt::Ref<OrbGraphic> trackBitmap(const std::string& key, const std::optional<std::string>& parentFolder,
                                           const rt::Ref<platform::BitmapData>& bitmap, bool allowGPU,
                                           bool decodeOnUse);
};
