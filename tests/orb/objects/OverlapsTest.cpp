/*
 * Checks the overlap tests between objects and groups, first in world space and then in screen
 * space. World tests compare the boxes directly, while screen tests first shift each box by the
 * camera's scroll times its scroll factor. Groups are searched member by member, down through
 * nested groups. The camera is passed in explicitly, so no global camera has to be replaced.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../ErrorText.h"
#include "orb/OrbCamera.h"
#include "orb/OrbObject.h"
#include "orb/group/OrbGroup.h"
#include "runtime/ClassInfo.h"
#include "runtime/Error.h"

TEST(Overlaps, WorldBoxesGroupsAndPositions) {
    auto box = rt::make<OrbObject>(0, 0, 10, 10);
    struct Case {
        const char* name;
        double x, y;
        bool overlaps;
    };
    const Case cases[] = {{"inside", 5, 5, true}, {"shares the right edge", 10, 0, false},
                          {"shares the bottom edge", 0, 10, false}, {"corner overlap", -9, -9, true}};
    for (const Case& c : cases) {
        auto other = rt::make<OrbObject>(c.x, c.y, 10, 10);
        EXPECT_EQ(box->overlaps(other.get()), c.overlaps) << c.name;
        // The position arguments are ignored by this form; used as a position, 500 would make
        // every row false.
        EXPECT_EQ(box->overlapsCallback(other.get(), 500, 500, false, nullptr), c.overlaps) << c.name;
        // Moved by (20, 0), the box meets what lies 20 pixels to the right.
        auto shifted = rt::make<OrbObject>(c.x + 20, c.y, 10, 10);
        EXPECT_EQ(box->overlapsAt(20, 0, shifted.get()), c.overlaps) << c.name;
        EXPECT_EQ(box->overlapsAtCallback(shifted.get(), 20, 0, false, nullptr), c.overlaps) << c.name;
    }

    auto far = rt::make<OrbObject>(100, 100, 5, 5), near = rt::make<OrbObject>(5, 5, 5, 5);
    auto group = rt::make<OrbGroup>();
    EXPECT_FALSE(box->overlaps(group.get()));
    group->add(far.get());
    group->add(rt::make<OrbObject>().get());
    group->remove(group->memberAt(1));  // an empty slot in the middle
    EXPECT_FALSE(box->overlaps(group.get()));
    // Sits behind the empty slot, so the search has to go on past it to find this member.
    group->add(near.get());
    auto outer = rt::make<OrbGroup>();
    outer->add(group.get());
    EXPECT_TRUE(box->overlaps(outer.get()));
    // At (95, 95) the box reaches to 105 and meets far at 100, though no longer near.
    EXPECT_TRUE(box->overlapsAt(95, 95, group.get()));
    EXPECT_EQ(errorOf([&] { box->overlaps(nullptr); }), "Null Object Reference");
}

TEST(Overlaps, ScreenSpaceUsesScreenPositions) {
    auto camera = rt::make<OrbCamera>(0, 0, 64, 48);
    camera->scroll->set(100, 0);
    auto box = rt::make<OrbObject>(0, 0, 10, 10);
    auto hud = rt::make<OrbObject>(0, 0, 10, 10);  // fixed on screen
    hud->scrollFactor->set(0, 0);
    auto world = rt::make<OrbObject>(100, 0, 10, 10);  // where the camera looks
    EXPECT_FALSE(hud->overlaps(world.get()));
    // With the scroll at 100, world lands at 100 - 100 = 0 on screen, right on top of hud, whose
    // scroll factor of 0 keeps it there.
    EXPECT_TRUE(hud->overlaps(world.get(), true, camera));
    // Both have the same world position, but box scrolls away to -100 on screen.
    EXPECT_FALSE(box->overlaps(hud.get(), true, camera));
    // In screen space the given position plays no part.
    for (double at : {-500.0, 0.0, 500.0})
        EXPECT_EQ(hud->overlapsAt(at, at, world.get(), true, camera), hud->overlaps(world.get(), true, camera));
    // By name, with the trailing arguments left out.
    const rt::Value answer = rt::callMethod(rt::Value(box), "overlaps", std::vector<rt::Value>{rt::Value(world)});
    EXPECT_FALSE(answer.toBool());
}
