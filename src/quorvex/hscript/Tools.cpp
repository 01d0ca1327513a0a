#include "quorvex/hscript/Tools.h"

#include "quorvex/hscript/ObjectDecl.h"
#include "quorvex/hscript/SwitchCase.h"
#include "runtime/Function.h"

namespace quorvex::hscript {
namespace {

using V = rt::Value;

// Visits the direct sub-expressions of a node kind in their fixed order. With `Rebuild`, `args` is
// a copy of the node's arguments and every list is replaced by a new one (new object fields and
// switch cases too) so that the visitor may write the slots it is given; without, they are the
// node's own, only read. Guards of switch cases are visited only when `guards` is set. Absent
// optional parts are not visited.
template <bool Rebuild, class Args, class Visit>
void walk(int32_t kind, Args& args, bool guards, Visit&& visit) {
    auto one = [&](size_t i) { visit(args[i]); };
    auto optional = [&](size_t i) {
        if (!args[i].isNull()) visit(args[i]);
    };
    auto list = [&](size_t i) {
        rt::Array* items = args[i].asArray();
        if (!items) return;
        if constexpr (Rebuild) {
            auto copy = rt::make<rt::Array>(items->items);
            args[i] = V(copy);
            items = copy.get();
        }
        for (V& item : items->items) visit(item);
    };
    switch (kind) {
        case ExprDef::EVar: optional(2); break;
        case ExprDef::EParent:
        case ExprDef::EThrow:
        case ExprDef::ECheckType: one(0); break;
        case ExprDef::EField: one(0); break;
        case ExprDef::EUnop: one(2); break;
        case ExprDef::EBlock:
        case ExprDef::EArrayDecl: list(0); break;
        case ExprDef::EBinop: one(1), one(2); break;
        case ExprDef::ECall: one(0), list(1); break;
        case ExprDef::EIf: one(0), one(1), optional(2); break;
        case ExprDef::EWhile:
        case ExprDef::EDoWhile: one(0), one(1); break;
        case ExprDef::EFor: one(1), one(2); break;
        case ExprDef::EFunction: one(1); break;
        case ExprDef::EReturn: optional(0); break;
        case ExprDef::EArray: one(0), one(1); break;
        case ExprDef::ENew: list(1); break;
        case ExprDef::ETry: one(0), one(3); break;
        case ExprDef::ETernary: one(0), one(1), one(2); break;
        case ExprDef::EMeta: list(1), one(2); break;
        case ExprDef::EObject: {
            const rt::Array* fields = args[0].asArray();
            if (!fields) break;
            rt::Ref<rt::Array> copy;
            if constexpr (Rebuild) copy = rt::make<rt::Array>();
            for (const V& item : fields->items) {
                const ObjectDecl& f = rt::deref(item.as<ObjectDecl>());
                V value(f.e);
                visit(value);
                if constexpr (Rebuild) copy->push(V(rt::make<ObjectDecl>(f.name, ExprRef(value.as<Expr>()))));
            }
            if constexpr (Rebuild) args[0] = V(copy);
            break;
        }
        case ExprDef::ESwitch: {
            one(0);
            const rt::Array* cases = args[1].asArray();
            rt::Ref<rt::Array> copy;
            if constexpr (Rebuild) copy = rt::make<rt::Array>();
            for (const V& item : cases ? cases->items : std::vector<V>{}) {
                const SwitchCase& c = rt::deref(item.as<SwitchCase>());
                rt::Ref<rt::Array> values = c.values;
                if constexpr (Rebuild) values = rt::make<rt::Array>(c.values ? c.values->items : std::vector<V>{});
                if (values)
                    for (V& v : values->items) visit(v);
                V body(c.expr);
                visit(body);
                V guard(c.ifExpr);
                if (guards && !guard.isNull()) visit(guard);
                if constexpr (Rebuild)
                    copy->push(V(rt::make<SwitchCase>(values, ExprRef(body.as<Expr>()), ExprRef(guard.as<Expr>()))));
            }
            if constexpr (Rebuild) args[1] = V(copy);
            optional(2);
            break;
        }
        default: break;
    }
}

bool hasChildren(int32_t kind) {
    switch (kind) {
        case ExprDef::EConst:
        case ExprDef::EIdent:
        case ExprDef::EImport:
        case ExprDef::EBreak:
        case ExprDef::EContinue:
        case ExprDef::EIgnore:
        case ExprDef::EEnum:
        case ExprDef::EDirectValue:
        case ExprDef::EUsing: return false;
        default: return true;
    }
}

}  // namespace

void Tools::iter(const Expr* e, const rt::Value& f) {
    const rt::EnumValue& d = rt::deref(rt::deref(e).e);
    // Over copies of the arguments and of their lists: the function may change the node or a list
    // of it as it runs.
    std::vector<V> args(d.args.begin(), d.args.end());
    walk<true>(kindOf(e), args, false, [&f](const V& sub) { rt::callValue(f, sub); });
}

void Tools::forEachSub(const Expr* e, const std::function<void(const Expr*)>& visit) {
    const int32_t kind = kindOf(e);
    if (kind < 0 || !hasChildren(kind)) return;
    // (The node's kind is held while its parts are visited, which may replace it.)
    const EnumRef d = e->e;
    walk<false>(kind, d->args, true, [&visit](const V& sub) {
        if (const Expr* s = sub.as<Expr>()) visit(s);
    });
}

ExprRef Tools::map(const Expr* e, const rt::Value& f) {
    const Expr& node = rt::deref(e);
    const rt::EnumValue& d = rt::deref(node.e);
    if (kindOf(e) < 0 || !hasChildren(d.index)) return mk(node.e, e);
    std::vector<V> args(d.args.begin(), d.args.end());
    walk<true>(d.index, args, true, [&f](V& sub) {
        V result = rt::callValue(f, sub);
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
        if (rt::ClassInfo* c = rt::ClassInfo::byName(name)) return V(c);
        if (rt::EnumInfo* e = rt::EnumInfo::byName(name)) return V(e);
        return V();
    };
    V found = resolve(path);
    if (!found.isNull()) return found;
    const std::string outer = removeInnerClass(path);
    return outer == path ? V() : resolve(outer);
}

std::string Tools::removeInnerClass(const std::string& path) {
    const size_t lastDot = path.rfind('.');
    if (lastDot == std::string::npos) return path;
    if (lastDot == 0) return path.substr(1);
    const size_t before = path.rfind('.', lastDot - 1);
    if (before == std::string::npos) return path.substr(lastDot + 1);
    return path.substr(0, before) + path.substr(lastDot);
}

rt::Value Tools::last(const rt::Array* a) {
    const rt::Array& list = rt::deref(a);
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
        default: return !rt::getProperty(v, "iterator").isNull();
    }
}

int32_t Tools::argCount(const rt::Value& f) {
    if (f.isNull()) rt::throwNullReference();
    const rt::Function* fn = f.asFunction();
    return fn ? fn->arity() : -1;
}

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
