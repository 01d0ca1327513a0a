#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/ClassInfo.h"

namespace rt {

// A dotted path into a value: fields by name joined with ".", indices in brackets, and map keys
// in quoted brackets: `boyfriend.animation.curAnim.frameRate`, `members[2].x`, `data["key"]`.
// Parsing happens once; keep the Path to read the same place again without parsing.
class Path {
public:
    struct Segment {
        enum class Kind : uint8_t { Field, Index, Key };
        Kind kind = Kind::Field;
        Name name;          // Field, and Key when it reaches a record or instance
        int32_t index = 0;  // Index
        std::string key;    // Key
    };

    // Raises an rt::Error naming the position of a malformed path. The empty path is the root.
    explicit Path(std::string_view text);

    const std::string& text() const noexcept { return text_; }
    const std::vector<Segment>& segments() const noexcept { return segments_; }

private:
    std::string text_;
    std::vector<Segment> segments_;
};

// Walking a path: a field segment reads a member by name (ClassInfo.h) with the given access; an
// index reads an Array or IntMap (out of range: null); a key reads a StringMap, or a member of
// anything else. Any segment applied to null raises "Null Object Reference".
Value getPath(const Value& root, const Path& path, Access access);
// Writes the last segment; an Array grows to take the index. The empty path raises.
void setPath(const Value& root, const Path& path, const Value& v, Access access);
// Calls the last segment as a method of what the rest of the path reaches; the empty path
// calls the root.
Value callPath(const Value& root, const Path& path, std::span<const Value> args, Access access);

}  // namespace rt
