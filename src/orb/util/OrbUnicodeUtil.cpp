/*
 * Counts and cuts text by code point, by turning it into UTF-16 and walking the units. `uLength`,
 * `uSub` and `uCharCodeAt` share `eachCodePoint`, which hands their callback the code point and
 * the index of its first unit; `uSub` cuts by that index. No position is kept between calls, so an
 * indexed call walks from the start again.
 */
#include "orb/util/OrbUnicodeUtil.h"

#include "runtime/String.h"

namespace {

// Walks the UTF-16 units of a text one code point at a time: fn(codePoint, firstUnit) returns
// false to stop.
template <class F>
void eachCodePoint(const std::u16string& units, F fn) {
    for (size_t i = 0; i < units.size(); ++i) {
        const size_t first = i;
        uint32_t cp = units[i];
        if (cp >= 0xD800 && cp <= 0xDBFF) {
            // A high surrogate takes the next unit with it, and `++i` keeps the loop from visiting
            // that unit again. At the end of the text 0 is used, so nothing is read past it.
            const uint32_t low = i + 1 < units.size() ? units[++i] : 0;
            // Removes both surrogate bases at once: 0xD83D, 0xDE00 gives 0x360F400 + 0x200 -
            // 0x35F0000 = 0x1F600.
            cp = cp * 1024 + (low & 0x3FF) - 0x35F0000;
        }
        if (!fn(cp, first)) return;
    }
}

}  // namespace

int32_t OrbUnicodeUtil::uLength(const std::string& text) {
    int32_t n = 0;
    eachCodePoint(rt::String::make(text)->toUtf16(), [&](uint32_t, size_t) { return ++n, true; });
    return n;
}

std::string OrbUnicodeUtil::uSub(const std::string& text, int32_t start, int32_t count) {
    const std::u16string units = rt::String::make(text)->toUtf16();
    const int32_t length = uLength(text);
    // With 5 code points, a start of -2 becomes 3 and -9 becomes 0.
    if (start < 0) start = std::max(0, start + length);
    if (count < 0) count += length;
    if (count <= 0 || start >= length) return "";
    // Wide: a count up to the end of the integer range goes past the text's end, not round it.
    const int64_t end = int64_t(start) + count;
    // Both begin at the text's end, so when `end` lies past it `to` is never set and the cut runs
    // to the last unit.
    size_t from = units.size(), to = units.size();
    int32_t index = 0;
    eachCodePoint(units, [&](uint32_t, size_t unit) {
        if (index == start) from = unit;
        if (index == end) {
            to = unit;
            return false;
        }
        return ++index, true;
    });
    return rt::String::fromUtf16(std::u16string_view(units).substr(from, to - from))->utf8();
}

rt::Value OrbUnicodeUtil::uCharCodeAt(const std::string& text, int32_t index) {
    if (index < 0) return rt::Value();
    rt::Value found;
    int32_t i = 0;
    eachCodePoint(rt::String::make(text)->toUtf16(), [&](uint32_t cp, size_t) {
        if (i++ != index) return true;
        found = rt::Value(static_cast<int32_t>(cp));
        return false;
    });
    return found;
}

bool OrbUnicodeUtil::uEquals(const rt::Value& first, const rt::Value& second) {
    // Null equals only null and is never compared by its text form.
    if (first.isNull() || second.isNull()) return first.isNull() && second.isNull();
    return first.toString() == second.toString();
}

RT_REFLECT(OrbUnicodeUtil, "orb.util.OrbUnicodeUtil", rt::Object) {
    r.staticMethod("uLength", &OrbUnicodeUtil::uLength);
    r.staticMethod("uSub", &OrbUnicodeUtil::uSub);
    r.staticMethod("uCharCodeAt", &OrbUnicodeUtil::uCharCodeAt);
    r.staticMethod("uEquals", &OrbUnicodeUtil::uEquals);
}
