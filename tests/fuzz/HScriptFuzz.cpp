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
#include "runtime/ScriptMemory.h"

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
    // The scripts' memory bound, a quarter of the game's: what an input may grow (an array
    // written far past its end, a long text) stays well under the fuzzer's own memory limit,
    // which counts what the sanitizers keep of it after it is freed.
    rt::ScriptMemory::limit = size_t(256) << 20;
    const ExprRef e = parse(input);
    if (!e || !isBounded(e.get())) return;
    // What the script made is freed with its interpreter, cycles included; the value it gave
    // back is the caller's, which lets go of it.
    rt::Value result;
    {
        auto interp = rt::make<Interp>();
        try {
            result = interp->execute(e.get());
        } catch (const rt::Error& error) {
            result = error.value();
        }
    }
    fuzz::release(result);
}
