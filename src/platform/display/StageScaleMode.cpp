/*
 * Turns scale modes into short names and back, with the enum's value as the index.
 */
#include "platform/display/StageScaleMode.h"

#include <array>

#include "platform/NamedEnum.h"

namespace platform {

namespace {
// Must follow the enum's order: EXACT_FIT is 2 and finds exactFit.
constexpr std::array<std::string_view, 4> kNames = {"noScale", "showAll", "exactFit", "noBorder"};
}

std::string_view stageScaleModeName(StageScaleMode mode) { return kNames[static_cast<size_t>(mode)]; }

std::optional<StageScaleMode> stageScaleModeFromName(std::string_view name) {
    return enumFromName<StageScaleMode>(kNames, name);
}

RT_ENUM(StageScaleMode, "openfl.display.StageScaleMode", "NO_SCALE", "SHOW_ALL", "EXACT_FIT", "NO_BORDER");

}  // namespace platform
