/*
 * Holds in one switch the knowledge of which argument slots of each node kind contain child
 * expressions, so that walking a tree and rebuilding one follow the same order. The slot numbers
 * are positions in the argument lists registered for ExprDef, and a change to either has to be
 * matched in the other. hasSubExpressions is the cheap test a caller makes first, to skip leaf
 * kinds before doing any work on their arguments.
 */
#pragma once

#include "quorvex/hscript/Expr.h"
#include "quorvex/hscript/ObjectDecl.h"
#include "quorvex/hscript/SwitchCase.h"

namespace quorvex::hscript {

// Visits the direct sub-expressions of a node kind in their fixed order. With `Rebuild`, `args` is
// a copy of the node's arguments and every list is replaced by a new one (new object fields and
// switch cases too) so that the visitor may write the slots it is given; without, they are the
// node's own, only read. Guards of switch cases are visited only when `guards` is set. Absent
// optional parts are not visited.
template <bool Rebuild, class Args, class Visit>
void visitSubExpressions(int32_t kind, Args& args, bool guards, Visit&& visit) {
    auto one = [&](size_t i) { visit(args[i]); };
    auto optional = [&](size_t i) {
        if (!args[i].isNull()) visit(args[i]);
    };
    auto list = [&](size_t i) {
        rt::Array* items = args[i].asArray();
        if (!items) return;
        // The copy is stored in args before the visit, so what the visitor writes lands in the new
        // list while the node's own list keeps its elements.
        if constexpr (Rebuild) {
            auto copy = rt::make<rt::Array>(items->items);
            args[i] = rt::Value(copy);
            items = copy.get();
        }
        for (rt::Value& item : items->items) visit(item);
    };
    switch (kind) {
        // Of EVar's four arguments only slot 2 is an expression, and it is null when the variable
        // has no initial value.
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
        // Slots 1 and 2 hold a string and an enum value, so the second expression sits in slot 3.
        case ExprDef::ETry: one(0), one(3); break;
        case ExprDef::ETernary: one(0), one(1), one(2); break;
        case ExprDef::EMeta: list(1), one(2); break;
        case ExprDef::EObject: {
            const rt::Array* fields = args[0].asArray();
            if (!fields) break;
            rt::Ref<rt::Array> copy;
            if constexpr (Rebuild) copy = rt::make<rt::Array>();
            for (const rt::Value& item : fields->items) {
                const ObjectDecl& f = rt::deref(item.as<ObjectDecl>());
                // The visitor gets this local, not the field itself: a replacement reaches the new
                // ObjectDecl built below and f stays as it was.
                rt::Value value(f.e);
                visit(value);
                if constexpr (Rebuild) copy->push(rt::Value(rt::make<ObjectDecl>(f.name, ExprRef(value.as<Expr>()))));
            }
            if constexpr (Rebuild) args[0] = rt::Value(copy);
            break;
        }
        case ExprDef::ESwitch: {
            one(0);
            const rt::Array* cases = args[1].asArray();
            rt::Ref<rt::Array> copy;
            if constexpr (Rebuild) copy = rt::make<rt::Array>();
            // The conditional yields a temporary vector, empty when there is no case list, so the
            // loop does not depend on the list staying unchanged during the visits.
            for (const rt::Value& item : cases ? cases->items.values() : std::vector<rt::Value>{}) {
                const SwitchCase& c = rt::deref(item.as<SwitchCase>());
                rt::Ref<rt::Array> values = c.values;
                // When rebuilding, a null pattern list turns into an empty array; otherwise it
                // stays null and the test below skips it.
                if constexpr (Rebuild) values = rt::make<rt::Array>(c.values ? c.values->items.values() : std::vector<rt::Value>{});
                if (values)
                    for (rt::Value& v : values->items) visit(v);
                rt::Value body(c.expr);
                visit(body);
                rt::Value guard(c.ifExpr);
                // The guard comes after the body: a case with patterns a and b, body c and guard g
                // is visited as a, b, c, g, and the switch's default follows all cases. With
                // `guards` off, a rebuilt case still carries its old guard over.
                if (guards && !guard.isNull()) visit(guard);
                if constexpr (Rebuild)
                    copy->push(rt::Value(rt::make<SwitchCase>(values, ExprRef(body.as<Expr>()), ExprRef(guard.as<Expr>()))));
            }
            if constexpr (Rebuild) args[1] = rt::Value(copy);
            optional(2);
            break;
        }
        default: break;
    }
}

inline bool hasSubExpressions(int32_t kind) {
    // The leaf kinds are listed and everything else answers true. For a number outside the enum
    // that is harmless, as visitSubExpressions then reaches its default and visits nothing.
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

}  // namespace quorvex::hscript
