/*
 * Gives a switch case its record text and its by-name access: creation from three values, the
 * three fields and toString.
 */
#include "quorvex/hscript/SwitchCase.h"


namespace quorvex::hscript {

std::string SwitchCase::toString() const {
    return recordText({{"values", rt::Value(values)}, {"expr", rt::Value(expr)}, {"ifExpr", rt::Value(ifExpr)}});
}

RT_REFLECT(SwitchCase, "quorvex.hscript.SwitchCase", rt::Object) {
    // Arguments come in field order: patterns, body, guard. A first argument that is not an array
    // is stored as a null list.
    r.construct([](rt::Args a) {
        return rt::make<SwitchCase>(rt::Ref<rt::Array>(a.value(0).asArray()), rt::Ref<Expr>(a.object<Expr>(1)),
                                    rt::Ref<Expr>(a.object<Expr>(2)));
    });
    r.field("values", &SwitchCase::values);
    r.field("expr", &SwitchCase::expr);
    r.field("ifExpr", &SwitchCase::ifExpr);
    r.method("toString", &SwitchCase::toString);
}

}  // namespace quorvex::hscript
