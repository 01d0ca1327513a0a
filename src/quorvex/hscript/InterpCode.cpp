/*
 * Turns expression trees into trees of Code nodes and runs them. resolveNode picks the node class
 * for an expression, and codeOf keeps the result on the expression and resolves again when it is
 * no longer current. Break, continue and return travel as in.signal where the Ctx given at
 * resolving allows it, and otherwise as a thrown StopSignal; runPass sorts both forms for the
 * loops. Locals are undone by restoring in.declared to a mark taken beforehand, a step that is
 * skipped while a signal is pending.
 */
#include "quorvex/hscript/InterpCode.h"

#include <new>

#include "quorvex/hscript/InterpFunction.h"
#include "quorvex/hscript/InterpIterator.h"
#include "quorvex/hscript/InterpOperator.h"
#include "quorvex/hscript/InterpValues.h"
#include "quorvex/hscript/NodeNames.h"
#include "quorvex/hscript/ObjectDecl.h"
#include "quorvex/hscript/SwitchCase.h"
#include "runtime/Error.h"
#include "runtime/HandedFunction.h"
#include "runtime/Numbers.h"
#include "runtime/Record.h"

namespace quorvex::hscript {
namespace {

using rt::Value;
namespace v = values;
using CodePtr = std::unique_ptr<const Code>;

// The pending signal is the Stop index plus one, so that 0 stays free to mean that nothing is
// pending. JumpCode stores the same sum, and runPass compares against these constants.
constexpr uint8_t kBreak = Stop::SBreak + 1;
constexpr uint8_t kContinue = Stop::SContinue + 1;
constexpr uint8_t kReturn = Stop::SReturn + 1;

// Where a break or continue (loop) and a return (ret) may travel as the pending signal: every
// node between them and the loop or function boundary that consumes them gives its value back
// without evaluating anything more.
struct Ctx {
    bool loop;
    bool ret;
};
// The parent of an operand goes on to use its value, so a jump inside must throw: in f(return 3)
// the pending form would let the call go ahead. The root form allows both, which obliges whoever
// evaluates a root to look at in.signal afterwards.
constexpr Ctx kOperand{false, false};
constexpr Ctx kRoot{true, true};

// Past this depth of nodes a subtree is resolved when it is first run, so that a tree that
// contains itself (built by a script) cannot exhaust the stack while it is resolved.
constexpr int kMaxResolveDepth = 256;

CodePtr resolveNode(const Expr* e, const Expr* root, Ctx ctx, int depth);

std::string textOf(const Value& v) { return v.isNull() ? std::string() : v.toString(); }

// Carries the root and the depth of the node being resolved, so that its children are made one
// level deeper. The context defaults to that of an operand; another one is passed where the parent
// checks the signal or hands the child's value straight back.
struct Resolver {
    const Expr* root;
    int depth;
    // An operand: entered when run, null giving the form of a missing node.
    CodePtr operand(const Value& v, Ctx c = kOperand) const { return resolveNode(exprIn(v), root, c, depth + 1); }
    // A part that is not evaluated at all when missing.
    CodePtr optional(const Value& v, Ctx c = kOperand) const {
        const Expr* e = exprIn(v);
        return e ? resolveNode(e, root, c, depth + 1) : nullptr;
    }
    // A value that is no array gives an empty list, while a null element keeps its place as a node
    // that yields null.
    std::vector<CodePtr> list(const Value& v, Ctx c = kOperand) const {
        std::vector<CodePtr> out;
        if (const rt::Array* a = v.asArray())
            for (const Value& item : a->items) out.push_back(operand(item, c));
        return out;
    }
};

// --- leaves

class NullCode final : public Code {
public:
    using Code::Code;
    Value run(Interp&) const override { return Value(); }
};

class ValueCode final : public Code {
public:
    ValueCode(const Expr* src, const Expr* root, Value value) : Code(src, root), value(std::move(value)) {}
    Value run(Interp&) const override { return value; }

    const Value value;
};

// A subtree resolved on its first run, on its own: a break, continue or return in it travels
// as an exception.
class LaterCode final : public Code {
public:
    LaterCode(const Expr* src, const Expr* root) : Code(src, root) { defer(); }
    Value run(Interp& in) const override {
        Value result = resolved().run(in);
        // Resolving as a root allows a pending signal, but the parent of this node may go on
        // evaluating. Without this step it would do so with the signal still set.
        in.throwPendingSignal();
        return result;
    }
};

class IdentCode final : public Code {
public:
    IdentCode(const Expr* src, const Expr* root, rt::Name name) : Code(src, root), name(name) {}
    Value run(Interp& in) const override { return in.resolveAt(name, cache); }

    const rt::Name name;
    // Mutable because run is const but passes it to the lookup as state that may change. Reads and
    // writes through this node share it: compoundOn and incrementTo look the name up with it and
    // then hand it to storeIdent.
    mutable Interp::NameCache cache;
};

// The parts are public because method calls and assignments do not run this node. They evaluate
// object themselves and combine it with name in fcall, get or set, so that the object is evaluated
// once.
class FieldCode final : public Code {
public:
    FieldCode(const Expr* src, const Expr* root, CodePtr object, rt::Name name, bool safe)
        : Code(src, root), object(std::move(object)), name(name), safe(safe) {}
    Value run(Interp& in) const override {
        Value o = object->eval(in);
        if (o.isNull() && safe) return Value();
        return in.get(o, name);
    }

    const CodePtr object;
    const rt::Name name;
    const bool safe;
};

class IndexCode final : public Code {
public:
    IndexCode(const Expr* src, const Expr* root, CodePtr target, CodePtr index)
        : Code(src, root), target(std::move(target)), index(std::move(index)) {}
    Value run(Interp& in) const override {
        Value t = target->eval(in);
        // The target is already in a local when the index is evaluated, which fixes the order. A
        // null target is noticed in readElement, after the index has run.
        return readElement(t, index->eval(in));
    }

    const CodePtr target;
    const CodePtr index;
};

// --- declarations and statements

class VarCode final : public Code {
public:
    VarCode(const Expr* src, const Expr* root, rt::Name name, CodePtr init, bool isFinal)
        : Code(src, root), name_(name), init_(std::move(init)), final_(isFinal) {}
    Value run(Interp& in) const override {
        // The outer binding is saved before the initializer runs, and the new variable is set
        // after it. With x at 4, the initializer of var x = x + 1 reads 4, the new x holds 5, and
        // restoring brings the 4 back.
        in.declared.push_back({name_, rt::Ref<LocalVar>(in.findLocal(name_, hint_))});
        Value value = init_ ? init_->eval(in) : Value();
        in.setLocal(name_, in.newVar(std::move(value), final_), hint_);
        return Value();
    }

private:
    rt::Name name_;
    CodePtr init_;
    bool final_;
    mutable uint32_t hint_ = 0;
};

class BlockCode final : public Code {
public:
    BlockCode(const Expr* src, const Expr* root, std::vector<CodePtr> items) : Code(src, root), items(std::move(items)) {}
    Value run(Interp& in) const override {
        const size_t mark = in.declared.size();
        Value last;
        for (const CodePtr& item : items) {
            last = item->eval(in);
            // A pending jump leaves out the remaining items and skips restore as well. A loop that
            // consumes a break goes back to its own, earlier mark, which covers the declarations
            // made here.
            if (in.signal) return last;
        }
        in.restore(mark);
        return last;
    }

    const std::vector<CodePtr> items;
};

// Transparent wrappers: parentheses, metadata and type checks.
class InnerCode final : public Code {
public:
    InnerCode(const Expr* src, const Expr* root, CodePtr inner) : Code(src, root), inner_(std::move(inner)) {}
    Value run(Interp& in) const override { return inner_->eval(in); }

private:
    CodePtr inner_;
};

class IfCode final : public Code {
public:
    IfCode(const Expr* src, const Expr* root, CodePtr cond, CodePtr then, CodePtr otherwise)
        : Code(src, root), cond_(std::move(cond)), then_(std::move(then)), else_(std::move(otherwise)) {}
    Value run(Interp& in) const override {
        if (v::isTrue(cond_->eval(in))) return then_->eval(in);
        return else_ ? else_->eval(in) : Value();
    }

private:
    CodePtr cond_, then_, else_;
};

class ReturnCode final : public Code {
public:
    ReturnCode(const Expr* src, const Expr* root, CodePtr value, bool pending)
        : Code(src, root), value(std::move(value)), pending_(pending) {}
    Value run(Interp& in) const override {
        // The value goes to in.returnValue in both forms, since neither the StopSignal nor the
        // signal byte carries it. It is evaluated first, so a failure in it leaves no signal
        // pending.
        in.returnValue = value ? value->eval(in) : Value();
        if (!pending_) throw StopSignal{Stop::SReturn};
        in.signal = kReturn;
        return Value();
    }

    const CodePtr value;

private:
    bool pending_;
};

class JumpCode final : public Code {
public:
    JumpCode(const Expr* src, const Expr* root, Stop::Index which, bool pending)
        : Code(src, root), which_(which), pending_(pending) {}
    Value run(Interp& in) const override {
        if (!pending_) throw StopSignal{which_};
        in.signal = static_cast<uint8_t>(which_ + 1);
        return Value();
    }

private:
    Stop::Index which_;
    bool pending_;
};

class ThrowCode final : public Code {
public:
    ThrowCode(const Expr* src, const Expr* root, CodePtr value) : Code(src, root), value_(std::move(value)) {}
    // The value may itself be a Stop value. stopIndex then recognises it, and loops and try blocks
    // treat it as a jump instead of a failure.
    Value run(Interp& in) const override { throw rt::Error(value_->eval(in)); }

private:
    CodePtr value_;
};

// The Stop value a caught failure carries, or -1.
int stopIndex(const rt::Error& err) {
    const rt::EnumValue* s = err.value().asEnumValue();
    // The enum's info is compared as well as the index, since a value of another enum can have the
    // same index.
    return s && s->enumInfo == Stop::info() ? s->index : -1;
}

class TryCode final : public Code {
public:
    TryCode(const Expr* src, const Expr* root, CodePtr body, rt::Name name, CodePtr handler)
        : Code(src, root), body_(std::move(body)), name_(name), handler_(std::move(handler)) {}
    Value run(Interp& in) const override {
        // Taken before the body runs, so that a failure deep inside can undo the locals declared
        // up to that point.
        const size_t mark = in.declared.size();
        const bool oldTry = in.inTry;
        in.inTry = true;
        Value caught;
        try {
            Value result = body_->eval(in);
            if (!in.signal) in.restore(mark);
            in.inTry = oldTry;
            return result;
        } catch (const StopSignal&) {
            // A jump is no failure that a script can catch, so it passes through with inTry put
            // back. Its locals are left to the code that consumes it.
            in.inTry = oldTry;
            throw;
        } catch (const rt::Error& err) {
            // A failure that carries a Stop value goes on as a StopSignal, so the handler does not
            // see it and is not run.
            if (const int s = stopIndex(err); s >= 0) {
                in.inTry = oldTry;
                throw StopSignal{static_cast<Stop::Index>(s)};
            }
            caught = err.value();
        }
        // The order matters here. The restore comes before the caught name is declared, or it
        // would remove that name again, and inTry has its old value before the handler runs, so a
        // failure in the handler counts as one outside this try.
        in.restore(mark);
        in.inTry = oldTry;
        in.declareLocal(name_, caught, false);
        Value result = handler_->eval(in);
        if (!in.signal) in.restore(mark);
        return result;
    }

private:
    CodePtr body_;
    rt::Name name_;
    CodePtr handler_;
};

class SwitchCode final : public Code {
public:
    struct Case {
        std::vector<CodePtr> patterns;  // null for the wildcard "_", which is passed over
        CodePtr guard;
        CodePtr body;
    };
    SwitchCode(const Expr* src, const Expr* root, CodePtr subject, std::vector<Case> cases, CodePtr otherwise)
        : Code(src, root), subject_(std::move(subject)), cases_(std::move(cases)), default_(std::move(otherwise)) {}
    Value run(Interp& in) const override {
        const Value subject = subject_->eval(in);
        // Cases are tried in order, and the guard is asked anew for each pattern that matches.
        // With subject 2, a case 1, 2 whose guard is false evaluates both patterns, fails at the
        // second and leaves the choice to the next case. The first body that runs ends the switch,
        // so nothing falls through into a later case.
        for (const Case& c : cases_)
            for (const CodePtr& pattern : c.patterns) {
                if (!pattern || !v::equals(pattern->eval(in), subject)) continue;
                if (c.guard && !v::isTrue(c.guard->eval(in))) continue;
                return c.body->eval(in);
            }
        return default_ ? default_->eval(in) : Value();
    }

private:
    CodePtr subject_;
    std::vector<Case> cases_;
    CodePtr default_;
};

// --- loops

enum class Pass { Next, Break, Leave };

// One pass of a loop body: break ends the loop, continue goes on; a pending return leaves the
// loop as it is, and a thrown one travels on as the bare signal.
template <class Body>
Pass runPass(Interp& in, Body&& body) {
    // Counted before the body, so a loop with an empty body still adds a step on each pass.
    in.countStep();
    try {
        body();
    } catch (const StopSignal& s) {
        if (s.index == Stop::SBreak) return Pass::Break;
        if (s.index == Stop::SContinue) return Pass::Next;
        throw;
    } catch (const rt::Error& err) {
        const int s = stopIndex(err);
        if (s < 0) throw;
        if (s == Stop::SBreak) return Pass::Break;
        if (s == Stop::SContinue) return Pass::Next;
        // What remains is a return carried by a failure, which goes on in the bare form, as in
        // TryCode. A failure without a Stop value was rethrown above as it was.
        throw StopSignal{Stop::SReturn};
    }
    switch (in.signal) {
        case 0: return Pass::Next;
        // This loop consumes the signal, so it is cleared; left set, the next block would stop
        // after its first item. A return falls to the default and keeps its signal, and the loop
        // must then stop without restoring.
        case kBreak: in.signal = 0; return Pass::Break;
        case kContinue: in.signal = 0; return Pass::Next;
        default: return Pass::Leave;
    }
}

class WhileCode final : public Code {
public:
    WhileCode(const Expr* src, const Expr* root, CodePtr cond, CodePtr body, bool bodyFirst)
        : Code(src, root), cond_(std::move(cond)), body_(std::move(body)), bodyFirst_(bodyFirst) {}
    Value run(Interp& in) const override {
        if (bodyFirst_) doWhileLoopOn(in, *cond_, *body_);
        else whileLoopOn(in, *cond_, *body_);
        return Value();
    }

private:
    CodePtr cond_, body_;
    bool bodyFirst_;
};

class ForCode final : public Code {
public:
    ForCode(const Expr* src, const Expr* root, rt::Name name, CodePtr iterable, CodePtr body)
        : Code(src, root), name_(name), iterable_(std::move(iterable)), body_(std::move(body)) {}
    Value run(Interp& in) const override {
        forLoopOn(in, name_, *iterable_, *body_);
        return Value();
    }

private:
    rt::Name name_;
    CodePtr iterable_, body_;
};

// --- operators

class UnopCode final : public Code {
public:
    UnopCode(const Expr* src, const Expr* root, std::string op, bool prefix, CodePtr operand)
        : Code(src, root), op_(std::move(op)), prefix_(prefix), operand_(std::move(operand)) {}
    Value run(Interp& in) const override {
        if (op_ == "!") return Value(!v::isTrue(operand_->eval(in)));
        if (op_ == "-") return v::floatResult(-v::toFloat(operand_->eval(in)));
        if (op_ == "~") return Value(~v::toInt(operand_->eval(in)));
        // The operand is handed over as a node, since incrementTo has to write to it. The
        // operators above evaluate it for its value: ~5 gives -6.
        if (op_ == "++" || op_ == "--") return incrementTo(in, *operand_, prefix_, op_ == "++" ? 1 : -1);
        in.error(ErrorDef::make(ErrorDef::EInvalidOp, Value(op_)));
    }

private:
    std::string op_;
    bool prefix_;
    CodePtr operand_;
};

// The meaning of an operator is looked up in in.binops on each run, because the table can change
// between runs. While it holds the interpreter's own entry, apply computes the result without
// calling that entry; otherwise the entry found there is called.
class BinopCode final : public Code {
public:
    // op_ is computed from text_, which already holds the moved text. This works because members
    // are initialized in the order of their declaration and text_ is declared first.
    BinopCode(const Expr* src, const Expr* root, std::string text, CodePtr left, CodePtr right)
        : Code(src, root), text_(std::move(text)), op_(operatorOf(text_)), left_(std::move(left)), right_(std::move(right)) {
        // A compound assignment of a name from a name or a constant, the commonest step of a
        // loop, has a direct path for numbers.
        const bool simpleRight = right_->kind() == ExprDef::EIdent || right_->kind() == ExprDef::EConst;
        // kind() comes from the source expression, so a LaterCode over a name also reports EIdent
        // without being an IdentCode; comparing with resolved() rules that out before the cast.
        // The range test depends on the order of Op and takes AddAssign up to, but not including,
        // CoalesceAssign.
        if (op_ >= Op::AddAssign && op_ < Op::CoalesceAssign && left_->kind() == ExprDef::EIdent &&
            &left_->resolved() == left_.get() && simpleRight && &right_->resolved() == right_.get())
            directLeft_ = static_cast<const IdentCode*>(left_.get());
    }

    Value run(Interp& in) const override {
        if (op_ != Op::None && ownEntry(in)) return apply(in);
        // The table no longer holds this interpreter's own entry under the text: call what it holds.
        const rt::EnumValue& d = *src()->e;
        Value entry = in.binops ? in.binops->get(text_) : Value();
        // A null entry is an error if the text is absent from the table. An entry that exists with
        // a null value goes on to callValue.
        if (entry.isNull() && !(in.binops && in.binops->exists(text_)))
            in.error(ErrorDef::make(ErrorDef::EInvalidOp, Value(text_)));
        // Either kind of entry gets the operand expressions and not their values, so it is up to
        // the entry which of them are evaluated and when.
        if (auto* f = entry.as<InterpOperator>()) return f->apply(in, argExpr(d, 1), argExpr(d, 2));
        return rt::callValue(entry, argOf(d, 1), argOf(d, 2));
    }

private:
    // Whether the operator table holds the entry initOps made for this operator, under its text.
    bool ownEntry(Interp& in) const {
        if (!in.binops) return false;
        const auto& entries = in.binops->entries();
        const rt::Object* own = in.ownOperator(static_cast<size_t>(op_));
        // hint_ is the position at which the entry was last found, and it is tried first. Object
        // and text must both fit, so a position that has gone stale merely leads to the search
        // below.
        if (hint_ < entries.size() && entries[hint_].second.rawObject() == own && sameText(entries[hint_].first, text_))
            return true;
        for (size_t i = 0; i < entries.size(); ++i)
            if (entries[i].first == text_) {
                // The text is present but stands for another object, so the operator has been
                // replaced and run must use what the table holds.
                if (entries[i].second.rawObject() != own) return false;
                hint_ = static_cast<uint32_t>(i);
                return true;
            }
        return false;
    }

    Value apply(Interp& in) const {
        switch (op_) {
            case Op::Add: {
                // The left operand is put in a local first because C++ does not fix the order in
                // which the arguments of a call are evaluated. With both evaluations in the
                // argument list, the right one could run first. The other arithmetic cases and the
                // comparisons do the same.
                Value a = left_->eval(in);
                return v::add(a, right_->eval(in));
            }
            case Op::Sub: {
                Value a = left_->eval(in);
                return v::sub(a, right_->eval(in));
            }
            case Op::Mul: return both<v::mul>(in);
            case Op::Div: return both<v::div>(in);
            case Op::Mod: return both<v::mod>(in);
            case Op::And: return both<v::band>(in);
            case Op::Or: return both<v::bor>(in);
            case Op::Xor: return both<v::bxor>(in);
            case Op::Shl: return both<v::shl>(in);
            case Op::Shr: return both<v::shr>(in);
            case Op::UShr: return both<v::ushr>(in);
            case Op::Eq: {
                Value a = left_->eval(in);
                return Value(v::equals(a, right_->eval(in)));
            }
            case Op::Ne: {
                Value a = left_->eval(in);
                return Value(!v::equals(a, right_->eval(in)));
            }
            case Op::Ge: {
                Value a = left_->eval(in);
                Value b = right_->eval(in);
                // Two Ints are compared directly. Other pairs go to lessOrEqual with the operands
                // swapped, as 5 >= 3 asks the same as 3 <= 5; both were evaluated from left to
                // right before the swap.
                if (a.isInt() && b.isInt()) return Value(a.rawInt() >= b.rawInt());
                return Value(v::lessOrEqual(b, a));
            }
            case Op::Le: {
                Value a = left_->eval(in);
                Value b = right_->eval(in);
                if (a.isInt() && b.isInt()) return Value(a.rawInt() <= b.rawInt());
                return Value(v::lessOrEqual(a, b));
            }
            case Op::Gt: {
                Value a = left_->eval(in);
                Value b = right_->eval(in);
                if (a.isInt() && b.isInt()) return Value(a.rawInt() > b.rawInt());
                return Value(v::less(b, a));
            }
            case Op::Lt: {
                Value a = left_->eval(in);
                Value b = right_->eval(in);
                if (a.isInt() && b.isInt()) return Value(a.rawInt() < b.rawInt());
                return Value(v::less(a, b));
            }
            // The C++ operators stop early, so the right operand does not run when the left one
            // decides. The result is a Bool and not one of the operands.
            case Op::BoolOr: return Value(v::isTrue(left_->eval(in)) || v::isTrue(right_->eval(in)));
            case Op::BoolAnd: return Value(v::isTrue(left_->eval(in)) && v::isTrue(right_->eval(in)));
            case Op::Assign: return assignTo(in, *left_, *right_);
            case Op::Coalesce: {
                Value a = left_->eval(in);
                // The right operand runs only when the left one gave null; a left value of 0 or
                // false is kept.
                return a.isNull() ? right_->eval(in) : a;
            }
            case Op::Interval: {
                Value a = left_->eval(in);
                Value b = right_->eval(in);
                return Value(rt::make<InterpIterator>(in, a, b));
            }
            // The compound assignments end up here, as they need the left node itself, to store
            // through it, and not just its value.
            default: return compound(in);
        }
    }

    template <Value (*F)(const Value&, const Value&)>
    Value both(Interp& in) const {
        Value a = left_->eval(in);
        return F(a, right_->eval(in));
    }

    Value compound(Interp& in) const;

    // The compound assignment of a local number from a local number or a constant, with the
    // effects of the general path: both names are entered at the same depth, the right one
    // last, and nothing in between can fail or call out. False when the values do not fit.
    template <class F>
    bool direct(Interp& in, F&& fn, Value& out) const {
        // The tests come before the first effect, so after a false compoundOn can start from the
        // beginning without anything being done twice. A final local gives false as well and is
        // left to storeIdent on the general path.
        if (!in.plain() || in.evalDepth() >= Interp::kMaxEvalDepth || !directLeft_->current() || !right_->current())
            return false;
        LocalVar* target = in.findLocal(directLeft_->name, directLeft_->cache.local);
        if (!target || target->isConst || !target->r.isNumber()) return false;
        const Value* operand;
        if (right_->kind() == ExprDef::EConst) {
            operand = &static_cast<const ValueCode&>(*right_).value;
        } else {
            const auto& id = static_cast<const IdentCode&>(*right_);
            const LocalVar* l = in.findLocal(id.name, id.cache.local);
            if (!l) return false;
            operand = &l->r;
        }
        if (!operand->isNumber()) return false;
        in.enter(right_->src(), right_->root());
        // For x += x the operand points into the target itself. That works because fn has produced
        // its result before the record is overwritten: with x at 3, the sum 6 is complete before
        // it is stored.
        target->r = fn(target->r, *operand);
        out = target->r;
        return true;
    }

    std::string text_;
    Op op_;
    CodePtr left_, right_;
    // Points into left_, which owns the node, when the direct path may be tried, and is null
    // otherwise.
    const IdentCode* directLeft_ = nullptr;
    mutable uint32_t hint_ = 0;
};

// --- calls, functions and literals

class CallCode final : public Code {
public:
    CallCode(const Expr* src, const Expr* root, CodePtr callee, std::vector<CodePtr> args)
        : Code(src, root), callee_(std::move(callee)), args_(std::move(args)) {}
    // The arguments are evaluated from left to right and before the callee. In a?.f(g()) the call
    // of g therefore runs even when a turns out to be null.
    Value run(Interp& in) const override {
        // Up to a few arguments live on the stack; longer lists in a vector.
        const size_t n = args_.size();
        if (n <= kInline) {
            Arguments<kInline> inlineArgs;
            for (size_t i = 0; i < n; ++i) inlineArgs.push(args_[i]->eval(in));
            return invoke(in, inlineArgs.span());
        }
        std::vector<Value> heapArgs;
        heapArgs.reserve(n);
        for (const CodePtr& a : args_) heapArgs.push_back(a->eval(in));
        return invoke(in, heapArgs);
    }

private:
    static constexpr size_t kInline = 6;

    // Values made only as far as they are filled.
    template <size_t N>
    class Arguments {
    public:
        Arguments() = default;
        // A generated copy would duplicate the raw bytes without copying the values in them, and
        // both objects would then destroy the same values.
        Arguments(const Arguments&) = delete;
        Arguments& operator=(const Arguments&) = delete;
        // Destroys what push has made and no more. If the third argument throws while it is
        // evaluated, size_ is 2 and just the first two are destroyed.
        ~Arguments() {
            for (size_t i = 0; i < size_; ++i) data()[i].~Value();
        }
        // There is no check against N: run picks this form only for at most kInline arguments.
        void push(Value v) { new (&storage_[size_++ * sizeof(Value)]) Value(std::move(v)); }
        std::span<const Value> span() { return {data(), size_}; }

    private:
        Value* data() { return std::launder(reinterpret_cast<Value*>(storage_)); }
        // Raw bytes with the alignment of a Value, so that no Value exists in them until push
        // constructs one in place.
        alignas(Value) unsigned char storage_[N * sizeof(Value)];
        size_t size_ = 0;
    };

    Value invoke(Interp& in, std::span<const Value> args) const {
        const Code& callee = callee_->resolved();
        // A field as callee is a method call. The object is evaluated here and handed to fcall
        // with the name, so that using entries and built-in methods get their turn; running the
        // field node would read the member and bypass them.
        if (callee.kind() == ExprDef::EField) {
            const auto& method = static_cast<const FieldCode&>(callee);
            Value o = method.object->eval(in);
            if (o.isNull()) {
                if (method.safe) return Value();
                in.invalidAccess(method.name);
            }
            return in.fcall(o, method.name, args);
        }
        const Value f = callee_->eval(in);
        // A function of this script is run without the runtime's general call.
        rt::Object* const target = f.rawObject();
        // The kind is tested before the pointer is dereferenced. typeid asks for the exact class,
        // so an object of a class derived from InterpFunction takes the general call.
        if (f.kind() == rt::ValueKind::Function && typeid(*target) == typeid(InterpFunction))
            return static_cast<InterpFunction*>(target)->callFrom(in, args);
        return in.call(Value(), f, args);
    }

    CodePtr callee_;
    std::vector<CodePtr> args_;
};

class FunctionCode final : public Code {
public:
    // The signature is made once for the node and shared by the functions that run creates, while
    // the captured locals are taken anew on each run. Its initializer reads body_, which is
    // declared before signature_ and therefore already set.
    FunctionCode(const Expr* src, const Expr* root, std::vector<InterpFunction::Param> params, std::string name, ExprRef body)
        : Code(src, root), body_(std::move(body)),
          signature_(rt::make<InterpFunction::Signature>(std::move(name), std::move(params), body_.get() != nullptr)) {}
    Value run(Interp& in) const override {
        const InterpFunction::Captures& captures = signature_->captures(body_.get());
        // This happens before the function's own name is bound, so a variable of that name
        // captured here can only be an older one. captureSelf supplies the new variable below if
        // the body needs it, as a local function that calls itself does.
        Locals captured = InterpFunction::capturing(in.locals, captures);
        auto fn = rt::make<InterpFunction>(in, signature_, body_, std::move(captured));
        if (!signature_->name.empty()) {
            // At depth 0 a named function becomes a global. Deeper down it becomes a local, and
            // the previous binding of the name is saved in declared, as for a var.
            if (in.depth == 0) {
                in.variables->set(signature_->name, Value(fn));
            } else {
                const rt::Name n(signature_->name);
                in.declared.push_back({n, rt::Ref<LocalVar>(in.findLocal(n))});
                auto var = in.newVar(Value(fn), false);
                in.setLocal(n, var);
                if (captures.all || captures.has(n)) fn->captureSelf(n, var);
            }
        }
        return Value(fn);
    }

private:
    ExprRef body_;
    InterpFunction::SignatureRef signature_;
};

class NewCode final : public Code {
public:
    NewCode(const Expr* src, const Expr* root, std::string className, std::vector<CodePtr> args)
        : Code(src, root), className_(std::move(className)), args_(std::move(args)) {}
    Value run(Interp& in) const override {
        std::vector<Value> args;
        args.reserve(args_.size());
        for (const CodePtr& a : args_) args.push_back(a->eval(in));
        return in.cnew(className_, args);
    }

private:
    std::string className_;
    std::vector<CodePtr> args_;
};

class ArrayCode final : public Code {
public:
    ArrayCode(const Expr* src, const Expr* root, std::vector<CodePtr> items) : Code(src, root), items_(std::move(items)) {}
    Value run(Interp& in) const override {
        auto array = rt::make<rt::Array>();
        array->makeRoom(items_.size());
        for (const CodePtr& item : items_) array->push(item->eval(in));
        return Value(array);
    }

private:
    std::vector<CodePtr> items_;
};

class MapCode final : public Code {
public:
    struct Pair {
        CodePtr key, value;  // both null for an element that is no "=>" pair
    };
    MapCode(const Expr* src, const Expr* root, std::vector<Pair> pairs) : Code(src, root), pairs_(std::move(pairs)) {}
    Value run(Interp& in) const override {
        // Keys and values share one flat list, with pair i at positions 2i and 2i + 1, because
        // mapLiteral has to see the keys together before it can choose the kind of map.
        std::vector<Value> keysAndValues;
        keysAndValues.reserve(2 * pairs_.size());
        for (const Pair& pair : pairs_) {
            // An element that is no pair fails when its turn comes, after the pairs before it have
            // been evaluated.
            if (!pair.key) throw rt::Error(Value("=> expected"));
            keysAndValues.push_back(pair.key->eval(in));
            keysAndValues.push_back(pair.value->eval(in));
        }
        return mapLiteral(keysAndValues);
    }

private:
    std::vector<Pair> pairs_;
};

class ObjectCode final : public Code {
public:
    struct Field {
        rt::Name name;
        CodePtr value;  // null for an element that is no field declaration
    };
    ObjectCode(const Expr* src, const Expr* root, std::vector<Field> fields) : Code(src, root), fields_(std::move(fields)) {}
    Value run(Interp& in) const override {
        const Value object(rt::make<rt::Record>());
        for (const Field& f : fields_) {
            if (!f.value) rt::throwNullReference();
            Value value = f.value->eval(in);
            in.set(object, f.name, value);
        }
        return object;
    }

private:
    std::vector<Field> fields_;
};

// Declarations handed to the interpreter's own routines.
class DeclarationCode final : public Code {
public:
    using Code::Code;
    Value run(Interp& in) const override {
        const rt::EnumValue& d = *src()->e;
        // The value of an import is passed on, while enum and using give null. The default stands
        // for EUsing, the one other kind for which resolveNode makes this node.
        switch (d.index) {
            case ExprDef::EImport: return in.evalImport(d);
            case ExprDef::EEnum: in.evalEnum(d); return Value();
            default: in.useUsing(argOf(d, 0).toString()); return Value();
        }
    }
};

// --- resolving

bool isMapPair(const Expr* e) { return kindOf(e) == ExprDef::EBinop && argOf(*e->e, 0).toString() == "=>"; }

// ctx is passed on to a child whose value the node returns as it is, and to the items of a block,
// which looks at the signal after each one. Children whose value is used further get the operand
// form, so a jump in them throws.
CodePtr resolveNode(const Expr* e, const Expr* root, Ctx ctx, int depth) {
    const int32_t kind = kindOf(e);
    // A missing expression becomes a node that yields null, so a parent need not test its operands
    // for null pointers.
    if (kind < 0) return std::make_unique<NullCode>(e, root);
    // The root has depth 0 and a node at depth 256 is still resolved here, while its children at
    // 257 become LaterCode.
    if (depth > kMaxResolveDepth) return std::make_unique<LaterCode>(e, root);
    const rt::EnumValue& d = *e->e;
    const Resolver r{root, depth};
    switch (kind) {
        case ExprDef::EConst: {
            // A constant that is no Const value leaves the result null. A CFloat passes through
            // floatResult once here and not on each run.
            const rt::EnumValue* c = argEnum(d, 0);
            Value value;
            if (c && c->enumInfo == Const::info())
                value = c->index == Const::CFloat ? v::floatResult(argOf(*c, 0).toFloat()) : argOf(*c, 0);
            return std::make_unique<ValueCode>(e, root, value);
        }
        case ExprDef::EIdent: return std::make_unique<IdentCode>(e, root, nameOf(argOf(d, 0)));
        case ExprDef::EImport:
        case ExprDef::EEnum:
        case ExprDef::EUsing: return std::make_unique<DeclarationCode>(e, root);
        case ExprDef::EVar:
            return std::make_unique<VarCode>(e, root, nameOf(argOf(d, 0)), r.optional(argOf(d, 2)), argOf(d, 3).toBool());
        case ExprDef::EParent: return std::make_unique<InnerCode>(e, root, r.operand(argOf(d, 0), ctx));
        case ExprDef::EMeta: return std::make_unique<InnerCode>(e, root, r.operand(argOf(d, 2), ctx));
        case ExprDef::ECheckType: return std::make_unique<InnerCode>(e, root, r.operand(argOf(d, 0), ctx));
        case ExprDef::EBlock: return std::make_unique<BlockCode>(e, root, r.list(argOf(d, 0), ctx));
        case ExprDef::EField:
            return std::make_unique<FieldCode>(e, root, r.operand(argOf(d, 0)), nameOf(argOf(d, 1)), argOf(d, 2).toBool());
        case ExprDef::EBinop:
            return std::make_unique<BinopCode>(e, root, argOf(d, 0).toString(), r.operand(argOf(d, 1)), r.operand(argOf(d, 2)));
        case ExprDef::EUnop: {
            const Value& op = argOf(d, 0);
            return std::make_unique<UnopCode>(e, root, op.isString() ? op.toString() : std::string(), argOf(d, 1).toBool(),
                                              r.operand(argOf(d, 2)));
        }
        case ExprDef::ECall: return std::make_unique<CallCode>(e, root, r.operand(argOf(d, 0)), r.list(argOf(d, 1)));
        case ExprDef::EIf:
        case ExprDef::ETernary:
            return std::make_unique<IfCode>(e, root, r.operand(argOf(d, 0)), r.operand(argOf(d, 1), ctx),
                                            r.optional(argOf(d, 2), ctx));
        case ExprDef::EWhile:
        case ExprDef::EDoWhile:
            // A break or continue in the body may be pending wherever the loop stands, as runPass
            // consumes it. A return may be pending only if the loop itself stands where one may,
            // hence ctx.ret. The condition is a plain operand.
            return std::make_unique<WhileCode>(e, root, r.operand(argOf(d, 0)), r.operand(argOf(d, 1), {true, ctx.ret}),
                                               kind == ExprDef::EDoWhile);
        case ExprDef::EFor:
            return std::make_unique<ForCode>(e, root, rt::Name(argOf(d, 0).toString()), r.operand(argOf(d, 1)),
                                             r.operand(argOf(d, 2), {true, ctx.ret}));
        case ExprDef::EBreak: return std::make_unique<JumpCode>(e, root, Stop::SBreak, ctx.loop);
        case ExprDef::EContinue: return std::make_unique<JumpCode>(e, root, Stop::SContinue, ctx.loop);
        case ExprDef::EFunction: {
            std::vector<InterpFunction::Param> params;
            if (const rt::Array* list = argArray(d, 0))
                for (const Value& a : list->items)
                    params.push_back({rt::Name(rt::getField(a, "name").toString()), rt::getField(a, "opt").toBool()});
            // The body is handed on as an expression and is not resolved here, so a function that
            // is never called does not cost that work.
            return std::make_unique<FunctionCode>(e, root, std::move(params), textOf(argOf(d, 2)), ExprRef(argExpr(d, 1)));
        }
        case ExprDef::EReturn: return std::make_unique<ReturnCode>(e, root, r.optional(argOf(d, 0)), ctx.ret);
        case ExprDef::EArray: return std::make_unique<IndexCode>(e, root, r.operand(argOf(d, 0)), r.operand(argOf(d, 1)));
        case ExprDef::EArrayDecl: {
            const rt::Array* items = argArray(d, 0);
            // The first element alone decides between array and map, and an empty list is an
            // array. In [1 => 2, 3] the second element becomes an empty pair, at which MapCode
            // fails when it gets there.
            if (!items || items->items.empty() || !isMapPair(exprIn(items->items[0])))
                return std::make_unique<ArrayCode>(e, root, r.list(argOf(d, 0)));
            std::vector<MapCode::Pair> pairs;
            for (const Value& item : items->items) {
                const Expr* pair = exprIn(item);
                if (isMapPair(pair)) pairs.push_back({r.operand(argOf(*pair->e, 1)), r.operand(argOf(*pair->e, 2))});
                else pairs.push_back({});
            }
            return std::make_unique<MapCode>(e, root, std::move(pairs));
        }
        case ExprDef::ENew: return std::make_unique<NewCode>(e, root, argOf(d, 0).toString(), r.list(argOf(d, 1)));
        case ExprDef::EThrow: return std::make_unique<ThrowCode>(e, root, r.operand(argOf(d, 0)));
        case ExprDef::ETry:
            return std::make_unique<TryCode>(e, root, r.operand(argOf(d, 0), ctx), nameOf(argOf(d, 1)),
                                             r.operand(argOf(d, 3), ctx));
        case ExprDef::EObject: {
            std::vector<ObjectCode::Field> fields;
            if (const rt::Array* list = argArray(d, 0))
                for (const Value& item : list->items) {
                    const ObjectDecl* f = item.as<ObjectDecl>();
                    if (f) fields.push_back({rt::Name(f->name), r.operand(Value(f->e))});
                    else fields.push_back({rt::Name(), nullptr});
                }
            return std::make_unique<ObjectCode>(e, root, std::move(fields));
        }
        case ExprDef::ESwitch: {
            static const rt::Name wildcard("_");
            std::vector<SwitchCode::Case> cases;
            if (const rt::Array* list = argArray(d, 1))
                for (const Value& item : list->items) {
                    const SwitchCase* c = item.as<SwitchCase>();
                    // An entry that is no SwitchCase, or has no list of values, is left out and so
                    // cannot match.
                    if (!c || !c->values) continue;
                    SwitchCode::Case resolved;
                    for (const Value& pattern : c->values->items) {
                        const Expr* p = exprIn(pattern);
                        const bool skip = kindOf(p) == ExprDef::EIdent && nameOf(argOf(*p->e, 0)) == wildcard;
                        // The wildcard is stored as null; resolved as an operand, it would be
                        // looked up as a variable named _.
                        resolved.patterns.push_back(skip ? nullptr : r.operand(pattern));
                    }
                    resolved.guard = r.optional(Value(c->ifExpr));
                    resolved.body = r.operand(Value(c->expr), ctx);
                    cases.push_back(std::move(resolved));
                }
            return std::make_unique<SwitchCode>(e, root, r.operand(argOf(d, 0)), std::move(cases), r.optional(argOf(d, 2), ctx));
        }
        // The runtime value is taken as it stands, without the step through floatResult that a
        // float constant gets.
        case ExprDef::EDirectValue: return std::make_unique<ValueCode>(e, root, argOf(d, 0));
        default: return std::make_unique<NullCode>(e, root);
    }
}

}  // namespace

// --- targets of assignments

Value readElement(const Value& container, const Value& index) {
    // A null container raises. One that is neither a map nor an array reads as null here, and in
    // writeElement the value is not stored.
    if (Interp::isMap(container)) return Interp::getMapValue(container, index);
    if (container.isNull()) rt::throwNullReference();
    if (const rt::Array* a = container.asArray()) return rt::reached(a->get(v::toInt(index)));
    return Value();
}

void writeElement(const Value& container, const Value& index, const Value& value) {
    if (Interp::isMap(container)) return Interp::setMapValue(container, index, value);
    if (container.isNull()) rt::throwNullReference();
    if (rt::Array* a = container.asArray()) a->set(v::toInt(index), value);
}

Value mapLiteral(std::span<const Value> keysAndValues) {
    // The flags start as true and a key can clear them; the first one left picks the map, in the
    // order int, string, enum, object. Keys 1 and "a" clear all four, so that literal is refused.
    // Enum values clear objectKeys, so mixing them with other objects is refused too. An empty
    // list leaves intKeys set and gives an int map.
    bool intKeys = true, stringKeys = true, enumKeys = true, objectKeys = true;
    for (size_t i = 0; i < keysAndValues.size(); i += 2) {
        const Value& key = keysAndValues[i];
        intKeys = intKeys && v::isIntLike(key);
        stringKeys = stringKeys && key.isString();
        enumKeys = enumKeys && key.kind() == rt::ValueKind::EnumValue;
        switch (key.kind()) {
            case rt::ValueKind::Null:
            case rt::ValueKind::Bool:
            case rt::ValueKind::Int:
            case rt::ValueKind::Float:
            case rt::ValueKind::Function:
            case rt::ValueKind::EnumValue: objectKeys = false; break;
            default: break;
        }
    }
    Value map;
    if (intKeys) map = Value(rt::make<rt::IntMap>());
    else if (stringKeys) map = Value(rt::make<rt::StringMap>());
    // Enum values are objects of the runtime; the object map compares them by value.
    else if (enumKeys || objectKeys) map = Value(rt::make<rt::ObjectMap>());
    else throw rt::Error(Value("Inconsistent key types"));
    for (size_t i = 0; i < keysAndValues.size(); i += 2) Interp::setMapValue(map, keysAndValues[i], keysAndValues[i + 1]);
    return map;
}

Value stepped(const Value& old, int32_t delta) {
    // A string has the delta appended as text: "a" becomes "a1" for ++ and "a-1" for --. Other
    // values are stepped as Float.
    if (old.isString()) return Value(old.asString()->utf8() + std::to_string(delta));
    return v::floatResult(v::toFloat(old) + delta);
}

namespace {

// The object of a field target, evaluated once. False when it is null behind "?." (nothing is
// stored then); a null object without it raises.
bool fieldObject(Interp& in, const FieldCode& f, Value& o) {
    o = f.object->eval(in);
    if (!o.isNull()) return true;
    if (f.safe) return false;
    in.invalidAccess(f.name);
}

// Reads the target, evaluates the value, combines the two and stores the result. The old value is
// taken first: if x is 1 and f() sets x to 10 and returns 2, x += f() stores 3. The parts of a
// field or element target are evaluated once, so a[i++] += 1 steps i a single time.
template <class Combine>
Value compoundOn(Interp& in, const Code& node, const Code& value, Combine&& combine, const std::string& op) {
    const Code& target = node.resolved();
    switch (target.kind()) {
        case ExprDef::EIdent: {
            const auto& id = static_cast<const IdentCode&>(target);
            Value current = id.eval(in);
            Value result = combine(current, value.eval(in));
            in.storeIdent(id.name, result, true, id.cache);
            return result;
        }
        case ExprDef::EField: {
            const auto& f = static_cast<const FieldCode&>(target);
            Value o;
            // Behind "?." a null object ends the expression with null before the right side has
            // run.
            if (!fieldObject(in, f, o)) return Value();
            Value current = in.get(o, f.name);
            Value result = combine(current, value.eval(in));
            return in.set(o, f.name, result);
        }
        case ExprDef::EArray: {
            const auto& a = static_cast<const IndexCode&>(target);
            Value container = a.target->eval(in);
            Value index = a.index->eval(in);
            Value current = readElement(container, index);
            Value result = combine(current, value.eval(in));
            writeElement(container, index, result);
            return result;
        }
        default: in.error(ErrorDef::make(ErrorDef::EInvalidOp, Value(op)));
    }
}

Value BinopCode::compound(Interp& in) const {
    Value result;
    const auto add = [](const Value& a, const Value& b) { return v::add(a, b); };
    const auto sub = [](const Value& a, const Value& b) { return v::sub(a, b); };
    if (op_ == Op::AddAssign) {
        if (directLeft_ && direct(in, add, result)) return result;
        return compoundOn(in, *left_, *right_, add, text_);
    }
    if (op_ == Op::SubAssign) {
        if (directLeft_ && direct(in, sub, result)) return result;
        return compoundOn(in, *left_, *right_, sub, text_);
    }
    // The remaining operators share one path through a function pointer, while add and sub above
    // pass lambdas of their own to the templates.
    const ValueFn fn = compoundValueFn(op_);
    if (directLeft_ && direct(in, fn, result)) return result;
    return compoundOn(in, *left_, *right_, fn, text_);
}

}  // namespace

// A node below the root holds a reference to its expression, so src_ stays valid if the tree lets
// go of it. The root holds none: its expression owns the code, and a reference back would form a
// cycle that keeps both alive. def_ records the definition that the node was made from.
Code::Code(const Expr* src, const Expr* root)
    : src_(src), root_(root), hold_(src != root ? ExprRef(const_cast<Expr*>(src)) : ExprRef()),
      def_(src ? src->e.get() : nullptr), kind_(kindOf(src)) {}

const Code& codeOf(const Expr* e) {
    static const NullCode missing(nullptr, nullptr);
    if (!e) return missing;
    // Code that is not current is made again. The old code goes to retire and is not destroyed
    // here, since a call further up the stack may still be running it.
    if (!e->code || !e->code->current()) {
        if (e->code) e->retire(std::move(e->code));
        e->code = CodeHolder(resolveNode(e, e, kRoot, 0).release());
    }
    return *e->code;
}

// Runs the code of a function body. For { var x = 2; return x + 1; } the return is found as a
// direct item: its value 3 is computed, the walk stops, x is undone and 3 is given back with no
// signal set. A return further inside, as in an if, can set in.signal instead; the locals are then
// left as they are and the caller has to deal with both.
Value Code::runBody(Interp& in) const {
    // A return directly in the body gives its value without going through returnValue.
    auto returned = [&in](const ReturnCode& r) {
        // The return node itself is not evaluated, so nesting and entering are done by hand.
        Interp::Nest nest(in);
        in.enter(r.src(), r.root());
        return r.value ? r.value->eval(in) : Value();
    };
    // The casts below rely on the kind fitting the class of the node, so code that is not current
    // is left to in.expr.
    if (!current()) return in.expr(src_);
    if (kind_ == ExprDef::EReturn) return returned(static_cast<const ReturnCode&>(*this));
    if (kind_ != ExprDef::EBlock) return eval(in);
    Interp::Nest nest(in);
    in.enter(src_, root_);
    const size_t mark = in.declared.size();
    Value last;
    for (const CodePtr& item : static_cast<const BlockCode&>(*this).items) {
        if (item->kind() == ExprDef::EReturn && item->current()) {
            last = returned(static_cast<const ReturnCode&>(*item));
            break;
        }
        last = item->eval(in);
        if (in.signal) return last;
    }
    in.restore(mark);
    return last;
}

Value assignTo(Interp& in, const Code& node, const Code& value) {
    // The value is evaluated before the object and index of the target, the other way round from
    // compoundOn. In a[f()] = g() the call of g runs first, and with a null object behind "?." the
    // result is null although the right side has run.
    Value result = value.eval(in);
    const Code& target = node.resolved();
    switch (target.kind()) {
        case ExprDef::EIdent: {
            const auto& id = static_cast<const IdentCode&>(target);
            in.storeIdent(id.name, result, true, id.cache);
            break;
        }
        case ExprDef::EField: {
            const auto& f = static_cast<const FieldCode&>(target);
            Value o;
            if (!fieldObject(in, f, o)) return Value();
            in.set(o, f.name, result);
            break;
        }
        case ExprDef::EArray: {
            const auto& a = static_cast<const IndexCode&>(target);
            Value container = a.target->eval(in);
            writeElement(container, a.index->eval(in), result);
            break;
        }
        default: in.error(ErrorDef::make(ErrorDef::EInvalidOp, Value("=")));
    }
    return result;
}

// fop is captured by reference, which suffices because compoundOn has finished with the lambda
// when it returns.
Value assignOpTo(Interp& in, const std::string& op, const Value& fop, const Code& target, const Code& value) {
    return compoundOn(in, target, value, [&fop](const Value& a, const Value& b) { return ValueOperator::combine(fop, a, b); },
                      op);
}

Value incrementTo(Interp& in, const Code& node, bool prefix, int32_t delta) {
    const Code& target = node.resolved();
    // The parts of the target are used without evaluating the node itself, so it is entered by
    // hand.
    in.enter(target.src(), target.root());
    Value old, next;
    switch (target.kind()) {
        case ExprDef::EIdent: {
            const auto& id = static_cast<const IdentCode&>(target);
            // A local is looked for first, through the node's cache; a name without one goes to
            // resolve.
            const LocalVar* l = in.findLocal(id.name, id.cache.local);
            old = l ? l->r : in.resolve(id.name);
            next = stepped(old, delta);
            in.storeIdent(id.name, next, false, id.cache);
            break;
        }
        case ExprDef::EField: {
            const auto& f = static_cast<const FieldCode&>(target);
            Value o;
            if (!fieldObject(in, f, o)) return Value();
            old = in.get(o, f.name);
            next = stepped(old, delta);
            in.set(o, f.name, next);
            break;
        }
        case ExprDef::EArray: {
            const auto& a = static_cast<const IndexCode&>(target);
            Value container = a.target->eval(in);
            Value index = a.index->eval(in);
            // Elements are stepped as whole numbers, while names and fields go through stepped. An
            // element of 7 with delta -1 stores 6; the prefix form gives 6 and the postfix form 7,
            // which is the value after toInt and not the raw element.
            const int32_t was = v::toInt(readElement(container, index));
            old = Value(was);
            next = Value(rt::wrapAdd(was, delta));
            writeElement(container, index, next);
            break;
        }
        default: in.error(ErrorDef::make(ErrorDef::EInvalidOp, Value(delta > 0 ? "++" : "--")));
    }
    return prefix ? next : old;
}

void whileLoopOn(Interp& in, const Code& cond, const Code& body) {
    const size_t mark = in.declared.size();
    // The condition runs outside runPass, so a jump thrown from it is not taken as one of this
    // loop's own and travels on to the code around it.
    while (v::isTrue(cond.eval(in))) {
        const Pass p = runPass(in, [&] { body.eval(in); });
        if (p == Pass::Break) break;
        // The pending return is handled further out, so the locals are left as they are.
        if (p == Pass::Leave) return;
    }
    // A continue makes the body's block skip its own restore, so the locals of such passes stay in
    // declared until they are undone here, once for the whole loop.
    in.restore(mark);
}

void doWhileLoopOn(Interp& in, const Code& cond, const Code& body) {
    const size_t mark = in.declared.size();
    do {
        // A continue gives Pass::Next and so still reaches the condition below, while a break
        // skips it.
        const Pass p = runPass(in, [&] { body.eval(in); });
        if (p == Pass::Break) break;
        if (p == Pass::Leave) return;
    } while (v::isTrue(cond.eval(in)));
    in.restore(mark);
}

void forLoopOn(Interp& in, rt::Name name, const Code& iterable, const Code& body) {
    const size_t mark = in.declared.size();
    uint32_t hint = 0;
    // The outer variable of this name is saved before the iterable is evaluated, and the loop
    // variable is bound after it, so for (x in x) walks the outer x.
    in.declared.push_back({name, rt::Ref<LocalVar>(in.findLocal(name, hint))});
    const Value it = iterable.eval(in);
    // Each pass has a new record for the variable; the last one is reused when nothing kept it.
    auto bind = [&](Value value) {
        // A count of one means that nothing but the locals holds the record, so it can be
        // overwritten. A closure that captured it raises the count, and the next pass then gets a
        // record of its own, which leaves the closure its value. On the first pass an outer
        // variable found here is held by in.declared too, which keeps it from being overwritten.
        LocalVar* current = in.findLocal(name, hint);
        if (current && current->refCount() == 1) {
            current->r = std::move(value);
            current->isConst = false;
        } else {
            in.setLocal(name, in.newVar(std::move(value), false), hint);
        }
    };
    auto pass = [&] { return runPass(in, [&] { body.eval(in); }); };

    Pass p = Pass::Next;
    if (const rt::Array* array = it.asArray()) {
        // Arrays iterate directly over their live elements, as their iterator does.
        const rt::Ref<const rt::Array> hold(array);
        // The length is read anew on each pass: if the body pushes one element during the first
        // pass over [1, 2], there are three passes.
        for (int32_t i = 0; i < array->length(); ++i) {
            bind(rt::reached(array->get(i)));
            if ((p = pass()) != Pass::Next) break;
        }
    } else if (auto* range = it.as<InterpIterator>()) {
        const rt::Ref<InterpIterator> hold(range);
        while (range->hasNext()) {
            bind(Value(range->next()));
            if ((p = pass()) != Pass::Next) break;
        }
    } else {
        const auto [hasNext, next] = in.iteratorFunctions(it);
        for (;;) {
            // A null or 0 from hasNext ends the loop, and next is not called after that.
            const Value more = rt::callValue(hasNext);
            if (more.isNull() || v::toInt(more) == 0) break;
            bind(rt::callValue(next));
            if ((p = pass()) != Pass::Next) break;
        }
    }
    // After a break or the last element, and also when there was no pass at all, this brings back
    // the outer variable.
    if (p != Pass::Leave) in.restore(mark);
}

}  // namespace quorvex::hscript
