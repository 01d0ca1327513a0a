#include "quorvex/hscript/InterpFunction.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <iterator>
#include <memory>
#include <utility>

#include "quorvex/hscript/NodeNames.h"
#include "quorvex/hscript/SubExpressions.h"
#include "quorvex/hscript/Syntax.h"
#include "runtime/ScriptDoor.h"

namespace quorvex::hscript {
namespace {

uint64_t nextId() {
    static std::atomic<uint64_t> last{0};
    return last.fetch_add(1, std::memory_order_relaxed) + 1;
}

// The names a function literal's body and what is below it name, each once, found by one walk of
// its nodes: false when the body reads locals by name. The nodes of one name mostly share their kind
// (the parser's), so a kind met before (one of the first in `seen`) is passed over without its name
// being made again. No script code runs during the walk, so the nodes' kinds need no holding: a
// name given as an object, whose text form could run a script's toString, counts as reading every
// local.
class NameWalk {
public:
    explicit NameWalk(std::vector<rt::Name>& names) : names_(names) {}

    bool node(const Expr* e) {
        const rt::EnumValue* d = e->e.get();
        if (!d || d->enumInfo != ExprDef::info()) return true;
        switch (d->index) {
            case ExprDef::EIdent:
                if (std::find(seen_.begin(), seen_.begin() + seenCount_, d) != seen_.begin() + seenCount_) return true;
                if (seenCount_ < seen_.size()) seen_[seenCount_++] = d;
                return add(argOf(*d, 0));
            case ExprDef::ENew:
                if (!add(argOf(*d, 0))) return false;
                break;
            case ExprDef::EField: {
                const rt::Value& member = argOf(*d, 1);
                if (!plainText(member) ||
                    (member.isString() ? Interp::readsLocalsByName(member.asString()->view()) : Interp::readsLocalsByName(member.toString())))
                    return false;
                break;
            }
            case ExprDef::EImport:
            case ExprDef::EUsing:
            case ExprDef::EEnum: return false;
            default:
                if (!hasSubExpressions(d->index)) return true;
                break;
        }
        bool named = true;
        visitSubExpressions<false>(d->index, d->args, true, [&](const rt::Value& sub) {
            if (!named) return;
            if (const Expr* s = exprIn(sub)) named = node(s);
        });
        return named;
    }

private:
    // A text, or a value whose text form is made without any script's code.
    static bool plainText(const rt::Value& v) { return v.isString() || !v.isHeap(); }
    bool add(const rt::Value& text) {
        if (!plainText(text)) return false;
        const rt::Name n = nameOf(text);
        if (std::find(names_.begin(), names_.end(), n) == names_.end()) names_.push_back(n);
        return true;
    }
    std::vector<rt::Name>& names_;
    std::array<const rt::EnumValue*, 32> seen_{};
    size_t seenCount_ = 0;
};

}  // namespace

const InterpFunction::Captures& InterpFunction::Signature::findCaptures(const Expr* body) const {
    Captures found{body, Expr::rewrites()};
    found.names.reserve(8);
    // (A parameter named as a local takes that local's entry, as it would in the full list.)
    for (const Param& p : params)
        if (std::find(found.names.begin(), found.names.end(), p.name) == found.names.end()) found.names.push_back(p.name);
    found.all = body && !NameWalk(found.names).node(body);
    if (found.all) found.names.clear();
    captures_ = std::move(found);
    return captures_;
}

Locals InterpFunction::capturing(const Locals& l, const Captures& c) {
    if (c.all) return l;
    // (The list takes its room with its first entry: a function that captures nothing has none.)
    Locals kept;
    for (const LocalSlot& s : l)
        if (c.has(s.name)) {
            if (kept.capacity() == 0) kept.reserve(std::min(l.size(), c.names.size()) + 1);
            kept.push_back(s);
        }
    return kept;
}

void Interp::addFunction(InterpFunction* f) noexcept {
    f->madeBefore_ = functions_;
    if (functions_) functions_->madeAfter_ = f;
    functions_ = f;
}

void Interp::madeFunction() {
    if (++functionsSinceLook_ < functionsBeforeLook_) return;
    // Held while they drop their captures, each pair freeing only itself (what else either holds
    // is held by something besides them too, or freed with them).
    std::vector<rt::Ref<InterpFunction>> closed;
    size_t left = 0;
    for (InterpFunction* f = functions_; f; f = f->madeBefore_) {
        if (f->heldOnlyByItsCapture()) closed.emplace_back(f);
        else ++left;
    }
    // Once twice as many are left as after the last search, the cycles through the functions
    // (local functions calling each other, a callback capturing what holds it) are collected
    // with the containers (startAlsoFrom): the collection finds such pairs as well, so it takes
    // their place.
    if (left >= std::max(2 * functionsLeftBySearch_, kFunctionsBeforeFirstLook)) {
        closed.clear();
        made_.collect();
        left = 0;
        for (InterpFunction* f = functions_; f; f = f->madeBefore_) ++left;
        functionsLeftBySearch_ = left;
    }
    for (const rt::Ref<InterpFunction>& f : closed) f->dropCaptured();
    functionsSinceLook_ = 0;
    functionsBeforeLook_ = std::max(left, kFunctionsBeforeFirstLook);
}

void Interp::removeFunction(InterpFunction* f) noexcept {
    if (f->madeBefore_) f->madeBefore_->madeAfter_ = f->madeAfter_;
    if (f->madeAfter_) f->madeAfter_->madeBefore_ = f->madeBefore_;
    else functions_ = f->madeBefore_;
}

InterpFunction::Signature::Signature(std::string functionName, std::vector<Param> parameters, bool hasBody)
    : name(std::move(functionName)), params(std::move(parameters)) {
    for (size_t i = 0; i < params.size(); ++i) {
        if (!params[i].opt) ++required;
        for (size_t j = 0; j < i; ++j)
            if (params[j].name == params[i].name) distinctParams = false;
    }
    directArgs = distinctParams && params.size() <= kMaxDirectArgs && hasBody ? params.size() : SIZE_MAX;
}

InterpFunction::InterpFunction(Interp& interp, const SignatureRef& signature, const ExprRef& body, Locals&& captured)
    : interp_(&interp), id_(nextId()), signature_(signature), body_(body), captured_(std::move(captured)), namesKey_(id_) {
    interp.madeFunction();
    interp.addFunction(this);
}

InterpFunction::~InterpFunction() {
    if (interp_) interp_->removeFunction(this);
}

void InterpFunction::dropCaptured() {
    const Locals gone = std::move(captured_);
    captured_.clear();
    // (Its names are none now, unlike those of any function of its number.)
    namesKey_ = nextId();
}

void InterpFunction::giveUpOwned(std::vector<rt::Value>& dropped) {
    for (LocalSlot& s : captured_)
        if (s.var) dropped.emplace_back(std::move(s.var));
    captured_.clear();
}

bool InterpFunction::heldOnlyByItsCapture() const noexcept {
    if (refCount() != 1) return false;
    const auto holdsOnlyThis = [this](const LocalSlot& s) {
        const LocalVar* v = s.var.get();
        return v && v->refCount() == 1 && v->r.rawObject() == this;
    };
    // A named function's own record is the usual holder, so it is looked at first.
    if (selfAt_ < captured_.size() && holdsOnlyThis(captured_[selfAt_])) return true;
    return std::any_of(captured_.begin(), captured_.end(), holdsOnlyThis);
}

void InterpFunction::captureSelf(rt::Name n, rt::Ref<LocalVar> var, bool listed) {
    if (listed)
        for (LocalSlot& s : captured_)
            if (s.name == n) {
                s.var = std::move(var);
                selfAt_ = static_cast<uint32_t>(&s - captured_.data());
                return;
            }
    selfAt_ = static_cast<uint32_t>(captured_.size());
    captured_.push_back({n, std::move(var)});
}

rt::Value InterpFunction::call(std::span<const rt::Value> args) {
    if (ended()) {
        if (!std::exchange(toldLetGo_, true)) rt::ScriptDoor::tellLetGo(name());
        return rt::Value();
    }
    Interp& in = *interp_;
    const rt::Ref<Interp> hold(&in);
    const rt::Ref<InterpFunction> self(this);
    rt::Value result;
    const char* what = sig().name.empty() ? nullptr : sig().name.c_str();
    rt::ScriptDoor::enter(in.host, [&] {
        const rt::CycleCollector::Scope collecting(in.madeContainers());
        const Interp::Entry entry(in, what);
        Interp::Nest nest(in);
        result = args.size() == sig().params.size() ? run(in, args) : runWithOptional(in, args);
    }, what);
    return result;
}

rt::Value InterpFunction::runWithOptional(Interp& in, std::span<const rt::Value> args) {
    const int32_t given = static_cast<int32_t>(args.size());
    if (given < sig().required) {
        std::string text =
            "Invalid number of parameters. Got " + std::to_string(given) + ", required " + std::to_string(sig().required);
        if (!sig().name.empty()) text += " for function '" + sig().name + "'";
        in.error(ErrorDef::make(ErrorDef::ECustom, rt::Value(text)));
    }
    // Optional parameters take the spare arguments in order; up to a few live on the stack.
    const size_t count = sig().params.size();
    rt::Value bound[8];
    std::vector<rt::Value> boundMore;
    rt::Value* slots = bound;
    if (count > std::size(bound)) {
        boundMore.resize(count);
        slots = boundMore.data();
    }
    int32_t spare = given - sig().required;
    size_t read = 0;
    for (size_t i = 0; i < count; ++i) {
        if (!sig().params[i].opt || spare > 0) {
            if (sig().params[i].opt) --spare;
            slots[i] = args[read++];
        }
    }
    return run(in, std::span<const rt::Value>(slots, count));
}

void InterpFunction::bindLocals(Interp& in, std::span<const rt::Value> args) const {
    Locals& l = in.locals;
    if (!captured_.empty() || !sig().distinctParams) {
        for (LocalSlot& slot : l) in.recycle(std::move(slot.var));
        l.assign(captured_.begin(), captured_.end());
        for (size_t i = 0; i < sig().params.size(); ++i) in.setLocal(sig().params[i].name, in.newVar(args[i], false));
        return;
    }
    // Only the parameters: the slots left by an earlier call take them, reusing their records.
    const size_t count = sig().params.size();
    for (size_t i = 0; i < count; ++i) {
        if (i == l.size()) {
            l.push_back({sig().params[i].name, in.newVar(args[i], false)});
            continue;
        }
        LocalSlot& slot = l[i];
        slot.name = sig().params[i].name;
        if (slot.var) {
            // A spare record was emptied (giveSpareLocals): no assignment needed.
            if (slot.var->r.isHeap()) slot.var->r = args[i];
            else std::construct_at(&slot.var->r, args[i]);
            slot.var->isConst = false;
        } else {
            slot.var = in.newVar(args[i], false);
        }
    }
    while (l.size() > count) {
        in.recycle(std::move(l.back().var));
        l.pop_back();
    }
}

void InterpFunction::installLocals(Interp& in, const rt::Ref<LocalVar>* vars) const {
    for (LocalSlot& slot : in.locals) in.recycle(std::move(slot.var));
    boundLocals(in.locals, vars);
    in.localsChanged();
}

void InterpFunction::boundLocals(Locals& l, const rt::Ref<LocalVar>* vars, bool paramsFollow) const {
    l.assign(captured_.begin(), captured_.end());
    for (size_t i = 0; i < sig().params.size(); ++i) {
        if (paramsFollow) {
            l.push_back({sig().params[i].name, vars[i]});
            continue;
        }
        // (A parameter named as a captured local takes its entry.)
        auto entry = std::find_if(l.begin(), l.end(), [&](const LocalSlot& s) { return s.name == sig().params[i].name; });
        if (entry == l.end()) l.push_back({sig().params[i].name, vars[i]});
        else entry->var = vars[i];
    }
}

rt::Value InterpFunction::run(Interp& in, std::span<const rt::Value> args) {
    in.countStep();
    // The body's declarations go above the caller's in the log.
    in.syncDeclarations();
    // The caller's locals wait while the body runs on the slots of a spare frame; they come back
    // as they were, with their count of changes (and with the machine frame that holds them, if
    // one does).
    Interp::LocalsHolder* const holder = std::exchange(in.localsHolder, nullptr);
    Locals saved = in.takeSpareLocals();
    saved.swap(in.locals);
    const Interp::ChangesMark changes = in.changesMark();
    const int32_t savedDepth = in.depth;
    ++in.depth;
    bindLocals(in, args);
    ++in.installedFrames;
    const size_t mark = in.declared.size();
    rt::Value result;
    try {
        result = in.exprReturn(body_.get());
    } catch (...) {
        // Where nothing can catch the failure the body's locals stay in place. Elsewhere the
        // caller's come back, and the body's declarations end with the body: their entries name
        // its locals, which the catch would otherwise take back among the caller's.
        if (in.failureMayBeCaught()) {
            in.declared.resize(mark);
            in.locals.swap(saved);
            in.giveSpareLocals(std::move(saved));
            in.localsAsFound(changes);
            in.localsHolder = holder;
            --in.installedFrames;
            in.depth = savedDepth;
        } else {
            // (They take the place of the caller's, and the machine frame that held those finds
            // its locals among them from then on.)
            in.localsChanged();
            if (holder) holder->lostLocals();
        }
        throw;
    }
    in.restore(mark);
    in.locals.swap(saved);
    in.giveSpareLocals(std::move(saved));
    in.localsAsFound(changes);
    in.localsHolder = holder;
    --in.installedFrames;
    in.depth = savedDepth;
    return result;
}

}  // namespace quorvex::hscript
