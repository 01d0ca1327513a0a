/*
 * Runs line segments against a 10 by 10 rectangle at the origin and compares the point where each
 * enters or leaves it.
 */
#include <gtest/gtest.h>

#include <optional>

#include "orb/util/OrbCollision.h"

TEST(CollisionRayTest, RectEntryAndExit) {
    struct Case {
        double sx, sy, ex, ey;
        bool exit;
        std::optional<std::pair<double, double>> expected;
    };
    // A start inside the rectangle is its own entry point, as with (2, 2). Segments that stop at x
    // -1 never reach the left edge and give nothing.
    const Case cases[] = {
        {-5, 5, 15, 5, false, std::pair{0.0, 5.0}},   {15, 5, -5, 5, false, std::pair{10.0, 5.0}},
        {5, -5, 5, 20, false, std::pair{5.0, 0.0}},   {2, 2, 20, 20, false, std::pair{2.0, 2.0}},
        {-5, -5, -1, 20, false, std::nullopt},        {-10, 5, -1, 5, false, std::nullopt},
        {-5, 5, 15, 5, true, std::pair{10.0, 5.0}},   {-5, -5, 15, 15, false, std::pair{0.0, 0.0}},
    };
    for (const Case& c : cases) {
        auto rect = OrbRect::get(0, 0, 10, 10);
        auto start = OrbPoint::get(c.sx, c.sy), end = OrbPoint::get(c.ex, c.ey);
        // No case expects 99, so a miss that wrote to the point would show.
        auto result = OrbPoint::get(99, 99);
        auto got = c.exit ? OrbCollision::calcRectExit(rect, start, end, result)
                          : OrbCollision::calcRectEntry(rect, start, end, result);
        if (!c.expected) {
            EXPECT_EQ(got, nullptr) << c.sx << "," << c.sy;
            EXPECT_EQ(result->x, 99);  // left as it was
            continue;
        }
        // The point passed in must also be the one returned.
        ASSERT_EQ(got, result) << c.sx << "," << c.sy;
        EXPECT_DOUBLE_EQ(got->x, c.expected->first) << c.sx << "," << c.sy;
        EXPECT_DOUBLE_EQ(got->y, c.expected->second) << c.sx << "," << c.sy;
    }
    // Without a result argument the call has to supply a point of its own.
    auto fresh = OrbCollision::calcRectEntry(OrbRect::get(0, 0, 10, 10), OrbPoint::get(-5, 5), OrbPoint::get(15, 5));
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->x, 0);
}
