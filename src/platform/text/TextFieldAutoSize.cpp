/*
 * Converts auto-size modes to and from lower-case names and script values through one shared name
 * table, and registers the enum with the runtime.
 */
#include "platform/text/TextFieldAutoSize.h"

#include <array>

#include "platform/NamedEnum.h"

namespace platform {

namespace {
// Indexed by the enum's numeric value, so the order must match the enumerators: CENTER is 2 and
// gives "center".
constexpr std::array<std::string_view, 4> kNames = {"none", "left", "center", "right"};
}

std::string_view textFieldAutoSizeName(TextFieldAutoSize mode) { return kNames[static_cast<size_t>(mode)]; }

std::optional<TextFieldAutoSize> textFieldAutoSizeFromName(std::string_view name) {
    return enumFromName<TextFieldAutoSize>(kNames, name);
}

std::optional<TextFieldAutoSize> textFieldAutoSizeFromValue(const rt::Value& value) {
    return enumFromValue<TextFieldAutoSize>(kNames, value);
}

RT_ENUM(TextFieldAutoSize, "openfl.text.TextFieldAutoSize", "NONE", "LEFT", "CENTER", "RIGHT");

}  // namespace platform
