// Paths: loading images and sounds, their tracking maps and the memory clean-ups.
#include <algorithm>
#include <set>
#include <vector>

#include "backend/ClientPrefs.h"
#include "backend/GameFiles.h"
#include "backend/GameLog.h"
#include "backend/Language.h"
#include "backend/Paths.h"
#include "orb/OrbG.h"
#include "orb/OrbState.h"
#include "orb/OrbSubState.h"
#include "orb/math/OrbRandom.h"
#include "orb/system/OrbAssets.h"
#include "orb/system/frontEnds/BitmapFrontEnd.h"
#include "orb/system/frontEnds/LogFrontEnd.h"
#include "platform/assets/Assets.h"

rt::Ref<rt::StringMap> Paths::currentTrackedAssets = rt::make<rt::StringMap>();
rt::Ref<rt::StringMap> Paths::currentTrackedSounds = rt::make<rt::StringMap>();
rt::Ref<rt::Array> Paths::localTrackedAssets = rt::make<rt::Array>();
// Holds graphic keys and resolved sound paths alike, since the clean-ups compare it with both. The
// starting entry is a sound path, so it has to match what getPath returns, extension included.
rt::Ref<rt::Array> Paths::dumpExclusions =
    rt::make<rt::Array>(std::initializer_list<rt::Value>{rt::Value(std::string("assets/shared/music/menuTheme.") + SOUND_EXT)});

namespace {
// Items that are not text are passed over rather than converted, so they never match a key. The
// search is linear.
bool listHas(const rt::Ref<rt::Array>& list, const std::string& key) {
    const auto& items = rt::deref(list).items;
    return std::any_of(items.begin(), items.end(), [&](const rt::Value& v) { return v.isString() && v.toString() == key; });
}

// A copy of the keys, so that callers can remove entries from the map while they loop.
std::vector<std::string> keysOf(const rt::StringMap& map) {
    std::vector<std::string> keys;
    keys.reserve(map.size());
    for (const auto& entry : map.entries()) keys.push_back(entry.first);
    return keys;
}

// Graphics shown by an object: through its "members" when it has a list of them, else its
// "graphic".
void collectShown(const rt::Value& object, std::vector<OrbGraphic*>& shown) {
    // An object with a member list contributes only what its members show; its own "graphic" is
    // not looked at. The pointers collected own nothing and hold only as long as the graphics are
    // kept alive elsewhere.
    if (object.isNull()) return;
    const rt::Value members = rt::getProperty(object, "members");
    if (rt::Array* list = members.asArray()) {
        for (const rt::Value& member : list->items) collectShown(member, shown);
        return;
    }
    if (auto* graphic = rt::getProperty(object, "graphic").as<OrbGraphic>()) shown.push_back(graphic);
}
// One report per file and run for a sound file that exists but does not decode.
void reportUndecodable(const std::string& file) {
    // The set lives as long as the program, so a sound requested again and again does not flood
    // the log.
    static std::set<std::string> reported;
    if (!reported.insert(file).second) return;
    const std::string message = "SOUND NOT DECODED: " + file;
    GameLog::trace(message);
    if (OrbG::log) OrbG::log->error(rt::Value(message));
}

// The loaded graphic of the key, if it can still be drawn: one destroyed since it was loaded (a
// script's reset of the game destroys the engine's graphics) is loaded again when asked for.
OrbGraphic* trackedGraphic(const std::string& graphicKey) {
    // The pointer returned is borrowed from the map; callers wrap it in a Ref before anything can
    // remove the entry. For an undrawable graphic the null result makes trackedImage load it anew,
    // and the new one replaces the old entry.
    rt::StringMap& tracked = rt::deref(Paths::currentTrackedAssets);
    if (!tracked.exists(graphicKey)) return nullptr;
    auto* graphic = tracked.get(graphicKey).as<OrbGraphic>();
    return graphic && graphic->drawable() ? graphic : nullptr;
}

// The key as one shared text value per key, so recording a repeated request allocates nothing.
rt::Value keyValue(const std::string& key) {
    // Grows by one entry per distinct key and is never emptied by the clean-ups.
    static const rt::Ref<rt::StringMap> values = rt::make<rt::StringMap>();
    rt::Value value = values->get(key);
    if (value.isNull()) {
        value = rt::Value(key);
        values->set(key, value);
    }
    return value;
}

}  // namespace

rt::Ref<OrbGraphic> Paths::image(const std::string& key, const std::optional<std::string>& parentFolder,
                                 bool allowGPU) {
    return trackedImage(key, parentFolder, allowGPU, false);
}

rt::Ref<OrbGraphic> Paths::imageDecodedOnUse(const std::string& key) { return trackedImage(key, std::nullopt, true, true); }

// The key is translated before ".png" is added, and the finished text, such as
// "images/ui/box.png", is what the tracking map uses. The parent folder is not part of it, so it
// matters only when the image has to be loaded.
rt::Ref<OrbGraphic> Paths::trackedImage(const std::string& key, const std::optional<std::string>& parentFolder,
                                        bool allowGPU, bool decodeOnUse) {
    // Reused, so that a cache hit allocates nothing (main thread only).
    static std::string graphicKey;
    graphicKey.assign("images/").append(key);
    // The active language may name another image for the key; no lookup while the table is empty.
    if (rt::deref(Language::phrases).size() != 0) graphicKey = Language::getFileTranslation(graphicKey);
    graphicKey.append(".png");
    if (OrbGraphic* graphic = trackedGraphic(graphicKey)) {
        // A hit has to be recorded as well, or clearUnusedMemory would free a graphic that was
        // requested but not newly loaded.
        localTrackedAssets->push(keyValue(graphicKey));
        return rt::Ref<OrbGraphic>(graphic);
    }
    // Passes a copy, because graphicKey is shared between calls and trackBitmap needs its key
    // unchanged until the graphic is stored.
    return trackBitmap(std::string(graphicKey), parentFolder, nullptr, allowGPU, decodeOnUse);
}

// The key is used exactly as given: no "images/", no ".png" and no translation is added, so an
// entry that `image` should find needs the full form.
rt::Ref<OrbGraphic> Paths::cacheBitmap(const std::string& key, const std::optional<std::string>& parentFolder,
                                       const rt::Ref<platform::BitmapData>& bitmap, bool allowGPU) {
    return trackBitmap(key, parentFolder, bitmap, allowGPU, false);
}

// A given bitmap wins; otherwise the file on disk is tried, then the asset store. Decoding on
// first use applies only to files on disk.
rt::Ref<OrbGraphic> Paths::trackBitmap(const std::string& key, const std::optional<std::string>& parentFolder,
                                       const rt::Ref<platform::BitmapData>& bitmap, bool allowGPU, bool decodeOnUse) {
    rt::Ref<platform::BitmapData> pixels = bitmap;
    std::string file;
    if (!pixels) {
        file = getPath(key, "IMAGE", parentFolder, true);
        if (GameFiles::exists(file))
            pixels = decodeOnUse ? platform::BitmapData::fromFileDecodedOnUse(file) : platform::BitmapData::fromFile(file);
        else if (platform::Assets::exists(file, "IMAGE")) pixels = platform::Assets::getBitmapData(file);
    }
    if (!pixels) {
        // A failure leaves no trace in the tracking map or the request list, so the next request
        // searches again.
        GameLog::trace("Bitmap not found: " + file + " | key: " + key);
        return nullptr;
    }
    // With the setting on, the image is kept on the graphics card alone; reading its pixels
    // later brings them back.
    if (allowGPU && ClientPrefs::data && ClientPrefs::data->cacheOnGPU) pixels->moveToGpu();
    // The graphic and the tracking map get the same key; clearStoredMemory relies on this when it
    // looks up the engine cache's keys among the tracked ones.
    rt::Ref<OrbGraphic> graphic = OrbGraphic::fromBitmapData(pixels, false, key, true);
    graphic->persist = true;
    graphic->set_destroyOnNoUse(false);
    rt::deref(currentTrackedAssets).set(key, rt::Value(graphic));
    // Recorded after loading, so a clearUnusedMemory that follows keeps the new graphic.
    rt::deref(localTrackedAssets).push(key);
    return graphic;
}

// Sounds are cached by resolved path, not by key, so a mod's version and the built-in one are
// separate entries and switching mods cannot return the wrong one. The beep is never cached or
// recorded.
rt::Ref<platform::Sound> Paths::returnSound(const std::string& key, const std::optional<std::string>& folder,
                                            bool modsAllowed, bool beepOnNull) {
    const std::string file = getPath(Language::getFileTranslation(key) + "." + SOUND_EXT, "SOUND", folder, modsAllowed);
    rt::StringMap& sounds = rt::deref(currentTrackedSounds);
    if (!sounds.exists(file)) {
        if (GameFiles::exists(file)) {
            // A file that does not decode is not cached, so a repaired file loads next time.
            const rt::Ref<platform::Sound> decoded = platform::Sound::fromFile(file);
            if (!decoded) {
                reportUndecodable(file);
                return beepOnNull ? OrbAssets::getSound("orb/sounds/beep") : nullptr;
            }
            sounds.set(file, rt::Value(decoded));
        } else if (beepOnNull) {
            const std::string message = "SOUND NOT FOUND: " + key + ", PATH: " + folder.value_or("null");
            GameLog::trace(message);
            if (OrbG::log) OrbG::log->error(rt::Value(message));
            return OrbAssets::getSound("orb/sounds/beep");
        }
    }
    // Also reached for a missing file when `beepOnNull` is false: the path is recorded, and the
    // lookup below finds no entry and gives null.
    rt::deref(localTrackedAssets).push(file);
    return rt::Ref<platform::Sound>(sounds.get(file).as<platform::Sound>());
}

rt::Ref<platform::Sound> Paths::sound(const std::string& key, bool modsAllowed) {
    return returnSound("sounds/" + key, std::nullopt, modsAllowed);
}

rt::Ref<platform::Sound> Paths::music(const std::string& key, bool modsAllowed) {
    return returnSound("music/" + key, std::nullopt, modsAllowed);
}

// The number is appended straight to the key: "hit" with 2 drawn asks for "sounds/hit2".
rt::Ref<platform::Sound> Paths::soundRandom(const std::string& key, int32_t min, int32_t max, bool modsAllowed) {
    const int32_t n = rt::deref(OrbG::random).int_(min, max);
    return returnSound("sounds/" + key + std::to_string(n), std::nullopt, modsAllowed);
}

rt::Ref<platform::Sound> Paths::inst(const std::string& song, bool modsAllowed) {
    return returnSound(formatToSongPath(song) + "/Inst", "songs", modsAllowed);
}

// The postfix is added after the song name is formatted and keeps its case: "Test Song" with
// "Player" gives "test-song/Voices-Player" in the folder "songs". A missing file gives null
// instead of the beep, so callers must check.
rt::Ref<platform::Sound> Paths::voices(const std::string& song, const std::optional<std::string>& postfix,
                                       bool modsAllowed) {
    std::string key = formatToSongPath(song) + "/Voices";
    if (postfix) key += "-" + *postfix;
    return returnSound(key, "songs", modsAllowed, false);
}

// Null is accepted, which lets the clean-ups pass on a map entry that holds no graphic. The
// tracking map is not touched; callers that free a tracked graphic remove its entry themselves.
void Paths::destroyGraphic(const rt::Ref<OrbGraphic>& graphic) {
    if (graphic) rt::deref(OrbG::bitmap).remove(graphic);
}

void Paths::excludeAsset(const std::string& key) {
    if (!listHas(dumpExclusions, key)) dumpExclusions->push(key);
}

// Starts a new round of request tracking. Anything wanted afterwards has to be requested again
// before clearUnusedMemory runs, since that call judges by the list begun here.
void Paths::clearStoredMemory() {
    BitmapFrontEnd& bitmaps = rt::deref(OrbG::bitmap);
    for (const std::string& key : keysOf(rt::deref(bitmaps._cache)))
        if (!rt::deref(currentTrackedAssets).exists(key)) destroyGraphic(bitmaps.get(key));

    rt::StringMap& sounds = rt::deref(currentTrackedSounds);
    for (const std::string& key : keysOf(sounds)) {
        // This test needs the old request list, so the list may be replaced only after the loop.
        if (sounds.get(key).isNull() || listHas(localTrackedAssets, key) || listHas(dumpExclusions, key)) continue;
        rt::deref(platform::Assets::cache).clear(key);
        sounds.remove(key);
    }
    // A new array replaces the list instead of emptying it, so a reference taken earlier still
    // shows the old requests.
    localTrackedAssets = rt::make<rt::Array>();
    rt::deref(platform::Assets::cache).clear("songs");
}

// Meant to follow clearStoredMemory and the loading of what comes next. Called straight after it,
// with nothing requested in between, it would free each tracked graphic that is not excluded.
void Paths::clearUnusedMemory() {
    rt::StringMap& tracked = rt::deref(currentTrackedAssets);
    for (const std::string& key : keysOf(tracked)) {
        if (listHas(localTrackedAssets, key) || listHas(dumpExclusions, key)) continue;
        // The graphic is fetched and destroyed before its entry goes, because afterwards the map
        // could no longer give it.
        destroyGraphic(rt::Ref<OrbGraphic>(tracked.get(key).as<OrbGraphic>()));
        tracked.remove(key);
    }
}

// Judges by what is on display, not by the request list: a graphic requested but shown by no
// member is freed. Without a current state nothing counts as shown, and only excluded keys
// survive.
void Paths::freeGraphicsFromMemory() {
    std::vector<OrbGraphic*> shown;
    if (rt::Ref<OrbState> state = OrbG::get_state()) {
        collectShown(rt::Value(state), shown);
        if (state->subState) collectShown(rt::Value(state->subState), shown);
    }
    rt::StringMap& tracked = rt::deref(currentTrackedAssets);
    for (const std::string& key : keysOf(tracked)) {
        auto* graphic = tracked.get(key).as<OrbGraphic>();
        if (listHas(dumpExclusions, key) || std::find(shown.begin(), shown.end(), graphic) != shown.end()) continue;
        // Destroying comes before removal, because `graphic` is a bare pointer and the map's entry
        // may be what keeps it alive.
        destroyGraphic(rt::Ref<OrbGraphic>(graphic));
        tracked.remove(key);
    }
}
