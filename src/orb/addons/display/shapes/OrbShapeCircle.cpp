/*
 * Supplies the circle's size, stroke room and drawing to the lazy redraw of the base class. The
 * radius is the master value: shapeWidth and shapeHeight are set to twice it whenever it is set
 * here.
 */
#include "orb/addons/display/shapes/OrbShapeCircle.h"

#include "orb/util/OrbSpriteUtil.h"
#include "platform/geom/MatrixObject.h"
#include "runtime/Record.h"

OrbShapeCircle::OrbShapeCircle(double x, double y, double radius, const rt::Value& lineStyle, uint32_t fillColor)
    : OrbShape(rt::NoInit{}) {
    // Zero sizes make constructShape derive them from the diameter. It draws nothing itself, so
    // the radius can follow afterwards.
    constructShape(x, y, 0, 0, lineStyle, fillColor, 2 * radius, 2 * radius);
    this->radius = radius;
    shapeWidth = shapeHeight = 2 * radius;
    shapeDirty = true;
    shape_id = OrbShapeType::CIRCLE;
}

double OrbShapeCircle::set_radius(double value) {
    radius = value;
    shapeWidth = shapeHeight = 2 * value;
    shapeDirty = true;
    return value;
}

// The edge carries half the stroke on either side, so thickness 4 needs 2 more pixels per side, 4
// in total.
double OrbShapeCircle::get_strokeBuffer() { return thickness(); }
double OrbShapeCircle::getStrokeOffsetX() { return get_strokeBuffer() * 0.5; }
double OrbShapeCircle::getStrokeOffsetY() { return get_strokeBuffer() * 0.5; }

void OrbShapeCircle::drawSpecificShape(const platform::Matrix* matrix) {
    auto drawStyle = rt::make<rt::Record>();
    if (matrix) drawStyle->set("matrix", rt::Value(rt::make<platform::MatrixObject>(*matrix)));
    // Centre and radius share one value, so the circle touches the origin before the matrix shifts
    // it.
    OrbSpriteUtil::drawCircle(rt::Ref<OrbSprite>(this), radius, radius, radius, fillColor,
                              rt::Ref<rt::Record>(lineStyle.asRecord()), drawStyle);
}

RT_REFLECT(OrbShapeCircle, "orb.addons.display.shapes.OrbShapeCircle", OrbShape) {
    r.construct([](rt::Args a) {
        return rt::make<OrbShapeCircle>(a.num(0), a.num(1), a.num(2), a.value(3), rt::Convert<uint32_t>::fromValue(a.value(4)));
    });
    r.property("radius", &OrbShapeCircle::radius, nullptr, &OrbShapeCircle::set_radius);
}
