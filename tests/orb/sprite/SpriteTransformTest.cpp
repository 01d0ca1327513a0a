/*
 * Checks a sprite's geometry: hitbox and offsets, bounds on screen, visibility, the cached sine
 * and cosine, and the mapping of points into frame pixels. Most tests walk a table of cases and
 * build a new sprite for each, so that scale, angle or origin cannot carry over. The camera is
 * shared by the cases of a test, so its scroll or margin is set wherever it matters.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "SpriteFixture.h"

namespace {

using SpriteTransform = SpriteFixture;

TEST_F(SpriteTransform, UpdateHitboxFollowsTheScaledFrame) {
    auto sprite = solid(10, 10);
    // The negative scale mirrors the sprite, yet the hitbox width stays positive: 10 × |-2| = 20.
    // The offset is half the difference between frame and hitbox, (10 - 20) / 2 = -5, and the
    // origin remains the centre of the unscaled frame.
    sprite->scale->set(-2, 1);
    sprite->updateHitbox();
    EXPECT_EQ(sprite->get_width(), 20);
    EXPECT_EQ(sprite->get_height(), 10);
    EXPECT_EQ(sprite->offset->x, -5);
    EXPECT_EQ(sprite->offset->y, 0);
    EXPECT_EQ(sprite->origin->x, 5);
    EXPECT_EQ(sprite->origin->y, 5);
}

TEST_F(SpriteTransform, SetGraphicSizeScalesWithoutTouchingTheHitbox) {
    struct Case {
        double width, height;
        double scaleX, scaleY;
    };
    const Case cases[] = {
        {100, 0, 2, 2},  // 0 keeps the aspect ratio of the other side
        {0, 40, 2, 2},
        {100, 40, 2, 2},
        {25, 60, 0.5, 3},
        {0, 0, 1, 1},  // nothing changes
        {-5, -1, 1, 1},
    };
    for (const Case& c : cases) {
        auto sprite = solid(50, 20);
        // The scale is the wanted size over the frame size: 25 / 50 = 0.5 and 60 / 20 = 3. A side
        // of zero or less is not applied by itself; it takes the other side's scale, or nothing
        // changes when neither side is positive.
        sprite->setGraphicSize(c.width, c.height);
        EXPECT_EQ(sprite->scale->x, c.scaleX) << c.width << "x" << c.height;
        EXPECT_EQ(sprite->scale->y, c.scaleY) << c.width << "x" << c.height;
        EXPECT_EQ(sprite->get_width(), 50);
        EXPECT_EQ(sprite->get_height(), 20);
    }
}

TEST_F(SpriteTransform, CenterOffsetsCanMoveTheSprite) {
    auto sprite = solid(10, 8);
    sprite->setPosition(100, 50);
    sprite->setSize(4, 2);
    // Half of what the frame has over the hitbox: (10 - 4) / 2 = 3 and (8 - 2) / 2 = 3.
    sprite->centerOffsets();
    EXPECT_EQ(sprite->offset->x, 3);
    EXPECT_EQ(sprite->offset->y, 3);
    EXPECT_EQ(sprite->x, 100);
    // With true the offset is also added to the position, 100 + 3 and 50 + 3.
    sprite->centerOffsets(true);
    EXPECT_EQ(sprite->x, 103);
    EXPECT_EQ(sprite->y, 53);
    auto mid = sprite->getGraphicMidpoint();
    // Position plus half the frame, 103 + 5 and 53 + 4; the offset is not subtracted.
    EXPECT_EQ(mid->x, 108);
    EXPECT_EQ(mid->y, 57);
    mid->put();
}

TEST_F(SpriteTransform, ScreenBounds) {
    // The b fields are the expected bounds. Scaling 10×4 by (2, 3) about (5, 2) moves the corner
    // by -5 and -4, from (5, 6) to (0, 2). A quarter turn keeps the centre (10, 8) and swaps the
    // sides, which puts the corner at (8, 3).
    struct Case {
        const char* name;
        double x, y, scaleX, scaleY, angle, originX, originY, scrollX, scrollFactor;
        bool pixelPerfectPosition;
        double bx, by, bw, bh;
    };
    // A 10×4 frame.
    const Case cases[] = {
        {"plain", 5, 6, 1, 1, 0, 5, 2, 0, 1, false, 5, 6, 10, 4},
        {"scaled about the centre", 5, 6, 2, 3, 0, 5, 2, 0, 1, false, 0, 2, 20, 12},
        {"scaled about the corner", 5, 6, 2, 2, 0, 0, 0, 0, 1, false, 5, 6, 20, 8},
        // A mirroring scale covers what is drawn: the frame mirrored about the origin.
        {"mirrored about the centre", 5, 6, -1, 1, 0, 5, 2, 0, 1, false, 5, 6, 10, 4},
        {"mirrored about the corner", 5, 6, -1, -2, 0, 0, 0, 0, 1, false, -5, -2, 10, 8},
        {"quarter turn about the centre", 5, 6, 1, 1, 90, 5, 2, 0, 1, false, 8, 3, 4, 10},
        {"scroll truncated, times the factor", 5, 6, 1, 1, 0, 5, 2, 7.9, 0.5, false, 2, 6, 10, 4},
        {"position floored", 5.7, 6.2, 1, 1, 0, 5, 2, 0, 1, true, 5, 6, 10, 4},
    };
    for (const Case& c : cases) {
        auto sprite = solid(10, 4);
        sprite->pixelPerfectPosition = c.pixelPerfectPosition;
        sprite->setPosition(c.x, c.y);
        sprite->scale->set(c.scaleX, c.scaleY);
        sprite->set_angle(c.angle);
        sprite->origin->set(c.originX, c.originY);
        sprite->scrollFactor->set(c.scrollFactor, c.scrollFactor);
        // It is the product that loses its fraction: 7.9 × 0.5 = 3.95 becomes 3, and 5 - 3 = 2.
        // Cutting the scroll to 7 first would give 1.5.
        camera->scroll->set(c.scrollX, 0);
        auto bounds = sprite->getScreenBounds();
        // Compared with a tolerance because the sine and cosine of the quarter turn are not exact
        // in doubles.
        EXPECT_NEAR(bounds->x, c.bx, 1e-9) << c.name;
        EXPECT_NEAR(bounds->y, c.by, 1e-9) << c.name;
        EXPECT_NEAR(bounds->width, c.bw, 1e-9) << c.name;
        EXPECT_NEAR(bounds->height, c.bh, 1e-9) << c.name;
        bounds->put();
    }
}

TEST_F(SpriteTransform, OnScreenExcludesTheViewEdges) {
    struct Case {
        double x;
        bool onScreen;
    };
    camera->viewMarginX = 8;
    // At x = -2 the right edge is -2 + 10 = 8 and merely touches the view, which does not count;
    // at -1.5 half a pixel reaches inside.
    const Case cases[] = {{-2, false}, {-1.5, true}, {55.5, true}, {56, false}};  // 10 wide, view 8..56
    for (const Case& c : cases) {
        auto sprite = solid(10, 4);
        sprite->set_x(c.x);
        EXPECT_EQ(sprite->isOnScreen(), c.onScreen) << c.x;
    }
}

TEST_F(SpriteTransform, AngleCacheIsRefreshedOnlyAfterAChange) {
    auto sprite = solid(4, 4);
    sprite->set_angle(90);
    EXPECT_TRUE(sprite->_angleChanged);
    sprite->updateTrig();
    EXPECT_FALSE(sprite->_angleChanged);
    EXPECT_NEAR(sprite->_sinAngle, 1, 1e-12);
    EXPECT_NEAR(sprite->_cosAngle, 0, 1e-12);
    // Setting the same angle again leaves the cached sine and cosine valid.
    sprite->set_angle(90);
    EXPECT_FALSE(sprite->_angleChanged);
    // NaN compares unequal to every number, so it counts as a change.
    sprite->set_angle(NAN);
    EXPECT_TRUE(sprite->_angleChanged);
}

TEST_F(SpriteTransform, SimpleBlitRender) {
    struct Case {
        double angle, baked, scale;
        bool blend;
        std::optional<bool> pixelPerfect;
        bool simple;
    };
    // The first row meets all the conditions; the others depart from it to show which single
    // property rules out the simple path.
    const Case cases[] = {
        {0, 0, 1, false, true, true},
        {30, 0, 1, false, true, false},
        {30, 22.5, 1, false, true, true},  // a pre-rotated sheet ignores the angle
        {0, 0, 2, false, true, false},
        {0, 0, 1, true, true, false},
        {0, 0, 1, false, std::nullopt, false},  // unset counts as false without a camera
    };
    for (const Case& c : cases) {
        auto sprite = solid(4, 4);
        sprite->set_angle(c.angle);
        sprite->bakedRotationAngle = c.baked;
        sprite->scale->set(c.scale, c.scale);
        if (c.blend) sprite->set_blend(platform::BlendMode::ADD);
        sprite->set_pixelPerfectRender(c.pixelPerfect);
        EXPECT_EQ(sprite->isSimpleRenderBlit(), c.simple) << c.angle << " " << c.baked << " " << c.scale;
    }
}

TEST_F(SpriteTransform, PointsMapIntoFramePixels) {
    auto sprite = solid(10, 10);
    sprite->setPosition(20, 30);
    sprite->scale->set(2, 2);
    auto pixel = sprite->transformWorldToPixels(OrbBasePoint::weak(27, 35));
    // (27, 35) is 2 right of the centre (25, 35): 1 frame pixel right of the origin.
    EXPECT_NEAR(pixel->x, 6, 1e-9);
    EXPECT_NEAR(pixel->y, 5, 1e-9);

    sprite->scale->set(1, 1);
    sprite->set_angle(90);
    // Undoing the 90 degree turn takes (0, 3) from the centre to (3, 0), and adding the origin (5,
    // 5) gives (8, 5). The result goes into the point passed in.
    sprite->transformWorldToPixelsSimple(OrbBasePoint::weak(25, 38), pixel);  // 3 below the centre
    EXPECT_NEAR(pixel->x, 8, 1e-9);
    EXPECT_NEAR(pixel->y, 5, 1e-9);

    camera->scroll->set(100, 0);
    sprite->set_angle(0);
    // Screen x -80 plus scroll 100 is world x 20, the sprite's left edge and so pixel 0. The null
    // camera argument falls back to the one scrolled above.
    sprite->transformScreenToPixels(OrbBasePoint::weak(-80, 30), nullptr, pixel);
    EXPECT_NEAR(pixel->x, 0, 1e-9);
    pixel->put();
}

}  // namespace
