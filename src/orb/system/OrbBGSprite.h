#pragma once

#include "orb/OrbSprite.h"

// A sprite that covers the whole view of each of its cameras with its one pixel: a 1×1 opaque
// white graphic of its own, which its owner recolours by writing pixel (0, 0) of `pixels`.
class OrbBGSprite : public OrbSprite {
    RT_CLASS(OrbBGSprite);

public:
    OrbBGSprite();

    // The pixel stretched over each visible, existing camera's view.
    void draw() override;
};
