#include "quorvex/rune/Rune.h"

#include <cstdio>

#include "quorvex/hscript/proxy/ProxyType.h"
#include "runtime/Function.h"
#include "runtime/Record.h"

namespace quorvex::rune {
namespace {

// The default logs write one line to standard error: the severity, the position and the text.
rt::Value logTo(const char* severity) {
    return rt::Value(rt::makeFunction(severity, 2, [severity](std::span<const rt::Value> args) {
        const rt::Args a(args);
        const rt::Value pos = a.value(1);
        std::string line = std::string("[") + severity + "] ";
        if (!pos.isNull())
            line += rt::getField(pos, "fileName").toString() + ":" + rt::getField(pos, "lineNumber").toString() + ": ";
        line += a.str(0) + "\n";
        std::fwrite(line.data(), 1, line.size(), stderr);
        return rt::Value();
    }));
}

}  // namespace

rt::Value& Rune::warn() {
    static rt::Value fn = logTo("WARN");
    return fn;
}

rt::Value& Rune::error() {
    static rt::Value fn = logTo("ERROR");
    return fn;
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

const rt::Ref<rt::Array>& Rune::registeredUsingEntries() {
    static const rt::Ref<rt::Array> entries = rt::make<rt::Array>();
    return entries;
}

rt::Ref<utils::UsingEntry> Rune::registerUsingGlobal(const std::string& name, const rt::Value& call) {
    auto entry = rt::make<utils::UsingEntry>(name, call);
    registeredUsingEntries()->push(rt::Value(entry));
    return entry;
}

RT_REFLECT(Rune, "quorvex.rune.Rune", rt::Object) {
    r.staticField("warn", &Rune::warn());
    r.staticField("error", &Rune::error());
    r.staticMethod("getDefaultPos", [](rt::Value name) { return Rune::getDefaultPos(name.isNull() ? "" : name.toString()); });
    r.staticProperty("importBlocklist", [] { return Rune::importBlocklist(); });
    r.staticMethod("addBlocklistImport", &Rune::addBlocklistImport);
    r.staticProperty("importProxies", [] { return Rune::importProxies(); });
    r.staticMethod("addProxyImport", &Rune::addProxyImport);
    r.staticMethod("getProxiedImport", &Rune::getProxiedImport);
    r.staticProperty("registeredUsingEntries", [] { return Rune::registeredUsingEntries(); });
    r.staticMethod("registerUsingGlobal", &Rune::registerUsingGlobal);
}

}  // namespace quorvex::rune
