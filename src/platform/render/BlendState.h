#pragma once

#include "platform/display/BlendMode.h"

namespace platform {

// Sets GL blending for a mode; colours are premultiplied by alpha on both sides.
void applyBlendMode(BlendMode mode);

}  // namespace platform
