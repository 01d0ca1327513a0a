#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <typeinfo>
#include <unordered_map>
#include <utility>
#include <vector>

#include "quorvex/hscript/Error.h"
#include "quorvex/hscript/Expr.h"
#include "runtime/Array.h"
#include "runtime/CycleCollector.h"
#include "runtime/ScriptMemory.h"
#include "runtime/Maps.h"
#include "runtime/Reflect.h"
#include "runtime/ScriptBudget.h"
#include "runtime/ScriptHost.h"
#include "runtime/ScriptNesting.h"
#include "runtime/ScriptStarts.h"
#include "runtime/ValuePool.h"

namespace quorvex::hscript {

// One local variable. Function values capture these records themselves, so a captured variable
// is shared between the function and the code that declared it. Records are made for every
// declaration a frame cannot hold and for every function value made, so they take blocks of the
// value pool.
class LocalVar : public rt::Object, public rt::PoolAllocated {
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

// A node and the root of its tree, made current together.
struct NodeInTree {
    const Expr* node = nullptr;
    const Expr* root = nullptr;
};

// The expression entered last. It is kept alive through the root of the tree it belongs to,
// which holds the tree's resolved form, so entering a node of the same tree costs no count.
// The register machine enters nodes of trees its runs hold themselves, so `holder` may lag
// behind the root while it runs; it catches up before a run lets go of a tree. A machine step
// makes its own position current by pointing at it (one store), where it lies in the step, which
// the program of a held tree keeps; anything else keeps the node here.
struct CurrentExpr {
    const NodeInTree* step = nullptr;  // a step's position, else null for `own`
    NodeInTree own;
    ExprRef holder;
    const NodeInTree& at() const noexcept { return step ? *step : own; }
    Expr* get() const noexcept { return const_cast<Expr*>(at().node); }
    const Expr* operator->() const noexcept { return at().node; }
    explicit operator bool() const noexcept { return at().node != nullptr; }
};

// The locals visible to the running code: one record per name (null after its block ended).
// Every function value keeps such a list of what it captured, so a function made in a pass or a
// call takes its list from the value pool.
struct LocalSlot {
    rt::Name name;
    rt::Ref<LocalVar> var;
};
// (Called out of line, as the general allocator is, so that the code that grows a list stays as
// short where it is inlined.)
struct LocalsAllocator {
    using value_type = LocalSlot;
    // (A list of locals only ever allocates slots.)
    template <class U>
    struct rebind {
        using other = LocalsAllocator;
    };
    LocalSlot* allocate(size_t n);
    void deallocate(LocalSlot* slots, size_t n) noexcept;
    friend bool operator==(const LocalsAllocator&, const LocalsAllocator&) noexcept { return true; }
};
using Locals = std::vector<LocalSlot, LocalsAllocator>;

// The undo log entry as kept internally. A register-machine frame that declared the name notes
// the frame slot the name has in its program (kNoSlot otherwise), which it checks before it uses it.
// (32 bytes, so that the log's length, which the machine reads at every scope, is found by a shift.)
struct alignas(32) Declared {
    static constexpr uint32_t kNoSlot = UINT32_MAX;
    rt::Name name;
    rt::Ref<LocalVar> old;
    uint32_t slot = kNoSlot;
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
struct rt::Convert<quorvex::hscript::CurrentExpr> {
    static rt::Value toValue(const quorvex::hscript::CurrentExpr& c) { return rt::Value(c.get()); }
    static quorvex::hscript::CurrentExpr fromValue(const rt::Value& v) {
        quorvex::hscript::Expr* e = v.as<quorvex::hscript::Expr>();
        return {nullptr, {e, e}, quorvex::hscript::ExprRef(e)};
    }
};
template <>
struct rt::Convert<std::vector<quorvex::hscript::Declared>> {
    static rt::Value toValue(const std::vector<quorvex::hscript::Declared>& d);
    static std::vector<quorvex::hscript::Declared> fromValue(const rt::Value& v);
};

namespace quorvex::hscript {

// Whether two short texts (names, operators) are equal, compared in place rather than through a
// library call.
inline bool sameText(const std::string& a, const std::string& b) noexcept {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i]) return false;
    return true;
}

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
    // Lets go of everything the script keeps in the interpreter (its variables, imports,
    // operators, usings, locals, result and what its functions captured), any of which may hold
    // the interpreter itself; at once, or as its outermost run ends when it runs now. It stays
    // usable, with fresh variables.
    void destroy() override;

    // --- state and execution
    void resetVariables();
    rt::Value execute(const Expr* e);
    rt::Value exprReturn(const Expr* e);
    rt::Value expr(const Expr* e);
    virtual rt::Value resolve(rt::Name id);
    // A subclass declares that its resolve and fcall differ from the base's only where the base
    // finds nothing: a name that is no local, global or import, a method its receiver lacks.
    virtual bool extendsOnlyWhatTheBaseLacks() const { return false; }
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
    // Offers a method call to the applied using entries in order; true with the result when one
    // took it.
    bool applyUsings(const rt::Value& o, rt::Name f, std::span<const rt::Value> args, rt::Value& result);
    // A method call the ordinary way, after the using entries declined.
    rt::Value callMember(const rt::Value& o, rt::Name f, std::span<const rt::Value> args);
    // Whether the call is one of the built-in methods of strings, arrays and maps.
    static bool isBuiltinCall(const rt::Value& o, rt::Name f);
    rt::Value call(const rt::Value& o, const rt::Value& f, std::span<const rt::Value> args);
    rt::Value cnew(const std::string& cl, std::span<const rt::Value> args);
    static bool isMap(const rt::Value& o);
    // Whether the interpreter's member of this name, reached from a script, reads or changes the
    // locals by name (or evaluates code on them).
    static bool readsLocalsByName(std::string_view member);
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
    // The hasNext and next of the iterator makeIterator makes of `v`, read once.
    struct IteratorFunctions {
        rt::Value hasNext, next;
    };
    IteratorFunctions iteratorFunctions(const rt::Value& v);

    // --- imports and using
    rt::Value getOrImportClass(const std::string& name);
    void useUsing(const std::string& name);
    rt::Value registerUsingLocal(const std::string& name, const rt::Value& call);

    // --- locals
    // The record of a local name, or null.
    LocalVar* findLocal(rt::Name n) const noexcept {
        uint32_t hint = 0;
        return findLocal(n, hint);
    }
    // The same, trying first the position `hint` remembers and updating it: a lookup site that
    // keeps its hint finds the name in one comparison while the layout of the locals holds.
    LocalVar* findLocal(rt::Name n, uint32_t& hint) const noexcept { return findLocalIn(locals, n, hint); }
    // The same lookup in a given list of locals.
    static LocalVar* findLocalIn(const Locals& l, rt::Name n, uint32_t& hint) noexcept {
        if (hint < l.size() && l[hint].name == n) return l[hint].var.get();
        for (size_t i = 0; i < l.size(); ++i)
            if (l[i].name == n) {
                hint = static_cast<uint32_t>(i);
                return l[i].var.get();
            }
        return nullptr;
    }
    // Pushes the undo entry for `n` and stores a new record under it.
    void declareLocal(rt::Name n, rt::Value v, bool isConst);
    // Stores `var` under `n`, replacing the current record (no undo entry).
    void setLocal(rt::Name n, rt::Ref<LocalVar> var) {
        uint32_t hint = 0;
        setLocal(n, std::move(var), hint);
    }
    void setLocal(rt::Name n, rt::Ref<LocalVar> var, uint32_t& hint);
    // A new record; records nobody else holds any more are reused, so declaring allocates
    // nothing in a steady state.
    rt::Ref<LocalVar> newVar(rt::Value v, bool isConst);
    // Takes back a record that leaves the locals: kept for reuse when nothing else holds it.
    void recycle(rt::Ref<LocalVar>&& var);

    // --- the resolved form (InterpCode) evaluates through these
    // The value of a global variable, or null when there is none; `hint` as for findLocal.
    const rt::Value* findGlobal(rt::Name n, uint32_t& hint) const;
    // Identifier lookup with the sites' hints (resolve for an interpreter that replaces it).
    struct NameCache {
        uint32_t local = 0;
        uint32_t global = 0;
    };
    rt::Value resolveAt(rt::Name n, NameCache& cache) {
        if (!plain()) return resolve(n);
        if (const LocalVar* l = findLocal(n, cache.local)) return l->r;
        if (const rt::Value* g = findGlobal(n, cache.global)) return *g;
        return resolve(n);
    }
    void storeIdent(rt::Name n, const rt::Value& v, bool warnOnFinal, NameCache& cache) {
        if (LocalVar* l = findLocal(n, cache.local); l && !l->isConst) l->r = v;
        else storeNonLocal(l, n, v, warnOnFinal, cache);
    }
    // Makes `e`, a node of the tree below `root`, the current expression (no nesting level).
    // The tree's hold changes only where a run passes between bodies, so it stays out of line.
    [[gnu::always_inline]] void enter(const Expr* e, const Expr* root) {
        curExpr.step = nullptr;
        curExpr.own = {e, root};
        if (curExpr.holder.get() != root) [[unlikely]] holdTree(root);
    }
    // The same for a tree that something else holds as long as `e` may be current in it (the
    // register machine's runs hold the trees of their bodies): the hold is taken by holdCurrent.
    [[gnu::always_inline]] void enterHeld(const Expr* e, const Expr* root) {
        curExpr.step = nullptr;
        curExpr.own = {e, root};
    }
    // The same of a step's position, which the step's program keeps as long as its tree is held.
    [[gnu::always_inline]] void enterHeld(const NodeInTree& position) { curExpr.step = &position; }
    // Before whatever held the current expression's tree for enterHeld may let it go.
    [[gnu::always_inline]] void holdCurrent() {
        const Expr* root = curExpr.at().root;
        if (curExpr.holder.get() != root) [[unlikely]] holdTree(root);
    }
    [[gnu::noinline]] void holdTree(const Expr* root);
    // Whether this interpreter finds locals and globals and calls the built-in methods of texts,
    // arrays and maps as the base does, so that its code may find them itself: the base, and a
    // subclass whose resolve and fcall change only what the base finds nothing for.
    bool plain() {
        if (plain_ < 0) plain_ = typeid(*this) == typeid(Interp) || extendsOnlyWhatTheBaseLacks() ? 1 : 0;
        return plain_ == 1;
    }
    // A break, continue or return of resolved code on its way to the loop or function boundary
    // that consumes it (Stop index + 1), travelling without an exception; 0 when none.
    uint8_t signal = 0;
    // Throws the pending signal, if any, as the exception the tree walk would have thrown.
    void throwPendingSignal() {
        if (signal) throw StopSignal{static_cast<Stop::Index>(std::exchange(signal, 0) - 1)};
    }
    // The entries initOps made, which the resolved form applies without calling them while the
    // table still holds them under their own texts.
    const rt::Object* ownOperator(size_t i) const { return ownOps_[i].get(); }
    static constexpr size_t kOperatorCount = 34;
    rt::Value evalImport(const rt::EnumValue& d);
    void evalEnum(const rt::EnumValue& d);
    [[noreturn]] void invalidAccess(rt::Name f);

    const InterpHandle& handle() const noexcept { return handle_; }
    // The script the interpreter runs for, whose log takes the failures of its function values
    // when the game calls them (rt::ScriptDoor): the script running when it was made, or the one
    // that made it its own. None for an interpreter of the engine alone.
    rt::ScriptHost::Life host;
    // Whether the script it runs for has ended, so that its function values do nothing.
    bool hostEnded() const noexcept { return host && !*host; }

    // What the register machine finds once and keeps while native code it calls changes none of
    // it: the records the locals' names stand for, the globals' table and the operator table. The
    // interpreter counts the changes of its locals and the replacement of either table; the tables'
    // writes count with every watched map's on the thread (rt::watchedMapWrites), so one read
    // covers both, and the operator table's also on their own (rt::apartMapWrites), so that a
    // global set leaves what was found of the operators. The same changes mean that all of it is
    // as it was. A script
    // function's run gives its caller the locals back as they were, and with them their count when
    // no table was replaced meanwhile, so only what really changed them counts: a failure that
    // leaves the callee's locals in place counts, a call that returns does not.
    struct Changes {
        uint64_t own = 0, tables = 0, operators = 0;
        bool same(const Changes& o) const noexcept { return ((own ^ o.own) | (tables ^ o.tables)) == 0; }
        // Whether the operator table may have changed since `o` (the locals' change counts too).
        bool operatorsSince(const Changes& o) const noexcept { return ((own ^ o.own) | (operators ^ o.operators)) != 0; }
    };
    Changes changes() const noexcept { return {changes_, rt::watchedMapWrites, rt::apartMapWrites}; }
    // After a table was replaced or the interpreter begins a run: the tables it has now are watched.
    void changed() {
        heldLocalsChange();
        ++tableChanges_;
        globalsEpoch_ = nextGlobalsEpoch();
        if (variables) variables->watchWrites();
        if (binops) binops->watchWrites(true);
    }
    // After the locals may stand for other records.
    void localsChanged() { heldLocalsChange(); }
    // A number no other interpreter or earlier epoch of this one has had, taken anew as the tables
    // are replaced and as a call into the script from outside begins (the host may have written
    // them from any thread before it). Within one epoch, a place found among the globals holds
    // while no watched map is written (changes().tables).
    uint64_t globalsEpoch() const noexcept { return globalsEpoch_; }

    // A register-machine frame keeps the locals it declares and its parameters in its own places,
    // and the locals only once something asks for them: `localsHolder` is the frame whose locals
    // are so kept (none while `locals` holds them). Whatever reads or changes `locals` other than
    // that frame (by name, through the walk, through a change of the tables) first has the holder
    // put them in place; a change makes `locals` hold them from then on.
    class LocalsHolder {
    public:
        virtual void putLocalsInPlace() = 0;
        // After `locals` changed once in place: the frame finds its locals there from then on.
        virtual void lostLocals() = 0;
        // Puts the log entries of the declarations this frame and the holders around it keep in
        // their slots (heldDeclarations) into `declared`, in the order they were made.
        virtual void putDeclarationsInPlace() = 0;
        // Whether the holder now declares with no log entries, which it makes as the log is put in place.
        bool declaresUnlogged() const noexcept { return unlogged_ != nullptr; }

    protected:
        ~LocalsHolder() = default;
        // The slots of the holder's block whose declarations go unlogged now, or null.
        const std::vector<uint32_t>* unlogged_ = nullptr;
    };
    LocalsHolder* localsHolder = nullptr;
    void syncLocals() {
        if (localsHolder) [[unlikely]] localsHolder->putLocalsInPlace();
    }
    // The log entries of the declarations that the holders' frames made without writing them to
    // `declared`: each such declaration hid no local (its entry's record is null), and the entries
    // stand above all of `declared`, so the log's length is the sum (with those the holder declares
    // unlogged, which it counts only while nothing else runs). Only the holder and the frames
    // it was called from keep them; whatever else reads or adds to the log has them put there first.
    uint32_t heldDeclarations = 0;
    void syncDeclarations() {
        if (localsHolder && (heldDeclarations || localsHolder->declaresUnlogged())) [[unlikely]]
            localsHolder->putDeclarationsInPlace();
    }
    // Whether the run may go on past a failure raised now: a try catches it, or the native code
    // that a call from outside was made by (a script's native call calling a script function back)
    // may. A function's frame then gives its caller's locals back as the failure leaves it.
    bool failureMayBeCaught() const noexcept { return inTry || entries_ > 1; }
    // A call of a script function that the runtime makes of a value inside a call from outside (a
    // loop's call of an iterator's functions), run without a call from outside of its own: counted
    // as one while it runs, so that what a failure in it leaves is what such a call leaves. False,
    // counting nothing, outside any call from outside.
    [[nodiscard]] bool beginNestedEntry() noexcept { return entries_ > 0 && ++entries_; }
    void endNestedEntry() noexcept { --entries_; }
    void setDeclared(std::vector<Declared> d) {
        syncDeclarations();
        declared = std::move(d);
    }
    // The counts as a run takes the caller's locals away, and the same counts given back by a run
    // that puts them back as they were.
    struct ChangesMark {
        uint64_t own, tables;
    };
    ChangesMark changesMark() const noexcept { return {changes_, tableChanges_}; }
    void localsAsFound(const ChangesMark& mark) noexcept {
        if (tableChanges_ == mark.tables) changes_ = mark.own;
    }
    // The by-name writes of the locals and the tables.
    void setLocals(Locals l) {
        localsChanged();
        locals = std::move(l);
    }
    // The interpreter reads its globals and imports wherever it runs: a script cannot take them
    // away (null), only put other maps in their place.
    void setVariables(rt::Ref<rt::StringMap> m) {
        variables = present(std::move(m), "variables");
        changed();
    }
    void setImports(rt::Ref<rt::StringMap> m) { imports = present(std::move(m), "imports"); }
    void setBinops(rt::Ref<rt::StringMap> m) {
        binops = std::move(m);
        changed();
    }

    static rt::Ref<rt::StringMap> present(rt::Ref<rt::StringMap> m, const char* field) {
        if (!m) throw rt::Error(rt::Value(std::string("Interp.") + field + " cannot be null"));
        return m;
    }

    // Fields, in declaration order (the by-name field list follows it).
    rt::Ref<rt::StringMap> variables;
    rt::Ref<rt::StringMap> imports;
    Locals locals;
    rt::Ref<rt::StringMap> binops;
    int32_t depth = 0;
    bool inTry = false;
    std::vector<Declared> declared;
    rt::Value returnValue;
    CurrentExpr curExpr;
    bool showPosOnLog = true;
    rt::Ref<rt::Array> usings;

    // Deepest nesting of evaluation (script calls included) before a script error is raised
    // instead of exhausting the stack.
    static constexpr int kMaxEvalDepth = 2500;

    // Holds one level of evaluation nesting; past the limit, or with the native stack nearly used
    // up by the scripts nested below (rt::ScriptNesting), it raises a script error.
    class Nest {
    public:
        explicit Nest(Interp& in) : in_(in) {
            if (in_.evalDepth_ >= kMaxEvalDepth || rt::ScriptNesting::stackLow()) [[unlikely]]
                in_.nestingTooDeep();
            ++in_.evalDepth_;
        }
        ~Nest() { --in_.evalDepth_; }
        Nest(const Nest&) = delete;
        Nest& operator=(const Nest&) = delete;

    private:
        Interp& in_;
    };

    // Levels of evaluation now nested.
    int evalDepth() const noexcept { return evalDepth_; }

    // --- the time budget of a call into the script
    // A call from outside (a run of a script, a host's call of a script function) shares the
    // time budget of the outermost call into any script (rt::ScriptBudget): once it is spent the
    // call ends with the budget's script error, raised again at every step until the outermost
    // call ends, so a script catching it still ends. Loop passes and calls count as steps, and
    // every kBudgetSteps steps, and after every native call that may have taken long
    // (rt::ScriptBudget::overdueAfterWork), the budget's clock is read.
    static constexpr int32_t kBudgetSteps = 1 << 10;
    // One step of the budget: a loop's pass or a call.
    [[gnu::always_inline]] void countStep() {
        if (--budgetSteps_ < 0) [[unlikely]] checkBudget();
    }
    // The same for `n` steps, which a loop made without counting each; and how many steps may be
    // made before the next check.
    void countSteps(int32_t n) {
        budgetSteps_ -= n;
        if (budgetSteps_ < 0) [[unlikely]] checkBudget();
    }
    int32_t stepsBeforeCheck() const noexcept { return budgetSteps_ > 0 ? budgetSteps_ : 0; }
    // After a call of native code, which may have taken long.
    void afterNativeCall() {
        if (rt::ScriptBudget::overdueAfterWork()) [[unlikely]] checkBudget();
    }
    // Held by each call into the script from outside, of its function `what` (a name that
    // outlives the call; null for the script's own run).
    class Entry {
    public:
        Entry(Interp& in, const char* what) : in_(in), call_(in.host, what) {
            if (in_.entries_++ == 0) {
                in_.budgetSteps_ = kBudgetSteps;
                in_.globalsEpoch_ = nextGlobalsEpoch();
                // What an earlier call dropped at the bound is let go of before this one builds.
                if (rt::ScriptMemory::overdrawn()) [[unlikely]] in_.made_.collect();
                in_.threadsAtEntry_ = rt::ScriptStarts::threads.live();
            }
        }
        ~Entry() {
            if (--in_.entries_ != 0) return;
            if (in_.releasePending_) [[unlikely]] in_.letGoOfKept();
            // A call that left more threads running than before may have let go of what runs
            // them (a pool in a list it dropped): they end now, not at the next collection.
            else if (rt::ScriptStarts::threads.live() > in_.threadsAtEntry_) [[unlikely]] in_.made_.collect();
        }
        Entry(const Entry&) = delete;
        Entry& operator=(const Entry&) = delete;

    private:
        Interp& in_;
        rt::ScriptBudget::Call call_;
    };
    // The operators whose own table entries a register-machine run found in place just before it
    // called a script function of this interpreter: the run of the function's body starts from
    // them. Taken (and so cleared) when a body begins.
    uint64_t handedOperators = 0;
    // The same for trees: the programs a register-machine run knew to match their trees (nothing
    // but its own steps ran since they were checked) when it called a script function; a body
    // whose program is one of them need not be checked again. Taken when a body begins.
    const MachineProgram* handedPrograms[2] = {};
    // Left by a body's run as it returns: its program when nothing but register-machine steps
    // ran during it (so the trees it was checked against are unchanged), else null.
    const MachineProgram* quietProgram = nullptr;
    // Sets the levels for code that runs many nodes without entering each one (the register
    // machine), so that what it calls nests as it would below those nodes.
    void setEvalDepth(int levels) noexcept { evalDepth_ = levels; }

    // Script function frames that put their locals in place and have not taken them back: a
    // frame that left the locals as they were (the register machine's) knows from this whether a
    // failure raised below it left a deeper frame's locals in place.
    uint32_t installedFrames = 0;
    // The parameters' records of such frames, one stack for all of them: a frame takes the next
    // few from `frameVarsTop` on and gives them back emptied, or drops one that is held elsewhere.
    std::vector<rt::Ref<LocalVar>> frameVars;
    size_t frameVarsTop = 0;
    // The registers of register-machine runs, one stack for all of them in blocks that stay in
    // place: a run takes the next few from `registerTop`, all null, and gives them back null.
    struct RegisterBlock {
        std::unique_ptr<rt::Value[]> values;
        size_t size = 0;
    };
    std::vector<RegisterBlock> registerBlocks;
    size_t registerBlocksUsed = 0;
    rt::Value* registerTop = nullptr;  // in the last block in use
    rt::Value* registerEnd = nullptr;
    // The frames of the script calls that register-machine runs make within their run loop, one
    // stack for all of them, each in a place of its own that stays (laid out by MachineRun.cpp,
    // linked to the places below and above it): the next frame is made at `machineFrameNext`.
    std::vector<std::shared_ptr<void>> machineFrames;
    void* machineFrameNext = nullptr;

    // Locals vectors kept for reuse by script function calls, so a call does not allocate; a
    // spare one keeps its slots, each with an empty unshared record or none.
    Locals takeSpareLocals();
    void giveSpareLocals(Locals&& l);

    // The function values this interpreter made and that still exist, linked through themselves
    // (a function made or freed in every pass costs no allocation); when the interpreter goes, they
    // drop what they captured (they cannot run any more), which frees a function held by its own locals.
    void addFunction(class InterpFunction* f) noexcept;
    void removeFunction(class InterpFunction* f) noexcept;
    // As a function is made: once as many were made since the last look as were left after it,
    // the functions held only by a record of their own captured locals that only they hold (a
    // named local function's own record, or a local holding the function it was captured by, once
    // the frame that declared it ended) are let go of. Nothing else reaches such a pair, which its
    // two references alone would keep until the interpreter goes. Now and then the functions held
    // only by cycles through each other's records, or through what they captured, are collected
    // with the containers the script made.
    void madeFunction();

    // The containers the script made while it ran: cycles among them are freed as they pile up
    // and when the interpreter goes (CycleCollector). Runs from outside enter it with a Scope.
    rt::CycleCollector& madeContainers() noexcept { return made_; }

    // Every interpreter is listed while it exists (main thread only, as scripts are). As one is
    // made, once more were made since the last look than were left after it, each that only what
    // the script keeps in it holds (through anything that holds it back, however deep) lets go of
    // what it keeps, and so is freed as it would be without the cycle. One running waits for the
    // next look.
    static void letGoOfSelfHeld();
    // Frees what every interpreter let go of: those only themselves hold (letGoOfSelfHeld), then
    // the cycles among the containers each made. Asked for by the scripts' memory before it
    // refuses a script's work (ScriptMemory::collectsGarbageToo).
    static void collectEveryScriptsGarbage();
    // Calls `visit` for each reference the interpreter owns to what the script keeps in it.
    virtual void forEachKept(const rt::CycleCollector::Visit& visit) const;

protected:
    // What destroy lets go of, with no run of the interpreter under way.
    virtual void releaseHeld();

private:
    // Lets go of what the script keeps (releaseHeld), then of the containers it made that only
    // that held; held meanwhile, since what it lets go of may be all that holds it.
    void letGoOfKept();
    static void listMade(Interp* in);
    static void unlist(Interp* in) noexcept;
    void heldLocalsChange() {
        if (LocalsHolder* holder = localsHolder) [[unlikely]] {
            holder->putLocalsInPlace();
            localsHolder = nullptr;
            holder->lostLocals();
        }
        ++changes_;
    }
    [[noreturn]] void nestingTooDeep();
    // The function values it made drop what they captured.
    void dropCaptures();
    bool running() const noexcept { return entries_ > 0 || evalDepth_ > 0; }
    // Past kBudgetSteps steps: reads the clock, and raises once the call's time is spent (then at
    // every step until the outermost call ends).
    [[gnu::noinline, gnu::cold]] void checkBudget();
    // storeIdent to a global or a final local.
    void storeNonLocal(LocalVar* l, rt::Name n, const rt::Value& v, bool warnOnFinal, NameCache& cache);

    InterpHandle handle_;
    uint64_t changes_ = 0;
    uint64_t tableChanges_ = 0;
    uint64_t globalsEpoch_ = 0;
    static uint64_t nextGlobalsEpoch() noexcept;
    int evalDepth_ = 0;
    int32_t budgetSteps_ = kBudgetSteps;
    uint32_t entries_ = 0;
    int32_t threadsAtEntry_ = 0;  // the scripts' threads running as the outermost call began
    std::vector<Locals> spareLocals_;
    class InterpFunction* functions_ = nullptr;  // the last made of them
    size_t functionsSinceLook_ = 0;
    size_t functionsBeforeLook_ = kFunctionsBeforeFirstLook;
    size_t functionsLeftBySearch_ = 0;  // what the last collection from madeFunction left
    static constexpr size_t kFunctionsBeforeFirstLook = 256;
    rt::CycleCollector made_;
    std::vector<rt::Ref<LocalVar>> spareVars_;
    rt::Ref<rt::Object> ownOps_[kOperatorCount];
    int8_t plain_ = -1;
    bool releasePending_ = false;  // destroyed while it ran
};

// The interpreter a function value was made by; raises when that interpreter is gone.
Interp& liveInterp(const InterpHandle& h);

}  // namespace quorvex::hscript
