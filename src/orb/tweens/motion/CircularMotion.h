#pragma once

#include "orb/tweens/motion/Motion.h"

// Moves an object once around a circle. Angles are kept in radians with y growing downward, so a
// growing angle turns clockwise on screen; the start angle is given in degrees counter-clockwise
// from the positive x axis (90 is straight above the centre).
class CircularMotion : public Motion {
    RT_CLASS(CircularMotion);

public:
    explicit CircularMotion(rt::Value options = {}, rt::Ref<OrbTweenManager> manager = nullptr);

    // With `useDuration` false the number is a speed in pixels per second. The motion's position
    // starts on the circle at the start angle.
    CircularMotion* setMotion(double centerX, double centerY, double radius, double angle, bool clockwise,
                              double durationOrSpeed, bool useDuration = true);
    void update(double elapsed) override;
    double get_circumference() const;

    double angle = 0;
    double _centerX = 0;
    double _centerY = 0;
    double _radius = 0;
    double _angleStart = 0;
    double _angleFinish = 0;

private:
    void placeAtAngle();
};
