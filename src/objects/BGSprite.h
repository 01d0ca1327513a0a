#pragma once

#include <optional>
#include <string>
#include <vector>

#include "orb/OrbSprite.h"

// A piece of stage scenery: a still image (inactive, never updated) or an animated prop from a
// Sparrow sheet whose first animation is its idle, replayed by `dance`.
class BGSprite : public OrbSprite {
    RT_CLASS(BGSprite);

public:
    // Each name of `animations` is also the prefix of its frames in the sheet `image`.
    explicit BGSprite(const std::optional<std::string>& image, double x = 0, double y = 0, double scrollX = 1,
                      double scrollY = 1, const std::optional<std::vector<std::string>>& animations = std::nullopt,
                      bool loop = false);

    // Null for a still image or an empty animation list.
    std::optional<std::string> idleAnim;

    // Plays the idle animation; forced, it restarts from its first frame.
    virtual void dance(bool force = false);
};
