#pragma once

#include <cstdint>
#include <string>

#include "runtime/Array.h"
#include "runtime/Maps.h"
#include "runtime/Reflect.h"

// The achievements: a registry of records by id (eight built in, more from the mods'
// "data/achievements.json" when a script asks), the unlocked ids, score progress towards a
// record's "maxScore", the unlock pop-ups on screen, and their place in the engine save
// ("achievementsUnlocked", "achievementsVariables"). Records are plain records read by name.
struct lua_State;

class Achievements final : public rt::Object {
    RT_CLASS(Achievements);

public:
    Achievements() = delete;

    static rt::Ref<rt::StringMap> achievements;
    static rt::Ref<rt::StringMap> variables;
    static rt::Ref<rt::Array> achievementsUnlocked;
    static bool _firstLoad;
    static int32_t _lastUnlock;
    static rt::Ref<rt::Array> _popups;
    static int32_t _sortID;
    static int32_t _originalLength;

    static void init();
    // Stores the record under the id with the next registration number and the mod folder.
    static void createAchievement(const std::string& id, const rt::Value& record, const rt::Value& mod = {});
    static bool exists(const std::string& id);
    static rt::Value get(const std::string& id);
    static bool isUnlocked(const std::string& id);
    // The id, or null when it was unlocked already; raises for an unregistered id.
    static rt::Value unlock(const std::string& id, bool autoStartPopup = true);
    static void startPopup(const std::string& id, const rt::Value& endFunc = {});
    static bool get_showingPopups();

    static double getScore(const std::string& id);
    static double setScore(const std::string& id, double value, bool saveIfNotUnlocked = true);
    static double addScore(const std::string& id, double value = 1, bool saveIfNotUnlocked = true);
    static double _scoreFunc(const std::string& id, const std::string& mode, double addOrSet = 1,
                             bool saveIfNotUnlocked = true);

    static void load();
    // Registers the Lua functions of the achievements on a Lua state.
    static void addLuaCallbacks(lua_State* lua);
    static void save();
    // The file's list (every element, valid or not), or null; registers the valid elements
    // under the current mod folder when asked.
    static rt::Value loadAchievementJson(const std::string& path, bool addMods = true);
    // Replaces the records of mod folders with those of the enabled mods' files, after the
    // records of the mods root's file.
    static void reloadList();
};
