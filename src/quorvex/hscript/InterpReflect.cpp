/*
 * Registers the interpreter and the two record types behind its local variables, so that scripts
 * can construct them, use their fields and call their operations by name. Each binding converts
 * its arguments to the form the C++ member takes, such as a rt::Name, a span of values or a size.
 * Those that evaluate code or look names up call syncLocals before the member, because the by-name
 * view of the locals must be in place first. Those that run a bare expression or a loop also go
 * through signalsAsErrors.
 */
#include <algorithm>
#include <iterator>
#include <string_view>

#include "quorvex/hscript/Interp.h"
#include "runtime/Error.h"

namespace quorvex::hscript {
namespace {

using rt::Value;

// Views the array's own storage without copying, so the array has to outlive the span; the lambdas
// below keep their args reference for the whole call. A null array gives an empty argument list.
std::span<const Value> itemsOf(const rt::Ref<rt::Array>& a) {
    return a ? std::span<const Value>(a->items) : std::span<const Value>();
}

// An operation called by name may meet a control-flow signal with no loop or function around
// it; it leaves as an rt::Error holding the Stop value.
template <class F>
Value signalsAsErrors(F&& f) {
    try {
        return f();
    } catch (const StopSignal& s) {
        // The signal's index picks the matching value of the Stop enum, so a script that catches
        // the error can tell a break from a continue or a return.
        throw rt::Error(Value(Stop::info()->value(s.index)));
    }
}

}  // namespace

// One variable's storage: the value r and its const flag. Closures capture this record, not the
// value, so an assignment made through one holder is seen by the others.
RT_REFLECT(LocalVar, "quorvex.hscript.LocalVar", rt::Object) {
    r.construct([](rt::Args a) { return rt::make<LocalVar>(a.value(0), a.flag(1)); });
    r.field("r", &LocalVar::r);
    r.field("const", &LocalVar::isConst);
}

// The script's form of one entry in the declared list. Interp::restore walks that list backwards
// and puts old back under the name n, which ends the inner declaration.
RT_REFLECT(DeclaredVar, "quorvex.hscript.DeclaredVar", rt::Object) {
    r.construct([](rt::Args a) { return rt::make<DeclaredVar>(a.str(0), rt::Ref<LocalVar>(a.object<LocalVar>(1))); });
    r.field("n", &DeclaredVar::n);
    r.field("old", &DeclaredVar::old);
}

// (A member added below that reads the locals belongs in this list: a function literal whose body
// names one captures every local, InterpFunction::Captures.)
bool Interp::readsLocalsByName(std::string_view member) {
    // Names are matched exactly, including case. The list pairs with the bindings below: the two
    // synced fields, the methods that call syncLocals, and execute.
    static constexpr std::string_view kMembers[] = {"locals", "declared", "expr", "exprReturn", "execute", "restore",
                                                     "resolve", "cnew", "assign", "forLoop", "whileLoop", "doWhileLoop",
                                                     "increment", "evalAssignOp"};
    return std::find(std::begin(kMembers), std::end(kMembers), member) != std::end(kMembers);
}

// What reads the locals by name (the field, the operations that evaluate code or look names up)
// first has them put in place (Interp::syncLocals); execute and what changes them do so themselves.
RT_REFLECT(Interp, "quorvex.hscript.Interp", rt::Object) {
    r.construct([](rt::Args) { return rt::make<Interp>(); });
    r.field("variables", &Interp::variables, &Interp::setVariables);
    r.field("imports", &Interp::imports, &Interp::setImports);
    r.field("locals", &Interp::locals, &Interp::syncLocals, &Interp::setLocals);
    r.field("binops", &Interp::binops, &Interp::setBinops);
    r.field("depth", &Interp::depth);
    r.field("inTry", &Interp::inTry);
    r.field("declared", &Interp::declared, &Interp::syncDeclarations, &Interp::setDeclared);
    r.field("returnValue", &Interp::returnValue);
    r.field("curExpr", &Interp::curExpr);
    r.field("showPosOnLog", &Interp::showPosOnLog);
    r.field("usings", &Interp::usings);

    r.method("initOps", [](Interp* in) { in->initOps(); });
    r.method("posInfos", [](Interp* in) { return in->posInfos(); });
    r.method("resetVariables", [](Interp* in) { in->resetVariables(); });

    r.method("warn", [](Interp* in, EnumRef e) { return in->warn(e); });
    r.method("expr", [](Interp* in, Expr* e) { return signalsAsErrors([&] { return in->syncLocals(), in->expr(e); }); });
    r.method("isMap", [](Interp*, Value o) { return Interp::isMap(o); });
    // No syncLocals here: execute empties locals and declared before it evaluates, so there is
    // nothing to put in place.
    r.method("execute", [](Interp* in, Expr* e) { return in->execute(e); });
    // A negative count is raised to 0 and so undoes every declaration. Cast directly, -1 would
    // become a huge size and restore would undo none.
    r.method("restore", [](Interp* in, int32_t old) { in->syncLocals(), in->restore(static_cast<size_t>(std::max(old, 0))); });
    r.method("rethrow", [](Interp*, Value e) { Interp::rethrow(e); });
    r.method("resolve", [](Interp* in, std::string id) { return in->syncLocals(), in->resolve(rt::Name(id)); });
    r.method("useUsing", [](Interp* in, std::string name) { in->useUsing(name); });
    // Copies the entries into a new map, but the values themselves stay shared with the original.
    // An empty map gives a new empty map; anything that is not a string map gives null.
    r.method("duplicate", [](Interp*, Value h) {
        const rt::StringMap* m = h.asStringMap();
        auto copy = rt::make<rt::StringMap>();
        if (m)
            for (const auto& [key, value] : m->entries()) copy->set(key, value);
        return m ? Value(copy) : Value();
    });
    r.method("exprReturn", [](Interp* in, Expr* e) { return in->syncLocals(), in->exprReturn(e); });
    r.method("makeIterator", [](Interp* in, Value v) { return in->makeIterator(v); });
    r.method("getOrImportClass", [](Interp* in, std::string name) { return in->getOrImportClass(name); });

    r.method("get", [](Interp* in, Value o, std::string f) { return in->get(o, rt::Name(f)); });
    r.method("cnew", [](Interp* in, std::string cl, rt::Ref<rt::Array> args) { return in->syncLocals(), in->cnew(cl, itemsOf(args)); });
    // Interp::error throws on every call, so the end of the lambda is not reached; the spelled-out
    // return type only gives the binding its signature.
    r.method("error", [](Interp* in, EnumRef e, bool rethrow) -> Value { in->error(e, rethrow); });
    r.method("setVar", [](Interp* in, std::string name, Value v) { in->setVar(name, v); });
    r.method("assign", [](Interp* in, Expr* e1, Expr* e2) { return in->syncLocals(), in->assign(e1, e2); });
    r.method("assignOp", [](Interp* in, std::string op, Value fop) { in->assignOp(op, fop); });
    r.method("whileLoop", [](Interp* in, Expr* c, Expr* e) {
        // The loop yields nothing; the null Value is there because signalsAsErrors returns one,
        // and it is dropped.
        signalsAsErrors([&] { return in->syncLocals(), in->whileLoop(c, e), Value(); });
    });
    r.method("doWhileLoop", [](Interp* in, Expr* c, Expr* e) {
        signalsAsErrors([&] { return in->syncLocals(), in->doWhileLoop(c, e), Value(); });
    });
    r.method("getMapValue", [](Interp*, Value m, Value k) { return Interp::getMapValue(m, k); });
    r.method("registerUsingLocal", [](Interp* in, std::string name, Value call) { return in->registerUsingLocal(name, call); });

    r.method("set", [](Interp* in, Value o, std::string f, Value v) { return in->set(o, rt::Name(f), v); });
    r.method("call", [](Interp* in, Value o, Value f, rt::Ref<rt::Array> args) { return in->call(o, f, itemsOf(args)); });
    r.method("fcall", [](Interp* in, Value o, std::string f, rt::Ref<rt::Array> args) {
        return in->fcall(o, rt::Name(f), itemsOf(args));
    });
    r.method("forLoop", [](Interp* in, std::string n, Expr* it, Expr* e) {
        signalsAsErrors([&] { return in->syncLocals(), in->forLoop(n, it, e), Value(); });
    });
    r.method("increment", [](Interp* in, Expr* e, bool prefix, int32_t delta) {
        return in->syncLocals(), in->increment(e, prefix, delta);
    });
    r.method("setMapValue", [](Interp*, Value m, Value k, Value v) { Interp::setMapValue(m, k, v); });

    r.method("evalAssignOp", [](Interp* in, std::string op, Value fop, Expr* e1, Expr* e2) {
        return in->syncLocals(), in->evalAssignOp(op, fop, e1, e2);
    });
}

}  // namespace quorvex::hscript
