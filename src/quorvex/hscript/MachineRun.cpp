// Runs register-machine code. Numbers take direct paths through arithmetic, comparisons and
// compound assignments, and record fields are read and written in place; everything else goes
// through the interpreter's own operations, so values, errors and calls behave as in the tree walk.
#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <exception>
#include <functional>
#include <iterator>
#include <memory>
#include <new>
#include <optional>
#include <utility>

#include "quorvex/hscript/InterpCode.h"
#include "quorvex/hscript/InterpFunction.h"
#include "quorvex/hscript/InterpIterator.h"
#include "quorvex/hscript/InterpValues.h"
#include "quorvex/hscript/MachineCode.h"
#include "runtime/BuiltinMembers.h"
#include "runtime/Function.h"
#include "runtime/HandedFunction.h"
#include "runtime/KeyValueIterator.h"
#include "runtime/Numbers.h"
#include "runtime/Record.h"
#include "runtime/ScriptChanges.h"

namespace quorvex::hscript {
namespace {

using rt::Value;
namespace v = values;

const std::vector<std::string> kTexts(std::begin(kOperatorTexts), std::end(kOperatorTexts));
inline const std::string& operatorText(Op op) { return kTexts[static_cast<size_t>(op)]; }

bool findOwnEntry(Interp& in, Op op, uint32_t& hint);

// Whether reading or writing container[index] runs no code: an array at an Int, a map at a key of
// its own kind (another key is converted, which may run a script's toString).
[[gnu::always_inline]] inline bool indexedWithoutCode(const Value& container, const Value& index) {
    switch (container.kind()) {
        case rt::ValueKind::Array:
        case rt::ValueKind::IntMap: return index.isInt();
        case rt::ValueKind::StringMap: return index.isString();
        default: return false;
    }
}

// The range a value holds, else null (the class is final, so its type is compared, not cast to).
[[gnu::always_inline]] inline InterpIterator* rangeOf(const Value& v) noexcept {
    rt::Object* const o = v.rawObject();
    return o && typeid(*o) == typeid(InterpIterator) ? static_cast<InterpIterator*>(o) : nullptr;
}

// The map a step reads or writes at a constant text key, which the step looks for first where it
// last found it (its key site); null for any other container or key.
[[gnu::always_inline]] inline rt::StringMap* constantKeyMap(const MachineInstr& ins, const Value& container,
                                                           const Value& index) {
    return ins.b.kind == MachineArg::Const && index.isString() ? container.asStringMap() : nullptr;
}

// Stores into a place that holds no heap object without the swap and release of an assignment;
// the moved-from value must not be the place itself.
[[gnu::always_inline]] inline void put(Value& place, const Value& v) noexcept {
    if (!place.isHeap()) std::construct_at(&place, v);
    else place = v;
}
[[gnu::always_inline]] inline void put(Value& place, Value&& v) noexcept {
    if (!place.isHeap()) std::construct_at(&place, std::move(v));
    else place = std::move(v);
}
// An Int made where it is stored, with no value in between.
[[gnu::always_inline]] inline void put(Value& place, int32_t i) noexcept {
    if (!place.isHeap()) std::construct_at(&place, i);
    else place = Value(i);
}

// Whether a method free of script code runs none given these arguments: null, Bools, numbers and
// texts, which it converts without code (an object's text form may run its toString).
inline bool plainArguments(std::span<const Value> args) noexcept {
    for (const Value& a : args)
        if (!a.isPlain()) return false;
    return true;
}

// v::intResult(n) made where it is stored.
[[gnu::always_inline]] inline void putIntResult(Value& place, int64_t n) noexcept {
    if (place.isHeap()) [[unlikely]] place = v::intResult(n);
    else if (n >= -1 && n <= 255) std::construct_at(&place, static_cast<int32_t>(n));
    else std::construct_at(&place, static_cast<double>(n));
}

// v::floatResult(d) made where it is stored.
[[gnu::always_inline]] inline void putFloatResult(Value& place, double d) noexcept {
    if (place.isHeap()) [[unlikely]] place = v::floatResult(d);
    else if (d >= -1 && d <= 255 && static_cast<int32_t>(d) == d) std::construct_at(&place, static_cast<int32_t>(d));
    else std::construct_at(&place, d);
}

// The record `v` holds when a store into its fields in place is told to no one (ScriptChanges: the
// script made it, or no script's change is watched), else null: a record of the game's is written
// through the paths that tell its change.
[[gnu::always_inline]] inline rt::Record* recordWrittenInPlace(const Value& v) {
    rt::Record* r = rt::recordOf(v);
    return r && !rt::ScriptChanges::heard(r, false) ? r : nullptr;
}

// Elements where indexedWithoutCode holds, changed without the interpreter's general paths. A
// step at a constant key gives its key site, where a map's entry is looked for first.
inline const std::string& textOf(const Value& key) { return static_cast<const rt::String*>(key.rawObject())->utf8(); }
inline rt::KeySite* keySiteOf(const MachineProgram& p, const MachineInstr& ins) {
    return ins.b.kind == MachineArg::Const ? &p.keySites[ins.hint] : nullptr;
}
// The element container[index] that exists, changed in place by `write` as OrderedMap::update
// changes it; false when indexedWithoutCode does not hold or there is no such element.
template <class Write>
[[gnu::always_inline]] inline bool updateElement(const Value& container, const Value& index, rt::KeySite* site, Write&& write) {
    if (!indexedWithoutCode(container, index)) return false;
    switch (container.kind()) {
        case rt::ValueKind::Array: {
            auto* list = static_cast<rt::Array*>(container.rawObject());
            // An entry changed in place is a change of that entry as one set through it is.
            const rt::ScriptChanges::Change change(list, index.rawInt(), list->items.size());
            auto& items = list->items;
            const int32_t i = index.rawInt();
            return i >= 0 && static_cast<size_t>(i) < items.size() && write(items[static_cast<size_t>(i)]);
        }
        case rt::ValueKind::IntMap: {
            const rt::ScriptChanges::Change change(container.rawObject(), index);
            return static_cast<rt::IntMap*>(container.rawObject())->update(index.rawInt(), site, write);
        }
        default: {
            const rt::ScriptChanges::Change change(container.rawObject(), index);
            auto* map = static_cast<rt::StringMap*>(container.rawObject());
            return site ? map->update(textOf(index), site, write) : map->update(*static_cast<const rt::String*>(index.rawObject()), write);
        }
    }
}

// Whether the operator table holds the entry initOps made for `op`, under its text.
inline bool ownEntry(Interp& in, Op op, uint32_t& hint) {
    if (!in.binops) return false;
    const auto& entries = in.binops->entries();
    if (hint < entries.size() && entries[hint].second.rawObject() == in.ownOperator(static_cast<size_t>(op)) &&
        sameText(entries[hint].first, operatorText(op)))
        return true;
    return findOwnEntry(in, op, hint);
}

bool findOwnEntry(Interp& in, Op op, uint32_t& hint) {
    const auto& entries = in.binops->entries();
    const rt::Object* own = in.ownOperator(static_cast<size_t>(op));
    const std::string& text = operatorText(op);
    for (size_t i = 0; i < entries.size(); ++i)
        if (entries[i].first == text) {
            if (entries[i].second.rawObject() != own) return false;
            hint = static_cast<uint32_t>(i);
            return true;
        }
    return false;
}

Value binary(Op op, const Value& a, const Value& b) {
    switch (op) {
        case Op::Add:
        case Op::AddAssign: return v::add(a, b);
        case Op::Sub:
        case Op::SubAssign: return v::sub(a, b);
        case Op::Mul: return v::mul(a, b);
        case Op::Div: return v::div(a, b);
        case Op::Mod: return v::mod(a, b);
        case Op::And: return v::band(a, b);
        case Op::Or: return v::bor(a, b);
        case Op::Xor: return v::bxor(a, b);
        case Op::Shl: return v::shl(a, b);
        case Op::Shr: return v::shr(a, b);
        case Op::UShr: return v::ushr(a, b);
        case Op::Eq: return Value(v::equals(a, b));
        case Op::Ne: return Value(!v::equals(a, b));
        case Op::Ge:
            if (a.isInt() && b.isInt()) return Value(a.rawInt() >= b.rawInt());
            return Value(v::lessOrEqual(b, a));
        case Op::Le:
            if (a.isInt() && b.isInt()) return Value(a.rawInt() <= b.rawInt());
            return Value(v::lessOrEqual(a, b));
        case Op::Gt:
            if (a.isInt() && b.isInt()) return Value(a.rawInt() > b.rawInt());
            return Value(v::less(b, a));
        case Op::Lt:
            if (a.isInt() && b.isInt()) return Value(a.rawInt() < b.rawInt());
            return Value(v::less(a, b));
        default: return compoundValueFn(op)(a, b);
    }
}

// place <- a op b, out of the run loop: numbers combined by the arithmetic operators are made in
// `place` directly, the rest as `binary` makes them. `place` may be one of the operands.
[[gnu::noinline]] void binaryInto(Op op, const Value& a, const Value& b, Value& place) {
    if (a.isNumber() && b.isNumber() && !(a.isInt() && b.isInt())) {
        const double x = v::numberOf(a), y = v::numberOf(b);
        switch (op) {
            case Op::Add:
            case Op::AddAssign: put(place, v::floatResult(x + y)); return;
            case Op::Sub:
            case Op::SubAssign: put(place, v::floatResult(x - y)); return;
            case Op::Mul: put(place, v::floatResult(x * y)); return;
            case Op::Div: put(place, v::floatResult(x / y)); return;
            default: break;
        }
    }
    Value result = binary(op, a, b);
    put(place, std::move(result));
}

// The result of v::add (Sign 1) or v::sub (Sign -1) for two numbers made in `place`, which holds
// one of them: with no value in between, a sum kept in a local goes from the register it is
// computed in to its place in one store. (x - y is x + -y exactly.)
template <int Sign = 1>
[[gnu::always_inline]] inline void addInPlace(Value& place, const Value& b) noexcept {
    if (place.isInt() && b.isInt()) {
        const int64_t n = int64_t{place.rawInt()} + Sign * int64_t{b.rawInt()};
        if (n >= -1 && n <= 255) std::construct_at(&place, static_cast<int32_t>(n));
        else std::construct_at(&place, static_cast<double>(n));
        return;
    }
    const double d = v::numberOf(place) + Sign * v::numberOf(b);
    if (d >= -1 && d <= 255 && static_cast<int32_t>(d) == d) std::construct_at(&place, static_cast<int32_t>(d));
    else std::construct_at(&place, d);
}

// The operator a compound assignment combines by (AddAssign: Add...); any other is itself.
constexpr Op combinedBy(Op op) {
    return op >= Op::AddAssign && op <= Op::UShrAssign
               ? static_cast<Op>(static_cast<int>(op) - static_cast<int>(Op::AddAssign) + static_cast<int>(Op::Add))
               : op;
}
static_assert(combinedBy(Op::UShrAssign) == Op::UShr && combinedBy(Op::ModAssign) == Op::Mod, "compound operators in order");

// x % y as v::mod makes it: the remainder of two whole numbers of the Int range in 32-bit integers,
// else fmod. (Below 2^31 in size, neither is INT32_MIN, whose remainder by -1 overflows.)
inline double remainderOf(double x, double y) noexcept {
    constexpr double kBound = 2147483648.0;
    if (std::fabs(x) < kBound && std::fabs(y) < kBound) {
        const auto i = static_cast<int32_t>(x), j = static_cast<int32_t>(y);
        if (i == x && j == y && j != 0) return i % j;
    }
    return std::fmod(x, y);
}

// x % y of two Ints as v::mod makes it, in 32-bit integers: fmod's remainder of whole numbers is
// the integer one (a zero of either sign is the Int 0), and of a zero divisor NaN.
[[gnu::noinline]] void putZeroDivisorRemainder(Value& place, int32_t x) noexcept { putFloatResult(place, std::fmod(x, 0.0)); }
[[gnu::always_inline]] inline void putIntRemainder(Value& place, int32_t x, int32_t y) noexcept {
    if (y == 0) [[unlikely]] putZeroDivisorRemainder(place, x);
    else if (y == -1) [[unlikely]] put(place, int32_t{0});
    else putIntResult(place, x % y);
}

// A bitwise operator or shift (And to UShr) of two Ints, as the value rules make it: a shift by
// its amount's low five bits.
[[gnu::always_inline]] inline int32_t intBits(Op op, int32_t x, int32_t y) noexcept {
    switch (op) {
        case Op::And: return x & y;
        case Op::Or: return x | y;
        case Op::Xor: return x ^ y;
        case Op::Shl: return static_cast<int32_t>(static_cast<uint32_t>(x) << (y & 31));
        case Op::Shr: return x >> (y & 31);
        default: return static_cast<int32_t>(static_cast<uint32_t>(x) >> (y & 31));
    }
}

// The arithmetic, bitwise and comparison operators (and the compound ones combining by them) on
// two Int values past the commonest, as the value rules make them, stored into `place` (out of the
// run loop); false for any other operator.
[[gnu::noinline]] bool intOther(Op op, int32_t x, int32_t y, Value& place) noexcept {
    switch (combinedBy(op)) {
        case Op::Add: putIntResult(place, int64_t{x} + y); return true;
        case Op::Sub: putIntResult(place, int64_t{x} - y); return true;
        // (The exact product rounds to the Float product.)
        case Op::Mul: putIntResult(place, int64_t{x} * y); return true;
        case Op::Div: putFloatResult(place, static_cast<double>(x) / y); return true;
        case Op::Mod: putIntRemainder(place, x, y); return true;
        case Op::And:
        case Op::Or:
        case Op::Xor:
        case Op::Shl:
        case Op::Shr:
        case Op::UShr: put(place, intBits(combinedBy(op), x, y)); return true;
        default: return false;
    }
}

// The same on two numbers not both Int (comparisons too: the order of numbers is theirs).
[[gnu::noinline]] bool numberOther(Op op, double x, double y, Value& place) noexcept {
    switch (combinedBy(op)) {
        case Op::Add: putFloatResult(place, x + y); return true;
        case Op::Sub: putFloatResult(place, x - y); return true;
        case Op::Mul: putFloatResult(place, x * y); return true;
        case Op::Div: putFloatResult(place, x / y); return true;
        case Op::Mod: putFloatResult(place, remainderOf(x, y)); return true;
        case Op::And: put(place, v::floatToInt(x) & v::floatToInt(y)); return true;
        case Op::Or: put(place, v::floatToInt(x) | v::floatToInt(y)); return true;
        case Op::Xor: put(place, v::floatToInt(x) ^ v::floatToInt(y)); return true;
        case Op::Shl: return intOther(Op::Shl, v::floatToInt(x), v::floatToInt(y), place);
        case Op::Shr: return intOther(Op::Shr, v::floatToInt(x), v::floatToInt(y), place);
        case Op::UShr: return intOther(Op::UShr, v::floatToInt(x), v::floatToInt(y), place);
        case Op::Eq: put(place, Value(x == y)); return true;
        case Op::Ne: put(place, Value(x != y)); return true;
        case Op::Ge: put(place, Value(x >= y)); return true;
        case Op::Le: put(place, Value(x <= y)); return true;
        case Op::Gt: put(place, Value(x > y)); return true;
        case Op::Lt: put(place, Value(x < y)); return true;
        default: return false;
    }
}

// A comparison (Eq to Lt) of two numbers.
[[gnu::always_inline]] inline bool numbersCompared(Op op, double x, double y) noexcept {
    switch (op) {
        case Op::Eq: return x == y;
        case Op::Ne: return x != y;
        case Op::Ge: return x >= y;
        case Op::Le: return x <= y;
        case Op::Gt: return x > y;
        default: return x < y;
    }
}

// x op y of two numbers by the value rules, as a number, for an operator of numbers or a
// comparison (1 or 0): a Float result made of a negative zero is 0, as the Float rule makes it.
[[gnu::always_inline]] inline double numbersCombined(Op op, double x, double y) noexcept {
    if (op > Op::Lt) __builtin_unreachable();  // (the trees' operators)
    switch (op) {
        case Op::Add: return x + y;
        case Op::Sub: return x - y;
        case Op::Mul: return x * y + 0.0;
        case Op::Div: return x / y + 0.0;
        case Op::Mod: return remainderOf(x, y) + 0.0;
        case Op::And: return v::floatToInt(x) & v::floatToInt(y);
        case Op::Or: return v::floatToInt(x) | v::floatToInt(y);
        case Op::Xor: return v::floatToInt(x) ^ v::floatToInt(y);
        case Op::Shl: return static_cast<int32_t>(static_cast<uint32_t>(v::floatToInt(x)) << (v::floatToInt(y) & 31));
        case Op::Shr: return v::floatToInt(x) >> (v::floatToInt(y) & 31);
        case Op::UShr: return static_cast<int32_t>(static_cast<uint32_t>(v::floatToInt(x)) >> (v::floatToInt(y) & 31));
        default: return numbersCompared(op, x, y);
    }
}

// The same of two whole numbers of the Int range in integers, into r; false when its value is no
// such number (a remainder by zero, a quotient; inside the tree, a sum, difference or product past
// the range, which the next node would read as the doubles read it), which the doubles then make.
// (At the root, the Float rule makes the exact sum or product what the doubles make of it.)
template <bool Root = false>
[[gnu::always_inline]] inline bool numbersCombined(Op op, int64_t x, int64_t y, int64_t& r) noexcept {
    if (op > Op::Lt) __builtin_unreachable();  // (the trees' operators)
    switch (op) {
        case Op::Add: r = x + y; break;
        case Op::Sub: r = x - y; break;
        case Op::Mul: r = x * y; break;
        // (fmod's remainder of whole numbers is the integer one, its zero of either sign the Int 0.)
        case Op::Mod:
            if (y == 0) return false;
            r = x % y;
            return true;
        case Op::And: r = x & y; return true;
        case Op::Or: r = x | y; return true;
        case Op::Xor: r = x ^ y; return true;
        case Op::Shl: r = static_cast<int32_t>(static_cast<uint32_t>(x) << (y & 31)); return true;
        case Op::Shr: r = x >> (y & 31); return true;
        case Op::UShr: r = static_cast<int32_t>(static_cast<uint32_t>(x) >> (y & 31)); return true;
        case Op::Eq: r = x == y; return true;
        case Op::Ne: r = x != y; return true;
        case Op::Ge: r = x >= y; return true;
        case Op::Le: r = x <= y; return true;
        case Op::Gt: r = x > y; return true;
        case Op::Lt: r = x < y; return true;
        default: return false;
    }
    return Root || r == static_cast<int32_t>(r);
}
template <bool Root = false>
[[gnu::always_inline]] inline bool numbersCombined(Op op, double x, double y, double& r) noexcept {
    r = numbersCombined(op, x, y);
    return true;
}
// -x and ~x of a number as the value rules make them, into r; in integers, false past the Int range.
[[gnu::always_inline]] inline bool negated(double x, double& r) noexcept {
    r = 0.0 - x;
    return true;
}
[[gnu::always_inline]] inline bool negated(int64_t x, int64_t& r) noexcept {
    r = -x;
    return r == static_cast<int32_t>(r);
}
[[gnu::always_inline]] inline void complemented(double x, double& r) noexcept { r = ~v::floatToInt(x); }
[[gnu::always_inline]] inline void complemented(int64_t x, int64_t& r) noexcept { r = ~x; }

// A Float value's number as an integer when it is a whole number of the Int range.
[[gnu::always_inline]] inline bool wholeInt(double f, int64_t& out) noexcept {
    out = v::floatToInt(f);
    return out == f;
}

// The root's number stored into `place` as the tree's result kind makes it: a number by the Float
// rule, an Int, a truth.
[[gnu::always_inline]] inline void putArithResult(MachineArith::Result kind, double d, Value& place) noexcept {
    switch (kind) {
        case MachineArith::Number: putFloatResult(place, d); break;
        case MachineArith::Int: put(place, static_cast<int32_t>(d)); break;
        default: put(place, Value(d != 0));
    }
}
[[gnu::always_inline]] inline void putArithResult(MachineArith::Result kind, int64_t n, Value& place) noexcept {
    switch (kind) {
        case MachineArith::Number: putIntResult(place, n); break;
        case MachineArith::Int: put(place, static_cast<int32_t>(n)); break;
        default: put(place, Value(n != 0));
    }
}

// place <- place op b for two numbers: sums and differences without the general operator switch.
[[gnu::always_inline]] inline void combineNumbers(Op op, Value& place, const Value& b) {
    switch (op) {
        case Op::Add:
        case Op::AddAssign: addInPlace(place, b); break;
        case Op::Sub:
        case Op::SubAssign: addInPlace<-1>(place, b); break;
        default:
            if (place.isInt() && b.isInt() ? intOther(op, place.rawInt(), b.rawInt(), place)
                                           : numberOther(op, v::numberOf(place), v::numberOf(b), place))
                break;
            put(place, binary(op, place, b));
    }
}

// The order of two Ints: 0, 1 or 2 for x less than, equal to or greater than y.
[[gnu::always_inline]] inline int intOrder(int32_t x, int32_t y) { return (x > y) - (x < y) + 1; }
// A comparison (Eq to Lt) of two Int values, without jumps: the order of x and y picks one of the
// operator's truths.
[[gnu::always_inline]] inline bool intComparison(Op op, int32_t x, int32_t y) {
    return (intTruths(op) >> intOrder(x, y)) & 1;
}
// The truth of comparison `op` (Eq to Lt) of two such values, as the operators' own entries make
// it: numbers compared as doubles here, anything else by the operators' functions.
[[gnu::always_inline]] inline bool comparisonTruth(Op op, const Value& a, const Value& b) {
    if (a.isNumber() && b.isNumber()) return numbersCompared(op, v::numberOf(a), v::numberOf(b));
    switch (op) {
        case Op::Eq: return v::equals(a, b);
        case Op::Ne: return !v::equals(a, b);
        case Op::Ge: return v::lessOrEqual(b, a);
        case Op::Le: return v::lessOrEqual(a, b);
        case Op::Gt: return v::less(b, a);
        default: return v::less(a, b);
    }
}

// A sum, difference, product, remainder, bitwise operation, shift or comparison of two Int
// values, stored into `place`.
[[gnu::always_inline]] inline void putIntOperation(Op op, int32_t x, int32_t y, Value& place) {
    if (op == Op::Add) putIntResult(place, int64_t{x} + y);
    else if (op == Op::Sub) putIntResult(place, int64_t{x} - y);
    else if (op == Op::Mod) putIntRemainder(place, x, y);
    else if (op == Op::Mul) putIntResult(place, int64_t{x} * y);
    else if (op >= Op::Eq) put(place, Value(intComparison(op, x, y)));
    else put(place, intBits(op, x, y));
}

// The commonest operators on two Int values, stored into `place`, and the others out of the run
// loop; false for what is no operator of numbers.
[[gnu::always_inline]] inline bool intBinary(Op op, int32_t x, int32_t y, Value& place) {
    switch (op) {
        case Op::Add: putIntResult(place, int64_t{x} + y); return true;
        case Op::Sub: putIntResult(place, int64_t{x} - y); return true;
        case Op::Eq:
        case Op::Ne:
        case Op::Ge:
        case Op::Le:
        case Op::Gt:
        case Op::Lt: put(place, Value(intComparison(op, x, y))); return true;
        default: return intOther(op, x, y, place);
    }
}

// The Float rule's result of x op y made in `place` for the four arithmetic operators (the
// results v::add, sub, mul and div give numbers), and the others out of the run loop; false for
// what is no operator of numbers.
[[gnu::always_inline]] inline bool numberArithmetic(Op op, double x, double y, Value& place) {
    switch (op) {
        case Op::Add:
        case Op::AddAssign: putFloatResult(place, x + y); return true;
        case Op::Sub:
        case Op::SubAssign: putFloatResult(place, x - y); return true;
        case Op::Mul: putFloatResult(place, x * y); return true;
        case Op::Div: putFloatResult(place, x / y); return true;
        default: return numberOther(op, x, y, place);
    }
}

// The registers of one run, taken from the interpreter's stack of them: they are null when
// taken, so a call clears none, and are given back null. A run that takes them from the block in
// use gives back only the stack's top. The run takes and gives them back itself (a call's frame
// stays in its place between calls). A call's frame of few registers has them in its own place
// (`own`, one more following them), which it only empties as the call ends.
class Registers {
public:
    Registers(Interp& in, uint32_t n, Value* own = nullptr) : in_(in), n_(n), own_(own), data_(own) {}
    [[gnu::always_inline]] void take() {
        if (own_) return;
        // (Read into locals once: the stores to the members could, as far as the compiler knows,
        // change the interpreter's.)
        Interp& in = in_;
        const uint32_t n = n_;
        Value* data = in.registerTop;
        top_ = data;
        // (One more register follows those taken: see giveBack.)
        if (static_cast<size_t>(in.registerEnd - data) <= n) [[unlikely]] {
            nextBlock();
            data = in.registerTop;
        }
        data_ = data;
        in.registerTop = data + n;
    }
    // The loop's bounds are read once: a value's kind is a byte, whose stores the compiler must
    // assume could change the members.
    [[gnu::always_inline]] void giveBack() {
        // A run of at most two registers (a call's frame has few) gives back the first two in one
        // test when they hold no object: those past its count are free, so null (its registers
        // are the stack's top as it ends), and they are there: a run takes its registers where
        // one more follows them, and a block has one more past its end.
        if (n_ <= kFew && holdNoObject(data_[0], data_[1])) [[likely]] {
            std::construct_at(data_);
            std::construct_at(data_ + 1);
        } else {
            for (Value *p = data_, *end = data_ + n_; p != end; ++p) {
                // (Many are still null: a step that branches or returns makes its value elsewhere.)
                if (p->isNull()) continue;
                p->~Value();
                std::construct_at(p);
            }
        }
        if (own_) return;
        in_.registerTop = top_;
        if (data_ != top_) [[unlikely]] {
            in_.registerBlocksUsed = blocksUsed_;
            in_.registerEnd = end_;
        }
    }
    Registers(const Registers&) = delete;
    Registers& operator=(const Registers&) = delete;
    Value& operator[](uint32_t i) noexcept { return data_[i]; }
    Value* data() noexcept { return data_; }

private:
    static constexpr uint32_t kFew = 2;
    // Whether neither value holds an object, in one test: the kinds that hold none are those
    // below String, a power of two, so neither does exactly when their bits together stay below it.
    [[gnu::always_inline]] static bool holdNoObject(const Value& a, const Value& b) noexcept {
        constexpr auto kFirstHeld = static_cast<uint8_t>(rt::ValueKind::String);
        static_assert((kFirstHeld & (kFirstHeld - 1)) == 0, "the kinds that hold objects begin at a power of two");
        return (static_cast<uint8_t>(a.kind()) | static_cast<uint8_t>(b.kind())) < kFirstHeld;
    }
    // Moves on to the next block, made (or made larger) when it cannot hold the run's registers
    // and one more.
    void nextBlock() {
        static constexpr size_t kBlock = 1024;
        blocksUsed_ = in_.registerBlocksUsed;
        end_ = in_.registerEnd;
        auto& blocks = in_.registerBlocks;
        const size_t i = in_.registerBlocksUsed;
        if (i == blocks.size()) blocks.emplace_back();
        if (blocks[i].size <= n_) {
            const size_t size = std::max<size_t>(n_ + 1, kBlock);
            blocks[i] = {std::make_unique<Value[]>(size + 1), size};
        }
        in_.registerBlocksUsed = i + 1;
        in_.registerTop = blocks[i].values.get();
        in_.registerEnd = in_.registerTop + blocks[i].size;
    }

    Interp& in_;
    uint32_t n_;
    Value* own_;  // the frame's own registers, or null
    Value* top_;  // the stack's top before the run
    size_t blocksUsed_;  // and, when the run moved on to another block, the block in use and its end
    Value* end_;
    Value* data_;
};

// The slots of one run, made only as far as the program uses them.
template <class T>
class FrameArray {
public:
    // Room past the inline one that outlives the arrays that use it: a call's frame place keeps
    // it, so that the calls of a body of many slots take no block each.
    class Room {
    public:
        Room() = default;
        Room(const Room&) = delete;
        Room& operator=(const Room&) = delete;
        ~Room() { ::operator delete(data_, std::align_val_t(alignof(T))); }
        // Room for n items, grown to that when it is less (what it held is not kept).
        T* take(uint32_t n) {
            if (n > capacity_) {
                T* const grown = static_cast<T*>(::operator new(n * sizeof(T), std::align_val_t(alignof(T))));
                ::operator delete(data_, std::align_val_t(alignof(T)));
                data_ = grown;
                capacity_ = n;
            }
            return data_;
        }

    private:
        T* data_ = nullptr;
        uint32_t capacity_ = 0;
    };
    // The loops run on copies of the bounds: a value's kind is a byte, whose stores the compiler
    // must assume could change the members.
    explicit FrameArray(uint32_t n) : FrameArray(n, kUnset) {
        for (T *p = data_, *end = data_ + n; p != end; ++p) new (p) T();
    }
    // Items the caller sets before anything reads them.
    enum Unset { kUnset };
    // Past the inline room, the items are taken at their type's alignment (a slot's is more than
    // a plain block's).
    FrameArray(uint32_t n, Unset)
        : n_(n), data_(n <= kInline ? inline_() : static_cast<T*>(::operator new(n * sizeof(T), std::align_val_t(alignof(T))))) {}
    // The same past the inline room in `room`'s, which the array does not own.
    FrameArray(uint32_t n, Unset, Room& room) : n_(n), data_(n <= kInline ? inline_() : room.take(n)), borrowed_(n > kInline) {}
    ~FrameArray() {
        T* const data = data_;
        const uint32_t n = n_;
        for (T *p = data, *end = data + n; p != end; ++p) p->~T();
        if (n > kInline && !borrowed_) ::operator delete(data, std::align_val_t(alignof(T)));
    }
    FrameArray(const FrameArray&) = delete;
    FrameArray& operator=(const FrameArray&) = delete;
    T& operator[](uint32_t i) noexcept { return data_[i]; }
    const T& operator[](uint32_t i) const noexcept { return data_[i]; }
    T* data() noexcept { return data_; }
    const T* data() const noexcept { return data_; }
    uint32_t size() const noexcept { return n_; }

    static constexpr uint32_t kInline = 16;

private:
    T* inline_() noexcept { return std::launder(reinterpret_cast<T*>(storage_)); }
    alignas(T) unsigned char storage_[kInline * sizeof(T)];
    uint32_t n_;
    T* data_;
    bool borrowed_ = false;
};

// A slot that knows its name is no local now.
LocalVar* const kNotLocal = reinterpret_cast<LocalVar*>(uintptr_t{1});
// A slot of a parameter of a call's frame that has no record yet: its value is the argument.
LocalVar* const kArgument = reinterpret_cast<LocalVar*>(uintptr_t{2});
// A slot of a local the frame declared that has no record yet: its value is in the name's register.
LocalVar* const kFrameVar = reinterpret_cast<LocalVar*>(uintptr_t{3});
// Whether a slot's local is a record: neither unknown (null) nor one of the marks above.
[[gnu::always_inline]] inline bool isRecord(const LocalVar* l) noexcept {
    return reinterpret_cast<uintptr_t>(l) > reinterpret_cast<uintptr_t>(kFrameVar);
}
// Whether a slot's value is held in a register, the frame's or its caller's.
[[gnu::always_inline]] inline bool inRegister(const LocalVar* l) noexcept { return l == kArgument || l == kFrameVar; }
// Whether a store to the local of a slot may be made where its value is: in a register, or in a
// record that is not final.
[[gnu::always_inline]] inline bool writableInPlace(const LocalVar* l) noexcept {
    return inRegister(l) || (isRecord(l) && !l->isConst);
}

// The slots of a frame of a program of N slots whose first K are the parameters, in order, of a
// function that captured nothing: the others are no locals.
template <uint32_t N, uint32_t K, bool Same>
void setLeadingSlots(MachineSlot* slots, const MachineSlot* from, Value* args, const ParamSlots&) {
    for (uint32_t j = 0; j < K; ++j) slots[j] = {args + j, kArgument, nullptr};
    for (uint32_t j = K; j < N; ++j) slots[j] = {nullptr, kNotLocal, Same ? from[j].global : nullptr};
}

// The slots of a frame of any other function's K parameters: the function's frame as it begins
// (its captured records, the other names no locals), the parameters' names holding their
// arguments; a program of more than kMax slots has N 0 (its slots counted as they are copied).
template <uint32_t N, uint32_t K, bool Same>
void setFrameSlots(MachineSlot* slots, const MachineSlot* from, Value* args, const ParamSlots& params) {
    const MachineSlot* const frame = params.frame.data();
    const uint32_t n = N ? N : static_cast<uint32_t>(params.frame.size());
    // (Copied as a block: a slot is plain data.)
    std::copy_n(frame, n, slots);
    if constexpr (Same)
        for (uint32_t j = 0; j < n; ++j)
            if (frame[j].local == kNotLocal) slots[j].global = from[j].global;
    // (A parameter named as a captured local hides it.)
    for (uint32_t i = 0; i < K; ++i)
        if (params.slots[i] != ParamSlots::kNoSlot) slots[params.slots[i]] = {args + i, kArgument, nullptr};
}

// Each way by [caller of the same program][slots][parameters] (setLeadingSlots null for more
// parameters than slots).
constexpr size_t kLeading = ParamSlots::kMax + 1;
using SlotsRow = std::array<ParamSlots::SetSlots, kLeading>;
template <bool Same, uint32_t N, uint32_t... K>
constexpr SlotsRow leadingRow(std::integer_sequence<uint32_t, K...>) {
    return {(K <= N ? &setLeadingSlots<N, (K <= N ? K : 0), Same> : nullptr)...};
}
template <bool Same, uint32_t N, uint32_t... K>
constexpr SlotsRow frameRow(std::integer_sequence<uint32_t, K...>) {
    return {&setFrameSlots<N, K, Same>...};
}
template <bool Same, uint32_t... N>
constexpr std::array<SlotsRow, kLeading> leadingTable(std::integer_sequence<uint32_t, N...>) {
    return {leadingRow<Same, N>(std::make_integer_sequence<uint32_t, kLeading>())...};
}
template <bool Same, uint32_t... N>
constexpr std::array<SlotsRow, kLeading> frameTable(std::integer_sequence<uint32_t, N...>) {
    return {frameRow<Same, N>(std::make_integer_sequence<uint32_t, kLeading>())...};
}
constexpr std::array<SlotsRow, kLeading> kLeadingSlots[2] = {
    leadingTable<false>(std::make_integer_sequence<uint32_t, kLeading>()),
    leadingTable<true>(std::make_integer_sequence<uint32_t, kLeading>())};
constexpr std::array<SlotsRow, kLeading> kFrameSlots[2] = {
    frameTable<false>(std::make_integer_sequence<uint32_t, kLeading>()),
    frameTable<true>(std::make_integer_sequence<uint32_t, kLeading>())};

// The Stop value a caught failure carries, or -1.
int stopIndex(const rt::Error& err) {
    const rt::EnumValue* s = err.value().asEnumValue();
    return s && s->enumInfo == Stop::info() ? s->index : -1;
}

// A failure as the machine's frames take it: an error a try catches (with the value it raised), a
// control-flow signal (thrown as itself, or inside an error), or any other exception, which passes
// every construct.
struct Failure {
    enum Kind : uint8_t { Error, Signal, Other };
    Kind kind = Other;
    bool bare = false;  // a signal thrown as itself
    Stop::Index stop = Stop::SBreak;
    Value value;
    std::exception_ptr thrown;  // as it was thrown, while it is thrown on unchanged

    static Failure of(std::exception_ptr e) {
        Failure f;
        f.thrown = e;
        try {
            std::rethrow_exception(e);
        } catch (const StopSignal& s) {
            f.kind = Signal;
            f.bare = true;
            f.stop = s.index;
        } catch (const rt::Error& err) {
            const int s = stopIndex(err);
            f.kind = s < 0 ? Error : Signal;
            if (s >= 0) f.stop = static_cast<Stop::Index>(s);
            else f.value = err.value();
        } catch (...) {
        }
        return f;
    }
    static Failure error(const Value& v) {
        Failure f;
        f.kind = Error;
        f.value = v;
        return f;
    }
    [[noreturn]] void rethrow() const {
        if (thrown) std::rethrow_exception(thrown);
        if (kind == Signal) throw StopSignal{stop};
        throw rt::Error(value);
    }
};

class Machine;
struct CallRunPlace;
CallRunPlace* nextPlace(Interp& in);

// A call of a script function that the machine runs without putting its locals in place: the
// parameters are the arguments, read and written in the caller's registers (which nothing else
// touches while the call runs), and the locals become what the call binds (the captured records
// and the parameters' records, made then from the arguments) only once something could see them,
// so that nothing observes a difference from InterpFunction::run. The body runs in the caller's
// run loop, one nesting level deeper; its end goes back to the caller's next step.
struct CallFrame {
    // (The function is the callee and the arguments are where the caller's Call step put them;
    // they are found from there rather than stored in each frame.)
    // `level` is the nesting level of the call's step; the body runs one level below it.
    CallFrame(Interp& in, const InterpFunction& callee, Machine& caller, size_t returnPc, Value* result, int level) {
        begin(in, callee, caller, returnPc, result, level);
    }
    // The call's bookkeeping, as the frame is made or used again for the next call (its callee
    // then released).
    [[gnu::always_inline]] void begin(Interp& in, const InterpFunction& callee, Machine& caller, size_t returnPc,
                                      Value* result, int level) {
        savedDepth = in.depth++;
        markBytes = logBytes(in);
        bound = false;
        entry = false;
        this->caller = &caller;
        this->returnPc = returnPc;
        this->result = result;
        std::construct_at(&this->callee, &callee);
        in.setEvalDepth(level + 1);
    }
    // Takes the records for the parameters and binds them to the arguments as they are now. The
    // frames above this one gave theirs back, so the stack's top is where this frame's begin.
    void bind(Interp& in) {
        const size_t count = this->count();
        Value* const args = this->args();
        base = in.frameVarsTop;
        if (in.frameVars.size() < base + count) in.frameVars.resize(base + count);
        // The records are reached from one pointer: a store of a value could, as far as the
        // compiler knows, change the vector's own pointers, which would then be loaded again. No
        // store here frees a value (the records are empty), so nothing can move the vector.
        rt::Ref<LocalVar>* const vars = in.frameVars.data() + base;
        for (size_t i = 0; i < count; ++i) {
            rt::Ref<LocalVar>& var = vars[i];
            if (!var) var = rt::make<LocalVar>();
            put(var->r, args[i]);
            var->isConst = false;
        }
        in.frameVarsTop = base + count;
        bound = true;
    }
    LocalVar* var(Interp& in, size_t i) const noexcept { return in.frameVars[base + i].get(); }
    // Gives the records back, emptied, and drops those held elsewhere now.
    void release(Interp& in) const noexcept {
        for (size_t i = 0, count = this->count(); i < count; ++i) {
            rt::Ref<LocalVar>& var = in.frameVars[base + i];
            if (var->refCount() != 1) var = nullptr;
            else put(var->r, Value());
        }
        in.frameVarsTop = base;
    }

    // The length of the declaration log in bytes (its size without the division by an entry's).
    static size_t logBytes(const Interp& in) noexcept {
        const Declared* const log = in.declared.data();
        return static_cast<size_t>(reinterpret_cast<const char*>(log + in.declared.size()) -
                                   reinterpret_cast<const char*>(log));
    }
    const InterpFunction& fn() const noexcept { return *callee; }
    size_t count() const noexcept { return fn().params().size(); }
    // The arguments, in the caller's registers.
    inline Value* args() const noexcept;
    bool installed() const noexcept { return saved.has_value(); }

    bool bound;                   // the parameters have their records
    bool entry;                   // counted as a call from outside while it runs (Interp::beginNestedEntry)
    size_t base;                  // the first of the records in Interp::frameVars, set as they are bound
    int32_t savedDepth;
    // The declaration log as the body began, in bytes, past the entries the callers held then
    // (which count once they are put there, Machine::putDeclarationsInPlace).
    size_t markBytes;
    Machine* caller;
    size_t returnPc;              // the caller's step after the call
    Value* result;                // the caller's register for the result
    rt::Ref<const InterpFunction> callee;  // held while its body runs
    std::optional<Locals> saved;  // the locals that were in place, once the frame's are bound
};

class Machine final : public Interp::LocalsHolder {
    using Slot = MachineSlot;
    friend struct CallFrame;

public:
    Machine(Interp& in, const MachineProgram& p, uint64_t checkedOperators)
        : in_(in), p_(p), root_(p.root), depthBase_(in.evalDepth()), regs_(in, p.registers), slots_(p.slots),
          verified_(checkedOperators & ~kNothingPending), at_(0), mark_(in.declared.size() + in.heldDeclarations), frame_(nullptr),
          framesBase_(nextPlace(in)) {
        regs_.take();
        holdLocals(static_cast<uint32_t>(in.locals.size()));
    }
    // The run of a call's body on a frame, called by `caller`, in the frame's own registers when
    // the program has no more than `ownCount` of them.
    [[gnu::always_inline]] Machine(Interp& in, const MachineProgram& p, CallFrame& frame, const InterpFunction& fn,
                                   Value* args, const Machine& caller, int level, Value* own, uint32_t ownCount,
                                   FrameArray<Slot>::Room& slotRoom)
        : in_(in), p_(p), root_(p.root), regs_(in, p.registers, p.registers <= ownCount ? own : nullptr),
          slots_(p.slots, FrameArray<Slot>::kUnset, slotRoom), frame_(&frame) {
        begin(fn, args, caller, level);
    }
    // The run of a call's body on a frame as it begins: the frame is new or was left by a call of
    // the same body.
    [[gnu::always_inline]] void begin(const InterpFunction& fn, Value* args, const Machine& caller, int level) {
        depthBase_ = level;
        verified_ = caller.verified_;
        quiet_ = true;
        calleeKnown_ = calleeBefore_ = nullptr;
        // The slots are set by the way found for the function's layout.
        const ParamSlots& params = paramSlots(fn);
        params.setSlots[&caller.p_ == &p_](slots_.data(), caller.slots_.data(), args, params);
        regs_.take();
        holdLocals(0);
    }
    // The end of the run of a call's body on a frame, which stays for the next call of the body
    // (a frame's run is never destroyed, and its slots lie in the frame or in its place's room):
    // its program's serial number, by which that call knows it may run on it. (The call's end
    // sets the nesting level back to its Call's.)
    [[gnu::always_inline]] uint64_t end() {
        regs_.giveBack();
        return p_.serial;
    }
    ~Machine() {
        regs_.giveBack();
        in_.setEvalDepth(depthBase_);
    }
    Machine(const Machine&) = delete;
    Machine& operator=(const Machine&) = delete;

    [[gnu::always_inline]] Value run();
    bool quiet() const noexcept { return quiet_; }
    uint64_t verified() const noexcept { return verified_; }
    // The end of a call run on a frame: as it returns, and as a failure leaves it.
    [[gnu::always_inline]] void leave();
    void leaveOnFailure();
    [[gnu::always_inline]] void endDeclarations();

private:
    // Runs from step `pc` of the innermost frame of this run (this run's own, or a call's run on
    // top of it) until this run returns.
    Value runFrom(size_t pc);
    // The innermost frame of this run.
    Machine* top() noexcept;
    // The run of `fn`'s body on a new frame above this one, which goes on at `returnPc` and takes
    // the result in register `dst` when the call ends.
    [[gnu::always_inline]] Machine& pushCall(const InterpFunction& fn, const MachineProgram& q,
                                             std::span<const Value> args, size_t returnPc, uint32_t dst, int level);
    // The caller's register for the result of the call run by `m`.
    static Value& resultPlace(const Machine& m) noexcept { return *m.frame_->result; }
    // The end of the call run by `m`, whose result is in its place: the caller goes on from the
    // returned step.
    [[gnu::always_inline]] size_t endCall(Machine*& m);
    // Takes away the frame of the call run by `m` after a failure left it.
    void dropCall(Machine*& m);
    // After a failure left the run loop: each frame it passes through handles it as a run and a
    // call's boundary would, innermost first. Returns the step to go on from, or throws it on.
    size_t resume();
    size_t unwind(Failure& failure);
    // A failure raised by this frame's step at `at_`: the try around the step catches an error,
    // the loop around it takes a break or continue (each try between setting inTry back as it is
    // left); the step to go on from, else none (the failure leaves the frame).
    std::optional<size_t> handle(Failure& failure);
    // The innermost loop and try of the body around instruction `at`, or null.
    const MachineLoop* loopAround(size_t at) const;
    const MachineTry* tryAround(size_t at) const;
    // Whether some frame of this run from the innermost to this one has a try around its step.
    bool caughtInRun() noexcept;

    // Before a step runs code of the script or the host that returns to it (a member's setter or
    // getter, a method or function of the host, a function of the script or of another interpreter,
    // a conversion, an iterator's steps, a node walked), which may change the locals and the
    // operator table: what the run found of them stays unless the call changed them
    // (Interp::changes), which calledOut checks as the call returns. A failure caught in the frame
    // compares them the same way (handle).
    [[nodiscard]] Interp::Changes callOutKeeping() {
        verified_ &= ~kNothingPending;
        if (quiet_) [[unlikely]] leaveQuiet();
        calleeKnown_ = calleeBefore_ = nullptr;
        return in_.changes();
    }
    // Before a comparison of values that are not both numbers: the frame counts as having called
    // out, as the general step of such values does (which a failure caught later relies on to keep
    // what its callers found).
    [[gnu::always_inline]] void comparingOtherThanNumbers(const Value& a, const Value& b) {
        if (quiet_ && !(a.isNumber() && b.isNumber())) leaveQuiet();
    }
    [[gnu::noinline]] void leaveQuiet() {
        outsideFrom_ = in_.changes();
        quiet_ = false;
    }
    void calledOut(const Interp::Changes& before) {
        if (!in_.changes().same(before)) [[unlikely]] changedOutside(before);
    }
    // After code other than the frame's steps changed the tables or the locals: the operators are
    // checked again (unless only watched maps other than the operator table were written, such
    // as the globals), the globals found again, and locals changed in place (what changed them
    // had them put there first, lostLocals) are found there from then on.
    [[gnu::noinline]] void changedOutside(const Interp::Changes& before) {
        if (in_.changes().operatorsSince(before)) {
            verified_ = 0;
            passChecksWhileOwn();
        }
        if (std::exchange(localsLost_, false)) {
            general_ = true;
            forgetLocals();
        } else if (general_ && in_.changes().own != before.own) {
            forgetLocals();
        } else {
            forgetGlobals();
        }
    }
    void lostLocals() override { localsLost_ = true; }
    // The operators of the program's checks looked at (where the table may have changed: as the
    // code begins, goes on after a call, or catches a failure), and the code to run from then on:
    // the one that passes over the checks while they all hold their own entries.
    [[gnu::always_inline]] const MachineInstr* recheck() {
        if ((verified_ & p_.checkedOps) == p_.checkedOps) [[likely]] return p_.passing.data();
        return operatorsOwn(p_.checkedOps) ? p_.passing.data() : p_.code.data();
    }
    // After code the step ran changed the tables: the operators looked at again, and the run loop,
    // when it runs this frame, goes on in the code that passes over the checks while they hold and
    // in the one that checks them otherwise. So the form a frame runs tells whether they hold
    // until the tables change again, which a caller going on after a call that ran only machine
    // steps relies on.
    void passChecksWhileOwn() {
        Machine* base = this;
        while (base->frame_) base = base->frame_->caller;
        const MachineInstr* const form = operatorsOwn(p_.checkedOps) ? p_.passing.data() : p_.code.data();
        if (base->runningCode_ && base->top() == this) *base->runningCode_ = form;
    }
    // After a failure: what changed before it is not known, so a caller finds its tables and
    // globals again.
    void forgetCallees() {
        if (quiet_) outsideFrom_ = kChangesUnknown;
        quiet_ = false;
        calleeKnown_ = calleeBefore_ = nullptr;
        forgetGlobals();
    }
    static constexpr Interp::Changes kChangesUnknown{UINT64_MAX, UINT64_MAX, UINT64_MAX};
    void forgetLocals() {
        for (uint32_t i = 0; i < slots_.size(); ++i) slots_[i] = Slot{};
    }
    // Before the declaration log is taken back to `mark` with the locals in place: the names
    // declared past it are the only ones whose records change, so only their slots are forgotten.
    void forgetDeclaredSince(size_t mark) {
        for (size_t i = mark; i < in_.declared.size(); ++i)
            for (uint32_t j = 0; j < slots_.size(); ++j)
                if (p_.slotNames[j] == in_.declared[i].name) slots_[j] = Slot{};
    }
    void forgetGlobals() {
        for (uint32_t i = 0; i < slots_.size(); ++i) slots_[i].global = nullptr;
    }

    // --- The frame's locals
    // While the frame holds its locals (Interp::localsHolder), a name it declares lives in its
    // register (kFrameVar), a parameter in the caller's (kArgument), a captured name in the
    // function's record, and the interpreter's locals are put in place from the slots only once
    // something asks for them (putLocalsInPlace), which gives each of them a record. Once code other
    // than the frame's steps changed the locals, they are in place from then on (general_) and
    // the frame finds and declares them there, as the walk does.
    void holdLocals(uint32_t baseCount) {
        heldBefore_ = std::exchange(in_.localsHolder, this);
        general_ = false;
        localsLost_ = false;
        baseCount_ = baseCount;
        appeared_ = 0;
        heldCount_ = 0;
    }
    void putLocalsInPlace() override;
    // Completes `l`, the locals the frame's began with, to those the walk would have in place now.
    void completeLocals(Locals& l);
    // The locals a function made now captures, found without putting them in place; `onlyBase`:
    // they are those the frame began with (it added no name).
    Locals capturedLocals(bool& onlyBase);
    // The same of a function of `f` that captures only some names (`c`): the entries of those among
    // the locals the walk would have in place, in their order; `onlyBase`: of those the frame
    // began with.
    Locals capturedNamed(bool& onlyBase, const MachineFunction& f, const InterpFunction::Captures& c);
    // The same on a call's frame when none of the names the frame began with is captured: the
    // captured names the frame added, in the order it added them, each given to `keep`; false,
    // giving none, past a few of them.
    template <class Keep>
    bool capturedAdded(bool& onlyBase, const MachineFunction::CaptureSlots& slots, Keep&& keep);
    // Whether the name of slot `j` may be among them: while a call's frame holds its locals, only
    // if it is among those the frame began with or added.
    bool mayCaptureName(uint32_t j) {
        if (!frame_ || frame_->installed()) return true;
        return slots_[j].order || frameBase().inBase[j];
    }
    // The same, and the frame finds and declares its locals there from then on.
    void putLocalsInPlaceForGood() {
        if (!general_) putLocalsInPlace();
        if (in_.localsHolder == this) in_.localsHolder = nullptr;
        general_ = true;
        forgetLocals();
    }
    // As the frame's run ends, however it ends: the locals stay in place (unless a deeper frame's
    // locals were left there), as the walk leaves them for whatever reads them next, which counts
    // as a change of them for the code around the run; a declaration the body left (a statement
    // that is no block) leaves its entry in the log.
    void endRunHolding() {
        logAnyUnlogged();
        if (heldCount_) putDeclarationsInPlace();
        if (in_.localsHolder == this) in_.localsChanged();
    }
    // The slot of a name, or kNoSlot.
    uint32_t slotNamed(rt::Name n) const {
        for (uint32_t j = 0; j < p_.slots; ++j)
            if (p_.slotNames[j] == n) return j;
        return Declared::kNoSlot;
    }
    // A local held in the frame's register moves into a record, which the register then holds.
    LocalVar* box(uint32_t j) {
        Slot& slot = slots_[j];
        Value& place = regs_[p_.storage[j]];
        rt::Ref<LocalVar> var = in_.newVar(std::move(place), false);
        LocalVar* raw = var.get();
        place = Value(std::move(var));
        slot.value = &raw->r;
        slot.local = raw;
        return raw;
    }
    // The record slot `j` stands for (made for a value held in a register), or null when it is
    // no local (or not known).
    LocalVar* bindingRecord(uint32_t j) {
        LocalVar* l = slots_[j].local;
        if (isRecord(l)) return l;
        if (l == kFrameVar) return box(j);
        if (l == kArgument) {
            bindParams();
            return slots_[j].local;
        }
        return nullptr;
    }
    // The same, a record's own slot read first.
    [[gnu::always_inline]] LocalVar* recordOf(uint32_t j) {
        LocalVar* l = slots_[j].local;
        return isRecord(l) ? l : bindingRecord(j);
    }
    // The record a name stands for now, or null when it is no local; a value held in a register
    // gets its record.
    [[gnu::always_inline]] LocalVar* local(const MachineName& s) {
        LocalVar* slot = slots_[s.slot].local;
        if (isRecord(slot)) return slot;
        if (inRegister(slot)) return bindingRecord(s.slot);
        return slot ? nullptr : findLocal(s);
    }
    // The value a name stands for when it is a local (a record's or a register's), or null.
    [[gnu::always_inline]] Value* localValue(const MachineName& s) {
        if (Value* v = slots_[s.slot].value) return v;
        LocalVar* l = local(s);
        return l ? &l->r : nullptr;
    }
    LocalVar* findLocal(const MachineName& s) {
        LocalVar* l = frame_ && !frame_->installed() ? frameLocal(s) : in_.findLocal(s.name, s.cache.local);
        Slot& slot = slots_[s.slot];
        slot.local = l ? l : kNotLocal;
        slot.value = l ? &l->r : nullptr;
        return l;
    }
    // A name among the locals the call binds while they are not in place.
    LocalVar* frameLocal(const MachineName& s) {
        const auto& params = frame_->fn().params();
        for (size_t i = 0; i < params.size(); ++i)
            if (params[i].name == s.name) {
                bindParams();
                return frame_->var(in_, i);
            }
        return Interp::findLocalIn(frame_->fn().captured(), s.name, s.cache.local);
    }
    // A call's parameters get their records, bound to the arguments as they are now.
    void bindParams() {
        if (frame_->bound) return;
        frame_->bind(in_);
        knowParamRecords();
    }
    // A local the frame declares: its value in the name's register (a final one in a record).
    // (A value read where it is, the register itself or where a local's record holds it, is copied.)
    template <class V>
    [[gnu::always_inline]] void declare(uint32_t j, V&& value, bool isConst) {
        if (isConst) [[unlikely]] return declareFinal(j, Value(std::forward<V>(value)));
        Value& place = regs_[p_.storage[j]];
        put(place, std::forward<V>(value));
        declaredIn(j, place);
    }
    // The same, its value already in the name's register `place`.
    [[gnu::always_inline]] void declaredIn(uint32_t j, Value& place) {
        Slot& slot = slots_[j];
        slot.value = &place;
        slot.local = kFrameVar;
        appeared(j);
    }
    [[gnu::noinline]] void declareFinal(uint32_t j, Value&& value) {
        Slot& slot = slots_[j];
        rt::Ref<LocalVar> var = in_.newVar(std::move(value), true);
        slot.value = &var->r;
        slot.local = var.get();
        regs_[p_.storage[j]] = Value(std::move(var));
        appeared(j);
    }
    // A name the frame adds to its locals keeps its place among them from its first declaration;
    // the first few names' slots are listed by that place.
    void appeared(uint32_t j) {
        Slot& slot = slots_[j];
        if (slot.order) return;
        slot.order = ++appeared_;
        if (appeared_ <= kListedAppearances) appearedSlots_[appeared_ - 1] = j;
    }
    // The declaration log taken back to `mark`: each name gets back what it stood for before it was
    // declared, as the walk's restore gives it back. An entry of a name the body never declares
    // (what a failure raised deeper left) puts the locals in place, and the rest goes the walk's way.
    void restoreLocals(size_t mark) {
        while (in_.declared.size() > mark) {
            if (general_) {
                forgetDeclaredSince(mark);
                in_.restore(mark);
                return;
            }
            Declared& d = in_.declared.back();
            uint32_t j = d.slot < p_.slots && p_.slotNames[d.slot] == d.name ? d.slot : slotNamed(d.name);
            if (j == Declared::kNoSlot || p_.storage[j] == MachineProgram::kNoStorage) {
                putLocalsInPlaceForGood();
                continue;
            }
            Slot& slot = slots_[j];
            Value& place = regs_[p_.storage[j]];
            if (LocalVar* old = d.old.get()) {
                slot.value = &old->r;
                slot.local = old;
                place = Value(d.old);
            } else {
                slot.value = nullptr;
                slot.local = kNotLocal;
                place = Value();
            }
            appeared(j);
            in_.declared.pop_back();
        }
    }
    // The log entry of declaring the name, before it stands for its new local. A name that hides no
    // local, while the frame holds its locals, has the entry held in its slot (its record would be
    // null); any other entry goes to the log, above the held ones put there first.
    [[gnu::always_inline]] void logDeclaration(const MachineName& s) {
        Slot& slot = slots_[s.slot];
        LocalVar* old = slot.local == kNotLocal ? nullptr : local(s);
        if (!old && !general_ && !slot.held) [[likely]] {
            slot.held = ++in_.heldDeclarations;
            ++heldCount_;
            return;
        }
        logDeclarationInPlace(s, old);
    }
    [[gnu::noinline]] void logDeclarationInPlace(const MachineName& s, LocalVar* old) {
        rt::Ref<LocalVar> kept(old);
        if (in_.heldDeclarations) putDeclarationsInPlace();
        in_.declared.push_back({s.name, std::move(kept), s.slot});
    }
    // The declaration log's length, the entries the frames hold counted.
    [[gnu::always_inline]] size_t logLength() const noexcept { return in_.declared.size() + in_.heldDeclarations; }
    // A scope's mark: the log's length as it begins, in register `dst`.
    [[gnu::always_inline]] void markScope(uint32_t dst) { put(regs_[dst], static_cast<int32_t>(logLength())); }
    // The same for the scope that step `ins` begins, whose declarations then go unlogged if they
    // may, and its mark with them.
    [[gnu::always_inline]] void beginScope(const MachineInstr& ins) {
        if ((ins.flag & kVarUnlogged) && beginUnlogged(p_.scopes[ins.count], ins.dst)) return;
        markScope(ins.dst);
    }

    // --- Declarations with no log work
    // A block that declares only in its own statements, each name once, with no other scope, no
    // call of a script function (which would run on a frame above this one) and no return inside
    // (kVarUnlogged), declares with no log entry when, as it begins, none of its names is a local
    // and the frame holds its locals: each entry would then be a held one (logDeclaration), and
    // which of them exist is known from how many of its declarations have run. So only that count
    // is kept, and the block's mark and the entries are made from it (logUnlogged) before anything
    // could take a mark or read the log: the log or the locals put in place (which whatever reads
    // or adds to them from outside the frame's steps has done first), a failure, a break or
    // continue leaving the block, and the run's end. Until then the log's length is as the block
    // began, so its mark is that length then. The block's end undoes its declarations from their
    // slots alone.
    bool beginUnlogged(const std::vector<uint32_t>& scope, uint32_t mark) {
        if (unlogged_ == &scope) return true;  // opened by its loop's step (reopenUnlogged)
        if (general_) return false;
        for (uint32_t j : scope)
            if (slots_[j].local != kNotLocal || slots_[j].held) return false;
        unlogged_ = &scope;
        unloggedCount_ = 0;
        unloggedMark_ = mark;
        return true;
    }
    // A loop's body block whose end (`end`) went unlogged, opened again as the next pass begins,
    // where it begins at `body`: the run goes on past its first step when that is its mark or its
    // first declaration's log entry, which the opening makes. The block's end left each of its
    // names standing for no local and none of them held; only binding the loop's variable ran
    // since, unless `ranCode` (an iterator's), which may have changed them.
    template <bool ranCode>
    [[gnu::always_inline]] uint32_t reopenUnlogged(const MachineInstr& end, const MachineInstr* code, uint32_t body) {
        if (ranCode || general_) {
            if (!beginUnlogged(p_.scopes[end.count], end.a.index)) return body;
        } else {
            unlogged_ = &p_.scopes[end.count];
            unloggedCount_ = 0;
            unloggedMark_ = end.a.index;
        }
        return opened(code, body);
    }
    // The same for a block whose end left its names standing (kScopeLeavesNames): it is still the
    // one that goes unlogged, with the same mark, and none of its names is declared yet.
    [[gnu::always_inline]] uint32_t reopenLeavingNames(const MachineInstr* code, uint32_t body) {
        namesLeft_ = true;
        unloggedDeclared_ = 0;
        unloggedCount_ = 0;
        return opened(code, body);
    }
    // Where a pass of a block opened by its loop's step goes on: past the block's first step when
    // the opening made it. A first declaration that its log entry's step makes whole
    // (declaresIntOf) is left to that step, which counts the entry as the opening would.
    [[gnu::always_inline]] uint32_t opened(const MachineInstr* code, uint32_t body) {
        const MachineInstr& first = code[body];
        if (first.op == MachineOp::Mark) return first.follow;
        if (first.op != MachineOp::VarPush || first.run != stepCode_[static_cast<size_t>(MachineOp::VarPush)]) return body;
        enter(first);
        unloggedCount_ = 1;
        return first.follow;
    }
    // The log entry of a declaration of step `ins`: counted only, while its block goes unlogged.
    [[gnu::always_inline]] void logDeclaration(const MachineName& s, const MachineInstr& ins) {
        if ((ins.flag & kVarUnlogged) && unlogged_) [[likely]] {
            ++unloggedCount_;
            return;
        }
        logDeclaration(s);
    }
    [[gnu::always_inline]] void logAnyUnlogged() {
        if (unlogged_) [[unlikely]] logUnlogged();
    }
    // The held entries of the block's declarations made so far, as logDeclaration makes them.
    [[gnu::noinline]] void logUnlogged() {
        const std::vector<uint32_t>& scope = *std::exchange(unlogged_, nullptr);
        if (namesLeft_) settleNamesLeft(scope);
        markScope(unloggedMark_);
        for (uint32_t i = 0; i < unloggedCount_; ++i) {
            slots_[scope[i]].held = ++in_.heldDeclarations;
            ++heldCount_;
        }
    }
    // The end of a block whose declarations went unlogged: each name stands for no local again,
    // as dropHeldEntry leaves it.
    [[gnu::always_inline]] void endUnlogged() {
        for (uint32_t j : *unlogged_) {
            Slot& slot = slots_[j];
            slot.value = nullptr;
            slot.local = kNotLocal;
            put(regs_[p_.storage[j]], Value());
        }
        unlogged_ = nullptr;
        namesLeft_ = false;
    }
    // The names of the block (`scope`) that its pass has not declared yet, left standing for the
    // last pass's registers, stand for no local, as the block's end would have left them. (Their
    // registers keep what they hold: an initialiser running now may be making its value there.)
    void settleNamesLeft(const std::vector<uint32_t>& scope) {
        for (size_t k = unloggedDeclared_; k < scope.size(); ++k) {
            Slot& slot = slots_[scope[k]];
            slot.value = nullptr;
            slot.local = kNotLocal;
        }
        namesLeft_ = false;
    }
    // The declaration log taken back to length `mark`: the entries past it that this frame holds
    // (those of `scope`'s slots, else of any it declares), then those of the log itself.
    void restoreTo(size_t mark, const std::vector<uint32_t>& scope) {
        if (heldCount_) dropHeld(mark, scope);
        const size_t held = in_.heldDeclarations;
        const size_t kept = mark > held ? mark - held : 0;
        if (in_.declared.size() > kept) restoreLocals(kept);
    }
    // The same at a scope's end, its commonest case made inline: the entries past the mark are all
    // held by this frame (the log itself reaches no further than the mark), each of a slot of the scope.
    [[gnu::always_inline]] void restoreScopeTo(size_t mark, const std::vector<uint32_t>& scope) {
        const size_t base = in_.declared.size();
        if (base + in_.heldDeclarations <= mark) return;
        if (heldCount_ && base <= mark) [[likely]] {
            // (The entries past the mark are the last ones held: the search ends with the last.)
            const size_t limit = mark - base;
            size_t past = in_.heldDeclarations - limit;
            for (uint32_t j : scope)
                if (slots_[j].held > limit) {
                    dropHeldEntry(j);
                    if (--past == 0) [[unlikely]] return;
                }
            if (base + in_.heldDeclarations <= mark) [[likely]] return;
        }
        restoreTo(mark, scope);
    }
    void dropHeld(size_t mark, const std::vector<uint32_t>& scope) {
        // A held entry is at the log's length plus its place, less one.
        const size_t base = in_.declared.size();
        const size_t limit = mark > base ? mark - base : 0;
        for (uint32_t j : scope)
            if (slots_[j].held > limit) dropHeldEntry(j);
        if (heldCount_ && logLength() > mark)
            for (uint32_t j : p_.declaredSlots)
                if (slots_[j].held > limit) dropHeldEntry(j);
    }
    // A held entry undone: its name stands for no local again, as the log's restore leaves it
    // (which adds the name to the locals if it was not among them).
    [[gnu::always_inline]] void dropHeldEntry(uint32_t j) {
        Slot& slot = slots_[j];
        slot.value = nullptr;
        slot.local = kNotLocal;
        slot.held = 0;
        appeared(j);
        put(regs_[p_.storage[j]], Value());
        --heldCount_;
        --in_.heldDeclarations;
    }
    // This frame's held entries, into the log from position `base` on.
    void giveHeldEntries(size_t base) {
        for (uint32_t j : p_.declaredSlots)
            if (const uint32_t held = slots_[j].held) {
                in_.declared[base + held - 1] = {p_.slotNames[j], nullptr, j};
                slots_[j].held = 0;
            }
        heldCount_ = 0;
    }
    void putDeclarationsInPlace() override;
    void install();
    // Puts back the locals that were in place before the frame's (once the frame's are in place).
    void uninstall();
    // Once the frame's records are bound, the slots of the parameters' names hold them.
    void knowParamRecords() {
        const ParamSlots& params = paramSlots(frame_->fn());
        for (size_t i = 0; i < params.count; ++i)
            if (params.slots[i] != ParamSlots::kNoSlot && slots_[params.slots[i]].local == kArgument) {
                LocalVar* var = frame_->var(in_, i);
                slots_[params.slots[i]] = {&var->r, var, nullptr};
            }
    }
    // The slots of the parameters' names: those of the function the program last ran for, or of
    // another with the same names, else found again (with the way a frame sets them all).
    [[gnu::always_inline]] const ParamSlots& paramSlots(const InterpFunction& fn) {
        const ParamSlots& known = p_.paramSlots;
        return known.function == fn.id() ? known : findParamSlots(fn);
    }
    [[gnu::noinline]] const ParamSlots& findParamSlots(const InterpFunction& fn) {
        ParamSlots& known = p_.paramSlots;
        const auto& params = fn.params();
        const Locals& captured = fn.captured();
        known.function = fn.id();
        // A function of the literal of the last one, whose captured names are the same list
        // (InterpFunction::namesKey), differs only in its records.
        if (known.namesKey == fn.namesKey() && known.count == params.size()) {
            size_t i = 0;
            while (i < known.count && known.names[i] == params[i].name) ++i;
            if (i == known.count) {
                knowCapturedRecords(known, captured);
                return known;
            }
        }
        known.namesKey = fn.namesKey();
        // Another function of the same parameters (one made from the same literal in another pass
        // or call) differs in its captured records, and at most in the captured names past the end
        // of the shorter list: a frame adds the names it declares after those it began with.
        if (known.count == params.size() && !captured.empty() && !known.capturedNames.empty()) {
            size_t i = 0;
            while (i < known.count && known.names[i] == params[i].name) ++i;
            const size_t common = sharedNames(known.capturedNames, captured);
            if (i == known.count && (common == captured.size() || common == known.capturedNames.size())) {
                if (common != captured.size() || common != known.capturedNames.size()) knowCapturedNamesPast(known, captured, common);
                knowCapturedRecords(known, captured);
                return known;
            }
        }
        known.count = params.size();
        bool leading = known.count <= ParamSlots::kMax && p_.slots <= ParamSlots::kMax && captured.empty();
        for (size_t i = 0; i < known.count; ++i) {
            known.names[i] = params[i].name;
            known.slots[i] = ParamSlots::kNoSlot;
            for (uint32_t j = 0; j < p_.slots; ++j)
                if (p_.slotNames[j] == params[i].name) {
                    known.slots[i] = j;
                    break;
                }
            leading = leading && known.slots[i] == i;
        }
        known.capturedNames.clear();
        for (const LocalSlot& c : captured) known.capturedNames.push_back(c.name);
        // (A name found first among the captured, as a lookup finds it.)
        known.capturedSlots.clear();
        for (uint32_t j = 0; j < p_.slots; ++j)
            for (size_t i = 0; i < captured.size(); ++i)
                if (captured[i].name == p_.slotNames[j]) {
                    known.capturedSlots.push_back({j, static_cast<uint32_t>(i)});
                    break;
                }
        known.frame.assign(p_.slots, Slot{nullptr, kNotLocal, nullptr});
        knowCapturedRecords(known, captured);
        known.baseKnown = false;
        // (A program of more slots counts them as a frame copies them.)
        const uint32_t n = p_.slots <= ParamSlots::kMax ? p_.slots : 0;
        for (size_t same = 0; same < 2; ++same)
            known.setSlots[same] = leading ? kLeadingSlots[same][n][known.count] : kFrameSlots[same][n][known.count];
        return known;
    }
    // The frame as a call of the function with these captured records begins: the slots of the
    // captured names the body names hold their records (the other slots hold no local). (A
    // captured record left null by its block's end makes the name no local, as a lookup finds.)
    static void knowCapturedRecords(ParamSlots& known, const Locals& captured) {
        for (const auto& [j, i] : known.capturedSlots) {
            LocalVar* var = captured[i].var.get();
            known.frame[j] = var ? Slot{&var->r, var, nullptr} : Slot{nullptr, kNotLocal, nullptr};
        }
    }
    // The slots of the set-up of the function this frame runs, with those of the locals it began
    // with, which only what reads them finds (most frames never put their locals in place).
    const ParamSlots& frameBase() {
        const InterpFunction& fn = frame_->fn();
        ParamSlots& known = p_.paramSlots;
        if (known.function != fn.id()) findParamSlots(fn);
        if (!known.baseKnown) knowBaseSlots(known, fn.captured());
        return known;
    }
    // The slots of the locals a frame of the function begins with (InterpFunction::boundLocals).
    void knowBaseSlots(ParamSlots& known, const Locals& captured) const {
        known.baseKnown = true;
        known.baseSlots.clear();
        for (const LocalSlot& c : captured) known.baseSlots.push_back(slotNamed(c.name));
        for (size_t i = 0; i < known.count; ++i)
            if (std::none_of(captured.begin(), captured.end(), [&](const LocalSlot& c) { return c.name == known.names[i]; }))
                known.baseSlots.push_back(known.slots[i]);
        known.inBase.assign(p_.slots, 0);
        // (A slot the body neither declares nor binds as a parameter keeps the record it began
        // with while the frame holds its locals.)
        const auto bound = [&](uint32_t j) {
            return p_.storage[j] != MachineProgram::kNoStorage || std::find(known.slots, known.slots + known.count, j) != known.slots + known.count;
        };
        known.namedBase.clear();
        for (size_t i = 0; i < known.baseSlots.size(); ++i)
            if (const uint32_t j = known.baseSlots[i]; j != ParamSlots::kNoSlot) {
                known.inBase[j] = 1;
                if (bound(j)) known.namedBase.push_back({static_cast<uint32_t>(i), j});
            }
    }
    // How many of the first names of the two lists are the same.
    static size_t sharedNames(const std::vector<rt::Name>& names, const Locals& l) {
        const size_t n = std::min(names.size(), l.size());
        size_t i = 0;
        while (i < n && names[i] == l[i].name) ++i;
        return i;
    }
    // The captured names known up to `common`, and those of `captured` past it. (The names of a
    // list of locals are distinct, so a slot's name is captured once at most.)
    void knowCapturedNamesPast(ParamSlots& known, const Locals& captured, size_t common) const {
        std::erase_if(known.capturedSlots, [&](const std::pair<uint32_t, uint32_t>& c) {
            if (c.second < common) return false;
            known.frame[c.first] = Slot{nullptr, kNotLocal, nullptr};
            return true;
        });
        known.capturedNames.resize(common);
        for (size_t i = common; i < captured.size(); ++i) {
            known.capturedNames.push_back(captured[i].name);
            if (const uint32_t j = slotNamed(captured[i].name); j != Declared::kNoSlot)
                known.capturedSlots.push_back({j, static_cast<uint32_t>(i)});
        }
        known.baseKnown = false;
    }
    // A call of a script function whose body has a current program the machine can run on a
    // frame, or null.
    // (`level` is the nesting level of the call's step.)
    [[gnu::always_inline]] const MachineProgram* directProgram(const InterpFunction& fn, size_t argCount,
                                                               int level) const {
        if (!fn.bindsDirectly(argCount)) return nullptr;
        const MachineProgram* q = fn.body()->machine.get();
        // (A program known to match its tree is taken as it is; any other is looked at out of line.
        // The one known before the last, of a body called in turn with another, is known too, and
        // the last is known before it then.)
        if (!q || !((q == &p_ && quiet_) || q == calleeKnown_)) [[unlikely]] {
            if (!q || q != calleeBefore_) q = currentProgram(fn.body());
            calleeBefore_ = calleeKnown_;
        }
        // Near the nesting limit the ordinary call decides, as it leaves such a body to the resolved form.
        // (maxDepth is never negative, so this also keeps the call itself below the limit.)
        return level > q->frameDepthLimit ? nullptr : q;
    }
    // The function of this script that `f` is, when it can run on a frame called with no
    // arguments at `level`, and its program; else null.
    [[gnu::always_inline]] const MachineProgram* frameProgramOf(const Value& f, int level, InterpFunction*& fn) const {
        rt::Object* const object = f.rawObject();
        if (f.kind() != rt::ValueKind::Function || typeid(*object) != typeid(InterpFunction)) return nullptr;
        fn = static_cast<InterpFunction*>(object);
        return fn->madeBy(in_) ? directProgram(*fn, 0, level) : nullptr;
    }
    // The program of `body` as it is now, made again when its tree changed, its steps given their
    // code. (A call runs a program found otherwise only once this frame or an earlier call ran it.)
    [[gnu::noinline]] static const MachineProgram* currentProgram(const Expr* body) {
        const MachineProgram* q = body->machine.get();
        if (!q || !q->current() || q->gaveWay()) q = &recompiledMachine(body);
        link(*q);
        return q;
    }
    // The run loop's code for each MachineOp, in their order (set as the loop begins, before it
    // runs any step), and a program's steps given theirs before the loop first runs them: as the
    // loop begins with the program, or as a call finds it.
    static inline const void* const* stepCode_ = nullptr;
    static void link(const MachineProgram& p) {
        if (p.linked) return;
        for (const MachineSteps* form : {&p.code, &p.passing})
            for (const MachineInstr& ins : *form) ins.run = stepCode_[codeOf(p, *form, ins)];
        p.linked = true;
    }
    // Past the code of each MachineOp, the forms of a step that read its operand as its kind says,
    // without looking at the kind as the step runs: a Move from a register, of a constant, of a
    // name (read where its slot holds it, else as Move reads it), a GetField of a name's value;
    // and the forms of a declaration's log entry whose local's value one step of two Ints makes
    // (see declaresIntOf).
    enum OperandForm : size_t {
        kMoveRegister = static_cast<size_t>(MachineOp::BinaryRegConst) + 1,
        kMoveConstant,
        kMoveName,
        kGetFieldOfName,
        kDeclareIntConst,
        kDeclareIntRegConst,
        kDeclareIntRegs,
        kStepForms
    };
    static size_t codeOf(const MachineProgram& p, const MachineSteps& form, const MachineInstr& ins) {
        const bool ofName = ins.a.kind == MachineArg::Name;
        switch (ins.op) {
            case MachineOp::Move:
                if (ins.a.kind == MachineArg::Reg) return kMoveRegister;
                if (ins.a.kind == MachineArg::Const) return kMoveConstant;
                return ofName ? kMoveName : static_cast<size_t>(ins.op);
            case MachineOp::GetField: return ofName ? kGetFieldOfName : static_cast<size_t>(ins.op);
            case MachineOp::VarPush: return declaresIntOf(p, form, ins);
            default: return static_cast<size_t>(ins.op);
        }
    }
    // A declaration `var x = a op b` of a body's steps as they go on: the log entry (VarPush),
    // a step of two Ints into x's register with nothing else to do (BinaryConst, BinaryRegConst,
    // BinaryRegs), and x declared in that register (VarSet in place). Such a log entry's step
    // makes the three at once where they would run no code (Machine::declareInt), else it is the
    // log entry's step alone. The node current after the three is the last of the two that has
    // one, whose place the log entry's hint keeps.
    static size_t declaresIntOf(const MachineProgram& p, const MachineSteps& form, const MachineInstr& push) {
        const size_t alone = static_cast<size_t>(MachineOp::VarPush);
        if (((push.flag & kVarMark) && !(push.flag & kVarUnlogged)) || push.follow >= form.size()) return alone;
        const MachineInstr& op = form[push.follow];
        if (op.flag != 0 || op.follow >= form.size()) return alone;
        const MachineInstr& set = form[op.follow];
        if (set.op != MachineOp::VarSet || (set.flag & ~(kVarInPlace | kVarUnlogged)) != 0 || !(set.flag & kVarInPlace) ||
            set.a.index != op.dst || p.names[set.name].slot != p.names[push.name].slot || !(set.at.node || op.at.node))
            return alone;
        size_t code = alone;
        switch (op.op) {
            case MachineOp::BinaryConst: code = kDeclareIntConst; break;
            case MachineOp::BinaryRegConst: code = kDeclareIntRegConst; break;
            case MachineOp::BinaryRegs: code = kDeclareIntRegs; break;
            default: return alone;
        }
        push.hint = set.at.node ? op.follow : push.follow;
        return code;
    }
    // After a record was stored under a name (with the locals in place).
    void recordIs(const MachineName& s, LocalVar* var) {
        slots_[s.slot].local = var;
        slots_[s.slot].value = &var->r;
    }

    [[gnu::always_inline]] const Value& read(const MachineArg& a, Value& scratch) {
        if (const Value* v = inPlace(a)) return *v;
        return readNonLocal(p_.names[a.index], scratch);
    }
    // Where an operand's value is without a lookup (a register, a constant, a local's value), or
    // null for a name only a lookup finds.
    [[gnu::always_inline]] const Value* inPlace(const MachineArg& a) {
        switch (a.kind) {
            case MachineArg::Reg: return &regs_[a.index];
            case MachineArg::Const: return &p_.constants[a.index];
            default: return slots_[a.slot].value;
        }
    }
    // The member `Step` of `ins` on the value of its operand a (of a and b), read where it is; a
    // name that only a lookup finds is read into a value of the path out of line, so that a step
    // makes and lets go of no scratch value on every pass. Whatever a lookup runs comes before the
    // step, as with read.
    template <auto Step>
    [[gnu::always_inline]] auto withOperand(const MachineInstr& ins) {
        if (const Value* a = inPlace(ins.a)) [[likely]] return (this->*Step)(ins, *a);
        return withLookedUp<Step>(ins);
    }
    template <auto Step>
    [[gnu::noinline]] auto withLookedUp(const MachineInstr& ins) {
        Value scratch;
        return (this->*Step)(ins, read(ins.a, scratch));
    }
    template <auto Step>
    [[gnu::always_inline]] auto withOperands(const MachineInstr& ins) {
        const Value* a = inPlace(ins.a);
        const Value* b = a ? inPlace(ins.b) : nullptr;
        if (b) [[likely]] return (this->*Step)(ins, *a, *b);
        return withBothLookedUp<Step>(ins);
    }
    template <auto Step>
    [[gnu::noinline]] auto withBothLookedUp(const MachineInstr& ins) {
        Value sa, sb;
        const Value& a = read(ins.a, sa);
        return (this->*Step)(ins, a, read(ins.b, sb));
    }
    // An operand of Binary or SetField; a field operand is copied: what the step does next may
    // change or free the record.
    [[gnu::always_inline]] const Value& readOperand(const MachineArg& a, Value& scratch) {
        return a.kind == MachineArg::Field ? readField(a, scratch) : read(a, scratch);
    }
    [[gnu::always_inline]] Value copyOperand(const MachineArg& a) {
        Value scratch;
        const Value& v = readOperand(a, scratch);
        return &v == &scratch ? std::move(scratch) : v;
    }
    // A field operand: a record's field a name's slot holds is copied from where it is.
    [[gnu::always_inline]] const Value& readField(const MachineArg& a, Value& scratch) {
        const MachineName& s = p_.names[a.index];
        if (const Value* o = slots_[a.slot].value)
            if (rt::Record* r = rt::recordOf(*o)) {
                if (const Value* f = r->field(s.name, s.field)) put(scratch, rt::reached(*f));
                return scratch;
            }
        return readFieldOfAny(a, scratch);
    }
    // The same of a name found by a lookup or holding anything else, as GetField reads it.
    [[gnu::noinline]] const Value& readFieldOfAny(const MachineArg& a, Value& scratch) {
        const MachineName& s = p_.names[a.index];
        const MachineName& os = p_.names[s.slot];
        Value so;
        const Value& o = readName(os, so);
        if (rt::Record* r = rt::recordOf(o)) {
            if (const Value* f = r->field(s.name, s.field)) put(scratch, rt::reached(*f));
            return scratch;
        }
        in_.enterHeld(os.node, root_);
        in_.setEvalDepth(depthBase_ + a.depth);
        readMember(o, s, scratch);
        return scratch;
    }
    [[gnu::always_inline]] const Value& readName(const MachineName& s, Value& scratch) {
        if (const Value* v = slots_[s.slot].value) return *v;
        return readNonLocal(s, scratch);
    }
    const Value& readNonLocal(const MachineName& s, Value& scratch) {
        if (const Value* v = knownNonLocal(s)) return *v;
        in_.syncLocals();
        in_.enterHeld(s.node, root_);
        scratch = in_.resolve(s.name);
        return scratch;
    }
    // The value of an operand that is found without a lookup that could run code (a register, a
    // constant, a local, a global variable), or null.
    [[gnu::always_inline]] const Value* known(const MachineArg& a) {
        switch (a.kind) {
            case MachineArg::Reg: return &regs_[a.index];
            case MachineArg::Const: return &p_.constants[a.index];
            default: {
                if (const Value* v = slots_[a.slot].value) return v;
                return knownNonLocal(p_.names[a.index]);
            }
        }
    }
    // The same of an operand of Binary: a field operand is known in place when a record's field
    // holds no object (a conversion of an object may change the record; a step that converts
    // copies its operands first).
    [[gnu::always_inline]] const Value* knownOperand(const MachineArg& a) {
        if (a.kind != MachineArg::Field) return known(a);
        const MachineName& s = p_.names[a.index];
        const Value* o = slots_[a.slot].value;
        if (!o) [[unlikely]] o = knownNonLocal(p_.names[s.slot]);
        rt::Record* r = o ? rt::recordOf(*o) : nullptr;
        const Value* f = r ? r->field(s.name, s.field) : nullptr;
        return f && !f->isHeap() ? f : nullptr;
    }
    const Value* knownNonLocal(const MachineName& s) {
        if (const Value* v = localValue(s)) return v;
        if (const Value* g = slots_[s.slot].global) return g;
        if (const Value* g = globalPlace(s)) return slots_[s.slot].global = g;
        return nullptr;
    }
    // A global's place as an earlier frame of the program found it, while nothing could have moved
    // it (a function's frame finds `Math` without a lookup, and so does a pass after a global was
    // set); else found by name.
    const Value* globalPlace(const MachineName& s) {
        MachineName::GlobalSeen& seen = s.global;
        if (seen.in != &in_ || seen.epoch != in_.globalsEpoch()) [[unlikely]]
            seen = {&in_, in_.globalsEpoch(), {}};
        return in_.variables->place(s.name.str(), seen.site);
    }
    // What a call calls: a name known to be a global or a local is read in place, without the
    // general lookup (the call holds it from there on); anything else is copied into `scratch`.
    [[gnu::always_inline]] const Value& readCallee(const MachineArg& a, Value& scratch) {
        if (const Value* v = calleeInPlace(a)) [[likely]] return *v;
        scratch = copy(a);
        return scratch;
    }
    // A method free of script code (a text's, an array's or a map's, a static, an instance's) that
    // the site found last for the receiver's class or kind, the receiver read where it is, given
    // null, Bools, numbers or texts, when neither a using entry nor the interpreter's own ways of
    // finding members could take the call first: called on its argument registers, its result put
    // in its register. Nothing it runs can let go of the receiver where it is, or of what the run
    // found.
    [[gnu::always_inline]] bool calledScriptFree(const MachineInstr& ins) {
        const Value* o = receiverInPlace(ins.a);
        const rt::MemberSite& site = p_.names[ins.name].member;
        if (!o || !rt::foundScriptFree(*o, site) || (in_.usings && !in_.usings->items.empty()) || !in_.plain()) return false;
        const std::span<const Value> args(regs_.data() + ins.args, ins.count);
        if (!plainArguments(args)) return false;
        step(ins);
        put(regs_[ins.dst], rt::callMethodFound(*o, args, site));
        in_.afterNativeCall();
        return true;
    }
    // A static on numbers (rt::Member::numberCall) that the site found last, taking as many
    // numbers as the call gives it, at most two (callableOnNumbers), of the class an operand found
    // without a lookup holds (a global, a local), given numbers, when no using entry could take the
    // call first: called on them, its result put in its register. It runs no code and raises
    // nothing.
    static constexpr uint32_t kMaxNumbers = 2;
    // (`m` the static a class's site found, else not looked at.)
    static bool callableOnNumbers(const Value& receiver, const rt::Member* m, uint32_t count) {
        return receiver.kind() == rt::ValueKind::Class && m->numberCall && count == static_cast<uint32_t>(m->arity) &&
               count <= kMaxNumbers;
    }
    [[gnu::always_inline]] static bool numberIn(const Value& a, double& x) {
        if (a.isFloat()) x = a.rawFloat();
        else if (a.isInt()) x = a.rawInt();
        else return false;
        return true;
    }
    [[gnu::always_inline]] bool calledOnNumbers(const MachineInstr& ins) {
        const Value* o = receiverInPlace(ins.a);
        if (!o || o->kind() != rt::ValueKind::Class) return false;
        // The site holds the member it found for this class while its class is the one.
        const rt::MemberSite& site = p_.names[ins.name].member;
        if (site.owner != o->rawObject() || !site.statics || (in_.usings && !in_.usings->items.empty()) || !in_.plain())
            return false;
        double x[kMaxNumbers];
        if (ins.count > 0 && !numberIn(regs_[ins.args], x[0])) return false;
        if (ins.count > 1 && !numberIn(regs_[ins.args + 1], x[1])) return false;
        const rt::Member* f = site.member;
        step(ins);
        put(regs_[ins.dst], f->numberValue(f->numberCall(*f, x)));
        in_.afterNativeCall();
        return true;
    }
    // The receiver of a method's call where it is: a global or a local found in the frame, else
    // as known finds it (a register, a global an earlier frame found); null for a lookup.
    [[gnu::always_inline]] const Value* receiverInPlace(const MachineArg& a) {
        if (const Value* v = calleeInPlace(a)) [[likely]] return v;
        return known(a);
    }
    // The callee of a name known to be a global or a local, where it is; else null.
    [[gnu::always_inline]] const Value* calleeInPlace(const MachineArg& a) {
        if (a.kind != MachineArg::Name) return nullptr;
        const Slot& slot = slots_[a.slot];
        if (slot.local == kNotLocal && slot.global) [[likely]] return slot.global;
        return slot.value;
    }
    [[gnu::always_inline]] Value copy(const MachineArg& a) {
        Value scratch;
        const Value& v = read(a, scratch);
        return &v == &scratch ? std::move(scratch) : v;
    }
    // place <- an argument: a constant or a local's value is copied from where it is, without a
    // scratch value.
    [[gnu::always_inline]] void argument(const MachineArg& a, Value& place) {
        if (a.kind == MachineArg::Const) {
            put(place, p_.constants[a.index]);
            return;
        }
        const Value* v = a.kind == MachineArg::Name ? slots_[a.slot].value : nullptr;
        if (v) [[likely]] put(place, *v);
        else put(place, copy(a));
    }
    // The truth of an operand that a lookup had to make.
    [[gnu::noinline]] bool truthLookedUp(const MachineArg& a) {
        Value s;
        return v::isTrue(read(a, s));
    }
    // Binary's step on operands that a lookup had to make, or a field that is no number of a
    // record: the first is copied before the second is read, which may run code. The step's node
    // (the second operand's last) is current as the second is read: what that code enters stays
    // current, as the walk leaves it.
    [[gnu::noinline]] void binaryLookedUp(const MachineInstr& ins) {
        const Value a = copyOperand(ins.a);
        enter(ins);
        Value sb;
        binaryStep<false>(ins, a, readOperand(ins.b, sb));
    }
    template <bool Enters = true>
    [[gnu::always_inline]] void binaryStep(const MachineInstr& ins, const Value& a, const Value& b) {
        // Numbers combine without running any code, so without a nesting level; other values may
        // call conversions.
        if (!a.isNumber() || !b.isNumber()) [[unlikely]]
            return binaryConverting<Enters>(ins, a, b);
        if (Enters) enter(ins);
        if (a.isInt() && b.isInt() && intBinary(ins.bop, a.rawInt(), b.rawInt(), regs_[ins.dst])) return;
        if (numberArithmetic(ins.bop, v::numberOf(a), v::numberOf(b), regs_[ins.dst])) return;
        binaryInto(ins.bop, a, b, regs_[ins.dst]);
    }
    // A "+" whose result replaces its left operand in its register, a text nothing else holds (the
    // text so far of a + b + c ...): b's text joined to it in place, when that runs no code.
    [[gnu::always_inline]] bool textJoinedInPlace(const MachineInstr& ins, const Value& b) {
        return ins.bop == Op::Add && ins.a.kind == MachineArg::Reg && ins.a.index == ins.dst &&
               v::addTextInPlace(regs_[ins.dst], b);
    }
    // The field SetField `store` stores into without running code (a record's field that is
    // there), or null.
    [[gnu::always_inline]] Value* storePlace(const MachineInstr& store) {
        const Value* o = known(store.a);
        rt::Record* r = o ? recordWrittenInPlace(*o) : nullptr;
        const MachineName& s = p_.names[store.name];
        return r ? r->field(s.name, s.field) : nullptr;
    }
    // Binary's step and the SetField `store` after it in one, for numbers a and b combined by the
    // rules binaryStep takes them by and stored in place: false when the steps must run each.
    [[gnu::always_inline]] bool storedInField(const MachineInstr& ins, const MachineInstr& store, const Value& a,
                                              const Value& b) {
        if (!a.isNumber() || !b.isNumber()) return false;
        Value* const place = storePlace(store);
        if (!place) return false;
        if (!(a.isInt() && b.isInt() && intBinary(ins.bop, a.rawInt(), b.rawInt(), *place)) &&
            !numberArithmetic(ins.bop, v::numberOf(a), v::numberOf(b), *place))
            return false;
        enter(ins);
        enter(store);
        return true;
    }
    // The same on operands not both numbers, whose conversions may run code: a text joined in place
    // where it can be, else on copies, since that code may change the records or locals they were
    // read from, keeping what the run found unless the code changed it.
    template <bool Enters>
    [[gnu::noinline]] void binaryConverting(const MachineInstr& ins, const Value& a, const Value& b) {
        if (textJoinedInPlace(ins, b)) {
            if (Enters) enter(ins);
            return;
        }
        // A "+" of values whose text forms run no code joins them where they are, without copies
        // or a call out's bookkeeping; the frame counts as having called out, as for a comparison
        // of such values (the join may fail on the room it asks for).
        if (ins.bop == Op::Add && a.isPlain() && b.isPlain()) {
            comparingOtherThanNumbers(a, b);
            if (Enters) enter(ins);
            put(regs_[ins.dst], v::addText(a, b));
            return;
        }
        binaryOnCopies<Enters>(ins, a, b);
    }
    template <bool Enters>
    void binaryOnCopies(const MachineInstr& ins, Value a, Value b) {
        const Interp::Changes seen = callOutKeeping();
        if (Enters) enter(ins);
        in_.setEvalDepth(depthBase_ + ins.depth);
        binaryInto(ins.bop, a, b, regs_[ins.dst]);
        calledOut(seen);
    }
    // GetIndex where the read may run code (an instance's array access, a key's text form), on
    // copies of the container and key, likewise.
    [[gnu::noinline]] void getIndexRunningCode(const MachineInstr& ins, Value container, Value index) {
        const Interp::Changes seen = callOutKeeping();
        step(ins);
        regs_[ins.dst] = readElement(container, index);
        calledOut(seen);
    }
    // A step of one operand: the operand read, the step's node entered, `result` of it stored.
    template <class Result>
    [[gnu::always_inline]] void unary(const MachineInstr& ins, Result result) {
        Value s;
        const Value& a = read(ins.a, s);
        step(ins);
        put(regs_[ins.dst], result(a));
    }
    // The steps of Move, Truth, GetField, GetIndex, Range and VarSet once their operands are read
    // (withOperand); those that may jump say whether they do.
    [[gnu::always_inline]] void move(const MachineInstr& ins, const Value& a) {
        enter(ins);
        put(regs_[ins.dst], a);
    }
    [[gnu::always_inline]] bool truth(const MachineInstr& ins, const Value& a) {
        const bool t = v::isTrue(a);
        enter(ins);
        put(regs_[ins.dst], Value(t));
        return ins.flag != 0 && t == (ins.flag == 2);
    }
    bool getField(const MachineInstr& ins, const Value& o);
    void getIndex(const MachineInstr& ins, const Value& container, const Value& index);
    bool range(const MachineInstr& ins, const Value& a, const Value& b);
    void varSet(const MachineInstr& ins, const Value& value);
    void varSetInPlace(const MachineInstr& ins);
    // The three steps of a declaration of x op y into the local's register (declaresIntOf), as
    // VarPush, the step of Ints `Form` and VarSet make them in their commonest case: the operands
    // Ints, the operator known to be its own, nothing general, the log entry one the frame holds
    // or counts, the register holding no object. The step to go on from, else kGiveWay, having
    // done nothing. (It calls nothing, so that the run loop's other paths keep their registers.)
    static constexpr uint32_t kGiveWay = UINT32_MAX;
    template <MachineOp Form>
    [[gnu::always_inline]] uint32_t declareInt(const MachineInstr* code, const MachineInstr& push, const MachineInstr& op) {
        int32_t x, y;
        if constexpr (Form == MachineOp::BinaryConst) {
            const Value* a = slots_[op.a.slot].value;
            if (!a || !a->isInt()) return kGiveWay;
            x = a->rawInt();
            y = op.delta;
        } else if constexpr (Form == MachineOp::BinaryRegConst) {
            const Value& a = regs_[op.a.index];
            if (!a.isInt()) return kGiveWay;
            x = a.rawInt();
            y = op.delta;
        } else {
            const Value& a = regs_[op.a.index];
            const Value& b = regs_[op.b.index];
            if (!a.isInt() || !b.isInt()) return kGiveWay;
            x = a.rawInt();
            y = b.rawInt();
        }
        if (general_ || (op.node && !((verified_ >> static_cast<unsigned>(op.bop)) & 1))) return kGiveWay;
        // A log entry that begins its block is made here only where its loop's step opened the
        // block for the pass (reopenUnlogged).
        if ((push.flag & kVarMark) && unlogged_ != &p_.scopes[push.count]) return kGiveWay;
        const uint32_t j = p_.names[push.name].slot;
        Slot& slot = slots_[j];
        const bool counted = (push.flag & kVarUnlogged) && unlogged_;
        if (!counted && (slot.local != kNotLocal || slot.held)) return kGiveWay;
        Value& place = regs_[op.dst];
        if (place.isHeap()) return kGiveWay;
        // (As putIntOperation makes the value, into a place known to hold no object.)
        const Op bop = op.bop;
        if (bop == Op::Add || bop == Op::Sub || bop == Op::Mul || bop == Op::Mod) {
            int64_t n;
            if (bop == Op::Add) n = int64_t{x} + y;
            else if (bop == Op::Sub) n = int64_t{x} - y;
            else if (bop == Op::Mul) n = int64_t{x} * y;
            else if (y == 0 || y == -1) return kGiveWay;
            else n = x % y;
            if (n >= -1 && n <= 255) std::construct_at(&place, static_cast<int32_t>(n));
            else std::construct_at(&place, static_cast<double>(n));
        } else if (bop >= Op::Eq && bop <= Op::Lt) {
            std::construct_at(&place, intComparison(bop, x, y));
        } else if (bop >= Op::And && bop <= Op::UShr) {
            std::construct_at(&place, intBits(bop, x, y));
        } else {
            return kGiveWay;
        }
        if (counted) {
            ++unloggedCount_;
        } else {
            slot.held = ++in_.heldDeclarations;
            ++heldCount_;
        }
        const MachineInstr& set = code[op.follow];
        unloggedDeclared_ = set.args;
        // (The step whose node is current after the three, as link found it.)
        in_.enterHeld(code[push.hint].at);
        slot.value = &place;
        slot.local = kFrameVar;
        if (!slot.order) [[likely]] {
            slot.order = ++appeared_;
            if (appeared_ <= kListedAppearances) appearedSlots_[appeared_ - 1] = j;
        }
        return set.follow;
    }
    [[gnu::always_inline]] void enter(const MachineInstr& ins) {
        if (ins.at.node) in_.enterHeld(ins.at);
    }
    // Where the run goes on after a comparison at `pc` - 1 made the Branch at `pc`: the Branch's
    // own step, given the truth it tests.
    [[gnu::always_inline]] size_t branched(const MachineInstr& branch, size_t pc, bool t) {
        enter(branch);
        return t == (branch.flag != 0) ? branchTarget(branch) : pc + 1;
    }
    // Where a taken Branch goes: past the CheckOp at its target when the operator was found to hold
    // its own entry, as the CheckOp would find it.
    [[gnu::always_inline]] size_t branchTarget(const MachineInstr& branch) const {
        if (branch.bop == Op::None) return branch.target;
        return branch.target + ((verified_ >> static_cast<unsigned>(branch.bop)) & 1);
    }
    // The same for a comparison `ins` of the Ints x and y, which nothing can fail, entered with its
    // Branch at once: the node current after both is the Branch's, else the comparison's when the
    // Branch keeps it. The step knows for which orders of its operands the Branch jumps.
    [[gnu::always_inline]] size_t comparedAndBranched(const MachineInstr& ins, const MachineInstr& branch, size_t pc,
                                                      int32_t x, int32_t y) {
        enterCompared(ins, branch);
        return (ins.count >> intOrder(x, y)) & 1 ? branchTarget(branch) : pc + 1;
    }
    // The same for a comparison whose truth `t` was made without running code.
    [[gnu::always_inline]] size_t truthBranched(const MachineInstr& ins, const MachineInstr& branch, size_t pc, bool t) {
        enterCompared(ins, branch);
        return t == (branch.flag != 0) ? branchTarget(branch) : pc + 1;
    }
    [[gnu::always_inline]] void enterCompared(const MachineInstr& ins, const MachineInstr& branch) {
        if (ins.flag & kBranchEnters) in_.enterHeld(branch.at);
        else enter(ins);
    }
    // The step's position and nesting level, for what it raises or calls.
    [[gnu::always_inline]] void step(const MachineInstr& ins) {
        enter(ins);
        in_.setEvalDepth(depthBase_ + ins.depth);
    }
    // The end of the run at Return `ins`, which gives `value`.
    [[gnu::always_inline]] Value returned(const MachineInstr& ins, Value value) {
        enter(ins);
        if ((ins.flag & kReturnRestore) && logLength() > mark_) restoreTo(mark_, p_.declaredSlots);
        if ((ins.flag & kReturnPending) && !in_.returnValue.isNull()) [[unlikely]]
            in_.returnValue = Value();
        endRunHolding();
        return value;
    }
    // The end of the body of a call at Return `ins`, whose value is in `place`, the caller's
    // register: a return that the tree walk makes through the pending return value leaves it
    // empty, and a signal still pending is taken, as the call's boundary takes them. Both are
    // nearly always empty; once seen so they stay so while only machine steps run, which the
    // operators' checks know too (kNothingPending is kept and forgotten with them).
    [[gnu::always_inline]] void returnedFromCall(const MachineInstr& ins, Value& place) {
        if (!(verified_ & kNothingPending)) [[unlikely]] takePending(ins, place);
    }
    [[gnu::noinline]] void takePending(const MachineInstr& ins, Value& place) {
        if ((ins.flag & kReturnPending) && !in_.returnValue.isNull()) in_.returnValue = Value();
        if (in_.signal) place = bodyValue(in_, [&] { return std::move(place); });
        else if (in_.returnValue.isNull()) verified_ |= kNothingPending;
    }
    // The operator node run by the tree walk, as it would reach it.
    void walk(const MachineInstr& ins) {
        in_.syncLocals();
        const Interp::Changes seen = callOutKeeping();
        in_.setEvalDepth(depthBase_ + ins.depth - 1);
        regs_[ins.dst] = in_.expr(ins.node);
        calledOut(seen);
    }
    // Where a CheckOp of a condition goes once it walked its node: its jump on the value's truth.
    size_t walkedBranch(const MachineInstr& check) {
        const bool jumpsOn = check.flag == kCheckJumpsOnTrue;
        return v::isTrue(regs_[check.dst]) == jumpsOn ? check.target : check.args;
    }
    // Whether the table no longer holds the operator's own entry (checked once until code runs
    // that could change the table).
    [[gnu::always_inline]] bool replaced(Op op, uint32_t& hint) {
        if ((verified_ >> static_cast<unsigned>(op)) & 1) return false;
        if (!ownEntry(in_, op, hint)) return true;
        verified_ |= uint64_t{1} << static_cast<unsigned>(op);
        return false;
    }
    [[gnu::always_inline]] bool replaced(const MachineInstr& ins) { return ins.node && replaced(ins.bop, ins.hint); }
    // Whether a field's or an element's update can no longer be made in place: its operator, or
    // "=" when it is written `p = p bop b`, no longer holds its own entry.
    [[gnu::always_inline]] bool updateReplaced(const MachineInstr& ins) {
        // Where the table held "=" when last looked at: after a call out, the check finds it there
        // rather than searching the table from its start.
        static thread_local uint32_t assignHint = 0;
        if (ins.flag & kUpdateOwn) return false;
        return replaced(ins.bop, ins.hint) || ((ins.flag & kUpdateAssign) && replaced(Op::Assign, assignHint));
    }
    [[gnu::always_inline]] void storeName(const MachineName& s, const Value& v, bool warnOnFinal) {
        if (inRegister(slots_[s.slot].local)) {
            put(*slots_[s.slot].value, v);
            return;
        }
        if (LocalVar* l = local(s); l && !l->isConst) {
            put(l->r, v);
            return;
        }
        storeNonLocal(s, v, warnOnFinal);
    }
    // The same of a name that is no local of the frame's, or a final one. A name the frame knows
    // to be no local, whose global it finds in place, is written there, as the store by name
    // writes a global that exists (which runs no code and adds no key): without the locals put in
    // place for a lookup by name that the frame already made.
    [[gnu::noinline]] void storeNonLocal(const MachineName& s, const Value& v, bool warnOnFinal) {
        if (Value* g = globalInPlace(s)) {
            put(*g, v);
            return;
        }
        in_.syncLocals();
        const Interp::Changes seen = callOutKeeping();
        in_.storeIdent(s.name, v, warnOnFinal, s.cache);
        calledOut(seen);
    }

    // `value` is a Value or what makes one (a range's Int), made where it is stored.
    template <class V>
    [[gnu::always_inline]] void bindLoopName(const MachineName& s, V&& value) {
        // Each pass has a new local for the variable: in the frame's register, or, the locals in
        // place, a record (the last one reused when nothing kept it).
        if (Slot& slot = slots_[s.slot]; slot.local == kFrameVar) [[likely]] {
            put(*slot.value, std::forward<V>(value));
            return;
        }
        bindLoopNameAnew(s, Value(std::forward<V>(value)));
    }
    // The same on the first pass, or with the locals in place (kept out of the loops that bind).
    [[gnu::noinline]] void bindLoopNameAnew(const MachineName& s, Value&& value) {
        if (!general_) {
            declare(s.slot, std::move(value), false);
            return;
        }
        LocalVar* current = local(s);
        if (current && current->refCount() == 1) {
            put(current->r, std::move(value));
            current->isConst = false;
        } else {
            bindNewRecord(s, std::move(value));
        }
    }
    void bindNewRecord(const MachineName& s, Value&& value) {
        rt::Ref<LocalVar> var = in_.newVar(std::move(value), false);
        LocalVar* raw = var.get();
        in_.setLocal(s.name, std::move(var), s.cache.local);
        recordIs(s, raw);
    }
    // The value of a constant or a local name, read without running anything; null otherwise.
    [[gnu::always_inline]] const Value* peek(const MachineArg& a) {
        if (a.kind == MachineArg::Const) return &p_.constants[a.index];
        if (a.kind != MachineArg::Name) return nullptr;
        return localValue(p_.names[a.index]);
    }
    // Where a local that is not final holds its value (a register's or a record's), or null.
    [[gnu::always_inline]] Value* writableLocal(const MachineName& s) {
        if (inRegister(slots_[s.slot].local)) return slots_[s.slot].value;
        LocalVar* l = local(s);
        return l && !l->isConst ? &l->r : nullptr;
    }
    // The same, or where the global of a name the frame knows is no local stands (no global is
    // final, and one written there runs no code, as storeNonLocal's).
    [[gnu::always_inline]] Value* writableName(const MachineName& s) {
        if (Value* v = writableLocal(s)) return v;
        return globalInPlace(s);
    }
    // Where the global of a name the frame knows is no local of its own stands, found without a
    // lookup by name; else null.
    [[gnu::always_inline]] Value* globalInPlace(const MachineName& s) {
        Slot& slot = slots_[s.slot];
        if (slot.local != kNotLocal) return nullptr;
        if (!slot.global) [[unlikely]] slot.global = globalPlace(s);
        return const_cast<Value*>(slot.global);
    }
    // CompoundName's path for a number of a local (or of a global found in place) combined with a
    // number, stored in place (which runs no code); false when the step must run in full.
    [[gnu::always_inline]] bool combineLocal(const MachineInstr& ins) {
        Value* place = writableName(p_.names[ins.name]);
        if (!place || !place->isNumber()) return false;
        const Value* b = known(ins.b);
        if (!b || !b->isNumber()) return false;
        enter(ins);
        combineNumbers(ins.bop, *place, *b);
        if (!ins.unused) put(regs_[ins.dst], *place);
        return true;
    }
    // The same of a name's value read before the right side's steps, in r[args].
    [[gnu::always_inline]] bool combineReadLocal(const MachineInstr& ins) {
        const Value& current = regs_[ins.args];
        const Value* b = known(ins.b);
        if (!current.isNumber() || !b || !b->isNumber()) return false;
        Value* place = writableName(p_.names[ins.name]);
        if (!place) return false;
        enter(ins);
        const Value operand = *b;
        put(*place, current);
        combineNumbers(ins.bop, *place, operand);
        if (!ins.unused) put(regs_[ins.dst], *place);
        return true;
    }
    // Increment's path for a local (or a global found in place), or a field of a record the
    // operand holds without a lookup, that holds a number: stepped in place, which runs no code;
    // false when the step must run in full. The number becomes what `stepped` makes of it.
    [[gnu::always_inline]] bool incrementInPlace(const MachineInstr& ins) {
        const MachineName& s = p_.names[ins.name];
        Value* place = nullptr;
        if ((ins.flag & kIncrementKind) == kIncrementName) {
            place = writableName(s);
        } else if ((ins.flag & kIncrementKind) == kIncrementField) {
            const Value* o = known(ins.a);
            rt::Record* r = o ? recordWrittenInPlace(*o) : nullptr;
            place = r ? r->field(s.name, s.field) : nullptr;
        }
        if (!place || !place->isNumber()) return false;
        enter(ins);
        const Value old = *place;
        putFloatResult(*place, v::numberOf(old) + ins.delta);
        if (!ins.unused) put(regs_[ins.dst], (ins.flag & kIncrementPrefix) ? *place : old);
        return true;
    }
    // The passes of a range loop (its state's bounds or range) whose body is one step made in
    // place (kForOneCompound, kForOneArith): the Ints from `at` to `end`, `at` stepped past each.
    bool onePassStepsOf(const MachineInstr& ins, Value* state);
    template <bool Arith>
    bool onePassSteps(const MachineInstr& ins, int32_t& at, int32_t end);
    template <bool Fields>
    bool updateField(const MachineInstr& ins);
    // The same update of a stored member of an instance (`s.x = s.x + 1` or `s.x += 1` on a game
    // object): read in place as the field read would read it, written through the member's setter
    // as the store would write it.
    template <bool Fields>
    [[gnu::noinline]] bool updateMember(const MachineInstr& ins, const Value& o);
    // A member of what is no record, read and written by name (`out` may be where `o` is).
    [[gnu::noinline]] void readMember(const Value& o, const MachineName& s, Value& out);
    [[gnu::noinline]] void writeMember(const Value& o, const MachineName& s, const Value& value);
    // The member of instance `o` that site `s` reaches, when property access writes it a number
    // without a Value (rt::Member::writeNumber); else null.
    static const rt::Member* numberWriter(const Value& o, const MachineName& s) {
        if (o.kind() != rt::ValueKind::Instance) return nullptr;
        const rt::Member* m = rt::findMember(o, s.name, s.member);
        return m && m->writeNumber ? m : nullptr;
    }
    // Writes `n` to that member of the instance `o`: a store of the field alone runs no code; a
    // setter (or other code of the class) may run script code, and may let go of what held the
    // object, so the object is held for the call.
    void writeNumber(const rt::Member& m, rt::Object& o, double n) {
        const rt::ScriptChanges::Change change(&o, &m);
        if (m.numberWriteStores) {
            m.writeNumber(m, &o, n);
            return;
        }
        const rt::Ref<rt::Object> held(&o);
        const Interp::Changes seen = callOutKeeping();
        m.writeNumber(m, &o, n);
        calledOut(seen);
    }
    // A FieldUpdate's operand b: a leaf, or with `Fields` a field of a record; null when it is
    // neither.
    template <bool Fields>
    [[gnu::always_inline]] const Value* updateOperand(const MachineInstr& ins) {
        const Value* b = peek(ins.b);
        if (!Fields || !ins.args) return b;
        const MachineName& bs = p_.names[ins.args - 1];
        rt::Record* br = b ? rt::recordOf(*b) : nullptr;
        return br ? br->field(bs.name, bs.field) : nullptr;
    }
    // f op b, or b op f (kUpdateReversed, only with `Fields`), for two numbers, made in f.
    template <bool Fields>
    [[gnu::always_inline]] static void updateNumber(const MachineInstr& ins, Value& f, const Value& b) {
        if (Fields && (ins.flag & kUpdateReversed)) {
            if (f.isInt() && b.isInt() && intBinary(ins.bop, b.rawInt(), f.rawInt(), f)) return;
            // (A sum or difference of numbers not both Int is the Float one, as v::add's and v::sub's.)
            if (ins.bop == Op::Sub) putFloatResult(f, v::numberOf(b) - v::numberOf(f));
            else if (ins.bop == Op::Add) putFloatResult(f, v::numberOf(b) + v::numberOf(f));
            else put(f, binary(ins.bop, b, f));
        } else if (!f.isInt() || !b.isInt() || !intBinary(ins.bop, f.rawInt(), b.rawInt(), f)) {
            combineNumbers(ins.bop, f, b);
        }
    }
    [[gnu::noinline]] bool updateIndex(const MachineInstr& ins);
    void increment(const MachineInstr& ins);
    // Steps the instance o's member of a number type as a number, its old and new values in `old`
    // and `next`; false, having done nothing, for any other member.
    [[gnu::noinline]] bool incrementMember(const MachineInstr& ins, const Value& o, Value& old, Value& next);
    void forPrep(const MachineInstr& ins);
    // ForNext's pass over an array or an iterator (a range's is made in the run loop, and so is
    // a call of an iterator's function on a frame).
    bool forNext(const MachineInstr& ins);
    // An iterator's function `f` called by the ForNext `ins` as any value is.
    Value callOut(const Value& f, const MachineInstr& ins) {
        const Interp::Changes seen = callOutKeeping();
        in_.setEvalDepth(depthBase_ + ins.depth);
        Value result = rt::callValue(f);
        calledOut(seen);
        return result;
    }
    static bool iteratorHasMore(const Value& more) { return !more.isNull() && v::toInt(more) != 0; }
    // The CallMethod step but for a static on numbers: what its site found last called as found
    // when it still can be, else the general call. (Out of the run loop, whose code around the
    // calls on numbers stays as short.)
    [[gnu::noinline]] void methodStep(const MachineInstr& ins) {
        if (ins.hint == kFoundScriptFree && calledScriptFree(ins)) return;
        regs_[ins.dst] = callMethod(ins);
    }
    Value callMethod(const MachineInstr& ins);
    // Match's step: whether the pattern a equals the subject b.
    bool matched(const MachineInstr& ins);
    // SwitchTable's step: where the switch goes on. An Int or a text compared with a table of its
    // kind is found in the run loop; any other search is switchSearch's.
    [[gnu::always_inline]] size_t switchTarget(const MachineInstr& ins);
    size_t switchSearch(const MachineInstr& ins, const MachineSwitch& table, const Value& subject);
    // Arith's step: whether it made its arithmetic (its leaves numbers, its operators the table's
    // own); the same made where it is called (by Arith itself and in a range's passes, where its
    // call and return would be a fifth of the step; the other steps of its kind call it, which
    // keeps the run loop's code around the calls of script functions as it is).
    [[gnu::noinline]] bool arithmetic(const MachineInstr& ins);
    [[gnu::always_inline]] bool arithmeticInPlace(const MachineInstr& ins) {
        const MachineArith& a = p_.ariths[ins.count];
        if ((verified_ & a.operators) != a.operators && !operatorsOwn(a.operators)) return false;
        Value* place = &regs_[ins.dst];
        if (a.store != MachineArith::kNoStore) {
            const Slot& slot = slots_[a.storeSlot];
            if (!writableInPlace(slot.local)) return false;
            place = slot.value;
        }
        if (!arithMade(a, *place)) return false;
        if (place != &regs_[ins.dst] && !ins.unused) put(regs_[ins.dst], *place);
        enter(ins);
        return true;
    }
    // ArithOfRun's step: Arith's, which gives way at once while it waits out its misses.
    [[gnu::always_inline]] bool arithmeticOfRun(const MachineInstr& ins) {
        const MachineArith& a = p_.ariths[ins.count];
        if (a.skips) [[unlikely]] {
            --a.skips;
            return false;
        }
        if (arithmetic(ins)) [[likely]] {
            a.misses = 0;
            return true;
        }
        constexpr uint8_t kMostMisses = 6;
        a.misses = std::min<uint8_t>(a.misses + 1, kMostMisses);
        a.skips = static_cast<uint8_t>((1u << a.misses) - 1);
        return false;
    }
    // The tree's result stored into `place`: made in integers while they can make it, else in
    // doubles until a run of them reads no Float leaf (MachineArith::inDoubles); false, with
    // nothing stored, when a leaf is no number.
    [[gnu::always_inline]] bool arithMade(const MachineArith& a, Value& place) {
        if (!a.inDoubles && arithInto<int64_t>(a, place)) return true;
        if (a.ints) a.inDoubles = false;
        return arithInto<double>(a, place);
    }
    // The tree's result made in numbers of type N (double or, for integers, int64_t) and stored
    // into `place`; false, with nothing stored, when a leaf is no such number or a node's value
    // is none.
    template <class N>
    [[gnu::always_inline]] bool arithInto(const MachineArith& a, Value& place) {
        const MachineArith::Node* n = a.nodes.data();
        N x, y, z, result;
        switch (a.form) {
            case MachineArith::One:
                if (!arithLeaf(a, n[0], result)) return false;
                break;
            case MachineArith::Two:
                if (!arithLeaf(a, n[0], x) || !arithLeaf(a, n[1], y) || !numbersCombined<true>(static_cast<Op>(n[2].code), x, y, result))
                    return false;
                break;
            case MachineArith::Left:
                if (!arithLeaf(a, n[0], x) || !arithLeaf(a, n[1], y) || !arithLeaf(a, n[3], z) ||
                    !numbersCombined(static_cast<Op>(n[2].code), x, y, x) || !numbersCombined<true>(static_cast<Op>(n[4].code), x, z, result))
                    return false;
                break;
            case MachineArith::Right:
                if (!arithLeaf(a, n[0], x) || !arithLeaf(a, n[1], y) || !arithLeaf(a, n[2], z) ||
                    !numbersCombined(static_cast<Op>(n[3].code), y, z, y) || !numbersCombined<true>(static_cast<Op>(n[4].code), x, y, result))
                    return false;
                break;
            default:
                if (!arithNodes(a, result)) return false;
        }
        putArithResult(a.result, result, place);
        return true;
    }
    // A constant's number as the arithmetic in N reads it.
    template <class N>
    static N constantNumber(const MachineArith::Node& n) {
        if constexpr (std::is_same_v<N, int64_t>) return n.integer;
        else return n.number;
    }
    // A leaf's number, read without a lookup or code; false when it is no number (in integers, no
    // whole number of the Int range).
    template <class N>
    [[gnu::always_inline]] bool arithLeaf(const MachineArith& a, const MachineArith::Node& n, N& out) {
        if (n.code == MachineArith::kConstant) {
            out = constantNumber<N>(n);
            return true;
        }
        const Value* v = n.code == MachineArith::kName ? slots_[n.leaf.slot].value : nullptr;
        if (!v) [[unlikely]] v = knownOperand(n.leaf);
        if (!v) return false;
        if (v->isInt()) out = v->rawInt();
        else if (!v->isFloat()) return false;
        else if constexpr (std::is_same_v<N, int64_t>) return wholeInt(v->rawFloat(), out);
        else {
            out = v->rawFloat();
            a.inDoubles = true;
        }
        return true;
    }
    // The arithmetic of any other form, node by node on a stack of numbers.
    template <class N>
    [[gnu::noinline]] bool arithNodes(const MachineArith& a, N& result) {
        N stack[MachineArith::kMaxDepth];
        N* top = stack;
        for (const MachineArith::Node& n : a.nodes) {
            switch (n.code) {
                case MachineArith::kName:
                case MachineArith::kOperand:
                case MachineArith::kConstant:
                    if (!arithLeaf(a, n, *top++)) return false;
                    break;
                case MachineArith::kNegate:
                    if (!negated(top[-1], top[-1])) return false;
                    break;
                case MachineArith::kComplement: complemented(top[-1], top[-1]); break;
                // (Each operator a case of its own, with a constant and without: one dispatch a
                // node, the operator's code made where it is.)
#define QUORVEX_ARITH_NODE(O)                                                                    \
    case static_cast<uint8_t>(Op::O):                                                            \
        if (!combinedOnTop<Op::O, false>(n, top)) return false;                                  \
        break;                                                                                   \
    case static_cast<uint8_t>(Op::O) | MachineArith::kWithConstant:                              \
        if (!combinedOnTop<Op::O, true>(n, top)) return false;                                   \
        break;
                QUORVEX_ARITH_NODE(Add)
                QUORVEX_ARITH_NODE(Sub)
                QUORVEX_ARITH_NODE(Mul)
                QUORVEX_ARITH_NODE(Div)
                QUORVEX_ARITH_NODE(Mod)
                QUORVEX_ARITH_NODE(And)
                QUORVEX_ARITH_NODE(Or)
                QUORVEX_ARITH_NODE(Xor)
                QUORVEX_ARITH_NODE(Shl)
                QUORVEX_ARITH_NODE(Shr)
                QUORVEX_ARITH_NODE(UShr)
                QUORVEX_ARITH_NODE(Eq)
                QUORVEX_ARITH_NODE(Ne)
                QUORVEX_ARITH_NODE(Ge)
                QUORVEX_ARITH_NODE(Le)
                QUORVEX_ARITH_NODE(Gt)
                QUORVEX_ARITH_NODE(Lt)
#undef QUORVEX_ARITH_NODE
                default: {
                    const bool withConstant = n.code & MachineArith::kWithConstant;
                    const N y = withConstant ? constantNumber<N>(n) : *--top;
                    if (!numbersCombined(static_cast<Op>(n.code & ~MachineArith::kWithConstant), top[-1], y, top[-1])) return false;
                }
            }
        }
        result = stack[0];
        return true;
    }
    // An operator node of the arithmetic on its stack: O of the two numbers on top, or of the top
    // and the node's constant, into the top.
    template <Op O, bool WithConstant, class N>
    [[gnu::always_inline]] static bool combinedOnTop(const MachineArith::Node& n, N*& top) {
        if constexpr (WithConstant) return numbersCombined(O, top[-1], constantNumber<N>(n), top[-1]);
        --top;
        return numbersCombined(O, top[-1], top[0], top[-1]);
    }
    // Whether the table holds the own entries of the operators of `mask` (each found once).
    bool operatorsOwn(uint64_t mask);
    void makeFunction(const MachineInstr& ins);
    Value construct(const MachineInstr& ins);
    Value declare(const MachineInstr& ins);
    // Throw's step: where the run goes on when a try of this run catches what it raises; else it
    // throws it on.
    size_t raise(const MachineInstr& ins);

    Interp& in_;
    const MachineProgram& p_;
    const Expr* root_;  // the program's tree, which its steps make current
    // The frame's locals (holdLocals): whether they are in place, whether code changed them there
    // while the frame held them, the entries of the locals the frame's own began with (a call's:
    // its captured records and parameters, once in place), the names it added so far, and the
    // holder before it.
    // (Side by side, so that a call's frame sets them in one or two stores.)
    bool general_;
    bool localsLost_;
    uint32_t baseCount_;
    uint32_t appeared_;
    static constexpr uint32_t kListedAppearances = 16;
    uint32_t appearedSlots_[kListedAppearances];  // the slot of each name added, by its place, while they are few
    uint32_t heldCount_;  // the log entries of its declarations the frame holds in its slots
    // How many declarations of the block that goes unlogged (unlogged_) have run (beginUnlogged).
    // Every way out of such a block ends it or logs them, so a frame's run ends with none, and a
    // frame left by a call begins the next with none.
    uint32_t unloggedCount_ = 0;
    uint32_t unloggedMark_ = 0;  // the block's mark register
    // While a range's pass opened that block leaving its names standing for the last pass's
    // registers (kScopeLeavesNames): how many of them the pass has declared, as its last VarSet
    // told; those past them stand for no local, which settleNamesLeft makes true of their slots before anything but
    // the block's own steps (which name none of them before its declaration) reads them.
    bool namesLeft_ = false;
    uint32_t unloggedDeclared_ = 0;
    Interp::LocalsHolder* heldBefore_;
    int depthBase_;  // the nesting level the run began at, given back however it ends
    Registers regs_;
    FrameArray<Slot> slots_;
    // Operators whose own table entries were checked (a bit each, by Op), and kNothingPending.
    uint64_t verified_ = 0;
    // Beside the operators' bits: the interpreter's pending return value and signal were seen
    // empty.
    static constexpr uint64_t kNothingPending = uint64_t{1} << 63;
    static_assert(Interp::kOperatorCount < 63, "the operators' bits stay below kNothingPending");
    // Nothing but the machine's own steps ran so far, so the program still matches its tree;
    // and the program of a body called last that is known to match its tree, if any.
    bool quiet_ = true;
    const MachineProgram* calleeKnown_ = nullptr;
    // The program of a body called before calleeKnown_'s that is known to match its tree while
    // that one is (nothing but the machine's own steps ran since), if any: a loop calling two
    // bodies in turn (an iterator's hasNext and next) finds both known. Cleared with calleeKnown_.
    mutable const MachineProgram* calleeBefore_ = nullptr;
    // Once the frame is not quiet: the interpreter's changes as code other than its steps (its own
    // or a callee's) first ran, which a caller compares as the call ends.
    Interp::Changes outsideFrom_{};
    // The place of the step this frame runs: set as the frame calls a body on a frame above it, as
    // it throws, and as a failure leaves the run loop.
    size_t at_;
    // Sets at_ to the place of `step` when it is one of this frame's steps (in either form of the
    // code), else leaves it.
    void runningStep(const MachineInstr* step) noexcept {
        const std::less<const MachineInstr*> before;
        for (const MachineSteps* form : {&p_.code, &p_.passing})
            if (!before(step, form->data()) && before(step, form->data() + form->size())) {
                at_ = step->place;
                return;
            }
    }
    // The run loop's code of the innermost frame, while the loop runs (this run's own machine).
    const MachineInstr** runningCode_ = nullptr;
    // The form of the code this frame ran as it called a body on a frame above: the tables are as
    // they were when that body ran only machine steps, and so is the form to go on in.
    const MachineInstr* resumeCode_ = nullptr;
    // mark_ and framesBase_ are read only by a run that is no call's (a call's body ends through
    // its frame, and the frames above are found from the run loop's own): a call's run leaves
    // them unset.
    size_t mark_;            // the length of the declaration log as the run began (held entries counted)
    CallFrame* frame_;       // the call this run is the body of, when run on a frame
    CallRunPlace* framesBase_;  // a run that is no call's: the place of its first call's frame
};

// The caller's step after the call is the one after its Call, whose arguments these are.
inline Value* CallFrame::args() const noexcept { return &caller->regs_[caller->p_.code[returnPc - 1].args]; }

// A call's frame and the run of its body, in the interpreter's stack of them.
struct CallRun : CallFrame {
    [[gnu::always_inline]] CallRun(Interp& in, const InterpFunction& fn, const MachineProgram& q,
                                   std::span<const Value> args, Machine& caller, size_t returnPc, Value* result, int level,
                                   Value* registers, FrameArray<MachineSlot>::Room& slotRoom)
        : CallFrame(in, fn, caller, returnPc, result, level),
          machine(in, q, *this, fn, const_cast<Value*>(args.data()), caller, level + 1, registers, kOwnRegisters, slotRoom) {}
    // The next call of the same body, on the frame a call of it left.
    [[gnu::always_inline]] void restart(Interp& in, const InterpFunction& fn, std::span<const Value> args,
                                        Machine& caller, size_t returnPc, Value* result, int level) {
        begin(in, fn, caller, returnPc, result, level);
        machine.begin(fn, const_cast<Value*>(args.data()), caller, level + 1);
    }
    // The end of the call, as its destruction would end it (the saved locals given back already):
    // the serial number of the frame's program, by which the next call of it runs on the frame as
    // it is. The callee is released and left as it is: the next call makes it anew.
    [[gnu::always_inline]] uint64_t finish() {
        const uint64_t kept = machine.end();
        std::destroy_at(&callee);
        return kept;
    }

    // A frame's place holds the registers of a program of at most kOwnRegisters.
    static constexpr uint32_t kOwnRegisters = 16;
    Machine machine;
};

// The place of a call's frame, which stays: a frame is made in the next place above its caller's,
// found through the link rather than by its number.
struct CallRunPlace {
    alignas(CallRun) unsigned char run[sizeof(CallRun)];
    // The registers of the frames made here of few registers, and one more (see Registers): all
    // null between calls, so a frame made here anew takes them as they are.
    Value registers[CallRun::kOwnRegisters + 1];
    // The slots of the frames made here of more slots than a frame holds in itself.
    FrameArray<MachineSlot>::Room slotRoom;
    // The serial number of the program of the frame a call left here, which the next call of the
    // same body uses as it is (a number, as a program made later may take a freed one's address);
    // 0 when none is. A frame here is never destroyed: it holds nothing between calls.
    uint64_t idle = 0;
    CallRunPlace* below = nullptr;  // null for the first
    CallRunPlace* above = nullptr;  // made when this place is first taken
};

[[gnu::noinline]] CallRunPlace* addCallRunPlace(Interp& in, CallRunPlace* below) {
    auto place = std::make_shared<CallRunPlace>();
    place->below = below;
    if (below) below->above = place.get();
    in.machineFrames.push_back(place);
    return place.get();
}

// The place the next frame is made in (the first one made on first use).
CallRunPlace* nextPlace(Interp& in) {
    if (!in.machineFrameNext) in.machineFrameNext = addCallRunPlace(in, nullptr);
    return static_cast<CallRunPlace*>(in.machineFrameNext);
}

CallRunPlace* placeOf(CallFrame* f) noexcept {
    return reinterpret_cast<CallRunPlace*>(static_cast<CallRun*>(f));
}

// A call's frame puts the locals its run binds in place (InterpFunction::run's): the captured
// records and the parameters'.
void Machine::install() {
    CallFrame& f = *frame_;
    bindParams();
    f.saved.emplace(in_.takeSpareLocals());
    f.saved->swap(in_.locals);
    f.fn().installLocals(in_, in_.frameVars.data() + f.base);
    ++in_.installedFrames;
    baseCount_ = static_cast<uint32_t>(in_.locals.size());
}

void Machine::uninstall() {
    CallFrame& f = *frame_;
    in_.locals.swap(*f.saved);
    in_.giveSpareLocals(std::move(*f.saved));
    --in_.installedFrames;
}

void Machine::putDeclarationsInPlace() {
    logAnyUnlogged();
    // The holders are this frame and those it was called from, each one holding the locals of
    // the frame below it; the entries' places run across them.
    const size_t base = in_.declared.size();
    uint32_t left = in_.heldDeclarations;
    in_.declared.resize(base + left);
    for (Machine* m = this; m && left; m = static_cast<Machine*>(m->heldBefore_)) {
        left -= m->heldCount_;
        m->giveHeldEntries(base);
        // The entries of the frames around a call's are now below its body's in the log.
        if (m->frame_) m->frame_->markBytes += left * sizeof(Declared);
    }
    in_.heldDeclarations = 0;
}

void Machine::putLocalsInPlace() {
    // The log with them, for whatever reads the locals next.
    logAnyUnlogged();
    if (in_.heldDeclarations) putDeclarationsInPlace();
    // (Without counting a change of the locals, and without this frame being asked again.)
    const Interp::ChangesMark mark = in_.changesMark();
    in_.localsHolder = nullptr;
    if (frame_ && !frame_->installed()) install();
    Locals& l = in_.locals;
    if (l.size() > baseCount_) l.resize(baseCount_);
    completeLocals(l);
    in_.localsAsFound(mark);
    in_.localsHolder = this;
}

void Machine::completeLocals(Locals& l) {
    // The names the frame's locals began with stand for what they stand for now; the names it
    // added follow in the order it added them, each with its record or none.
    const ParamSlots* const params = frame_ ? &frameBase() : nullptr;
    const uint32_t* const baseSlots = params && params->baseSlots.size() == l.size() ? params->baseSlots.data() : nullptr;
    const auto standFor = [&](size_t i, uint32_t j) {
        if (!slots_[j].local) return;
        // (A captured record the frame still stands for is the one in place.)
        if (LocalVar* var = recordOf(j); var != l[i].var.get()) l[i].var = rt::Ref<LocalVar>(var);
    };
    if (baseSlots) {
        for (const auto& [i, j] : params->namedBase) standFor(i, j);
    } else {
        for (size_t i = 0; i < l.size(); ++i)
            if (const uint32_t j = slotNamed(l[i].name); j != Declared::kNoSlot) standFor(i, j);
    }
    if (appeared_ == 0) return;
    const size_t baseCount = l.size();
    const auto inBase = [&](uint32_t j) {
        if (baseSlots) return params->inBase[j] != 0;
        for (size_t i = 0; i < baseCount; ++i)
            if (l[i].name == p_.slotNames[j]) return true;
        return false;
    };
    // (Each name added has an order of its own, from 1 to appeared_; only names the body declares
    // are added. The first few are listed by their place as they appear, a slot forgotten since
    // having no place or a later one; past them the slots by place are found, on the stack for all
    // but the largest bodies.)
    constexpr uint32_t kOnStack = 64;
    uint32_t onStack[kOnStack];
    std::unique_ptr<uint32_t[]> more;
    const uint32_t* byOrder = appearedSlots_;
    if (appeared_ > kListedAppearances) {
        more.reset(appeared_ > kOnStack ? new uint32_t[appeared_] : nullptr);
        uint32_t* const found = more ? more.get() : onStack;
        for (uint32_t i = 0; i < appeared_; ++i) found[i] = Declared::kNoSlot;
        for (const uint32_t j : p_.declaredSlots)
            if (slots_[j].order) found[slots_[j].order - 1] = j;
        byOrder = found;
    }
    for (uint32_t i = 0; i < appeared_; ++i)
        if (const uint32_t j = byOrder[i]; j != Declared::kNoSlot && slots_[j].order == i + 1 && !inBase(j))
            l.push_back({p_.slotNames[j], rt::Ref<LocalVar>(recordOf(j))});
}

Locals Machine::capturedLocals(bool& onlyBase) {
    // The list is allocated once, with room for the names the frame added and for the record a
    // named function adds of itself (InterpFunction::captureSelf).
    Locals l;
    if (frame_ && !frame_->installed()) {
        const InterpFunction& fn = frame_->fn();
        // (The base has an entry of each parameter past the captured ones when none of them is
        // named as one of those.)
        const bool paramsFollow = frameBase().baseSlots.size() == fn.captured().size() + fn.params().size();
        l.reserve(fn.captured().size() + fn.params().size() + appeared_ + 1);
        bindParams();
        fn.boundLocals(l, in_.frameVars.data() + frame_->base, paramsFollow);
    } else {
        const size_t base = std::min<size_t>(baseCount_, in_.locals.size());
        l.reserve(base + appeared_ + 1);
        l.assign(in_.locals.begin(), in_.locals.begin() + base);
    }
    const size_t baseCount = l.size();
    completeLocals(l);
    onlyBase = l.size() == baseCount;
    return l;
}

Locals Machine::capturedNamed(bool& onlyBase, const MachineFunction& f, const InterpFunction::Captures& c) {
    // (As capturedLocals and completeLocals make the whole list, kept to the names captured: those
    // the frame began with, then those it added, in the order it added them.)
    MachineFunction::CaptureSlots& slots = f.captureSlots;
    if (slots.at != c.at) {
        slots.at = c.at;
        slots.of.clear();
        for (const rt::Name n : c.names) slots.of.push_back(slotNamed(n));
        slots.noneOfBase = 0;
    }
    Locals l;
    // (The list takes its room with its first entry: a function that captures nothing has none.)
    const auto keep = [&](LocalSlot e) {
        if (l.capacity() == 0) l.reserve(c.names.size() + 1);
        l.push_back(std::move(e));
    };
    if (frame_ && !frame_->installed()) {
        const InterpFunction& fn = frame_->fn();
        if (slots.noneOfBase == fn.namesKey()) [[likely]] {
            if (capturedAdded(onlyBase, slots, keep)) return l;
        }
        for (const LocalSlot& s : fn.captured())
            if (c.has(s.name)) keep(s);
        const auto& params = fn.params();
        for (size_t i = 0; i < params.size(); ++i) {
            if (!c.has(params[i].name)) continue;
            bindParams();
            const rt::Ref<LocalVar>& var = in_.frameVars[frame_->base + i];
            // (A parameter named as a captured local takes its entry.)
            auto entry = std::find_if(l.begin(), l.end(), [&](const LocalSlot& e) { return e.name == params[i].name; });
            if (entry == l.end()) keep({params[i].name, var});
            else entry->var = var;
        }
        if (l.empty()) slots.noneOfBase = fn.namesKey();
    } else {
        const size_t base = std::min<size_t>(baseCount_, in_.locals.size());
        for (size_t i = 0; i < base; ++i)
            if (c.has(in_.locals[i].name)) keep(in_.locals[i]);
    }
    const auto slotOf = [&](rt::Name n) {
        for (size_t k = 0; k < c.names.size(); ++k)
            if (c.names[k] == n) return slots.of[k];
        return Declared::kNoSlot;
    };
    // The names the frame began with stand for what they stand for now.
    for (LocalSlot& e : l)
        if (const uint32_t j = slotOf(e.name); j != Declared::kNoSlot && slots_[j].local)
            if (LocalVar* var = recordOf(j); var != e.var.get()) e.var = rt::Ref<LocalVar>(var);
    // The names it added follow in the order it added them (each name is among those it began
    // with or not, and every one of those captured is in the list now).
    uint32_t added[kListedAppearances];
    uint32_t count = 0;
    bool more = false;
    for (const uint32_t j : slots.of) {
        if (j == Declared::kNoSlot || !slots_[j].order) continue;
        if (std::any_of(l.begin(), l.end(), [&](const LocalSlot& e) { return e.name == p_.slotNames[j]; })) continue;
        if (count == kListedAppearances) {
            more = true;
            break;
        }
        added[count++] = j;
    }
    onlyBase = count == 0;
    if (more) {
        // (Past a few names, the whole list kept to them.)
        bool none = false;
        const Locals all = capturedLocals(none);
        l.clear();
        for (const LocalSlot& e : all)
            if (c.has(e.name)) l.push_back(e);
        onlyBase = false;
        return l;
    }
    if (count > 1) std::sort(added, added + count, [&](uint32_t a, uint32_t b) { return slots_[a].order < slots_[b].order; });
    for (uint32_t i = 0; i < count; ++i) keep({p_.slotNames[added[i]], rt::Ref<LocalVar>(recordOf(added[i]))});
    return l;
}

template <class Keep>
bool Machine::capturedAdded(bool& onlyBase, const MachineFunction::CaptureSlots& slots, Keep&& keep) {
    // (As capturedNamed's last part makes it when the list holds nothing else: a name's slot
    // listed twice is one name, taken once.)
    uint32_t added[kListedAppearances];
    uint32_t count = 0;
    for (const uint32_t j : slots.of) {
        if (j == Declared::kNoSlot || !slots_[j].order || std::find(added, added + count, j) != added + count) continue;
        if (count == kListedAppearances) return false;
        added[count++] = j;
    }
    onlyBase = count == 0;
    if (count > 1) std::sort(added, added + count, [&](uint32_t a, uint32_t b) { return slots_[a].order < slots_[b].order; });
    for (uint32_t i = 0; i < count; ++i) keep({p_.slotNames[added[i]], rt::Ref<LocalVar>(recordOf(added[i]))});
    return true;
}

inline void Machine::endDeclarations() {
    // The body's declarations end with it; its locals go with it, whatever the log held.
    in_.heldDeclarations -= heldCount_;
    if (CallFrame::logBytes(in_) > frame_->markBytes) in_.declared.resize(frame_->markBytes / sizeof(Declared));
}

inline void Machine::leave() {
    CallFrame& f = *frame_;
    // A body that declares nothing and ran only machine steps left the log as it found it (the
    // frames of its calls took back what theirs declared).
    if (!(quiet_ && p_.declaresNone)) endDeclarations();
    // (Only a frame whose parameters have their records put its locals in place.)
    if (f.bound) [[unlikely]] {
        if (f.installed()) {
            uninstall();
            f.saved.reset();
        }
        f.release(in_);
    }
    in_.localsHolder = heldBefore_;
    in_.depth = f.savedDepth;
}

void Machine::leaveOnFailure() {
    // As InterpFunction::run: where the failure may be caught the caller's locals and depth come
    // back; elsewhere the locals of the frame the failure was raised in stay in place (unless a
    // deeper frame's stay there).
    CallFrame& f = *frame_;
    if (in_.failureMayBeCaught()) {
        // The frame's declarations end with it, as at a return: their entries name the body's
        // locals, which a catch below would otherwise take back among its own. (A log the body
        // took back past where it began is given that length again, empty entries, as
        // InterpFunction::run gives it.)
        endDeclarations();
        if (CallFrame::logBytes(in_) < f.markBytes) in_.declared.resize(f.markBytes / sizeof(Declared));
        if (f.installed()) uninstall();
        in_.depth = f.savedDepth;
        in_.localsHolder = heldBefore_;
    } else if (in_.localsHolder == this) {
        putLocalsInPlace();
        in_.localsHolder = nullptr;
    }
    if (f.bound) f.release(in_);
}

Machine* Machine::top() noexcept {
    auto* const next = static_cast<CallRunPlace*>(in_.machineFrameNext);
    return next != framesBase_ ? &reinterpret_cast<CallRun*>(next->below->run)->machine : this;
}

inline Machine& Machine::pushCall(const InterpFunction& fn, const MachineProgram& q, std::span<const Value> args,
                                  size_t returnPc, uint32_t dst, int level) {
    // One level deeper, which directProgram found below the limit.
    auto* const place = static_cast<CallRunPlace*>(in_.machineFrameNext);
    if (!place->above) [[unlikely]] addCallRunPlace(in_, place);
    auto* const run = reinterpret_cast<CallRun*>(place->run);
    // A frame that a call of the same body left is used as it is; any other is made anew (the one
    // there holds nothing).
    const bool reused = place->idle == q.serial;
    try {
        if (reused) [[likely]] {
            run->restart(in_, fn, args, *this, returnPc, &regs_[dst], level);
        } else {
            place->idle = 0;
            // (Made here rather than through std::construct_at, which GCC keeps out of line.)
            ::new (static_cast<void*>(run))
                CallRun(in_, fn, q, args, *this, returnPc, &regs_[dst], level, place->registers, place->slotRoom);
        }
    } catch (...) {
        if (reused) {
            // (Only the run's part can fail, after the frame took the callee.)
            place->idle = 0;
            std::destroy_at(&run->callee);
        }
        in_.setEvalDepth(level);
        throw;
    }
    in_.machineFrameNext = place->above;
    return run->machine;
}

inline size_t Machine::endCall(Machine*& m) {
    m->leave();
    CallFrame& f = *m->frame_;
    if (f.entry) [[unlikely]] m->in_.endNestedEntry();
    Machine& caller = *f.caller;
    // A body that ran only machine steps changed neither the operator table nor any tree.
    if (m->quiet_) {
        caller.verified_ = m->verified_;
        caller.calleeKnown_ = &m->p_;
    } else {
        // Other code ran in the call (which may have changed a tree): what the frames found of the
        // tables and globals stays when none of them changed since it began, and what they found
        // of the operators when the operator table did not.
        if (caller.quiet_) caller.outsideFrom_ = m->outsideFrom_;
        caller.quiet_ = false;
        caller.calleeKnown_ = caller.calleeBefore_ = nullptr;
        const Interp::Changes now = m->in_.changes();
        if (now.same(m->outsideFrom_)) {
            caller.verified_ = m->verified_ & ~kNothingPending;
        } else {
            caller.verified_ = now.operatorsSince(m->outsideFrom_) ? 0 : m->verified_ & ~kNothingPending;
            caller.forgetGlobals();
        }
    }
    const size_t pc = f.returnPc;
    // (The interpreter as the frame's run knows it, which the run loop holds, rather than this run's.)
    Interp& in = m->in_;
    CallRunPlace* const place = placeOf(&f);
    in.machineFrameNext = place;
    // The level goes back to the caller's step, one above the body's.
    in.setEvalDepth(m->depthBase_ - 1);
    // The callee may be all that holds its body's tree, where the current expression may be.
    in.holdCurrent();
    place->idle = static_cast<CallRun*>(&f)->finish();
    m = &caller;
    return pc;
}

void Machine::dropCall(Machine*& m) {
    Machine& caller = *m->frame_->caller;
    if (m->frame_->entry) in_.endNestedEntry();
    CallRunPlace* const place = placeOf(m->frame_);
    in_.machineFrameNext = place;
    in_.setEvalDepth(m->depthBase_ - 1);
    in_.holdCurrent();
    m->frame_->saved.reset();
    place->idle = static_cast<CallRun*>(m->frame_)->finish();
    m = &caller;
}

std::optional<size_t> Machine::handle(Failure& f) {
    logAnyUnlogged();
    changedOutside(kChangesUnknown);
    forgetCallees();
    if (f.kind == Failure::Error) {
        const MachineTry* t = tryAround(at_);
        if (!t) return std::nullopt;
        put(regs_[t->caught], std::move(f.value));
        return t->handler;
    }
    if (f.kind != Failure::Signal) return std::nullopt;
    // A return leaves every loop and try; a break or continue the tries inside its loop.
    const MachineLoop* loop = f.stop == Stop::SReturn ? nullptr : loopAround(at_);
    const MachineTry* outermost = nullptr;
    for (const MachineTry& t : p_.tries)
        if (at_ >= t.begin && at_ < t.end && (!loop || (t.begin >= loop->begin && t.end <= loop->end)) &&
            (!outermost || t.begin < outermost->begin))
            outermost = &t;
    if (outermost) in_.inTry = regs_[outermost->mark + 1].rawBool();
    if (loop) return f.stop == Stop::SBreak ? loop->exit : loop->next;
    // A signal leaving a loop or a try of the body goes on as itself, as they throw it on.
    if (!f.bare && (outermost || loopAround(at_))) {
        f.bare = true;
        f.thrown = nullptr;
    }
    return std::nullopt;
}

size_t Machine::resume() {
    Failure failure = Failure::of(std::current_exception());
    return unwind(failure);
}

size_t Machine::unwind(Failure& f) {
    for (Machine* m = top();;) {
        if (const std::optional<size_t> pc = m->handle(f)) return *pc;
        if (m == this) {
            endRunHolding();
            f.rethrow();
        }
        // The call's boundary: a return gives the call's value, a break or continue is an error.
        if (f.kind == Failure::Signal && f.stop == Stop::SReturn) {
            put(resultPlace(*m), std::exchange(in_.returnValue, Value()));
            return endCall(m);
        }
        if (f.kind == Failure::Signal)
            f = Failure::error(Value(f.stop == Stop::SBreak ? "Invalid break" : "Invalid continue"));
        m->leaveOnFailure();
        dropCall(m);
    }
}

bool Machine::caughtInRun() noexcept {
    for (Machine* m = top();; m = m->frame_->caller) {
        if (m->tryAround(m->at_)) return true;
        if (m == this) return false;
    }
}

// How a for loop's state (r[dst..dst+3] of its ForPrep and ForNext) walks what it iterates, in
// r[dst + 2]: an array (r[dst], the next index in r[dst + 1]), the runtime's iterator over an
// array's items (its hasNext and next, whose array and position the pass reads itself), the
// runtime's iterator of keys and values (r[dst]), another iterator (its hasNext and next in r[dst]
// and r[dst + 1]), a range (r[dst]), or a range's bounds without the range (the next Int in r[dst],
// the end in r[dst + 1]; see kRangeLoop). A pass over another iterator whose function runs on a
// frame of the run loop is taken up again by the ForNext as the call returns its value into
// r[dst + 3]: that of hasNext (kAskedPass) or of next (kFetchedPass). (The two of ranges last, so
// that one comparison finds them; the iterator's three after it, so that another finds those.)
enum : int32_t { kArrayPass, kItemsPass, kKeyValuePass, kIteratorPass, kAskedPass, kFetchedPass, kRangePass, kBoundsPass };

// A record with no iterator method but its own hasNext and next (a script's own iterator) is the
// iterator: its two functions go to state[0] and state[1] as Interp::iteratorFunctions finds them,
// read here without looking for the host's iterators first. False for anything else.
bool recordIterator(const Value& it, Value* state) {
    static const rt::Name iteratorName("iterator"), hasNextName("hasNext"), nextName("next");
    const rt::Record* r = rt::recordOf(it);
    if (!r || !r->get(iteratorName).isNull()) return false;
    Value hasNext = r->get(hasNextName), next = r->get(nextName);
    if (hasNext.isNull() || next.isNull()) return false;
    state[0] = rt::reached(std::move(hasNext));
    state[1] = rt::reached(std::move(next));
    return true;
}

void Machine::forPrep(const MachineInstr& ins) {
    Value it = copy(ins.a);
    step(ins);
    Value* state = &regs_[ins.dst];
    // An iterator's hasNext and next, found once for the loop (a record's own, where it is its own
    // iterator, without looking for the host's iterators, which it is none of below, and without
    // counting as a call out: no code runs to read them).
    const auto iterator = [&] {
        if (recordIterator(it, state)) {
            state[2] = Value(int32_t{rt::isItemsWalk(state[0], state[1]) ? kItemsPass : kIteratorPass});
            return;
        }
        const Interp::Changes seen = callOutKeeping();
        auto [hasNext, next] = in_.iteratorFunctions(it);
        state[0] = std::move(hasNext);
        state[1] = std::move(next);
        state[2] = Value(int32_t{rt::isItemsWalk(state[0], state[1]) ? kItemsPass : kIteratorPass});
        calledOut(seen);
    };
    if (it.kind() == rt::ValueKind::Record) {
        iterator();
    } else if (it.asArray()) {
        state[0] = std::move(it);
        state[1] = Value(0);
        state[2] = Value(int32_t{kArrayPass});
    } else if (rangeOf(it)) {
        state[0] = std::move(it);
        state[2] = Value(int32_t{kRangePass});
    } else if (it.as<rt::KeyValueIterator>()) {
        state[0] = std::move(it);
        state[1] = Value();
        state[2] = Value(int32_t{kKeyValuePass});
    } else if (Interp::isMap(it)) {
        // The values as they are as the loop begins, which the loop alone sees.
        state[0] = Value(rt::make<rt::Array>(rt::mapValues(it)));
        state[1] = Value(0);
        state[2] = Value(int32_t{kArrayPass});
    } else {
        iterator();
    }
}

bool Machine::forNext(const MachineInstr& ins) {
    Value* state = &regs_[ins.dst];
    const MachineName& s = p_.names[ins.name];
    switch (state[2].rawInt()) {
        case kArrayPass: {
            // (forPrep put an array there)
            const auto* array = static_cast<const rt::Array*>(state[0].rawObject());
            const int32_t i = state[1].rawInt();
            if (i >= array->length()) return false;
            bindLoopName(s, rt::reached(array->get(i)));
            put(state[1], i + 1);
            return true;
        }
        case kItemsPass: {
            // (forPrep found the two functions of an items walk; while they hold their array, the
            // pass reads the array at their position as they would, else their calls raise.)
            const auto* walk = static_cast<const rt::NativeFunction*>(state[1].rawObject());
            if (const rt::Array* array = walk->walkedArray()) {
                int32_t& at = *walk->walkPosition();
                if (at >= array->length()) return false;
                bindLoopName(s, rt::reached(array->get(at++)));
                return true;
            }
            break;
        }
        case kKeyValuePass: {
            auto* pairs = static_cast<rt::KeyValueIterator*>(state[0].rawObject());
            if (!pairs->hasNext()) {
                state[1] = Value();
                return false;
            }
            if (Slot& slot = slots_[s.slot]; slot.local == kFrameVar) {
                // The pair bound last pass takes the next one in place while nothing but the
                // variable, r[dst + 1] and what held it as it was bound holds it (their count in
                // r[dst + 3]) and no weak reference has read it: nothing else can see it change.
                Value& held = state[1];
                if (rt::Record* last = rt::recordOf(held); last && slot.value->rawObject() == last &&
                    last->refCount() == state[3].rawInt() && !last->weaklyWatched() && pairs->nextInto(*last))
                    return true;
                held = pairs->next();
                put(*slot.value, held);
                put(state[3], held.rawObject()->refCount());
                return true;
            }
            state[1] = Value();
            bindLoopName(s, pairs->next());
            return true;
        }
        default: break;
    }
    if (!iteratorHasMore(callOut(state[0], ins))) return false;
    bindLoopName(s, callOut(state[1], ins));
    return true;
}

// The next Int of a range loop's state (its bounds or its range, by `pass`), stepped past; false at
// its end.
[[gnu::always_inline]] inline bool nextInRange(Value* state, int32_t pass, int32_t& at) {
    if (pass == kBoundsPass) [[likely]] {
        at = state[0].rawInt();
        if (at >= state[1].rawInt()) return false;
        std::construct_at(&state[0], rt::wrapAdd(at, 1));
        return true;
    }
    auto* range = static_cast<InterpIterator*>(state[0].rawObject());
    if (!range->hasNext()) return false;
    at = range->next();
    return true;
}

bool Machine::onePassStepsOf(const MachineInstr& ins, Value* state) {
    const bool arith = (ins.flag & kForOneArith) != 0;
    if (state[2].rawInt() == kRangePass) {
        auto* range = static_cast<InterpIterator*>(state[0].rawObject());
        return arith ? onePassSteps<true>(ins, range->min, range->max) : onePassSteps<false>(ins, range->min, range->max);
    }
    // (No code runs in the passes: the bounds are read into Ints and the next one stored back.)
    int32_t at = state[0].rawInt();
    const bool more = arith ? onePassSteps<true>(ins, at, state[1].rawInt()) : onePassSteps<false>(ins, at, state[1].rawInt());
    std::construct_at(&state[0], at);
    return more;
}

// The passes of a range loop whose body is one CompoundName step (`s += i`) or one Arith step:
// while the step is made in place (a local number combined with a number, arithmetic of numbers),
// each pass binds the variable and makes the step here, with nothing dispatched between. True
// when a pass, its variable bound, is left to the body's own instruction; false when the range is
// done.
template <bool Arith>
bool Machine::onePassSteps(const MachineInstr& ins, int32_t& position, int32_t end) {
    const MachineName& s = p_.names[ins.name];
    const MachineInstr& body = p_.code[ins.target];
    // (Stepped in a local of its own, which no store of a value may change, and stored back before
    // the count, which may raise.)
    int32_t at = position;
    while (at < end) {
        // The passes up to the budget's next check run without a count of their own (their
        // number bounds the loop in place of the range's test) and are counted together.
        const int32_t ahead = static_cast<int32_t>(std::min<int64_t>(int64_t{in_.stepsBeforeCheck()} + 1,
                                                                     int64_t{end} - at));
        for (int32_t done = 1; done <= ahead; ++done) {
            const int32_t i = at;
            at = rt::wrapAdd(at, 1);
            bindLoopName(s, i);
            if (Arith ? !arithmeticInPlace(body) : replaced(body.bop, body.hint) || !combineLocal(body)) {
                position = at;
                in_.countSteps(done);
                return true;
            }
        }
        position = at;
        in_.countSteps(ahead);
    }
    return false;
}

// NewMap's map of the distinct texts `keys` (kMapOfTexts), each key's value in the register after
// the key's own in `pairs`.
Value mapOfTexts(const rt::Array& keys, const Value* pairs) {
    auto map = rt::make<rt::StringMap>();
    map->addDistinct(
        keys.items.size(), [&](size_t i) -> const std::string& { return keys.items[i].asString()->utf8(); },
        [&](size_t i) -> const Value& { return pairs[2 * i + 1]; });
    return Value(std::move(map));
}

// The length of a text or an array, which runs no code: true with it in `out`.
[[gnu::always_inline]] inline bool readLength(const Value& o, const MachineName& s, Value& out) {
    static const rt::Name lengthName("length");
    if (!(o.isString() || o.kind() == rt::ValueKind::Array) || !(s.name == lengthName)) return false;
    put(out, o.isString() ? static_cast<const rt::String*>(o.rawObject())->length()
                          : static_cast<const rt::Array*>(o.rawObject())->length());
    return true;
}

// GetField's step of its object `o`; true when a null object skips what follows.
[[gnu::always_inline]] inline bool Machine::getField(const MachineInstr& ins, const Value& o) {
    if (o.isNull() && (ins.flag & kSafe)) {
        enter(ins);
        regs_[ins.dst] = Value();
        if (!(ins.flag & kSkipOnNull)) return false;
        regs_[ins.args] = Value();
        return true;
    }
    // A record's field is read without running code, so without a nesting level.
    enter(ins);
    const MachineName& s = p_.names[ins.name];
    if (rt::Record* r = rt::recordOf(o)) {
        if (const Value* f = r->field(s.name, s.field)) put(regs_[ins.dst], rt::reached(*f));
        else regs_[ins.dst] = Value();
    } else if (!readLength(o, s, regs_[ins.dst])) {
        in_.setEvalDepth(depthBase_ + ins.depth);
        readMember(o, s, regs_[ins.dst]);
    }
    return false;
}

// GetIndex's step of its operands.
[[gnu::always_inline]] inline void Machine::getIndex(const MachineInstr& ins, const Value& container, const Value& index) {
    if (!indexedWithoutCode(container, index)) [[unlikely]] {
        getIndexRunningCode(ins, container, index);
        return;
    }
    step(ins);
    // (An array's index is an Int here.)
    if (container.kind() == rt::ValueKind::Array)
        regs_[ins.dst] = rt::reached(static_cast<const rt::Array*>(container.rawObject())->get(index.rawInt()));
    else if (rt::StringMap* map = constantKeyMap(ins, container, index))
        regs_[ins.dst] = rt::reached(map->get(index.asString()->utf8(), p_.keySites[ins.hint]));
    else
        regs_[ins.dst] = readElement(container, index);
}

// Range's step of its bounds; true when it began the for loop after it (see kRangeLoop).
[[gnu::always_inline]] inline bool Machine::range(const MachineInstr& ins, const Value& a, const Value& b) {
    step(ins);
    if (ins.flag & kRangeLoop) {
        // The loop's state holds the bounds, and the loop begins as its ForPrep begins it.
        const auto [min, max] = a.isInt() && b.isInt() ? std::pair(a.rawInt(), b.rawInt())
                                                       : InterpIterator::bounds(in_, a, b);
        Value* const state = &regs_[ins.dst];
        put(state[0], min);
        put(state[1], max);
        put(state[2], int32_t{kBoundsPass});
        const MachineInstr& prep = p_.code[ins.follow];
        step(prep);
        // The variable is declared in its register now, as the first pass would declare it (only
        // the loop's step runs before it binds the first Int), so that every pass binds it there.
        if (!general_) declare(p_.names[p_.code[prep.target].name].slot, Value(), false);
        return true;
    }
    // A range that nothing else holds where the new one goes (the last of a loop's, whose
    // state the new range begins) takes the new bounds.
    Value& place = regs_[ins.dst];
    if (auto* range = rangeOf(place); range && range->refCount() == 1) range->setBounds(in_, a, b);
    else place = Value(rt::make<InterpIterator>(in_, a, b));
    return false;
}

// VarSet's declaration of `s` holding `value`, after its log entry.
[[gnu::always_inline]] inline void Machine::varSet(const MachineInstr& ins, const Value& value) {
    const MachineName& s = p_.names[ins.name];
    enter(ins);
    if (!general_) [[likely]] {
        declare(s.slot, value, (ins.flag & kVarFinal) != 0);
        return;
    }
    rt::Ref<LocalVar> var = in_.newVar(value, (ins.flag & kVarFinal) != 0);
    LocalVar* raw = var.get();
    in_.setLocal(s.name, std::move(var), s.cache.local);
    recordIs(s, raw);
}

// VarSet's declaration of a value its initialiser made in the local's own register (kVarInPlace).
[[gnu::always_inline]] inline void Machine::varSetInPlace(const MachineInstr& ins) {
    const uint32_t j = p_.names[ins.name].slot;
    Value& place = regs_[ins.a.index];
    if (general_ || (ins.flag & kVarFinal)) [[unlikely]] {
        if (general_) return varSet(ins, place);
        enter(ins);
        return declareFinal(j, std::move(place));
    }
    enter(ins);
    declaredIn(j, place);
}

// The record a field site reads from the record `o` holds, or null when either is none.
rt::Record* recordField(const Value* o, const MachineName& s) {
    rt::Record* r = o ? rt::recordOf(*o) : nullptr;
    Value* f = r ? r->field(s.name, s.field) : nullptr;
    return f ? rt::recordOf(*f) : nullptr;
}

// The whole of `a.name = a.name bop b` or `a.name bop= b` on a record field holding a number and
// a number b, which runs no code: the steps that do it in full, which follow, are skipped. With
// `Fields`, the record may be a field of a's (`a.inner.name`), b a field of a record (see
// FieldUpdate) and the update written `a.name = b bop a.name`; the update of a leaf's field by a
// leaf is made without their tests.
template <bool Fields>
bool Machine::updateField(const MachineInstr& ins) {
    if (updateReplaced(ins)) return false;
    const Value* o = peek(ins.a);
    rt::Record* r = Fields && ins.count ? recordField(o, p_.names[ins.count - 1]) : o ? rt::recordOf(*o) : nullptr;
    if (!r) return o && o->kind() == rt::ValueKind::Instance && !(Fields && ins.count) && updateMember<Fields>(ins, *o);
    // A record of the game's is updated by the steps in full, whose store tells its change.
    if (rt::ScriptChanges::heard(r, false)) return false;
    const MachineName& s = p_.names[ins.name];
    Value* f = r->field(s.name, s.field);
    const Value* b = updateOperand<Fields>(ins);
    if (!f || !f->isNumber() || !b || !b->isNumber()) return false;
    step(ins);
    updateNumber<Fields>(ins, *f, *b);
    if (!ins.unused) put(regs_[ins.dst], *f);
    return true;
}

template <bool Fields>
bool Machine::updateMember(const MachineInstr& ins, const Value& o) {
    const MachineName& s = p_.names[ins.name];
    rt::Object& self = *o.rawObject();
    Value f;
    // A member of a number type is read and written as a number.
    const rt::Member* m = rt::findMember(o, s.name, s.member);
    const bool asNumber = m && m->numberReadLoads && m->writeNumber;
    if (asNumber) f = m->numberValue(m->readNumber(*m, &self));
    else if (!rt::readStoredMember(o, s.name, s.member, f)) return false;
    const Value* b = updateOperand<Fields>(ins);
    if (!f.isNumber() || !b || !b->isNumber()) return false;
    step(ins);
    updateNumber<Fields>(ins, f, *b);
    // (A comparison's truth is no number: it is converted as any value written to the member.)
    if (asNumber && f.isNumber()) {
        writeNumber(*m, self, v::numberOf(f));
    } else {
        // The setter may run code, and may replace what the object was read from.
        const Value held = o;
        const Interp::Changes seen = callOutKeeping();
        rt::setInstanceMember(held, s.name, f, rt::Access::Property, s.member);
        calledOut(seen);
    }
    if (!ins.unused) put(regs_[ins.dst], std::move(f));
    return true;
}

void Machine::readMember(const Value& o, const MachineName& s, Value& out) {
    // A stored member of an instance is read without running code (the interpreter's own fields
    // among them see the frame's locals in place), and so is the length of a text or an array; a
    // getter, a method's binding or a member of another kind of value may run code.
    if (readLength(o, s, out)) return;
    if (o.kind() == rt::ValueKind::Instance) {
        if (rt::readStoredMember(o, s.name, s.member, out)) return;
        if (const rt::Member* number = s.member.member; number && number->readNumber) {
            // A getter of a number gives it without a Value, and may replace what the object was
            // read from.
            const Value held = o;
            const Interp::Changes seen = callOutKeeping();
            out = number->numberValue(number->readNumber(*number, held.rawObject()));
            calledOut(seen);
            return;
        }
    }
    const Interp::Changes seen = callOutKeeping();
    out = in_.get(o, s.name);
    calledOut(seen);
}

void Machine::writeMember(const Value& o, const MachineName& s, const Value& value) {
    if (const rt::Member* number = value.isNumber() ? numberWriter(o, s) : nullptr) {
        writeNumber(*number, *o.rawObject(), v::numberOf(value));
        return;
    }
    // A setter may replace what the object was read from.
    const Value held = o;
    const Interp::Changes seen = callOutKeeping();
    if (held.kind() == rt::ValueKind::Instance) rt::setInstanceMember(held, s.name, value, rt::Access::Property, s.member);
    else in_.set(held, s.name, value);
    calledOut(seen);
}

// The whole of `a[b] = a[b] bop c`, `a[b] = c bop a[b]` or `a[b] bop= c` on an element that holds
// a number (an array's at an Int within it, a map's at a key of its own kind) and a number c,
// which runs no code: the steps that do it in full, which follow, are skipped.
bool Machine::updateIndex(const MachineInstr& ins) {
    if (updateReplaced(ins)) return false;
    const Value* o = peek(ins.a);
    const Value* k = o ? peek(ins.b) : nullptr;
    const Value* b = k ? peek(ins.c) : nullptr;
    if (!b || !b->isNumber()) return false;
    return updateElement(*o, *k, ins.count ? &p_.keySites[ins.count - 1] : nullptr, [&](Value& e) __attribute__((always_inline)) {
        if (!e.isNumber()) return false;
        step(ins);
        updateNumber<true>(ins, e, *b);
        if (!ins.unused) put(regs_[ins.dst], e);
        return true;
    });
}

bool Machine::incrementMember(const MachineInstr& ins, const Value& o, Value& old, Value& next) {
    const MachineName& s = p_.names[ins.name];
    const rt::Member* m = rt::findMember(o, s.name, s.member);
    if (!m || !m->readNumber || !m->writeNumber) return false;
    step(ins);
    if (m->numberReadLoads) {
        old = m->numberValue(m->readNumber(*m, o.rawObject()));
        next = stepped(old, ins.delta);
        writeNumber(*m, *o.rawObject(), v::numberOf(next));
        return true;
    }
    // The getter may run code, and may replace what the object was read from.
    const Value held = o;
    const Interp::Changes seen = callOutKeeping();
    old = m->numberValue(m->readNumber(*m, held.rawObject()));
    calledOut(seen);
    next = stepped(old, ins.delta);
    writeNumber(*m, *held.rawObject(), v::numberOf(next));
    return true;
}

void Machine::increment(const MachineInstr& ins) {
    const MachineName& s = p_.names[ins.name];
    Value old, next;
    switch (ins.flag & kIncrementKind) {
        case kIncrementName: {
            step(ins);
            const Value* v = localValue(s);
            if (!v) in_.syncLocals();
            old = v ? *v : in_.resolve(s.name);
            next = stepped(old, ins.delta);
            storeName(s, next, false);
            break;
        }
        case kIncrementField: {
            Value so;
            const Value& target = read(ins.a, so);
            if (rt::Record* r = rt::recordOf(target)) {
                // Stepping a record's field runs no code.
                step(ins);
                const rt::ScriptChanges::Change change(r, s.name);
                Value* f = r->field(s.name, s.field);
                if (f) old = *f;
                next = stepped(old, ins.delta);
                if (f) put(*f, next);
                else r->set(s.name, next, s.field);
                break;
            }
            if (target.kind() == rt::ValueKind::Instance && incrementMember(ins, target, old, next)) break;
            const Value o = target;
            const Interp::Changes seen = callOutKeeping();
            step(ins);
            if (o.isNull()) {
                if (ins.flag & kIncrementSafe) {
                    regs_[ins.dst] = Value();
                    return;
                }
                in_.invalidAccess(s.name);
            }
            old = in_.get(o, s.name);
            next = stepped(old, ins.delta);
            in_.set(o, s.name, next);
            calledOut(seen);
            break;
        }
        default: {
            Value sa, sb;
            const Value& target = read(ins.a, sa);
            const Value& key = read(ins.b, sb);
            // An element is stepped as an Int.
            const auto stepFrom = [&](const Value& element) {
                const int32_t was = v::toInt(element);
                old = Value(was);
                next = Value(rt::wrapAdd(was, ins.delta));
            };
            // An element holding a number is stepped in place, which runs no code.
            const bool inPlace = updateElement(target, key, keySiteOf(p_, ins), [&](Value& e) {
                if (!e.isNumber()) return false;
                step(ins);
                stepFrom(e);
                put(e, next);
                return true;
            });
            if (inPlace) break;
            const Value container = target;
            const Value index = key;
            const Interp::Changes seen = callOutKeeping();
            step(ins);
            stepFrom(readElement(container, index));
            writeElement(container, index, next);
            calledOut(seen);
            break;
        }
    }
    if (!ins.unused) regs_[ins.dst] = (ins.flag & kIncrementPrefix) ? next : old;
}

Value Machine::callMethod(const MachineInstr& ins) {
    static const rt::Name push("push");
    const MachineName& s = p_.names[ins.name];
    // The receiver: a register, or a name known to be a global or a local (`Math`, `sprite`), is
    // read where it is, without the lookup.
    Value scratch;
    const Value* const inPlace = receiverInPlace(ins.a);
    const Value& o = inPlace ? *inPlace : (scratch = copy(ins.a));
    step(ins);
    if (o.isNull()) {
        if (ins.flag & kSafe) return Value();
        in_.invalidAccess(s.name);
    }
    const std::span<const Value> args(regs_.data() + ins.args, ins.count);
    // Unless a using entry could take the call first: the array push and a map's keys for a loop
    // run no code. Unless the interpreter also finds members its own way, the method is found
    // through the site; one free of script code given plain arguments runs none either, so what
    // the run found stays, and nothing lets go of the receiver where it is.
    const bool noUsings = !in_.usings || in_.usings->items.empty();
    if (noUsings) {
        if (o.kind() == rt::ValueKind::Array && ins.count == 1 && s.name == push) {
            rt::Array* a = o.asArray();
            const rt::ScriptChanges::Change change(a, a->length(), a->items.size());
            a->push(args[0]);
            return Value(a->length());
        }
        if ((ins.flag & kLoopKeys) && Interp::isMap(o)) return Value(rt::make<rt::Array>(rt::mapKeys(o)));
    }
    rt::SiteMethod found = rt::SiteMethod::None;
    if (noUsings && in_.plain()) {
        found = rt::methodAt(o, s.name, s.member);
        // A method free of script code is called as found from then on while the site holds it.
        if (found != rt::SiteMethod::ScriptFree) ins.hint = kFoundCallingOut;
        else ins.hint = callableOnNumbers(o, s.member.member, ins.count) ? kFoundOnNumbers : kFoundScriptFree;
        if (found == rt::SiteMethod::ScriptFree && plainArguments(args)) {
            Value result = rt::callMethodFound(o, args, s.member);
            in_.afterNativeCall();
            return result;
        }
    }
    // Held for the call, which may let go of it where it is.
    const Value receiver = o;
    const Interp::Changes seen = callOutKeeping();
    Value result;
    if (found != rt::SiteMethod::None) {
        result = rt::callMethodFound(receiver, args, s.member);
        in_.afterNativeCall();
    } else {
        result = in_.fcall(receiver, s.name, args);
    }
    calledOut(seen);
    return result;
}

const MachineLoop* Machine::loopAround(size_t at) const {
    const MachineLoop* inner = nullptr;
    for (const MachineLoop& l : p_.loops)
        if (at >= l.begin && at < l.end && (!inner || l.begin >= inner->begin)) inner = &l;
    return inner;
}

const MachineTry* Machine::tryAround(size_t at) const {
    const MachineTry* inner = nullptr;
    for (const MachineTry& t : p_.tries)
        if (at >= t.begin && at < t.end && (!inner || t.begin >= inner->begin)) inner = &t;
    return inner;
}

// Whether equality of the two runs no code: unless a text meets an object (compared by its text
// form) or two objects meet (enum values by their arguments).
inline bool equalityRunsNoCode(const Value& a, const Value& b) noexcept {
    constexpr auto kFirstHeld = rt::ValueKind::String;
    return a.kind() < kFirstHeld || b.kind() < kFirstHeld || (a.isString() && b.isString());
}

// Equality of a constant and a subject whose comparison runs no code: two Ints and two texts
// compared in place, a text first by identity (the program's equal texts are one string).
inline bool sameWithoutCode(const Value& constant, const Value& subject) {
    if (constant.isInt() && subject.isInt()) return constant.rawInt() == subject.rawInt();
    if (constant.isString() && subject.isString()) {
        if (constant.rawObject() == subject.rawObject()) return true;
        const std::string& x = textOf(constant);
        const std::string& y = textOf(subject);
        return x.size() == y.size() && std::memcmp(x.data(), y.data(), x.size()) == 0;
    }
    return v::equals(constant, subject);
}

bool Machine::matched(const MachineInstr& ins) {
    Value sa, sb;
    const Value& a = read(ins.a, sa);
    const Value& b = read(ins.b, sb);
    enter(ins);
    if (equalityRunsNoCode(a, b)) return sameWithoutCode(a, b);
    const Value x = a, y = b;
    in_.setEvalDepth(depthBase_ + ins.depth);
    const Interp::Changes seen = callOutKeeping();
    const bool same = v::equals(x, y);
    calledOut(seen);
    return same;
}

inline size_t Machine::switchTarget(const MachineInstr& ins) {
    const MachineSwitch& table = p_.switches[ins.count];
    const Value& subject = regs_[ins.a.index];
    if (subject.isInt() && !table.intEntries.empty()) {
        // Comparing Ints runs no code, so only the last constant the walk evaluates stays current:
        // the one that matches, else the last.
        const int64_t k = int64_t{subject.rawInt()} - table.lowest;
        const uint32_t found = k >= 0 && k < static_cast<int64_t>(table.intEntries.size()) ? table.intEntries[static_cast<size_t>(k)] : 0;
        const MachineSwitch::Entry& e = table.entries[(found ? found : table.entries.size()) - 1];
        in_.enterHeld(e.node);
        return found ? e.target : table.miss;
    }
    if (subject.isString() && !table.textLengths.empty()) {
        // Comparing texts runs no code either: a text is compared only with the constants of its
        // length, first by identity (the program's equal texts are one string).
        const std::string& text = textOf(subject);
        for (size_t i = 0; i < table.textLengths.size(); ++i) {
            if (table.textLengths[i] != text.size()) continue;
            const MachineSwitch::Entry& e = table.entries[i];
            if (e.constant.rawObject() != subject.rawObject() && std::memcmp(textOf(e.constant).data(), text.data(), text.size()) != 0)
                continue;
            in_.enterHeld(e.node);
            return e.target;
        }
        in_.enterHeld(table.entries.back().node);
        return table.miss;
    }
    return switchSearch(ins, table, subject);
}

size_t Machine::switchSearch(const MachineInstr& ins, const MachineSwitch& table, const Value& subject) {
    // Each constant is current as the walk evaluates it, up to the one that matches.
    for (const MachineSwitch::Entry& e : table.entries) {
        if (equalityRunsNoCode(e.constant, subject)) {
            if (!sameWithoutCode(e.constant, subject)) continue;
            in_.enterHeld(e.node);
            return e.target;
        }
        in_.enterHeld(e.node);
        const Value held = subject;
        in_.setEvalDepth(depthBase_ + ins.depth);
        const Interp::Changes seen = callOutKeeping();
        const bool same = v::equals(e.constant, held);
        calledOut(seen);
        if (same) return e.target;
    }
    if (!table.entries.empty()) in_.enterHeld(table.entries.back().node);
    return table.miss;
}

bool Machine::operatorsOwn(uint64_t mask) {
    // Where the table held each operator when last looked at.
    static thread_local uint32_t hints[Interp::kOperatorCount] = {};
    for (uint64_t rest = mask & ~verified_; rest; rest &= rest - 1) {
        const auto op = static_cast<unsigned>(std::countr_zero(rest));
        if (replaced(static_cast<Op>(op), hints[op])) return false;
    }
    return true;
}

bool Machine::arithmetic(const MachineInstr& ins) { return arithmeticInPlace(ins); }

void Machine::makeFunction(const MachineInstr& ins) {
    const MachineFunction& f = p_.functions[ins.count];
    // The function captures the locals its literal names (or every one) as they are: those the
    // frame holds, else those in place.
    const bool held = in_.localsHolder == this;
    bool onlyBase = false;
    const InterpFunction::Captures& captures = f.signature->captures(f.body.get());
    Locals captured = !held                ? (in_.syncLocals(), InterpFunction::capturing(in_.locals, captures))
                      : captures.all ? capturedLocals(onlyBase)
                                     : capturedNamed(onlyBase, f, captures);
    enter(ins);
    auto fn = rt::make<InterpFunction>(in_, f.signature, f.body, std::move(captured));
    auto self = MachineFunction::NamesLayout::kNoSelf;
    if (!f.signature->name.empty()) {
        // A named function is a global at the top level, else a local it sees itself by.
        const MachineName& s = p_.names[ins.name];
        if (in_.depth == 0) {
            const Interp::Changes seen = callOutKeeping();
            in_.variables->set(s.name.str(), Value(fn));
            calledOut(seen);
        } else {
            // A body that never names the function (nor reads locals by name) needs no record of
            // it: the value is then no cycle of its own, and goes with the last local or value
            // holding it, and the name is declared as a `var` is.
            const bool named = captures.all || captures.has(s.name);
            // (Whether the captured list may name it, before its declaration adds the name.)
            const bool listed = named && (!held || mayCaptureName(s.slot));
            logDeclaration(s);
            if (!named && !general_) {
                declare(s.slot, Value(fn), false);
            } else {
                rt::Ref<LocalVar> var = in_.newVar(Value(fn), false);
                LocalVar* raw = var.get();
                if (general_) {
                    in_.setLocal(s.name, var, s.cache.local);
                } else {
                    regs_[p_.storage[s.slot]] = Value(var);
                    appeared(s.slot);
                }
                if (named) {
                    fn->captureSelf(s.name, std::move(var), listed);
                    self = listed ? MachineFunction::NamesLayout::kSelfListed : MachineFunction::NamesLayout::kSelfAdded;
                }
                recordIs(s, raw);
            }
        }
    }
    // Made on a call's frame that added no name to those it began with, it captures the names of
    // the frame's function (then its own when named), as the literal's last value did when made
    // so on a frame of a function of the same names.
    if (onlyBase && frame_ && !frame_->installed()) {
        MachineFunction::NamesLayout& last = f.lastNames;
        const uint64_t frameNames = frame_->fn().namesKey();
        if (last.frameNames == frameNames && last.self == self && last.capturesAt == captures.at) {
            fn->namesAs(last.key);
        } else {
            last = {frameNames, self, captures.at, fn->id()};
        }
    } else if (!captures.all) {
        // Made elsewhere, its names are compared with those of the literal's last value made so.
        MachineFunction::CapturedNames& last = f.lastCaptured;
        const Locals& names = fn->captured();
        const bool same = last.key && last.names.size() == names.size() &&
                          std::equal(names.begin(), names.end(), last.names.begin(), [](const LocalSlot& s, rt::Name n) { return s.name == n; });
        if (same) {
            fn->namesAs(last.key);
        } else {
            last.names.clear();
            for (const LocalSlot& s : names) last.names.push_back(s.name);
            last.key = fn->id();
        }
    }
    regs_[ins.dst] = Value(std::move(fn));
}

Value Machine::construct(const MachineInstr& ins) {
    step(ins);
    // (A class named by a short name is looked up among the locals too.)
    in_.syncLocals();
    const std::span<const Value> args(regs_.data() + ins.args, ins.count);
    const Interp::Changes seen = callOutKeeping();
    Value made = in_.cnew(p_.constants[ins.b.index].toString(), args);
    calledOut(seen);
    return made;
}

Value Machine::declare(const MachineInstr& ins) {
    step(ins);
    const rt::EnumValue& d = *p_.constants[ins.a.index].asEnumValue();
    const Interp::Changes seen = callOutKeeping();
    Value result;
    switch (d.index) {
        case ExprDef::EImport: result = in_.evalImport(d); break;
        case ExprDef::EEnum: in_.evalEnum(d); break;
        default: in_.useUsing(argOf(d, 0).toString()); break;
    }
    calledOut(seen);
    return result;
}

size_t Machine::raise(const MachineInstr& ins) {
    if (ins.flag == kThrowSignal) {
        step(ins);
        throw StopSignal{static_cast<Stop::Index>(ins.count)};
    }
    Value value = copy(ins.a);
    step(ins);
    if (ins.flag == kThrowError) in_.error(ErrorDef::make(static_cast<ErrorDef::Index>(ins.count), value));
    // A value a try of this run catches goes there without an exception.
    if (!caughtInRun()) throw rt::Error(std::move(value));
    Failure f = Failure::error(value);
    return unwind(f);
}

inline Value Machine::run() {
    Value result = runFrom(0);
    runningCode_ = nullptr;
    return result;
}

// Without cross-jumping: GCC would merge the steps' identical ends into a few shared jumps to the
// next step, each predicted for all the steps that share it.
[[gnu::optimize("no-crossjumping")]] Value Machine::runFrom(size_t pc) {
    // Each step's code, in the order of MachineOp, then the forms of OperandForm. Every step ends in a jump of its own to the next
    // step's code, which the processor predicts apart from the jumps that end the other steps; the
    // step holds where its code is (MachineInstr::run), so the jump needs no lookup of its op.
    static const void* const kSteps[] = {
        &&onMove,
        &&onEnter,
        &&onCheckOp,
        &&onBinary,
        &&onNot,
        &&onNeg,
        &&onBitNot,
        &&onTruth,
        &&onJump,
        &&onBranch,
        &&onJumpIfNotNull,
        &&onStoreName,
        &&onCompoundName,
        &&onIncrement,
        &&onGetField,
        &&onSetField,
        &&onFieldUpdate,
        &&onGetIndex,
        &&onSetIndex,
        &&onIndexUpdate,
        &&onRange,
        &&onMark,
        &&onRestore,
        &&onVarPush,
        &&onVarSet,
        &&onForPrep,
        &&onForNext,
        &&onCall,
        &&onCallOperands,
        &&onBinaryConst,
        &&onBinaryRegs,
        &&onBinaryNames,
        &&onCallMethod,
        &&onNewArray,
        &&onNewObject,
        &&onObjectSet,
        &&onWalk,
        &&onReturn,
        &&onForNextChecked,
        &&onMatch,
        &&onTryBegin,
        &&onSetTry,
        &&onThrow,
        &&onMakeFunction,
        &&onNew,
        &&onNewMap,
        &&onDeclare,
        &&onSwitchTable,
        &&onArith,
        &&onArithBranch,
        &&onArithOfRun,
        &&onBinaryRegConst,
        &&onMoveRegister,
        &&onMoveConstant,
        &&onMoveName,
        &&onGetFieldOfName,
        &&onDeclareIntConst,
        &&onDeclareIntRegConst,
        &&onDeclareIntRegs};
    static_assert(std::size(kSteps) == kStepForms, "a step's code for every MachineOp and operand form");
    stepCode_ = kSteps;
    link(p_);
    Machine* m = nullptr;
    const MachineInstr* code = nullptr;
    const MachineInstr* next = nullptr;  // the step running
    int32_t x = 0, y = 0;  // the Int operands of BinaryConst, BinaryRegConst and BinaryRegs
    // A step whose body holds values runs it in a block of its own that `break` leaves, so that
    // they are destroyed before the jump to the next step: a computed goto out of a block runs no
    // destructors (GCC), or is refused (clang).
#define NEXT_STEP                                    \
    do {                                             \
        next = &code[pc];                            \
        pc = next->follow;                           \
        goto* next->run;                             \
    } while (false)
    // The end of a call's body at Return `ret`, whose value `store` puts in `place` (a register
    // moved out, or a value read): the run goes on in the caller, whose register takes the value at
    // once (the arguments are not read any more). A signal still pending is taken as the call's
    // boundary takes it.
#define END_CALL(ret, store)                                                                 \
    do {                                                                                     \
        m->enter(ret);                                                                       \
        Value& place = resultPlace(*m);                                                      \
        store;                                                                               \
        m->returnedFromCall(ret, place);                                                     \
        const bool onlySteps = m->quiet();                                                   \
        pc = endCall(m);                                                                     \
        code = onlySteps ? m->resumeCode_ : m->recheck();                                    \
    } while (false)
    // A failure a step raises leaves the steps for the catch below, which takes the step from
    // `next` (so no step stores where it is as it begins); the frame that takes the failure goes
    // on from where it says, in the form of its code the operators call for.
    for (;;) try {
    m = top();
    code = m->recheck();
    runningCode_ = &code;
    NEXT_STEP;
    onMove: {
        const MachineInstr& ins = *next;
        m->withOperand<&Machine::move>(ins);
        NEXT_STEP;
    }
    onMoveRegister: {
        const MachineInstr& ins = *next;
        m->move(ins, m->regs_[ins.a.index]);
        NEXT_STEP;
    }
    onMoveConstant: {
        const MachineInstr& ins = *next;
        m->move(ins, m->p_.constants[ins.a.index]);
        NEXT_STEP;
    }
    onMoveName: {
        const MachineInstr& ins = *next;
        const Value* const a = m->slots_[ins.a.slot].value;
        if (!a) [[unlikely]] goto onMove;
        m->move(ins, *a);
        NEXT_STEP;
    }
    onEnter: {
        const MachineInstr& ins = *next;
        m->in_.enterHeld(ins.at);
        NEXT_STEP;
    }
    onCheckOp: {
        const MachineInstr& ins = *next;
        if (m->replaced(ins.bop, ins.hint)) {
            m->walk(ins);
            pc = ins.flag ? m->walkedBranch(ins) : ins.target;
        }
        NEXT_STEP;
    }
    onBinary: {
        const MachineInstr& ins = *next;
        if (m->replaced(ins)) {
            m->walk(ins);
        } else {
            // Operands read in place, unless a name is found only by a lookup that makes its value.
            const Value* a = m->knownOperand(ins.a);
            const Value* b = a ? m->knownOperand(ins.b) : nullptr;
            if (b) [[likely]] {
                // Two Int operands of a comparison that branches: the truth goes to the branch directly.
                if (ins.flag & (kThenBranch | kThenStore)) {
                    if ((ins.flag & kThenBranch) && a->isInt() && b->isInt()) {
                        pc = m->comparedAndBranched(ins, code[pc], pc, a->rawInt(), b->rawInt());
                        NEXT_STEP;
                    }
                    // Other operands that compare without running code: the truth to the branch too.
                    if ((ins.flag & kThenBranch) && a->isPlain() && b->isPlain()) {
                        m->comparingOtherThanNumbers(*a, *b);
                        pc = m->truthBranched(ins, code[pc], pc, comparisonTruth(ins.bop, *a, *b));
                        NEXT_STEP;
                    }
                    if ((ins.flag & kThenStore) && m->storedInField(ins, code[pc], *a, *b)) {
                        ++pc;
                        NEXT_STEP;
                    }
                }
                m->binaryStep(ins, *a, *b);
            } else {
                m->binaryLookedUp(ins);
            }
        }
        if (ins.flag & kThenBranch) pc = m->branched(code[pc], pc, v::isTrue(m->regs_[ins.dst]));
        if (ins.flag & kThenReturn) goto onReturnMade;
        NEXT_STEP;
    }
    onNot: {
        m->unary(*next, [](const Value& a) { return Value(!v::isTrue(a)); });
        NEXT_STEP;
    }
    onNeg: {
        m->unary(*next, [](const Value& a) { return v::floatResult(-v::toFloat(a)); });
        NEXT_STEP;
    }
    onBitNot: {
        m->unary(*next, [](const Value& a) { return Value(~v::toInt(a)); });
        NEXT_STEP;
    }
    onTruth: {
        const MachineInstr& ins = *next;
        if (m->withOperand<&Machine::truth>(ins)) pc = ins.target;
        NEXT_STEP;
    }
    onJump: {
        const MachineInstr& ins = *next;
        // A jump back is a loop's pass.
        if (ins.target < pc) m->in_.countStep();
        pc = ins.target;
        NEXT_STEP;
    }
    onBranch: {
        const MachineInstr& ins = *next;
        const Value* a = m->known(ins.a);
        const bool t = a ? v::isTrue(*a) : m->truthLookedUp(ins.a);
        m->enter(ins);
        if (t == (ins.flag != 0)) pc = m->branchTarget(ins);
        NEXT_STEP;
    }
    onJumpIfNotNull: {
        const MachineInstr& ins = *next;
        if (!m->regs_[ins.a.index].isNull()) pc = ins.target;
        NEXT_STEP;
    }
    onStoreName: {
        do {
            const MachineInstr& ins = *next;
            if (m->replaced(ins)) {
                m->walk(ins);
                break;
            }
            // A register's value is stored from where it is (nothing else writes the registers).
            if (ins.a.kind == MachineArg::Reg && ins.unused) {
                m->enter(ins);
                // Nothing reads the register again, so a local's record takes its value without a
                // copy; the store runs no code, so it sets no nesting level.
                Slot& slot = m->slots_[ins.b.slot];
                if (writableInPlace(slot.local)) [[likely]] {
                    put(*slot.value, std::move(m->regs_[ins.a.index]));
                    break;
                }
                m->in_.setEvalDepth(m->depthBase_ + ins.depth);
                m->storeName(m->p_.names[ins.name], m->regs_[ins.a.index], ins.flag != 0);
                break;
            }
            Value value = m->copy(ins.a);
            m->enter(ins);
            m->in_.setEvalDepth(m->depthBase_ + ins.depth);
            m->storeName(m->p_.names[ins.name], value, ins.flag != 0);
            if (!ins.unused) put(m->regs_[ins.dst], std::move(value));
        } while (false);
        NEXT_STEP;
    }
    onCompoundName: {
        do {
            const MachineInstr& ins = *next;
            if (m->replaced(ins)) {
                m->walk(ins);
                break;
            }
            if ((ins.flag & kCompoundRead) ? m->combineReadLocal(ins) : m->combineLocal(ins)) break;
            const MachineName& s = m->p_.names[ins.name];
            Value sa;
            const Value current = (ins.flag & kCompoundRead) ? m->regs_[ins.args] : m->readName(s, sa);
            const Value b = m->copy(ins.b);
            const Interp::Changes seen = m->callOutKeeping();
            m->step(ins);
            Value result = binary(ins.bop, current, b);
            m->calledOut(seen);
            m->storeName(s, result, true);
            if (!ins.unused) m->regs_[ins.dst] = std::move(result);
        } while (false);
        NEXT_STEP;
    }
    onIncrement: {
        const MachineInstr& ins = *next;
        if (!m->incrementInPlace(ins)) m->increment(ins);
        NEXT_STEP;
    }
    onGetField: {
        const MachineInstr& ins = *next;
        // (True when a null object skips what follows.)
        if (m->withOperand<&Machine::getField>(ins)) pc = ins.target;
        NEXT_STEP;
    }
    onGetFieldOfName: {
        const MachineInstr& ins = *next;
        const Value* const a = m->slots_[ins.a.slot].value;
        if (!a) [[unlikely]] goto onGetField;
        if (m->getField(ins, *a)) pc = ins.target;
        NEXT_STEP;
    }
    onSetField: {
        do {
            const MachineInstr& ins = *next;
            if (m->replaced(ins)) {
                m->walk(ins);
                break;
            }
            Value value = m->copyOperand(ins.b);
            Value so;
            const Value& o = m->read(ins.a, so);
            // A record's field is stored without running code, so without a nesting level.
            m->enter(ins);
            if (o.isNull() && (ins.flag & kSafe)) {
                m->regs_[ins.dst] = Value();
                break;
            }
            const MachineName& s = m->p_.names[ins.name];
            if (rt::Record* r = rt::recordOf(o)) {
                // The field where the site last found it takes the value in place.
                const rt::ScriptChanges::Change change(r, s.name);
                Value* const place = r->field(s.name, s.field);
                if (ins.unused) {
                    if (place) [[likely]] put(*place, std::move(value));
                    else r->set(s.name, std::move(value), s.field);
                    break;
                }
                if (place) [[likely]] put(*place, value);
                else r->set(s.name, value, s.field);
            } else {
                m->in_.setEvalDepth(m->depthBase_ + ins.depth);
                m->writeMember(o, s, value);
            }
            if (!ins.unused) m->regs_[ins.dst] = std::move(value);
        } while (false);
        NEXT_STEP;
    }
    onFieldUpdate: {
        const MachineInstr& ins = *next;
        if ((ins.count | ins.args | (ins.flag & kUpdateReversed)) ? m->updateField<true>(ins) : m->updateField<false>(ins))
            pc = ins.target;
        NEXT_STEP;
    }
    onGetIndex: {
        const MachineInstr& ins = *next;
        m->withOperands<&Machine::getIndex>(ins);
        NEXT_STEP;
    }
    onSetIndex: {
        do {
            const MachineInstr& ins = *next;
            Value value = m->copy(ins.c);
            const Value container = m->copy(ins.a);
            // (A constant key is read where it is: nothing changes a program's constants.)
            Value key;
            const Value& index = ins.b.kind == MachineArg::Const ? m->p_.constants[ins.b.index] : (key = m->copy(ins.b));
            if (!indexedWithoutCode(container, index)) [[unlikely]] {
                const Interp::Changes seen = m->callOutKeeping();
                m->step(ins);
                writeElement(container, index, value);
                m->calledOut(seen);
            } else {
                m->step(ins);
                if (rt::StringMap* map = constantKeyMap(ins, container, index)) {
                    const rt::ScriptChanges::Change change(map, index);
                    map->set(index.asString()->utf8(), value, m->p_.keySites[ins.hint]);
                } else {
                    writeElement(container, index, value);
                }
            }
            if (!ins.unused) m->regs_[ins.dst] = std::move(value);
        } while (false);
        NEXT_STEP;
    }
    onIndexUpdate: {
        const MachineInstr& ins = *next;
        if (m->updateIndex(ins)) pc = ins.target;
        NEXT_STEP;
    }
    onRange: {
        const MachineInstr& ins = *next;
        // (True when the step began the loop, which goes on at its ForPrep's target.)
        if (m->withOperands<&Machine::range>(ins))
            pc = m->p_.code[ins.follow].target;
        NEXT_STEP;
    }
    onMark: {
        m->beginScope(*next);
        NEXT_STEP;
    }
    onRestore: {
        const MachineInstr& ins = *next;
        if ((ins.flag & kScopeUnlogged) && m->unlogged_) [[likely]] {
            // A range's next pass may leave the block's names standing (when the budget's count
            // cannot fail on it, which would leave the block ended).
            const bool leaves = (ins.flag & kScopeLeavesNames) && m->in_.stepsBeforeCheck() > 0;
            if (!leaves) {
                m->endUnlogged();
                if (!(ins.flag & kScopeEndsPass)) NEXT_STEP;
            }
            // The loop's ForNext, made here, and the next pass's block opened as its first step would.
            next = &code[pc];
            const MachineInstr& loop = *next;
            pc = loop.follow;
            m->in_.countStep();
            Value* state = &m->regs_[loop.dst];
            const int32_t pass = state[2].rawInt();
            if (pass >= kRangePass) {
                if (int32_t at; nextInRange(state, pass, at)) {
                    m->bindLoopName(m->p_.names[loop.name], at);
                    pc = leaves ? m->reopenLeavingNames(code, loop.target) : m->reopenUnlogged<false>(ins, code, loop.target);
                } else if (leaves) {
                    m->endUnlogged();
                }
                NEXT_STEP;
            }
            if (leaves) m->endUnlogged();
            if (pass >= kIteratorPass) goto onIteratorPass;
            if (m->forNext(loop)) pc = m->reopenUnlogged<true>(ins, code, loop.target);
            NEXT_STEP;
        }
        if (ins.flag & kScopeLeft) {
            m->logAnyUnlogged();
            // A jump back is a loop's pass.
            if (ins.target < pc) m->in_.countStep();
            pc = ins.target;
            NEXT_STEP;
        }
        m->restoreScopeTo(static_cast<size_t>(m->regs_[ins.a.index].rawInt()), m->p_.scopes[ins.count]);
        NEXT_STEP;
    }
    onVarPush: {
        const MachineInstr& ins = *next;
        if (ins.flag & kVarMark) m->beginScope(ins);
        m->enter(ins);
        m->logDeclaration(m->p_.names[ins.name], ins);
        NEXT_STEP;
    }
    onVarSet: {
        const MachineInstr& ins = *next;
        m->unloggedDeclared_ = ins.args;
        if (ins.flag & kVarInPlace) {
            m->varSetInPlace(ins);
            NEXT_STEP;
        }
        if (ins.flag & kVarPush) {
            if (ins.flag & kVarMark) m->beginScope(ins);
            m->logDeclaration(m->p_.names[ins.name], ins);
        }
        m->withOperand<&Machine::varSet>(ins);
        NEXT_STEP;
    }
    onDeclareIntConst:
        // A declaration of a value one step of Ints makes (Machine::declaresIntOf), else the steps
        // one by one from the log entry's.
        if (const uint32_t to = m->declareInt<MachineOp::BinaryConst>(code, *next, code[pc]); to != kGiveWay) [[likely]] {
            pc = to;
            NEXT_STEP;
        }
        goto onVarPush;
    onDeclareIntRegConst:
        if (const uint32_t to = m->declareInt<MachineOp::BinaryRegConst>(code, *next, code[pc]); to != kGiveWay) [[likely]] {
            pc = to;
            NEXT_STEP;
        }
        goto onVarPush;
    onDeclareIntRegs:
        if (const uint32_t to = m->declareInt<MachineOp::BinaryRegs>(code, *next, code[pc]); to != kGiveWay) [[likely]] {
            pc = to;
            NEXT_STEP;
        }
        goto onVarPush;
    onForPrep: {
        const MachineInstr& ins = *next;
        m->forPrep(ins);
        pc = ins.target;
        NEXT_STEP;
    }
    onForNext: {
        const MachineInstr& ins = *next;
        m->in_.countStep();
        Value* state = &m->regs_[ins.dst];
        const int32_t pass = state[2].rawInt();
        if (pass >= kRangePass) {
            if (ins.flag & (kForOneCompound | kForOneArith)) {
                if (m->onePassStepsOf(ins, state)) pc = ins.target;
            } else if (int32_t at; nextInRange(state, pass, at)) {
                m->bindLoopName(m->p_.names[ins.name], at);
                pc = ins.target;
            }
        } else if (pass >= kIteratorPass) {
            goto onIteratorPass;
        } else if (m->forNext(ins)) {
            pc = ins.target;
        }
        NEXT_STEP;
    }
    onIteratorPass: {
        // A pass over an iterator: hasNext, then next, each of them a function of this script run
        // on a frame of its own in this loop (as Call runs one) that returns into r[dst + 3] and
        // goes on at this ForNext again, which takes up the pass where it was left; any other
        // function is called where it is.
        const MachineInstr& ins = *next;
        Value* state = &m->regs_[ins.dst];
        int32_t calling = kAskedPass;
        if (const int32_t pass = state[2].rawInt(); pass == kFetchedPass) {
            state[2] = Value(int32_t{kIteratorPass});
            m->bindLoopName(m->p_.names[ins.name], std::move(state[3]));
            pc = ins.target;
            NEXT_STEP;
        } else if (pass == kAskedPass) {
            state[2] = Value(int32_t{kIteratorPass});
            if (!iteratorHasMore(state[3])) {
                state[3] = Value();
                NEXT_STEP;
            }
            calling = kFetchedPass;
        }
        const Value& callee = state[calling == kAskedPass ? 0 : 1];
        const int level = m->depthBase_ + ins.depth;
        InterpFunction* fn = nullptr;
        const MachineProgram* const q = m->frameProgramOf(callee, level, fn);
        if (!q || !m->in_.beginNestedEntry()) {
            state[3] = m->callOut(callee, ins);
            state[2] = Value(calling);
            pc = ins.place;
            NEXT_STEP;
        }
        state[2] = Value(calling);
        m->resumeCode_ = code;
        m->at_ = ins.place;
        next = nullptr;  // (the step is placed: the catch need not keep it)
        try {
            m = &m->pushCall(*fn, *q, std::span<const Value>(), ins.place, ins.dst + 3, level);
        } catch (...) {
            m->in_.endNestedEntry();
            throw;
        }
        m->frame_->entry = true;
        code = m->recheck();
        pc = 0;
        NEXT_STEP;
    }
    onForNextChecked: {
        // A range's pass skips the body's leading CheckOp while its operator is known to hold its
        // own entry; anything else is ForNext's.
        const MachineInstr& ins = *next;
        Value* state = &m->regs_[ins.dst];
        const int32_t pass = state[2].rawInt();
        if (pass < kRangePass) goto onForNext;
        m->in_.countStep();
        if (int32_t at; nextInRange(state, pass, at)) {
            m->bindLoopName(m->p_.names[ins.name], at);
            pc = ins.target + ((m->verified_ >> static_cast<unsigned>(ins.bop)) & 1);
        }
        NEXT_STEP;
    }
    onCall: {
        // A function of this script whose body runs on a frame, called by a name found where it
        // is: the call needs no value of its own to hold the callee until the frame holds it. Any
        // other call is the general one's.
        const MachineInstr& ins = *next;
        const Value* const callee = m->calleeInPlace(ins.a);
        if (!callee) goto onCallGeneral;
        m->enter(ins);
        rt::Object* const object = callee->rawObject();
        // (The class is known by its type's record alone: a copy of it elsewhere only sends the
        // call the general way, which compares types in full.)
        if (callee->kind() != rt::ValueKind::Function || &typeid(*object) != &typeid(InterpFunction)) goto onCallGeneral;
        auto* const fn = static_cast<InterpFunction*>(object);
        if (!fn->madeBy(m->in_)) goto onCallGeneral;
        const int level = m->depthBase_ + ins.depth;
        const MachineProgram* const q = m->directProgram(*fn, ins.count, level);
        if (!q) goto onCallGeneral;
        // The body runs on a frame of its own in this loop, from its first step. (The other calls
        // count against the time budget as they run the body.)
        m->in_.countStep();
        m->resumeCode_ = code;
        m->at_ = next->place;
        next = nullptr;  // (the step is placed: the catch need not keep it)
        m = &m->pushCall(*fn, *q, std::span<const Value>(m->regs_.data() + ins.args, ins.count), pc, ins.dst, level);
        code = m->recheck();
        pc = 0;
        NEXT_STEP;
    }
    onCallGeneral: {
        do {
            const MachineInstr& ins = *next;
            Value f;
            const Value& callee = m->readCallee(ins.a, f);
            m->enter(ins);
            // (The level is set where the call is made: a frame's sets its body's.)
            const int level = m->depthBase_ + ins.depth;
            const std::span<const Value> args(m->regs_.data() + ins.args, ins.count);
            // A function of this script is run without the runtime's general call. It runs on
            // locals of its own and gives these back as they were, so only the operator table
            // may have changed.
            rt::Object* const object = callee.rawObject();
            if (callee.kind() == rt::ValueKind::Function && typeid(*object) == typeid(InterpFunction)) [[likely]] {
                auto* fn = static_cast<InterpFunction*>(object);
                if (!fn->madeBy(m->in_)) {
                    if (&callee != &f) put(f, callee);
                    m->in_.setEvalDepth(level);
                    const Interp::Changes seen = m->callOutKeeping();
                    m->regs_[ins.dst] = fn->callFrom(m->in_, args);
                    m->calledOut(seen);
                } else if (const MachineProgram* q = m->directProgram(*fn, args.size(), level)) {
                    // The body runs on a frame of its own in this loop, from its first step. (The
                    // other calls count against the time budget as they run the body.)
                    m->in_.countStep();
                    m->resumeCode_ = code;
                    m->at_ = next->place;
                    next = nullptr;
                    m = &m->pushCall(*fn, *q, args, pc, ins.dst, level);
                    code = m->recheck();
                    pc = 0;
                } else {
                    if (&callee != &f) put(f, callee);
                    m->in_.setEvalDepth(level);
                    // Nothing runs between here and the start of the body but the binding of
                    // the arguments, so what was checked here holds there.
                    struct Handed {
                        Interp& in;
                        ~Handed() {
                            in.handedOperators = 0;
                            in.handedPrograms[0] = in.handedPrograms[1] = nullptr;
                        }
                    } handed{m->in_};
                    m->in_.handedOperators = std::exchange(m->verified_, 0);
                    m->in_.handedPrograms[0] = m->quiet_ ? &m->p_ : nullptr;
                    m->in_.handedPrograms[1] = m->calleeKnown_;
                    m->in_.quietProgram = nullptr;
                    put(m->regs_[ins.dst], fn->callFrom(m->in_, args));
                    // A body that ran only machine steps changed no tree, and its own
                    // program was checked when it began. (The one known before is let go of:
                    // the arguments' binding ran apart from the body.)
                    if (const MachineProgram* q = m->in_.quietProgram) {
                        m->calleeKnown_ = q;
                        m->calleeBefore_ = nullptr;
                    } else {
                        m->forgetCallees();
                    }
                    code = m->recheck();
                }
            } else {
                if (&callee != &f) put(f, callee);
                m->in_.setEvalDepth(level);
                const Interp::Changes seen = m->callOutKeeping();
                m->regs_[ins.dst] = m->in_.call(Value(), f, args);
                m->calledOut(seen);
            }
        } while (false);
        NEXT_STEP;
    }
    onCallMethod: {
        const MachineInstr& ins = *next;
        if (ins.flag & kArgumentOperands) {
            m->argument(ins.b, m->regs_[ins.args]);
            if (ins.count > 1) m->argument(ins.c, m->regs_[ins.args + 1]);
        }
        if (ins.hint != kFoundOnNumbers || !m->calledOnNumbers(ins)) m->methodStep(ins);
        NEXT_STEP;
    }
    onNewArray: {
        do {
            const MachineInstr& ins = *next;
            m->enter(ins);
            auto array = rt::make<rt::Array>();
            array->makeRoom(ins.count);
            for (uint32_t i = 0; i < ins.count; ++i) array->push(m->regs_[ins.args + i]);
            m->regs_[ins.dst] = Value(array);
        } while (false);
        NEXT_STEP;
    }
    onNewObject: {
        const MachineInstr& ins = *next;
        m->enter(ins);
        m->regs_[ins.dst] = Value(rt::make<rt::Record>(rt::Record::Room{ins.count}));
        NEXT_STEP;
    }
    onObjectSet: {
        do {
            const MachineInstr& ins = *next;
            Value value = m->copy(ins.a);
            m->step(ins);
            const rt::Name name = m->p_.names[ins.name].name;
            if (rt::Record* r = rt::recordOf(m->regs_[ins.dst]); r && (ins.flag & kNewField)) {
                const rt::ScriptChanges::Change change(r, name);
                r->add(name, std::move(value));
            } else {
                m->in_.set(m->regs_[ins.dst], name, value);
            }
        } while (false);
        NEXT_STEP;
    }
    onWalk: {
        const MachineInstr& ins = *next;
        m->walk(ins);
        NEXT_STEP;
    }
    onReturn: {
        const MachineInstr& ins = *next;
        // The body ends here, so a register's value is moved out rather than copied.
        if (m == this)
            return m->returned(ins, ins.a.kind == MachineArg::Reg ? std::move(m->regs_[ins.a.index]) : m->copy(ins.a));
        if (ins.a.kind == MachineArg::Reg) {
            END_CALL(ins, put(place, std::move(m->regs_[ins.a.index])));
            NEXT_STEP;
        }
        // A value found without a lookup is copied into its place, unless it is the argument there
        // (a call's value goes to its first argument's register); a lookup runs before the step.
        if (const Value* v = m->known(ins.a)) {
            END_CALL(ins, if (v != &place) put(place, *v));
            NEXT_STEP;
        }
        do {
            Value v = m->copy(ins.a);
            END_CALL(ins, put(place, std::move(v)));
        } while (false);
        NEXT_STEP;
    }
    onCallOperands: {
        // The arguments are read into their registers in order, as moves would read them, and
        // the call made by Call's code.
        do {
            const MachineInstr& ins = *next;
            if (ins.count > 0) m->argument(ins.b, m->regs_[ins.args]);
            if (ins.count > 1) m->argument(ins.c, m->regs_[ins.args + 1]);
        } while (false);
        goto onCall;
    }
    onBinaryConst: {
        // A local or a parameter holding an Int, with the operator's own entry: the step runs as
        // Binary's would on two Int operands; anything else is left to Binary's code.
        const MachineInstr& ins = *next;
        // (Its operands are leaves, so it checks the operator itself, through its node.)
        const Value* a = m->slots_[ins.a.slot].value;
        if (!a || !a->isInt() || m->replaced(ins)) goto onBinary;
        x = a->rawInt();
        y = ins.delta;
        goto onIntOperands;
    }
    onBinaryRegConst: {
        // A register holding an Int and an Int constant, with the operator's own entry, likewise.
        const MachineInstr& ins = *next;
        const Value& a = m->regs_[ins.a.index];
        if (!a.isInt() || m->replaced(ins)) goto onBinary;
        x = a.rawInt();
        y = ins.delta;
        goto onIntOperands;
    }
    onBinaryRegs: {
        // Two registers holding Ints, with the operator's own entry, likewise.
        const MachineInstr& ins = *next;
        const Value& a = m->regs_[ins.a.index];
        const Value& b = m->regs_[ins.b.index];
        if (!a.isInt() || !b.isInt() || m->replaced(ins)) goto onBinary;
        x = a.rawInt();
        y = b.rawInt();
        goto onIntOperands;
    }
    onIntOperands: {
        const MachineInstr& ins = *next;
        if (ins.flag & kThenBranch) {
            pc = m->comparedAndBranched(ins, code[pc], pc, x, y);
            NEXT_STEP;
        }
        // The value a call's body returns is made in the caller's register.
        if ((ins.flag & kThenReturn) && m != this) {
            putIntOperation(ins.bop, x, y, resultPlace(*m));
            m->enter(ins);
            goto onReturnPlaced;
        }
        putIntOperation(ins.bop, x, y, m->regs_[ins.dst]);
        if (ins.flag & (kThenCall | kThenStore)) {
            // The Call after it makes its own node current before anything could read this one's.
            if (ins.flag & kThenCall) {
                next = &code[pc];
                pc = next->follow;
                goto onCall;
            }
            // The store after it, when it only stores into a record's field, is made here.
            if (Value* place = m->storePlace(code[pc])) {
                put(*place, m->regs_[ins.dst]);
                m->enter(ins);
                m->enter(code[pc++]);
                NEXT_STEP;
            }
        }
        m->enter(ins);
        if (ins.flag & kThenReturn) goto onReturnMade;
        NEXT_STEP;
    }
    onBinaryNames: {
        // Two locals or parameters holding Ints, with the operator's own entry, likewise; a sum of
        // two other numbers is made in its register.
        const MachineInstr& ins = *next;
        const Value* a = m->slots_[ins.a.slot].value;
        const Value* b = m->slots_[ins.b.slot].value;
        if (!a || !b || m->replaced(ins)) goto onBinary;
        if (a->isInt() && b->isInt()) {
            x = a->rawInt();
            y = b->rawInt();
            goto onIntOperands;
        }
        if (ins.bop != Op::Add || !a->isNumber() || !b->isNumber()) goto onBinary;
        m->enter(ins);
        if ((ins.flag & kThenReturn) && m != this) {
            putFloatResult(resultPlace(*m), v::numberOf(*a) + v::numberOf(*b));
            goto onReturnPlaced;
        }
        putFloatResult(m->regs_[ins.dst], v::numberOf(*a) + v::numberOf(*b));
        if (ins.flag & kThenReturn) goto onReturnMade;
        NEXT_STEP;
    }
    onReturnMade: {
        // A Binary made in r[dst] the value that the Return after it gives.
        // (A failure here is placed at the Binary: the two are one statement's, inside the same
        // loops and tries.)
        const MachineInstr& ins = *next;
        if (m == this) return m->returned(code[pc], std::move(m->regs_[ins.dst]));
        END_CALL(code[pc], put(place, std::move(m->regs_[ins.dst])));
        NEXT_STEP;
    }
    onReturnPlaced: {
        // The same for a body run on a frame, whose value the Binary made in the caller's register.
        END_CALL(code[pc], (void)place);
        NEXT_STEP;
    }
    onMatch: {
        const MachineInstr& ins = *next;
        if (m->matched(ins) == ((ins.flag & kMatchEqual) != 0)) pc = ins.target;
        NEXT_STEP;
    }
    onSwitchTable: {
        pc = m->switchTarget(*next);
        NEXT_STEP;
    }
    onArith: {
        const MachineInstr& ins = *next;
        if (m->arithmeticInPlace(ins)) pc = ins.target;
        NEXT_STEP;
    }
    onArithBranch: {
        // Past the full steps, the Branch they end at makes its jump on the truth the step made.
        const MachineInstr& ins = *next;
        if (m->arithmetic(ins)) pc = m->branched(code[ins.target], ins.target, m->regs_[ins.dst].rawBool());
        NEXT_STEP;
    }
    onArithOfRun: {
        const MachineInstr& ins = *next;
        if (m->arithmeticOfRun(ins)) pc = ins.target;
        NEXT_STEP;
    }
    onTryBegin: {
        const MachineInstr& ins = *next;
        m->enter(ins);
        put(m->regs_[ins.dst], static_cast<int32_t>(m->logLength()));
        put(m->regs_[ins.dst + 1], Value(m->in_.inTry));
        m->in_.inTry = true;
        NEXT_STEP;
    }
    onSetTry: {
        const MachineInstr& ins = *next;
        m->in_.inTry = m->regs_[ins.a.index].rawBool();
        NEXT_STEP;
    }
    onThrow: {
        // A try of this run takes the value where it is caught; the frames between are left.
        m->at_ = next->place;
        pc = m->raise(*next);
        m = top();
        code = m->recheck();
        NEXT_STEP;
    }
    onMakeFunction: {
        m->makeFunction(*next);
        NEXT_STEP;
    }
    onNew: {
        const MachineInstr& ins = *next;
        m->regs_[ins.dst] = m->construct(ins);
        NEXT_STEP;
    }
    onNewMap: {
        const MachineInstr& ins = *next;
        m->enter(ins);
        if (ins.flag & kMapOfTexts)
            m->regs_[ins.dst] = mapOfTexts(*m->p_.constants[ins.b.index].asArray(), m->regs_.data() + ins.args);
        else m->regs_[ins.dst] = mapLiteral(std::span<const Value>(m->regs_.data() + ins.args, 2 * ins.count));
        NEXT_STEP;
    }
    onDeclare: {
        const MachineInstr& ins = *next;
        m->regs_[ins.dst] = m->declare(ins);
        NEXT_STEP;
    }
    } catch (...) {
        runningCode_ = nullptr;
        top()->runningStep(next);
        pc = resume();
    }
#undef END_CALL
#undef NEXT_STEP
}

}  // namespace

Value runMachine(Interp& in, const MachineProgram& p, uint64_t checkedOperators) {
    // The run's steps enter nodes of the trees it holds (this one, and the bodies of its calls
    // through their callees) without taking the interpreter's hold on them; the hold catches up
    // before the run lets go of its tree, however it ends.
    struct Held {
        Interp& in;
        ExprRef tree;
        ~Held() { in.holdCurrent(); }
    } held{in, ExprRef(const_cast<Expr*>(p.root))};
    Machine m(in, p, checkedOperators);
    Value result = m.run();
    in.quietProgram = m.quiet() ? &p : nullptr;
    return result;
}

}  // namespace quorvex::hscript
