/*
 * Builds asset paths by joining strings and testing which candidate exists; only getTextFromFile
 * goes on to read a file. The helpers for single kinds of file add a folder and an extension to
 * the key, then hand it to getPath or to modFolders, which getPath itself asks first. Nothing is
 * remembered between calls: the mod directory, the global mod list and currentLevel are read
 * afresh, so a key can resolve differently after one of them changes. The block at the end
 * registers the class for access by name, including loaders defined elsewhere.
 */
#include "backend/Paths.h"

#include "backend/GameFiles.h"
#include "backend/Language.h"
#include "backend/Mods.h"
#include "backend/TextUtil.h"
#include "orbanimate/VorpaOrbAnimate.h"
#include "platform/assets/Assets.h"

std::optional<std::string> Paths::currentLevel;

namespace {
// Without a folder the file stays as it is, so no leading slash appears: "week1" and "data/a.json"
// give "week1/data/a.json", no folder gives "data/a.json".
std::string withFolder(const std::optional<std::string>& folder, const std::string& file) {
    return folder ? *folder + "/" + file : file;
}
}  // namespace

// The `type` matters only for the test in the level folder. With level "week2", no mod file and no
// parent folder, "images/a.png" gives "assets/week2/images/a.png" if the store has it as that
// type, else "assets/shared/images/a.png".
std::string Paths::getPath(const std::string& file, const std::string& type,
                           const std::optional<std::string>& parentFolder, bool modsAllowed) {
    if (modsAllowed) {
        const std::string modded = modFolders(withFolder(parentFolder, file));
        // modFolders returns "mods/" + key even when nothing is there, so its answer has to be
        // tested before it may win over the built-in folders.
        if (GameFiles::exists(modded)) return modded;
    }
    // A parent folder settles the built-in path without any test; the level folder and
    // "assets/shared/" are not tried after it.
    if (parentFolder) return getFolderPath(file, *parentFolder);
    if (currentLevel && *currentLevel != "shared") {
        const std::string levelPath = getFolderPath(file, *currentLevel);
        if (platform::Assets::exists(levelPath, type)) return levelPath;
    }
    // The last resort is returned untested, so callers must cope with a path that leads nowhere.
    return getSharedPath(file);
}

// The order is the precedence: the first existing file wins, and among global mods the one earlier
// in the list.
std::string Paths::modFolders(const std::string& key) {
    // An empty directory means no current mod; skipping it keeps a doubled slash out of the path.
    if (!Mods::currentModDirectory.empty()) {
        const std::string path = mods(Mods::currentModDirectory + "/" + key);
        if (GameFiles::exists(path)) return path;
    }
    for (const rt::Value& mod : rt::deref(Mods::globalMods).items) {
        const std::string path = mods(mod.toString() + "/" + key);
        if (GameFiles::exists(path)) return path;
    }
    return mods(key);
}

std::string Paths::mods(const std::string& key) { return "mods/" + key; }

std::string Paths::getFolderPath(const std::string& file, const std::string& folder) {
    return "assets/" + folder + "/" + file;
}

std::string Paths::getSharedPath(const std::string& file) { return "assets/shared/" + file; }

// Mods are tested on disk, the built-in file through the asset store. A true result does not say
// which place held the file.
bool Paths::fileExists(const std::string& key, const std::string& type, bool ignoreMods,
                       const std::optional<std::string>& parentFolder) {
    if (!ignoreMods) {
        // Only the parent folder "songs" becomes part of the mod key; any other is used for the
        // built-in test alone. An empty optional compares unequal to "songs", so it leaves the key
        // unchanged.
        const std::string modKey = parentFolder == "songs" ? "songs/" + key : key;
        for (const rt::Value& mod : rt::deref(Mods::globalMods).items)
            if (GameFiles::exists(mods(mod.toString() + "/" + modKey))) return true;
        if (GameFiles::exists(mods(Mods::currentModDirectory + "/" + modKey))) return true;
        if (GameFiles::exists(mods(modKey))) return true;
    }
    // Mods are switched off here because they were either tested above or excluded by the caller.
    return platform::Assets::exists(getPath(key, type, parentFolder, false));
}

std::string Paths::missingAssetError(const std::string& type, const std::string& id) {
    return "[lime.utils.Assets] ERROR: There is no " + type + " asset with an ID of \"" + id + "\"";
}

// Reads from disk whichever path getPath picks, built-in ones included. `ignoreMods` is the
// opposite of getPath's `modsAllowed`, hence the negation.
std::optional<std::string> Paths::getTextFromFile(const std::string& key, bool ignoreMods) {
    return GameFiles::readText(getPath(key, "TEXT", std::nullopt, !ignoreMods));
}

std::string Paths::txt(const std::string& key, const std::optional<std::string>& folder) {
    return getPath("data/" + key + ".txt", "TEXT", folder, true);
}
std::string Paths::xml(const std::string& key, const std::optional<std::string>& folder) {
    return getPath("data/" + key + ".xml", "TEXT", folder, true);
}
std::string Paths::json(const std::string& key, const std::optional<std::string>& folder) {
    return getPath("data/" + key + ".json", "TEXT", folder, true);
}
// Adds no folder of its own, unlike its neighbours, so the key must carry it: "scripts/a" becomes
// "scripts/a.lua".
std::string Paths::lua(const std::string& key, const std::optional<std::string>& folder) {
    return getPath(key + ".lua", "TEXT", folder, true);
}
std::string Paths::shaderFragment(const std::string& key, const std::optional<std::string>& folder) {
    return getPath("shaders/" + key + ".frag", "TEXT", folder, true);
}
std::string Paths::shaderVertex(const std::string& key, const std::optional<std::string>& folder) {
    return getPath("shaders/" + key + ".vert", "TEXT", folder, true);
}

// Neither the language nor the current level plays a part here, and the built-in path is returned
// untested.
std::string Paths::video(const std::string& key) {
    const std::string modded = modsVideo(key);
    if (GameFiles::exists(modded)) return modded;
    return "assets/videos/" + key + "." + VIDEO_EXT;
}

// The translated name is used for both the mod lookup and the built-in path, so a language can
// swap the font in either place.
std::string Paths::font(const std::string& key) {
    const std::string fontKey = Language::getFileTranslation("fonts/" + key);
    const std::string modded = modFolders(fontKey);
    if (GameFiles::exists(modded)) return modded;
    return "assets/" + fontKey;
}

// Like modFolders, these helpers return a path even if no mod has the file, so callers test it
// before use.
std::string Paths::modsImages(const std::string& key) { return modFolders("images/" + key + ".png"); }
std::string Paths::modsImagesJson(const std::string& key) { return modFolders("images/" + key + ".json"); }
std::string Paths::modsJson(const std::string& key) { return modFolders("data/" + key + ".json"); }
// This and modsXml look under "images/", whereas txt and xml look under "data/".
std::string Paths::modsTxt(const std::string& key) { return modFolders("images/" + key + ".txt"); }
std::string Paths::modsXml(const std::string& key) { return modFolders("images/" + key + ".xml"); }
std::string Paths::modsVideo(const std::string& key) { return modFolders("videos/" + key + "." + VIDEO_EXT); }
std::string Paths::modsSounds(const std::string& folder, const std::string& key) {
    return modFolders(folder + "/" + key + "." + SOUND_EXT);
}

// Replaces or drops characters one at a time, then lower-cases the whole. Runs of dashes are not
// merged: "Don't Stop: Go!" loses the apostrophe and the exclamation mark, its colon and both
// spaces become dashes, and the result is "dont-stop--go". Song files are looked up under this
// form, so changing a rule changes which folders are found.
std::string Paths::formatToSongPath(const std::string& name) {
    std::string out;
    out.reserve(name.size());
    for (char c : name) {
        switch (c) {
            case '~': case '&': case ';': case ':': case '<': case '>': case '#':
            case ' ': case '\t': case '\n': case '\v': case '\f': case '\r':
                out += '-';
                break;
            // These characters vanish without leaving a dash, so "a.b" becomes "ab".
            case '.': case ',': case '\'': case '"': case '%': case '?': case '!':
                break;
            default:
                out += c;
        }
    }
    return TextUtil::toLower(out);
}

// Lower-casing also makes "Shared" match the case-sensitive "shared" test in getPath, which then
// skips the level folder.
void Paths::setCurrentLevel(const std::string& name) { currentLevel = TextUtil::toLower(name); }

// The braces hold the defaults of the trailing parameters: getPath lists three for its four
// parameters, so only `file` is required. They repeat the defaults declared in the header and must
// be changed together with them; Opt() stands for an argument left out.
RT_REFLECT(Paths, "backend.Paths", rt::Object) {
    using Opt = rt::Value;
    r.staticField("currentLevel", &Paths::currentLevel);
    r.staticField("currentTrackedAssets", &Paths::currentTrackedAssets);
    r.staticField("currentTrackedSounds", &Paths::currentTrackedSounds);
    r.staticField("localTrackedAssets", &Paths::localTrackedAssets);
    r.staticField("dumpExclusions", &Paths::dumpExclusions);
    r.staticMethod("getPath", &Paths::getPath, {"TEXT", Opt(), true});
    r.staticMethod("modFolders", &Paths::modFolders);
    r.staticMethod("mods", &Paths::mods, {""});
    r.staticMethod("getFolderPath", &Paths::getFolderPath, {"shared"});
    r.staticMethod("getSharedPath", &Paths::getSharedPath, {""});
    r.staticMethod("fileExists", &Paths::fileExists, {false, Opt()});
    r.staticMethod("getTextFromFile", &Paths::getTextFromFile, {false});
    r.staticMethod("txt", &Paths::txt, {Opt()});
    r.staticMethod("xml", &Paths::xml, {Opt()});
    r.staticMethod("json", &Paths::json, {Opt()});
    r.staticMethod("lua", &Paths::lua, {Opt()});
    r.staticMethod("shaderFragment", &Paths::shaderFragment, {Opt()});
    r.staticMethod("shaderVertex", &Paths::shaderVertex, {Opt()});
    r.staticMethod("video", &Paths::video);
    r.staticMethod("font", &Paths::font);
    r.staticMethod("modsImages", &Paths::modsImages);
    r.staticMethod("modsImagesJson", &Paths::modsImagesJson);
    r.staticMethod("modsJson", &Paths::modsJson);
    r.staticMethod("modsTxt", &Paths::modsTxt);
    r.staticMethod("modsXml", &Paths::modsXml);
    r.staticMethod("modsVideo", &Paths::modsVideo);
    r.staticMethod("modsSounds", &Paths::modsSounds);
    r.staticMethod("formatToSongPath", &Paths::formatToSongPath);
    r.staticMethod("setCurrentLevel", &Paths::setCurrentLevel);
    r.staticMethod("image", &Paths::image, {Opt(), true});
    r.staticMethod("cacheBitmap", &Paths::cacheBitmap, {Opt(), Opt(), true});
    r.staticMethod("returnSound", &Paths::returnSound, {Opt(), true, true});
    r.staticMethod("sound", &Paths::sound, {true});
    r.staticMethod("music", &Paths::music, {true});
    r.staticMethod("soundRandom", &Paths::soundRandom, {true});
    r.staticMethod("inst", &Paths::inst, {true});
    r.staticMethod("voices", &Paths::voices, {Opt(), true});
    r.staticMethod("getSparrowAtlas", &Paths::getSparrowAtlas, {Opt(), true});
    r.staticMethod("getPackerAtlas", &Paths::getPackerAtlas, {Opt(), true});
    r.staticMethod("getAsepriteAtlas", &Paths::getAsepriteAtlas, {Opt(), true});
    r.staticMethod("getAtlas", &Paths::getAtlas, {Opt(), true});
    r.staticMethod("getMultiAtlas", &Paths::getMultiAtlas, {Opt(), true});
    r.staticMethod("loadAnimateAtlas", &Paths::loadAnimateAtlas, {Opt(), Opt()});
    r.staticMethod("destroyGraphic", &Paths::destroyGraphic);
    r.staticMethod("excludeAsset", &Paths::excludeAsset);
    r.staticMethod("clearStoredMemory", &Paths::clearStoredMemory);
    r.staticMethod("clearUnusedMemory", &Paths::clearUnusedMemory);
    r.staticMethod("freeGraphicsFromMemory", &Paths::freeGraphicsFromMemory);
}
