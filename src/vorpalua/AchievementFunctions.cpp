/*
 * Registers the achievement callbacks on a Lua state. All but `achievementExists` go through
 * `forKnownId`, which reads the id from the first argument, checks it and only then runs the body,
 * so the bodies can assume a registered id.
 */
#include "vorpalua/AchievementFunctions.h"

#include "backend/Achievements.h"
#include "vorpalua/GroobaLua.h"

namespace {

// A function of a registered achievement id; an unknown id gives the answer after a red line.
GroobaLua::LuaFunction forKnownId(const char* name, rt::Value unknownAnswer,
                                  rt::Value (*body)(const std::string& id, const LuaArgs& a)) {
    // `name` is kept as a bare pointer, so it must outlive the callback, as a string literal does.
    // `body` is a plain function pointer, so a lambda passed for it can't capture anything.
    return [name, unknownAnswer = std::move(unknownAnswer), body](const LuaArgs& a) {
        const std::string id = a.text(0, "null");
        if (Achievements::exists(id)) return body(id, a);
        GroobaLua::luaTrace(std::string(name) + ": Couldnt find achievement: " + id, false, false, GroobaLua::kRed);
        return unknownAnswer;
    };
}

}  // namespace

void AchievementFunctions::implement(lua_State* lua) {
    GroobaLua::addGlobalCallback(lua, "getAchievementScore", forKnownId("getAchievementScore", rt::Value(-1), [](const std::string& id, const LuaArgs&) {
        return rt::Value(Achievements::getScore(id));
    }));
    GroobaLua::addGlobalCallback(lua, "setAchievementScore", forKnownId("setAchievementScore", rt::Value(-1), [](const std::string& id, const LuaArgs& a) {
        // Given only an id, this sets the score to 0, whereas `addAchievementScore` adds 1.
        return rt::Value(Achievements::setScore(id, a.number(1, 0), a.boolean(2, true)));
    }));
    GroobaLua::addGlobalCallback(lua, "addAchievementScore", forKnownId("addAchievementScore", rt::Value(-1), [](const std::string& id, const LuaArgs& a) {
        return rt::Value(Achievements::addScore(id, a.number(1, 1), a.boolean(2, true)));
    }));
    GroobaLua::addGlobalCallback(lua, "unlockAchievement", forKnownId("unlockAchievement", rt::Value(), [](const std::string& id, const LuaArgs&) {
        return Achievements::unlock(id);
    }));
    GroobaLua::addGlobalCallback(lua, "isAchievementUnlocked", forKnownId("isAchievementUnlocked", rt::Value(), [](const std::string& id, const LuaArgs&) {
        return rt::Value(Achievements::isUnlocked(id));
    }));
    // Not wrapped, because here an unknown id is an ordinary false answer and not an error to
    // report.
    GroobaLua::addGlobalCallback(lua, "achievementExists", [](const LuaArgs& a) { return rt::Value(Achievements::exists(a.text(0, "null"))); });
}
