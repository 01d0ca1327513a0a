// The HScript parser and interpreter: any text parses or fails with an error; a parsed script
// prints, and one without loops, functions, calls, imports, object creation or assignments to
// fields (which could run without end or change the engine) evaluates or fails with an error.

#include "FuzzTarget.h"
#include "quorvex/hscript/Interp.h"
#include "quorvex/hscript/Parser.h"
#include "quorvex/hscript/Printer.h"
#include "quorvex/hscript/Tools.h"
#include "runtime/Error.h"
#include "runtime/Function.h"

namespace {

using namespace quorvex::hscript;

ExprRef parse(std::string_view input) {
    auto parser = rt::make<Parser>();
    parser->allowTypes = parser->allowMetadata = parser->allowJSON = true;
    try {
        return parser->parseString(std::string(input));
    } catch (const rt::Error&) {
        return nullptr;
    }
}

// A variable, or an item of one (a[i], a[i][j]).
bool isLocal(const Expr* e) {
    while (kindOf(e) == ExprDef::EArray) e = argExpr(*e->e, 0);
    return kindOf(e) == ExprDef::EIdent;
}

bool isBounded(const Expr* e) {
    switch (kindOf(e)) {
        case ExprDef::EWhile:
        case ExprDef::EFor:
        case ExprDef::EDoWhile:
        case ExprDef::EFunction:
        case ExprDef::ECall:
        case ExprDef::EImport:
        case ExprDef::EUsing:
        case ExprDef::ENew: return false;
        case ExprDef::EBinop: {
            // Assignments only to the script's own variables and their items: a field may be the
            // engine's.
            const std::string op = argOf(*e->e, 0).toString();
            const bool assigns = op.back() == '=' && op != "==" && op != "!=" && op != "<=" && op != ">=";
            if (assigns && !isLocal(argExpr(*e->e, 1))) return false;
            break;
        }
        case ExprDef::EUnop: {
            const std::string op = argOf(*e->e, 0).toString();
            if ((op == "++" || op == "--") && !isLocal(argExpr(*e->e, 2))) return false;
            break;
        }
        default: break;
    }
    bool bounded = true;
    Tools::iter(e, rt::Value(rt::makeFunction("check", 1, [&](std::span<const rt::Value> args) {
                    bounded = bounded && isBounded(args[0].as<Expr>());
                    return rt::Value();
                })));
    return bounded;
}

}  // namespace

FUZZ_TARGET(hscript_parser) {
    if (const ExprRef e = parse(input)) {
        try {
            Printer::toString(e.get());
        } catch (const rt::Error&) {
        }
    }
}

FUZZ_TARGET(hscript_interp) {
    const ExprRef e = parse(input);
    if (!e || !isBounded(e.get())) return;
    // The top-level statements run one by one, so that their variables are still in reach
    // afterwards and values that hold themselves can be emptied.
    std::vector<const Expr*> statements{e.get()};
    if (kindOf(e.get()) == ExprDef::EBlock) {
        statements.clear();
        for (const rt::Value& s : rt::deref(argArray(*e->e, 0)).items) statements.push_back(s.as<Expr>());
    }
    auto interp = rt::make<Interp>();
    std::vector<rt::Value> results;
    try {
        for (const Expr* s : statements) results.push_back(interp->exprReturn(s));
    } catch (const rt::Error& error) {
        results.push_back(error.value());
    }
    for (const rt::Value& r : results) fuzz::release(r);
    for (const LocalSlot& slot : interp->locals)
        if (slot.var) fuzz::release(slot.var->r);
    fuzz::release(rt::Value(interp->variables));
}
