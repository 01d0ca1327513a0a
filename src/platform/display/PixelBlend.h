#pragma once

#include <cstdint>

#include "platform/display/BlendMode.h"

namespace platform {

// Software form of the blend modes on premultiplied 0xAARRGGBB pixels, the same per-channel
// equations as the GL renderer's (render/BlendState.cpp), so a bitmap drawn in software matches
// what the screen shows. Modes without an equation there (LAYER, OVERLAY, HARDLIGHT, SHADER)
// composite as NORMAL.
uint32_t blendPixel(BlendMode mode, uint32_t src, uint32_t dst);

// Whether a fully transparent source pixel leaves the destination as it is (every mode but ALPHA).
inline bool transparentSourceKeeps(BlendMode mode) { return mode != BlendMode::ALPHA; }

}  // namespace platform
