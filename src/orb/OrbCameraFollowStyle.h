#pragma once

#include <cstdint>

#include "runtime/Enum.h"
#include "runtime/Reflect.h"

// How a camera follows its target: the dead zone that `OrbCamera::follow` makes for it.
enum class OrbCameraFollowStyle : uint8_t {
    LOCKON,            // the target's own size, centred, raised by a quarter of its height
    PLATFORMER,        // an eighth of the width by a third of the height, centred, raised
    TOPDOWN,           // a square of a quarter of the larger side, centred
    TOPDOWN_TIGHT,     // a square of an eighth of the larger side, centred
    SCREEN_BY_SCREEN,  // the whole camera; the scroll moves a whole view at a time
    NO_DEAD_ZONE,      // none: the target's centre is followed exactly
};
RT_DECLARE_ENUM(OrbCameraFollowStyle);
