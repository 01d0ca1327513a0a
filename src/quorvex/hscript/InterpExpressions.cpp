/*
 * Evaluates tree nodes through their resolved forms, and finds variables by name for the code that
 * runs them.
 */
#include "quorvex/hscript/InterpCode.h"
#include "quorvex/hscript/MachineCode.h"

namespace quorvex::hscript {

rt::Value Interp::expr(const Expr* e) {
    const Code& code = codeOf(e);
    Nest nest(*this);
    enter(e, e);
    rt::Value result = code.run(*this);
    // A break, continue or return still pending here becomes an exception, because callers of expr
    // receive only a value.
    throwPendingSignal();
    return result;
}

rt::Value Interp::exprReturn(const Expr* e) {
    return bodyValue(*this, [&] {
        // A body the register machine runs gives its value directly; a return leaves no signal.
        const uint64_t handed = std::exchange(handedOperators, 0);
        if (const MachineProgram* machine = machineFor(*this, e)) return runMachine(*this, *machine, handed);
        rt::Value result = codeOf(e).runBody(*this);
        quietProgram = nullptr;
        return result;
    });
}

rt::Value Interp::resolve(rt::Name id) {
    if (const LocalVar* l = findLocal(id)) return l->r;
    const std::string& key = id.str();
    // Locals hide variables, and variables hide imports. Asking exists first lets a variable that
    // holds null be found instead of falling through to the imports.
    if (variables->exists(key)) return variables->get(key);
    if (imports->exists(key)) return imports->get(key);
    error(ErrorDef::make(ErrorDef::EUnknownVariable, rt::Value(key)));
}

const rt::Value* Interp::findGlobal(rt::Name n, uint32_t& hint) const {
    const std::string& key = n.str();
    const auto& entries = variables->entries();
    // The hint is trusted only if it is in range and its entry still has this name, so a stale one
    // merely costs the full lookup, which then renews it.
    if (hint < entries.size() && sameText(entries[hint].first, key)) return &entries[hint].second;
    const auto* entry = variables->entryOf(key);
    if (!entry) return nullptr;
    hint = static_cast<uint32_t>(entry - entries.data());
    return &entry->second;
}

void Interp::invalidAccess(rt::Name f) { error(ErrorDef::make(ErrorDef::EInvalidAccess, rt::Value(f.str()))); }

}  // namespace quorvex::hscript
