#pragma once

#include <optional>
#include <string>

#include "orb/OrbSprite.h"

// A sprite that follows another: after its own update it stands at the tracker's position plus
// (`xAdd`, `yAdd`), takes the tracker's scroll factor and, as chosen, its angle, alpha and
// visibility. The tracker is not owned.
class AttachedSprite : public OrbSprite {
    RT_CLASS(AttachedSprite);

public:
    // With `anim`, plays the frames of the Sparrow sheet `file` that start with it as "idle"
    // (24 fps); else shows the image `file`; else has no graphic.
    explicit AttachedSprite(const std::optional<std::string>& file = std::nullopt,
                            const std::optional<std::string>& anim = std::nullopt,
                            const std::optional<std::string>& library = std::nullopt, bool loop = false);

    rt::Ref<OrbSprite> sprTracker;
    double xAdd = 0;
    double yAdd = 0;
    double angleAdd = 0;
    double alphaMult = 1;
    bool copyAngle = true;
    bool copyAlpha = true;
    bool copyVisible = false;

    void update(double elapsed) override;
};
