#pragma once

#include <cstdint>
#include <string>

#include "orb/math/OrbBasePoint.h"
#include "runtime/Reflect.h"

// One finished press of a touch point or mouse button: where it was first seen pressed, where
// the pointer was at the release (main-camera screen pixels) and when both happened (game
// ticks). Made in the step in which its input becomes just released and listed in `OrbG.swipes`
// for that step only.
class OrbSwipe : public rt::Object {
    RT_CLASS(OrbSwipe);

public:
    // The points are kept, not copied: the start is the creator's own press point, the end a
    // pooled point handed over. The end time is the game's ticks now.
    OrbSwipe(int32_t id = 0, rt::Ref<OrbBasePoint> startPosition = nullptr, rt::Ref<OrbBasePoint> endPosition = nullptr,
             int32_t startTimeInTicks = 0);

    int32_t ID;
    rt::Ref<OrbBasePoint> startPosition;
    rt::Ref<OrbBasePoint> endPosition;
    int32_t _startTimeInTicks;
    int32_t _endTimeInTicks;

    double get_distance() const;
    // 0 along +x; y grows down the screen, so +pi/2 is straight down; a move left gives +pi.
    double get_radians() const;
    double get_degrees() const;
    double get_angle() const { return get_degrees(); }
    // Seconds from the press to the release.
    double get_duration() const;

    // "(ID: 0 | start: (x: 10 | y: 20) | end: (x: 30 | y: 40) | distance: 28.284 | degrees: 45 | duration: 0.5)"
    std::string toString() const;
};
