/*
 * Defines the deleters where both program types are complete, as delete requires; the header only
 * forward-declares them.
 */
#include "quorvex/hscript/Expr.h"

#include "quorvex/hscript/InterpCode.h"
#include "quorvex/hscript/MachineCode.h"

namespace quorvex::hscript {

void CodeDeleter::operator()(const Code* c) const noexcept { delete c; }
void MachineDeleter::operator()(const MachineProgram* p) const noexcept { delete p; }

RT_REFLECT(Expr, "quorvex.hscript.Expr", rt::Object) { reflectSourceSpan(r); }

}  // namespace quorvex::hscript
