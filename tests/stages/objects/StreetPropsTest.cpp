/*
 * Drives two stage props directly, without a running stage, and checks their layout, animation and
 * state changes. The speaker is read through its member sprites right after construction, then
 * moved and updated once to show what follows and what stays at rest. The spray can is a small
 * state machine: a test starts a sequence, steps the prop until the state or animation changes,
 * and compares the order of animations with the expected one. Time passes for a prop only through
 * its own update calls, so nothing moves between two checks unless the test steps it.
 */
#include "../StreetGame.h"
#include "orb/animation/OrbAnimation.h"
#include "orb/animation/OrbAnimationController.h"
#include "orbanimate/animate/OrbAnim.h"
#include "runtime/ClassInfo.h"
#include "states/stages/objects/DUzoSpeaker.h"
#include "states/stages/objects/SpraycanAtlasSprite.h"

namespace {

class StreetPropsTest : public StreetGame {
protected:
    // Updates the prop until the predicate holds, at most `seconds`.
    template <class F>
    static bool runUntil(OrbBasic& prop, F done, double seconds = 5) {
        // The predicate is asked before each step, so a condition that already holds costs no
        // update. With the default of 5 seconds the prop gets about 300 steps of 1/60 second. The
        // predicate is asked once more on return, so it must have no side effects.
        for (double t = 0; t < seconds && !done(); t += 1.0 / 60) prop.update(1.0 / 60);
        return done();
    }
};

TEST_F(StreetPropsTest, SpeakerMembersSitAtTheirOffsets) {
    auto speaker = rt::make<DUzoSpeaker>(100, 200);
    struct Row {
        const char* what;
        OrbSprite* sprite;
        double x, y;
    };
    // Expected positions are absolute, for a speaker made at (100, 200): bg at (190, 220)
    // therefore means an offset of (90, 20), and eyes at (90, 430) an offset of (-10, 230).
    std::vector<Row> rows{{"bg", speaker->bg.get(), 190, 220},
                          {"eyeBg", speaker->eyeBg.get(), 70, 415},
                          {"eyes", speaker->eyes.get(), 90, 430},
                          {"speaker", speaker->speaker.get(), 35, 190}};
    // Bar offsets from the speaker's corner, left to right. The first bar is expected at 100 + 140
    // = 240 and 200 + 74 = 274.
    const double bars[7][2] = {{140, 74}, {199, 66}, {255, 62.5}, {321, 62.1}, {375, 62.6}, {427, 67.3}, {478, 74.3}};
    for (int i = 0; i < 7; ++i)
        rows.push_back({"bar", speaker->vizSprites->get(i).as<OrbSprite>(), 100 + bars[i][0], 200 + bars[i][1]});
    for (const Row& row : rows) {
        ASSERT_NE(row.sprite, nullptr) << row.what;
        EXPECT_NEAR(row.sprite->x, row.x, 1e-9) << row.what;
        EXPECT_NEAR(row.sprite->y, row.y, 1e-9) << row.what;
    }
    EXPECT_EQ(speaker->eyeBg->scale->x, 160);
    EXPECT_EQ(speaker->volumes->length(), 7);
    // Members in layer order: bg, the bars, eyeBg, eyes, speaker.
    const auto& members = speaker->get_members()->items;
    // One bg, seven bars, eyeBg, eyes and speaker make 11, so the body is at index 10 and is drawn
    // over the others.
    ASSERT_EQ(members.size(), 11u);
    EXPECT_EQ(members[0].as<OrbSprite>(), speaker->bg.get());
    EXPECT_EQ(members[10].as<OrbSprite>(), speaker->speaker.get());

    // Moving the speaker moves every member by the same difference.
    speaker->set_x(130);
    // The last bar is 478 to the right of the speaker, so it lands on 130 + 478 = 608; bg goes
    // from 190 to 220 by the same 30.
    EXPECT_NEAR(speaker->vizSprites->get(6).as<OrbSprite>()->x, 608, 1e-9);
    EXPECT_NEAR(speaker->bg->x, 220, 1e-9);

    // Bars and body rest on their last frames and do not move on.
    auto* bar = speaker->vizSprites->get(3).as<OrbSprite>();
    EXPECT_TRUE(bar->animation->get_curAnim()->finished);
    const int32_t bodyFrame = speaker->speaker->anim->get_curFrame();
    EXPECT_EQ(bodyFrame, speaker->speaker->anim->get_length() - 1);
    // A whole second is enough for a running animation to change frame, so an unchanged frame
    // shows that the body really rests.
    speaker->update(1);
    EXPECT_EQ(speaker->speaker->anim->get_curFrame(), bodyFrame);

    // The sound is only kept.
    auto sound = rt::make<OrbSound>();
    // Set by name through the runtime, as a script would do it, so the test also covers the
    // field's name.
    rt::setProperty(rt::Value(speaker), "snd", rt::Value(sound));
    EXPECT_EQ(speaker->snd, sound);
}

TEST_F(StreetPropsTest, EyesGlanceOnlyOnAChangeOfSide) {
    auto speaker = rt::make<DUzoSpeaker>();
    OrbAnim& eyes = *speaker->eyes->anim;
    EXPECT_TRUE(speaker->lookingAtRight);
    EXPECT_EQ(eyes.get_curFrame(), eyes.get_length() - 1);
    speaker->lookRight();
    EXPECT_EQ(eyes.get_curFrame(), eyes.get_length() - 1) << "already right: nothing plays";
    speaker->lookLeft();
    EXPECT_FALSE(speaker->lookingAtRight);
    EXPECT_EQ(eyes.get_curFrame(), 0);
    // The glance has to be past frame 0 before the repeated lookLeft, or a restart could not be
    // told from no restart.
    speaker->update(0.2);
    const int32_t moved = eyes.get_curFrame();
    EXPECT_GT(moved, 0);
    speaker->lookLeft();
    EXPECT_EQ(eyes.get_curFrame(), moved) << "a second glance the same way restarts nothing";
    speaker->lookRight();
    EXPECT_TRUE(speaker->lookingAtRight);
    EXPECT_EQ(eyes.get_curFrame(), 0);
}

TEST_F(StreetPropsTest, SpraycanSequences) {
    struct Case {
        const char* what;
        bool shoot, cutscene;
        // Names of the animations in the order they are expected, the first read right after
        // playCanStart and the second after the hit or the shot.
        std::vector<std::string> course;
        bool burst;
    };
    const Case cases[] = {
        {"not shot", false, false, {"Can Start", "Hit Vira"}, true},
        {"shot in flight", true, false, {"Can Start", "Can Shot"}, false},
        {"cutscene hit", false, true, {"Can Start", "Hit Vira"}, false},
    };
    for (const Case& c : cases) {
        auto can = rt::make<SpraycanAtlasSprite>(300, 500);
        EXPECT_EQ(can->canAtlas->x, 300);
        // The explosion is placed relative to the can: 300 - 25 = 275 and 500 - 450 = 50.
        EXPECT_EQ(can->explosion->x, 275);
        EXPECT_EQ(can->explosion->y, 50);
        EXPECT_FALSE(can->canAtlas->visible);
        EXPECT_FALSE(can->explosion->visible);
        EXPECT_EQ(can->currentState, SpraycanState::WAITING);
        EXPECT_FALSE(can->playingAnim);
        // Must be set before the can flies, because the cutscene row differs from the first row
        // only by this flag and by the burst it leaves out.
        can->cutscene = c.cutscene;

        can->playCanStart();
        EXPECT_EQ(can->currentState, SpraycanState::ARCING) << c.what;
        EXPECT_TRUE(can->canAtlas->visible);
        std::vector<std::string> seen{*can->playingAnim};
        if (c.shoot) {
            // Lets the can fly for 0.2 seconds, so the shot interrupts an animation that is under
            // way. Without a shot the can reaches "Hit Vira" by itself through updates.
            can->update(0.2);
            can->playCanShot();
            EXPECT_EQ(can->currentState, SpraycanState::SHOT) << c.what;
        } else {
            ASSERT_TRUE(runUntil(*can, [&] { return can->playingAnim == "Hit Vira"; })) << c.what;
            EXPECT_EQ(can->currentState, SpraycanState::IMPACTED) << c.what;
        }
        seen.push_back(*can->playingAnim);
        EXPECT_EQ(seen, c.course) << c.what;
        ASSERT_TRUE(runUntil(*can, [&] { return can->currentState == SpraycanState::WAITING; })) << c.what;
        EXPECT_FALSE(can->canAtlas->visible) << c.what;
        EXPECT_FALSE(can->canAtlas->active) << c.what;
        // Read at the moment the can is back in WAITING: after an unshot hit the burst is still on
        // screen then and outlives the can, which is why it gets a wait of its own below.
        EXPECT_EQ(can->explosion->visible, c.burst) << c.what;
        if (c.burst) {
            ASSERT_TRUE(runUntil(*can, [&] { return !can->explosion->visible; })) << "the burst hides itself";
        }
    }
}

// The shot changes the state even if playCanStart never ran, but it does not bring the can on
// screen. The last check reads the state through the runtime, where the enum value appears as its
// name.
TEST_F(StreetPropsTest, AShotOnAHiddenCanShowsNothing) {
    auto can = rt::make<SpraycanAtlasSprite>();
    can->playCanShot();
    EXPECT_EQ(can->currentState, SpraycanState::SHOT);
    EXPECT_FALSE(can->canAtlas->visible);
    EXPECT_FALSE(can->canAtlas->active);
    EXPECT_EQ(rt::getField(rt::Value(can), "currentState").toString(), "SHOT");
}

}  // namespace
