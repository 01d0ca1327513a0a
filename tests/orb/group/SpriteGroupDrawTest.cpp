/*
 * Draws a two-member sprite group through the fixture's camera and reads pixels back, to check
 * that the group's position, colour, alpha and visibility show in its members' picture. Scene is
 * built afresh for each case, which changes the group, draws it and probes the frame. The later
 * tests check on-screen state and cloned graphics without rendering.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "../sprite/SpriteFixture.h"
#include "orb/group/OrbTypedSpriteGroup.h"

namespace {

using SpriteGroupDraw = SpriteFixture;

// Compares channel by channel, so a difference in one byte cannot spill into the next. The
// tolerance of 2 absorbs rounding in blended colours: 0xFF7F7F7F passes for 0xFF808080.
bool near(uint32_t got, uint32_t expected) {
    for (int shift : {0, 8, 16, 24})
        if (std::abs(int((got >> shift) & 0xFF) - int((expected >> shift) & 0xFF)) > 2) return false;
    return true;
}

// A group at (10, 10) holding a white 8×8 sprite at its origin and a green one 20 to the right.
struct Scene {
    rt::Ref<OrbTypedSpriteGroup> group = rt::make<OrbTypedSpriteGroup>(10, 10);
    rt::Ref<OrbSprite> white, green;
    explicit Scene(rt::Ref<OrbSprite> w, rt::Ref<OrbSprite> g) : white(std::move(w)), green(std::move(g)) {
        // Set before the add, so 20 is an offset: joining the group at 10 puts the green sprite at
        // 30.
        green->set_x(20);
        group->add(white.get());
        group->add(green.get());
    }
};

TEST_F(SpriteGroupDraw, MembersDrawWhereAndHowTheGroupSays) {
    window();
    struct Probe {
        int x, y;
        uint32_t expected;
    };
    struct Case {
        const char* name;
        void (*change)(OrbTypedSpriteGroup&);
        std::vector<Probe> probes;
    };
    // A red tint on the green sprite leaves no common channel, hence black. Half alpha over the
    // black background gives 255 × 0.5, about 0x80.
    const Case cases[] = {
        {"as added", [](OrbTypedSpriteGroup&) {}, {{12, 12, 0xFFFFFFFF}, {32, 12, 0xFF00FF00}, {2, 12, 0xFF000000}}},
        {"moved", [](OrbTypedSpriteGroup& g) { g.setPosition(0, 30); },
         {{2, 32, 0xFFFFFFFF}, {22, 32, 0xFF00FF00}, {12, 12, 0xFF000000}}},
        {"tinted red", [](OrbTypedSpriteGroup& g) { g.set_color(0xFF0000); },
         {{12, 12, 0xFFFF0000}, {32, 12, 0xFF000000}}},
        {"half transparent", [](OrbTypedSpriteGroup& g) { g.set_alpha(0.5); },
         {{12, 12, 0xFF808080}, {32, 12, 0xFF008000}}},
        {"hidden", [](OrbTypedSpriteGroup& g) { g.set_visible(false); }, {{12, 12, 0xFF000000}, {32, 12, 0xFF000000}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scene scene(solid(8, 8), solid(8, 8, 0xFF00FF00));
        c.change(*scene.group);
        scene.group->draw();
        auto frame = rendered();
        // The cases share one camera, so this scene's draws must be gone before the next one is
        // drawn.
        camera->clearDrawStack();
        for (const Probe& p : c.probes)
            EXPECT_TRUE(near(frame->getPixel32(p.x, p.y), p.expected))
                << std::hex << p.x << "," << p.y << ": " << frame->getPixel32(p.x, p.y);
    }
}

TEST_F(SpriteGroupDraw, OnScreenWhenAVisibleMemberIs) {
    Scene scene(solid(8, 8), solid(8, 8));
    EXPECT_TRUE(scene.group->isOnScreen());
    scene.group->set_x(100);  // both members beyond the 64-pixel camera
    EXPECT_FALSE(scene.group->isOnScreen());
    scene.white->set_x(0);
    EXPECT_TRUE(scene.group->isOnScreen(camera));
    scene.white->set_visible(false);
    EXPECT_FALSE(scene.group->isOnScreen(camera));
}

TEST_F(SpriteGroupDraw, CloneSharesTheMembersGraphics) {
    Scene scene(solid(8, 8), solid(4, 4, 0xFF00FF00));
    auto copy = rt::cast<OrbTypedSpriteGroup>(scene.group->clone());
    ASSERT_TRUE(copy);
    ASSERT_EQ(copy->get_length(), 2);
    EXPECT_EQ(copy->group->member(0)->graphic, scene.white->graphic);
    EXPECT_EQ(copy->group->member(1)->graphic, scene.green->graphic);
    // Both clones sit at the group's position, so the wider one decides: 8, where kept offsets
    // would give 20 + 4 = 24.
    EXPECT_EQ(copy->get_width(), 8);
}

}  // namespace
