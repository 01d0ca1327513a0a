#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "runtime/Reflect.h"
#include "runtime/ScriptWork.h"

namespace rt {

// Writes a value as type-tagged text, the on-disk form of save slots; Unserializer reads it back.
//
// Each value starts with a one-letter tag ("n" null, "i42" integer, "y5:hello" text, "o...g"
// record, "a...h" array, ...). Texts are written once and then referred to by their index in a
// string table. With USE_CACHE on, containers and objects met again are written as references,
// so that shared and self-containing structures survive; with it off, they are written again.
// Scripts reach it by name, with its two settings.
class Serializer final : public Object {
    RT_CLASS(Serializer);

public:
    // Settings copied by each new writer.
    static inline bool USE_CACHE = false;
    // Enum values by constructor index instead of name.
    static inline bool USE_ENUM_INDEX = false;

    // The 64 characters that encode byte blocks, six bits each.
    static constexpr std::string_view kByteAlphabet =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789%:";
    // Containers nested deeper than this are refused (also bounds a structure containing itself).
    static constexpr int kMaxDepth = 512;
    // Nulls written as runs ("u" and a count) over one text, at most: a few bytes that stand for
    // millions of items would let damaged text ask for gigabytes. The reader refuses more, so
    // the writer does too rather than write what cannot be read back.
    static constexpr int64_t kMaxNullRunItems = 1 << 20;

    Serializer();

    // The text of one value.
    static std::string run(const Value& value);

    // Appends a value to the text.
    void serialize(const Value& value);
    const std::string& toString() const noexcept { return buf_; }

private:
    void serializeInt(int32_t i);
    void serializeFloat(double d);
    void serializeString(std::string_view s);
    void serializeInstance(const Value& v);
    // With the cache off or `v` not met before: the tag, each key and value, then "h".
    template <class Map, class WriteKey>
    void serializeMap(const Value& v, char tag, const Map& map, WriteKey writeKey);
    void serializeEnumValue(const Value& v);
    void serializeBytes(const std::vector<uint8_t>& bytes);
    // Writes the fields that `v` reports, then "g".
    void serializeFields(const Value& v);
    // With the cache on: writes "r" and the index when `o` was met before, else records it.
    bool serializeRef(const Object* o);
    void appendNumber(double d);
    void appendDateTime(double time);
    // The work done so far, looked at against the budget and, with the text and tables built so
    // far, the memory bound.
    void step(size_t units);

    std::string buf_;
    std::unordered_map<std::string, int32_t> strings_;
    std::unordered_map<const Object*, int32_t> objects_;
    bool useCache_;
    bool useEnumIndex_;
    int depth_ = 0;
    int64_t nullRunItems_ = 0;
    ScriptWork work_;
};

}  // namespace rt
