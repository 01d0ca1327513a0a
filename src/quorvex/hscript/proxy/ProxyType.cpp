#include "quorvex/hscript/proxy/ProxyType.h"

#include <unordered_set>

#include "quorvex/hscript/EnumGlue.h"
#include "quorvex/hscript/InterpEnumValue.h"
#include "quorvex/hscript/InterpValues.h"
#include "runtime/Error.h"

namespace quorvex::hscript::proxy {
namespace {

using rt::Value;

const EnumValue* scriptEnum(const Value& v) { return v.as<EnumValue>(); }

// A class-value parameter: a class or an enum type, anything else null.
Value classValue(const Value& v) {
    return v.kind() == rt::ValueKind::Class || v.kind() == rt::ValueKind::Enum ? v : Value();
}

const rt::ClassInfo& classArg(const Value& v) { return rt::deref(classValue(v).asClass()); }
const rt::EnumInfo& enumArg(const Value& v) { return rt::deref(classValue(v).asEnum()); }

Value names(const std::vector<std::string>& list) {
    auto a = rt::make<rt::Array>();
    for (const std::string& n : list) a->push(Value(n));
    return Value(a);
}

// Host enum values compare by enum, constructor and arguments (pairwise under "==").
bool hostEnumEq(const rt::EnumValue* a, const rt::EnumValue* b) {
    if (!a || !b) return !a && !b;
    if (a->enumInfo != b->enumInfo || a->index != b->index || a->args.size() != b->args.size()) return false;
    for (size_t i = 0; i < a->args.size(); ++i)
        if (!values::equals(a->args[i], b->args[i])) return false;
    return true;
}

}  // namespace

const rt::EnumInfo* ProxyType::valueTypeInfo() {
    static const rt::EnumInfo* info = [] {
        auto e = rt::make<rt::EnumInfo>(
            "ValueType", std::vector<rt::EnumInfo::Constructor>{{"TNull", 0}, {"TInt", 0}, {"TFloat", 0}, {"TBool", 0},
                                                                 {"TObject", 0}, {"TFunction", 0}, {"TClass", 1},
                                                                 {"TEnum", 1}, {"TUnknown", 0}});
        rt::EnumInfo::add(e);
        return e.get();
    }();
    return info;
}

rt::Value ProxyType::typeof_(const rt::Value& v) {
    const rt::EnumInfo* k = valueTypeInfo();
    switch (v.kind()) {
        case rt::ValueKind::Null: return Value(k->value(TNull));
        case rt::ValueKind::Bool: return Value(k->value(TBool));
        case rt::ValueKind::Int: return Value(k->value(TInt));
        case rt::ValueKind::Float: return Value(k->value(TFloat));
        case rt::ValueKind::Record:
        case rt::ValueKind::Class:
        case rt::ValueKind::Enum: return Value(k->value(TObject));
        case rt::ValueKind::Function: return Value(k->value(TFunction));
        case rt::ValueKind::EnumValue: return Value(k->create(TEnum, {Value(v.asEnumValue()->enumInfo)}));
        case rt::ValueKind::Instance: return Value(k->create(TClass, {Value(rt::classOf(v))}));
        default: return Value(k->create(TClass, {Value()}));  // strings, arrays and maps: no registered class
    }
}

rt::Value ProxyType::getClass(const rt::Value& o) { return Value(rt::classOf(o)); }

rt::Value ProxyType::getEnum(const rt::Value& o) {
    const rt::EnumValue* e = o.asEnumValue();
    return e ? Value(e->enumInfo) : Value();
}

rt::Value ProxyType::resolveClass(const std::string& name) { return Value(rt::ClassInfo::byName(name)); }
rt::Value ProxyType::resolveEnum(const std::string& name) { return Value(rt::EnumInfo::byName(name)); }

rt::Value ProxyType::allEnums(const rt::Value& e) {
    const rt::EnumInfo& info = enumArg(e);
    auto list = rt::make<rt::Array>();
    for (size_t i = 0; i < info.constructors().size(); ++i)
        if (info.constructors()[i].arity == 0) list->push(Value(info.value(static_cast<int32_t>(i))));
    return Value(list);
}

rt::Value ProxyType::createEmptyInstance(const rt::Value& cl) { return classArg(cl).createEmpty(); }

rt::Value ProxyType::createEnum(const rt::Value& e, const std::string& constr, const rt::Value& params) {
    return enumCreateByName(enumArg(e), rt::Name(constr), params);
}

rt::Value ProxyType::createEnumIndex(const rt::Value& e, int32_t index, const rt::Value& params) {
    const rt::EnumInfo& info = enumArg(e);
    if (index < 0 || index >= static_cast<int32_t>(info.constructors().size()))
        throw rt::Error(Value("Invalid enum index " + std::to_string(index) + " for " + info.name()));
    return enumCreateByName(info, info.constructors()[static_cast<size_t>(index)].name, params);
}

rt::Value ProxyType::createInstance(const rt::Value& cl, const rt::Value& args) {
    const rt::ClassInfo* c = classValue(cl).asClass();
    if (!c) return Value();
    const rt::Array* list = args.asArray();
    return list ? c->construct(list->items) : c->construct({});
}

rt::Value ProxyType::getClassFields(const rt::Value& c) {
    std::vector<std::string> out;
    for (const rt::Member& m : classArg(c).ownStaticMembers()) out.push_back(m.name.str());
    return names(out);
}

rt::Value ProxyType::getClassName(const rt::Value& c) {
    const Value v = classValue(c);
    if (const rt::EnumInfo* e = v.asEnum()) return Value(e->name());
    return Value(classArg(v).name());
}

rt::Value ProxyType::getEnumConstructs(const rt::Value& e) {
    std::vector<std::string> out;
    for (const auto& c : enumArg(e).constructors()) out.push_back(c.name.str());
    return names(out);
}

rt::Value ProxyType::getInstanceFields(const rt::Value& c) {
    std::vector<std::string> out;
    std::unordered_set<rt::Name> seen;
    for (const rt::ClassInfo* k = &classArg(c); k; k = k->super())
        for (const rt::Member& m : k->ownInstanceMembers())
            if (m.listed && seen.insert(m.name).second) out.push_back(m.name.str());
    return names(out);
}

rt::Value ProxyType::getSuperClass(const rt::Value& c) { return Value(classArg(c).super()); }

rt::Value ProxyType::enumConstructor(const rt::Value& e) {
    if (const EnumValue* s = scriptEnum(e)) return Value(s->name);
    return Value(rt::deref(e.asEnumValue()).constructorName());
}

bool ProxyType::enumEq(const rt::Value& a, const rt::Value& b) {
    const EnumValue* x = scriptEnum(a);
    const EnumValue* y = scriptEnum(b);
    if (x && y) return x->compare(y);
    return hostEnumEq(a.asEnumValue(), b.asEnumValue());
}

int32_t ProxyType::enumIndex(const rt::Value& e) {
    if (const EnumValue* s = scriptEnum(e)) return s->index;
    return rt::deref(e.asEnumValue()).index;
}

rt::Value ProxyType::enumParameters(const rt::Value& e) {
    if (const EnumValue* s = scriptEnum(e)) return Value(s->args);
    const rt::EnumArgs& args = rt::deref(e.asEnumValue()).args;
    return Value(rt::make<rt::Array>(std::vector<Value>(args.begin(), args.end())));
}

std::string ProxyType::getEnumName(const rt::Value& e) {
    if (const EnumValue* s = scriptEnum(e)) return s->enumName;
    return enumArg(e).name();
}

RT_REFLECT(ProxyType, "quorvex.hscript.proxy.ProxyType", rt::Object) {
    r.construct([](rt::Args) { return rt::make<ProxyType>(); });
    // What only looks a type up, or makes an object without running its constructor, runs no
    // script code and changes nothing a script reaches.
    r.scriptFreeStaticMethod("typeof", [](Value v) { return ProxyType::typeof_(v); });
    r.scriptFreeStaticMethod("getClass", [](Value o) { return ProxyType::getClass(o); });
    r.scriptFreeStaticMethod("getEnum", [](Value o) { return ProxyType::getEnum(o); });
    r.scriptFreeStaticMethod("resolveClass", &ProxyType::resolveClass);
    r.scriptFreeStaticMethod("resolveEnum", &ProxyType::resolveEnum);
    r.staticMethod("allEnums", [](Value e) { return ProxyType::allEnums(e); });
    r.scriptFreeStaticMethod("createEmptyInstance", [](Value c) { return ProxyType::createEmptyInstance(c); });
    r.staticMethod("createEnum", [](Value e, std::string c, Value p) { return ProxyType::createEnum(e, c, p); });
    r.staticMethod("createEnumIndex", [](Value e, int32_t i, Value p) { return ProxyType::createEnumIndex(e, i, p); });
    r.staticMethod("createInstance", [](Value c, Value a) { return ProxyType::createInstance(c, a); });
    r.scriptFreeStaticMethod("getClassFields", [](Value c) { return ProxyType::getClassFields(c); });
    r.scriptFreeStaticMethod("getClassName", [](Value c) { return ProxyType::getClassName(c); });
    r.scriptFreeStaticMethod("getEnumConstructs", [](Value e) { return ProxyType::getEnumConstructs(e); });
    r.scriptFreeStaticMethod("getInstanceFields", [](Value c) { return ProxyType::getInstanceFields(c); });
    r.scriptFreeStaticMethod("getSuperClass", [](Value c) { return ProxyType::getSuperClass(c); });
    r.staticMethod("enumConstructor", [](Value e) { return ProxyType::enumConstructor(e); });
    r.staticMethod("enumEq", [](Value a, Value b) { return ProxyType::enumEq(a, b); });
    r.scriptFreeStaticMethod("enumIndex", [](Value e) { return ProxyType::enumIndex(e); });
    r.staticMethod("enumParameters", [](Value e) { return ProxyType::enumParameters(e); });
    r.scriptFreeStaticMethod("getEnumName", [](Value e) { return ProxyType::getEnumName(e); });
}

}  // namespace quorvex::hscript::proxy
