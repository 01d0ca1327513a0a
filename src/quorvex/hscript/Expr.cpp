#include "quorvex/hscript/Expr.h"

namespace quorvex::hscript {

RT_REFLECT(Expr, "quorvex.hscript.Expr", rt::Object) { reflectSourceSpan(r); }

}  // namespace quorvex::hscript
