/*
 * Keeps a sprite's bitmap in step with a shape description. Setters store a value and mark the
 * shape dirty; draw then has redrawShape size or clear the bitmap, reset the hitbox and call the
 * virtual drawSpecificShape. Stroke room and offsets come from virtual methods too, so a subclass
 * changes the layout by overriding them. constructShape has to run in the body of the most derived
 * constructor, where those calls reach its overrides.
 */
#include "orb/addons/display/shapes/OrbShape.h"

#include <algorithm>
#include <cmath>

#include "platform/display/BlendMode.h"
#include "runtime/ClassInfo.h"
#include "runtime/Record.h"
#include "runtime/Numbers.h"

namespace {

// Turns a size into a usable bitmap side: 104 stays 104, 0 becomes 1, 10000 becomes 8192, and
// infinity or NaN becomes 1.
int32_t side(double size) { return std::clamp(std::isfinite(size) ? rt::saturate<int32_t>(size) : 1, 1, OrbShape::MAX_SIDE); }

}  // namespace

OrbShape::OrbShape(double x, double y, double width, double height, const rt::Value& lineStyle, uint32_t fillColor,
                   double trueWidth, double trueHeight)
    : OrbSprite(rt::NoInit{}) {
    constructShape(x, y, width, height, lineStyle, fillColor, trueWidth, trueHeight);
}

void OrbShape::constructShape(double x, double y, double width, double height, const rt::Value& style,
                              uint32_t fill, double trueWidth, double trueHeight) {
    shapeDirty = false;
    shape_id = OrbShapeType::UNKNOWN;
    constructSprite(x, y);
    // Stored before the sizes are worked out, because get_strokeBuffer reads the thickness from
    // it.
    lineStyle = style;
    fillColor = fill;
    shapeDirty = true;
    // A zero size with a true size given means "shape plus stroke": for a circle of diameter 100
    // and thickness 4 the side becomes 104.
    if (width == 0 && trueWidth != 0) width = trueWidth + get_strokeBuffer();
    if (height == 0 && trueHeight != 0) height = trueHeight + get_strokeBuffer();
    shapeWidth = trueWidth;
    shapeHeight = trueHeight;
    set_width(std::max(1.0, width));
    set_height(std::max(1.0, height));
    makeGraphic(side(this->width), side(this->height), 0, true);
    _drawStyle = rt::Value(rt::make<rt::Record>(std::initializer_list<std::pair<rt::Name, rt::Value>>{
        {"smoothing", true}, {"colorTransform", {}}, {"matrix", {}},
        {"blendMode", rt::Convert<platform::BlendMode>::toValue(platform::BlendMode::NORMAL)}, {"clipRect", {}}}));
    // The sprite was sized with its stroke; this shrinks the hitbox back to the shape, from 104 to
    // 100 in the case above. Without a stroke the sizes are equal and the step is skipped.
    if (shapeWidth != 0 && shapeHeight != 0 && this->width > shapeWidth && this->height > shapeHeight)
        fixBoundaries(shapeWidth, shapeHeight);
    shapeDirty = true;
}

double OrbShape::thickness() const {
    const rt::Value t = lineStyle.isNull() ? rt::Value() : rt::getField(lineStyle, "thickness");
    return t.isNull() ? 0 : t.toFloat();
}

rt::Value OrbShape::set_lineStyle(const rt::Value& value) {
    shapeDirty = true;
    return lineStyle = value;
}

uint32_t OrbShape::set_fillColor(uint32_t value) {
    shapeDirty = true;
    return fillColor = value;
}

// The bitmap and hitbox are left as they are here; that work belongs to redrawShape at the next
// draw.
double OrbShape::set_shapeWidth(double value) {
    shapeDirty = true;
    return shapeWidth = value;
}

double OrbShape::set_shapeHeight(double value) {
    shapeDirty = true;
    return shapeHeight = value;
}

// A thickness of 4 gives a buffer of 8 and offsets of 2. The offsets go through the virtual
// buffer, so overriding the buffer alone shifts them as well.
double OrbShape::get_strokeBuffer() { return thickness() * 2; }
double OrbShape::getStrokeOffsetX() { return get_strokeBuffer() * 0.25; }
double OrbShape::getStrokeOffsetY() { return get_strokeBuffer() * 0.25; }
void OrbShape::drawSpecificShape(const platform::Matrix*) {}

void OrbShape::draw() {
    if (shapeDirty) {
        redrawShape();
        // Cleared after the redraw, since fixBoundaries sets the flag again on the way; cleared
        // earlier, it would cause a redraw on each draw.
        shapeDirty = false;
    }
    OrbSprite::draw();
}

void OrbShape::destroy() {
    set_lineStyle({});
    OrbSprite::destroy();
}

void OrbShape::redrawShape() {
    rt::Ref<platform::BitmapData> pixels = get_pixels();
    // The bitmap is compared with the bare shape, so one holding stroke room differs and is made
    // anew at the size the current thickness asks for.
    if (!pixels || rt::saturate<int32_t>(shapeWidth) != pixels->width() || rt::saturate<int32_t>(shapeHeight) != pixels->height()) {
        const double trueWidth = shapeWidth, trueHeight = shapeHeight;
        makeGraphic(side(trueWidth + get_strokeBuffer()), side(trueHeight + get_strokeBuffer()), 0, true);
        fixBoundaries(trueWidth, trueHeight);
    } else {
        // The bitmap is reused, so the previous drawing is wiped to transparent before the new one
        // goes on top.
        pixels->fillRect(pixels->rect(), 0);
    }
    // With a thickness of 1 or less the shape is drawn unshifted. Otherwise the sprite's own
    // `_matrix` is overwritten as scratch space.
    drawSpecificShape(thickness() > 1 ? getStrokeOffsetMatrix(_matrix.get()) : nullptr);
}

void OrbShape::fixBoundaries(double trueWidth, double trueHeight) {
    set_width(trueWidth);
    set_height(trueHeight);
    offset->set(getStrokeOffsetX(), getStrokeOffsetY());
    shapeDirty = true;
}

OrbMatrix* OrbShape::getStrokeOffsetMatrix(OrbMatrix* matrix) {
    matrix->identity();
    // Half the buffer on the left and top leaves the other half on the right and bottom.
    matrix->translate(get_strokeBuffer() * 0.5, get_strokeBuffer() * 0.5);
    return matrix;
}

RT_REFLECT(OrbShape, "orb.addons.display.shapes.OrbShape", OrbSprite) {
    r.construct([](rt::Args a) {
        return rt::make<OrbShape>(a.num(0), a.num(1), a.num(2), a.num(3), a.value(4), rt::Convert<uint32_t>::fromValue(a.value(5)), a.num(6),
                                  a.num(7));
    });
    // Writes by name to these four properties go through the setters and so mark the shape dirty;
    // the plain fields below do not.
    r.property("lineStyle", &OrbShape::lineStyle, nullptr, &OrbShape::set_lineStyle);
    r.property("fillColor", &OrbShape::fillColor, nullptr, &OrbShape::set_fillColor);
    r.property("shapeWidth", &OrbShape::shapeWidth, nullptr, &OrbShape::set_shapeWidth);
    r.property("shapeHeight", &OrbShape::shapeHeight, nullptr, &OrbShape::set_shapeHeight);
    r.field("shape_id", &OrbShape::shape_id);
    r.field("shapeDirty", &OrbShape::shapeDirty);
    r.property("strokeBuffer", &OrbShape::get_strokeBuffer);
    r.field("_drawStyle", &OrbShape::_drawStyle);
    r.method("redrawShape", &OrbShape::redrawShape);
    r.method("fixBoundaries", &OrbShape::fixBoundaries);
    r.method("getStrokeOffsetX", &OrbShape::getStrokeOffsetX);
    r.method("getStrokeOffsetY", &OrbShape::getStrokeOffsetY);
}
