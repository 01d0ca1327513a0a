/*
 * Gives scripts access to the runtime's objects: fields, methods, instances and map entries. A
 * method call enters at fcall, which offers it to the using entries first and then goes on to
 * callMember. That runs it directly for instances, classes and built-in members, or reads the
 * member with get and passes it to call. Code that has run the runtime's functions through
 * callMember, call or cnew is followed by afterNativeCall before the result is handed back.
 */
#include "quorvex/hscript/Interp.h"
#include "quorvex/hscript/InterpValues.h"
#include "quorvex/rune/utils/UsingEntry.h"
#include "runtime/BuiltinMembers.h"
#include "runtime/Error.h"
#include "runtime/Record.h"
#include "runtime/ScriptChanges.h"
#include "runtime/Function.h"
#include "runtime/HandedFunction.h"

namespace quorvex::hscript {

using rt::Value;

rt::Value Interp::get(const rt::Value& o, rt::Name f) {
    if (o.isNull()) invalidAccess(f);
    if (const rt::Record* r = o.asRecord()) return rt::reached(r->get(f));
    return rt::getProperty(o, f);
}

rt::Value Interp::set(const rt::Value& o, rt::Name f, const rt::Value& v) {
    if (o.isNull()) invalidAccess(f);
    if (rt::Record* r = o.asRecord()) {
        // The change is made before the write and, being a local, lives until the write is over.
        const rt::ScriptChanges::Change change(r, f);
        r->set(f, v);
    } else {
        rt::setProperty(o, f, v);
    }
    return v;
}

rt::Value Interp::fcall(const rt::Value& o, rt::Name f, std::span<const rt::Value> args) {
    Value applied;
    if (applyUsings(o, f, args, applied)) return applied;
    return callMember(o, f, args);
}

bool Interp::applyUsings(const rt::Value& o, rt::Name f, std::span<const rt::Value> args, rt::Value& result) {
    if (!usings || usings->items.empty()) return false;
    // The arguments are copied once, and the entries are handed the same array one after the
    // other.
    const Value list(rt::make<rt::Array>(std::vector<Value>(args.begin(), args.end())));
    const Value method(f.str());
    // The walk reads the array as it is now: an entry may add entries.
    for (size_t i = 0; i < usings->items.size(); ++i) {
        const Value entry = usings->items[i];
        const auto* u = entry.as<rune::utils::UsingEntry>();
        result = rt::callValue(u ? u->call : Value(), o, method, list);
        // appliedVoid is recognised by identity. It marks a call that was handled but has no
        // value, so the caller gets null together with true; a plain null means that the entry
        // declined, and the walk goes on.
        if (result.rawObject() == rune::utils::UsingEntry::appliedVoid().rawObject()) {
            result = Value();
            return true;
        }
        if (!result.isNull()) return true;
    }
    return false;
}

bool Interp::isBuiltinCall(const rt::Value& o, rt::Name f) {
    // "length" is a field of strings and arrays, no method.
    static const rt::Name length("length");
    // The range test relies on the order of ValueKind, so reordering that enum changes which calls
    // take the built-in path.
    return o.kind() >= rt::ValueKind::String && o.kind() <= rt::ValueKind::ObjectMap && o.kind() != rt::ValueKind::Record &&
           !(f == length) && rt::hasBuiltinMember(o, f);
}

rt::Value Interp::callMember(const rt::Value& o, rt::Name f, std::span<const rt::Value> args) {
    // Methods of instances and classes run without first being read as a bound function value,
    // and so do the built-in methods of strings, arrays and maps.
    Value result;
    if (o.kind() == rt::ValueKind::Instance || o.kind() == rt::ValueKind::Class) result = rt::callMethod(o, f, args);
    else if (isBuiltinCall(o, f)) result = rt::callBuiltin(o, f, args);
    else return call(o, get(o, f), args);
    // Reached by the two direct paths. The third has returned through call, which does this step
    // itself.
    afterNativeCall();
    return result;
}

rt::Value Interp::call(const rt::Value&, const rt::Value& f, std::span<const rt::Value> args) {
    Value result = rt::callValue(f, args);
    afterNativeCall();
    return result;
}

rt::Value Interp::cnew(const std::string& cl, std::span<const rt::Value> args) {
    const rt::ClassInfo* c = rt::ClassInfo::byName(cl);
    // A name that byName does not know is resolved like a variable, so a variable that holds a
    // class works too. If it holds no class, the result is null.
    if (!c) c = resolve(rt::Name(cl)).asClass();
    if (!c) return Value();
    Value made = c->construct(args);
    afterNativeCall();
    return made;
}

bool Interp::isMap(const rt::Value& o) {
    switch (o.kind()) {
        case rt::ValueKind::StringMap:
        case rt::ValueKind::IntMap:
        case rt::ValueKind::ObjectMap: return true;
        default: return false;
    }
}

rt::Value Interp::getMapValue(const rt::Value& map, const rt::Value& key) {
    if (rt::StringMap* m = map.asStringMap()) {
        if (const rt::String* text = key.asString()) return rt::reached(m->get(*text));
        // The key's text form may run code, which may let go of the map and the key.
        const Value heldMap = map;
        const Value heldKey = key;
        return rt::reached(m->get(heldKey.toString()));
    }
    if (rt::IntMap* m = map.asIntMap()) return rt::reached(m->get(values::toInt(key)));
    if (rt::ObjectMap* m = map.asObjectMap()) return rt::reached(m->get(rt::Ref<rt::Object>(key.rawObject())));
    rt::throwInvalidCast();
}

void Interp::setMapValue(const rt::Value& map, const rt::Value& key, const rt::Value& value) {
    const rt::ScriptChanges::Change change(map.rawObject(), key);
    if (rt::StringMap* m = map.asStringMap()) {
        if (const rt::String* text = key.asString()) return m->set(*text, value);
        const Value heldMap = map;
        const Value heldKey = key;
        // The value is held as well, since it is stored after toString has run.
        const Value heldValue = value;
        return m->set(heldKey.toString(), heldValue);
    }
    if (rt::IntMap* m = map.asIntMap()) return m->set(values::toInt(key), value);
    if (rt::ObjectMap* m = map.asObjectMap()) return m->set(rt::Ref<rt::Object>(key.rawObject()), value);
    rt::throwInvalidCast();
}

}  // namespace quorvex::hscript
