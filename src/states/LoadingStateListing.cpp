// The listing of a song's files: from the chart, the song's preload file, the stage file and the
// character files, what the play state will load goes into the four lists of the preloader; then
// the entries whose files do not exist are dropped and the decoding jobs are queued.
//
// The listing reads a handful of small text files and resolves paths through the mod folders,
// whose state only the main thread may touch, so all of it runs on the calling thread; only the
// decoding of the listed files goes to the worker pool.
#include <algorithm>

#include "backend/GameFiles.h"
#include "backend/GameLog.h"
#include "backend/Mods.h"
#include "backend/Paths.h"
#include "backend/Song.h"
#include "backend/StageData.h"
#include "backend/TextUtil.h"
#include "objects/Note.h"
#include "objects/NoteSplash.h"
#include "platform/assets/Assets.h"
#include "runtime/ClassInfo.h"
#include "runtime/Error.h"
#include "runtime/Json.h"
#include "runtime/Record.h"
#include "states/LoadingState.h"
#include "states/PlayState.h"

namespace {

// Builds a new array and rebinds `list` to it, so whoever still holds the previous array sees no
// change. A null `list` counts as empty, and null `entries` add nothing.
void append(rt::Ref<rt::Array>& list, const rt::Ref<rt::Array>& entries) {
    auto joined = rt::make<rt::Array>(list ? list->items.values() : std::vector<rt::Value>{});
    if (entries) joined->items.insert(joined->items.end(), entries->items.begin(), entries->items.end());
    list = joined;
}

bool holds(const rt::Array& list, const std::string& entry) {
    return std::any_of(list.items.begin(), list.items.end(),
                       [&](const rt::Value& v) { return !v.isNull() && v.toString() == entry; });
}

void push(const rt::Ref<rt::Array>& list, const std::string& entry) { rt::deref(list).push(rt::Value(entry)); }

// A field of a chart or data record as text; empty when absent.
std::string text(const rt::Value& record, const char* field) {
    // An absent field and an empty string look the same to callers, which is why they test the
    // result with `empty()` or by its size.
    const rt::Value value = rt::getField(record, field);
    return value.isNull() ? std::string() : value.toString();
}

// The error's message and the calls that led to it, innermost last.
std::string detailed(const rt::Error& error) {
    std::string out = error.value().toString();
    for (const rt::StackFrame& frame : error.stack()) {
        out += "\nCalled from " + frame.function;
        if (!frame.file.empty()) out += " (" + frame.file + " line " + std::to_string(frame.line) + ")";
    }
    return out;
}

// What a preload map (asset path to visibility bits) asks for, appended to the three lists.
struct Wanted {
    rt::Ref<rt::Array> images = rt::make<rt::Array>();
    rt::Ref<rt::Array> sounds = rt::make<rt::Array>();
    rt::Ref<rt::Array> music = rt::make<rt::Array>();

    // Can be called on whatever a file contained: a value that is not a record adds nothing. The
    // results stay in this object until `prepare` hands them over.
    void take(const rt::Value& preload) {
        const rt::Record* map = preload.asRecord();
        if (!map) return;
        for (const auto& [name, bits] : map->fields()) {
            // Missing bits count as 0 and still go through `validateVisibility`; negative bits
            // skip that check, so such an entry is taken unconditionally.
            const int32_t filters = bits.isNull() ? 0 : bits.toInt();
            if (filters >= 0 && !StageData::validateVisibility(filters)) continue;
            const std::string path = TextUtil::trim(name.str());
            // The prefix is cut because `clearInvalidFrom` puts it back when it looks for the
            // file: "images/" and "sounds/" have 7 characters, "music/" has 6. So
            // "images/sky/cloud" is listed as "sky/cloud", and a path under another prefix is
            // ignored. A trailing slash survives the cut and marks a folder to expand later.
            if (path.starts_with("images/")) push(images, path.substr(7));
            else if (path.starts_with("sounds/")) push(sounds, path.substr(7));
            else if (path.starts_with("music/")) push(music, path.substr(6));
        }
    }
    void prepare() const { LoadingState::prepare(images, sounds, music); }
};

// Skins and the song's own preload file.
void listSkinsAndPreloadFile(const rt::Value& chart, const std::string& folder) {
    std::string noteSkin = Note::defaultNoteSkin;
    // A skin name of a single character is treated like none, leaving the default skin in place.
    if (const std::string arrowSkin = text(chart, "arrowSkin"); arrowSkin.size() > 1) noteSkin = arrowSkin;
    const std::string skinPostfix = Note::getNoteSkinPostfix();
    // The postfix is kept only if the combined image exists; otherwise the plain skin is listed.
    // The splash skin below gets its postfix without such a check and relies on `clearInvalids` to
    // drop it when there is no file.
    if (Paths::fileExists("images/" + noteSkin + skinPostfix + ".png", "IMAGE")) noteSkin += skinPostfix;
    push(LoadingState::imagesToPrepare, noteSkin);

    const std::string splashSkin = text(chart, "splashSkin");
    push(LoadingState::imagesToPrepare,
         splashSkin.empty() ? NoteSplash::defaultNoteSplash + NoteSplash::getSplashSkinPostfix() : splashSkin);

    try {
        const std::string key = "data/" + folder + "/preload.json";
        // The mod folders are asked first; the general lookup runs only when the path they give
        // does not exist.
        std::string file = Paths::modFolders(key);
        if (!GameFiles::exists(file)) file = Paths::getPath(key, "TEXT", std::nullopt, true);
        const std::optional<std::string> json = GameFiles::readText(file);
        if (!json) return;
        Wanted wanted;
        wanted.take(rt::Json::parse(*json));
        // Comes after the parse and the collection, so a file that fails to parse leaves the
        // shared lists as they were.
        wanted.prepare();
    } catch (const rt::Error&) {
        // A missing or malformed preload file lists nothing.
    }
}

// The stage's files, the instrumental, the default voices and the three characters.
void listStageAndCharacters(const rt::Value& chart, const std::string& folder) {
    // The chosen stage is written into the chart itself, not just used here, so later reads of the
    // chart's "stage" find the same name.
    if (text(chart, "stage").empty()) rt::setField(chart, "stage", rt::Value(StageData::vanillaSongStage(folder)));
    const rt::Value stage = StageData::getStageFile(text(chart, "stage"));
    if (!stage.isNull()) {
        Wanted wanted;
        wanted.take(rt::getField(stage, "preload"));
        // Many objects of a stage may share one image; this keeps the images already taken from
        // its objects, so each is pushed once. It does not look at what the preload map listed.
        std::vector<std::string> stageImages;
        if (const rt::Array* objects = rt::getField(stage, "objects").asArray())
            for (const rt::Value& object : objects->items) {
                const std::string type = text(object, "type");
                if (type != "sprite" && type != "animatedSprite") continue;
                const rt::Value bits = rt::getField(object, "filters");
                const int32_t filters = bits.isNull() ? 0 : bits.toInt();
                // Same rule as in `Wanted::take`: only non-negative bits can exclude an object.
                if (filters >= 0 && !StageData::validateVisibility(filters)) continue;
                const std::string image = text(object, "image");
                if (std::find(stageImages.begin(), stageImages.end(), image) != stageImages.end()) continue;
                stageImages.push_back(image);
                push(wanted.images, image);
            }
        wanted.prepare();
    }
    push(LoadingState::songsToPrepare, folder + "/Inst");

    const std::string player = text(chart, "player1");
    const std::string opponent = text(chart, "player2");
    const rt::Value gfVersion = rt::getField(chart, "gfVersion");
    // Only a null field falls back to "gf"; an empty string in the chart is kept as the name.
    const std::string girlfriend = gfVersion.isNull() ? "gf" : gfVersion.toString();
    const std::optional<std::string> voices =
        rt::getField(chart, "needsVoices").toBool() ? std::optional<std::string>(folder + "/Voices") : std::nullopt;

    // Must be cleared before the player's character is listed, since that call sets it when the
    // character names its own vocal track. A value left from an earlier song would suppress the
    // default voices here.
    LoadingState::dontPreloadDefaultVoices = false;
    LoadingState::preloadCharacter(player, voices);
    if (!LoadingState::dontPreloadDefaultVoices && voices) {
        const auto track = [](const std::string& key) {
            return Paths::fileExists(key + "." + Paths::SOUND_EXT, "SOUND", false, "songs");
        };
        // The split tracks are used only as a pair; if either one is missing, the single voices
        // file is tried instead.
        if (track(*voices + "-Player") && track(*voices + "-Opponent")) {
            push(LoadingState::songsToPrepare, *voices + "-Player");
            push(LoadingState::songsToPrepare, *voices + "-Opponent");
        } else if (track(*voices)) {
            push(LoadingState::songsToPrepare, *voices);
        }
    }
    // The name comparisons here and below keep a character that fills several roles from being
    // listed twice.
    if (opponent != player) LoadingState::preloadCharacter(opponent, voices);
    const bool hidesGirlfriend = !stage.isNull() && rt::getField(stage, "hide_girlfriend").toBool();
    // No vocals prefix is passed, so this character's own vocal track is never listed.
    if (!hidesGirlfriend && girlfriend != opponent && girlfriend != player) LoadingState::preloadCharacter(girlfriend);
}

// Drops what does not exist, queues the jobs and marks the listing done. Runs once per preparation.
void finishListing() {
    // The lists must be final before `startThreads`, which takes the totals and queues one job per
    // entry from them.
    LoadingState::clearInvalids();
    LoadingState::startThreads();
    LoadingState::initialThreadCompleted = true;
}

}  // namespace

void LoadingState::prepareToSong() {
    const auto reset = [] {
        for (rt::Ref<rt::Array>* list : {&imagesToPrepare, &soundsToPrepare, &musicToPrepare, &songsToPrepare})
            *list = rt::make<rt::Array>();
    };
    // Done before the chart is checked, so entries of a previous song are gone even when there is
    // nothing to prepare.
    reset();
    if (PlayState::SONG.isNull()) {
        // With 0 jobs done out of 0 and the listing marked finished, nothing is left to wait for.
        set_loaded(0);
        loadMax = 0;
        initialThreadCompleted = true;
        isIntrusive = false;
        return;
    }
    _startPool();
    initialThreadCompleted = false;
    const rt::Value chart = PlayState::SONG;
    const std::string folder = Paths::formatToSongPath(Song::loadedSongName.value_or(""));
    try {
        listSkinsAndPreloadFile(chart, folder);
        listStageAndCharacters(chart, folder);
    } catch (const rt::Error& error) {
        // The preparation ends with what was listed, so that nobody waits for it forever.
        GameLog::trace("ERROR! while preparing song: " + error.value().toString());
    }
    // Outside the `try`, so it also runs after a failed listing. Skipping it would leave
    // `initialThreadCompleted` false.
    finishListing();
}

// Errors end here and are logged, so one broken character file does not stop the listing of the
// others. Entries pushed before the error stay in the lists.
void LoadingState::preloadCharacter(const std::string& name, const std::optional<std::string>& vocalsPrefix) {
    try {
        const std::string file = Paths::getPath("characters/" + name + ".json", "TEXT", std::nullopt, true);
        const std::optional<std::string> json = GameFiles::readText(file);
        if (!json) throw rt::Error(rt::Value("Could not read the character file " + file));
        const rt::Value character = rt::Json::parse(*json);
        const std::string image = TextUtil::trim(text(character, "image"));

        const std::string atlas = Paths::getPath("images/" + image + "/Animation.json", "TEXT", std::nullopt, true);
        if (GameFiles::exists(atlas) || platform::Assets::exists(atlas)) {
            // Takes the first sheet that exists among "spritemap", "spritemap1" and so on up to
            // "spritemap9", then stops. If none exists, no image is listed for the character.
            for (int32_t n = 0; n < 10; ++n) {
                const std::string map = image + "/spritemap" + (n == 0 ? "" : std::to_string(n));
                if (!Paths::fileExists("images/" + map + ".png", "IMAGE")) continue;
                push(imagesToPrepare, map);
                break;
            }
        } else {
            // Splits a comma-separated list of sheets: for "a, b" the loop pushes "a" and moves
            // `from` past the comma, and the line after it pushes the trimmed rest, "b". Without a
            // comma the loop does nothing and the whole name is pushed there.
            size_t from = 0;
            for (size_t comma; (comma = image.find(',', from)) != std::string::npos; from = comma + 1)
                push(imagesToPrepare, TextUtil::trim(image.substr(from, comma - from)));
            push(imagesToPrepare, TextUtil::trim(image.substr(from)));
        }

        const std::string vocals = text(character, "vocals_file");
        if (vocalsPrefix && !vocals.empty()) {
            // With the prefix "song/Voices" and the vocals "x" this lists "song/Voices-x".
            push(songsToPrepare, *vocalsPrefix + "-" + vocals);
            // Only the player's character turns the default voices off; `listStageAndCharacters`
            // reads the flag right after that call.
            if (name == text(PlayState::SONG, "player1")) dontPreloadDefaultVoices = true;
        }
    } catch (const rt::Error& error) {
        GameLog::trace(detailed(error));
    }
}

void LoadingState::prepare(const rt::Ref<rt::Array>& images, const rt::Ref<rt::Array>& sounds,
                           const rt::Ref<rt::Array>& music) {
    append(imagesToPrepare, images);
    append(soundsToPrepare, sounds);
    append(musicToPrepare, music);
}

void LoadingState::clearInvalids() {
    clearInvalidFrom(imagesToPrepare, "images", ".png", "IMAGE");
    clearInvalidFrom(soundsToPrepare, "sounds", std::string(".") + Paths::SOUND_EXT, "SOUND");
    clearInvalidFrom(musicToPrepare, "music", std::string(".") + Paths::SOUND_EXT, "SOUND");
    clearInvalidFrom(songsToPrepare, "songs", std::string(".") + Paths::SOUND_EXT, "SOUND", "songs");
    // `clearInvalidFrom` steps over null entries, so they are removed here, leaving only real
    // names to become jobs.
    for (const rt::Ref<rt::Array>& list : {imagesToPrepare, soundsToPrepare, musicToPrepare, songsToPrepare})
        if (list) list->items.eraseIf([](const rt::Value& v) { return v.isNull(); });
}

void LoadingState::clearInvalidFrom(const rt::Ref<rt::Array>& list, const std::string& prefix, const std::string& ext,
                                    const std::string& type, const std::optional<std::string>& parentFolder) {
    if (!list) return;
    // A copy, because the loop pushes into `list`, which could invalidate iterators over it.
    // Entries added by the expansion are not themselves expanded.
    const std::vector<rt::Value> entries = list->items;
    for (const rt::Value& value : entries) {
        if (value.isNull()) continue;
        const std::string folder = TextUtil::trim(value.toString());
        if (!folder.ends_with('/')) continue;
        for (const std::string& found : Mods::directoriesWithFile(Paths::getSharedPath(), prefix + "/" + folder))
            for (const std::string& name : GameFiles::listDirectory(found)) {
                if (!name.ends_with(ext)) continue;
                // The folder keeps its slash and the file loses its extension: "icons/" with
                // "face.png" gives "icons/face", the same form as a directly listed entry. `holds`
                // skips a name that is already listed, such as one found in several folders.
                const std::string candidate = folder + name.substr(0, name.size() - ext.size());
                if (!holds(*list, candidate)) list->push(candidate);
            }
    }

    // The index moves on only when an entry is kept, since erasing shifts the next one into
    // position `i`.
    for (size_t i = 0; i < list->items.size();) {
        const rt::Value value = list->items[i];
        if (value.isNull()) {
            ++i;
            continue;
        }
        const std::string entry = value.toString();
        // Song entries already start with the song's folder, and "songs" reaches `fileExists` as
        // the parent folder, so the prefix is left out of the path.
        const std::string file = parentFolder == "songs" ? entry + ext : prefix + "/" + entry + ext;
        const bool folderEntry = entry.ends_with('/');
        if (!folderEntry && Paths::fileExists(file, type, false, parentFolder)) {
            ++i;
            continue;
        }
        // A folder entry has been replaced by its files above, so it is erased without a message;
        // only a missing file is reported.
        if (!folderEntry) GameLog::trace("Removed invalid " + prefix + ": " + entry);
        list->items.erase(list->items.begin() + static_cast<std::ptrdiff_t>(i));
    }
}
