#include "quorvex/hscript/Interp.h"
#include "quorvex/hscript/InterpValues.h"
#include "quorvex/rune/utils/UsingEntry.h"
#include "runtime/Error.h"
#include "runtime/Function.h"

namespace quorvex::hscript {

using rt::Value;

rt::Value Interp::get(const rt::Value& o, rt::Name f) {
    if (o.isNull()) invalidAccess(f);
    return rt::getProperty(o, f);
}

rt::Value Interp::set(const rt::Value& o, rt::Name f, const rt::Value& v) {
    if (o.isNull()) invalidAccess(f);
    rt::setProperty(o, f, v);
    return v;
}

rt::Value Interp::fcall(const rt::Value& o, rt::Name f, std::span<const rt::Value> args) {
    if (usings && !usings->items.empty()) {
        const Value list(rt::make<rt::Array>(std::vector<Value>(args.begin(), args.end())));
        const Value method(f.str());
        // The walk reads the array as it is now: an entry may add entries.
        for (size_t i = 0; i < usings->items.size(); ++i) {
            const Value entry = usings->items[i];
            const auto* u = entry.as<rune::utils::UsingEntry>();
            Value result = rt::callValue(u ? u->call : Value(), o, method, list);
            if (!result.isNull()) return result;
        }
    }
    // Methods of instances and classes run without first being read as a bound function value.
    if (o.kind() == rt::ValueKind::Instance || o.kind() == rt::ValueKind::Class) return rt::callMethod(o, f, args);
    return call(o, get(o, f), args);
}

rt::Value Interp::call(const rt::Value&, const rt::Value& f, std::span<const rt::Value> args) {
    return rt::callValue(f, args);
}

rt::Value Interp::cnew(const std::string& cl, std::span<const rt::Value> args) {
    const rt::ClassInfo* c = rt::ClassInfo::byName(cl);
    if (!c) c = resolve(rt::Name(cl)).asClass();
    return c ? c->construct(args) : Value();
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
    if (rt::StringMap* m = map.asStringMap()) return m->get(key.toString());
    if (rt::IntMap* m = map.asIntMap()) return m->get(values::toInt(key));
    if (rt::ObjectMap* m = map.asObjectMap()) return m->get(rt::Ref<rt::Object>(key.rawObject()));
    rt::throwInvalidCast();
}

void Interp::setMapValue(const rt::Value& map, const rt::Value& key, const rt::Value& value) {
    if (rt::StringMap* m = map.asStringMap()) return m->set(key.toString(), value);
    if (rt::IntMap* m = map.asIntMap()) return m->set(values::toInt(key), value);
    if (rt::ObjectMap* m = map.asObjectMap()) return m->set(rt::Ref<rt::Object>(key.rawObject()), value);
    rt::throwInvalidCast();
}

rt::Value Interp::evalIndex(const rt::Value& target, const rt::Value& index) {
    if (isMap(target)) return getMapValue(target, index);
    if (target.isNull()) rt::throwNullReference();
    if (const rt::Array* a = target.asArray()) return a->get(values::toInt(index));
    return Value();
}

rt::Value Interp::evalMapDecl(const rt::Array* items) {
    bool intKeys = true, stringKeys = true, enumKeys = true, objectKeys = true;
    std::vector<Value> keys, vals;
    for (const Value& item : items->items) {
        const Expr* pair = item.as<Expr>();
        if (kindOf(pair) != ExprDef::EBinop || argOf(*pair->e, 0).toString() != "=>") throw rt::Error(Value("=> expected"));
        Value key = expr(argExpr(*pair->e, 1));
        Value value = expr(argExpr(*pair->e, 2));
        intKeys = intKeys && values::isIntLike(key);
        stringKeys = stringKeys && key.isString();
        enumKeys = enumKeys && key.kind() == rt::ValueKind::EnumValue;
        switch (key.kind()) {
            case rt::ValueKind::Null:
            case rt::ValueKind::Bool:
            case rt::ValueKind::Int:
            case rt::ValueKind::Float:
            case rt::ValueKind::Function:
            case rt::ValueKind::EnumValue: objectKeys = false; break;
            default: break;
        }
        keys.push_back(std::move(key));
        vals.push_back(std::move(value));
    }
    Value map;
    if (intKeys) map = Value(rt::make<rt::IntMap>());
    else if (stringKeys) map = Value(rt::make<rt::StringMap>());
    // Enum values are objects of the runtime, so they key an identity map as well.
    else if (enumKeys || objectKeys) map = Value(rt::make<rt::ObjectMap>());
    else throw rt::Error(Value("Inconsistent key types"));
    for (size_t i = 0; i < keys.size(); ++i) setMapValue(map, keys[i], vals[i]);
    return map;
}

}  // namespace quorvex::hscript
