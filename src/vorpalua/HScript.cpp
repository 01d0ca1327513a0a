#include "vorpalua/HScript.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "backend/GameFiles.h"
#include "backend/Mods.h"
#include "orb/OrbG.h"
#include "orb/OrbState.h"
#include "quorvex/hscript/Printer.h"
#include "runtime/Error.h"
#include "runtime/Function.h"
#include "runtime/Record.h"
#include "runtime/ScriptDoor.h"
#include "vorpalua/CustomInterp.h"
#include "vorpalua/GroobaLua.h"

namespace {

std::vector<std::string> splitAt(const std::string& s, char sep) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (size_t at; (at = s.find(sep, start)) != std::string::npos; start = at + 1) parts.push_back(s.substr(start, at - start));
    parts.push_back(s.substr(start));
    return parts;
}

bool isGlobalMod(const std::string& folder) {
    for (const rt::Value& m : Mods::globalMods->items)
        if (m.toString() == folder) return true;
    return false;
}

// The mod folder of a "mods/<folder>/..." path when that folder is the current or a global mod.
rt::Value modFolderOf(const std::string& path) {
    const std::vector<std::string> parts = splitAt(path, '/');
    if (parts.size() < 2 || parts[0] + "/" != "mods/") return rt::Value();
    if (parts[1] == Mods::currentModDirectory || isGlobalMod(parts[1])) return rt::Value(parts[1]);
    return rt::Value();
}

std::string trimmed(const std::string& s) {
    const auto blank = [](unsigned char c) { return std::isspace(c) != 0; };
    const auto b = std::find_if_not(s.begin(), s.end(), blank);
    const auto e = std::find_if_not(s.rbegin(), s.rend(), blank).base();
    return b < e ? std::string(b, e) : std::string();
}

rt::Value configFor(const std::string& name) {
    return rt::Value(rt::make<quorvex::rune::RuneConfig>(name, rt::Value(false), rt::Value(false)));
}

}  // namespace

// A file path is read only without a parent, only when it has a "/" and no line break, and only
// when it names an existing file inside the game's folders; anything else is the text itself.
// Without a name the script takes the parser's default origin.
HScript::Source HScript::sourceOf(const rt::Value& parent, const std::string& file) {
    Source s{"hscript", file};
    if (parent.isNull()) {
        std::string path = file;
        std::replace(path.begin(), path.end(), '\\', '/');
        if (path.find('/') != std::string::npos && path.find('\n') == std::string::npos && GameFiles::exists(path) &&
            !GameFiles::isDirectory(path)) {
            s.text = GameFiles::readText(path).value_or(std::string());
            s.name = path;
        }
        return s;
    }
    const rt::Value name = rt::getField(parent, "scriptName");
    if (!name.isNull()) s.name = name.toString();
    return s;
}

HScript::HScript(const rt::Value& parent, const std::string& file) : HScript(parent, file, sourceOf(parent, file)) {}

namespace {

// Every script that exists, for the collection of those only they themselves hold. Never torn
// down: scripts that other statics hold are freed at exit after it would be.
std::vector<HScript*>& liveScripts() {
    static auto* const scripts = new std::vector<HScript*>();
    return *scripts;
}

}  // namespace

void HScript::collectSelfHeld() {
    std::vector<rt::Ref<HScript>> selfHeld;
    for (HScript* script : liveScripts())
        if (script->heldOnlyByItself()) selfHeld.emplace_back(script);
    for (const rt::Ref<HScript>& script : selfHeld) script->destroy();
}

bool HScript::heldOnlyByItself() const {
    if (!interp) return false;
    int32_t own = returnValue.rawObject() == this ? 1 : 0;
    for (const auto& [name, value] : interp->variables->entries())
        if (value.rawObject() == this) ++own;
    return own > 0 && refCount() == own;
}

HScript::HScript(const rt::Value& parent, const std::string& file, const Source& source)
    : Rune(source.text, configFor(source.name)) {
    filePath = file;
    if (!file.empty()) {
        origin = rt::Value(file);
        modFolder = modFolderOf(file);
    }
    auto custom = rt::make<CustomInterp>();
    custom->set_parentInstance(rt::Value(OrbG::get_state()));
    custom->showPosOnLog = false;
    custom->host = life();
    interp = custom;
    parentLua = parent.as<GroobaLua>();
    if (!parent.isNull()) {
        origin = rt::getField(parent, "scriptName");
        modFolder = rt::getField(parent, "modFolder");
    }
    collectSelfHeld();
    liveScripts().push_back(this);
}

HScript::~HScript() {
    *self_ = nullptr;
    std::erase(liveScripts(), this);
}

rt::Ref<HScript> HScript::create(const rt::Value& parent, const std::string& file, const rt::Value& vars, bool manualRun) {
    auto script = rt::make<HScript>(parent, file);
    // What hands the script out (its presets, the variables brought in, a run) comes once it is
    // made: an error there, the scripts' memory bound among them, leaves a whole script to
    // destroy, never one half made that its environment or the scripts' registry still holds.
    try {
        script->preset();
        script->set_varsToBring(vars);
        if (!manualRun) script->returnValue = script->execute();
    } catch (const rt::Error&) {
        // The caller never gets the script: its environment (which may hold what the script
        // made) is cleared whatever the error was, a script's own or one the host raised.
        script->returnValue = rt::Value();
        script->destroy();
        throw;
    }
    return script;
}

rt::Value HScript::reportLoadError(const rt::Error& e, const std::string& path) {
    const auto* error = e.value().as<quorvex::hscript::Error>();
    if (!error) throw e;
    auto pos = rt::make<rt::Record>();
    pos->set("fileName", path);
    pos->set("showLine", false);
    rt::callValue(quorvex::rune::Rune::error(), quorvex::hscript::Printer::errorToString(error, false), rt::Value(pos));
    const rt::Ref<rt::StringMap>& instances = quorvex::rune::Rune::instances();
    return instances->exists(path) ? instances->get(path) : rt::Value();
}

const rt::Value& HScript::set_varsToBring(const rt::Value& v) {
    if (!varsToBring.isNull())
        for (const std::string& field : rt::fieldNames(varsToBring)) {
            const std::string name = trimmed(field);
            if (exists(name)) interp->variables->remove(name);
        }
    if (!v.isNull())
        for (const std::string& field : rt::fieldNames(v)) {
            const std::string name = trimmed(field);
            set(name, rt::getField(v, rt::Name(name)));
        }
    varsToBring = v;
    return varsToBring;
}

rt::Value HScript::callPosition(const std::string& funName) const {
    rt::Value pos = interp->posInfos();
    rt::setField(pos, "funcName", rt::Value(funName));
    if (parentLua) {
        rt::setField(pos, "isLua", rt::Value(true));
        if (!parentLua->lastCalledFunction.empty()) rt::setField(pos, "funcName", rt::Value(parentLua->lastCalledFunction));
    }
    return pos;
}

rt::Ref<quorvex::rune::RuneCall> HScript::call(const std::string& funName, const rt::Value& args) {
    if (interp && !ended() && !exists(funName)) {
        rt::callValue(error(), rt::Value("No function named: " + funName), interp->posInfos());
        return nullptr;
    }
    return Rune::call(funName, args);
}

rt::Value HScript::failurePosition(const std::string& funName, bool) const { return callPosition(funName); }

void HScript::set_interp(rt::Ref<quorvex::hscript::Interp> value) {
    if (value == interp) return;
    const rt::Value brought = varsToBring;
    if (interp) set_varsToBring(rt::Value());
    interp = std::move(value);
    if (interp) interp->host = life();
    if (interp) set_varsToBring(brought);
    else varsToBring = brought;
}

void HScript::destroy() {
    // The variables brought in go from the environment with the script: they may hold its
    // interpreter (a script that brought in its own fields), which would then hold itself.
    if (interp) set_varsToBring(rt::Value());
    varsToBring = rt::Value();
    origin = rt::Value();
    // A run's result may hold the script itself (`this`): dropping it here keeps that cycle
    // from outliving the script.
    returnValue = rt::Value();
    parentLua = nullptr;
    Rune::destroy();
}

RT_REFLECT(HScript, "vorpalua.HScript", quorvex::rune::Rune) {
    r.construct([](rt::Args a) { return HScript::create(a.value(0), a.str(1), a.value(2), a.flag(3)); });
    r.field("filePath", &HScript::filePath);
    r.field("modFolder", &HScript::modFolder);
    r.field("returnValue", &HScript::returnValue);
    r.field("parentLua", &HScript::parentLua);
    r.field("origin", &HScript::origin);
    r.property("varsToBring", &HScript::varsToBring, [](HScript* s) { return s->varsToBring; },
               [](HScript* s, rt::Value v) { s->set_varsToBring(v); });
    r.method("call", [](HScript* s, const std::string& n, rt::Value args) { return s->call(n, args); });
    r.method("preset", &HScript::preset);
    r.method("destroy", &HScript::destroy);
    r.method("set_varsToBring", [](HScript* s, rt::Value v) { return s->set_varsToBring(v); });
    r.property("interp", &HScript::interp, nullptr, &HScript::set_interp);
    r.staticMethod("implement", [](rt::Value lua) { HScript::implement(rt::deref(lua.as<GroobaLua>())); });
    r.staticMethod("initZuboModule", [](rt::Value lua) { HScript::initZuboModule(rt::deref(lua.as<GroobaLua>())); });
    r.staticMethod("initZuboModuleCode", [](rt::Value lua, const std::string& code, rt::Value vars) {
        HScript::initZuboModuleCode(rt::deref(lua.as<GroobaLua>()), code, vars);
    });
}
