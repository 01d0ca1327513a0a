/*
 * Lets scripts call the functions of StringTools and Lambda as if they were methods of a value.
 * Each entry function takes the receiver, the method name and the argument array, looks the name
 * up among the class's reflected statics and calls it with the receiver put first. A null return
 * declines the call, so successful results pass through UsingEntry::applied, which keeps a null
 * result distinct from a refusal.
 */
#include "quorvex/hscript/Tools.h"
#include "quorvex/rune/Rune.h"
#include "quorvex/rune/lib/Lambda.h"
#include "quorvex/rune/lib/StringTools.h"
#include "runtime/Function.h"

// The front end's own global using entries: "StringTools" and "Lambda".
namespace quorvex::rune {
namespace {

using utils::UsingEntry;

// The static function `name` of the class, or null.
rt::Value staticFunction(const rt::ClassInfo* c, const std::string& name) {
    // A missing static is ruled out before the property is read, and a static that is not a
    // function also ends as null, so the entry declines it.
    if (!c->findStatic(rt::Name(name))) return rt::Value();
    rt::Value f = rt::getProperty(rt::Value(c), rt::Name(name));
    return f.asFunction() ? f : rt::Value();
}

rt::Value callWithReceiver(const rt::Value& f, const rt::Value& receiver, const rt::Value& args) {
    // For receiver "abc" and arguments ["a"], startsWith is called with ("abc", "a"). Without an
    // argument array the receiver is the only argument.
    std::vector<rt::Value> list{receiver};
    if (const rt::Array* a = args.asArray()) list.insert(list.end(), a->items.begin(), a->items.end());
    return UsingEntry::applied(rt::callValue(f, std::span<const rt::Value>(list)));
}

rt::Value stringToolsEntry(std::span<const rt::Value> args) {
    const rt::Args a(args);
    const rt::Value& o = a.value(0);
    const std::string m = a.str(1);
    if (m == "isEof") return rt::Value();
    // Integers answer to hex alone: 255 with arguments [4] gives "00FF", and with no arguments
    // digits is 0 and the result "FF".
    if (o.isInt()) {
        if (m != "hex") return rt::Value();
        const rt::Array* list = a.value(2).asArray();
        const int32_t digits = list && !list->items.empty() ? list->items[0].toInt() : 0;
        return rt::Value(lib::StringTools::hex(o.rawInt(), digits));
    }
    if (!o.isString()) return rt::Value();
    const rt::Value f = staticFunction(lib::StringTools::staticClass(), m);
    return f.isNull() ? rt::Value() : callWithReceiver(f, o, a.value(2));
}

rt::Value lambdaEntry(std::span<const rt::Value> args) {
    const rt::Args a(args);
    if (!hscript::Tools::isIterable(a.value(0))) return rt::Value();
    const rt::Value f = staticFunction(lib::Lambda::staticClass(), a.str(1));
    return f.isNull() ? rt::Value() : callWithReceiver(f, a.value(0), a.value(2));
}

}  // namespace

const rt::Ref<rt::Array>& Rune::registeredUsingEntries() {
    // Built on the first call; later calls return the same array.
    static const rt::Ref<rt::Array> entries = [] {
        auto list = rt::make<rt::Array>();
        list->push(rt::Value(rt::make<UsingEntry>("StringTools", rt::Value(rt::makeFunction("StringTools", 3, stringToolsEntry)))));
        list->push(rt::Value(rt::make<UsingEntry>("Lambda", rt::Value(rt::makeFunction("Lambda", 3, lambdaEntry)))));
        return list;
    }();
    return entries;
}

}  // namespace quorvex::rune
