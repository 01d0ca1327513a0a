/*
 * Turns alignments into short names and back, with the enum's value as the index into one table.
 */
#include "platform/display/StageAlign.h"

#include <array>

#include "platform/NamedEnum.h"

namespace platform {

namespace {
// Must follow the enum's order: BOTTOM_LEFT is 6 and finds BL.
constexpr std::array<std::string_view, 8> kNames = {"T", "TL", "TR", "L", "R", "B", "BL", "BR"};
}

std::string_view stageAlignName(StageAlign align) { return kNames[static_cast<size_t>(align)]; }

std::optional<StageAlign> stageAlignFromName(std::string_view name) {
    return enumFromName<StageAlign>(kNames, name);
}

RT_ENUM(StageAlign, "openfl.display.StageAlign", "TOP", "TOP_LEFT", "TOP_RIGHT", "LEFT", "RIGHT", "BOTTOM",
        "BOTTOM_LEFT", "BOTTOM_RIGHT");

}  // namespace platform
