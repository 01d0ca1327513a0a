/*
 * Drives straight and curved path tweens over hand-picked points and checks where they put the
 * target. Several tests create a path through the static OrbTween calls, which use the manager set
 * up by the fixture, advance it with step(), and read the last position the target recorded.
 * Others look into the path's distance and progress tables, or build a LinearPath directly. The
 * test at the end compares a recycled tween with one made by an untouched manager, stepping both
 * by the same amounts.
 */
#include <cmath>

#include "TweenTest.h"
#include "orb/tweens/misc/AngleTween.h"
#include "orb/tweens/motion/LinearPath.h"
#include "orb/tweens/motion/QuadPath.h"

namespace {

class PathMotionTest : public TweenTest {
protected:
    static rt::Ref<rt::Array> points(std::initializer_list<std::pair<double, double>> xy) {
        auto out = rt::make<rt::Array>();
        for (auto [x, y] : xy) out->push(rt::Value(rt::make<OrbBasePoint>(x, y)));
        return out;
    }
    static std::vector<double> numbers(const rt::Ref<rt::Array>& values) {
        std::vector<double> out;
        for (const rt::Value& v : values->items) out.push_back(v.toFloat());
        return out;
    }
    // Needs at least one recorded write, so a test must step first. The reference points into the
    // vector, so the next setPosition may invalidate it.
    const std::pair<double, double>& placed() const { return target->positions.back(); }
};

TEST_F(PathMotionTest, LinearPathSharesProgressByLength) {
    // The legs are 50 and 60 long, 110 together. With false as the last argument 11 is a speed,
    // which gives a duration of 110 / 11 = 10.
    auto path = OrbTween::linearPath(target, points({{0, 0}, {30, 40}, {30, 100}}), 11, false);
    EXPECT_EQ(path->distance, 110);
    EXPECT_EQ(numbers(path->_pointD), (std::vector<double>{0, 50, 110}));
    EXPECT_EQ(numbers(path->_pointT), (std::vector<double>{0, 50.0 / 110, 1}));
    EXPECT_EQ(path->duration, 10);
    step(5);
    // Half the time is a distance of 55, which is 5 past the corner at 50, so y is 40 + 5.
    EXPECT_EQ(placed(), (std::pair<double, double>{30, 45}));
    step(5);
    EXPECT_EQ(placed(), (std::pair<double, double>{30, 100}));

    auto byDuration = OrbTween::linearPath(target, points({{0, 0}, {30, 40}, {30, 100}}), 10);
    EXPECT_EQ(byDuration->_speed, 11);
}

TEST_F(PathMotionTest, BackwardLinearPathStartsAtTheLastPoint) {
    OrbTween::linearPath(target, points({{0, 0}, {30, 40}, {30, 100}}), 10, true,
                         record({{"type", rt::Value(OrbTween::BACKWARD)}}));
    // A quarter of the time leaves 0.75 of the path, a distance of 82.5. That is 32.5 into the
    // second leg, so y is 40 + 32.5.
    step(2.5);
    EXPECT_NEAR(placed().first, 30, 1e-12);
    EXPECT_NEAR(placed().second, 72.5, 1e-12);
    step(2.5);
    EXPECT_NEAR(placed().first, 30, 1e-12);
    EXPECT_NEAR(placed().second, 45, 1e-12);
}

TEST_F(PathMotionTest, QuadPathCurvesAndFractions) {
    auto one = OrbTween::quadPath(target, points({{0, 0}, {50, 100}, {100, 0}}));
    EXPECT_NEAR(one->_distance, 147.894285754, 1e-6);
    EXPECT_EQ(numbers(one->_curveT), (std::vector<double>{0, 1}));
    step(0.5);
    // At t = 0.5 the end points weigh a quarter each and the control point a half: x is 25 + 25, y
    // is 0.5 × 100.
    EXPECT_EQ(placed(), (std::pair<double, double>{50, 50}));

    // Neighbouring curves share an end point, so two curves take five points. The second mirrors
    // the first and is just as long, which puts the joint (100, 0) at progress 0.5.
    auto two = OrbTween::quadPath(target, points({{0, 0}, {50, 100}, {100, 0}, {150, -100}, {200, 0}}), 2);
    EXPECT_EQ(two->_numSegs, 2);
    EXPECT_EQ(numbers(two->_curveT), (std::vector<double>{0, 0.5, 1}));
    step(1);
    EXPECT_EQ(placed(), (std::pair<double, double>{100, 0}));

    // The control point coincides with the start, so the curve is a straight run of 100. The
    // tolerance is wider than for the first curve.
    auto nudged = OrbTween::quadPath(target, points({{0, 0}, {0, 0}, {100, 0}}));
    EXPECT_NEAR(nudged->_distance, 100, 1e-5);
}

TEST_F(PathMotionTest, TooFewPointsRaise) {
    struct Case {
        bool quad;
        rt::Ref<rt::Array> pts;
        const char* message;
    };
    // Four points are enough in number but even, and n curves need 2n + 1 points.
    const Case cases[] = {
        {false, points({{0, 0}}), "A LinearPath must have at least 2 points to operate."},
        {true, points({{0, 0}, {1, 1}}),
         "A QuadPath must have at least 3 points to operate and number of points must be a odd."},
        {true, points({{0, 0}, {1, 1}, {2, 2}, {3, 3}}),
         "A QuadPath must have at least 3 points to operate and number of points must be a odd."},
    };
    for (const Case& c : cases) {
        try {
            c.quad ? rt::Ref<OrbTween>(OrbTween::quadPath(target, c.pts)) : rt::Ref<OrbTween>(OrbTween::linearPath(target, c.pts));
            ADD_FAILURE() << c.message;
        } catch (const rt::Error& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
    // The list is checked after the failed calls: a path that cannot be built must not stay behind
    // in the manager, where later updates would reach it.
    EXPECT_TRUE(manager->_tweens->items.empty());
}

TEST_F(PathMotionTest, PointsByIndexModuloTheCount) {
    auto path = rt::make<LinearPath>();
    EXPECT_THROW(path->getPoint(0), rt::Error);
    path->addPoint(1, 1)->addPoint(2, 2)->addPoint(3, 3);
    // With three points index 5 wraps to 5 % 3 = 2, the third point. A negative index does not
    // wrap round to the end but gives null.
    EXPECT_EQ(path->getPoint(5)->x, 3);
    EXPECT_TRUE(path->getPoint(-1) == nullptr);
}

TEST_F(PathMotionTest, TablesAreRebuiltOnlyForNewPoints) {
    auto path = rt::make<LinearPath>();
    path->addPoint(0, 0)->addPoint(10, 0)->setMotion(1);
    // Plants a mark in the table, whose second entry is 1 for a two-point path. The mark survives
    // a second setMotion, but a new point forces a rebuild, now with 10 / 20 = 0.5 in the middle
    // and 1 at the end.
    path->_pointT->set(1, rt::Value(0.5));
    path->setMotion(1);
    EXPECT_EQ(path->_pointT->get(1).toFloat(), 0.5);
    path->addPoint(20, 0)->setMotion(1);
    EXPECT_EQ(numbers(path->_pointT), (std::vector<double>{0, 0.5, 1}));
}

TEST_F(PathMotionTest, ListsClearedByNameRaiseInsteadOfCrashing) {
    auto path = OrbTween::quadPath(target, points({{0, 0}, {1, 1}, {2, 0}}));
    // Scripts can overwrite these internal lists through reflection, so the path has to notice a
    // null or a number in their place and raise an error that can be caught.
    rt::setField(rt::Value(path), "_curveT", rt::Value());
    EXPECT_THROW(step(0.5), rt::Error);
    auto line = rt::make<LinearPath>();
    rt::setField(rt::Value(line), "_pointD", rt::Value(3));
    line->addPoint(0, 0);
    // The first point goes in without touching the broken table; the second is the one that must
    // raise.
    EXPECT_THROW(line->addPoint(1, 1), rt::Error);
}

TEST_F(PathMotionTest, DestroyHandsThePointsBack) {
    auto path = OrbTween::linearPath(target, points({{0, 0}, {1, 1}}));
    // Holds its own reference, so the point can still be inspected after the path has let go of
    // it.
    const rt::Ref<OrbBasePoint> first = path->points->get(0).as<OrbBasePoint>();
    path->destroy();
    EXPECT_TRUE(first->_inPool);
    EXPECT_TRUE(path->_last == nullptr);
}

}  // namespace

// A finished angle tween or quad path is renewed by the next one of its kind, which then runs
// step by step as a new tween on a new manager does: nothing of the first run (its delay, ease,
// points and tables) is left over.
TEST_F(PathMotionTest, RenewedAngleTweenAndQuadPathRunAsNewOnes) {
    using Start = std::function<rt::Ref<OrbTween>(OrbTweenManager&, const rt::Ref<TweenTarget>&, rt::Value)>;
    struct Case {
        const char* kind;
        Start first, second;
    };
    const std::vector<Case> cases = {
        {"angle", [](OrbTweenManager& m, const rt::Ref<TweenTarget>& t, rt::Value o) { return rt::Ref<OrbTween>(m.angle(t, 300, 10, 1, o)); },
         [](OrbTweenManager& m, const rt::Ref<TweenTarget>& t, rt::Value o) { return rt::Ref<OrbTween>(m.angle(t, 10, 100, 1, o)); }},
        {"quad path",
         [](OrbTweenManager& m, const rt::Ref<TweenTarget>& t, rt::Value o) {
             return rt::Ref<OrbTween>(m.quadPath(t, points({{0, 0}, {50, 100}, {100, 0}, {150, -100}, {200, 0}}), 1, true, o));
         },
         [](OrbTweenManager& m, const rt::Ref<TweenTarget>& t, rt::Value o) {
             return rt::Ref<OrbTween>(m.quadPath(t, points({{10, 10}, {20, 60}, {90, 30}}), 1, true, o));
         }},
    };
    const rt::Value squared(rt::makeFunction("squared", 1, [](std::span<const rt::Value> a) { return rt::Value(a[0].toFloat() * a[0].toFloat()); }));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        // A raw pointer, so that the test itself does not keep the finished tween alive. It is
        // used for its address alone, to show that the same object comes back.
        const OrbTween* first = c.first(*manager, target, record({{"ease", squared}, {"startDelay", rt::Value(0.5)}})).get();
        // Two seconds in all, enough for the delay of 0.5 and the duration of 1.
        step(0.25, 8);
        auto renewedTarget = rt::make<TweenTarget>();
        const rt::Ref<OrbTween> renewed = c.second(*manager, renewedTarget, record({{"onComplete", logs("done")}}));
        EXPECT_EQ(renewed.get(), first);

        auto freshManager = rt::make<OrbTweenManager>();
        auto freshTarget = rt::make<TweenTarget>();
        const rt::Ref<OrbTween> fresh = c.second(*freshManager, freshTarget, record({{"onComplete", logs("done")}}));
        const auto state = [](const TweenTarget& t, const OrbTween& tween) {
            return std::vector<double>{t.angle, t.positions.empty() ? 0 : t.positions.back().first,
                                       t.positions.empty() ? 0 : t.positions.back().second, double(tween.finished)};
        };
        // Compares before stepping, so the state right after creation counts too, and the fifth
        // comparison sees both tweens after their full second.
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(state(*renewedTarget, *renewed), state(*freshTarget, *fresh)) << "step " << i;
            step(0.25);
            freshManager->update(0.25);
        }
        // One "done" from each of the two tweens; the first run had no onComplete.
        EXPECT_EQ(log.size(), 2u);
        freshManager->clear();
        freshManager->destroy();
        log.clear();
    }
}
