#include "quorvex/rune/Rune.h"

#include <string>
#include <vector>

#include "quorvex/hscript/Interp.h"
#include "quorvex/hscript/Parser.h"
#include "quorvex/hscript/Printer.h"
#include "quorvex/hscript/proxy/ProxyType.h"
#include "quorvex/rune/lib/Math.h"
#include "quorvex/rune/lib/Std.h"
#include "quorvex/rune/lib/StringTools.h"
#include "runtime/Error.h"
#include "runtime/Function.h"
#include "runtime/HandedFunction.h"
#include "runtime/Log.h"
#include "runtime/Record.h"
#include "runtime/ScriptDoor.h"

namespace quorvex::rune {

Rune::Rune(std::string code, const rt::Value& configValue) {
    const rt::Value given = configValue.isNull() ? rt::Value(rt::make<RuneConfig>("Rune")) : configValue;
    scriptCode = std::move(code);
    config = RuneConfig::from(given);
    config->name = fixScriptName(config->name);
    parser = rt::make<hscript::Parser>();
    interp = rt::make<hscript::Interp>();
    interp->host = life();
    interp->showPosOnLog = false;
    parser->allowTypes = true;
    parser->allowMetadata = true;
    parser->allowJSON = true;
}

rt::Ref<Rune> Rune::create(std::string code, const rt::Value& config) {
    auto script = rt::make<Rune>(std::move(code), config);
    script->start();
    return script;
}

void Rune::start() {
    if (config->autoPreset) preset();
    if (config->autoRun) execute();
}

hscript::ExprRef Rune::parse(bool force) {
    if (force || !expr) expr = parser->parseString(scriptCode, config->name);
    return expr;
}

rt::Value Rune::execute() {
    if (!interp) throw rt::Error(rt::Value("Attempt to run script failed, script is probably destroyed."));
    if (!expr) parse();
    instances()->set(config->name, rt::Value(this));
    config->packageName = parser->packageName;
    // Held for the run: the script may destroy itself while it runs.
    const rt::Ref<hscript::Interp> running = interp;
    const hscript::ExprRef tree = expr;
    const rt::RunningScript script{rt::Ref<rt::Object>(this)};
    return running->execute(tree.get());
}

void Rune::preset() {
    set("Std", rt::Value(lib::Std::staticClass()));
    set("StringTools", rt::Value(lib::StringTools::staticClass()));
    set("Math", rt::Value(lib::Math::staticClass()));
    // The interpreter's liveness handle, so the function neither keeps the script alive nor
    // reaches it after it is gone.
    const hscript::InterpHandle handle = interp ? interp->handle() : nullptr;
    const std::string name = config->name;
    set("trace", rt::Value(rt::makeFunction("trace", -1, [handle, name](std::span<const rt::Value> args) {
        rt::Value pos = handle && *handle ? (*handle)->posInfos() : getDefaultPos(name);
        const rt::Value message = args.empty() ? rt::Value() : args[0];
        if (args.size() > 1) {
            auto rest = rt::make<rt::Array>();
            for (size_t i = 1; i < args.size(); ++i) rest->push(args[i]);
            rt::setField(pos, "customParams", rt::Value(rest));
        }
        rt::callValue(print(), message, pos);
        return rt::Value();
    })));
}

rt::Value Rune::get(const std::string& name) {
    if (!interp) {
        rt::callValue(fatal(), rt::Value("[Rune:get()]: " + interpErrStr + ", when trying to get variable \"" + name + "\", returning false..."),
                      operationPos(316, "get"));
        return rt::Value(false);
    }
    return interp->variables->get(name);
}

void Rune::set(const std::string& name, const rt::Value& value, bool allowOverride) {
    if (!interp || !interp->variables) {
        rt::callValue(fatal(), rt::Value("[Rune:set()]: " + interpErrStr + ", when trying to set variable \"" + name + "\" so variables cannot be set."),
                      operationPos(330, "set"));
        return;
    }
    if (!allowOverride && interp->variables->exists(name)) return;
    // A function of the game's put among the script's names is the script's, as one it read.
    interp->variables->set(name, rt::takenBy(life(), value));
}

bool Rune::exists(const std::string& name) {
    if (!interp) {
        traceAt("[Rune:exists()]: " + interpErrStr + ", returning false...", 388, "exists");
        return false;
    }
    return interp->variables->exists(name);
}

rt::Ref<RuneCall> Rune::call(const std::string& funName, const rt::Value& args) {
    if (!interp) {
        traceAt("[Rune:call()]: " + interpErrStr + ", so functions cannot be called.", 347, "call");
        return nullptr;
    }
    const rt::Value fn = interp->variables->get(funName);
    const bool callable = fn.asFunction() != nullptr;
    rt::Ref<RuneCall> made;
    rt::ScriptDoor::hook(
        *this, funName.c_str(),
        [&] {
            if (!callable) throw rt::Error(rt::Value("Tried to call a non-function, for \"" + funName + "\""));
            const rt::Array* list = args.asArray();
            const std::span<const rt::Value> argv = list ? std::span<const rt::Value>(list->items) : std::span<const rt::Value>();
            made = rt::make<RuneCall>(funName, fn, rt::callValue(fn, argv));
        },
        // The script may have destroyed itself, its interpreter with it.
        [&](const rt::Error& failure) { reportCallFailure(failure.value(), interp ? failurePosition(funName, callable) : getDefaultPos(hostName())); });
    return made;
}

rt::Value Rune::failurePosition(const std::string&, bool callable) const {
    return callable ? interp->posInfos() : getDefaultPos(hostName());
}

void Rune::reportLaterFailure(const rt::Error& failure) { reportCallFailure(failure.value(), getDefaultPos(hostName())); }

void Rune::halted(const std::string& why) {
    reportCallFailure(rt::Value(hostName() + " stopped: " + why), getDefaultPos(hostName()));
}

// "Rune" once a script took the configuration away.
std::string Rune::hostName() const { return config ? config->name : std::string("Rune"); }

void Rune::reportCallFailure(const rt::Value& thrown, const rt::Value& pos) {
    if (const hscript::Error* err = thrown.as<hscript::Error>())
        rt::callValue(error(), rt::Value(hscript::Printer::errorToString(err, false)), pos);
    else
        rt::callValue(error(), rt::Value(thrown.toString()), pos);
}

void Rune::destroy() {
    // Held while the listing that may be the last reference goes.
    const rt::Ref<Rune> self(this);
    // The script's own interpreter (not one it was handed that another script runs) ends with it:
    // what the script kept in it may hold the interpreter itself.
    if (interp && interp->host == life()) interp->destroy();
    endLife();
    // Its configuration's name goes from the list, whichever script it lists now, as scripts
    // expect; and so does any name still listing it, so that one whose configuration a script
    // took away or renamed is not kept for the run.
    if (config && instances()->exists(config->name)) instances()->remove(config->name);
    std::vector<std::string> listedAs;
    for (const auto& [name, v] : instances()->entries())
        if (v.rawObject() == this) listedAs.push_back(name);
    for (const std::string& name : listedAs) instances()->remove(name);
    interp = nullptr;
    parser = nullptr;
}

rt::Value Rune::operationPos(int32_t line, const char* method) {
    rt::Value pos = getDefaultPos("quorvex/rune/Rune");
    rt::setField(pos, "lineNumber", rt::Value(line));
    rt::setField(pos, "className", rt::Value("quorvex.rune.Rune"));
    rt::setField(pos, "methodName", rt::Value(method));
    return pos;
}

void Rune::traceAt(const std::string& text, int32_t line, const char* method) {
    rt::callValue(rt::Log::trace(), rt::Value(text), operationPos(line, method));
}

const rt::Ref<rt::StringMap>& Rune::instances() {
    static const rt::Ref<rt::StringMap> registry = rt::make<rt::StringMap>();
    return registry;
}

std::string Rune::fixScriptName(const std::string& wanted) {
    std::string name = wanted;
    for (int32_t counter = 1; instances()->exists(name); ++counter) name = wanted + "_" + std::to_string(counter);
    return name;
}

void Rune::destroyAll() {
    const auto snapshot = instances()->entries();
    for (const auto& [name, v] : snapshot)
        if (Rune* script = v.as<Rune>(); script && script->interp) script->destroy();
    instances()->clear();
}

void Rune::destroyEnded() {
    std::vector<rt::Ref<Rune>> ended;
    for (const auto& [name, v] : instances()->entries())
        if (Rune* script = v.as<Rune>(); script && script->ended()) ended.emplace_back(script);
    for (const rt::Ref<Rune>& script : ended) script->destroy();
}

rt::Value Rune::getDefaultPos(const std::string& name) {
    return rt::Value(rt::make<rt::Record>(std::initializer_list<std::pair<rt::Name, rt::Value>>{
        {"fileName", rt::Value(name.empty() ? std::string("Rune") : name)},
        {"lineNumber", rt::Value(-1)},
        {"className", rt::Value("UnknownClass")},
        {"methodName", rt::Value("unknownFunction")},
        {"customParams", rt::Value()}}));
}

const rt::Ref<rt::Array>& Rune::importBlocklist() {
    static const rt::Ref<rt::Array> list = rt::make<rt::Array>();
    return list;
}

void Rune::addBlocklistImport(const std::string& path) { importBlocklist()->push(rt::Value(path)); }

const rt::Ref<rt::StringMap>& Rune::importProxies() {
    static const rt::Ref<rt::StringMap> proxies = [] {
        auto m = rt::make<rt::StringMap>();
        m->set("Type", rt::Value(hscript::proxy::ProxyType::staticClass()));
        return m;
    }();
    return proxies;
}

void Rune::addProxyImport(const std::string& path, const rt::Value& value) { importProxies()->set(path, value); }

rt::Value Rune::getProxiedImport(const std::string& path) { return importProxies()->get(path); }

rt::Ref<utils::UsingEntry> Rune::registerUsingGlobal(const std::string& name, const rt::Value& call) {
    auto entry = rt::make<utils::UsingEntry>(name, call);
    registeredUsingEntries()->push(rt::Value(entry));
    return entry;
}

RT_REFLECT(Rune, "quorvex.rune.Rune", rt::Object) {
    r.construct([](rt::Args a) { return Rune::create(a.str(0), a.value(1)); });
    r.field("config", &Rune::config);
    r.property("name", &Rune::get_name);
    r.field("scriptCode", &Rune::scriptCode);
    r.field("interp", &Rune::interp);
    r.field("parser", &Rune::parser);
    r.field("expr", &Rune::expr);
    r.field("interpErrStr", &Rune::interpErrStr);
    r.method("get", &Rune::get);
    r.method("set", &Rune::set, {true});
    r.method("call", [](Rune* s, const std::string& n, rt::Value args) { return s->call(n, args); });
    r.method("parse", &Rune::parse, {false});
    r.method("preset", &Rune::preset);
    r.method("exists", &Rune::exists);
    r.method("execute", &Rune::execute);
    r.method("destroy", &Rune::destroy);
    r.method("get_name", &Rune::get_name);
    r.staticProperty("instances", [] { return Rune::instances(); });
    r.staticProperty("registeredUsingEntries", [] { return Rune::registeredUsingEntries(); });
    r.staticField("logLevel", &Rune::logLevel());
    r.staticField("print", &Rune::print());
    r.staticField("warn", &Rune::warn());
    r.staticField("error", &Rune::error());
    r.staticField("fatal", &Rune::fatal());
    r.staticMethod("destroyAll", &Rune::destroyAll);
    r.staticMethod("getDefaultPos", [](rt::Value name) { return Rune::getDefaultPos(name.isNull() ? "" : name.toString()); });
    r.staticMethod("fixScriptName", &Rune::fixScriptName);
    r.staticMethod("addProxyImport", &Rune::addProxyImport);
    r.staticMethod("getProxiedImport", &Rune::getProxiedImport);
    r.staticMethod("addBlocklistImport", &Rune::addBlocklistImport);
    r.staticMethod("registerUsingGlobal", &Rune::registerUsingGlobal);
}

}  // namespace quorvex::rune
