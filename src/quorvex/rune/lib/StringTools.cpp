/*
 * Implements the script string helpers, working on bytes rather than on decoded characters.
 * Trimming relies on isSpace to stop at the ends of the text. Functions whose output a script
 * could make very large check sizes before they allocate, and contains and replace pass a
 * ScriptWork counter through their searches. The reflection block registers the functions by name,
 * with a default of 0 for the digits of hex.
 */
#include "quorvex/rune/lib/StringTools.h"

#include <cstdio>

#include "runtime/ScriptMemory.h"
#include "runtime/ScriptWork.h"
#include "runtime/TextSearch.h"
#include "runtime/SizeCheck.h"

namespace quorvex::rune::lib {
namespace {

// The longest text a pad makes: a script's huge length is an error, not gigabytes.
constexpr int32_t kMaxPadLength = 1 << 26;

}  // namespace

bool StringTools::isSpace(const std::string& s, int32_t pos) {
    // A position outside the text is not a space. The trim loops depend on this: ltrim stops at i
    // == size, and rtrim stops at position -1 when nothing is left.
    if (pos < 0 || static_cast<size_t>(pos) >= s.size()) return false;
    const unsigned char c = static_cast<unsigned char>(s[static_cast<size_t>(pos)]);
    // Accepts codes 9 to 13 (tab to carriage return) and 32 (space).
    return (c > 8 && c < 14) || c == 32;
}

std::string StringTools::ltrim(const std::string& s) {
    int32_t i = 0;
    while (isSpace(s, i)) ++i;
    return s.substr(static_cast<size_t>(i));
}

std::string StringTools::rtrim(const std::string& s) {
    auto n = static_cast<int32_t>(s.size());
    while (isSpace(s, n - 1)) --n;
    return s.substr(0, static_cast<size_t>(n));
}

// rfind limited to position 0 tries only the start, without scanning the rest of the text.
bool StringTools::startsWith(const std::string& s, const std::string& start) { return s.rfind(start, 0) == 0; }

bool StringTools::endsWith(const std::string& s, const std::string& end) {
    // The length test comes first because the unsigned subtraction would wrap for an end longer
    // than s.
    return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

bool StringTools::contains(const std::string& s, const std::string& value) {
    rt::ScriptWork work;
    return rt::findText(s, value, 0, work) != std::string::npos;
}

std::string StringTools::replace(const std::string& s, const std::string& sub, const std::string& by) {
    std::string out;
    rt::ScriptWork work;
    // An empty sub needs its own path, since the search loop below advances by sub.size() and
    // would never move. "abc" with "-" gives "a-b-c".
    if (sub.empty()) {
        for (size_t i = 0; i < s.size(); ++i) {
            rt::ScriptMemory::checkAppend(out, (i ? by.size() : 0) + 1);
            work.step(1 + by.size());
            if (i) out += by;
            out += s[i];
        }
        return out;
    }
    size_t from = 0;
    // The search resumes after the whole match, so matches do not overlap and inserted text is not
    // searched again: "aaa" with "aa" replaced by "b" gives "ba".
    for (size_t at; (at = rt::findText(s, sub, from, work)) != std::string::npos; from = at + sub.size()) {
        rt::ScriptMemory::checkAppend(out, at - from + by.size());
        work.step(at - from + by.size());
        out.append(s, from, at - from);
        out += by;
    }
    // What follows the last match, or the whole text when there was none, is copied here.
    rt::ScriptMemory::checkAppend(out, s.size() - from);
    return out.append(s, from);
}

std::string StringTools::lpad(const std::string& s, const std::string& c, int32_t l) {
    // An empty c could never reach the length and would loop forever. The comparison is in 64
    // bits, so the size is not narrowed.
    if (c.empty() || l <= static_cast<int64_t>(s.size())) return s;
    rt::checkSize(l, kMaxPadLength + 1, "Padded length");
    rt::ScriptMemory::checkRoom(static_cast<size_t>(l));
    // Whole copies of c are added, so the result can exceed l: "7" padded with "ab" to 4 gives
    // "abab7".
    std::string pad;
    while (static_cast<int32_t>(pad.size() + s.size()) < l) pad += c;
    return pad + s;
}

std::string StringTools::rpad(const std::string& s, const std::string& c, int32_t l) {
    if (c.empty() || l <= static_cast<int64_t>(s.size())) return s;
    rt::checkSize(l, kMaxPadLength + 1, "Padded length");
    rt::ScriptMemory::checkRoom(static_cast<size_t>(l));
    std::string out = s;
    while (static_cast<int32_t>(out.size()) < l) out += c;
    return out;
}

std::string StringTools::hex(int32_t n, int32_t digits) {
    char buf[16];
    // The unsigned cast prints negative numbers as their 32-bit pattern: -1 gives "FFFFFFFF".
    // Eight digits and the terminator fit the buffer.
    std::snprintf(buf, sizeof buf, "%X", static_cast<uint32_t>(n));
    std::string s = buf;
    // A zero or negative digits returns here, before it could be cast to a huge size.
    if (static_cast<int32_t>(s.size()) >= digits) return s;
    rt::checkSize(digits, kMaxPadLength + 1, "Hex digits");
    s.insert(0, static_cast<size_t>(digits) - s.size(), '0');
    return s;
}

RT_REFLECT(StringTools, "StringTools", rt::Object) {
    r.scriptFreeStaticMethod("isSpace", &StringTools::isSpace);
    r.scriptFreeStaticMethod("ltrim", &StringTools::ltrim);
    r.scriptFreeStaticMethod("rtrim", &StringTools::rtrim);
    r.scriptFreeStaticMethod("trim", &StringTools::trim);
    r.scriptFreeStaticMethod("startsWith", &StringTools::startsWith);
    r.scriptFreeStaticMethod("endsWith", &StringTools::endsWith);
    r.scriptFreeStaticMethod("contains", &StringTools::contains);
    r.scriptFreeStaticMethod("replace", &StringTools::replace);
    r.scriptFreeStaticMethod("lpad", &StringTools::lpad);
    r.scriptFreeStaticMethod("rpad", &StringTools::rpad);
    r.scriptFreeStaticMethod("hex", &StringTools::hex, {0});
}

}  // namespace quorvex::rune::lib
