#pragma once

#include <cstdint>

#include "orb/math/OrbBasePoint.h"
#include "orb/tweens/OrbTween.h"
#include "orb/util/OrbAxes.h"

// Shakes a sprite for the tween's duration: every step displaces the sprite's drawing `offset` at
// random around the offset it had at set-up, by up to `intensity` times its size, and `destroy`
// puts the offset back. The sprite is reached by name (`offset`, `width`, `height`).
class ShakeTween : public OrbTween {
    RT_CLASS(ShakeTween);

public:
    explicit ShakeTween(rt::Value options = {}, rt::Ref<OrbTweenManager> manager = nullptr);

    // The sprite is required: a null one raises the null-reference error.
    ShakeTween* tween(const rt::Ref<rt::Object>& sprite, double intensity = 0.05, double duration = 1,
                      int32_t axes = OrbAxes::XY);
    void update(double elapsed) override;
    bool isTweenOf(const rt::Value& object, const rt::Value& field) override;
    void destroy() override;

    double intensity = 0;
    int32_t axes = 0;
    rt::Ref<rt::Object> sprite;
    rt::Ref<OrbBasePoint> initialOffset;

private:
    rt::Value offset() const;
    // The sprite's offset as the shake ends, or null when a script left the tween a sprite with
    // no offset or an offset with no place: ending a shake never raises.
    rt::Value offsetToPutBack() const;
};
