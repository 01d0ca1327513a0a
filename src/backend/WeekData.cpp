/*
 * Finds the week files of the content roots, turns each into a WeekData and keeps the visible ones
 * in two statics that change together: weeksLoaded by name and weeksList in menu order.
 * reloadWeekFiles rebuilds both. It goes through the roots in a fixed order, and the first visible
 * week stored under a name wins. The lookups for the current week read PlayState::storyWeek as a
 * position in weeksList, so that index means something only for the list of the latest reload.
 */
#include "backend/WeekData.h"

#include "backend/CoolUtil.h"
#include "backend/GameFiles.h"
#include "backend/GameLog.h"
#include "backend/Mods.h"
#include "backend/Paths.h"
#include "runtime/Error.h"
#include "states/PlayState.h"
#include "runtime/TolerantJson.h"

rt::Ref<rt::StringMap> WeekData::weeksLoaded = rt::make<rt::StringMap>();
rt::Ref<rt::Array> WeekData::weeksList = rt::make<rt::Array>();

namespace {
// How many leading entries of the roots list in reloadWeekFiles are not mod folders; it must match
// the entries placed there before the enabled mods.
constexpr int32_t kBaseRoots = 2;

// Makes a new array with each item as text, so the week does not share the parsed file's array. A
// value that is no array gives null, not an empty list.
rt::Ref<rt::Array> textList(const rt::Value& value) {
    rt::Array* list = value.asArray();
    if (!list) return nullptr;
    auto texts = rt::make<rt::Array>();
    for (const rt::Value& item : list->items) texts->push(item.toString());
    return texts;
}

// Each mode looks at its own flag only: a week with hideStoryMode set still shows in song
// selection.
bool visible(const WeekData& week, bool isStoryMode) { return isStoryMode ? !week.hideStoryMode : !week.hideFreeplay; }

// The week of the file under its name; its mod folder when the root is a mod's.
rt::Ref<WeekData> readWeek(const std::string& name, const std::string& path, const std::string& root, int32_t i,
                           int32_t baseRoots) {
    rt::Value file;
    try {
        file = WeekData::getWeekFile(path);
    } catch (const rt::Error& error) {
        // One broken week file costs that week only.
        GameLog::trace("Could not load week " + path + ": " + error.value().toString());
        return nullptr;
    }
    // A missing or empty file arrives here as null, and a file may also hold JSON that is no
    // object; either way there is no week.
    if (!file.asRecord()) return nullptr;
    auto week = rt::make<WeekData>(file, name);
    // Roots from index baseRoots on belong to mods. Dropping the first five characters and the
    // closing slash leaves the folder name: "mods/abc/" has 9 characters, so 3 are taken from
    // position 5, giving "abc". This replaces a "folder" key read from the file.
    if (i >= baseRoots) week->folder = root.substr(5, root.size() - 6);
    return week;
}

// A week list names files of its own folder: a name that leads elsewhere ("..", "a/b") is none.
bool isWeekName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find_first_of("/\\") == std::string::npos;
}

// Callers check first that the name is not loaded; a second call with the same name would replace
// the map entry but list the name twice.
void store(const std::string& name, const rt::Ref<WeekData>& week) {
    rt::deref(WeekData::weeksLoaded).set(name, rt::Value(week));
    rt::deref(WeekData::weeksList).push(name);
}
}  // namespace

WeekData::WeekData(const rt::Value& weekFile, const std::string& name) {
    if (rt::Record* file = weekFile.asRecord()) {
        // Walks the keys the file has, so a field without a key keeps its default and unknown keys
        // are ignored. `songs` refers to the parsed array itself, while weekCharacters gets a new
        // one.
        for (const auto& [key, value] : file->fields()) {
            const std::string& k = key.str();
            if (k == "folder") folder = value.toString();
            else if (k == "songs") songs = rt::Ref<rt::Array>(value.asArray());
            else if (k == "weekCharacters") weekCharacters = textList(value);
            else if (k == "weekBackground") weekBackground = value.toString();
            else if (k == "weekBefore") weekBefore = value.toString();
            else if (k == "storyName") storyName = value.toString();
            else if (k == "weekName") weekName = value.toString();
            else if (k == "startUnlocked") startUnlocked = value.toBool();
            else if (k == "hiddenUntilUnlocked") hiddenUntilUnlocked = value.toBool();
            else if (k == "hideStoryMode") hideStoryMode = value.toBool();
            else if (k == "hideFreeplay") hideFreeplay = value.toBool();
            else if (k == "difficulties") difficulties = value.toString();
        }
    }
    // Comes from the caller, not from the file's contents, and so matches the name the week is
    // stored under.
    fileName = name;
}

// Every call builds a new record with new arrays, so editing one template leaves the next
// untouched. Its keys are those the constructor reads, without "folder".
rt::Ref<rt::Record> WeekData::createWeekFile() {
    auto song = [](const char* title) {
        return rt::Value(rt::make<rt::Array>(std::initializer_list<rt::Value>{
            title, "face", rt::Value(rt::make<rt::Array>(std::initializer_list<rt::Value>{146, 113, 253}))}));
    };
    return rt::make<rt::Record>(std::initializer_list<std::pair<rt::Name, rt::Value>>{
        {"songs", rt::Value(rt::make<rt::Array>(
                      std::initializer_list<rt::Value>{song("Rozodov"), song("Fresh"), song("Zur Udizod")}))},
        {"weekCharacters", rt::Value(rt::make<rt::Array>(std::initializer_list<rt::Value>{"bf", "bf", "gf"}))},
        {"weekBackground", "stage"},
        {"weekBefore", "tutorial"},
        {"storyName", "Your New Week"},
        {"weekName", "Custom Week"},
        {"startUnlocked", true},
        {"hiddenUntilUnlocked", false},
        {"hideStoryMode", false},
        {"hideFreeplay", false},
        {"difficulties", ""}});
}

rt::Value WeekData::getWeekFile(const std::string& path) {
    const std::optional<std::string> text = GameFiles::readText(path);
    // The parser never sees empty text; its errors pass to the caller, and readWeek catches them
    // for the loading path.
    if (!text || text->empty()) return {};
    return rt::TolerantJson::parse(*text);
}

void WeekData::reloadWeekFiles(std::optional<bool> isStoryMode) {
    const bool storyMode = isStoryMode.value_or(false);
    // The list is replaced but the map is emptied in place: whoever holds the old list keeps its
    // names, whoever holds the map sees it change.
    weeksList = rt::make<rt::Array>();
    rt::deref(weeksLoaded).clear();

    // The order sets the priority among weeks of the same name: the mods root, the shared assets,
    // then the enabled mods. readWeek tells mod roots by their index here, so a new entry before
    // the mods also changes kBaseRoots.
    std::vector<std::string> roots{Paths::mods(), Paths::getSharedPath()};
    for (const std::string& mod : Mods::enabledMods()) roots.push_back(Paths::mods(mod + "/"));

    // Names outside, roots inside: the shared list decides the position in the menu, the roots
    // only which file supplies the week.
    for (const std::string& name : CoolUtil::coolTextFile(Paths::getSharedPath("weeks/weekList.txt")))
        for (size_t i = 0; i < roots.size(); ++i) {
            // Once one root has supplied the week, the others are skipped for this name. A broken
            // or hidden week is not stored, so a later root can still supply one.
            if (!isWeekName(name) || weeksLoaded->exists(name)) continue;
            rt::Ref<WeekData> week =
                readWeek(name, roots[i] + "weeks/" + name + ".json", roots[i], static_cast<int32_t>(i), kBaseRoots);
            if (week && visible(*week, storyMode)) store(name, week);
        }

    for (size_t i = 0; i < roots.size(); ++i) {
        const std::string directory = roots[i] + "weeks/";
        if (!GameFiles::isDirectory(directory)) continue;
        const auto index = static_cast<int32_t>(i);
        for (const std::string& name : CoolUtil::coolTextFile(directory + "weekList.txt")) {
            const std::string path = directory + name + ".json";
            if (isWeekName(name) && GameFiles::exists(path)) addWeek(name, path, roots[i], index, kBaseRoots);
        }
        // Names already taken from a week list are turned away by addWeek, so this adds only the
        // remaining files, in the order of the directory listing.
        for (const std::string& entry : GameFiles::listDirectory(directory)) {
            const std::string path = directory + entry;
            if (!GameFiles::isDirectory(path) && entry.ends_with(".json"))
                addWeek(entry.substr(0, entry.size() - 5), path, roots[i], index, kBaseRoots);
        }
    }
}

// Filters by PlayState::isStoryMode, not by the argument given to reloadWeekFiles. A hidden or
// unreadable week leaves its name free for a later root.
void WeekData::addWeek(const std::string& weekToCheck, const std::string& path, const std::string& directory,
                       int32_t i, int32_t originalLength) {
    if (rt::deref(weeksLoaded).exists(weekToCheck)) return;
    rt::Ref<WeekData> week = readWeek(weekToCheck, path, directory, i, originalLength);
    if (week && visible(*week, PlayState::isStoryMode)) store(weekToCheck, week);
}

// Goes from the story position to a name and from the name to the week, so both statics must come
// from the same reload.
rt::Ref<WeekData> WeekData::getCurrentWeek() {
    const std::optional<std::string> name = getWeekFileName();
    return name ? rt::Ref<WeekData>(rt::deref(weeksLoaded).get(*name).as<WeekData>()) : nullptr;
}

std::optional<std::string> WeekData::getWeekFileName() {
    const rt::Value name = rt::deref(weeksList).get(PlayState::storyWeek);
    return name.isNull() ? std::nullopt : std::optional<std::string>(name.toString());
}

// A null week or one without a folder clears the current mod, so the mod of the week chosen before
// does not stay active.
void WeekData::setDirectoryFromWeek(const rt::Ref<WeekData>& data) {
    Mods::currentModDirectory = data && !data->folder.empty() ? data->folder : "";
}

RT_REFLECT(WeekData, "backend.WeekData", rt::Object) {
    r.construct([](rt::Args a) { return rt::make<WeekData>(a.value(0), a.str(1)); });
    r.field("folder", &WeekData::folder);
    r.field("songs", &WeekData::songs);
    r.field("weekCharacters", &WeekData::weekCharacters);
    r.field("weekBackground", &WeekData::weekBackground);
    r.field("weekBefore", &WeekData::weekBefore);
    r.field("storyName", &WeekData::storyName);
    r.field("weekName", &WeekData::weekName);
    r.field("startUnlocked", &WeekData::startUnlocked);
    r.field("hiddenUntilUnlocked", &WeekData::hiddenUntilUnlocked);
    r.field("hideStoryMode", &WeekData::hideStoryMode);
    r.field("hideFreeplay", &WeekData::hideFreeplay);
    r.field("difficulties", &WeekData::difficulties);
    r.field("fileName", &WeekData::fileName);
    r.staticField("weeksLoaded", &WeekData::weeksLoaded);
    r.staticField("weeksList", &WeekData::weeksList);
    r.staticMethod("createWeekFile", &WeekData::createWeekFile);
    r.staticMethod("getWeekFile", &WeekData::getWeekFile);
    r.staticMethod("reloadWeekFiles", &WeekData::reloadWeekFiles, {rt::Value()});
    r.staticMethod("addWeek", &WeekData::addWeek);
    r.staticMethod("getCurrentWeek", &WeekData::getCurrentWeek);
    r.staticMethod("getWeekFileName", &WeekData::getWeekFileName);
    r.staticMethod("setDirectoryFromWeek", &WeekData::setDirectoryFromWeek, {rt::Value()});
}
