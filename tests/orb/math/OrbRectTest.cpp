/*
 * Checks rectangle geometry, edge rules, text output, pooling and exchange with platform
 * rectangles. Tables of named lambdas supply most cases, and helpers build rectangles from the
 * pool and compare the four fields. Rectangles and points have separate static pools whose lengths
 * carry over from earlier work in the process, so the pooling tests compare against a length read
 * beforehand instead of a fixed number.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>

#include "orb/math/OrbRect.h"
#include "runtime/Error.h"

namespace {

using R = rt::Ref<OrbRect>;

R rect(double x, double y, double w, double h) { return OrbRect::get(x, y, w, h); }
int32_t rectPoolLength() { return OrbRect::_pool()->get_length(); }
int32_t pointPoolLength() { return OrbBasePoint::pool()->get_length(); }

// The tolerance absorbs the residue that rotation leaves in place of exact whole numbers.
void expectRect(const R& r, double x, double y, double w, double h, const std::string& what) {
    EXPECT_NEAR(r->x, x, 1e-9) << what;
    EXPECT_NEAR(r->y, y, 1e-9) << what;
    EXPECT_NEAR(r->width, w, 1e-9) << what;
    EXPECT_NEAR(r->height, h, 1e-9) << what;
}

// Moving one edge keeps the opposite one: setting left to 2 on a rectangle from 0 to 10 gives
// width 8, and setting top to -5 gives height 15. Rectangles that merely touch have no
// intersection, which yields zeros in a new result but leaves a supplied result unchanged.
TEST(OrbRect, OperationsGiveTheirRectangles) {
    const struct {
        const char* name;
        // Where a lambda wraps a call in R(...), it takes a reference while the temporary receiver
        // still exists.
        std::function<R()> op;
        // Turning 10 by 20 by 90 degrees about the origin sends (10, 20) to (-20, 10), so the
        // bounds start at x = -20 and measure 20 by 10. Angles wrap, so -90 and 270 agree. When
        // the rectangle is its own result, its old fields must be read before they are
        // overwritten.
        double x, y, w, h;
    } cases[] = {
        {"intersection", [] { return rect(0, 0, 10, 10)->intersection(rect(5, 5, 10, 10)); }, 5, 5, 5, 5},
        {"intersection touching", [] { return rect(0, 0, 10, 10)->intersection(rect(10, 0, 5, 5)); }, 0, 0, 0, 0},
        {"intersection keeps result",
         [] { return rect(0, 0, 10, 10)->intersection(rect(10, 0, 5, 5), rect(1, 2, 3, 4)); }, 1, 2, 3, 4},
        {"union", [] { return R(rect(0, 0, 10, 10)->union_(rect(20, 5, 5, 5))); }, 0, 0, 25, 10},
        {"unionWithPoint", [] { return R(rect(0, 0, 10, 10)->unionWithPoint(OrbBasePoint::get(-5, 20))); }, -5, 0, 15, 20},
        {"fromTwoPoints",
         [] { return R(rect(0, 0, 0, 0)->fromTwoPoints(OrbBasePoint::get(5, 1), OrbBasePoint::get(2, 7))); }, 2, 1, 3, 6},
        {"set_left", [] { R r = rect(0, 0, 10, 10); r->set_left(2); return r; }, 2, 0, 8, 10},
        {"set_right", [] { R r = rect(0, 0, 10, 10); r->set_right(4); return r; }, 0, 0, 4, 10},
        {"set_top", [] { R r = rect(0, 0, 10, 10); r->set_top(-5); return r; }, 0, -5, 10, 15},
        {"set_bottom", [] { R r = rect(0, 0, 10, 10); r->set_bottom(4); return r; }, 0, 0, 10, 4},
        {"round", [] { return R(rect(2.5, -2.5, 0.49, 1.5)->round()); }, 3, -2, 0, 2},
        {"floor", [] { return R(rect(-0.5, 0, 0, 0)->floor()); }, -1, 0, 0, 0},
        {"ceil", [] { return R(rect(-0.5, 0, 0, 0)->ceil()); }, 0, 0, 0, 0},
        {"offset", [] { return R(rect(1, 2, 3, 4)->offset(10, 20)); }, 11, 22, 3, 4},
        {"rotated 90", [] { return rect(0, 0, 10, 20)->getRotatedBounds(90, OrbBasePoint::get(0, 0)); }, -20, 0, 20, 10},
        {"rotated 0", [] { return rect(0, 0, 10, 20)->getRotatedBounds(0); }, 0, 0, 10, 20},
        {"rotated 360", [] { return rect(0, 0, 10, 20)->getRotatedBounds(360); }, 0, 0, 10, 20},
        {"rotated -720", [] { return rect(0, 0, 10, 20)->getRotatedBounds(-720); }, 0, 0, 10, 20},
        {"rotated -90", [] { return rect(0, 0, 10, 20)->getRotatedBounds(-90); }, 0, -10, 20, 10},
        {"rotated 270", [] { return rect(0, 0, 10, 20)->getRotatedBounds(270); }, 0, -10, 20, 10},
        {"rotated 90 into itself", [] { R r = rect(0, 0, 10, 20); return r->getRotatedBounds(90, nullptr, r); }, -20, 0, 20, 10},
        {"rotated 180 about centre",
         [] { return rect(0, 0, 10, 20)->getRotatedBounds(180, OrbBasePoint::get(5, 10)); }, 0, 0, 10, 20},
    };
    for (const auto& c : cases) expectRect(c.op(), c.x, c.y, c.w, c.h, c.name);
}

// Edges count differently by question: overlaps excludes a shared edge, while containsPoint
// includes the far corner. Only a size of 0 is tested as empty; a width of -1 is not. equals
// accepts a difference of 5e-08 but not 1e-06.
TEST(OrbRect, Tests) {
    const struct {
        const char* name;
        std::function<bool()> op;
        bool expected;
    } cases[] = {
        {"sharing an edge", [] { return rect(0, 0, 10, 10)->overlaps(rect(10, 0, 10, 10)); }, false},
        {"overlapping", [] { return rect(0, 0, 10, 10)->overlaps(rect(9.5, 0, 10, 10)); }, true},
        {"corner contained", [] { return rect(0, 0, 10, 10)->containsPoint(OrbBasePoint::get(10, 10)); }, true},
        {"just outside", [] { return rect(0, 0, 10, 10)->containsPoint(OrbBasePoint::get(10.001, 5)); }, false},
        {"empty at width 0", [] { return rect(0, 0, 0, 10)->get_isEmpty(); }, true},
        {"negative width not empty", [] { return rect(0, 0, -1, 10)->get_isEmpty(); }, false},
        {"equals within epsilon", [] { return rect(0, 0, 10, 10)->equals(rect(0, 0, 10.00000005, 10)); }, true},
        {"equals beyond epsilon", [] { return rect(0, 0, 10, 10)->equals(rect(0, 0, 10.000001, 10)); }, false},
    };
    for (const auto& c : cases) EXPECT_EQ(c.op(), c.expected) << c.name;
}

TEST(OrbRect, DebugText) { EXPECT_EQ(rect(0, 0, 10, 20.5)->toString(), "(x: 0 | y: 0 | w: 10 | h: 20.5)"); }

TEST(OrbRect, PoolRules) {
    R r = rect(1, 2, 3, 4);
    // Read after the rectangle is made, because making it may already have shortened the pool.
    const int32_t before = rectPoolLength();
    r->put();
    // The second put must do nothing. Two entries for one rectangle would let the pool hand it to
    // two users.
    r->put();
    EXPECT_EQ(rectPoolLength(), before + 1);
    // Handed out again once its putter let it go.
    const OrbRect* put = std::exchange(r, nullptr).get();
    r = rect(5, 6, 7, 8);
    EXPECT_EQ(r.get(), put);
    EXPECT_FALSE(r->_inPool);
}

// Arguments are released, but an intersection result and the receiver are not, because the caller
// still needs them. Unlike the point version, copyTo here also releases a weak destination.
TEST(OrbRect, WeakArgumentsGoBackToThePool) {
    const struct {
        const char* name;
        std::function<void(const R&)> op;
        bool releases;
    } cases[] = {
        {"copyFrom", [](const R& a) { rect(0, 0, 1, 1)->copyFrom(a); }, true},
        {"copyTo", [](const R& a) { rect(0, 0, 1, 1)->copyTo(a); }, true},
        {"overlaps", [](const R& a) { rect(0, 0, 1, 1)->overlaps(a); }, true},
        {"union", [](const R& a) { rect(0, 0, 1, 1)->union_(a); }, true},
        {"equals", [](const R& a) { rect(0, 0, 1, 1)->equals(a); }, true},
        {"intersection argument", [](const R& a) { rect(0, 0, 1, 1)->intersection(a); }, true},
        {"intersection result", [](const R& a) { rect(0, 0, 1, 1)->intersection(rect(0, 0, 1, 1), a); }, false},
        {"receiver", [](const R& a) { a->overlaps(rect(0, 0, 1, 1)); }, false},
    };
    for (const auto& c : cases) {
        // A new weak rectangle per case keeps a release in one row from affecting the next.
        R weak = OrbRect::weak(0, 0, 2, 2);
        c.op(weak);
        EXPECT_EQ(weak->_inPool, c.releases) << c.name;
    }
}

// With no origin passed, the method makes a point for itself and must put it back.
TEST(OrbRect, RotatedBoundsReturnsTheOriginItMade) {
    const int32_t before = pointPoolLength();
    rect(0, 0, 10, 20)->getRotatedBounds(45);
    // An empty pool forces a new point, which then goes in and makes the length 1. Otherwise one
    // point is taken and returned, and the length is unchanged.
    EXPECT_EQ(pointPoolLength(), before == 0 ? 1 : before);
}

// Null raises a runtime error for both rectangle and point arguments.
TEST(OrbRect, NullArgumentsRaise) {
    EXPECT_THROW(rect(0, 0, 1, 1)->overlaps(nullptr), rt::Error);
    EXPECT_THROW(rect(0, 0, 1, 1)->containsPoint(nullptr), rt::Error);
}

TEST(OrbRect, DisplayListRectangles) {
    platform::Rectangle target;
    // Comparing addresses shows that the given target is filled and returned; the call without a
    // target yields a rectangle of its own.
    EXPECT_EQ(&rect(1, 2, 3, 4)->copyToFlash(target), &target);
    EXPECT_EQ(target, (platform::Rectangle{1, 2, 3, 4}));
    EXPECT_EQ(rect(5, 6, 7, 8)->copyToFlash(), (platform::Rectangle{5, 6, 7, 8}));
    expectRect(R(rect(0, 0, 0, 0)->copyFromFlash({9, 8, 7, 6})), 9, 8, 7, 6, "copyFromFlash");
}

}  // namespace
