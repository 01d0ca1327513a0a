/*
 * Keeps the achievement records, the unlocked ids, the score progress and the popups as static
 * state that scripts can reach too. load() registers the built-in records through init() if that
 * has not happened, then takes over the saved progress; reloadList() drops the mods' records and
 * registers those of the enabled mods from their JSON files. Score calls meet in _scoreFunc, which
 * calls unlock() once a target is reached. save() only puts the collections into the save data, so
 * callers that want them kept at once also call ClientPrefs::flushSave.
 */
#include "backend/Achievements.h"

#include <algorithm>
#include <cmath>

#include "backend/ClientPrefs.h"
#include "backend/GameFiles.h"
#include "backend/GameLog.h"
#include "backend/Mods.h"
#include "backend/Paths.h"
#include "backend/TextUtil.h"
#include "objects/AchievementPopup.h"
#include "orb/OrbG.h"
#include "orb/system/frontEnds/LogFrontEnd.h"
#include "orb/system/frontEnds/SoundFrontEnd.h"
#include "orb/util/OrbSave.h"
#include "platform/app/Alert.h"
#include "platform/app/Lib.h"
#include "runtime/ClassInfo.h"
#include "runtime/Error.h"
#include "runtime/Record.h"
#include "runtime/TolerantJson.h"
#include "vorpalua/AchievementFunctions.h"
#include "vorpalua/llua/State.h"

namespace {

struct BuiltIn {
    const char* id;
    const char* name;
    const char* description;
    bool hidden;
};

// The order fixes the IDs, 0 for "late_night_play" to 7 for "quibb_easter_egg". The id strings are
// also what the save data lists as unlocked, so renaming one detaches it from earlier saves.
constexpr BuiltIn kBuiltIns[] = {
    {"late_night_play", "Up All Night", "Play late on a Friday.", true},
    {"ur_bad", "What a Grooba' Disaster!", "Complete a Song with a rating lower than 20%.", false},
    {"ur_good", "Perfectionist", "Complete a Song with a rating of 100%.", false},
    {"oversinging", "Oversinging Much...?", "Sing for 10 seconds without going back to Idle.", false},
    {"hype", "Hyperactive", "Finish a Song without going back to Idle.", false},
    {"two_keys", "Just the Two of Us", "Finish a Song pressing only two keys.", false},
    {"toastie", "Toaster Gamer", "Have you tried to run the game on a toaster?", false},
    {"quibb_easter_egg", "Engine Gal Pal", "Teehee, you found me~!", true},
};

// Least timer distance between two unlock sounds, so that several unlocks at nearly the same
// moment play one.
constexpr int32_t kSoundInterval = 100;
constexpr double kPopupSpacing = 150;

std::string modTitle() {
    return "Mod name: " + (Mods::currentModDirectory.empty() ? std::string("None") : Mods::currentModDirectory);
}

// An alert over the window (a stderr line headless) and a console line.
void reportFailure(const std::string& title, const std::string& message) {
    platform::Alert::show(message, title);
    GameLog::trace(title + " - " + message);
}

// Compares by text, since the list may come from the save data and hold values of other types. An
// empty list gives false.
bool contains(const rt::Array& list, const std::string& id) {
    return std::any_of(list.items.begin(), list.items.end(), [&](const rt::Value& v) { return v.toString() == id; });
}

// Registers one element of a file's list, or reports why it cannot be.
void registerElement(const rt::Value& element, int32_t position) {
    if (element.isNull()) {
        reportFailure(modTitle(), "Achievement #" + std::to_string(position) + " is invalid.");
        return;
    }
    // The "save" text becomes the id, trimmed; null and blank both count as missing. The message
    // then names the element by its "name", or by the raw "save" value when it has none.
    const rt::Value save = rt::getField(element, "save");
    const std::string id = save.isNull() ? std::string() : TextUtil::trim(save.toString());
    if (id.empty()) {
        const rt::Value name = rt::getField(element, "name");
        reportFailure("Error on Achievement: " + (name.isNull() ? save : name).toString(),
                      "Missing valid \"save\" value.");
        return;
    }
    // The first registration of an id wins: a mod can neither replace a built-in record nor one
    // from a mod loaded before it.
    if (Achievements::exists(id)) return;
    Achievements::createAchievement(id, element,
                                    Mods::currentModDirectory.empty() ? rt::Value() : rt::Value(Mods::currentModDirectory));
}

}  // namespace

rt::Ref<rt::StringMap> Achievements::achievements = rt::make<rt::StringMap>();
rt::Ref<rt::StringMap> Achievements::variables = rt::make<rt::StringMap>();
rt::Ref<rt::Array> Achievements::achievementsUnlocked = rt::make<rt::Array>();
bool Achievements::_firstLoad = true;
// Far enough below zero that an unlock at timer 0 still plays its sound.
int32_t Achievements::_lastUnlock = -999;
rt::Ref<rt::Array> Achievements::_popups = rt::make<rt::Array>();
int32_t Achievements::_sortID = 0;
// Negative until init() has run, which is how load() knows whether to call it.
int32_t Achievements::_originalLength = -1;

void Achievements::init() {
    for (const BuiltIn& entry : kBuiltIns) {
        auto record = rt::make<rt::Record>();
        record->set("name", entry.name);
        record->set("description", entry.description);
        if (entry.hidden) record->set("hidden", true);
        createAchievement(entry.id, record);
    }
    // One more than the number of built-in records: eight leave _sortID at 8 and this at 9.
    // reloadList() subtracts the one again, so the two must change together.
    _originalLength = _sortID + 1;
}

// Writes the ID and mod into the record itself before storing it. An id already present has its
// record replaced, yet still uses up a new ID.
void Achievements::createAchievement(const std::string& id, const rt::Value& record, const rt::Value& mod) {
    rt::setField(record, "ID", _sortID);
    rt::setField(record, "mod", mod);
    rt::deref(achievements).set(id, record);
    ++_sortID;
}

bool Achievements::exists(const std::string& id) { return rt::deref(achievements).exists(id); }

rt::Value Achievements::get(const std::string& id) { return rt::deref(achievements).get(id); }

bool Achievements::isUnlocked(const std::string& id) { return contains(rt::deref(achievementsUnlocked), id); }

// Returns the id when newly unlocked and null when it was unlocked before, in which case nothing
// is played, saved or shown. An unknown id is logged and thrown as an error.
rt::Value Achievements::unlock(const std::string& id, bool autoStartPopup) {
    if (!exists(id)) {
        const std::string message = "Achievement \"" + id + "\" does not exists!";
        OrbG::log->error(message);
        throw rt::Error(rt::Value(message));
    }
    if (isUnlocked(id)) return rt::Value();

    GameLog::trace("Completed achievement \"" + id + "\"");
    rt::deref(achievementsUnlocked).push(id);
    const int32_t now = platform::Lib::getTimer();
    // The time is noted only when the sound plays, so the gap counts from the last sound: of
    // unlocks at 5000, 5060 and 5120, the first and third are heard.
    if (std::abs(now - _lastUnlock) >= kSoundInterval) {
        OrbG::sound->play(rt::Value(Paths::sound("confirmMenu")), 0.5);
        _lastUnlock = now;
    }
    // Comes after the push, so that the flushed data already holds the new id.
    save();
    ClientPrefs::flushSave(*OrbG::save);
    if (autoStartPopup) startPopup(id);
    return rt::Value(id);
}

void Achievements::startPopup(const std::string& id, const rt::Value& endFunc) {
    // Moves the popups already showing 150 further along, leaving the starting place to the new
    // one. Entries may be null and are skipped.
    for (const rt::Value& popup : rt::deref(_popups).items)
        if (!popup.isNull()) rt::setField(popup, "intendedY", rt::getField(popup, "intendedY").toFloat() + kPopupSpacing);
    rt::deref(_popups).push(rt::Value(rt::make<AchievementPopup>(id, endFunc)));
}

bool Achievements::get_showingPopups() { return rt::deref(_popups).length() > 0; }

double Achievements::getScore(const std::string& id) { return _scoreFunc(id, "get"); }

double Achievements::setScore(const std::string& id, double value, bool saveIfNotUnlocked) {
    return _scoreFunc(id, "set", value, saveIfNotUnlocked);
}

double Achievements::addScore(const std::string& id, double value, bool saveIfNotUnlocked) {
    return _scoreFunc(id, "add", value, saveIfNotUnlocked);
}

// Any mode but "get" and "add" sets the value. With a maxScore of 10 and progress 8, adding 5
// gives 13, which unlocks the achievement and is stored and returned as 10.
double Achievements::_scoreFunc(const std::string& id, const std::string& mode, double addOrSet,
                                bool saveIfNotUnlocked) {
    rt::StringMap& progress = rt::deref(variables);
    // Happens before the id is checked, so even a "get" of an unknown id leaves a 0 entry in
    // variables, though it returns -1.
    if (!progress.exists(id)) progress.set(id, 0.0);
    if (!exists(id)) return -1;

    const rt::Value maxValue = rt::getField(get(id), "maxScore");
    const bool hasTarget = !maxValue.isNull();
    const double maxScore = hasTarget ? maxValue.toFloat() : 0;
    if (hasTarget && maxScore < 1)
        throw rt::Error(rt::Value("Achievement has score disabled or is incorrectly configured: " + id));
    // Once unlocked, the score stays at its target and further sets and adds change nothing.
    // Without a maxScore this returns 0.
    if (isUnlocked(id)) return maxScore;

    if (mode == "get") return progress.get(id).toFloat();
    double value = mode == "add" ? addOrSet + progress.get(id).toFloat() : addOrSet;
    const bool reached = hasTarget && value >= maxScore;
    if (reached) {
        // This already flushes the save, but with the old progress; the capped value is stored
        // below and flushed again, whatever saveIfNotUnlocked says.
        unlock(id);
        value = maxScore;
    }
    progress.set(id, value);
    save();
    if (saveIfNotUnlocked || reached) ClientPrefs::flushSave(*OrbG::save);
    return value;
}

void Achievements::load() {
    if (!_firstLoad) return;
    if (_originalLength < 0) init();
    const rt::Value& data = OrbG::save->get_data();
    // Leaves _firstLoad true, so a later call tries again once there is save data; init() is not
    // repeated then.
    if (data.isNull()) return;

    // The unlocked list is the saved array itself, replacing the current one, while saved scores
    // are merged entry by entry into the existing map.
    if (rt::Array* unlocked = rt::getField(data, "achievementsUnlocked").asArray())
        achievementsUnlocked = rt::Ref<rt::Array>(unlocked);
    if (const rt::StringMap* saved = rt::getField(data, "achievementsVariables").asStringMap())
        for (const auto& [id, value] : saved->entries())
            rt::deref(variables).set(id, value.isNull() ? 0.0 : value.toFloat());
    _firstLoad = false;
}

void Achievements::save() {
    rt::setField(OrbG::save->get_data(), "achievementsUnlocked", achievementsUnlocked);
    rt::setField(OrbG::save->get_data(), "achievementsVariables", variables);
}

// Gives null for a file that is absent, blank or not a list, without a message. Read and parse
// errors are caught here and reported, so one broken file does not stop reloadList() from going on
// to the next mod.
rt::Value Achievements::loadAchievementJson(const std::string& path, bool addMods) {
    if (!GameFiles::exists(path)) return rt::Value();
    rt::Value list;
    try {
        const std::optional<std::string> text = GameFiles::readText(path);
        if (!text) throw rt::Error(rt::Value("Could not read " + path));
        const std::string trimmed = TextUtil::trim(*text);
        if (!trimmed.empty()) {
            const rt::Value parsed = rt::TolerantJson::parse(trimmed);
            if (parsed.asArray()) list = parsed;
        }
        if (addMods && list.asArray()) {
            // Loops over a copy, so the loop holds even if the list changes meanwhile. Positions
            // in messages count from 1.
            const std::vector<rt::Value> elements = list.asArray()->items;
            for (size_t i = 0; i < elements.size(); ++i) registerElement(elements[i], static_cast<int32_t>(i + 1));
        }
    } catch (const rt::Error& error) {
        reportFailure(modTitle(), "Error loading achievements.json: " + error.value().toString());
    }
    return list;
}

// Needs init() to have run, as the first ID for mods comes from _originalLength: 9 - 1 = 8, right
// after the built-in IDs 0 to 7.
void Achievements::reloadList() {
    if (_sortID > _originalLength - 1) {
        // Ids are gathered first because removing them inside the loop would change the map being
        // walked. Records whose "mod" is null stay.
        std::vector<std::string> fromMods;
        for (const auto& [id, record] : rt::deref(achievements).entries())
            if (!rt::getField(record, "mod").isNull()) fromMods.push_back(id);
        for (const std::string& id : fromMods) achievements->remove(id);
    }
    _sortID = _originalLength - 1;

    // registerElement() tags records with the current mod directory and modTitle() shows it in
    // errors, so it must match the file being read: empty for the common file, then each folder in
    // turn. The caller's value is put back at the end.
    const std::string previousMod = Mods::currentModDirectory;
    Mods::currentModDirectory.clear();
    loadAchievementJson(Paths::mods("data/achievements.json"));
    for (const std::string& folder : Mods::enabledMods()) {
        Mods::currentModDirectory = folder;
        loadAchievementJson(Paths::mods(folder + "/data/achievements.json"));
    }
    Mods::currentModDirectory = previousMod;
}

void Achievements::addLuaCallbacks(lua_State* lua) { AchievementFunctions::implement(lua); }

// A function pointer carries no default arguments, so the braces repeat them for the trailing
// parameters of script calls; keep them in step with the declarations.
RT_REFLECT(Achievements, "backend.Achievements", rt::Object) {
    r.staticField("achievements", &Achievements::achievements);
    r.staticField("variables", &Achievements::variables);
    r.staticField("achievementsUnlocked", &Achievements::achievementsUnlocked);
    r.staticField("_firstLoad", &Achievements::_firstLoad);
    r.staticField("_lastUnlock", &Achievements::_lastUnlock);
    r.staticField("_popups", &Achievements::_popups);
    r.staticField("_sortID", &Achievements::_sortID);
    r.staticField("_originalLength", &Achievements::_originalLength);
    r.staticProperty("showingPopups", &Achievements::get_showingPopups);
    r.staticMethod("init", &Achievements::init);
    r.staticMethod("createAchievement", &Achievements::createAchievement, {rt::Value()});
    r.staticMethod("exists", &Achievements::exists);
    r.staticMethod("get", &Achievements::get);
    r.staticMethod("isUnlocked", &Achievements::isUnlocked);
    r.staticMethod("unlock", &Achievements::unlock, {true});
    r.staticMethod("startPopup", &Achievements::startPopup, {rt::Value()});
    r.staticMethod("get_showingPopups", &Achievements::get_showingPopups);
    r.staticMethod("getScore", &Achievements::getScore);
    r.staticMethod("setScore", &Achievements::setScore, {0.0, true});
    r.staticMethod("addScore", &Achievements::addScore, {1.0, true});
    r.staticMethod("_scoreFunc", &Achievements::_scoreFunc, {1.0, true});
    r.staticMethod("load", &Achievements::load);
    r.staticMethod("save", &Achievements::save);
    r.staticMethod("loadAchievementJson", &Achievements::loadAchievementJson, {true});
    r.staticMethod("reloadList", &Achievements::reloadList);
    // Wrapped in a lambda because a script passes its Lua state as an rt::Value, which must first
    // be turned into the lua_State pointer.
    r.staticMethod("addLuaCallbacks", [](rt::Value lua) { Achievements::addLuaCallbacks(llua::State::from(lua)); });
}
