#include "quorvex/hscript/Interp.h"

#include <atomic>
#include <memory>

#include "quorvex/hscript/InterpFunction.h"
#include "quorvex/hscript/Printer.h"
#include "quorvex/rune/Rune.h"
#include "runtime/Error.h"
#include "runtime/Function.h"
#include "runtime/Log.h"
#include "runtime/Record.h"
#include "runtime/RunningScript.h"
#include "runtime/ScriptMemory.h"

namespace quorvex::hscript {
namespace {

// The predefined trace: the first argument's text and the position of the call, with any further
// arguments as the record's customParams.
rt::Value makeTrace(const InterpHandle& h) {
    return rt::Value(rt::makeFunction("trace", -1, [h](std::span<const rt::Value> args) {
        // At the script's last place; one that has gone has none.
        rt::Value pos = *h ? (*h)->posInfos() : rt::Value(rt::make<rt::Record>());
        const rt::Value first = args.empty() ? rt::Value() : args[0];
        if (args.size() > 1)
            pos.asRecord()->set("customParams", rt::Value(rt::make<rt::Array>(std::vector<rt::Value>(args.begin() + 1, args.end()))));
        rt::callValue(rt::Log::trace(), rt::Value(first.toString()), pos);
        return rt::Value();
    }));
}

rt::Ref<Error> errorAt(const Expr* at, const EnumRef& e) {
    if (!at) return rt::make<Error>(e, 0, 0, "hscript", 0);
    return rt::make<Error>(e, at->pmin, at->pmax, at->origin, at->line);
}

}  // namespace

const rt::EnumInfo* Stop::info() {
    static const rt::EnumInfo* e = rt::registerPlainEnum("quorvex.hscript._Interp.Stop", {"SBreak", "SContinue", "SReturn"});
    return e;
}

[[maybe_unused]] static const rt::EnumInfo* const stopRegistered = Stop::info();

Interp& liveInterp(const InterpHandle& h) {
    if (!*h) throw rt::Error(rt::Value("The script's interpreter no longer exists"));
    return **h;
}

Interp::Interp() : handle_(std::make_shared<Interp*>(this)) {
    if (rt::ScriptHost* running = rt::RunningScript::currentHost()) host = running->life();
    usings = rt::make<rt::Array>();
    resetVariables();
    initOps();
    // The functions the script made may close cycles with no container in them (a callback
    // capturing the object whose field holds it).
    made_.startAlsoFrom([this](const rt::CycleCollector::Visit& visit) {
        for (const InterpFunction* f = functions_; f; f = f->madeBefore_) visit(f);
    });
    listMade(this);
}

uint64_t Interp::nextGlobalsEpoch() noexcept {
    static std::atomic<uint64_t> epochs{0};
    return epochs.fetch_add(1, std::memory_order_relaxed) + 1;
}

Interp::~Interp() {
    // Once its handle is null, and the functions it made no longer name it, they no longer unlist
    // themselves as they go.
    made_.startAlsoFrom(nullptr);
    unlist(this);
    *handle_ = nullptr;
    for (InterpFunction* f = functions_; f; f = f->madeBefore_) f->interp_ = nullptr;
    dropCaptures();
    // What the script's own variables hold goes first, so that when the containers it made are
    // collected (as made_ goes), only holders outside the script keep any of them.
    locals.clear();
    declared.clear();
    returnValue = rt::Value();
    curExpr = {};
    variables = nullptr;
    imports = nullptr;
    usings = nullptr;
    spareLocals_.clear();
    spareVars_.clear();
    frameVars.clear();
    registerBlocks.clear();
}

void Interp::dropCaptures() {
    // Held while they drop their captures, since dropping one may free another.
    std::vector<rt::Ref<InterpFunction>> made;
    for (InterpFunction* f = functions_; f; f = f->madeBefore_) made.emplace_back(f);
    for (const rt::Ref<InterpFunction>& f : made) f->dropCaptured();
}

void Interp::destroy() {
    if (running()) releasePending_ = true;
    else letGoOfKept();
}

void Interp::letGoOfKept() {
    const rt::Ref<Interp> held(this);
    releaseHeld();
    made_.collect();
}

void Interp::releaseHeld() {
    releasePending_ = false;
    dropCaptures();
    setLocals({});
    setDeclared({});
    returnValue = rt::Value();
    curExpr = {};
    usings = rt::make<rt::Array>();
    resetVariables();
    initOps();
}

void Interp::resetVariables() {
    variables = rt::make<rt::StringMap>();
    changed();
    imports = rt::make<rt::StringMap>();
    variables->set("null", rt::Value());
    variables->set("true", rt::Value(true));
    variables->set("false", rt::Value(false));
    variables->set("trace", makeTrace(handle_));
}

rt::Value Interp::execute(const Expr* e) {
    // A run may start another (an interpreter a script made by name): each counts a level.
    const rt::ScriptNesting::Level level;
    const rt::CycleCollector::Scope collecting(made_);
    // What the last run left goes before the first entry, which collects it when it took the
    // scripts past their bound (a run inside a run keeps its caller's, given back at its end).
    if (entries_ == 0) {
        locals.clear();
        declared.clear();
    }
    const Entry entry(*this, nullptr);
    depth = 0;
    signal = 0;
    changed();
    locals.clear();
    declared.clear();
    return exprReturn(e);
}

void Interp::holdTree(const Expr* root) { curExpr.holder = ExprRef(const_cast<Expr*>(root)); }

void Interp::restore(size_t old) {
    while (declared.size() > old) {
        Declared d = std::move(declared.back());
        declared.pop_back();
        setLocal(d.name, std::move(d.old));
    }
}

void Interp::setLocal(rt::Name n, rt::Ref<LocalVar> var, uint32_t& hint) {
    localsChanged();
    if (hint >= locals.size() || !(locals[hint].name == n)) {
        hint = 0;
        while (hint < locals.size() && !(locals[hint].name == n)) ++hint;
        if (hint == locals.size()) {
            locals.push_back({n, std::move(var)});
            return;
        }
    }
    recycle(std::exchange(locals[hint].var, std::move(var)));
}

void Interp::declareLocal(rt::Name n, rt::Value v, bool isConst) {
    uint32_t hint = 0;
    declared.push_back({n, rt::Ref<LocalVar>(findLocal(n, hint))});
    setLocal(n, newVar(std::move(v), isConst), hint);
}

rt::Ref<LocalVar> Interp::newVar(rt::Value v, bool isConst) {
    if (spareVars_.empty()) return rt::make<LocalVar>(std::move(v), isConst);
    rt::Ref<LocalVar> var = std::move(spareVars_.back());
    spareVars_.pop_back();
    var->r = std::move(v);
    var->isConst = isConst;
    return var;
}

void Interp::recycle(rt::Ref<LocalVar>&& var) {
    constexpr size_t kMaxSpareVars = 256;
    if (!var || var->refCount() != 1 || spareVars_.size() >= kMaxSpareVars) return;
    const rt::Ref<LocalVar> kept = std::move(var);
    kept->r = rt::Value();
    spareVars_.push_back(kept);
}

void Interp::error(const EnumRef& e, bool) { throw rt::Error(rt::Value(errorAt(curExpr.get(), e))); }

rt::Value Interp::warn(const EnumRef& e) {
    const rt::Ref<Error> err = errorAt(curExpr.get(), e);
    rt::callValue(rune::Rune::warn(), rt::Value(Printer::errorToString(err.get(), showPosOnLog)), posInfos());
    return rt::Value();
}

void Interp::rethrow(const rt::Value& e) { throw rt::Error(e); }

rt::Value Interp::posInfos() const {
    auto pos = rt::make<rt::Record>();
    pos->set("fileName", curExpr ? curExpr->origin.value() : rt::Value("hscript"));
    pos->set("lineNumber", rt::Value(curExpr ? curExpr->line : 0));
    return rt::Value(pos);
}

void Interp::nestingTooDeep() {
    error(ErrorDef::make(ErrorDef::ECustom, rt::Value("Script nesting too deep (stack overflow)")));
}

void Interp::checkBudget() {
    budgetSteps_ = kBudgetSteps;
    rt::ScriptMemory::checkHeld();
    if (!rt::ScriptBudget::overdue()) return;
    budgetSteps_ = 0;
    error(ErrorDef::make(ErrorDef::ECustom, rt::Value(rt::ScriptBudget::message(rt::ScriptBudget::seconds))));
}

Locals Interp::takeSpareLocals() {
    if (spareLocals_.empty()) return {};
    Locals l = std::move(spareLocals_.back());
    spareLocals_.pop_back();
    return l;
}

void Interp::giveSpareLocals(Locals&& l) {
    // The slots stay for the next call, keeping the records nobody else holds, emptied.
    for (LocalSlot& slot : l) {
        if (!slot.var) continue;
        if (slot.var->refCount() != 1) slot.var = nullptr;
        else if (slot.var->r.isHeap()) slot.var->r = rt::Value();
        else std::construct_at(&slot.var->r);
    }
    spareLocals_.push_back(std::move(l));
}

}  // namespace quorvex::hscript

rt::Value rt::Convert<quorvex::hscript::Locals>::toValue(const quorvex::hscript::Locals& l) {
    auto map = rt::make<rt::StringMap>();
    for (const auto& s : l) map->set(s.name.str(), rt::Value(s.var));
    return rt::Value(map);
}

quorvex::hscript::Locals rt::Convert<quorvex::hscript::Locals>::fromValue(const rt::Value& v) {
    quorvex::hscript::Locals l;
    if (const rt::StringMap* map = v.asStringMap())
        for (const auto& [key, value] : map->entries())
            l.push_back({rt::Name(key), rt::Ref<quorvex::hscript::LocalVar>(value.as<quorvex::hscript::LocalVar>())});
    return l;
}

rt::Value rt::Convert<std::vector<quorvex::hscript::Declared>>::toValue(const std::vector<quorvex::hscript::Declared>& d) {
    auto list = rt::make<rt::Array>();
    for (const auto& entry : d) list->push(rt::Value(rt::make<quorvex::hscript::DeclaredVar>(entry.name.str(), entry.old)));
    return rt::Value(list);
}

std::vector<quorvex::hscript::Declared> rt::Convert<std::vector<quorvex::hscript::Declared>>::fromValue(const rt::Value& v) {
    std::vector<quorvex::hscript::Declared> d;
    if (const rt::Array* list = v.asArray())
        for (const rt::Value& item : list->items)
            if (const auto* entry = item.as<quorvex::hscript::DeclaredVar>()) d.push_back({rt::Name(entry->n), entry->old});
    return d;
}
