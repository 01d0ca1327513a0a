/*
 * Checks how a camera chases a target: the dead zone each follow style makes, easing, lead, scroll
 * bounds and direct jumps. The tests share one 1280×720 camera made in SetUp; the usual path is to
 * follow a target, move it, call update and read the scroll. An update first works out the scroll
 * target from the followed object and the dead zone, then moves the scroll towards it by the lerp.
 * World bounds and update rate are global, and the fixture here saves and restores the bounds
 * around each test.
 */
#include "CameraFixture.h"
#include "orb/OrbObject.h"
#include "orb/OrbSprite.h"

namespace {

class CameraFollowTest : public CameraFixture {
protected:
    void SetUp() override {
        CameraFixture::SetUp();
        camera = rt::make<OrbCamera>(0, 0, 1280, 720);
        // Kept as four plain numbers, since a reference to the rectangle would show whatever a
        // test later writes into it.
        savedWorld = {OrbG::worldBounds->x, OrbG::worldBounds->y, OrbG::worldBounds->width, OrbG::worldBounds->height};
    }
    void TearDown() override {
        OrbG::worldBounds->set(savedWorld[0], savedWorld[1], savedWorld[2], savedWorld[3]);
        CameraFixture::TearDown();
    }
    rt::Ref<OrbCamera> camera;
    std::array<double, 4> savedWorld{};
};

TEST_F(CameraFollowTest, EachStyleMakesItsDeadZone) {
    struct Case {
        OrbCameraFollowStyle style;
        bool hasZone;
        double x, y, w, h;
    };
    // LOCKON takes the target's size: x = (1280 - 100) / 2 = 590, and y = (720 - 100) / 2 = 310
    // less a quarter of the height, 285. PLATFORMER is raised the same way: (720 - 240) / 2 - 60 =
    // 180. The two TOPDOWN zones are plainly centred, as (1280 - 320) / 2 = 480 shows.
    const Case cases[] = {
        {OrbCameraFollowStyle::LOCKON, true, 590, 285, 100, 100},
        {OrbCameraFollowStyle::PLATFORMER, true, 560, 180, 160, 240},
        {OrbCameraFollowStyle::TOPDOWN, true, 480, 200, 320, 320},
        {OrbCameraFollowStyle::TOPDOWN_TIGHT, true, 560, 280, 160, 160},
        {OrbCameraFollowStyle::SCREEN_BY_SCREEN, true, 0, 0, 1280, 720},
        {OrbCameraFollowStyle::NO_DEAD_ZONE, false, 0, 0, 0, 0},
    };
    auto target = rt::make<OrbObject>(0, 0, 100, 100);
    // One camera goes through all rows, so the last row also proves that the zone left by
    // SCREEN_BY_SCREEN is dropped.
    for (const Case& c : cases) {
        camera->follow(target, c.style);
        SCOPED_TRACE(static_cast<int>(c.style));
        EXPECT_EQ(camera->style, c.style);
        ASSERT_EQ(static_cast<bool>(camera->deadzone), c.hasZone);
        if (!c.hasZone) continue;
        EXPECT_DOUBLE_EQ(camera->deadzone->x, c.x);
        EXPECT_DOUBLE_EQ(camera->deadzone->y, c.y);
        EXPECT_DOUBLE_EQ(camera->deadzone->width, c.w);
        EXPECT_DOUBLE_EQ(camera->deadzone->height, c.h);
    }
    // With no target the style falls back to its default and the zone has no size, as there is
    // nothing to measure.
    camera->follow(nullptr);
    EXPECT_EQ(camera->style, OrbCameraFollowStyle::LOCKON);
    EXPECT_EQ(camera->deadzone->width, 0);
}

TEST_F(CameraFollowTest, LerpIsClampedToOneStepAtTheUpdateRate) {
    struct Case {
        int32_t rate;
        double value, stored;
    };
    // The stored value is held between 0 and 60 / rate. At 120 the cap is 0.5, so 0.3 passes; at
    // 144 it is about 0.417, so 1 is cut.
    const Case cases[] = {{60, 5, 1}, {60, -1, 0}, {60, 0.04, 0.04}, {144, 1, 60.0 / 144}, {120, 0.3, 0.3}};
    for (const Case& c : cases) {
        OrbG::updateFramerate = c.rate;
        EXPECT_DOUBLE_EQ(camera->set_followLerp(c.value), c.stored) << c.rate << " " << c.value;
    }
    OrbG::updateFramerate = 144;
    // No lerp is given here, and the result is the full step allowed at 144.
    camera->follow(rt::make<OrbObject>(), OrbCameraFollowStyle::LOCKON);
    EXPECT_DOUBLE_EQ(camera->followLerp, 60.0 / 144);
}

// A 10×10 target centred at (1000, 500) with NO_DEAD_ZONE puts the scroll target at (360, 140);
// each step covers the lerp times 60 / rate of the remaining distance.
TEST_F(CameraFollowTest, ScrollEasesTowardTheTargetPerStep) {
    struct Case {
        int32_t rate;
        double lerp, afterOneStep;
    };
    // 360 × 0.04 = 14.4 at 60 updates a second; at 120 the step is halved to 7.2.
    const Case cases[] = {{60, 0.04, 14.4}, {120, 0.04, 7.2}, {60, 1, 360}, {60, 0, 0}};
    auto target = rt::make<OrbObject>(995, 495, 10, 10);
    for (const Case& c : cases) {
        OrbG::updateFramerate = c.rate;
        // Both points are cleared because the camera is reused and the last row's position would
        // count towards this one.
        camera->scroll->set(0, 0);
        camera->_scrollTarget->set(0, 0);
        camera->follow(target, OrbCameraFollowStyle::NO_DEAD_ZONE, c.lerp);
        camera->update(1.0 / c.rate);
        EXPECT_NEAR(camera->scroll->x, c.afterOneStep, 1e-9) << c.rate << " " << c.lerp;
        // The scroll target itself does not ease: it reaches 140 in one update even with a lerp of
        // 0.
        EXPECT_NEAR(camera->_scrollTarget->y, 140, 1e-9);
    }
}

TEST_F(CameraFollowTest, DeadZoneKeepsTheTargetInside) {
    auto target = rt::make<OrbObject>(0, 0, 100, 100);
    camera->follow(target, OrbCameraFollowStyle::LOCKON);
    target->x = 2000;
    target->y = -300;
    camera->update(1.0 / 60);
    // The target's left and top sides lie on the dead zone's.
    EXPECT_DOUBLE_EQ(camera->scroll->x + camera->deadzone->x, 2000);
    // The zone starts at (590, 285), so the scroll ends at (1410, -585).
    EXPECT_DOUBLE_EQ(camera->scroll->y + camera->deadzone->y, -300);

    // A target wider than the dead zone ends with its right side on the zone's right edge.
    camera->follow(target, OrbCameraFollowStyle::TOPDOWN_TIGHT);
    // The zone is only 160 wide, so both sides cannot fit: the scroll becomes 2400 - 560 - 160 =
    // 1680.
    target->set_width(400);
    camera->update(1.0 / 60);
    EXPECT_DOUBLE_EQ(target->x + 400, camera->scroll->x + camera->deadzone->x + camera->deadzone->width);
}

TEST_F(CameraFollowTest, LeadAimsAheadOfAMovingSprite) {
    auto sprite = rt::make<OrbSprite>(100, 100);
    sprite->makeGraphic(10, 10);
    camera->follow(sprite, OrbCameraFollowStyle::LOCKON);
    camera->followLead->set(5, 0);
    // This update settles the scroll on the resting sprite, so that the next change comes from the
    // 4 pixel move alone.
    camera->update(1.0 / 60);
    const double rest = camera->scroll->x;
    sprite->x += 4;
    camera->update(1.0 / 60);
    // 4 pixels for the move itself plus 4 × 5 for the lead, 24 in all.
    EXPECT_DOUBLE_EQ(camera->scroll->x, rest + 4 + 4 * 5);
}

TEST_F(CameraFollowTest, ScreenByScreenMovesAWholeViewThenClamps) {
    auto target = rt::make<OrbObject>(100, 100, 10, 10);
    camera->follow(target, OrbCameraFollowStyle::SCREEN_BY_SCREEN, 0.5);
    camera->update(1.0 / 60);
    EXPECT_EQ(camera->_scrollTarget->x, 0);
    // Past the right edge of the first view at 1280, so the scroll target moves on by one full
    // view width.
    target->x = 1300;
    camera->update(1.0 / 60);
    EXPECT_EQ(camera->_scrollTarget->x, 1280);
    EXPECT_EQ(camera->scroll->x, 640) << "eases there";
    camera->setScrollBounds(0, 2000, std::nullopt, std::nullopt);
    target->x = 2700;
    // Puts the scroll where the easing would have ended, so the view spans 1280 to 2560 and 2700
    // lies beyond it. The next stop would be 2560, but the bounds allow at most 2000 - 1280 = 720.
    camera->scroll->set(1280, 0);
    camera->update(1.0 / 60);
    EXPECT_EQ(camera->_scrollTarget->x, 720) << "one view on, clamped to the bounds";
}

TEST_F(CameraFollowTest, ScrollBoundsWidenWithTheZoom) {
    struct Case {
        double zoom, wanted, clamped;
    };
    // At zoom 2 the margin is 320 on each side, so the limits 0 and 720 widen to -320 and 1040.
    const Case cases[] = {{1, -50, 0}, {1, 900, 720}, {2, -500, -320}, {2, 1200, 1040}, {2, 500, 500}};
    camera->setScrollBounds(0, 2000, std::nullopt, std::nullopt);
    for (const Case& c : cases) {
        camera->set_zoom(c.zoom);
        camera->scroll->set(c.wanted, 77);
        // No time passes, yet the clamping still runs. The y value stays 77 because no vertical
        // bounds are set.
        camera->update(0);
        EXPECT_DOUBLE_EQ(camera->scroll->x, c.clamped) << c.zoom << " " << c.wanted;
        EXPECT_EQ(camera->scroll->y, 77);
    }
    // Crossing bounds: the upper one wins.
    camera->set_zoom(1);
    camera->setScrollBounds(0, 100, std::nullopt, std::nullopt);
    // No update is needed: setting the bounds clamps the scroll at once.
    EXPECT_EQ(camera->scroll->x, 100 - 1280);
}

TEST_F(CameraFollowTest, BoundsRectCanSetTheWorld) {
    camera->setScrollBoundsRect(10, 20, 3000, 2000, true);
    EXPECT_EQ(OrbG::worldBounds->width, 3000);
    EXPECT_EQ(OrbG::worldBounds->y, 20);
    EXPECT_EQ(camera->maxScrollY, 2020);
    // Without the last argument the world keeps the size from the first call.
    camera->setScrollBoundsRect(0, 0, 5, 5);
    EXPECT_EQ(OrbG::worldBounds->width, 3000);
}

TEST_F(CameraFollowTest, FocusOnCentresAndReleasesOnlyWeakPoints) {
    auto kept = OrbBasePoint::get(1000, 400);
    camera->focusOn(kept);
    // The point less half the view: 1000 - 640 = 360 and 400 - 360 = 40.
    EXPECT_EQ(camera->scroll->x, 360);
    EXPECT_EQ(camera->scroll->y, 40);
    EXPECT_FALSE(kept->_inPool);
    auto weak = OrbBasePoint::weak(0, 0);
    camera->focusOn(weak);
    EXPECT_TRUE(weak->_inPool);
    // A point taken with get stays with the caller, who has to return it.
    kept->put();
}

TEST_F(CameraFollowTest, SnapToTargetJumpsWhateverTheLerp) {
    auto target = rt::make<OrbObject>(995, 495, 10, 10);
    camera->follow(target, OrbCameraFollowStyle::NO_DEAD_ZONE, 0.01);
    // A single eased step would cover only a hundredth of the way, 3.6 of 360.
    camera->snapToTarget();
    EXPECT_EQ(camera->scroll->x, 360);
    EXPECT_EQ(camera->scroll->y, 140);
}

}  // namespace
