#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/Reflect.h"

namespace rt {

class ClassInfo;
class EnumInfo;

// Reads the type-tagged text that Serializer writes. Positions count bytes of the text, which is
// ASCII when it comes from the writer. Malformed text raises rt::Error with the reason (for
// example "Invalid char Q at position 0"); nothing after the first complete value is looked at.
// Scripts reach it by name.
class Unserializer final : public Object {
    RT_CLASS(Unserializer);

public:
    explicit Unserializer(std::string_view text);

    // The value at the start of `text`, with classes and enums found by their registered names.
    static Value run(std::string_view text);

    // Class and enum names are resolved through `resolver`, any value whose fields
    // "resolveClass" and "resolveEnum" are functions from a name to a class or enum (or null).
    // A null resolver finds nothing. Without a resolver, the registries are asked by name.
    void setResolver(const Value& resolver);

    // Reads the next value.
    Value unserialize();
    // Drops the resolver and the values read so far, which may hold the reader itself.
    void destroy() override;

private:
    Value readValue(char tag);
    char next() noexcept { return pos_ < text_.size() ? text_[pos_++] : (++pos_, '\0'); }
    char peek() const noexcept { return pos_ < text_.size() ? text_[pos_] : '\0'; }
    size_t remaining() const noexcept { return pos_ < text_.size() ? text_.size() - pos_ : 0; }
    int32_t readDigits();
    Value readFloat();
    Value readText();
    Value readArray();
    // Records `container` for references, then calls `item` until "h" ends the items.
    template <class Item>
    Value readItems(Value container, Item item);
    Value readDate();
    Value readBytes();
    Value readEnumValue(bool byIndex);
    // Reads the fields of a record or instance up to "g".
    void readFields(const Value& target);
    Value instanceOf(const Value& name);
    const ClassInfo* resolveClass(const Value& name);
    const EnumInfo* resolveEnum(const Value& name);
    [[noreturn]] void invalidChar();
    // After a failed read: empties the containers read so far (they may refer to themselves, as
    // in "ar0" cut short), except those of the value an "x" raised, which goes to the caller.
    void dropPartialValues(const Value& raised);

    std::string text_;
    size_t pos_ = 0;
    std::vector<Value> strings_;
    std::vector<Value> objects_;
    bool customResolver_ = false;
    Value resolver_;
    int depth_ = 0;
    int64_t nullRunItems_ = 0;  // of Serializer::kMaxNullRunItems
};

}  // namespace rt
