#pragma once

#include <cstdint>

#include "orb/OrbSprite.h"
#include "orb/addons/transition/TransitionStatus.h"

// One tile of the tile transition: an animated strip whose frames grow a shape from nothing to
// a full tile. "in" grows it, "out" shrinks it, "empty" and "full" hold the ends. A started tile
// waits its delay, then shows the pending status; when "in" or "out" ends it settles in FULL or
// EMPTY.
class OrbTransitionSprite : public OrbSprite {
    RT_CLASS(OrbTransitionSprite);

public:
    // A null graphic is the diamond strip in 32 × 32 frames, whatever frame size is given.
    OrbTransitionSprite(double x, double y, double delay, const rt::Value& graphic = {}, int32_t frameWidth = 32,
                        int32_t frameHeight = 32, int32_t frameRate = 40);

    double _delay;
    double _count = 0;
    bool _starting = true;
    bool _finished = false;
    int32_t status = TransitionStatus::IN;
    int32_t _newStatus = TransitionStatus::NONE;

    // Arms the tile: `status` shows `_delay` seconds later.
    void start(int32_t status);
    // Shows the status at once.
    void setStatus(int32_t status);
    void startStatus(int32_t status);
    void update(double elapsed) override;
    void onTime();
    void onFinishAnim(const std::string& name);

private:
    // `onFinishAnim` as the animation controller's finish callback.
    rt::Value _finishHandler;
};
