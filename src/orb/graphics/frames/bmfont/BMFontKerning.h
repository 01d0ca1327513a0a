#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "runtime/BytesInput.h"
#include "runtime/Xml.h"

// One kerning pair of an AngelCode font: the pixels added to the pen before `second` when it
// follows `first`.
class BMFontKerning : public rt::Object {
    RT_CLASS(BMFontKerning);

public:
    // Binary records are this many bytes.
    static constexpr int32_t RECORD_SIZE = 10;

    explicit BMFontKerning(int32_t first = -1, int32_t second = -1, int32_t amount = 0)
        : first(first), second(second), amount(amount) {}

    int32_t first, second, amount;

    // The attribute text of a `kerning` line; unknown keys are ignored.
    static rt::Ref<BMFontKerning> fromText(const std::string& attributes);
    // A `kerning` element; fails without any of its three attributes.
    static rt::Ref<BMFontKerning> fromXml(const rt::Xml& element);
    static std::vector<rt::Ref<BMFontKerning>> listFromXml(const rt::Xml& kernings);
    // The input on the block's size word: 10-byte records while the size lasts.
    static std::vector<rt::Ref<BMFontKerning>> listFromBytes(rt::BytesInput& input);
};
