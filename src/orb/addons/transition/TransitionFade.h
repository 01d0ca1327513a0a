#pragma once

#include <string>

#include "orb/OrbSprite.h"
#include "orb/addons/transition/TransitionEffect.h"

class OrbTween;

// The "fade" transition: one sprite in the transition colour moved by one tween. By the signs of
// the data's direction it is a flat block whose alpha moves (no direction), a band twice the
// region's size, half solid and half fading, slid along its axis (one axis), or the stretched
// diagonal gradient, tinted and mirrored to the direction, slid sideways (both axes).
class TransitionFade : public TransitionEffect {
    RT_CLASS(TransitionFade);

public:
    explicit TransitionFade(rt::Ref<TransitionData> data);

    rt::Ref<OrbSprite> back;

    void start(int32_t status) override;
    void destroy() override;
    void finishTween(rt::Ref<OrbTween> tween);
    // Places the sprite at its start and writes the one end value ("alpha", "x" or "y") into
    // `values`.
    void setTweenValues(bool isIn, double dirX, double dirY, const rt::Ref<OrbSprite>& sprite, const rt::Value& values);
    rt::Ref<OrbSprite> makeSprite(double dirX, double dirY, const rt::Ref<OrbRect>& region);
    // The diagonal gradient stretched to 2.5 game widths by the game height; built once per game
    // size and kept.
    rt::Ref<OrbGraphic> getGradient();
    std::string getBitmapKey(double dirX, double dirY, uint32_t color);

private:
    // The tween's completion handler this effect put into the data's options.
    rt::Value _onTweenComplete;
};
