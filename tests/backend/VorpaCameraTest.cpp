/*
 * Checks how the camera moves towards what it follows. An update first works out a scroll target
 * from the followed object and then eases the scroll towards it by the elapsed time. The tests
 * read both values, which separates the choice of target from the speed of approach.
 */
#include <cmath>

#include "ServicesGame.h"
#include "backend/VorpaCamera.h"
#include "orb/OrbObject.h"

namespace {

class VorpaCameraTest : public ServicesGame {
protected:
    // A camera following, without a dead zone, a point that puts its scroll target at (100, 0).
    rt::Ref<VorpaCamera> following(double lerp) {
        auto camera = rt::make<VorpaCamera>();
        target = rt::make<OrbObject>(100 + camera->width / 2.0, camera->height / 2.0);
        camera->follow(target, OrbCameraFollowStyle::NO_DEAD_ZONE, lerp);
        return camera;
    }
    rt::Ref<OrbObject> target;
};

TEST_F(VorpaCameraTest, TheFollowEasesByTheElapsedTime) {
    // The remaining distance shrinks by exp(-lerp * elapsed * 60). With lerp 1, a frame of 1/60 s
    // covers 63.2 of the 100 pixels and one of 1/30 s covers 86.5; a zero lerp or zero time moves
    // nothing.
    const struct {
        double lerp;
        double elapsed;
        double scrollX;
    } cases[] = {{1, 1.0 / 60, 100 * (1 - std::exp(-1.0))},
                 {1, 1.0 / 30, 100 * (1 - std::exp(-2.0))},
                 {5, 1.0 / 60, 100 * (1 - std::exp(-5.0))},
                 {0, 1.0 / 60, 0},
                 {1, 0, 0}};
    for (const auto& c : cases) {
        const auto camera = following(c.lerp);
        camera->update(c.elapsed);
        EXPECT_NEAR(camera->scroll->x, c.scrollX, 1e-9) << c.lerp << " " << c.elapsed;
        EXPECT_EQ(camera->_scrollTarget->x, 100);
    }
    // Two frames of 1/60 s go as far as one of 1/30 s.
    const auto twice = following(1);
    twice->update(1.0 / 60);
    twice->update(1.0 / 60);
    EXPECT_NEAR(twice->scroll->x, 100 * (1 - std::exp(-2.0)), 1e-9);
}

TEST_F(VorpaCameraTest, ScreenByScreenStepsAWholeViewAtTheEdges) {
    // The object is 10 wide and the view 64. At x 64 it has left on the right, so the target steps
    // a whole view. At -10 its right edge still touches 0 and nothing steps; at -10.5 it is past
    // the edge and the target becomes -64.
    const struct {
        double x;
        double scrollTargetX;
    } cases[] = {{64, 64}, {63, 0}, {-10, 0}, {-10.5, -64}};
    for (const auto& c : cases) {
        auto camera = rt::make<VorpaCamera>();
        ASSERT_EQ(camera->width, 64);
        target = rt::make<OrbObject>(c.x, 10, 10, 10);
        camera->follow(target, OrbCameraFollowStyle::SCREEN_BY_SCREEN, 1);
        // No time passes, so the target is chosen while the scroll stays at 0.
        camera->update(0);
        EXPECT_EQ(camera->_scrollTarget->x, c.scrollTargetX) << c.x;
        EXPECT_EQ(camera->scroll->x, 0);
    }
}

TEST_F(VorpaCameraTest, TheFollowLerpIsKeptAsGiven) {
    auto camera = rt::make<VorpaCamera>();
    const rt::Value byName(camera);
    for (const double lerp : {5.0, -1.0, 0.25}) {
        rt::setProperty(byName, "followLerp", lerp);
        EXPECT_EQ(camera->followLerp, lerp);
    }
    // The engine camera would clamp it to one step at 60 steps a second.
    auto engine = rt::make<OrbCamera>();
    engine->set_followLerp(5);
    EXPECT_EQ(engine->followLerp, 1);
}

}  // namespace
