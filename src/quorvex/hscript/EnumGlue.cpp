/*
 * Registers enums along with the argument kinds of their constructors, then builds values from
 * names. Registration fills a table keyed by the enum's address; both by-name paths, the returned
 * function and the direct creation, end in makeConverted, which looks the kinds up there and
 * converts the arguments before creating the value. Constructors without arguments skip this and
 * give the enum's shared value.
 */
#include "quorvex/hscript/EnumGlue.h"

#include <map>

#include "quorvex/hscript/Expr.h"
#include "runtime/Array.h"
#include "runtime/ClassInfo.h"
#include "runtime/Error.h"
#include "runtime/Function.h"

namespace quorvex::hscript {
namespace {

// Argument kinds per constructor, per registered enum. Filled at start-up, read-only after.
std::map<const rt::EnumInfo*, std::vector<std::vector<ArgKind>>>& argKinds() {
    // Allocated once and never deleted, so the table outlives static destruction.
    static auto* table = new std::map<const rt::EnumInfo*, std::vector<std::vector<ArgKind>>>();
    return *table;
}

// An argument of the wrong type for Expr, Enum or Array becomes null instead of raising. A null
// String stays null and is not turned into text.
rt::Value convertArg(ArgKind kind, const rt::Value& v) {
    switch (kind) {
        case ArgKind::Expr: return v.as<Expr>() ? v : rt::Value();
        case ArgKind::Enum: return v.asEnumValue() ? v : rt::Value();
        case ArgKind::Array: return v.asArray() ? v : rt::Value();
        case ArgKind::String: return v.isNull() ? v : rt::Value(v.toString());
        case ArgKind::Bool: return rt::Value(v.toBool());
        case ArgKind::Int: return rt::Value(v.toInt());
        case ArgKind::Float: return rt::Value(v.toFloat());
        case ArgKind::Any: return v;
    }
    return v;
}

rt::Value makeConverted(const rt::EnumInfo& e, int32_t index, std::span<const rt::Value> given) {
    const auto it = argKinds().find(&e);
    std::vector<rt::Value> args(given.begin(), given.end());
    if (it != argKinds().end()) {
        const auto& kinds = it->second[static_cast<size_t>(index)];
        // Works on a copy, so the caller's values stay as they were. Arguments beyond the declared
        // kinds, or of an enum not in the table, pass through unconverted.
        for (size_t i = 0; i < args.size() && i < kinds.size(); ++i) args[i] = convertArg(kinds[i], args[i]);
    }
    return rt::Value(e.create(index, std::move(args)));
}

}  // namespace

const rt::EnumInfo* registerSyntaxEnum(const char* fullName, std::initializer_list<EnumCtorDecl> ctors) {
    std::vector<rt::EnumInfo::Constructor> list;
    std::vector<std::vector<ArgKind>> kinds;
    // Both lists grow in step, so a constructor's index in the enum also finds its kinds.
    for (const EnumCtorDecl& c : ctors) {
        list.push_back({rt::Name(c.name), static_cast<int32_t>(c.args.size())});
        kinds.push_back(c.args);
    }
    auto e = rt::make<rt::EnumInfo>(fullName, std::move(list));
    argKinds()[e.get()] = std::move(kinds);
    rt::EnumInfo::add(e);
    return e.get();
}

rt::Value enumConstructorByName(const rt::EnumInfo& e, rt::Name name) {
    const int32_t index = e.indexOf(name);
    if (index < 0) return rt::getField(rt::Value(&e), name);
    const int32_t arity = e.constructors()[static_cast<size_t>(index)].arity;
    if (arity == 0) return rt::Value(e.value(index));
    // The function may outlive this call, so it captures a counted reference that keeps the enum
    // alive.
    rt::Ref<const rt::EnumInfo> hold(&e);
    return rt::Value(rt::makeFunction(name.str(), arity, [hold, index](std::span<const rt::Value> args) {
        return makeConverted(*hold, index, args);
    }));
}

int32_t enumParamCount(const rt::EnumInfo& e, rt::Name name) {
    const int32_t index = e.indexOf(name);
    return index < 0 ? -1 : e.constructors()[static_cast<size_t>(index)].arity;
}

rt::Value enumCreateByName(const rt::EnumInfo& e, rt::Name name, const rt::Value& args) {
    const rt::Array* list = args.asArray();
    const int32_t given = list ? list->length() : 0;
    const int32_t expected = enumParamCount(e, name);
    if (given != expected)
        throw rt::Error(rt::Value("Invalid enum arg count for " + e.name() + "." + name.str() + ": expected " +
                                  std::to_string(expected) + ", got " + std::to_string(given)));
    const int32_t index = e.indexOf(name);
    if (index < 0) throw rt::Error(rt::Value("Invalid enum constructor for " + e.name() + ": " + name.str()));
    if (expected == 0) return rt::Value(e.value(index));
    // The list cannot be null here: expected is above zero and equals given, which is zero without
    // an array.
    return makeConverted(e, index, list->items);
}

std::string enumValueText(const rt::EnumValue& v) {
    // For example, constructor Red of "a.b.Color" gives "Color.Red"; a name without a dot is kept
    // whole.
    const std::string& full = v.enumInfo->name();
    const size_t dot = full.rfind('.');
    return (dot == std::string::npos ? full : full.substr(dot + 1)) + "." + v.constructorName();
}

}  // namespace quorvex::hscript
