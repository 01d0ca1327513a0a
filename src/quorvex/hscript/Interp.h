#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "quorvex/hscript/Error.h"
#include "quorvex/hscript/Expr.h"
#include "runtime/Array.h"
#include "runtime/Maps.h"
#include "runtime/Reflect.h"

namespace quorvex::hscript {

// One local variable. Function values capture these records themselves, so a captured variable
// is shared between the function and the code that declared it.
class LocalVar : public rt::Object {
    RT_CLASS(LocalVar);

public:
    LocalVar() = default;
    LocalVar(rt::Value r, bool isConst) : r(std::move(r)), isConst(isConst) {}

    rt::Value r;
    bool isConst = false;  // "const" by name: declared final
};

// One entry of the undo log of local declarations.
class DeclaredVar : public rt::Object {
    RT_CLASS(DeclaredVar);

public:
    DeclaredVar() = default;
    DeclaredVar(std::string n, rt::Ref<LocalVar> old) : n(std::move(n)), old(std::move(old)) {}

    std::string n;
    rt::Ref<LocalVar> old;
};

// The control-flow signals of break, continue and return.
struct Stop {
    enum Index : int32_t { SBreak, SContinue, SReturn };
    static const rt::EnumInfo* info();
};

// How a signal travels inside the interpreter; loops and function boundaries consume it. Where
// it could leave to a host (an operation called by name) it becomes an rt::Error holding the
// Stop value.
struct StopSignal {
    Stop::Index index;
};

// The locals visible to the running code: one record per name (null after its block ended).
struct LocalSlot {
    rt::Name name;
    rt::Ref<LocalVar> var;
};
using Locals = std::vector<LocalSlot>;

// The undo log entry as kept internally.
struct Declared {
    rt::Name name;
    rt::Ref<LocalVar> old;
};

}  // namespace quorvex::hscript

// By name, the locals read as a string-keyed map of their records and the undo log as an array
// of DeclaredVar; writing takes such values back (anything else reads as empty).
template <>
struct rt::Convert<quorvex::hscript::Locals> {
    static rt::Value toValue(const quorvex::hscript::Locals& l);
    static quorvex::hscript::Locals fromValue(const rt::Value& v);
};
template <>
struct rt::Convert<std::vector<quorvex::hscript::Declared>> {
    static rt::Value toValue(const std::vector<quorvex::hscript::Declared>& d);
    static std::vector<quorvex::hscript::Declared> fromValue(const rt::Value& v);
};

namespace quorvex::hscript {

// A liveness handle: function values made by an interpreter hold it instead of the interpreter,
// so that they neither keep it alive in a cycle nor reach it after it is gone.
using InterpHandle = std::shared_ptr<class Interp*>;

// The tree-walking interpreter of one script: its globals, imports and locals, the operator
// table, and the expression being evaluated, which positions every error and log line.
class Interp : public rt::Object {
    RT_CLASS(Interp);

public:
    Interp();
    ~Interp() override;

    // --- state and execution
    void resetVariables();
    rt::Value execute(const Expr* e);
    rt::Value exprReturn(const Expr* e);
    rt::Value expr(const Expr* e);
    virtual rt::Value resolve(rt::Name id);
    void setVar(const std::string& name, const rt::Value& v) { variables->set(name, v); }
    static Locals duplicate(const Locals& h) { return h; }
    void restore(size_t old);
    [[noreturn]] void error(const EnumRef& e, bool rethrow = false);
    rt::Value warn(const EnumRef& e);
    [[noreturn]] static void rethrow(const rt::Value& e);
    rt::Value posInfos() const;

    // --- operators
    void initOps();

    // --- calls, fields and maps
    rt::Value get(const rt::Value& o, rt::Name f);
    rt::Value set(const rt::Value& o, rt::Name f, const rt::Value& v);
    virtual rt::Value fcall(const rt::Value& o, rt::Name f, std::span<const rt::Value> args);
    rt::Value call(const rt::Value& o, const rt::Value& f, std::span<const rt::Value> args);
    rt::Value cnew(const std::string& cl, std::span<const rt::Value> args);
    static bool isMap(const rt::Value& o);
    static rt::Value getMapValue(const rt::Value& map, const rt::Value& key);
    static void setMapValue(const rt::Value& map, const rt::Value& key, const rt::Value& value);

    // --- assignment
    rt::Value assign(const Expr* e1, const Expr* e2);
    void assignOp(const std::string& op, const rt::Value& fop);
    rt::Value evalAssignOp(const std::string& op, const rt::Value& fop, const Expr* e1, const Expr* e2);
    rt::Value increment(const Expr* e, bool prefix, int32_t delta);

    // --- loops
    void forLoop(const std::string& n, const Expr* it, const Expr* e);
    void whileLoop(const Expr* econd, const Expr* e);
    void doWhileLoop(const Expr* econd, const Expr* e);
    rt::Value makeIterator(const rt::Value& v);

    // --- imports and using
    rt::Value getOrImportClass(const std::string& name);
    void useUsing(const std::string& name);
    rt::Value registerUsingLocal(const std::string& name, const rt::Value& call);

    // --- locals
    // The record of a local name, or null.
    LocalVar* findLocal(rt::Name n) const noexcept;
    // Pushes the undo entry for `n` and stores a new record under it.
    void declareLocal(rt::Name n, rt::Value v, bool isConst);
    // Stores `var` under `n`, replacing the current record (no undo entry).
    void setLocal(rt::Name n, rt::Ref<LocalVar> var);

    const InterpHandle& handle() const noexcept { return handle_; }

    // Fields, in declaration order (the by-name field list follows it).
    rt::Ref<rt::StringMap> variables;
    rt::Ref<rt::StringMap> imports;
    Locals locals;
    rt::Ref<rt::StringMap> binops;
    int32_t depth = 0;
    bool inTry = false;
    std::vector<Declared> declared;
    rt::Value returnValue;
    ExprRef curExpr;
    bool showPosOnLog = true;
    rt::Ref<rt::Array> usings;

    // Deepest nesting of evaluation (script calls included) before a script error is raised
    // instead of exhausting the stack.
    static constexpr int kMaxEvalDepth = 2500;

    // Holds one level of evaluation nesting; past the limit it raises a script error.
    class Nest {
    public:
        explicit Nest(Interp& in);
        ~Nest() { --in_.evalDepth_; }
        Nest(const Nest&) = delete;
        Nest& operator=(const Nest&) = delete;

    private:
        Interp& in_;
    };

    // Locals vectors kept for reuse by script function calls, so a call does not allocate.
    Locals takeSpareLocals();
    void giveSpareLocals(Locals&& l);

    // The interned name of a tree's identifier text, looked up once per text object.
    rt::Name nameOf(const rt::Value& text);

    // The function values this interpreter made and that still exist; when it goes, they drop
    // what they captured (they cannot run any more), which frees a function held by its own locals.
    void addFunction(class InterpFunction* f) { functions_.insert(f); }
    void removeFunction(class InterpFunction* f) { functions_.erase(f); }

private:
    rt::Value evalBody(const Expr* e);
    rt::Value evalDispatch(const rt::EnumValue& d);
    rt::Value evalBlock(const rt::Array* list);
    rt::Value evalCall(const Expr* callee, const rt::Array* argExprs);
    rt::Value evalFunction(const rt::EnumValue& d);
    rt::Value evalTry(const rt::EnumValue& d);
    rt::Value evalSwitch(const rt::EnumValue& d);
    rt::Value evalObject(const rt::Array* fields);
    rt::Value evalArrayDecl(const rt::Array* items);
    rt::Value evalMapDecl(const rt::Array* items);
    rt::Value evalIndex(const rt::Value& target, const rt::Value& index);
    rt::Value evalUnop(const rt::EnumValue& d);
    rt::Value evalBinop(const rt::EnumValue& d);
    rt::Value evalImport(const rt::EnumValue& d);
    void evalEnum(const rt::EnumValue& d);
    void evalArgs(const rt::Array* argExprs, std::vector<rt::Value>& out);
    void storeIdent(rt::Name n, const rt::Value& v, bool warnOnFinal);
    [[noreturn]] void invalidAccess(rt::Name f);

    InterpHandle handle_;
    int evalDepth_ = 0;
    std::vector<Locals> spareLocals_;
    std::unordered_map<const rt::Object*, std::pair<rt::Value, rt::Name>> names_;
    std::unordered_set<class InterpFunction*> functions_;
};

// The interpreter a function value was made by; raises when that interpreter is gone.
Interp& liveInterp(const InterpHandle& h);

}  // namespace quorvex::hscript
