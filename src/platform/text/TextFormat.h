#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/text/TextFormatAlign.h"
#include "runtime/Reflect.h"

namespace platform {

struct TextStyle;

// Character and paragraph formatting of a text field's text. Every field may be unset (null by
// name): applied to text, an unset field leaves that property as it was; read back from a range,
// a field is unset where the range holds more than one value. Sizes and distances are pixels.
class TextFormat : public rt::Object {
    RT_CLASS(TextFormat);

public:
    TextFormat() = default;
    TextFormat(std::optional<std::string> font, std::optional<double> size = {},
               std::optional<uint32_t> color = {});

    std::optional<std::string> font;
    std::optional<double> size;
    std::optional<uint32_t> color;  // RGB
    std::optional<bool> bold, italic, underline;
    std::optional<std::string> url, target;  // link address and target (kept, not followed)
    std::optional<TextFormatAlign> align;
    std::optional<double> leftMargin, rightMargin, indent, leading, letterSpacing;

    // Every field set, from a resolved style (an empty font name stays unset).
    static rt::Ref<TextFormat> of(const TextStyle& style);
    // Unsets the fields whose value differs from `style`'s.
    void keepCommon(const TextStyle& style);
    rt::Ref<TextFormat> clone() const;

    // By name, `align` reads as a TextFormatAlign value and takes one or its name ("center").
    rt::Value alignValue() const;
    void setAlignValue(const rt::Value& value);
};

}  // namespace platform
