#include "platform/display/StageScaleMode.h"

#include <array>

namespace platform {

namespace {
constexpr std::array<std::string_view, 4> kNames = {"noScale", "showAll", "exactFit", "noBorder"};
}

std::string_view stageScaleModeName(StageScaleMode mode) { return kNames[static_cast<size_t>(mode)]; }

std::optional<StageScaleMode> stageScaleModeFromName(std::string_view name) {
    for (size_t i = 0; i < kNames.size(); ++i)
        if (kNames[i] == name) return static_cast<StageScaleMode>(i);
    return std::nullopt;
}


RT_ENUM(StageScaleMode, "openfl.display.StageScaleMode", "NO_SCALE", "SHOW_ALL", "EXACT_FIT", "NO_BORDER");

}  // namespace platform
