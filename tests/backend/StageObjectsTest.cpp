/*
 * Checks how the object list of a stage file becomes sprites in a group. Each test passes loosely
 * written JSON through place, which hands the parsed list, the three character sprites and the
 * group to StageData::addObjectsToState. The returned map finds objects by name, while the group
 * holds the drawing order, so the tests look at both. Unknown types are reported through the
 * traces.
 */
#include "ServicesGame.h"
#include "backend/StageData.h"
#include "orb/animation/OrbAnimation.h"
#include "orb/animation/OrbAnimationController.h"
#include "orb/group/OrbGroup.h"
#include "orb/math/OrbBasePoint.h"
#include "runtime/TolerantJson.h"
#include "states/PlayState.h"
#include "vorpalua/ModchartSprite.h"

namespace {

// A running game with a stage's images: "bg" (a plain image) and "crowd" (a sheet with the
// frames "idle0000" and "dance0000").
class StageObjectsTest : public ServicesGame {
protected:
    void SetUp() override {
        ServicesGame::SetUp();
        png("assets/shared/images/bg.png", 0xFF336699, 8);
        png("assets/shared/images/crowd.png", 0xFF00FF00, 8);
        write("assets/shared/images/crowd.xml",
              R"(<TextureAtlas imagePath="crowd.png"><SubTexture name="idle0000" x="0" y="0" width="4" height="4"/>)"
              R"(<SubTexture name="dance0000" x="4" y="4" width="4" height="4"/></TextureAtlas>)");
        gf = rt::make<OrbSprite>();
        dad = rt::make<OrbSprite>();
        bf = rt::make<OrbSprite>();
        group = rt::make<OrbGroup>();
    }
    void TearDown() override {
        // The group is destroyed while the game services are still up; the base class takes those
        // down afterwards.
        group->destroy();
        PlayState::isStoryMode = false;
        ServicesGame::TearDown();
    }

    rt::Ref<rt::StringMap> place(const std::string& objects, bool ignoreFilters = false) {
        const rt::Value list = rt::TolerantJson::parse(objects);
        return StageData::addObjectsToState(rt::Ref<rt::Array>(list.asArray()), gf, dad, bf, rt::Value(group),
                                            ignoreFilters);
    }
    static std::vector<std::string> keys(const rt::StringMap& map) {
        std::vector<std::string> out;
        for (const auto& [key, value] : map.entries()) out.push_back(key);
        return out;
    }
    // The name must be in the map, because the looked-up pointer is dereferenced without a check.
    ModchartSprite& sprite(const rt::StringMap& map, const std::string& name) {
        return *map.get(name).as<ModchartSprite>();
    }

    rt::Ref<OrbSprite> gf, dad, bf;
    rt::Ref<OrbGroup> group;
};

TEST_F(StageObjectsTest, LayersAndObjectsInListOrder) {
    const auto placed = place("[{type: gf}, {type: sprite, name: bg, image: bg, filters: 3, x: -10, y: 20}, "
                              "{type: dadGroup}, {type: boyfriend}]");
    // The map lists its keys in the order they were added, so this compares order as well as
    // names. The type "dadGroup" is stored under "dad", and the characters are placed although
    // they carry no filters.
    EXPECT_EQ(keys(*placed), (std::vector<std::string>{"gf", "bg", "dad", "boyfriend"}));
    const std::vector<OrbBasic*> order{gf.get(), &sprite(*placed, "bg"), dad.get(), bf.get()};
    ASSERT_EQ(group->members->length(), 4);
    for (int32_t i = 0; i < 4; ++i) EXPECT_EQ(group->members->get(i).as<OrbBasic>(), order[size_t(i)]) << i;
    // An object's ID is its position in the JSON list, counted from 0: "bg" is second and gets 1.
    EXPECT_EQ(sprite(*placed, "bg").ID, 1);
    EXPECT_EQ(dad->ID, 2);
    EXPECT_EQ(sprite(*placed, "bg").x, -10);
    EXPECT_EQ(sprite(*placed, "bg").frameWidth, 8);
}

TEST_F(StageObjectsTest, FiltersMissingLayersAndUnknownTypes) {
    gf = nullptr;
    // A null character drops its layer without a trace. "never" has no filters, which counts as 0
    // and hides it; "story" has 6, that is 2 for high quality plus 4 for story mode, which is off
    // here. "shown" needs just the 2. A missing type is reported as "null".
    const auto placed = place("[{type: gf}, {type: square, name: never}, {type: square, name: story, filters: 6}, "
                              "{type: lamp}, {type: square, name: shown, filters: 2}, {name: typeless}]");
    EXPECT_EQ(keys(*placed), (std::vector<std::string>{"shown"}));
    EXPECT_EQ(group->members->length(), 1);
    EXPECT_EQ(traces, (std::vector<std::string>{"[Stage .JSON file] Unknown sprite type detected: lamp",
                                                "[Stage .JSON file] Unknown sprite type detected: null"}));

    // Ignoring filters brings back the object hidden above. It joins the same group, so the
    // group's length had to be checked before this call.
    const auto editing = place("[{type: square, name: never}]", true);
    EXPECT_EQ(keys(*editing), (std::vector<std::string>{"never"}));
}

TEST_F(StageObjectsTest, SquaresScaleAndTint) {
    const auto placed = place("[{type: square, name: red, filters: 3, scale: [200, 100], color: 'FF0000', "
                              "scroll: [0.5, 0.25], alpha: 0.5, angle: 10}, "
                              "{type: square, name: unscaled, filters: 3, scale: [1, 1]}, "
                              "{type: square, name: flat, filters: 3, scale: [3]}]");
    ModchartSprite& red = sprite(*placed, "red");
    // A square is one pixel scaled up, and its hitbox follows the scale: [200, 100] gives 200 by
    // 100, and [1, 1] gives a width of 1.
    EXPECT_EQ(red.width, 200);
    EXPECT_EQ(red.height, 100);
    // The mask drops the alpha byte, leaving the tint to compare.
    EXPECT_EQ(red.color & 0xFFFFFF, 0xFF0000u);
    EXPECT_FALSE(red.antialiasing);
    EXPECT_EQ(red.scrollFactor->x, 0.5);
    EXPECT_EQ(red.scrollFactor->y, 0.25);
    EXPECT_EQ(red.alpha, 0.5);
    EXPECT_EQ(red.angle, 10);
    EXPECT_EQ(sprite(*placed, "unscaled").width, 1);
    // A scale list with one entry leaves y at 0 instead of repeating x.
    EXPECT_EQ(sprite(*placed, "flat").scale->y, 0);
}

TEST_F(StageObjectsTest, AnimatedSpritesPlayTheirFirstAnimationWithItsOffset) {
    // "idle" and "dance" are prefixes of the sheet's frame names, and index 0 picks "dance0000".
    // The list starts with idle, so "chosen" proves that firstAnimation overrides the order, and
    // "first" that the first entry plays without it, with its offsets applied.
    const std::string animations =
        "animations: [{anim: idle, name: idle, fps: 24, offsets: [3, 4]}, {anim: dance, name: dance, indices: [0]}]";
    const auto placed = place("[{type: animatedSprite, name: chosen, image: crowd, filters: 3, firstAnimation: dance, " +
                              animations + "}, {type: animatedSprite, name: first, image: crowd, filters: 3, flipX: true, " +
                              animations + "}]");
    EXPECT_EQ(sprite(*placed, "chosen").animation->get_curAnim()->name, "dance");
    ModchartSprite& first = sprite(*placed, "first");
    EXPECT_EQ(first.animation->get_curAnim()->name, "idle");
    EXPECT_EQ(first.offset->x, 3);
    EXPECT_EQ(first.offset->y, 4);
    EXPECT_TRUE(first.flipX);
}

}  // namespace
