/*
 * Checks the sizes, pixels and delayed redraw of circles and plain shapes. The tests build a shape
 * with a one-key line style record and call draw() themselves before they read its bitmap, because
 * a setter changes no pixels until then. The last test also reads a rendered frame and builds a
 * circle by class name.
 */
#include <gtest/gtest.h>

#include "../sprite/SpriteFixture.h"
#include "orb/addons/display/shapes/OrbShapeCircle.h"
#include "runtime/ClassInfo.h"
#include "runtime/Record.h"

namespace {

using Shapes = SpriteFixture;

rt::Value thickness(double t) {
    return rt::Value(rt::make<rt::Record>(std::initializer_list<std::pair<rt::Name, rt::Value>>{{"thickness", t}}));
}

// Sizes of circles after their first draw: bitmap trunc(2r + t), hitbox 2r, offset t / 2.
TEST_F(Shapes, CircleSizesAfterTheFirstDraw) {
    struct Case {
        double radius, thickness;
        int bitmap;
        double hitbox, offset;
    };
    // The third case has an odd bitmap width, 2 * 10 + 1 = 21, and an offset that is not whole,
    // 0.5, so rounding the offset would show.
    const Case cases[] = {{20, 0, 40, 40, 0}, {10, 4, 24, 20, 2}, {10, 1, 21, 20, 0.5}};
    for (const Case& c : cases) {
        auto circle = rt::make<OrbShapeCircle>(0, 0, c.radius, thickness(c.thickness), 0xFFFFFFFF);
        EXPECT_EQ(circle->shape_id, OrbShapeType::CIRCLE);
        EXPECT_TRUE(circle->shapeDirty);
        circle->draw();
        EXPECT_FALSE(circle->shapeDirty);
        EXPECT_EQ(circle->get_pixels()->width(), c.bitmap) << c.radius << " " << c.thickness;
        EXPECT_EQ(circle->width, c.hitbox) << c.radius << " " << c.thickness;
        EXPECT_EQ(circle->offset->x, c.offset) << c.radius << " " << c.thickness;
        // The circle's centre: translated by half the stroke only when thicker than 1.
        const int centre = c.thickness > 1 ? int(c.radius + c.thickness / 2) : int(c.radius);
        EXPECT_EQ(circle->get_pixels()->getPixel32(centre, centre) >> 24, 0xFFu);
    }
}

// Changes redraw once, at the next draw; a circle without stroke room keeps and clears its
// bitmap, a larger radius takes a new one.
TEST_F(Shapes, ChangesRedrawLazily) {
    auto circle = rt::make<OrbShapeCircle>(0, 0, 20, thickness(0), 0xFFFF0000);
    circle->draw();
    // Holding the bitmap lets the later lines tell a redraw in place from a replacement.
    const rt::Ref<platform::BitmapData> first = circle->get_pixels();
    circle->set_fillColor(0xFF00FF00);
    circle->set_fillColor(0xFF0000FF);
    EXPECT_EQ(first->getPixel32(20, 20), 0xFFFF0000u);
    circle->draw();
    EXPECT_EQ(circle->get_pixels(), first);
    EXPECT_EQ(first->getPixel32(20, 20), 0xFF0000FFu);
    rt::setProperty(rt::Value(circle), "radius", rt::Value(30));
    EXPECT_EQ(circle->get_pixels()->width(), 40);
    circle->draw();
    EXPECT_EQ(circle->get_pixels()->width(), 60);
    EXPECT_EQ(circle->width, 60);
}

TEST_F(Shapes, PlainShapeDrawsNothingAndCircleShowsOnScreen) {
    auto plain = rt::make<OrbShape>(0, 0, 0, 0, thickness(3), 0xFFFFFFFF, 10, 10);
    // A plain shape of thickness 3 has a stroke buffer of 6, twice the line, while the circle at
    // the end has 2 for a thickness of 2.
    EXPECT_EQ(plain->get_strokeBuffer(), 6);
    EXPECT_EQ(plain->width, 10);
    EXPECT_EQ(plain->offset->x, 1.5);
    plain->draw();
    EXPECT_EQ(plain->get_pixels()->getPixel32(8, 8), 0u);

    window();
    auto circle = rt::make<OrbShapeCircle>(10, 10, 8, thickness(0), 0xFF00FF00);
    circle->draw();
    auto frame = rendered();
    // The circle covers x and y from 10 to 26 around (18, 18). Pixel (11, 11) is inside that
    // square but more than 8 from the centre, and (30, 18) is past the right edge.
    EXPECT_EQ(frame->getPixel32(18, 18), 0xFF00FF00u);
    EXPECT_EQ(frame->getPixel32(11, 11), 0xFF000000u);
    EXPECT_EQ(frame->getPixel32(30, 18), 0xFF000000u);

    // As a 32-bit integer, -1 has the same bits as the colour 0xFFFFFFFF.
    const rt::Value args[] = {rt::Value(0), rt::Value(0), rt::Value(5), thickness(2), rt::Value(-1)};
    const rt::Value made = rt::ClassInfo::byName("orb.addons.display.shapes.OrbShapeCircle")->construct(args);
    ASSERT_NE(made.as<OrbShapeCircle>(), nullptr);
    EXPECT_EQ(rt::getProperty(made, "strokeBuffer"), rt::Value(2.0));
}

}  // namespace
