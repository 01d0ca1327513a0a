/*
 * Parses a dotted path once into segments, then walks those segments through a value to read,
 * write or call what they lead to. The constructor is the only place that looks at the text; the
 * three public walkers work from the stored segments alone. Reading applies `step` to every
 * segment, while writing and calling stop one short through `parentOf` and treat the last segment
 * specially. Each of the three handles the empty path itself: reading gives the root, writing
 * raises, calling calls the root.
 */
#include "runtime/Path.h"

#include <charconv>

#include "runtime/Array.h"
#include "runtime/Error.h"
#include "runtime/Function.h"
#include "runtime/Maps.h"

namespace rt {
namespace {

using Segment = Path::Segment;

[[noreturn]] void malformed(std::string_view text, size_t pos) {
    throw Error(Value("Invalid path \"" + std::string(text) + "\" at position " + std::to_string(pos)));
}

// Parses "[2]", "[-1]", "['key']" or "[\"key\"]" at `pos` (on the "[").
Segment parseBracket(std::string_view text, size_t& pos) {
    Segment seg;
    ++pos;
    if (pos < text.size() && (text[pos] == '"' || text[pos] == '\'')) {
        // The key runs to the next quote of the same kind, with no escapes: `["it's"]` works
        // because only a double quote ends it.
        const size_t close = text.find(text[pos], pos + 1);
        if (close == std::string_view::npos) malformed(text, pos);
        seg.kind = Segment::Kind::Key;
        seg.key = text.substr(pos + 1, close - pos - 1);
        // The name is built now so that a key that meets something other than a StringMap can be
        // used as a member name without building it on each walk.
        seg.name = Name(seg.key);
        pos = close + 1;
    } else {
        const char* begin = text.data() + pos;
        const auto [end, ec] = std::from_chars(begin, text.data() + text.size(), seg.index);
        // An index outside the 32-bit range also ends here, since from_chars reports it as an
        // error.
        if (ec != std::errc() || end == begin) malformed(text, pos);
        seg.kind = Segment::Kind::Index;
        pos += static_cast<size_t>(end - begin);
    }
    if (pos >= text.size() || text[pos] != ']') malformed(text, pos);
    ++pos;
    return seg;
}

Value step(const Value& target, const Segment& seg, Access access) {
    if (seg.kind == Segment::Kind::Field) return getMember(target, seg.name, access);
    if (target.isNull()) throwNullReference();
    if (seg.kind == Segment::Kind::Index) {
        if (const Array* a = target.asArray()) return a->get(seg.index);
        if (const IntMap* m = target.asIntMap()) return m->get(seg.index);
        return Value();
    }
    if (const StringMap* m = target.asStringMap()) return m->get(seg.key);
    return getMember(target, seg.name, access);
}

// The value the path reaches before its last segment.
Value parentOf(const Value& root, const Path& path, Access access) {
    const auto& segs = path.segments();
    Value current = root;
    // Comparing `i + 1` rather than `size() - 1` keeps an empty path from wrapping the unsigned
    // size.
    for (size_t i = 0; i + 1 < segs.size(); ++i) current = step(current, segs[i], access);
    return current;
}

}  // namespace

// For `members[2].x` the field ends at 7, the bracket at 10, and the dot moves on to 11, giving
// Field, Index, Field.
Path::Path(std::string_view text) : text_(text) {
    size_t pos = 0;
    while (pos < text.size()) {
        if (text[pos] == '[') {
            segments_.push_back(parseBracket(text, pos));
        } else {
            const size_t end = text.find_first_of(".[]", pos);
            const size_t stop = end == std::string_view::npos ? text.size() : end;
            if (stop == pos) malformed(text, pos);
            segments_.push_back({Segment::Kind::Field, Name(text.substr(pos, stop - pos)), 0, {}});
            pos = stop;
        }
        if (pos == text.size()) break;
        if (text[pos] == '.') {
            // A dot must be followed by a field name, so `a.`, `a..b` and `a.[0]` are refused
            // here.
            if (++pos == text.size() || text[pos] == '[' || text[pos] == '.') malformed(text, pos);
        } else if (text[pos] != '[') {
            malformed(text, pos);
        }
    }
}

Value getPath(const Value& root, const Path& path, Access access) {
    Value current = root;
    for (const Segment& seg : path.segments()) current = step(current, seg, access);
    return current;
}

void setPath(const Value& root, const Path& path, const Value& v, Access access) {
    if (path.segments().empty()) throw Error(Value("Cannot write the empty path"));
    const Value target = parentOf(root, path, access);
    const Segment& last = path.segments().back();
    if (last.kind == Segment::Kind::Field) return setMember(target, last.name, v, access);
    if (target.isNull()) throwNullReference();
    if (last.kind == Segment::Kind::Index) {
        if (Array* a = target.asArray()) a->set(last.index, v);
        else if (IntMap* m = target.asIntMap()) m->set(last.index, v);
        return;
    }
    if (StringMap* m = target.asStringMap()) m->set(last.key, v);
    else setMember(target, last.name, v, access);
}

Value callPath(const Value& root, const Path& path, std::span<const Value> args, Access access) {
    if (path.segments().empty()) return callValue(root, args);
    const Value target = parentOf(root, path, access);
    const Segment& last = path.segments().back();
    // A key counts as a method name unless the target is a StringMap, whose entry is read and
    // called as a plain value.
    const bool byName = last.kind == Segment::Kind::Field || (last.kind == Segment::Kind::Key && !target.asStringMap());
    if (byName) return callMethod(target, last.name, args);
    return callValue(step(target, last, access), args);
}

}  // namespace rt
