// A Lua script's own HScript: made on first use by the script's Lua functions, kept in the
// script's `hscript`, run again with new code by later calls, destroyed when the script stops.

#include "quorvex/hscript/Printer.h"
#include "quorvex/hscript/proxy/ProxyType.h"
#include "runtime/Error.h"
#include "runtime/Function.h"
#include "runtime/Log.h"
#include "runtime/Record.h"
#include "vorpalua/GroobaLua.h"
#include "vorpalua/HScript.h"
#include "vorpalua/LuaUtils.h"

namespace {

using quorvex::rune::Rune;
using rt::Value;

// The Lua script's HScript while it can still run; a destroyed one counts as none. Held while
// it runs, since its code may stop the Lua script, which lets go of it.
rt::Ref<HScript> liveScriptOf(const GroobaLua& lua) {
    HScript* script = lua.hscript.as<HScript>();
    return rt::Ref<HScript>(script && script->interp ? script : nullptr);
}

// The script error record a failure carries, or null for any other failure.
const quorvex::hscript::Error* scriptErrorOf(const rt::Error& failure) {
    return failure.value().as<quorvex::hscript::Error>();
}

// A position naming the Lua function being run, when there is one.
Value withLuaFunction(Value pos, const GroobaLua& lua) {
    if (!lua.lastCalledFunction.empty()) rt::setField(pos, "funcName", Value(lua.lastCalledFunction));
    return pos;
}

// A position of the Lua script itself, with one flag for the log's handlers.
Value luaScriptPos(const GroobaLua& lua, const char* flag, bool value) {
    auto pos = rt::make<rt::Record>();
    pos->set("fileName", Value(lua.scriptName));
    pos->set(flag, Value(value));
    return withLuaFunction(Value(pos), lua);
}

// The position inside the HScript, marked as belonging to a Lua script. Code that destroyed its
// own script leaves only the script's name.
Value interpPos(const HScript& script, const GroobaLua& lua, const char* flag, bool value) {
    Value pos = script.interp ? script.interp->posInfos() : Rune::getDefaultPos(script.get_name());
    rt::setField(pos, flag, Value(value));
    return withLuaFunction(pos, lua);
}

void reportError(const quorvex::hscript::Error* error, const Value& pos) {
    rt::callValue(Rune::error(), Value(quorvex::hscript::Printer::errorToString(error, false)), pos);
}

void traceMaking(const GroobaLua& lua, int32_t line, const char* method) {
    auto pos = rt::make<rt::Record>();
    pos->set("fileName", Value("source/vorpalua/HScript"));
    pos->set("lineNumber", Value(line));
    pos->set("className", Value("vorpalua.HScript"));
    pos->set("methodName", Value(method));
    rt::callValue(rt::Log::trace(), Value("initializing zubo interp for: " + lua.scriptName), Value(pos));
}

// A call's result as Lua may receive it: null for values Lua has no form of.
Value forLua(const rt::Ref<quorvex::rune::RuneCall>& call) {
    if (!call) return Value();
    return LuaUtils::isLuaSupported(call->returnValue) ? call->returnValue : Value();
}

// runZuboCode(code, varsToBring, funcName, args).
Value runZuboCode(GroobaLua& lua, const LuaArgs& a) {
    HScript::initZuboModuleCode(lua, a.text(0, "null"), a.any(1));
    const rt::Ref<HScript> script = liveScriptOf(lua);
    if (!script) return Value();
    if (a.has(2)) {
        const rt::Ref<quorvex::rune::RuneCall> call = script->call(a.text(2, "null"), a.any(3));
        if (call) return forLua(call);
    }
    return script->returnValue;
}

// runZuboFunction(funcName, args).
Value runZuboFunction(GroobaLua& lua, const LuaArgs& a) {
    if (const rt::Ref<HScript> script = liveScriptOf(lua)) return a.has(0) ? forLua(script->call(a.text(0, "null"), a.any(1))) : Value();
    rt::callValue(Rune::error(),
                  Value("runZuboFunction: HScript has not been initialized yet! Use \"runZuboCode\" to initialize it"),
                  luaScriptPos(lua, "showLine", false));
    return Value();
}

// addZuboLibrary(className, package = ""): the class, or else the enumeration, of the path under
// the bare class name.
Value addZuboLibrary(GroobaLua& lua, const LuaArgs& a) {
    const std::string package = a.text(1, "");
    const std::string name = a.text(0, package.empty() ? "" : "null");
    const std::string path = package.empty() ? name : package + "." + name;
    Value found = quorvex::hscript::proxy::ProxyType::resolveClass(path);
    if (found.isNull()) found = quorvex::hscript::proxy::ProxyType::resolveEnum(path);
    HScript::initZuboModule(lua);
    const rt::Ref<HScript> script = liveScriptOf(lua);
    const Value pos = interpPos(rt::deref(script), lua, "showLine", false);
    try {
        if (!found.isNull()) script->set(name, found);
    } catch (const rt::Error& failure) {
        const quorvex::hscript::Error* error = scriptErrorOf(failure);
        if (!error) throw;
        reportError(error, pos);
    }
    GroobaLua::lastCalledScript = &lua;
    if (GroobaLua::getBool("luaDebugMode") && GroobaLua::getBool("luaDeprecatedWarnings"))
        rt::callValue(Rune::warn(), Value("addZuboLibrary is deprecated! Import classes through \"import\" in HScript!"), pos);
    return Value();
}

}  // namespace

void HScript::implement(GroobaLua& lua) {
    using Body = Value (*)(GroobaLua&, const LuaArgs&);
    const std::pair<const char*, Body> functions[] = {
        {"runZuboCode", &runZuboCode}, {"runZuboFunction", &runZuboFunction}, {"addZuboLibrary", &addZuboLibrary}};
    for (const auto& [name, body] : functions)
        lua.addLocalCallback(name, Value(rt::makeFunction(name, -1, [&lua, body](std::span<const Value> args) {
                                 return body(lua, LuaArgs(args));
                             })));
}

void HScript::initZuboModule(GroobaLua& lua) {
    if (liveScriptOf(lua)) return;
    traceMaking(lua, 41, "initZuboModule");
    lua.hscript = Value(create(Value(&lua)));
}

void HScript::initZuboModuleCode(GroobaLua& lua, const std::string& code, const Value& vars) {
    const rt::Ref<HScript> script = liveScriptOf(lua);
    if (!script) {
        traceMaking(lua, 51, "initZuboModuleCode");
        try {
            lua.hscript = Value(create(Value(&lua), code, vars));
        } catch (const rt::Error& failure) {
            const quorvex::hscript::Error* error = scriptErrorOf(failure);
            if (!error) throw;
            reportError(error, luaScriptPos(lua, "isLua", true));
            lua.hscript = Value();
        }
        return;
    }
    try {
        script->scriptCode = code;
        script->set_varsToBring(vars);
        script->parse(true);
        script->returnValue = script->execute();
    } catch (const rt::Error& failure) {
        const quorvex::hscript::Error* error = scriptErrorOf(failure);
        if (!error) throw;
        reportError(error, interpPos(*script, lua, "isLua", true));
        script->returnValue = Value();
    }
}
