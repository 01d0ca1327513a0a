#pragma once

#include <cstdint>

#include "orb/OrbSprite.h"
#include "orb/addons/display/shapes/OrbShapeType.h"

// A sprite whose bitmap is drawn from a vector description (line style, fill colour, size) and
// redrawn lazily: a change only marks the shape dirty, the next draw renders it once. Room for
// the outline's stroke is kept around the shape, and the drawing offset shifted so that the
// hitbox covers the shape itself. The plain shape draws nothing; subclasses draw theirs.
class OrbShape : public OrbSprite {
    RT_CLASS(OrbShape);

public:
    // Bitmap sides are kept within this.
    static constexpr int32_t MAX_SIDE = 8192;

    OrbShape(double x, double y, double width, double height, const rt::Value& lineStyle, uint32_t fillColor,
             double trueWidth = 0, double trueHeight = 0);

    // Record of LineStyleOptions; only `thickness` is read here (missing or no record: 0).
    rt::Value lineStyle;
    uint32_t fillColor = 0;
    double shapeWidth = 0;
    double shapeHeight = 0;
    OrbShapeType shape_id = OrbShapeType::UNKNOWN;
    bool shapeDirty = false;
    rt::Value _drawStyle;

    rt::Value set_lineStyle(const rt::Value& value);
    uint32_t set_fillColor(uint32_t value);
    double set_shapeWidth(double value);
    double set_shapeHeight(double value);
    // Room around the shape for its stroke, over both sides.
    virtual double get_strokeBuffer();
    virtual double getStrokeOffsetX();
    virtual double getStrokeOffsetY();
    // Draws the shape into the bitmap, placed by the matrix (null: none).
    virtual void drawSpecificShape(const platform::Matrix* matrix);

    void draw() override;
    void destroy() override;
    void redrawShape();
    // Hitbox of the shape's true size, drawing offset of the stroke.
    void fixBoundaries(double trueWidth, double trueHeight);
    OrbMatrix* getStrokeOffsetMatrix(OrbMatrix* matrix);

protected:
    explicit OrbShape(rt::NoInit) : OrbSprite(rt::NoInit{}) {}
    // The construction, run by the most derived class so that its stroke rules apply.
    void constructShape(double x, double y, double width, double height, const rt::Value& lineStyle,
                        uint32_t fillColor, double trueWidth, double trueHeight);
    double thickness() const;
};
