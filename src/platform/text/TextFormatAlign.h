#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "runtime/Enum.h"
#include "runtime/Value.h"

namespace platform {

// Paragraph alignment of a text format.
enum class TextFormatAlign : uint8_t { LEFT, CENTER, RIGHT, JUSTIFY };
RT_DECLARE_ENUM(TextFormatAlign);

// "left", "center", "right", "justify".
std::string_view textFormatAlignName(TextFormatAlign align);
std::optional<TextFormatAlign> textFormatAlignFromName(std::string_view name);
// From a script value: one of the enum's values, or its name as text; empty for anything else.
std::optional<TextFormatAlign> textFormatAlignFromValue(const rt::Value& value);

}  // namespace platform
