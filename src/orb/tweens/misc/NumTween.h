#pragma once

#include "orb/tweens/OrbTween.h"

// Runs one number from a start value to an end value and hands every new value to a function of
// the caller (volume fades, tints, values of scripts).
class NumTween : public OrbTween {
    RT_CLASS(NumTween);

public:
    explicit NumTween(rt::Value options = {}, rt::Ref<OrbTweenManager> manager = nullptr);

    NumTween* tween(double fromValue, double toValue, double duration, const rt::Value& tweenFunction = {});
    // The value follows `scale` on every step, delays included.
    void update(double elapsed) override;
    void destroy() override;

    double value = 0;
    rt::Value _tweenFunction;
    double _start = 0;
    double _range = 0;
};
