#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "runtime/Enum.h"
#include "runtime/Value.h"

namespace platform {

// How a text field fits its box to its text: not at all, or keeping its left edge, centre or
// right edge in place.
enum class TextFieldAutoSize : uint8_t { NONE, LEFT, CENTER, RIGHT };
RT_DECLARE_ENUM(TextFieldAutoSize);

// "none", "left", "center", "right".
std::string_view textFieldAutoSizeName(TextFieldAutoSize mode);
std::optional<TextFieldAutoSize> textFieldAutoSizeFromName(std::string_view name);
// From a script value: one of the enum's values, or its name as text; empty for anything else.
std::optional<TextFieldAutoSize> textFieldAutoSizeFromValue(const rt::Value& value);

}  // namespace platform
