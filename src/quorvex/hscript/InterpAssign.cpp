#include "quorvex/hscript/Interp.h"
#include "quorvex/hscript/InterpOperator.h"
#include "quorvex/hscript/InterpValues.h"
#include "runtime/Error.h"
#include "runtime/Numbers.h"

namespace quorvex::hscript {
namespace {

using rt::Value;

std::string finalMessage(rt::Name n) { return "Cannot reassign final, for constant expression -> " + n.str(); }

// The element of an indexed write target that is no map: arrays take the write, other values
// ignore it; null raises the runtime's null-object error.
void writeIndexed(const Value& container, const Value& index, const Value& v) {
    if (container.isNull()) rt::throwNullReference();
    if (rt::Array* a = container.asArray()) a->set(values::toInt(index), v);
}

Value readIndexed(const Value& container, const Value& index) {
    if (container.isNull()) rt::throwNullReference();
    if (const rt::Array* a = container.asArray()) return a->get(values::toInt(index));
    return Value();
}

// old + delta: text gets the digits appended, anything else counts as a Float.
Value stepped(const Value& old, int32_t delta) {
    if (old.isString()) return Value(old.asString()->utf8() + std::to_string(delta));
    return values::floatResult(values::toFloat(old) + delta);
}

// The object of a field target, evaluated once, and the field's name. False when the object is
// null behind "?." (nothing is stored then); a null object without it raises.
bool fieldTarget(Interp& in, const rt::EnumValue& d, Value& o, rt::Name& f) {
    o = in.expr(argExpr(d, 0));
    f = in.nameOf(argOf(d, 1));
    if (!o.isNull()) return true;
    if (argOf(d, 2).toBool()) return false;
    in.error(ErrorDef::make(ErrorDef::EInvalidAccess, Value(f.str())));
}

}  // namespace

void Interp::storeIdent(rt::Name n, const rt::Value& v, bool warnOnFinal) {
    LocalVar* l = findLocal(n);
    if (!l) {
        variables->set(n.str(), v);
    } else if (!l->isConst) {
        l->r = v;
    } else if (warnOnFinal) {
        warn(ErrorDef::make(ErrorDef::ECustom, Value(finalMessage(n))));
    } else {
        error(ErrorDef::make(ErrorDef::ECustom, Value(finalMessage(n))));
    }
}

rt::Value Interp::assign(const Expr* e1, const Expr* e2) {
    Value v = expr(e2);
    switch (kindOf(e1)) {
        case ExprDef::EIdent: storeIdent(nameOf(argOf(*e1->e, 0)), v, true); break;
        case ExprDef::EField: {
            Value o;
            rt::Name f;
            if (!fieldTarget(*this, *e1->e, o, f)) return Value();
            set(o, f, v);
            break;
        }
        case ExprDef::EArray: {
            const rt::EnumValue& d = *e1->e;
            Value container = expr(argExpr(d, 0));
            Value index = expr(argExpr(d, 1));
            if (isMap(container)) setMapValue(container, index, v);
            else writeIndexed(container, index, v);
            break;
        }
        default: error(ErrorDef::make(ErrorDef::EInvalidOp, Value("=")));
    }
    return v;
}

rt::Value Interp::evalAssignOp(const std::string& op, const rt::Value& fop, const Expr* e1, const Expr* e2) {
    switch (kindOf(e1)) {
        case ExprDef::EIdent: {
            const rt::Name n = nameOf(argOf(*e1->e, 0));
            Value current = expr(e1);
            Value v = ValueOperator::combine(fop, current, expr(e2));
            storeIdent(n, v, true);
            return v;
        }
        case ExprDef::EField: {
            Value o;
            rt::Name f;
            if (!fieldTarget(*this, *e1->e, o, f)) return Value();
            Value current = get(o, f);
            Value v = ValueOperator::combine(fop, current, expr(e2));
            return set(o, f, v);
        }
        case ExprDef::EArray: {
            const rt::EnumValue& d = *e1->e;
            Value container = expr(argExpr(d, 0));
            Value index = expr(argExpr(d, 1));
            const bool map = isMap(container);
            Value current = map ? getMapValue(container, index) : readIndexed(container, index);
            Value v = ValueOperator::combine(fop, current, expr(e2));
            if (map) setMapValue(container, index, v);
            else writeIndexed(container, index, v);
            return v;
        }
        default: error(ErrorDef::make(ErrorDef::EInvalidOp, Value(op)));
    }
}

rt::Value Interp::increment(const Expr* e, bool prefix, int32_t delta) {
    curExpr = ExprRef(const_cast<Expr*>(e));
    Value old, next;
    switch (kindOf(e)) {
        case ExprDef::EIdent: {
            const rt::Name n = nameOf(argOf(*e->e, 0));
            const LocalVar* l = findLocal(n);
            old = l ? l->r : resolve(n);
            next = stepped(old, delta);
            storeIdent(n, next, false);
            break;
        }
        case ExprDef::EField: {
            Value o;
            rt::Name f;
            if (!fieldTarget(*this, *e->e, o, f)) return Value();
            old = get(o, f);
            next = stepped(old, delta);
            set(o, f, next);
            break;
        }
        case ExprDef::EArray: {
            const rt::EnumValue& d = *e->e;
            Value container = expr(argExpr(d, 0));
            Value index = expr(argExpr(d, 1));
            const bool map = isMap(container);
            const int32_t was = values::toInt(map ? getMapValue(container, index) : readIndexed(container, index));
            old = Value(was);
            next = Value(rt::wrapAdd(was, delta));
            if (map) setMapValue(container, index, next);
            else writeIndexed(container, index, next);
            break;
        }
        default: error(ErrorDef::make(ErrorDef::EInvalidOp, Value(delta > 0 ? "++" : "--")));
    }
    return prefix ? next : old;
}

}  // namespace quorvex::hscript
