#pragma once

#include "orb/addons/display/shapes/OrbShape.h"

// A filled and stroked circle of a radius; the stroke straddles the edge, half of it outside.
class OrbShapeCircle : public OrbShape {
    RT_CLASS(OrbShapeCircle);

public:
    OrbShapeCircle(double x, double y, double radius, const rt::Value& lineStyle, uint32_t fillColor);

    double radius = 0;

    double set_radius(double value);
    double get_strokeBuffer() override;
    double getStrokeOffsetX() override;
    double getStrokeOffsetY() override;
    void drawSpecificShape(const platform::Matrix* matrix) override;
};
