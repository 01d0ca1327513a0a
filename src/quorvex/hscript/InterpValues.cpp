/*
 * Carries out the comparisons, conversions and operators of scripts on dynamically typed values.
 * Equality and ordering first sort both operands into classes, then compare them as numbers, as
 * text or as objects. Multiplication, division and modulo convert with toFloat and pass through
 * floatResult, so a small whole result comes back as an Int; the bitwise operators convert with
 * toInt. Joining text asks ScriptMemory for room when the result is large. Of these functions only
 * addTextInPlace changes an operand.
 */
#include "quorvex/hscript/InterpValues.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "runtime/Enum.h"
#include "runtime/FloatText.h"
#include "runtime/HandedFunction.h"
#include "runtime/ScriptMemory.h"
#include "runtime/String.h"

namespace quorvex::hscript::values {
namespace {

// Groups for comparison. Bool and Int share Integer, so true equals 1; every kind without a case
// of its own counts as Object.
enum class Class : uint8_t { Null, Integer, Float, String, Object };

Class compareClass(const rt::Value& v) noexcept {
    switch (v.kind()) {
        case rt::ValueKind::Null: return Class::Null;
        case rt::ValueKind::Bool:
        case rt::ValueKind::Int: return Class::Integer;
        case rt::ValueKind::Float: return Class::Float;
        case rt::ValueKind::String: return Class::String;
        default: return Class::Object;
    }
}

std::string_view skipBlanks(std::string_view s) noexcept {
    size_t i = 0;
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t' || s[i] == '\n' || s[i] == '\r')) ++i;
    return s.substr(i);
}

// Reads the leading number of the text. When the parse yields NaN the result is 0, so text with no
// number in it counts as zero in arithmetic.
double stringToFloat(std::string_view s) noexcept {
    const double d = rt::parseFloatPrefix(skipBlanks(s));
    return std::isnan(d) ? 0 : d;
}


// Reads an optional sign and decimal digits, stopping at the first other character: "12abc" gives
// 12, "3.9" gives 3 and "abc" gives 0.
int32_t stringToInt(std::string_view s) noexcept {
    s = skipBlanks(s);
    bool negative = false;
    size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
    int64_t n = 0;
    for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) {
        n = n * 10 + (s[i] - '0');
        // Testing after every digit keeps n at 2147483648 or less before the next multiplication,
        // so a long run of digits cannot overflow the 64-bit total. The limit itself passes, since
        // "-2147483648" is a valid Int.
        if (n > 2147483648LL) return INT32_MIN;  // does not fit in 32 bits
    }
    n = negative ? -n : n;
    // Only an unsigned or "+" 2147483648 is still too large here, and it gives INT32_MIN like the
    // other overflows.
    return n > INT32_MAX ? INT32_MIN : static_cast<int32_t>(n);
}

// Both operands must be strings, as neither pointer is checked.
int compareText(const rt::Value& a, const rt::Value& b) {
    // Code-unit order: UTF-16 units of the two texts.
    const rt::String* x = a.asString();
    const rt::String* y = b.asString();
    // For ASCII, bytes and UTF-16 units sort alike, so the conversion is skipped. Otherwise they
    // can differ: U+1F600 starts with unit D83D and sorts before U+FF5E, while its UTF-8 bytes
    // sort after.
    if (x->isAscii() && y->isAscii()) return x->view().compare(y->view());
    return x->toUtf16().compare(y->toUtf16());
}

// Enum values are equal when they have the same enum, constructor and arguments, compared
// recursively with equals, so arguments 1 and 1.0 match. Functions are left to sameFunction; other
// objects equal only themselves.
bool objectsEqual(const rt::Value& a, const rt::Value& b) {
    if (a.rawObject() == b.rawObject()) return true;
    if (a.asFunction()) return rt::sameFunction(a, b);
    const rt::EnumValue* x = a.asEnumValue();
    const rt::EnumValue* y = b.asEnumValue();
    if (!x || !y || x->enumInfo != y->enumInfo || x->index != y->index || x->args.size() != y->args.size())
        return false;
    for (size_t i = 0; i < x->args.size(); ++i)
        if (!equals(x->args[i], y->args[i])) return false;
    return true;
}

}  // namespace

double toFloat(const rt::Value& v) noexcept {
    switch (v.kind()) {
        case rt::ValueKind::Bool: return v.rawBool() ? 1 : 0;
        case rt::ValueKind::Int: return v.rawInt();
        case rt::ValueKind::Float: return v.rawFloat();
        case rt::ValueKind::String: return stringToFloat(v.asString()->view());
        default: return 0;
    }
}

int32_t toInt(const rt::Value& v) noexcept {
    switch (v.kind()) {
        case rt::ValueKind::Bool: return v.rawBool() ? 1 : 0;
        case rt::ValueKind::Int: return v.rawInt();
        case rt::ValueKind::Float: return floatToInt(v.rawFloat());
        case rt::ValueKind::String: return stringToInt(v.asString()->view());
        default: return 0;
    }
}

bool isIntLike(const rt::Value& v) noexcept {
    if (v.isInt()) return true;
    if (!v.isFloat()) return false;
    const double f = v.rawFloat();
    // NaN fails the first test, as it differs from itself. Infinity equals its own truncation, so
    // the range test is what rejects it.
    return f == std::trunc(f) && f >= -2147483648.0 && f <= 2147483647.0;
}

bool equals(const rt::Value& a, const rt::Value& b) {
    const Class ca = compareClass(a);
    const Class cb = compareClass(b);
    // Null equals only null. This comes before any conversion, because toInt and toFloat turn null
    // into 0 and would make it equal to 0.
    if (ca == Class::Null || cb == Class::Null) return ca == cb;
    if (ca == Class::Integer && cb == Class::Integer) return toInt(a) == toInt(b);
    const bool na = ca == Class::Integer || ca == Class::Float;
    const bool nb = cb == Class::Integer || cb == Class::Float;
    if (na && nb) return toFloat(a) == toFloat(b);
    if (ca == Class::String && cb == Class::String) return a.asString()->view() == b.asString()->view();
    if (na || nb) return false;  // a number against a string or an object
    // One side is a string and the other an object, so the object is compared by its string form.
    if (ca == Class::String || cb == Class::String) return a.toString() == b.toString();
    return objectsEqual(a, b);
}

namespace {

// -1, 0, 1 for ordered pairs; 2 when the pair has no order (NaN, null, string against number).
int order(const rt::Value& a, const rt::Value& b) {
    const Class ca = compareClass(a);
    const Class cb = compareClass(b);
    if (ca == Class::Integer && cb == Class::Integer) {
        const int32_t x = toInt(a), y = toInt(b);
        return x < y ? -1 : x > y ? 1 : 0;
    }
    const bool na = ca == Class::Integer || ca == Class::Float;
    const bool nb = cb == Class::Integer || cb == Class::Float;
    if (na && nb) {
        const double x = toFloat(a), y = toFloat(b);
        // NaN needs its own answer: both comparisons below are false for it, so it would come out
        // as 0 and make NaN <= NaN true.
        if (std::isnan(x) || std::isnan(y)) return 2;
        return x < y ? -1 : x > y ? 1 : 0;
    }
    if (ca == Class::String && cb == Class::String) {
        const int c = compareText(a, b);
        return c < 0 ? -1 : c > 0 ? 1 : 0;
    }
    if (na || nb) return 2;
    if (ca == Class::String || cb == Class::String) {
        const int c = a.toString().compare(b.toString());
        return c < 0 ? -1 : c > 0 ? 1 : 0;
    }
    // Two objects: itself is equal; others order by address.
    const auto* x = a.rawObject();
    const auto* y = b.rawObject();
    // std::less gives a consistent order for unrelated addresses, which the built-in < does not
    // promise.
    return x == y ? 0 : std::less<const void*>()(x, y) ? -1 : 1;
}

}  // namespace

bool less(const rt::Value& a, const rt::Value& b) {
    if (a.isNull() || b.isNull()) return false;
    // Tests for exactly -1, so the unordered result 2 counts as false.
    return order(a, b) == -1;
}

bool lessOrEqual(const rt::Value& a, const rt::Value& b) {
    // Null is at most null, although it is not less than null; null against anything else is
    // false.
    if (a.isNull() || b.isNull()) return a.isNull() && b.isNull();
    const int o = order(a, b);
    return o == -1 || o == 0;
}

namespace {

// The text of a value as "+" joins it: a string's own, an Int's digits (in `digits`), else its string
// form, kept in `made`.
struct JoinedText {
    std::string_view text;
    bool ascii;  // known to be all ASCII: a number's, a truth's or null's form, or an ASCII string
};
// The returned view may point into made or digits, so the caller must keep both alive, and
// unchanged, while it uses the text.
JoinedText textOf(const rt::Value& v, std::string& made, char (&digits)[12]) {
    if (const rt::String* s = v.asString()) return {s->view(), s->isAscii()};
    if (v.isInt()) {
        const auto end = std::to_chars(digits, digits + sizeof digits, v.rawInt()).ptr;
        return {std::string_view(digits, static_cast<size_t>(end - digits)), true};
    }
    made = v.toString();
    return {made, v.isNumber() || v.isBool() || v.isNull()};
}

// Texts up to this size are joined without asking for room: they cannot outgrow the memory
// before the strings and lists holding them are refused.
constexpr size_t kUncheckedText = 4096;

}  // namespace

rt::Value addText(const rt::Value& a, const rt::Value& b) {
    std::string madeA, madeB;
    // The longest Int, -2147483648, takes 11 characters, and to_chars adds no terminator.
    char digitsA[12], digitsB[12];
    const JoinedText textA = textOf(a, madeA, digitsA), textB = textOf(b, madeB, digitsB);
    const size_t size = textA.text.size() + textB.text.size();
    // Asked before the reserve below, so an oversized join is checked before its memory is taken.
    if (size > kUncheckedText) rt::ScriptMemory::checkRoom(size);
    std::string text;
    text.reserve(size);
    text += textA.text;
    text += textB.text;
    // The string takes the text made here, measured only when a part may not be ASCII (a sequence
    // may span the join).
    if (textA.ascii && textB.ascii) return rt::Value(rt::String::makeAscii(std::move(text)));
    return rt::Value(rt::String::make(std::move(text)));
}

bool addTextInPlace(rt::Value& a, const rt::Value& b) {
    rt::String* const s = a.asString();
    // The last test covers a value appended to itself: the text being read would lie in the buffer
    // that is growing.
    if (!s || s->refCount() != 1 || (b.isHeap() && !b.isString()) || b.rawObject() == s) return false;
    std::string made;
    char digits[12];
    s->appendUnshared(textOf(b, made, digits).text);
    return true;
}

rt::Value mul(const rt::Value& a, const rt::Value& b) { return floatResult(toFloat(a) * toFloat(b)); }
// 6 / 2 gives Int 3 and 1 / 2 gives Float 0.5. Division by zero follows floating-point rules and
// yields an infinity or NaN, which floatResult keeps as a Float.
rt::Value div(const rt::Value& a, const rt::Value& b) { return floatResult(toFloat(a) / toFloat(b)); }
// The result takes the sign of the left operand: -5 % 3 is -2, a Float because it lies below -1.
rt::Value mod(const rt::Value& a, const rt::Value& b) { return floatResult(std::fmod(toFloat(a), toFloat(b))); }
rt::Value band(const rt::Value& a, const rt::Value& b) { return rt::Value(toInt(a) & toInt(b)); }
rt::Value bor(const rt::Value& a, const rt::Value& b) { return rt::Value(toInt(a) | toInt(b)); }
rt::Value bxor(const rt::Value& a, const rt::Value& b) { return rt::Value(toInt(a) ^ toInt(b)); }
rt::Value shl(const rt::Value& a, const rt::Value& b) {
    // The count wraps at 32, so 1 << 33 is 2. The shift runs on unsigned bits so that bits pushed
    // out of the top are simply dropped.
    return rt::Value(static_cast<int32_t>(static_cast<uint32_t>(toInt(a)) << (toInt(b) & 31)));
}
// Keeps the sign: -8 >> 1 is -4.
rt::Value shr(const rt::Value& a, const rt::Value& b) { return rt::Value(toInt(a) >> (toInt(b) & 31)); }
rt::Value ushr(const rt::Value& a, const rt::Value& b) {
    // Fills with zeros from the left: -8 >>> 1 is 2147483644. A count of 0 leaves a negative
    // number negative, as the result is an Int again.
    return rt::Value(static_cast<int32_t>(static_cast<uint32_t>(toInt(a)) >> (toInt(b) & 31)));
}
// Only null gives way to b; false and 0 are kept.
rt::Value coalesce(const rt::Value& a, const rt::Value& b) { return a.isNull() ? b : a; }

}  // namespace quorvex::hscript::values
