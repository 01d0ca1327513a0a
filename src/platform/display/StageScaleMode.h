#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "runtime/Enum.h"

namespace platform {

// How the stage's content fits the window. NO_SCALE keeps one stage pixel per window pixel and
// makes the stage as large as the window; the others scale the stage's original size: EXACT_FIT
// stretches to the window, SHOW_ALL fits inside it keeping the aspect ratio, NO_BORDER covers it
// keeping the aspect ratio.
enum class StageScaleMode : uint8_t { NO_SCALE, SHOW_ALL, EXACT_FIT, NO_BORDER };
RT_DECLARE_ENUM(StageScaleMode);

// "noScale", "showAll", "exactFit", "noBorder".
std::string_view stageScaleModeName(StageScaleMode mode);
std::optional<StageScaleMode> stageScaleModeFromName(std::string_view name);

}  // namespace platform
