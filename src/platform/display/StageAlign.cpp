#include "platform/display/StageAlign.h"

#include <array>

namespace platform {

namespace {
constexpr std::array<std::string_view, 8> kNames = {"T", "TL", "TR", "L", "R", "B", "BL", "BR"};
}

std::string_view stageAlignName(StageAlign align) { return kNames[static_cast<size_t>(align)]; }

std::optional<StageAlign> stageAlignFromName(std::string_view name) {
    for (size_t i = 0; i < kNames.size(); ++i)
        if (kNames[i] == name) return static_cast<StageAlign>(i);
    return std::nullopt;
}


RT_ENUM(StageAlign, "openfl.display.StageAlign", "TOP", "TOP_LEFT", "TOP_RIGHT", "LEFT", "RIGHT", "BOTTOM",
        "BOTTOM_LEFT", "BOTTOM_RIGHT");

}  // namespace platform
