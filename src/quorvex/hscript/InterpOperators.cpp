/*
 * Defines the script language's binary operators and fills the interpreter's operator table with
 * them. Several arrays run parallel to the Op enum, so an operator's number picks its text, its
 * routine on unevaluated operands and its function on values. Plain operators become ExprOperator
 * entries, while compound assignments become CompoundOperator entries around a ValueOperator.
 * initOps must create the table before assignOp can add to it.
 */
#include <iterator>
#include <string_view>

#include "quorvex/hscript/InterpIterator.h"
#include "quorvex/hscript/InterpOperator.h"
#include "quorvex/hscript/InterpValues.h"
#include "runtime/ScriptDoor.h"

namespace quorvex::hscript {
namespace {

using rt::Value;
namespace v = values;

// An expression entry that evaluates both operands, left first, and combines their values.
template <Value (*F)(const Value&, const Value&)>
Value both(Interp& in, const Expr* e1, const Expr* e2) {
    // A named value fixes the order: with both calls written as arguments of F, the compiler could
    // evaluate the right operand first.
    Value a = in.expr(e1);
    return F(a, in.expr(e2));
}

Value eq(const Value& a, const Value& b) { return Value(v::equals(a, b)); }
Value ne(const Value& a, const Value& b) { return Value(!v::equals(a, b)); }
// The operands are swapped rather than less being negated, because a negation would turn a pair
// that cannot be ordered, such as one with a NaN, from false into true.
Value ge(const Value& a, const Value& b) { return Value(v::lessOrEqual(b, a)); }
Value le(const Value& a, const Value& b) { return Value(v::lessOrEqual(a, b)); }
Value gt(const Value& a, const Value& b) { return Value(v::less(b, a)); }
Value lt(const Value& a, const Value& b) { return Value(v::less(a, b)); }

// The right operand is evaluated only if the left one is not true, so its side effects may not
// happen. The result is a Bool, not one of the operands.
Value orOp(Interp& in, const Expr* e1, const Expr* e2) {
    return Value(v::isTrue(in.expr(e1)) || v::isTrue(in.expr(e2)));
}
Value andOp(Interp& in, const Expr* e1, const Expr* e2) {
    return Value(v::isTrue(in.expr(e1)) && v::isTrue(in.expr(e2)));
}
Value assignEntry(Interp& in, const Expr* e1, const Expr* e2) { return in.assign(e1, e2); }
// Only null moves on to the right operand; a left value of 0 or false is kept and e2 is not
// evaluated.
Value coalesceOp(Interp& in, const Expr* e1, const Expr* e2) {
    Value a = in.expr(e1);
    return a.isNull() ? in.expr(e2) : a;
}
// The expressions are passed on unevaluated, as the iterator evaluates and checks both bounds
// itself.
Value interval(Interp& in, const Expr* e1, const Expr* e2) { return Value(rt::make<InterpIterator>(in, e1, e2)); }

// The expression entries, by Op up to Interval.
const ExprOperator::Fn kExprEntries[] = {
    both<v::add>, both<v::sub>, both<v::mul>, both<v::div>, both<v::mod>, both<v::band>, both<v::bor>,
    both<v::bxor>, both<v::shl>, both<v::shr>, both<v::ushr>, both<eq>, both<ne>, both<ge>, both<le>,
    both<gt>, both<lt>, orOp, andOp, assignEntry, coalesceOp, interval,
};
// The value functions of the entries that combine their operands' values, by Op up to Lt.
const ValueFn kOperandFns[] = {
    v::add, v::sub, v::mul, v::div, v::mod, v::band, v::bor, v::bxor, v::shl, v::shr, v::ushr, eq, ne, ge, le, gt, lt,
};
// The assertions catch a missing or surplus entry but not two that are swapped, so a new operator
// must take the same position in the enum, the texts and the function arrays.
static_assert(std::size(kOperandFns) == static_cast<size_t>(Op::Lt) + 1);
// The compound value functions, by Op from AddAssign on.
const ValueFn kValueFns[] = {
    v::add, v::sub, v::mul, v::div, v::mod, v::band, v::bor, v::bxor, v::shl, v::shr, v::ushr, v::coalesce,
};
constexpr size_t kFirstCompound = static_cast<size_t>(Op::AddAssign);
static_assert(std::size(kExprEntries) == kFirstCompound);
static_assert(kFirstCompound + std::size(kValueFns) == Interp::kOperatorCount);

}  // namespace

const char* const kOperatorTexts[Interp::kOperatorCount] = {
    "+",  "-",  "*",  "/",  "%",   "&",  "|",  "^",   "<<",  ">>",  ">>>",  "==",
    "!=", ">=", "<=", ">",  "<",   "||", "&&", "=",   "??",  "...", "+=",   "-=",
    "*=", "/=", "%=", "&=", "|=",  "^=", "<<=", ">>=", ">>>=", "?\?=",
};

// Switching on the length first leaves few comparisons per text and requires a full match: ">>"
// cannot be taken for ">" or ">>>".
Op operatorOf(std::string_view t) {
    switch (t.size()) {
        case 1:
            switch (t[0]) {
                case '+': return Op::Add;
                case '-': return Op::Sub;
                case '*': return Op::Mul;
                case '/': return Op::Div;
                case '%': return Op::Mod;
                case '&': return Op::And;
                case '|': return Op::Or;
                case '^': return Op::Xor;
                case '>': return Op::Gt;
                case '<': return Op::Lt;
                case '=': return Op::Assign;
                default: return Op::None;
            }
        case 2:
            // Every two-character operator that ends in "=" is settled here, comparisons and
            // compound assignments alike, so the tests below see only the others.
            if (t[1] == '=') {
                switch (t[0]) {
                    case '=': return Op::Eq;
                    case '!': return Op::Ne;
                    case '>': return Op::Ge;
                    case '<': return Op::Le;
                    case '+': return Op::AddAssign;
                    case '-': return Op::SubAssign;
                    case '*': return Op::MulAssign;
                    case '/': return Op::DivAssign;
                    case '%': return Op::ModAssign;
                    case '&': return Op::AndAssign;
                    case '|': return Op::OrAssign;
                    case '^': return Op::XorAssign;
                    default: return Op::None;
                }
            }
            if (t == "<<") return Op::Shl;
            if (t == ">>") return Op::Shr;
            if (t == "||") return Op::BoolOr;
            if (t == "&&") return Op::BoolAnd;
            if (t == "??") return Op::Coalesce;
            return Op::None;
        case 3:
            if (t == ">>>") return Op::UShr;
            if (t == "...") return Op::Interval;
            if (t == "<<=") return Op::ShlAssign;
            if (t == ">>=") return Op::ShrAssign;
            if (t == "?\?=") return Op::CoalesceAssign;
            return Op::None;
        case 4: return t == ">>>=" ? Op::UShrAssign : Op::None;
        default: return Op::None;
    }
}

// Takes only AddAssign to CoalesceAssign, without a check: SubAssign is 23 and the first compound
// is 22, so index 1 gives v::sub. A smaller Op, or None, would read outside the array.
ValueFn compoundValueFn(Op op) { return kValueFns[static_cast<size_t>(op) - kFirstCompound]; }

// Valid only up to Op::Lt, as the operators after it do not simply combine two values: some may
// skip an operand, and assignment needs its target.
ValueFn operandValueFn(Op op) { return kOperandFns[static_cast<size_t>(op)]; }

rt::Value InterpOperator::call(std::span<const rt::Value> args) {
    Interp* in = *interp_;
    // The handle may outlive its interpreter, so a function value kept elsewhere then gives null.
    if (!in || in->hostEnded()) return rt::Value();
    // The operands may run script code that drops the last other reference to the interpreter;
    // this one keeps it alive until the call is over.
    const rt::Ref<Interp> hold(in);
    const rt::Args a(args);
    rt::Value result;
    rt::ScriptDoor::enter(in->host, [&] { result = apply(*in, a.object<Expr>(0), a.object<Expr>(1)); });
    return result;
}

rt::Value ValueOperator::call(std::span<const rt::Value> args) {
    const rt::Args a(args);
    return fn_(a.value(0), a.value(1));
}

rt::Value ValueOperator::combine(const rt::Value& fop, const rt::Value& a, const rt::Value& b) {
    // The cast spares the built-in functions an argument list; any other function value is called
    // in the general way.
    if (const auto* f = fop.as<ValueOperator>()) return f->apply(a, b);
    return rt::callValue(fop, a, b);
}

void Interp::initOps() {
    binops = rt::make<rt::StringMap>();
    changed();
    for (size_t i = 0; i < kFirstCompound; ++i) {
        auto entry = rt::make<ExprOperator>(handle(), kOperatorTexts[i], kExprEntries[i]);
        // ownOps_ records by Op which object was first put in the table, so an entry replaced
        // later can be told from the built-in one.
        ownOps_[i] = entry;
        binops->set(kOperatorTexts[i], Value(entry));
    }
    for (size_t i = kFirstCompound; i < kOperatorCount; ++i) {
        assignOp(kOperatorTexts[i], Value(rt::make<ValueOperator>(kOperatorTexts[i], kValueFns[i - kFirstCompound])));
        // assignOp returns nothing, so the entry it has just made is read back from the table.
        ownOps_[i] = binops->get(kOperatorTexts[i]).rawObject();
    }
}

// Replaces an entry of the same text. ownOps_ is left alone here, which is why initOps records the
// compound entries itself.
void Interp::assignOp(const std::string& op, const rt::Value& fop) {
    binops->set(op, Value(rt::make<CompoundOperator>(handle(), op, fop)));
}

}  // namespace quorvex::hscript
