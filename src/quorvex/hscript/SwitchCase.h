#pragma once

#include "quorvex/hscript/Expr.h"
#include "runtime/Array.h"

namespace quorvex::hscript {

// One case of a switch: its patterns, its body and its optional guard.
class SwitchCase : public rt::Object {
    RT_CLASS(SwitchCase);

public:
    SwitchCase() = default;
    SwitchCase(rt::Ref<rt::Array> values, ExprRef expr, ExprRef ifExpr)
        : values(std::move(values)), expr(std::move(expr)), ifExpr(std::move(ifExpr)) {}
    std::string toString() const;

    rt::Ref<rt::Array> values;
    ExprRef expr;
    ExprRef ifExpr;
};

}  // namespace quorvex::hscript
