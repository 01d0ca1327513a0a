#pragma once

#include "platform/filters/GlowFilter.h"

namespace platform {

// A glow moved `distance` pixels along `angle` (degrees, clockwise from the x axis): the object's
// shadow. With `hideObject` only the shadow is drawn.
class DropShadowFilter : public GlowFilter {
    RT_CLASS(DropShadowFilter);

public:
    explicit DropShadowFilter(double distance = 4, double angle = 45, uint32_t color = 0, double alpha = 1,
                              double blurX = 4, double blurY = 4, double strength = 1, int quality = 1,
                              bool inner = false, bool knockout = false, bool hideObject = false);

    double distance() const { return distance_; }
    double angle() const { return angle_; }
    bool hideObject() const { return hideObject_; }
    double set_distance(double value);
    double set_angle(double value);
    bool set_hideObject(bool value);

    rt::Ref<BitmapFilter> clone() const override;

private:
    void place();

    double distance_, angle_;
    bool hideObject_;
};

}  // namespace platform
