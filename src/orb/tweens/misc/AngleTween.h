#pragma once

#include "orb/tweens/OrbTween.h"

// Turns a number from a start angle to an end angle and, when it has a sprite, sets the sprite's
// `angle` (by name, through its setter) to that number modulo 360.
class AngleTween : public OrbTween {
    RT_CLASS(AngleTween);

public:
    explicit AngleTween(rt::Value options = {}, rt::Ref<OrbTweenManager> manager = nullptr);

    // Sets the sprite to the start angle at once, before any delay, then starts.
    AngleTween* tween(double fromAngle, double toAngle, double duration, const rt::Ref<rt::Object>& sprite = nullptr);
    void update(double elapsed) override;
    bool isTweenOf(const rt::Value& object, const rt::Value& field) override;
    void destroy() override;

    double angle = 0;
    rt::Ref<rt::Object> sprite;
    double _start = 0;
    double _range = 0;

private:
    void applyAngle(double degrees);
};
