#pragma once

#include <optional>
#include <string>

#include "orb/addons/transition/TransitionCameraMode.h"
#include "orb/math/OrbBasePoint.h"
#include "orb/math/OrbRect.h"
#include "orb/util/IOrbDestroyable.h"

// The parameters of one transition. The record only refers to its point, rectangle and options;
// one record may serve many states. The fade stores its completion handler in `tweenOptions` and
// the tiles fill a missing `tileData` with their default description.
class TransitionData : public rt::Object, public IOrbDestroyable {
    RT_CLASS(TransitionData);

public:
    // Null arguments take the defaults. A given direction is clamped to -1..1 in place and kept,
    // as is a given region; the default region is the game's size now.
    explicit TransitionData(std::optional<std::string> type = std::nullopt, std::optional<uint32_t> color = std::nullopt,
                            std::optional<double> duration = std::nullopt, rt::Ref<OrbBasePoint> direction = nullptr,
                            rt::Value tileData = {}, rt::Ref<OrbRect> region = nullptr,
                            std::optional<TransitionCameraMode> cameraMode = std::nullopt);

    // "fade", "tiles" or "none".
    std::optional<std::string> type;
    // Record {asset, width, height, frameRate} of the tile transition, or null.
    rt::Value tileData;
    uint32_t color = 0xFFFFFFFF;
    double duration = 1.0;
    rt::Ref<OrbBasePoint> direction;
    // Options of the effect's tween.
    rt::Value tweenOptions;
    rt::Ref<OrbRect> region;
    TransitionCameraMode cameraMode = TransitionCameraMode::TOP;

    // Drops the references; type, colour, duration and camera mode stay.
    void destroy() override;
};
