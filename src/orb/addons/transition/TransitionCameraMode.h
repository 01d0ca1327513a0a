#pragma once

#include <cstdint>

#include "runtime/Enum.h"

// The camera a transition effect draws on: the topmost one when it starts, a new camera of its
// own over all others, or the default draw targets.
enum class TransitionCameraMode : int32_t { TOP, NEW, DEFAULT };
RT_DECLARE_ENUM(TransitionCameraMode);
