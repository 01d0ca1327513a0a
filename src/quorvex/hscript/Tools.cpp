/*
 * Implements the tree helpers and the lookups on names and values, and exposes them by name at the
 * end. iter and map both run visitSubExpressions in its rebuilding mode over a copy of the node's
 * arguments: iter discards the copy, while map makes a new node of it, placed through mk where the
 * old one was. getClass relies on removeInnerClass for its second attempt.
 */
#include "quorvex/hscript/Tools.h"

#include "quorvex/hscript/ObjectDecl.h"
#include "quorvex/hscript/SubExpressions.h"
#include "quorvex/hscript/SwitchCase.h"
#include "runtime/Function.h"

namespace quorvex::hscript {
namespace {

using V = rt::Value;

}  // namespace

void Tools::iter(const Expr* e, const rt::Value& f) {
    const rt::EnumValue& d = rt::deref(rt::deref(e).e);
    // Over copies of the arguments and of their lists: the function may change the node or a list
    // of it as it runs.
    std::vector<V> args(d.args.begin(), d.args.end());
    // Switch guards are left out here, unlike in map and forEachSub. A negative kind matches no
    // case, so nothing is called.
    visitSubExpressions<true>(kindOf(e), args, false, [&f](const V& sub) { rt::callValue(f, sub); });
}

ExprRef Tools::map(const Expr* e, const rt::Value& f) {
    const Expr& node = rt::deref(e);
    const rt::EnumValue& d = rt::deref(node.e);
    // Leaves and nodes of negative kind never reach f; the result is a new node that shares the
    // same enum value.
    if (kindOf(e) < 0 || !hasSubExpressions(d.index)) return mk(node.e, e);
    std::vector<V> args(d.args.begin(), d.args.end());
    visitSubExpressions<true>(d.index, args, true, [&f](V& sub) {
        V result = rt::callValue(f, sub);
        // If f returns 5 for the else branch of an EIf, slot 2 becomes null, which later visits
        // treat as an absent branch.
        sub = result.as<Expr>() ? result : V();
    });
    return mk(d.enumInfo->create(d.index, std::move(args)), e);
}

EnumRef Tools::expr(const Expr* e) { return rt::deref(e).e; }

ExprRef Tools::mk(EnumRef e, const Expr* p) {
    const Expr& at = rt::deref(p);
    return rt::make<Expr>(std::move(e), at.pmin, at.pmax, at.origin, at.line);
}

rt::Value Tools::getClass(const std::string& path) {
    auto resolve = [](const std::string& name) -> V {
        // Classes are tried first, so a class hides an enum of the same name.
        if (rt::ClassInfo* c = rt::ClassInfo::byName(name)) return V(c);
        if (rt::EnumInfo* e = rt::EnumInfo::byName(name)) return V(e);
        return V();
    };
    V found = resolve(path);
    if (!found.isNull()) return found;
    const std::string outer = removeInnerClass(path);
    // The path comes back unchanged when it has no dot, and a second identical lookup is then
    // skipped.
    return outer == path ? V() : resolve(outer);
}

// Drops the segment before the last one: "a.b.C.D" has its last dots at 3 and 5, giving "a.b" +
// ".D". With two segments, "C.D" becomes "D".
std::string Tools::removeInnerClass(const std::string& path) {
    const size_t lastDot = path.rfind('.');
    if (lastDot == std::string::npos) return path;
    // With the only dot at index 0, lastDot - 1 below would wrap around to the largest size_t.
    if (lastDot == 0) return path.substr(1);
    const size_t before = path.rfind('.', lastDot - 1);
    if (before == std::string::npos) return path.substr(lastDot + 1);
    return path.substr(0, before) + path.substr(lastDot);
}

rt::Value Tools::last(const rt::Array* a) {
    const rt::Array& list = rt::deref(a);
    // An empty array gives null, which a caller cannot tell from a last element that is null.
    return list.items.empty() ? V() : list.items.back();
}

bool Tools::isIterable(const rt::Value& v) {
    switch (v.kind()) {
        case rt::ValueKind::Null: return false;
        case rt::ValueKind::Array:
        case rt::ValueKind::StringMap:
        case rt::ValueKind::IntMap:
        case rt::ValueKind::ObjectMap: return true;
        case rt::ValueKind::Bool:
        case rt::ValueKind::Int:
        case rt::ValueKind::Float: return false;
        // Other kinds count as iterable when their "iterator" property is not null; it is read,
        // not called.
        default: return !rt::getProperty(v, "iterator").isNull();
    }
}

int32_t Tools::argCount(const rt::Value& f) {
    // Null raises, while any other value that is not a function gives -1.
    if (f.isNull()) rt::throwNullReference();
    const rt::Function* fn = f.asFunction();
    return fn ? fn->arity() : -1;
}

// The lambdas take counted references and pass on raw pointers, so the arguments stay alive for
// the length of the call.
RT_REFLECT(Tools, "quorvex.hscript.Tools", rt::Object) {
    r.staticMethod("iter", [](ExprRef e, rt::Value f) { Tools::iter(e.get(), f); });
    r.staticMethod("map", [](ExprRef e, rt::Value f) { return Tools::map(e.get(), f); });
    r.staticMethod("expr", [](ExprRef e) { return Tools::expr(e.get()); });
    r.staticMethod("mk", [](EnumRef e, ExprRef p) { return Tools::mk(std::move(e), p.get()); });
    r.staticMethod("removeInnerClass", &Tools::removeInnerClass);
    r.staticMethod("getClass", &Tools::getClass);
    r.staticMethod("last", [](rt::Ref<rt::Array> a) { return Tools::last(a.get()); });
    r.staticMethod("isIterable", &Tools::isIterable);
    r.staticMethod("argCount", &Tools::argCount);
}

}  // namespace quorvex::hscript
