#include "quorvex/hscript/Expr.h"

#include "quorvex/hscript/InterpCode.h"

namespace quorvex::hscript {

void CodeDeleter::operator()(const Code* c) const noexcept { delete c; }

RT_REFLECT(Expr, "quorvex.hscript.Expr", rt::Object) { reflectSourceSpan(r); }

}  // namespace quorvex::hscript
