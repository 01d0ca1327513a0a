#pragma once

#include <cstdint>

#include "orb/tweens/OrbTween.h"

// Runs an ARGB colour from a start colour to an end colour channel by channel and, when it has a
// sprite, gives the sprite that colour and its alpha (through the sprite's `color` and `alpha`
// setters, by name).
class ColorTween : public OrbTween {
    RT_CLASS(ColorTween);

public:
    explicit ColorTween(rt::Value options = {}, rt::Ref<OrbTweenManager> manager = nullptr);

    ColorTween* tween(double duration, int32_t fromColor, int32_t toColor, const rt::Ref<rt::Object>& sprite = nullptr);
    void update(double elapsed) override;
    bool isTweenOf(const rt::Value& object, const rt::Value& field) override;
    void destroy() override;

    int32_t color = 0;
    int32_t startColor = 0;
    int32_t endColor = 0;
    rt::Ref<rt::Object> sprite;
};
