#pragma once

#include "orb/graphics/tile/OrbGraphicsShader.h"

// Clips an image by the alpha of a mask bitmap (`mainPalette`): each pixel is multiplied by the
// mask's alpha at the pixel's texture coordinate plus `relativePos` (in units of the image's
// size); where that lies outside the mask the pixel becomes transparent.
class MaskShader : public OrbGraphicsShader {
    RT_CLASS(MaskShader);

public:
    MaskShader();
};
