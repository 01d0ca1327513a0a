#pragma once

#include <string>
#include <utility>
#include <vector>

#include "orb/math/OrbBasePoint.h"
#include "runtime/Reflect.h"

// A scriptable object with the fields tweens reach by name: a position with setters that record
// every write, the sprite fields (angle, alpha, color, offset, scale, size) and `setPosition`.
class TweenTarget : public rt::Object {
    RT_CLASS(TweenTarget);

public:
    TweenTarget() = default;

    double set_x(double v) {
        xWrites.push_back(v);
        return x = v;
    }
    double set_angle(double v) { return angle = v; }
    double set_alpha(double v) { return alpha = v; }
    int32_t set_color(int32_t v) { return color = v; }
    void setPosition(double px, double py) { positions.emplace_back(px, py); }

    double x = 0;
    double y = 0;
    double angle = 0;
    double alpha = 1;
    int32_t color = 0;
    bool immovable = false;
    double width = 200;
    double height = 100;
    std::string label = "text";
    rt::Value nothing;
    rt::Ref<OrbBasePoint> offset = rt::make<OrbBasePoint>(3, 4);
    rt::Ref<OrbBasePoint> scale = rt::make<OrbBasePoint>(1, 1);
    rt::Ref<TweenTarget> child;

    std::vector<double> xWrites;
    std::vector<std::pair<double, double>> positions;
};
