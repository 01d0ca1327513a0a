#include "vorpalua/GroobaLua.h"

#include <lua.hpp>

#include <array>
#include <exception>

#include "backend/Achievements.h"
#include "backend/ClientPrefs.h"
#include "backend/DiscordClient.h"
#include "backend/GameFiles.h"
#include "backend/GameLog.h"
#include "backend/Language.h"
#include "backend/Mods.h"
#include "backend/Paths.h"
#include "backend/TextUtil.h"
#include "platform/app/Alert.h"
#include "runtime/Error.h"
#include "runtime/Function.h"
#include "runtime/Numbers.h"
#include "runtime/ScriptDoor.h"
#include "runtime/ScriptMemory.h"
#include "states/PlayState.h"
#include "vorpalua/LuaUtils.h"
#include "vorpalua/AnimationFunctions.h"
#include "vorpalua/CameraFunctions.h"
#include "vorpalua/ColorFunctions.h"
#include "vorpalua/CustomSubstate.h"
#include "vorpalua/DeprecatedFunctions.h"
#include "vorpalua/DrawOrderFunctions.h"
#include "vorpalua/ExtraFunctions.h"
#include "vorpalua/HScript.h"
#include "vorpalua/OrbAnimateFunctions.h"
#include "vorpalua/ReflectionFunctions.h"
#include "vorpalua/ScoreFunctions.h"
#include "vorpalua/ScriptFunctions.h"
#include "vorpalua/TextFunctions.h"
#include "vorpalua/TimerFunctions.h"
#include "vorpalua/TweenFunctions.h"
#include "vorpalua/ScriptRequire.h"
#include "vorpalua/ShaderFunctions.h"
#include "vorpalua/SongFlowFunctions.h"
#include "vorpalua/SoundFunctions.h"
#include "vorpalua/SpriteFunctions.h"
#include "vorpalua/llua/Convert.h"
#include "vorpalua/llua/LuaState.h"
#include "vorpalua/llua/Lua_helper.h"
#include "vorpalua/llua/State.h"

rt::Ref<rt::StringMap> GroobaLua::customFunctions = rt::make<rt::StringMap>();
rt::Ref<GroobaLua> GroobaLua::lastCalledScript;

namespace {

rt::Value playState() { return rt::Value(static_cast<const rt::Object*>(PlayState::instance)); }

// The mod folder of a script path "mods/<mod>/...", when that mod is the current or a global one.
std::optional<std::string> modFolderOf(const std::string& path) {
    const std::vector<std::string> parts = LuaUtils::split(path, '/');
    if (parts.size() < 2 || parts[0] != "mods") return std::nullopt;
    if (parts[1] == Mods::currentModDirectory) return parts[1];
    for (const rt::Value& mod : rt::deref(Mods::getGlobalMods()).items)
        if (mod.toString() == parts[1]) return parts[1];
    return std::nullopt;
}

}  // namespace

GroobaLua::GroobaLua(const std::string& path, bool isSource, bool forTheGame) : origin_(path) {
    lua = llua::LuaState::open();
    llua::LuaState::setHost(lua, life());
    scriptName = TextUtil::trim(path);
    modFolder = modFolderOf(scriptName);
    // Listed before its body runs, which finds its callbacks through the list.
    const rt::Value game = playState();
    const rt::Ref<rt::Array> scripts(game.isNull() ? nullptr : rt::getField(game, "luaArray").as<rt::Array>());
    if (scripts) scripts->push(rt::Value(this));
    if (forTheGame) adoptedByGame();
    try {
        try {
            setStartGlobals(game);
            registerFunctions();
        } catch (const std::exception& error) {
            GameLog::trace(error.what());
        }
        start(isSource);
    } catch (...) {
        // A start that fails past its own reports (a trace function a script replaced raising)
        // leaves the list, which must not keep the memory the failed construction frees.
        if (scripts) scripts->items.eraseIf([this](const rt::Value& entry) { return entry.as<GroobaLua>() == this; });
        throw;
    }
}

GroobaLua::~GroobaLua() { llua::LuaState::close(lua); }

void GroobaLua::start(bool isSource) {
    // The load's or the run's error; a script that failed to start is closed.
    std::optional<std::string> failure;
    bool ran = false;
    try {
        ran = rt::ScriptDoor::enter(life(), [&] {
            const std::optional<std::string> raised = llua::LuaState::protect(lua, [&] {
                ScriptRequire::install(lua, modFolder);
                int status = 0;
                if (isSource) {
                    status = luaL_loadbufferx(lua, origin_.data(), origin_.size(), origin_.c_str(), "t");
                } else if (!GameFiles::exists(origin_) || GameFiles::isDirectory(origin_)) {
                    lua_pushstring(lua, ("cannot open " + origin_).c_str());
                    status = LUA_ERRFILE;
                } else {
                    status = luaL_loadfilex(lua, origin_.c_str(), "t");
                }
                if (status == 0) status = llua::LuaState::call(lua, 0, 0);
                if (status != 0) {
                    const char* text = lua_tostring(lua, -1);
                    failure = text ? text : "";
                }
            });
            if (raised) failure = raised;
        });
    } catch (const std::exception& error) {
        GameLog::trace(error.what());
        return;
    }
    // A failure of the game's own while it ran is on the script's log already.
    if (!ran) return;
    if (failure) {
        GameLog::trace(*failure);
        platform::Alert::show(*failure, "Error on lua script!");
        closeState();
        return;
    }
    // A script that stopped itself as it started is closed now that its run has returned.
    if (closed) {
        closeState();
        return;
    }
    GameLog::trace("lua file loaded succesfully:" + (isSource ? std::string("unknown") : origin_));
    call("onCreate");
}

rt::Value GroobaLua::call(const std::string& func, const rt::Ref<rt::Array>& args) {
    if (closed) return LuaUtils::continueValue();
    lastCalledFunction = func;
    lastCalledScript = this;
    if (!lua) return LuaUtils::continueValue();

    // A hook the script does not have costs a look-up only.
    int type = LUA_TNIL;
    const std::optional<std::string> lookedUp = llua::LuaState::protect(lua, [&] {
        llua::LuaState::pushGlobal(lua, func);
        type = lua_type(lua, -1);
    });
    if (type != LUA_TFUNCTION) {
        if (type != LUA_TNIL || lookedUp)
            luaTrace("ERROR (" + func + "): " + lookedUp.value_or("attempt to call a " + LuaUtils::typeToString(type) + " value"),
                     false, false, kRed);
        return LuaUtils::continueValue();
    }

    const rt::Ref<GroobaLua> self(this);
    ++callDepth_;
    rt::Value result = LuaUtils::continueValue();
    // What went wrong, and whether it is shown whatever the script's mode (it stopped the script).
    std::optional<std::string> failure;
    bool stopping = false;
    rt::ScriptDoor::hook(
        *this, func.c_str(),
        [&] {
            const std::optional<std::string> raised = llua::LuaState::protect(lua, [&] {
                // Again, on this protected call's own stack.
                llua::LuaState::pushGlobal(lua, func);
                if (!lua_isfunction(lua, -1)) return;
                const int32_t count = args ? args->length() : 0;
                for (int32_t i = 0; i < count; ++i) llua::Convert::toLua(lua, args->get(i));
                const int status = llua::LuaState::call(lua, count, 1, func.c_str());
                if (status != 0) {
                    stopping = status == llua::LuaState::kErrTime;
                    failure = getErrorMessage(status);
                    return;
                }
                const rt::Value answer = llua::Convert::fromLua(lua, -1);
                if (!answer.isNull()) result = answer;
            });
            if (raised) failure = raised;
        },
        [&](const rt::Error& error) { failure = error.value().toString(); });
    if (failure) luaTrace("ERROR (" + func + "): " + *failure, stopping, false, kRed);
    if (--callDepth_ == 0 && closed && !rt::RunningScript::isRunning(*this)) closeState();
    return result;
}

std::string GroobaLua::hostName() const { return scriptName; }

void GroobaLua::reportLaterFailure(const rt::Error& failure) {
    luaTrace("ERROR (" + scriptName + "): " + failure.value().toString(), true, false, kRed);
}

void GroobaLua::halted(const std::string& why) {
    luaTrace(scriptName + " stopped: " + why, true, false, kRed);
    stop();
}

// Written raw, so that a script's own rules for its globals (an error for names it did not
// declare) never see the game's writes.
void GroobaLua::set(const std::string& variable, const rt::Value& data) {
    if (!lua) return;
    const std::optional<std::string> failure = llua::LuaState::protect(lua, [&] {
        llua::Convert::toLua(lua, data);
        llua::LuaState::setGlobal(lua, variable);
    });
    if (!failure) return;
    // A script's value refused past the scripts' memory bound: that script's error.
    if (*failure == llua::LuaState::kOutOfMemory && rt::ScriptMemory::charging()) throw rt::Error(rt::Value(rt::ScriptMemory::message()));
    reportLaterFailure(rt::Error(rt::Value(*failure)));
}

void GroobaLua::stop() {
    closed = true;
    endLife();
    // A call into the state that runs now (a hook, or a function of the script the game called)
    // keeps it until it returns.
    if (callDepth_ == 0 && !rt::RunningScript::isRunning(*this)) closeState();
}

void GroobaLua::closeState() {
    llua::LuaState::close(lua);
    lua = nullptr;
    // Its own HScript is destroyed; anything else a script stored there is let go.
    const rt::Value attached = std::exchange(hscript, rt::Value());
    if (HScript* script = attached.as<HScript>()) script->destroy();
}

// The game's Lua functions, family by family, then the functions host code added.
void GroobaLua::registerFunctions() {
    ScriptFunctions::implement(*this);
    SpriteFunctions::implement(*this);
    AnimationFunctions::implement(*this);
    DrawOrderFunctions::implement(*this);
    TweenFunctions::implement(*this);
    TimerFunctions::implement(*this);
    SongFlowFunctions::implement(*this);
    ScoreFunctions::implement(*this);
    CameraFunctions::implement(*this);
    SoundFunctions::implement(*this);
    ColorFunctions::implement(*this);
    DiscordClient::addLuaCallbacks(lua);
    Achievements::addLuaCallbacks(lua);
    Language::addLuaCallbacks(lua);
    HScript::implement(*this);
    OrbAnimateFunctions::implement(*this);
    ReflectionFunctions::implement(*this);
    TextFunctions::implement(*this);
    ExtraFunctions::implement(*this);
    CustomSubstate::implement(*this);
    ShaderFunctions::implement(*this);
    DeprecatedFunctions::implement(*this);
    for (const auto& [name, function] : customFunctions->entries())
        if (!function.isNull()) llua::Lua_helper::add_callback(lua, name, function);
}

void GroobaLua::addCallback(const std::string& name, LuaFunction function) {
    addGlobalCallback(lua, name, std::move(function));
}

void GroobaLua::addGlobalCallback(lua_State* l, const std::string& name, LuaFunction function) {
    llua::Lua_helper::add_callback(l, name,
                                   rt::Value(rt::makeFunction(name, -1, [function = std::move(function)](
                                                                            std::span<const rt::Value> args) {
                                       return function(LuaArgs(args));
                                   })));
}

void GroobaLua::addLocalCallback(const std::string& name, const rt::Value& function) {
    // A script that failed to load or was stopped has no state to bind the name in.
    if (!lua) return;
    callbacks->set(name, function);
    rt::deref(llua::Lua_helper::callbacks).set(name, rt::Value());
    llua::Lua_helper::bind_global_callback(lua, name);
}

bool GroobaLua::initLuaShader(const std::string& name) {
    if (!ClientPrefs::data->shaders) return false;
    if (const rt::Array* kept = runtimeShaders->get(name).asArray();
        kept && (!kept->get(0).isNull() || !kept->get(1).isNull())) {
        luaTrace("Shader " + name + " was already initialized!");
        return true;
    }
    std::vector<std::string> folders = {"assets/shared/shaders/", "mods/shaders/"};
    if (!Mods::currentModDirectory.empty()) folders.insert(folders.begin(), "mods/" + Mods::currentModDirectory + "/shaders/");
    for (const rt::Value& mod : rt::deref(Mods::globalMods).items)
        folders.insert(folders.begin(), "mods/" + mod.toString() + "/shaders/");
    for (const std::string& folder : folders) {
        if (!GameFiles::isDirectory(folder)) continue;
        const std::optional<std::string> fragment = GameFiles::readText(folder + name + ".frag");
        const std::optional<std::string> vertex = GameFiles::readText(folder + name + ".vert");
        if (!fragment && !vertex) continue;
        runtimeShaders->set(name, rt::Value(rt::make<rt::Array>(std::initializer_list<rt::Value>{
                                      fragment ? rt::Value(*fragment) : rt::Value(), vertex ? rt::Value(*vertex) : rt::Value()})));
        return true;
    }
    luaTrace("Missing shader " + name + " .frag AND .vert files!", false, false, kRed);
    return false;
}

std::string GroobaLua::getErrorMessage(int32_t status) {
    // Without a state, or with nothing on its stack (a script asked for another's message),
    // there is no message to take: the status alone tells the error. A number is read as a
    // number, never turned into a string in place, so that taking the message allocates nothing
    // in the state and cannot itself fail.
    if (lua && lua_gettop(lua) > 0) {
        const int type = lua_type(lua, -1);
        std::string message;
        if (type == LUA_TSTRING) message = TextUtil::trim(lua_tostring(lua, -1));
        else if (type == LUA_TNUMBER) message = rt::formatFloat(lua_tonumber(lua, -1));
        lua_pop(lua, 1);
        if (!message.empty()) return message;
    }
    switch (status) {
        case LUA_ERRRUN: return "Runtime Error";
        case LUA_ERRMEM: return "Memory Allocation Error";
        case LUA_ERRERR: return "Critical Error";
        default: return "Unknown Error";
    }
}

void GroobaLua::luaTrace(const std::string& text, bool ignoreCheck, bool deprecated, uint32_t color) {
    if (!ignoreCheck && !getBool("luaDebugMode")) return;
    if (deprecated && !getBool("luaDeprecatedWarnings")) return;
    rt::callMethod(playState(), "addTextToDebug",
                   std::array{rt::Value(text), rt::Value(static_cast<int32_t>(color))});
}

bool GroobaLua::getBool(const std::string& variable) {
    lua_State* l = lastCalledScript ? lastCalledScript->lua : nullptr;
    if (!l) return false;
    bool on = false;
    llua::LuaState::protect(l, [&] {
        llua::LuaState::pushGlobal(l, variable);
        const rt::Value value = llua::Convert::fromLua(l, -1);
        on = !value.isNull() && value.toString() == "true";
    });
    return on;
}

std::optional<std::string> GroobaLua::findScript(const std::string& scriptFile, const std::string& ext) {
    const bool hasExt = scriptFile.size() >= ext.size() &&
                        scriptFile.compare(scriptFile.size() - ext.size(), ext.size(), ext) == 0;
    const std::string file = hasExt ? scriptFile : scriptFile + ext;
    const std::string path = Paths::getPath(file, "TEXT");
    if (GameFiles::exists(path)) return path;
    if (GameFiles::exists(file)) return file;
    return std::nullopt;
}

rt::Ref<rt::Object> GroobaLua::get_lua() const { return llua::State::of(lua); }

RT_REFLECT(GroobaLua, "vorpalua.GroobaLua", rt::Object) {
    using C = GroobaLua;
    r.construct([](rt::Args a) { return rt::make<GroobaLua>(a.str(0), a.flag(1)); });
    // Read only: a script cannot hand a script another state.
    r.property("lua", &C::get_lua);
    r.field("camTarget", &C::camTarget);
    r.field("scriptName", &C::scriptName);
    r.field("modFolder", &C::modFolder);
    r.field("closed", &C::closed);
    r.field("hscript", &C::hscript);
    r.field("callbacks", &C::callbacks);
    r.field("lastCalledFunction", &C::lastCalledFunction);
    r.field("runtimeShaders", &C::runtimeShaders);
    r.staticField("customFunctions", &C::customFunctions);
    r.staticField("lastCalledScript", &C::lastCalledScript);
    r.method("set", &C::set);
    r.method("call", &C::call, {rt::Value()});
    r.method("stop", &C::stop);
    r.method("addLocalCallback", &C::addLocalCallback);
    r.method("getErrorMessage", &C::getErrorMessage);
    r.method("initLuaShader", &C::initLuaShader);
    r.method("oldTweenFunction", [](C*, rt::Value tag, std::string vars, rt::Value values, double duration, std::string ease,
                                    std::string funcName) {
        const auto key = TweenFunctions::oldTweenFunction(
            tag.isNull() ? std::nullopt : std::optional<std::string>(tag.toString()), vars, values, duration, ease, funcName);
        return key ? rt::Value(*key) : rt::Value();
    });
    r.method("noteTweenFunction", [](C*, rt::Value tag, int32_t note, rt::Value values, double duration, std::string ease) {
        const auto key = TweenFunctions::noteTweenFunction(
            tag.isNull() ? std::nullopt : std::optional<std::string>(tag.toString()), note, values, duration, ease);
        return key ? rt::Value(*key) : rt::Value();
    });
    r.staticMethod("luaTrace", &C::luaTrace, {false, false, static_cast<int32_t>(0xFFFFFFFF)});
    r.staticMethod("getBool", &C::getBool);
    r.staticMethod("findScript", &C::findScript, {".lua"});
}
