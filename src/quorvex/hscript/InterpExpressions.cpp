#include "quorvex/hscript/InterpFunction.h"
#include "quorvex/hscript/InterpOperator.h"
#include "quorvex/hscript/InterpValues.h"
#include "quorvex/hscript/ObjectDecl.h"
#include "quorvex/hscript/SwitchCase.h"
#include "runtime/Error.h"
#include "runtime/Record.h"

namespace quorvex::hscript {
namespace {

using rt::Value;

// The Stop value a caught failure carries, or -1.
int stopIndex(const rt::Error& err) {
    const rt::EnumValue* v = err.value().asEnumValue();
    return v && v->enumInfo == Stop::info() ? v->index : -1;
}

}  // namespace

rt::Value Interp::expr(const Expr* e) {
    Nest nest(*this);
    curExpr = ExprRef(const_cast<Expr*>(e));
    const rt::EnumValue* d = e ? e->e.get() : nullptr;
    if (!d || d->enumInfo != ExprDef::info()) return Value();
    return evalDispatch(*d);
}

rt::Value Interp::evalDispatch(const rt::EnumValue& d) {
    switch (d.index) {
        case ExprDef::EIgnore: return Value();
        case ExprDef::EConst: {
            const rt::EnumValue* c = argEnum(d, 0);
            if (!c || c->enumInfo != Const::info()) return Value();
            if (c->index == Const::CFloat) return values::floatResult(argOf(*c, 0).toFloat());
            return argOf(*c, 0);
        }
        case ExprDef::EIdent: return resolve(nameOf(argOf(d, 0)));
        case ExprDef::EImport: return evalImport(d);
        case ExprDef::EVar: {
            const rt::Name n = nameOf(argOf(d, 0));
            declared.push_back({n, rt::Ref<LocalVar>(findLocal(n))});
            const Expr* init = argExpr(d, 2);
            Value v = init ? expr(init) : Value();
            setLocal(n, rt::make<LocalVar>(std::move(v), argOf(d, 3).toBool()));
            return Value();
        }
        case ExprDef::EParent: return expr(argExpr(d, 0));
        case ExprDef::EBlock: return evalBlock(argArray(d, 0));
        case ExprDef::EField: {
            Value o = expr(argExpr(d, 0));
            if (o.isNull() && argOf(d, 2).toBool()) return Value();
            return get(o, nameOf(argOf(d, 1)));
        }
        case ExprDef::EBinop: return evalBinop(d);
        case ExprDef::EUnop: return evalUnop(d);
        case ExprDef::ECall: return evalCall(argExpr(d, 0), argArray(d, 1));
        case ExprDef::EIf:
        case ExprDef::ETernary: {
            if (values::isTrue(expr(argExpr(d, 0)))) return expr(argExpr(d, 1));
            const Expr* other = argExpr(d, 2);
            return other ? expr(other) : Value();
        }
        case ExprDef::EWhile: whileLoop(argExpr(d, 0), argExpr(d, 1)); return Value();
        case ExprDef::EFor: forLoop(argOf(d, 0).toString(), argExpr(d, 1), argExpr(d, 2)); return Value();
        case ExprDef::EBreak: throw StopSignal{Stop::SBreak};
        case ExprDef::EContinue: throw StopSignal{Stop::SContinue};
        case ExprDef::EFunction: return evalFunction(d);
        case ExprDef::EReturn: {
            const Expr* v = argExpr(d, 0);
            returnValue = v ? expr(v) : Value();
            throw StopSignal{Stop::SReturn};
        }
        case ExprDef::EArray: {
            Value target = expr(argExpr(d, 0));
            return evalIndex(target, expr(argExpr(d, 1)));
        }
        case ExprDef::EArrayDecl: return evalArrayDecl(argArray(d, 0));
        case ExprDef::ENew: {
            std::vector<Value> args;
            evalArgs(argArray(d, 1), args);
            return cnew(argOf(d, 0).toString(), args);
        }
        case ExprDef::EThrow: throw rt::Error(expr(argExpr(d, 0)));
        case ExprDef::ETry: return evalTry(d);
        case ExprDef::EObject: return evalObject(argArray(d, 0));
        case ExprDef::ESwitch: return evalSwitch(d);
        case ExprDef::EDoWhile: doWhileLoop(argExpr(d, 0), argExpr(d, 1)); return Value();
        case ExprDef::EMeta: return expr(argExpr(d, 2));
        case ExprDef::ECheckType: return expr(argExpr(d, 0));
        case ExprDef::EEnum: evalEnum(d); return Value();
        case ExprDef::EDirectValue: return argOf(d, 0);
        case ExprDef::EUsing: useUsing(argOf(d, 0).toString()); return Value();
        default: return Value();
    }
}

rt::Value Interp::resolve(rt::Name id) {
    if (const LocalVar* l = findLocal(id)) return l->r;
    const std::string& key = id.str();
    if (variables->exists(key)) return variables->get(key);
    if (imports->exists(key)) return imports->get(key);
    error(ErrorDef::make(ErrorDef::EUnknownVariable, Value(key)));
}

rt::Value Interp::evalBlock(const rt::Array* list) {
    const size_t mark = declared.size();
    Value last;
    if (list)
        for (const Value& item : list->items) last = expr(item.as<Expr>());
    restore(mark);
    return last;
}

rt::Value Interp::evalUnop(const rt::EnumValue& d) {
    const std::string_view op = argOf(d, 0).isString() ? argOf(d, 0).asString()->view() : std::string_view();
    const Expr* operand = argExpr(d, 2);
    if (op == "!") return Value(!values::isTrue(expr(operand)));
    if (op == "-") return values::floatResult(-values::toFloat(expr(operand)));
    if (op == "~") return Value(~values::toInt(expr(operand)));
    if (op == "++" || op == "--") return increment(operand, argOf(d, 1).toBool(), op == "++" ? 1 : -1);
    error(ErrorDef::make(ErrorDef::EInvalidOp, Value(std::string(op))));
}

rt::Value Interp::evalBinop(const rt::EnumValue& d) {
    const std::string op = argOf(d, 0).toString();
    Value entry = binops->get(op);
    if (entry.isNull() && !binops->exists(op)) error(ErrorDef::make(ErrorDef::EInvalidOp, Value(op)));
    if (auto* f = entry.as<InterpOperator>()) return f->apply(*this, argExpr(d, 1), argExpr(d, 2));
    return rt::callValue(entry, argOf(d, 1), argOf(d, 2));
}

void Interp::evalArgs(const rt::Array* argExprs, std::vector<rt::Value>& out) {
    if (!argExprs) return;
    out.reserve(argExprs->items.size());
    for (const Value& a : argExprs->items) out.push_back(expr(a.as<Expr>()));
}

rt::Value Interp::evalCall(const Expr* callee, const rt::Array* argExprs) {
    // Up to a few arguments live on the stack; longer lists in a vector.
    constexpr size_t kInline = 6;
    const size_t n = argExprs ? argExprs->items.size() : 0;
    Value inlineArgs[kInline];
    std::vector<Value> heapArgs;
    std::span<const Value> args;
    if (n <= kInline) {
        for (size_t i = 0; i < n; ++i) inlineArgs[i] = expr(argExprs->items[i].as<Expr>());
        args = std::span<const Value>(inlineArgs, n);
    } else {
        evalArgs(argExprs, heapArgs);
        args = heapArgs;
    }
    if (kindOf(callee) == ExprDef::EField) {
        const rt::EnumValue& f = *callee->e;
        Value o = expr(argExpr(f, 0));
        const rt::Name name = nameOf(argOf(f, 1));
        if (o.isNull()) {
            if (argOf(f, 2).toBool()) return Value();
            invalidAccess(name);
        }
        return fcall(o, name, args);
    }
    return call(Value(), expr(callee), args);
}

rt::Value Interp::evalFunction(const rt::EnumValue& d) {
    std::vector<InterpFunction::Param> params;
    if (const rt::Array* list = argArray(d, 0))
        for (const Value& a : list->items)
            params.push_back({rt::Name(rt::getField(a, "name").toString()), rt::getField(a, "opt").toBool()});
    const Value nameValue = argOf(d, 2);
    const std::string name = nameValue.isNull() ? std::string() : nameValue.toString();
    auto fn = rt::make<InterpFunction>(*this, name, std::move(params), ExprRef(argExpr(d, 1)), duplicate(locals));
    if (!name.empty()) {
        if (depth == 0) {
            variables->set(name, Value(fn));
        } else {
            const rt::Name n(name);
            declared.push_back({n, rt::Ref<LocalVar>(findLocal(n))});
            auto var = rt::make<LocalVar>(Value(fn), false);
            setLocal(n, var);
            fn->captureSelf(n, var);
        }
    }
    return Value(fn);
}

rt::Value Interp::evalTry(const rt::EnumValue& d) {
    const size_t mark = declared.size();
    const bool oldTry = inTry;
    inTry = true;
    Value caught;
    try {
        Value v = expr(argExpr(d, 0));
        restore(mark);
        inTry = oldTry;
        return v;
    } catch (const StopSignal&) {
        inTry = oldTry;
        throw;
    } catch (const rt::Error& err) {
        if (const int s = stopIndex(err); s >= 0) {
            inTry = oldTry;
            throw StopSignal{static_cast<Stop::Index>(s)};
        }
        caught = err.value();
    }
    restore(mark);
    inTry = oldTry;
    declareLocal(nameOf(argOf(d, 1)), caught, false);
    Value v = expr(argExpr(d, 3));
    restore(mark);
    return v;
}

rt::Value Interp::evalSwitch(const rt::EnumValue& d) {
    const Value subject = expr(argExpr(d, 0));
    static const rt::Name wildcard("_");
    if (const rt::Array* cases = argArray(d, 1)) {
        for (const Value& item : cases->items) {
            const SwitchCase* c = item.as<SwitchCase>();
            if (!c || !c->values) continue;
            for (const Value& pattern : c->values->items) {
                const Expr* p = pattern.as<Expr>();
                if (kindOf(p) == ExprDef::EIdent && nameOf(argOf(*p->e, 0)) == wildcard) continue;
                if (!values::equals(expr(p), subject)) continue;
                if (c->ifExpr && !values::isTrue(expr(c->ifExpr.get()))) continue;
                return expr(c->expr.get());
            }
        }
    }
    const Expr* def = argExpr(d, 2);
    return def ? expr(def) : Value();
}

rt::Value Interp::evalObject(const rt::Array* fields) {
    auto o = rt::make<rt::Record>();
    const Value object(o);
    if (fields)
        for (const Value& item : fields->items) {
            const ObjectDecl& f = rt::deref(item.as<ObjectDecl>());
            Value v = expr(f.e.get());
            set(object, rt::Name(f.name), v);
        }
    return object;
}

rt::Value Interp::evalArrayDecl(const rt::Array* items) {
    if (items && !items->items.empty()) {
        const Expr* first = items->items[0].as<Expr>();
        if (kindOf(first) == ExprDef::EBinop && argOf(*first->e, 0).toString() == "=>") return evalMapDecl(items);
    }
    auto array = rt::make<rt::Array>();
    if (items) {
        array->items.reserve(items->items.size());
        for (const Value& item : items->items) array->push(expr(item.as<Expr>()));
    }
    return Value(array);
}

void Interp::invalidAccess(rt::Name f) { error(ErrorDef::make(ErrorDef::EInvalidAccess, Value(f.str()))); }

}  // namespace quorvex::hscript
