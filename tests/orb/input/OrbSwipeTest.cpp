/*
 * Checks the distance, angle and duration a swipe derives from its end points and ticks, by direct
 * calls and by name as scripts reach them. Each swipe is built by hand, so no game is needed.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "orb/input/OrbSwipe.h"
#include "runtime/ClassInfo.h"
#include "runtime/Error.h"

namespace {

rt::Ref<OrbSwipe> swipe(double x0, double y0, double x1, double y1, int32_t startTicks = 0) {
    return rt::make<OrbSwipe>(0, rt::make<OrbBasePoint>(x0, y0), rt::make<OrbBasePoint>(x1, y1), startTicks);
}

TEST(OrbSwipeTest, DistanceAndDirection) {
    struct Case {
        double x1, y1;
        double distance, degrees;
    };
    // Angles follow atan2 of the y and x offsets, so positive y gives 90 degrees, and a swipe of
    // no length gives 0 instead of failing.
    const Case cases[] = {
        {0, 0, 0, 0}, {0, 10, 10, 90}, {0, -10, 10, -90}, {-10, 0, 10, 180}, {3, 4, 5, 53.13010235415598},
    };
    for (const Case& c : cases) {
        auto s = swipe(0, 0, c.x1, c.y1);
        EXPECT_DOUBLE_EQ(s->get_distance(), c.distance) << c.x1 << "," << c.y1;
        EXPECT_DOUBLE_EQ(s->get_degrees(), c.degrees) << c.x1 << "," << c.y1;
        EXPECT_EQ(s->get_angle(), s->get_degrees());
        EXPECT_DOUBLE_EQ(s->get_radians(), c.degrees * M_PI / 180);
    }
}

TEST(OrbSwipeTest, DurationAndText) {
    auto s = swipe(10, 20, 30, 40);
    s->_endTimeInTicks = 500;
    // Ticks count as milliseconds: 500 - 0 gives 0.5 seconds.
    EXPECT_DOUBLE_EQ(s->get_duration(), 0.5);
    EXPECT_EQ(s->toString(), "(ID: 0 | start: (x: 10 | y: 20) | end: (x: 30 | y: 40) | distance: 28.284 | degrees: 45 | duration: 0.5)");
    s->_startTimeInTicks = -1;  // a press never seen
    // The -1 enters the subtraction like any other tick: 500 - (-1) = 501 ms.
    EXPECT_DOUBLE_EQ(s->get_duration(), 0.501);
}

TEST(OrbSwipeTest, ScriptsReadPropertiesAndWriteFields) {
    const rt::Value s(swipe(0, 0, 0, 10));
    EXPECT_EQ(rt::getProperty(s, "degrees"), rt::Value(90.0));
    rt::setProperty(s, "ID", rt::Value(-3));
    EXPECT_EQ(rt::getField(s, "ID"), rt::Value(-3));
    try {
        // The distance has a getter but no stored field, so the write must throw, while ID above
        // is a plain field and takes one.
        rt::setProperty(s, "distance", rt::Value(3.0));
        ADD_FAILURE() << "a computed property took a write";
    } catch (const rt::Error& e) {
        EXPECT_STREQ(e.what(), "Invalid field:distance");
    }
    EXPECT_EQ(rt::getProperty(s, "distance"), rt::Value(10.0));
}

}  // namespace
