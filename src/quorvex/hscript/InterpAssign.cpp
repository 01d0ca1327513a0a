/*
 * Carries out assignments and steps for the interpreter. assign, evalAssignOp and increment fetch
 * the resolved code of their expressions with codeOf and pass it to the routines that do the work,
 * while storeNonLocal writes globals and reports finals.
 */
#include "quorvex/hscript/InterpCode.h"

namespace quorvex::hscript {
namespace {

std::string finalMessage(rt::Name n) { return "Cannot reassign final, for constant expression -> " + n.str(); }

}  // namespace

// A null l means that there is no local, so the value goes to the globals. With a non-null l
// nothing is stored.
void Interp::storeNonLocal(LocalVar* l, rt::Name n, const rt::Value& v, bool warnOnFinal, NameCache& cache) {
    if (!l) {
        // An existing global is replaced where it stands (what the map's set does).
        if (const rt::Value* g = findGlobal(n, cache.global)) *const_cast<rt::Value*>(g) = v;
        else variables->set(n.str(), v);
    } else if (warnOnFinal) {
        warn(ErrorDef::make(ErrorDef::ECustom, rt::Value(finalMessage(n))));
    } else {
        error(ErrorDef::make(ErrorDef::ECustom, rt::Value(finalMessage(n))));
    }
}

rt::Value Interp::assign(const Expr* e1, const Expr* e2) { return assignTo(*this, codeOf(e1), codeOf(e2)); }

rt::Value Interp::evalAssignOp(const std::string& op, const rt::Value& fop, const Expr* e1, const Expr* e2) {
    return assignOpTo(*this, op, fop, codeOf(e1), codeOf(e2));
}

rt::Value Interp::increment(const Expr* e, bool prefix, int32_t delta) {
    return incrementTo(*this, codeOf(e), prefix, delta);
}

}  // namespace quorvex::hscript
