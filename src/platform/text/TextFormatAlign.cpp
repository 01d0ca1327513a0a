/*
 * Converts paragraph alignments to and from lower-case names and script values through one shared
 * name table, and registers the enum with the runtime.
 */
#include "platform/text/TextFormatAlign.h"

#include <array>

#include "platform/NamedEnum.h"

namespace platform {

namespace {
// Indexed by the enum's numeric value, so the order must match the enumerators: JUSTIFY is 3 and
// gives "justify".
constexpr std::array<std::string_view, 4> kNames = {"left", "center", "right", "justify"};
}

std::string_view textFormatAlignName(TextFormatAlign align) { return kNames[static_cast<size_t>(align)]; }

std::optional<TextFormatAlign> textFormatAlignFromName(std::string_view name) {
    return enumFromName<TextFormatAlign>(kNames, name);
}

std::optional<TextFormatAlign> textFormatAlignFromValue(const rt::Value& value) {
    return enumFromValue<TextFormatAlign>(kNames, value);
}

RT_ENUM(TextFormatAlign, "openfl.text.TextFormatAlign", "LEFT", "CENTER", "RIGHT", "JUSTIFY");

}  // namespace platform
