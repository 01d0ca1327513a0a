/*
 * Checks quarter, half and trigonometric rotations of a matrix, and how a rotated matrix maps a
 * point. Each table row holds a start matrix, an operation and the six components expected
 * afterwards. The loop copies the start, runs the operation on the copy and compares.
 */
#include <gtest/gtest.h>

#include <functional>

#include "orb/math/OrbMatrix.h"

namespace {

TEST(OrbMatrix, Rotations) {
    const struct {
        const char* name;
        OrbMatrix start;
        std::function<void(OrbMatrix&)> op;
        platform::Matrix expected;
    } cases[] = {
        {"single argument", OrbMatrix(2), [](OrbMatrix&) {}, {2, 0, 0, 1, 0, 0}},
        {"positive quarter", OrbMatrix(), [](OrbMatrix& m) { m.rotateByPositive90(); }, {0, 1, -1, 0, 0, 0}},
        {"translation turns", OrbMatrix(1, 0, 0, 1, 10, 0), [](OrbMatrix& m) { m.rotateByPositive90(); },
         {0, 1, -1, 0, 0, 10}},
        {"there and back", OrbMatrix(1, 2, 3, 4, 5, 6),
         [](OrbMatrix& m) { m.rotateByPositive90()->rotateByNegative90(); }, {1, 2, 3, 4, 5, 6}},
        {"four quarters", OrbMatrix(1, 2, 3, 4, 5, 6),
         [](OrbMatrix& m) { m.rotateByPositive90()->rotateByPositive90()->rotateByPositive90()->rotateByPositive90(); },
         {1, 2, 3, 4, 5, 6}},
        {"two quarters are a half", OrbMatrix(1, 2, 3, 4, 5, 6),
         [](OrbMatrix& m) { m.rotateByPositive90()->rotateByPositive90(); }, {-1, -2, -3, -4, -5, -6}},
        {"half", OrbMatrix(1, 2, 3, 4, 5, 6), [](OrbMatrix& m) { m.rotateBy180(); }, {-1, -2, -3, -4, -5, -6}},
        {"trig identity", OrbMatrix(1, 2, 3, 4, 5, 6), [](OrbMatrix& m) { m.rotateWithTrig(1, 0); }, {1, 2, 3, 4, 5, 6}},
        {"trig quarter", OrbMatrix(1, 2, 3, 4, 5, 6), [](OrbMatrix& m) { m.rotateWithTrig(0, 1); },
         {-2, 1, -4, 3, -6, 5}},
    };
    for (const auto& c : cases) {
        // The rows are const, so the operation needs a matrix of its own that it may change.
        OrbMatrix m(c.start.a, c.start.b, c.start.c, c.start.d, c.start.tx, c.start.ty);
        c.op(m);
        // The cast compares through the base type, which is the type of the expected value.
        EXPECT_EQ(static_cast<const platform::Matrix&>(m), c.expected) << c.name;
    }
}

TEST(OrbMatrix, TransformsPoints) {
    OrbMatrix m;
    m.rotateByPositive90();
    // After the turn the matrix is {0, 1, -1, 0, 0, 0}, so (1, 0) maps to x = 0*1 + -1*0 = 0 and y
    // = 1*1 + 0*0 = 1. A positive quarter takes the x axis onto the y axis.
    EXPECT_EQ(m.transformX(1, 0), 0);
    EXPECT_EQ(m.transformY(1, 0), 1);
}

}  // namespace
