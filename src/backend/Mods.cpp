/*
 * Keeps the list of installed mods in step with the mods folder and finds which files they
 * contribute. The list file is the shared state: updateModList rewrites it, and parseList and
 * enabledMods refresh it if needed and then read it again. From the enabled mods, loadTopMod picks
 * the current one and pushGlobalMods those that apply everywhere. directoriesWithFile and
 * mergeAllTextsNamed use these two results as they stand, so both must be set before a mod's files
 * are found through them.
 */
#include "backend/Mods.h"

#include <algorithm>
#include <cmath>

#include "backend/CoolUtil.h"
#include "backend/GameFiles.h"
#include "backend/GameLog.h"
#include "backend/Paths.h"
#include "backend/TextUtil.h"
#include "runtime/Error.h"
#include "runtime/TolerantJson.h"

// Empty means that no mod is current, and file searches then skip that step.
std::string Mods::currentModDirectory;
// Entries must be in lower case, because isIgnored lowers only the folder name before comparing.
rt::Ref<rt::Array> Mods::ignoreModFolders = rt::make<rt::Array>(std::initializer_list<rt::Value>{
    "characters", "custom_events", "custom_notetypes", "data", "songs", "music", "sounds", "shaders", "videos",
    "images", "stages", "weeks", "fonts", "scripts", "achievements"});
rt::Ref<rt::Array> Mods::globalMods = rt::make<rt::Array>();
// While this is false, the next query rebuilds the list file; updateModList sets it. Clear it to
// have changes in the mods folder noticed.
bool Mods::updatedOnState = false;

namespace {
const char* const kListFile = "modsList.txt";

// The order of these lines matters: the first enabled one becomes the current mod.
struct ListLine {
    std::string folder;
    bool enabled;
};

// The non-blank lines of the list file, split at "|": folder first, enabled only for "1".
std::vector<ListLine> readListFile() {
    // A missing list file reads as empty text and gives no lines.
    std::vector<ListLine> lines;
    for (const std::string& line : CoolUtil::listFromString(GameFiles::readText(kListFile).value_or(""))) {
        if (line.empty()) continue;
        const size_t bar = line.find('|');
        // A line without a bar counts as disabled.
        if (bar == std::string::npos) {
            lines.push_back({line, false});
            continue;
        }
        const size_t next = line.find('|', bar + 1);
        // Anything after a second bar is ignored: "modA|1|x" gives "modA", enabled. Without a
        // second bar the length is far too large, and substr stops at the end of the line.
        lines.push_back({line.substr(0, bar), line.substr(bar + 1, next - bar - 1) == "1"});
    }
    return lines;
}

bool isIgnored(const std::string& folder) {
    const std::string lower = TextUtil::toLower(folder);
    const auto& items = rt::deref(Mods::ignoreModFolders).items;
    return std::any_of(items.begin(), items.end(), [&](const rt::Value& v) { return v.toString() == lower; });
}

// A folder directly under "mods/": a listed name that leads elsewhere ("..", "a/b") is none, so
// the list cannot point the game's files outside the mods folder.
bool isModFolder(const std::string& folder) {
    // Trimming lets a padded ".." be recognised as well.
    const std::string name = TextUtil::trim(folder);
    if (name.empty() || name == "." || name == ".." || name.find_first_of("/\\") != std::string::npos) return false;
    return GameFiles::isDirectory(Paths::mods(folder));
}

// True, or a number whose integer part is not zero.
bool runsGlobally(const rt::Value& flag) {
    if (flag.isBool()) return flag.rawBool();
    // 1 and -1 count as true, 0.5 does not; null and texts are false.
    return flag.isNumber() && std::trunc(flag.toFloat()) != 0;
}

void refreshList() {
    if (!Mods::updatedOnState) Mods::updateModList();
}

rt::Ref<rt::Array> toArray(const std::vector<std::string>& names) {
    auto array = rt::make<rt::Array>();
    for (const std::string& name : names) array->push(name);
    return array;
}
}  // namespace

// Merges the old list with the folders present. Listed mods keep their order and state, those
// whose folder is gone drop out, and new ones follow at the end.
void Mods::updateModList() {
    std::vector<ListLine> result;
    auto taken = [&](const std::string& folder) {
        return std::any_of(result.begin(), result.end(), [&](const ListLine& l) { return l.folder == folder; });
    };
    // For a folder listed twice the first line decides. The ignore list is not consulted here,
    // only for folders not yet listed.
    for (const ListLine& line : readListFile())
        if (isModFolder(line.folder) && !taken(line.folder)) result.push_back(line);
    // New mods start enabled but rank behind the listed ones, so they do not displace an enabled
    // mod from the top.
    for (const std::string& folder : getModDirectories())
        if (isModFolder(folder) && !isIgnored(folder) && !taken(folder)) result.push_back({folder, true});

    std::string text;
    for (const ListLine& line : result) {
        // The break goes before each line but the first, so the file has no trailing newline.
        if (!text.empty()) text += '\n';
        text += line.folder + (line.enabled ? "|1" : "|0");
    }
    GameFiles::writeText(kListFile, text, rt::FileWrites::Whose::Game);
    // Set whatever the write returned, so a failed write is not repeated by every query.
    updatedOnState = true;
}

rt::Ref<rt::Record> Mods::parseList() {
    // Must come before the read, or the result could name folders that are gone.
    refreshList();
    std::vector<std::string> enabled, disabled, all;
    for (const ListLine& line : readListFile()) {
        (line.enabled ? enabled : disabled).push_back(line.folder);
        all.push_back(line.folder);
    }
    return rt::make<rt::Record>(std::initializer_list<std::pair<rt::Name, rt::Value>>{
        {"enabled", rt::Value(toArray(enabled))},
        {"disabled", rt::Value(toArray(disabled))},
        {"all", rt::Value(toArray(all))}});
}

std::vector<std::string> Mods::enabledMods() {
    refreshList();
    std::vector<std::string> enabled;
    for (const ListLine& line : readListFile())
        if (line.enabled) enabled.push_back(line.folder);
    return enabled;
}

void Mods::loadTopMod() {
    // Cleared first, so that with no mod enabled the previous one does not stay current.
    currentModDirectory.clear();
    const std::vector<std::string> enabled = enabledMods();
    if (!enabled.empty()) currentModDirectory = enabled.front();
}

rt::Ref<rt::Array> Mods::pushGlobalMods() {
    // A new array is made instead of emptying the old one, so an array handed out earlier keeps
    // its contents.
    globalMods = rt::make<rt::Array>();
    for (const std::string& mod : enabledMods()) {
        const rt::Value pack = getPack(mod);
        // A mod without a readable pack, or whose pack lacks the flag, is not global.
        if (!pack.isNull() && runsGlobally(rt::getField(pack, "runsGlobally"))) globalMods->push(mod);
    }
    return globalMods;
}

rt::Ref<rt::Array> Mods::getGlobalMods() { return globalMods; }

std::vector<std::string> Mods::getModDirectories() {
    std::vector<std::string> folders;
    for (const std::string& name : GameFiles::listDirectory("mods")) {
        // The listing also holds plain files, which are dropped here along with the reserved
        // names.
        if (!GameFiles::isDirectory(Paths::mods(name)) || isIgnored(name)) continue;
        if (std::find(folders.begin(), folders.end(), name) == folders.end()) folders.push_back(name);
    }
    return folders;
}

rt::Value Mods::getPack(const std::optional<std::string>& folder) {
    const std::optional<std::string> text = GameFiles::readText(Paths::mods(folder.value_or(currentModDirectory) + "/pack.json"));
    // Missing, empty and unparsable packs all give null, so callers need a single test; only the
    // parse error is logged.
    if (!text || text->empty()) return {};
    try {
        return rt::TolerantJson::parse(*text);
    } catch (const rt::Error& error) {
        GameLog::trace(error.value().toString());
        return {};
    }
}

// Returns full paths of existing files, not folders, from general to specific: the given path, the
// current level, global mods, the mods root, then the current mod. Callers that let later entries
// win, as the phrase table does, depend on this order.
std::vector<std::string> Mods::directoriesWithFile(const std::string& path, const std::string& fileToFind, bool mods) {
    std::vector<std::string> found;
    auto add = [&](const std::string& candidate) {
        if (GameFiles::exists(candidate) && std::find(found.begin(), found.end(), candidate) == found.end())
            found.push_back(candidate);
    };
    add(path + fileToFind);
    if (Paths::currentLevel && *Paths::currentLevel != path) add(Paths::getFolderPath(fileToFind, *Paths::currentLevel));
    if (mods) {
        for (const rt::Value& mod : rt::deref(globalMods).items) add(Paths::mods(mod.toString() + "/" + fileToFind));
        add(Paths::mods(fileToFind));
        // A current mod that is also global keeps its earlier place, because add skips a path
        // already found.
        if (!currentModDirectory.empty()) add(Paths::mods(currentModDirectory + "/" + fileToFind));
    }
    return found;
}

std::vector<std::string> Mods::mergeAllTextsNamed(const std::string& path,
                                                  const std::optional<std::string>& defaultDirectory,
                                                  bool allowDuplicates) {
    // Brings the folder into the form "assets/…/": "shared" becomes "shared/" and then
    // "assets/shared/". The slash is needed because the file path is appended directly.
    std::string directory = TextUtil::trim(defaultDirectory.value_or("assets/shared/"));
    if (!directory.ends_with('/')) directory += '/';
    if (!directory.starts_with("assets/")) directory = "assets/" + directory;

    std::vector<std::string> files = directoriesWithFile(directory, path, true);
    auto base = std::find(files.begin(), files.end(), directory + path);
    if (base != files.end()) std::rotate(files.begin(), base, base + 1);

    std::vector<std::string> lines;
    // Unless duplicates are allowed, a line repeated within or across files keeps only its first
    // position. The comparison is exact, so lines that differ only in case both stay.
    for (const std::string& file : files)
        for (const std::string& line : CoolUtil::coolTextFile(file))
            if (!line.empty() && (allowDuplicates || std::find(lines.begin(), lines.end(), line) == lines.end()))
                lines.push_back(line);
    return lines;
}

RT_REFLECT(Mods, "backend.Mods", rt::Object) {
    r.staticField("currentModDirectory", &Mods::currentModDirectory);
    r.staticField("ignoreModFolders", &Mods::ignoreModFolders);
    r.staticField("globalMods", &Mods::globalMods);
    r.staticField("updatedOnState", &Mods::updatedOnState);
    r.staticMethod("updateModList", &Mods::updateModList);
    r.staticMethod("parseList", &Mods::parseList);
    r.staticMethod("loadTopMod", &Mods::loadTopMod);
    r.staticMethod("pushGlobalMods", &Mods::pushGlobalMods);
    r.staticMethod("getGlobalMods", &Mods::getGlobalMods);
    r.staticMethod("getModDirectories", &Mods::getModDirectories);
    // The null default leaves the folder unset, which selects the current mod's pack.
    r.staticMethod("getPack", &Mods::getPack, {rt::Value()});
    r.staticMethod("directoriesWithFile", &Mods::directoriesWithFile, {true});
    r.staticMethod("mergeAllTextsNamed", &Mods::mergeAllTextsNamed, {rt::Value(), false});
}
