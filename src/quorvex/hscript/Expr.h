#pragma once

#include <cstdint>
#include <string>

#include "quorvex/hscript/SourceSpan.h"

namespace quorvex::hscript {

// A syntax-tree node: its kind with arguments (an ExprDef value) and where it came from.
class Expr : public rt::Object, public SourceSpan {
    RT_CLASS(Expr);

public:
    using SourceSpan::SourceSpan;
    std::string toString() const { return spanText(); }
};

using ExprRef = rt::Ref<Expr>;

// Reading the arguments of a node kind by position.
inline Expr* argExpr(const rt::EnumValue& d, size_t i) { return argOf(d, i).as<Expr>(); }
inline rt::EnumValue* argEnum(const rt::EnumValue& d, size_t i) { return argOf(d, i).asEnumValue(); }
inline rt::Array* argArray(const rt::EnumValue& d, size_t i) { return argOf(d, i).asArray(); }
// The node kind of an expression, or -1 for a missing node or a value of another enum.
inline int32_t kindOf(const Expr* e) { return e && e->e && e->e->enumInfo == ExprDef::info() ? e->e->index : -1; }

}  // namespace quorvex::hscript
