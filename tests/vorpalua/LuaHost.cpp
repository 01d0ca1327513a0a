/*
 * Plays the part of the play state for script tests, passing calls and variables on to the scripts
 * in luaArray and gathering one answer from them. The reflection table exposes the host's members
 * by name, and the fixture installs a fresh host as PlayState::instance for each test, then stops
 * its scripts before letting it go.
 */
#include "LuaHost.h"

#include "runtime/Maps.h"
#include "vorpalua/LuaUtils.h"
#include "vorpalua/llua/Lua_helper.h"

namespace {

// Values are compared by their text, so the number 1 matches the string "1"; a null list contains
// nothing.
bool contains(const rt::Ref<rt::Array>& list, const rt::Value& value) {
    if (!list) return false;
    for (const rt::Value& item : list->items)
        if (item.toString() == value.toString()) return true;
    return false;
}

}  // namespace

rt::Value LuaHost::callOnLuas(const std::string& funcName, const rt::Ref<rt::Array>& args, bool ignoreStops,
                              const rt::Ref<rt::Array>& exclusions, const rt::Ref<rt::Array>& excludeValues) {
    // Without a list, only Function_Continue is excluded, so a script returning it leaves an
    // earlier script's answer standing.
    const rt::Ref<rt::Array> excluded =
        excludeValues ? excludeValues : rt::make<rt::Array>(std::initializer_list<rt::Value>{LuaUtils::Function_Continue});
    rt::Value answer = LuaUtils::Function_Continue;
    // The loop walks a copy because a called script may change luaArray, which would invalidate
    // iterators into it.
    const std::vector<rt::Value> scripts = luaArray->items;
    for (const rt::Value& entry : scripts) {
        GroobaLua* script = entry.as<GroobaLua>();
        if (!script || script->closed || contains(exclusions, script->scriptName)) continue;
        const rt::Value value = script->call(funcName, args);
        const bool stops = LuaUtils::isMarker(value, LuaUtils::Function_StopLua) ||
                           LuaUtils::isMarker(value, LuaUtils::Function_StopAll);
        // The last accepted answer wins: scripts returning 1, null and 2 give 2.
        if (!value.isNull() && !contains(excluded, value)) answer = value;
        // An excluded stop marker neither becomes the answer nor ends the loop. Under ignoreStops
        // a marker can still be the answer, but later scripts run and may replace it.
        if (stops && !ignoreStops && !contains(excluded, value)) break;
    }
    std::erase_if(luaArray->items, [](const rt::Value& entry) { return entry.as<GroobaLua>()->closed; });
    return answer;
}

void LuaHost::setOnLuas(const std::string& varName, const rt::Value& value, const rt::Ref<rt::Array>& exclusions) {
    for (const rt::Value& entry : luaArray->items)
        if (GroobaLua* script = entry.as<GroobaLua>(); !contains(exclusions, script->scriptName))
            script->set(varName, value);
}

void LuaHost::stopScripts() {
    for (const rt::Value& entry : std::vector<rt::Value>(luaArray->items)) entry.as<GroobaLua>()->stop();
    luaArray->items.clear();
}

RT_REFLECT(LuaHost, "tests.LuaHost", PlayState) {
    using C = LuaHost;
    r.field("luaArray", &C::luaArray);
    r.field("hscriptArray", &C::hscriptArray);
    r.field("songScore", &C::songScore);
    r.property("health", &C::health, nullptr, &C::set_health);
    r.field("ratingName", &C::ratingName);
    r.method("RecalculateRating", &C::RecalculateRating);
    r.method("callOnLuas", &C::callOnLuas, {rt::Value(), false, rt::Value(), rt::Value()});
    // Both names lead to the same method, so callOnScripts reaches only the scripts in luaArray.
    r.method("callOnScripts", &C::callOnLuas, {rt::Value(), false, rt::Value(), rt::Value()});
    r.method("setOnLuas", &C::setOnLuas, {rt::Value()});
    r.method("setOnScripts", &C::setOnLuas, {rt::Value()});
    r.method("addTextToDebug", &C::addTextToDebug);
}

void LuaGame::SetUp() {
    BeatGame::SetUp();
    state = enter(rt::make<MusicBeatState>());
    host = rt::make<LuaHost>();
    PlayState::instance = host.get();
}

void LuaGame::TearDown() {
    host->stopScripts();
    GroobaLua::lastCalledScript = nullptr;
    PlayState::instance = nullptr;
    host = nullptr;
    state = nullptr;
    // This flag is static and a test may clear it, so it is restored for the next one.
    llua::Lua_helper::sendErrorsToLua = true;
    BeatGame::TearDown();
}

std::vector<std::string> LuaGame::logged() const {
    std::vector<std::string> texts;
    for (const auto& [text, color] : host->debugLines) texts.push_back(text);
    return texts;
}
