/*
 * Exercises tweens that animate fields by name, from the moment the start values are read to the
 * last write. A tween is made from an object and a record of end values, then stepped, and the
 * target's fields or its log of x writes show the outcome. Dotted paths are resolved at creation,
 * whereas the final field is read later, when the tween first writes; several tests depend on that
 * split.
 */
#include <cmath>

#include "TweenTest.h"
#include "orb/OrbSprite.h"
#include "orb/group/OrbTypedSpriteGroup.h"
#include "orb/tweens/OrbEase.h"
#include "orb/tweens/misc/VarTween.h"

namespace {

class VarTweenTest : public TweenTest {};

struct LastWriteCase {
    const char* ease;
    double step;
    double startDelay;
};

TEST_F(VarTweenTest, LastWriteIsExactlyTheTarget) {
    const LastWriteCase cases[] = {{"linear", 1.0 / 60, 0}, {"quadOut", 0.1, 0}, {"elasticOut", 0.07, 0.3},
                                   {"linear", 5, 0.5}};
    for (const LastWriteCase& c : cases) {
        // The cases share one target, so its value and its log are reset for each.
        target->x = 40;
        target->xWrites.clear();
        auto tween = OrbTween::tween(rt::Value(target), record({{"x", rt::Value(100)}}), 1,
                                     record({{"ease", OrbEase::byName(c.ease)}, {"startDelay", rt::Value(c.startDelay)}}));
        // Enough steps for delay and duration, plus three for rounding in the summed time and to
        // catch writes after the end. For elasticOut that is ceil(1.3 / 0.07) + 3 = 22; in the
        // last case one step of 5 jumps past everything.
        step(c.step, static_cast<int>(std::ceil((1 + c.startDelay) / c.step)) + 3);
        ASSERT_FALSE(target->xWrites.empty()) << c.ease;
        EXPECT_EQ(target->xWrites.back(), 100) << c.ease << " by " << c.step;
        EXPECT_EQ(target->x, 100);
    }
}

TEST_F(VarTweenTest, FirstStepWritesFromTheCurrentValue) {
    target->x = 40;
    OrbTween::tween(rt::Value(target), record({{"x", rt::Value(100)}}), 1);
    step(0.25);
    // 40 + 0.25 × 60 = 55, and a single entry shows that creating the tween wrote nothing.
    EXPECT_EQ(target->xWrites, (std::vector<double>{55}));
}

TEST_F(VarTweenTest, StartValuesAreTakenWhenTheDelayHasRunOut) {
    OrbTween::tween(rt::Value(target), record({{"x", rt::Value(100)}}), 1, record({{"startDelay", rt::Value(0.5)}}));
    step(0.25);
    target->x = 60;
    step(0.25);
    EXPECT_EQ(target->x, 60);  // the step on which the delay runs out writes nothing
    step(0.5);
    // Halfway from 60 to 100. Had the start been read at creation, x would be 70.
    EXPECT_EQ(target->x, 80);
}

TEST_F(VarTweenTest, DottedPathsReachNestedFields) {
    // The chain has to exist before the tween is created, because the path up to the last dot is
    // followed there.
    target->child = rt::make<TweenTarget>();
    target->child->child = rt::make<TweenTarget>();
    OrbTween::tween(rt::Value(target),
                    record({{"scale.x", rt::Value(3)}, {"child.child.x", rt::Value(9)}, {"y", rt::Value()}}), 1);
    target->y = 5;
    step(1);
    EXPECT_EQ(target->scale->x, 3);
    EXPECT_EQ(target->child->child->x, 9);
    EXPECT_EQ(target->y, 0);  // a null end value is 0
}

TEST_F(VarTweenTest, LoopingReturnsToTheFirstStartValues) {
    target->x = 10;
    OrbTween::tween(rt::Value(target), record({{"x", rt::Value(20)}}), 1, record({{"type", rt::Value(OrbTween::LOOPING)}}));
    step(1);
    step(0.5);
    // Halfway from the original 10 to 20. Reading the start again after the first round would give
    // 20 to 20, and x would not move.
    EXPECT_EQ(target->x, 15);
}

// One bad tween. With atCreation set the tween call itself must raise; otherwise the tween is
// accepted and its first step raises.
struct ErrorCase {
    rt::Value object;
    rt::Value properties;
    bool atCreation;
    const char* message;
};

TEST_F(VarTweenTest, BadTargetsRaiseTheirMessages) {
    const rt::Value t(target);
    const ErrorCase cases[] = {
        {t, rt::Value(), true, "Unsupported properties container - use an object containing key/value pairs."},
        {t, rt::Value(3), true, "Unsupported properties container - use an object containing key/value pairs."},
        {t, record({{"nothing.x", rt::Value(1)}}), true,
         "The object does not have the property \"nothing\" in \"nothing.x\""},
        {t, record({{"y.x", rt::Value(1)}}), true, "The object does not have the property \"y\" in \"y.x\""},
        {rt::Value(), record({{"a.b", rt::Value(1)}}), true, "The object does not have the property \"a\" in \"a.b\""},
        {rt::Value(), record({{"x", rt::Value(1)}}), false, "The object does not have the property \"x\""},
        {t, record({{"nothing", rt::Value(1)}}), false, "The object does not have the property \"nothing\""},
        {t, record({{"label", rt::Value(1)}}), false, "The property \"label\" is not numeric."},
    };
    for (const ErrorCase& c : cases) {
        // Drops whatever the previous case left in the manager, so that the count and the error
        // below belong to this case alone.
        manager->clear();
        try {
            OrbTween::tween(c.object, c.properties, 1);
            // Reached when creation did not raise, which is right just for the cases that fail on
            // their first step.
            EXPECT_FALSE(c.atCreation) << c.message;
            EXPECT_EQ(manager->_tweens->length(), 1);
            step(0.1);
            ADD_FAILURE() << "no error: " << c.message;
        } catch (const rt::Error& e) {
            EXPECT_STREQ(e.what(), c.message);
            if (c.atCreation) {
                EXPECT_TRUE(manager->_tweens->items.empty());
            }
        }
    }
}

TEST_F(VarTweenTest, IsTweenOfTheTargetAndOwnedFields) {
    auto tween = OrbTween::tween(rt::Value(target), record({{"x", rt::Value(1)}, {"scale.y", rt::Value(1)}}), 1);
    const rt::Value t(target), scale(target->scale);
    EXPECT_TRUE(tween->isTweenOf(t, rt::Value()));
    EXPECT_TRUE(tween->isTweenOf(t, rt::Value("x")));
    EXPECT_FALSE(tween->isTweenOf(t, rt::Value("y")));
    // A dotted path belongs to the object that holds its last field: "scale.y" is matched by
    // asking for "y" on the scale point, not by the whole path on the target.
    EXPECT_FALSE(tween->isTweenOf(t, rt::Value("scale.y")));
    EXPECT_TRUE(tween->isTweenOf(scale, rt::Value("y")));
    EXPECT_TRUE(tween->isTweenOf(scale, rt::Value()));
    EXPECT_FALSE(tween->isTweenOf(scale, rt::Value("x")));

    const rt::Value infos = rt::getField(rt::Value(tween), "_propertyInfos");
    EXPECT_EQ(rt::getField(infos.asArray()->get(1), "field").toString(), "y");
    // Before the first step range is the end value 1 itself. The distance from the current scale.y
    // of 1 would be 0.
    EXPECT_EQ(rt::getField(infos.asArray()->get(1), "range").toFloat(), 1);
}

}  // namespace

namespace {

// A tween writes through the sprite's setters: a sprite group's members follow its x, and alpha
// is clamped on its way into the sprite.
TEST_F(VarTweenTest, SpriteFieldsAreWrittenThroughTheirSetters) {
    auto group = rt::make<OrbTypedSpriteGroup>();
    auto member = rt::make<OrbSprite>(5, 0);
    group->add(member.get());
    auto sprite = rt::make<OrbSprite>();
    OrbTween::tween(rt::Value(group), record({{"x", rt::Value(10)}}), 1);
    OrbTween::tween(rt::Value(sprite), record({{"alpha", rt::Value(2)}}), 1);
    step(1);
    EXPECT_EQ(group->x, 10);
    // The member starts at 5 and is shifted by the group's 10. Storing the group's x directly
    // would leave it at 5.
    EXPECT_EQ(member->x, 15);
    EXPECT_EQ(sprite->alpha, 1);
}

}  // namespace
