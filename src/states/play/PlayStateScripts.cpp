// Calling the hooks of the song's Lua and HScript scripts and combining their answers, pushing
// variables into them, the on-screen script log, and starting scripts and reading shader
// sources by path.

#include <array>
#include <iostream>
#include <span>
#include <unordered_map>
#include <utility>
#include <vector>

#include "backend/ClientPrefs.h"
#include "backend/GameFiles.h"
#include "backend/GameLog.h"
#include "backend/Mods.h"
#include "backend/Paths.h"
#include "orb/OrbG.h"
#include "orb/system/frontEnds/LogFrontEnd.h"
#include "quorvex/hscript/Error.h"
#include "quorvex/hscript/Printer.h"
#include "quorvex/rune/ErrorSeverity.h"
#include "quorvex/rune/Rune.h"
#include "runtime/ClassInfo.h"
#include "runtime/EntriesOf.h"
#include "runtime/Function.h"
#include "runtime/Record.h"
#include "runtime/String.h"
#include "shaders/ErrorHandledRuntimeShader.h"
#include "states/PlayState.h"
#include "vorpalua/DebugLuaText.h"
#include "vorpalua/GroobaLua.h"
#include "vorpalua/HScript.h"
#include "vorpalua/LuaUtils.h"

namespace {

// The most of a message a script log line shows (a dozen lines across the screen): each character
// shown is painted, so a script's text of megabytes would hold the game for a minute. The console
// gets the whole text.
constexpr int32_t kMostLogLineUnits = 1000;

rt::Ref<rt::Array> listOf(std::initializer_list<rt::Value> items) { return rt::make<rt::Array>(items); }

bool contains(const rt::Array* list, const rt::Value& value) {
    if (!list) return false;
    for (const rt::Value& item : list->items)
        if (item == value) return true;
    return false;
}

// The answers that never become the combined answer: the given list, or the continue marker.
rt::Ref<rt::Array> excludedOrContinue(const rt::Ref<rt::Array>& excludedValues) {
    return excludedValues ? excludedValues : listOf({LuaUtils::Function_Continue});
}

template <class... A>
rt::Value callOn(const rt::Value& script, const char* method, A&&... args) {
    const rt::Value list[] = {rt::Value(std::forward<A>(args))...};
    return rt::callMethod(script, method, std::span<const rt::Value>(list, sizeof...(A)));
}

// The members one language's walks reach a script by, and which classes have them all: a script,
// or an object standing for one. What else a script put in the list (an object of another class,
// the state itself) is left out, as null and numbers are. A class's members are fixed once built
// (classes live as long as the program), so each class is looked at once and a walk then costs
// one hash lookup per entry.
class ScriptShape {
public:
    explicit ScriptShape(std::initializer_list<const char*> members) {
        for (const char* name : members) members_.emplace_back(name);
    }

    bool fits(const rt::Object& entry) {
        const rt::ClassInfo* c = entry.classInfo();
        if (!c) return false;
        if (auto known = answers_.find(c); known != answers_.end()) return known->second;
        bool all = true;
        for (const rt::Name& name : members_) all = all && c->findInstance(name);
        answers_.emplace(c, all);
        return all;
    }

private:
    std::vector<rt::Name> members_;
    std::unordered_map<const rt::ClassInfo*, bool> answers_;
};

// Lua scripts are reached by `closed`, `scriptName`, `call` and `set`; HScript scripts by
// `exists`, `origin`, `call` and `set`.
ScriptShape& luaShape() {
    static ScriptShape shape{"closed", "scriptName", "call", "set"};
    return shape;
}
ScriptShape& hscriptShape() {
    static ScriptShape shape{"exists", "origin", "call", "set"};
    return shape;
}

void removeFirst(rt::Array& list, const rt::Value& item) {
    for (auto it = list.items.begin(); it != list.items.end(); ++it)
        if (*it == item) {
            list.items.erase(it);
            return;
        }
}

}  // namespace

rt::Value PlayState::callOnScripts(const std::string& funcName, std::initializer_list<rt::Value> args,
                                   bool ignoreStopMarkers) {
    if (luaArray->length() == 0 && hscriptArray->length() == 0) return LuaUtils::continueValue();
    return callOnScriptsWith(funcName, listOf(args), ignoreStopMarkers, nullptr, nullptr);
}

rt::Value PlayState::callOnLuas(const std::string& funcName, std::initializer_list<rt::Value> args,
                                bool ignoreStopMarkers) {
    if (luaArray->length() == 0) return LuaUtils::continueValue();
    return callOnLuasWith(funcName, listOf(args), ignoreStopMarkers, nullptr, nullptr);
}

rt::Value PlayState::callOnHScript(const std::string& funcName, std::initializer_list<rt::Value> args,
                                   bool ignoreStopMarkers) {
    if (hscriptArray->length() == 0) return LuaUtils::continueValue();
    return callOnHScriptWith(funcName, listOf(args), ignoreStopMarkers, nullptr, nullptr);
}

rt::Value PlayState::callOnScriptsWith(const std::string& funcName, const rt::Ref<rt::Array>& args,
                                       bool ignoreStopMarkers, const rt::Ref<rt::Array>& excludedScripts,
                                       const rt::Ref<rt::Array>& excludedValues) {
    const rt::Ref<rt::Array> callArgs = args ? args : listOf({});
    const rt::Ref<rt::Array> skipped = excludedScripts ? excludedScripts : listOf({});
    const rt::Ref<rt::Array> excluded = excludedOrContinue(excludedValues);
    rt::Value result = callOnLuasWith(funcName, callArgs, ignoreStopMarkers, skipped, excluded);
    if (result.isNull() || contains(excluded.get(), result))
        result = callOnHScriptWith(funcName, callArgs, ignoreStopMarkers, skipped, excluded);
    return result;
}

// Each Lua script is reached by name: `closed`, `scriptName` and `call` (name, argument list).
rt::Value PlayState::callOnLuasWith(const std::string& funcName, const rt::Ref<rt::Array>& args,
                                    bool ignoreStopMarkers, const rt::Ref<rt::Array>& excludedScripts,
                                    const rt::Ref<rt::Array>& excludedValues) {
    rt::Value answer = LuaUtils::continueValue();
    const rt::Ref<rt::Array> callArgs = args ? args : listOf({});
    const rt::Ref<rt::Array> excluded = excludedOrContinue(excludedValues);
    std::vector<rt::Value> dropped;
    const rt::Ref<rt::Array> scripts = luaArray;
    for (rt::Object& entry : rt::entriesOf<rt::Object>(scripts)) {
        if (!luaShape().fits(entry)) continue;
        const rt::Value script(&entry);
        if (rt::getField(script, "closed").toBool()) {
            dropped.push_back(script);
            continue;
        }
        if (contains(excludedScripts.get(), rt::getField(script, "scriptName"))) continue;
        const rt::Value value = callOn(script, "call", funcName, callArgs);
        if ((LuaUtils::isMarker(value, LuaUtils::Function_StopLua) || LuaUtils::isMarker(value, LuaUtils::Function_StopAll)) &&
            !contains(excluded.get(), value) && !ignoreStopMarkers) {
            answer = value;
            break;
        }
        if (!value.isNull() && !contains(excluded.get(), value)) answer = value;
        if (rt::getField(script, "closed").toBool()) dropped.push_back(script);
    }
    for (const rt::Value& script : dropped) removeFirst(*scripts, script);
    return answer;
}

// Each HScript script is reached by name: `exists` (name), `origin` and `call` (name, argument
// list), whose record holds `returnValue`.
rt::Value PlayState::callOnHScriptWith(const std::string& funcName, const rt::Ref<rt::Array>& args,
                                       bool ignoreStopMarkers, const rt::Ref<rt::Array>& excludedScripts,
                                       const rt::Ref<rt::Array>& excludedValues) {
    rt::Value answer = LuaUtils::continueValue();
    // A copy: the continue marker is added to it, never to the caller's list.
    auto excluded = excludedValues ? rt::make<rt::Array>(excludedValues->items) : listOf({});
    excluded->push(LuaUtils::Function_Continue);
    if (!hscriptArray || hscriptArray->length() < 1) return answer;
    const rt::Ref<rt::Array> callArgs = args ? args : listOf({});
    for (rt::Object& entry : rt::entriesOf<rt::Object>(hscriptArray)) {
        if (!hscriptShape().fits(entry)) continue;
        const rt::Value script(&entry);
        if (!callOn(script, "exists", funcName).toBool() ||
            contains(excludedScripts.get(), rt::getField(script, "origin")))
            continue;
        const rt::Value record = callOn(script, "call", funcName, callArgs);
        if (record.isNull()) continue;
        const rt::Value value = rt::getField(record, "returnValue");
        if ((LuaUtils::isMarker(value, LuaUtils::Function_StopHScript) || LuaUtils::isMarker(value, LuaUtils::Function_StopAll)) &&
            !contains(excluded.get(), value) && !ignoreStopMarkers) {
            answer = value;
            break;
        }
        if (!value.isNull() && !contains(excluded.get(), value)) answer = value;
    }
    return answer;
}

void PlayState::setOnScripts(const std::string& varName, const rt::Value& value,
                             const rt::Ref<rt::Array>& excludedScripts) {
    setOnLuas(varName, value, excludedScripts);
    setOnHScript(varName, value, excludedScripts);
}

void PlayState::setOnLuas(const std::string& varName, const rt::Value& value, const rt::Ref<rt::Array>& excludedScripts) {
    for (rt::Object& entry : rt::entriesOf<rt::Object>(luaArray)) {
        if (!luaShape().fits(entry)) continue;
        const rt::Value script(&entry);
        if (contains(excludedScripts.get(), rt::getField(script, "scriptName"))) continue;
        callOn(script, "set", varName, value);
    }
}

void PlayState::setOnHScript(const std::string& varName, const rt::Value& value,
                             const rt::Ref<rt::Array>& excludedScripts) {
    for (rt::Object& entry : rt::entriesOf<rt::Object>(hscriptArray)) {
        if (!hscriptShape().fits(entry)) continue;
        const rt::Value script(&entry);
        if (contains(excludedScripts.get(), rt::getField(script, "origin"))) continue;
        callOn(script, "set", varName, value, true);
    }
}

void PlayState::addTextToDebug(const std::string& text, uint32_t color) {
    // The log's group, made again when a script destroyed it or took its member list.
    if (luaDebugGroup && !luaDebugGroup->members) {
        luaDebugGroup->renew();
        if (camOther)
            luaDebugGroup->set_cameras(rt::make<rt::Array>(std::initializer_list<rt::Value>{rt::Value(camOther)}));
    }
    const rt::Ref<DebugLuaText> line(
        luaDebugGroup ? luaDebugGroup->recycle(DebugLuaText::staticClass()).as<DebugLuaText>() : nullptr);
    if (line) {
        const size_t shown = rt::utf8Offset(text, kMostLogLineUnits);
        line->set_text(shown < text.size() ? text.substr(0, shown) + "..." : text);
        line->set_color(color);
        line->disableTime = 6;
        line->set_alpha(1);
        line->setPosition(10, 8 - line->get_height());
        const double shift = line->get_height() + 2;
        for (const rt::Value& member : luaDebugGroup->members->items)
            if (OrbObject* object = member.as<OrbObject>(); object && object->alive) object->y += shift;
        luaDebugGroup->add(line.get());
    }
    std::cout << text << std::endl;
}

namespace {

using quorvex::rune::ErrorSeverity;
using quorvex::rune::Rune;

// A script log channel as the program installs it: the console line of the log level, then,
// while a song plays, the message on the play state's script log ("(hook) - file:line: text",
// the line left out for a Lua script's HScript and where the position says it means nothing).
rt::Value scriptLogChannel(const char* name, ErrorSeverity severity, const char* prefix, uint32_t color) {
    return rt::Value(rt::makeFunction(name, 2, [severity, prefix, color](std::span<const rt::Value> args) {
        const rt::Args a(args);
        const rt::Value level(reflectEnum(static_cast<ErrorSeverity*>(nullptr))->value(static_cast<int32_t>(severity)));
        const rt::Value pos = a.value(1).isNull() ? Rune::getDefaultPos() : a.value(1);
        rt::callValue(Rune::logLevel(), level, a.value(0), pos);
        if (rt::getField(pos, "showLine").isNull()) rt::setField(pos, "showLine", rt::Value(true));
        const rt::Value funcName = rt::getField(pos, "funcName");
        std::string message = funcName.isNull() ? std::string() : "(" + funcName.toString() + ") - ";
        message += rt::getField(pos, "fileName").toString() + ":";
        if (rt::getField(pos, "isLua").toBool()) {
            message += "HScript:";
            rt::setField(pos, "showLine", rt::Value(false));
        }
        if (rt::getField(pos, "showLine").toBool()) message += rt::getField(pos, "lineNumber").toString() + ":";
        message += " " + a.value(0).toString();
        if (PlayState::instance)
            rt::callMethod(rt::Value(static_cast<const rt::Object*>(PlayState::instance)), "addTextToDebug",
                           std::array{rt::Value(prefix + message), rt::Value(static_cast<int32_t>(color))});
        return rt::Value();
    }));
}

// Installed as the program starts, before any script runs; scripts may replace them by name.
[[maybe_unused]] const bool scriptLogInstalled = [] {
    Rune::warn() = scriptLogChannel("warn", ErrorSeverity::WARN, "WARNING: ", 0xFFFFFF00);
    Rune::error() = scriptLogChannel("error", ErrorSeverity::ERROR, "ERROR: ", 0xFFFF0000);
    Rune::fatal() = scriptLogChannel("fatal", ErrorSeverity::FATAL, "FATAL: ", 0xFFBB0000);
    return true;
}();

// The file for a relative path: the mods' copy, else the shared assets' one; empty when neither
// exists.
std::string scriptFile(const std::string& path) {
    const std::string inMods = Paths::modFolders(path);
    if (GameFiles::exists(inMods)) return inMods;
    const std::string shared = Paths::getSharedPath(path);
    return GameFiles::exists(shared) ? shared : std::string();
}

}  // namespace

bool PlayState::isPlainScriptName(const std::string& name) {
    return name.find_first_of("/\\") == std::string::npos && name.find("..") == std::string::npos;
}

bool PlayState::startLuasNamed(const std::string& path) {
    const std::string file = scriptFile(path);
    if (file.empty()) return false;
    for (const rt::Value& script : luaArray->items)
        if (const GroobaLua* lua = script.as<GroobaLua>(); lua && lua->scriptName == file) return false;
    startLua(file);
    return true;
}

void PlayState::startLua(const std::string& file) {
    scriptsStarted_ = true;
    rt::make<GroobaLua>(file, false, true);
}

bool PlayState::startHScriptsNamed(const std::string& path) {
    const std::string file = scriptFile(path);
    if (file.empty() || quorvex::rune::Rune::instances()->exists(file)) return false;
    initHScript(file);
    return true;
}

void PlayState::initHScript(const std::string& path) {
    scriptsStarted_ = true;
    try {
        const rt::Ref<HScript> script = HScript::create(rt::Value(), path);
        if (script->exists("onCreate")) script->call("onCreate");
        GameLog::trace("initialized hscript interp successfully: " + path);
        hscriptArray->push(rt::Value(script));
        script->adoptedByGame();
    } catch (const rt::Error& e) {
        const rt::Value left = HScript::reportLoadError(e, path);
        if (!left.isNull()) rt::callMethod(left, "destroy", {});
    }
}

bool PlayState::initLuaShader(const std::string& shaderName, int32_t) {
    if (!ClientPrefs::data->shaders) return false;
    if (runtimeShaders->exists(shaderName)) {
        OrbG::log->warn(rt::Value("Shader " + shaderName + " was already initialized!"));
        return true;
    }
    const auto source = [](const std::string& file) {
        const std::optional<std::string> text = GameFiles::readText(file);
        return text ? rt::Value(*text) : rt::Value();
    };
    for (const std::string& folder : Mods::directoriesWithFile(Paths::getSharedPath(), "shaders/")) {
        const rt::Value frag = source(folder + shaderName + ".frag");
        const rt::Value vert = source(folder + shaderName + ".vert");
        if (frag.isNull() && vert.isNull()) continue;
        runtimeShaders->set(shaderName, rt::Value(rt::make<rt::Array>(std::initializer_list<rt::Value>{frag, vert})));
        return true;
    }
    addTextToDebug("Missing shader " + shaderName + " .frag AND .vert files!", 0xFFFF0000);
    return false;
}

rt::Ref<ErrorHandledRuntimeShader> PlayState::createRuntimeShader(const std::string& shaderName) {
    if (!ClientPrefs::data->shaders) return rt::make<ErrorHandledRuntimeShader>(shaderName);
    if (!runtimeShaders->exists(shaderName) && !initLuaShader(shaderName)) {
        OrbG::log->warn(rt::Value("Shader " + shaderName + " is missing!"));
        return rt::make<ErrorHandledRuntimeShader>(shaderName);
    }
    const rt::Array* sources = runtimeShaders->get(shaderName).asArray();
    const auto text = [&](int32_t i) -> std::optional<std::string> {
        const rt::Value value = sources && i < sources->length() ? sources->get(i) : rt::Value();
        if (value.isNull()) return std::nullopt;
        return value.toString();
    };
    return rt::make<ErrorHandledRuntimeShader>(shaderName, text(0), text(1));
}
