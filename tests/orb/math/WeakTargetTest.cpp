#include <gtest/gtest.h>

#include <functional>

#include "orb/math/OrbAngle.h"
#include "orb/math/OrbMath.h"
#include "orb/math/OrbVelocity.h"
#include "runtime/Error.h"
#include "PlacedSprite.h"

namespace {

using Ref = rt::Ref<OrbBasePoint>;

// Every helper aiming a sprite at a point gives a weak target back to the pool exactly once and
// leaves a point the caller owns with the caller.
TEST(WeakTarget, HelpersReleaseOnlyWeakTargets) {
    const struct {
        const char* name;
        std::function<void(const rt::Ref<OrbSprite>&, const Ref&)> call;
    } helpers[] = {
        {"distanceToPoint", [](auto& s, auto& p) { OrbMath::distanceToPoint(s, p); }},
        {"isDistanceToPointWithin", [](auto& s, auto& p) { OrbMath::isDistanceToPointWithin(s, p, 10, true); }},
        {"angleBetweenPoint", [](auto& s, auto& p) { OrbAngle::angleBetweenPoint(s, p); }},
        {"radiansBetweenPoint", [](auto& s, auto& p) { OrbAngle::radiansBetweenPoint(s, p); }},
        {"degreesBetweenPoint", [](auto& s, auto& p) { OrbAngle::degreesBetweenPoint(s, p); }},
        {"moveTowardsPoint", [](auto& s, auto& p) { OrbVelocity::moveTowardsPoint(s, p, 60, 1000); }},
        {"accelerateTowardsPoint", [](auto& s, auto& p) { OrbVelocity::accelerateTowardsPoint(s, p, 1, 2); }},
    };
    for (const auto& h : helpers) {
        auto sprite = placedSprite(0, 0);
        // Its motion points in use already: the first use of one takes a point from the pool.
        for (const OrbBasePoint* motion : {sprite->velocity.get(), sprite->acceleration.get(), sprite->maxVelocity.get()})
            ASSERT_TRUE(motion);
        for (const bool weak : {true, false}) {
            Ref target = weak ? OrbBasePoint::weak(3, 4) : OrbBasePoint::get(3, 4);
            const int32_t before = OrbBasePoint::pool()->get_length();
            h.call(sprite, target);
            EXPECT_EQ(OrbBasePoint::pool()->get_length() - before, weak ? 1 : 0) << h.name;
            EXPECT_EQ(target->_inPool, weak) << h.name;
            EXPECT_FALSE(target->_weak) << h.name;
        }
        EXPECT_THROW(h.call(sprite, nullptr), rt::Error) << h.name;
        EXPECT_THROW(h.call(nullptr, OrbBasePoint::get()), rt::Error) << h.name;
    }
}

}  // namespace
