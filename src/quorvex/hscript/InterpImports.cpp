/*
 * Resolves a script's imports and its "using" classes. An import is checked against the blocklist,
 * then looked up among the proxies and the real classes, and is bound by name in the interpreter's
 * imports. A using class becomes a UsingEntry, whose function takes a receiver, a method name and
 * the call's arguments, and tries to run a static function of that class with the receiver put
 * first. Entries made by class name go into a list shared through Rune as well as the
 * interpreter's own usings, so later requests for that name reuse them.
 */
#include <algorithm>

#include "quorvex/hscript/Interp.h"
#include "quorvex/hscript/Tools.h"
#include "quorvex/hscript/proxy/ProxyType.h"
#include "quorvex/rune/Rune.h"
#include "runtime/Error.h"
#include "runtime/Function.h"
#include "runtime/Log.h"
#include "runtime/Record.h"

namespace quorvex::hscript {
namespace {

using rt::Value;
using rune::Rune;
using rune::utils::UsingEntry;

// A registration line through the trace output, positioned at this file.
void traceRegistration(const std::string& text, int line) {
    // The line comes in as a parameter because __LINE__ expands where it is written; used in here,
    // it would give the same line for both kinds of entry.
    auto pos = rt::make<rt::Record>();
    pos->set("fileName", Value(__FILE__));
    pos->set("lineNumber", Value(line));
    rt::callValue(rt::Log::trace(), Value(text), Value(pos));
}

// The receiver followed by the call's arguments.
std::vector<Value> withReceiver(const Value& o, const Value& args) {
    // Arguments that are not an array, null included, add nothing, so the function is then called
    // with the receiver alone.
    std::vector<Value> list{o};
    if (const rt::Array* a = args.asArray()) list.insert(list.end(), a->items.begin(), a->items.end());
    return list;
}

// Whether a receiver `o` fits the kind an extension table names.
bool kindAccepts(const Value& expected, const Value& o) {
    const rt::EnumValue* want = expected.asEnumValue();
    // An expected value that is not a ProxyType kind sets no limit, so every receiver fits.
    if (!want || want->enumInfo != proxy::ProxyType::valueTypeInfo()) return true;
    const Value actual = proxy::ProxyType::typeof_(o);
    const rt::EnumValue& have = *actual.asEnumValue();
    // A TClass kind with a null class stands for an instance of any class; with a class given, the
    // last line asks for that very one.
    if (want->index == proxy::ProxyType::TClass && want->args[0].isNull())
        return have.index == proxy::ProxyType::TClass;
    if (want->index == proxy::ProxyType::TEnum && want->args[0].isNull())
        return have.index == proxy::ProxyType::TEnum;
    // Kinds without arguments match by index alone. Those with one also compare it by object
    // identity, so a receiver of a subclass does not fit an entry that names its parent.
    return have.index == want->index && (have.args.empty() || have.args[0].rawObject() == want->args[0].rawObject());
}

// Applies the static functions of a class named in its extension table, to receivers of the
// kind the table gives.
Value tableEntry(Value table, Value cls) {
    // A null return tells that the entry does not apply, for an unknown name or a receiver of
    // another kind. The result of a call that was made goes through UsingEntry::applied instead.
    return Value(rt::makeFunction("using", 3, [table, cls](std::span<const Value> args) {
        const rt::Args a(args);
        const std::string f = a.str(1);
        const rt::StringMap& map = *table.asStringMap();
        if (!map.exists(f)) return Value();
        if (!kindAccepts(map.get(f), a.value(0))) return Value();
        const std::vector<Value> list = withReceiver(a.value(0), a.value(2));
        return UsingEntry::applied(rt::callValue(rt::getProperty(cls, rt::Name(f)), std::span<const Value>(list)));
    }));
}

// Applies any static function of the class that takes at least one parameter.
Value reflectionEntry(Value cls) {
    return Value(rt::makeFunction("using", 3, [cls](std::span<const Value> args) {
        const rt::Args a(args);
        const rt::Name f(a.str(1));
        if (!rt::hasField(cls, f)) return Value();
        const Value fn = rt::getProperty(cls, f);
        // A function without parameters has no place for the receiver, and a static field may hold
        // something that is no function; both count as not applying. Unlike tableEntry, nothing
        // here looks at the receiver's kind.
        if (!fn.asFunction() || Tools::argCount(fn) == 0) return Value();
        const std::vector<Value> list = withReceiver(a.value(0), a.value(2));
        return UsingEntry::applied(rt::callValue(fn, std::span<const Value>(list)));
    }));
}

}  // namespace

rt::Value Interp::evalImport(const rt::EnumValue& d) {
    const std::string path = argOf(d, 0).toString();
    const Value alias = argOf(d, 1);
    const std::string suffix = alias.isNull() ? std::string() : " named " + alias.toString();
    for (const Value& blocked : Rune::importBlocklist()->items)
        if (blocked.isString() && blocked.asString()->view() == path)
            error(ErrorDef::make(ErrorDef::ECustom, Value("You cannot add a blacklisted import, for class " + path + suffix)));
    // For "a.b.Foo" the short name is "Foo"; a path without a dot is its own short name.
    const size_t dot = path.rfind('.');
    const std::string shortName = dot == std::string::npos ? path : path.substr(dot + 1);
    if (imports->exists(shortName)) return imports->get(shortName);
    const Value c = getOrImportClass(path);
    if (c.isNull()) {
        warn(ErrorDef::make(ErrorDef::ECustom, Value("Import" + suffix + " of class " + path + " could not be added")));
        return Value();
    }
    // Only a class that was found is bound, so a failed import is looked up afresh next time. An
    // alias comes on top of the short name: a.b.Foo named Bar can be reached as both Foo and Bar.
    imports->set(shortName, c);
    if (!alias.isNull()) imports->set(alias.toString(), c);
    return Value();
}

rt::Value Interp::getOrImportClass(const std::string& name) {
    const rt::StringMap& proxies = *Rune::importProxies();
    // A proxy comes before the real class of the same name, which is then not looked up at all.
    if (proxies.exists(name)) return proxies.get(name);
    return Tools::getClass(name);
}

void Interp::useUsing(const std::string& name) {
    for (const Value& item : Rune::registeredUsingEntries()->items) {
        const auto* entry = item.as<UsingEntry>();
        if (!entry || entry->name != name) continue;
        // Compared by identity, so asking for the same class twice leaves one entry in this
        // interpreter's list.
        const bool held = std::any_of(usings->items.begin(), usings->items.end(),
                                      [&item](const Value& u) { return u.rawObject() == item.rawObject(); });
        if (!held) usings->push(item);
        return;
    }
    const Value cls = Tools::getClass(name);
    if (cls.isNull()) {
        warn(ErrorDef::make(ErrorDef::ECustom, Value("Unknown using class " + name)));
        return;
    }
    std::string tableName = "__runeUsing_" + name;
    // The prefix is 12 characters long and stays as it is; only dots of the class name change, so
    // "a.Foo" gives "__runeUsing_a_Foo".
    std::replace(tableName.begin() + 12, tableName.end(), '.', '_');
    Value entry;
    if (rt::hasField(cls, rt::Name(tableName))) {
        const Value table = rt::getProperty(cls, rt::Name(tableName));
        if (table.isNull() || !table.asStringMap()) return;
        entry = Value(rt::make<UsingEntry>(name, tableEntry(table, cls)));
        traceRegistration("Registered macro based using entry for " + name, __LINE__);
    } else {
        entry = Value(rt::make<UsingEntry>(name, reflectionEntry(cls)));
        traceRegistration("Registered reflection based using entry for " + name, __LINE__);
    }
    Rune::registeredUsingEntries()->push(entry);
    usings->push(entry);
}

// The entry joins this interpreter's usings only. As it is not put in the shared list, useUsing
// does not find it by name.
rt::Value Interp::registerUsingLocal(const std::string& name, const rt::Value& call) {
    const Value entry(rt::make<UsingEntry>(name, call));
    usings->push(entry);
    return entry;
}

}  // namespace quorvex::hscript
