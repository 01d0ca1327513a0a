#include "vorpalua/llua/PatternMatcher.h"

#include <cstdint>
#include <cstring>
#include <type_traits>

#include "runtime/ScriptBudget.h"

namespace llua {

static_assert(std::is_trivially_destructible_v<PatternMatcher>);

namespace {

// Steps between two looks at the budget: a few microseconds of matching.
constexpr ptrdiff_t kStepsPerLook = 4096;

// The character classes of %a, %c, %d, %g, %l, %p, %s, %u, %w and %x, ASCII only (as LuaJIT
// reads them, whatever the locale).
enum ClassBit : uint16_t {
    kAlpha = 1 << 0,
    kControl = 1 << 1,
    kDigit = 1 << 2,
    kGraph = 1 << 3,
    kLower = 1 << 4,
    kPunct = 1 << 5,
    kSpace = 1 << 6,
    kUpper = 1 << 7,
    kHex = 1 << 8,
};

struct ClassTable {
    uint16_t bits[256] = {};
    constexpr ClassTable() {
        for (int c = 0; c < 256; ++c) {
            uint16_t b = 0;
            const bool upper = c >= 'A' && c <= 'Z', lower = c >= 'a' && c <= 'z', digit = c >= '0' && c <= '9';
            if (upper) b |= kUpper | kAlpha;
            if (lower) b |= kLower | kAlpha;
            if (digit) b |= kDigit;
            if (c < 32 || c == 127) b |= kControl;
            if (c > 32 && c < 127) b |= kGraph;
            if (c > 32 && c < 127 && !upper && !lower && !digit) b |= kPunct;
            if (c == ' ' || (c >= '\t' && c <= '\r')) b |= kSpace;
            if (digit || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F')) b |= kHex;
            bits[c] = b;
        }
    }
};
constexpr ClassTable kClasses;

// Whether `c` is in the class of the escape `%letter`; an escape of any other character stands
// for that character itself.
bool matchesClass(unsigned char c, unsigned char letter) {
    uint16_t bit;
    switch (letter | 0x20) {
        case 'a': bit = kAlpha; break;
        case 'c': bit = kControl; break;
        case 'd': bit = kDigit; break;
        case 'g': bit = kGraph; break;
        case 'l': bit = kLower; break;
        case 'p': bit = kPunct; break;
        case 's': bit = kSpace; break;
        case 'u': bit = kUpper; break;
        case 'w': bit = kAlpha | kDigit; break;
        case 'x': bit = kHex; break;
        case 'z': return (c == 0) != (letter == 'Z');
        default: return letter == c;
    }
    const bool in = (kClasses.bits[c] & bit) != 0;
    return letter >= 'a' ? in : !in;
}

// Whether `c` is in the set from `p` (its '[') to `close` (its ']').
bool inSet(unsigned char c, const char* p, const char* close) {
    bool member = true;
    if (*++p == '^') {
        member = false;
        ++p;
    }
    for (; p < close; ++p) {
        if (*p == '%') {
            ++p;
            if (matchesClass(c, static_cast<unsigned char>(*p))) return member;
        } else if (p[1] == '-' && p + 2 < close) {
            if (static_cast<unsigned char>(p[0]) <= c && c <= static_cast<unsigned char>(p[2])) return member;
            p += 2;
        } else if (static_cast<unsigned char>(*p) == c) {
            return member;
        }
    }
    return !member;
}

}  // namespace

PatternMatcher::PatternMatcher(const char* subject, size_t subjectLength, const char* pattern, size_t patternLength)
    : subject_(subject), subjectEnd_(subject + subjectLength), pattern_(pattern), stepsLeft_(kStepsPerLook) {
    const void* zero = std::memchr(pattern, 0, patternLength);
    patternEnd_ = zero ? static_cast<const char*>(zero) : pattern + patternLength;
}

const char* PatternMatcher::matchAt(const char* at, const char* from) {
    level_ = 0;
    depth_ = 0;
    return match(at, from);
}

bool PatternMatcher::count(size_t steps) { return spend(static_cast<ptrdiff_t>(steps)); }

bool PatternMatcher::inTime() {
    stepsLeft_ = kStepsPerLook;
    if (outOfTime_ || rt::ScriptBudget::overdue()) outOfTime_ = true;
    return !outOfTime_;
}

const char* PatternMatcher::fail(const char* message) {
    if (!error_) error_ = message;
    return nullptr;
}

const char* PatternMatcher::match(const char* s, const char* p) {
    if (depth_ == kMaxDepth) return fail("pattern too complex");
    if (!spend(1)) return nullptr;
    ++depth_;
    const char* end = matchHere(s, p);
    --depth_;
    return end;
}

// Matches item after item; only the items that may have to be tried again another way (captures,
// quantifiers) go one level deeper. Each look at an item counts as many steps as the item is
// long, since a set is read whole.
const char* PatternMatcher::matchHere(const char* s, const char* p) {
    for (;;) {
        if (p == patternEnd_) return s;
        switch (*p) {
            case '(':
                if (p + 1 < patternEnd_ && p[1] == ')') return openCapture(s, p + 2, kPosition);
                return openCapture(s, p + 1, kUnfinished);
            case ')':
                return closeCapture(s, p + 1);
            case '$':
                if (p + 1 == patternEnd_) return s == subjectEnd_ ? s : nullptr;
                break;
            case '%':
                if (p + 1 == patternEnd_) break;
                if (p[1] == 'b') {
                    s = balanced(s, p + 2);
                    if (!s) return nullptr;
                    p += 4;
                    continue;
                }
                if (p[1] == 'f') {
                    p += 2;
                    if (p == patternEnd_ || *p != '[') return fail("missing '[' after '%f' in pattern");
                    const char* close = itemEnd(p);
                    if (!close || !spend(close - p)) return nullptr;
                    const auto before = static_cast<unsigned char>(s == subject_ ? '\0' : s[-1]);
                    const auto here = static_cast<unsigned char>(s < subjectEnd_ ? *s : '\0');
                    if (inSet(before, p, close - 1) || !inSet(here, p, close - 1)) return nullptr;
                    p = close;
                    continue;
                }
                if (p[1] >= '0' && p[1] <= '9') {
                    s = backReference(s, p[1]);
                    if (!s) return nullptr;
                    p += 2;
                    continue;
                }
                break;
            default:
                break;
        }
        const char* end = itemEnd(p);
        if (!end || !spend(end - p)) return nullptr;
        const bool matched = s < subjectEnd_ && matchesItem(static_cast<unsigned char>(*s), p, end);
        if (end < patternEnd_) {
            switch (*end) {
                case '?':
                    if (matched) {
                        const char* found = match(s + 1, end + 1);
                        if (found || failed()) return found;
                    }
                    p = end + 1;
                    continue;
                case '*':
                    return greedy(s, p, end);
                case '+':
                    return matched ? greedy(s + 1, p, end) : nullptr;
                case '-':
                    return lazy(s, p, end);
                default:
                    break;
            }
        }
        if (!matched) return nullptr;
        ++s;
        p = end;
    }
}

// As many repetitions of the item as match, then fewer until the rest of the pattern matches.
const char* PatternMatcher::greedy(const char* s, const char* p, const char* itemEnd) {
    const ptrdiff_t cost = itemEnd - p;
    ptrdiff_t count = 0;
    while (s + count < subjectEnd_ && matchesItem(static_cast<unsigned char>(s[count]), p, itemEnd)) {
        ++count;
        if (!spend(cost)) return nullptr;
    }
    for (;; --count) {
        const char* found = match(s + count, itemEnd + 1);
        if (found || failed() || count == 0) return found;
    }
}

// As few repetitions of the item as let the rest of the pattern match.
const char* PatternMatcher::lazy(const char* s, const char* p, const char* itemEnd) {
    for (;;) {
        const char* found = match(s, itemEnd + 1);
        if (found || failed()) return found;
        if (s == subjectEnd_ || !matchesItem(static_cast<unsigned char>(*s), p, itemEnd) || !spend(itemEnd - p))
            return nullptr;
        ++s;
    }
}

const char* PatternMatcher::openCapture(const char* s, const char* p, ptrdiff_t kind) {
    if (level_ == kMaxCaptures) return fail("too many captures");
    captures_[level_] = {s, kind};
    ++level_;
    const char* found = match(s, p);
    if (!found) --level_;
    return found;
}

// Closes the innermost capture still open.
const char* PatternMatcher::closeCapture(const char* s, const char* p) {
    int open = level_ - 1;
    while (open >= 0 && captures_[open].length != kUnfinished) --open;
    if (open < 0) return fail("invalid pattern capture");
    captures_[open].length = s - captures_[open].start;
    const char* found = match(s, p);
    if (!found) captures_[open].length = kUnfinished;
    return found;
}

// %bxy at `p` (its x): a run from x to the y that balances it.
const char* PatternMatcher::balanced(const char* s, const char* p) {
    if (patternEnd_ - p < 2) return fail("unbalanced pattern");
    if (s == subjectEnd_ || *s != p[0]) return nullptr;
    int open = 1;
    for (const char* at = s + 1; at < subjectEnd_; ++at) {
        if (*at == p[1]) {
            if (--open == 0) return spend(at - s) ? at + 1 : nullptr;
        } else if (*at == p[0]) {
            ++open;
        }
    }
    spend(subjectEnd_ - s);
    return nullptr;
}

// %1 to %9: the text of that capture again. A position capture matches nothing.
const char* PatternMatcher::backReference(const char* s, char digit) {
    const int index = digit - '1';
    if (index < 0 || index >= level_ || captures_[index].length == kUnfinished) return fail("invalid capture index");
    const Capture& capture = captures_[index];
    if (capture.length == kPosition || subjectEnd_ - s < capture.length || !spend(capture.length)) return nullptr;
    return std::memcmp(capture.start, s, static_cast<size_t>(capture.length)) == 0 ? s + capture.length : nullptr;
}

const char* PatternMatcher::itemEnd(const char* p) {
    const char first = *p++;
    if (first == '%') {
        if (p == patternEnd_) return fail("malformed pattern (ends with '%')");
        return p + 1;
    }
    if (first != '[') return p;
    if (p < patternEnd_ && *p == '^') ++p;
    // The set's first character is a member even when it is ']'; an escaped one never closes it.
    do {
        if (p == patternEnd_) return fail("malformed pattern (missing ']')");
        if (*p++ == '%' && p < patternEnd_) ++p;
    } while (p == patternEnd_ || *p != ']');
    return p + 1;
}

bool PatternMatcher::matchesItem(unsigned char c, const char* p, const char* itemEnd) const {
    switch (*p) {
        case '.': return true;
        case '%': return matchesClass(c, static_cast<unsigned char>(p[1]));
        case '[': return inSet(c, p, itemEnd - 1);
        default: return static_cast<unsigned char>(*p) == c;
    }
}

}  // namespace llua
