/*
 * Tests the pooled points, their tolerant equality and debug text, and the callback points built
 * on top of them. A point leaves the pool through get or weak and returns through put, while its
 * _inPool and _weak flags record where it stands. Callback points share that interface but stay
 * out of the pool and report coordinate changes to functions. The pool is shared by the whole
 * process, so tests compare its length with an earlier reading rather than with a fixed number.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "orb/math/OrbBasePoint.h"
#include "orb/math/OrbCallbackPoint.h"
#include "orb/util/OrbStringUtil.h"
#include "runtime/Error.h"

namespace {

int32_t poolLength() { return OrbBasePoint::pool()->get_length(); }

TEST(OrbBasePoint, SecondPutDoesNotGrowThePoolTwice) {
    rt::Ref<OrbBasePoint> p = OrbBasePoint::get(1, 2);
    const int32_t before = poolLength();
    p->put();
    // The point is already marked as pooled, so this call must do nothing. A second entry would
    // let two later callers receive the same object.
    p->put();
    EXPECT_EQ(poolLength(), before + 1);

    // Handed out again once its putter let it go.
    const OrbBasePoint* put = std::exchange(p, nullptr).get();
    rt::Ref<OrbBasePoint> again = OrbBasePoint::get(3, 4);
    // The bare address is kept only for this comparison; the test's own reference was dropped
    // first, so that the pool could hand the point out again.
    EXPECT_EQ(again.get(), put);
    EXPECT_EQ(again->x, 3);
    EXPECT_EQ(again->y, 4);
    EXPECT_FALSE(again->_inPool);
    EXPECT_FALSE(again->_weak);
    // While one caller holds the point, the next get has to supply a different one.
    EXPECT_NE(OrbBasePoint::get(), again);
}

TEST(OrbBasePoint, PointsMadeWithNewJoinThePoolOnFirstPut) {
    auto p = rt::make<OrbBasePoint>(5, 6);
    EXPECT_FALSE(p->_inPool);
    const int32_t before = poolLength();
    p->put();
    EXPECT_TRUE(p->_inPool);
    EXPECT_EQ(poolLength(), before + 1);
    const OrbBasePoint* put = std::exchange(p, nullptr).get();
    EXPECT_EQ(OrbBasePoint::get().get(), put);
}

TEST(OrbBasePoint, EqualsReleasesOnlyAWeakArgument) {
    auto p = OrbBasePoint::get(1, 2);
    auto w = OrbBasePoint::weak(1, 2);
    // Read after both points were taken out, so that the growth by one below comes from equals
    // alone.
    const int32_t before = poolLength();
    EXPECT_TRUE(p->equals(w));
    EXPECT_TRUE(w->_inPool);
    EXPECT_FALSE(w->_weak);
    EXPECT_EQ(poolLength(), before + 1);

    auto normal = OrbBasePoint::get(1, 2);
    EXPECT_TRUE(p->equals(normal));
    EXPECT_FALSE(normal->_inPool);
    EXPECT_THROW(p->equals(nullptr), rt::Error);
}

TEST(OrbBasePoint, EqualsWithinEpsilon) {
    // The tolerance lies between the first two differences: 0.00000005 still counts as equal and
    // 0.000001 does not. NaN is unequal even to NaN.
    const struct {
        double ax, ay, bx, by;
        bool equal;
    } cases[] = {
        {0, 0, 0.00000005, 0, true},
        {0, 0, 0.000001, 0, false},
        {NAN, 0, NAN, 0, false},
    };
    for (const auto& c : cases) {
        auto a = OrbBasePoint::get(c.ax, c.ay);
        EXPECT_EQ(a->equals(OrbBasePoint::get(c.bx, c.by)), c.equal) << c.bx;
    }
}

TEST(OrbBasePoint, DebugText) {
    // Precision is an upper limit, not a fixed width: 0.12345 is cut to 0.123 at three places, but
    // 2.5 gains no zeros and 1 no decimal point.
    const struct {
        double x, y;
        int32_t precision;
        const char* text;
    } cases[] = {
        {1, 2.5, 3, "(x: 1 | y: 2.5)"},
        {0.12345, -3, 3, "(x: 0.123 | y: -3)"},
        {0.26, 0, 1, "(x: 0.3 | y: 0)"},
    };
    // Static storage lets the lambda below read the value without capturing it.
    static int32_t precision = 3;
    auto saved = OrbStringUtil::debugPrecision;
    OrbStringUtil::debugPrecision = [] { return precision; };
    for (const auto& c : cases) {
        precision = c.precision;
        EXPECT_EQ(OrbBasePoint::get(c.x, c.y)->toString(), c.text);
    }
    // The hook is global, so it is put back for the tests that run afterwards.
    OrbStringUtil::debugPrecision = saved;
}

// Records each call of a callback with the coordinates the point had then.
struct CallLog {
    std::vector<std::string> calls;
    // The returned function captures this log by address, so the log must outlive the points that
    // hold the callback.
    rt::Ref<rt::Function> fn(std::string name) {
        return rt::makeFunction(name, 1, [this, name](std::span<const rt::Value> args) {
            auto* p = args[0].as<OrbBasePoint>();
            calls.push_back(name + "(" + std::to_string(int(p->x)) + "," + std::to_string(int(p->y)) + ")");
            return rt::Value();
        });
    }
};

TEST(OrbCallbackPoint, CallbackOrder) {
    struct Case {
        const char* name;
        bool x, y, xy;
        std::vector<std::string> onSet, onSetX, onSetY;
    };
    // A missing callback falls back to the x callback. With x only, set(1, 2) reports the x change
    // at (1,0), the y change at (1,2), and then the combined change, all through x. With x and y,
    // the middle call goes to y. With xy only, set makes a single call once both coordinates are
    // in place, and changing one coordinate alone is silent.
    const Case cases[] = {
        {"x only", true, false, false, {"x(1,0)", "x(1,2)", "x(1,2)"}, {"x(5,2)"}, {"x(5,6)"}},
        {"x and y", true, true, false, {"x(1,0)", "y(1,2)", "x(1,2)"}, {"x(5,2)"}, {"y(5,6)"}},
        {"xy only", false, false, true, {"xy(1,2)"}, {}, {}},
    };
    for (const auto& c : cases) {
        CallLog log;
        auto p = rt::make<OrbCallbackPoint>(c.x ? log.fn("x") : nullptr, c.y ? log.fn("y") : nullptr,
                                            c.xy ? log.fn("xy") : nullptr);
        EXPECT_TRUE(log.calls.empty()) << c.name;
        p->set(1, 2);
        EXPECT_EQ(log.calls, c.onSet) << c.name;
        log.calls.clear();
        p->set_x(5);
        EXPECT_EQ(log.calls, c.onSetX) << c.name;
        log.calls.clear();
        p->set_y(6);
        EXPECT_EQ(log.calls, c.onSetY) << c.name;
    }
}

TEST(OrbCallbackPoint, NeverPooledAndSilentAfterDestroy) {
    CallLog log;
    auto p = rt::make<OrbCallbackPoint>(log.fn("x"));
    const int32_t before = poolLength();
    p->put();
    p->putWeak();
    EXPECT_FALSE(p->_inPool);
    EXPECT_EQ(poolLength(), before);
    p->destroy();
    // The coordinates can still be set after destroy, but no callback may run.
    p->set(1, 2);
    EXPECT_TRUE(log.calls.empty());
}

}  // namespace
