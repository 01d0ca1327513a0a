/*
 * Checks the tweens that produce a value of their own: number, colour, angle and shake. Each is
 * created through the static OrbTween calls, stepped by the fixture's clock, and compared with
 * what it holds itself and what it wrote to the target. Constant eases pin the progress to a
 * chosen figure, so the arithmetic can be checked without regard to time.
 */
#include <cmath>

#include "TweenTest.h"
#include "orb/tweens/misc/AngleTween.h"
#include "orb/tweens/misc/ColorTween.h"
#include "orb/tweens/misc/NumTween.h"
#include "orb/tweens/misc/ShakeTween.h"
#include "orb/util/OrbAxes.h"

namespace {

class ValueTweensTest : public TweenTest {
protected:
    // The callback keeps a reference to the vector, which therefore has to outlive every step of
    // the tween.
    rt::Value collect(std::vector<double>& into) {
        return rt::Value(rt::makeFunction("collect", 1, [&into](std::span<const rt::Value> a) {
            into.push_back(a[0].toFloat());
            return rt::Value();
        }));
    }
    // An ease that answers the same progress whatever the time.
    static rt::Value constantEase(double scale) {
        return rt::Value(rt::makeFunction("constant", 1, [scale](std::span<const rt::Value>) { return rt::Value(scale); }));
    }
};

TEST_F(ValueTweensTest, NumTweenHandsEveryValueOnAndEndsExactly) {
    std::vector<double> values;
    OrbTween::num(10, 20, 1, record({{"startDelay", rt::Value(0.25)}}), collect(values));
    step(0.125, 2);
    step(0.25, 4);
    // Six steps give six values: the two within the delay hand on the start value 10, then each
    // quarter second adds 2.5.
    EXPECT_EQ(values, (std::vector<double>{10, 10, 12.5, 15, 17.5, 20}));
}

struct ColorCase {
    uint32_t from;
    uint32_t to;
    double scale;
    uint32_t expected;
};

TEST_F(ValueTweensTest, ColorTweenTruncatesAndClampsEachChannel) {
    const ColorCase cases[] = {
        {0xFFFF0000, 0x000000FF, 0.5, 0x7F7F007F},    // alpha, red and blue truncated separately
        {0xFFC80000, 0xFF640000, 0.125, 0xFFBB0000},  // 187.5 gives 187
        {0xFF640000, 0xFFC80000, 0.125, 0xFF700000},  // 112.5 gives 112
        {0xFF000000, 0xFFFFFFFF, 1.5, 0xFFFFFFFF},    // overshoot clamped
        {0xFFFFFFFF, 0xFF000000, 1.5, 0xFF000000},
    };
    for (const ColorCase& c : cases) {
        auto tween = OrbTween::color(target, 1, static_cast<int32_t>(c.from), static_cast<int32_t>(c.to),
                                     record({{"ease", constantEase(c.scale)}}));
        step(0.5);
        EXPECT_EQ(static_cast<uint32_t>(tween->color), c.expected) << std::hex << c.from << " " << c.to;
        EXPECT_EQ(target->color, tween->color);
        // The alpha byte also goes to the target as a fraction, for example 0x7F as 127 / 255.
        EXPECT_EQ(target->alpha, static_cast<double>(c.expected >> 24) / 255);
    }
    auto tween = OrbTween::color(target, 1, 0, 0);
    EXPECT_TRUE(tween->isTweenOf(rt::Value(target), rt::Value("color")));
    // The tween writes alpha as well, yet it answers to "color" and not to "alpha".
    EXPECT_FALSE(tween->isTweenOf(rt::Value(target), rt::Value("alpha")));
}

TEST_F(ValueTweensTest, AngleTweenKeepsTheSpritesAngleWithinAFullTurn) {
    auto positive = OrbTween::angle(target, 0, 450, 1, record({{"ease", constantEase(0.9)}}));
    EXPECT_TRUE(positive->isTweenOf(rt::Value(target), rt::Value("angle")));
    step(0.5);
    // 0.9 × 450 = 405. The tween keeps the full figure, while the target gets the remainder after
    // a turn, 45.
    EXPECT_EQ(positive->angle, 405);
    EXPECT_EQ(target->angle, 45);
    // Stops this tween from writing to the angle that the next one is checked on.
    positive->cancel();

    auto negative = OrbTween::angle(target, -30, -400, 1, record({{"startDelay", rt::Value(1.0)}}));
    EXPECT_EQ(target->angle, -30);  // set at creation, before the delay
    step(2);
    EXPECT_EQ(negative->angle, -400);
    // The remainder keeps its sign: -400 becomes -40, not 320.
    EXPECT_EQ(target->angle, -40);

    // Without a target the tween still computes its own angle.
    auto free = OrbTween::angle(nullptr, 0, 90, 1);
    step(1);
    EXPECT_EQ(free->angle, 90);
}

TEST_F(ValueTweensTest, ShakeStaysWithinItsIntensityAndPutsTheOffsetBack) {
    auto shake = OrbTween::shake(target, 0.05, 1, OrbAxes::X);
    for (int i = 0; i < 20; ++i) {
        step(0.04);
        // The limit is intensity times width, 0.05 × 200 = 10, around the starting offset of 3.
        // The twenty steps cover 0.8 of the 1 second, so the shake is still running.
        EXPECT_LE(std::fabs(target->offset->x - 3), 10);
        EXPECT_EQ(target->offset->y, 4);
    }
    step(1);
    EXPECT_EQ(target->offset->x, 3);
    EXPECT_EQ(target->offset->y, 4);
}

TEST_F(ValueTweensTest, ShakeNeedsASpriteAndAnswersForShakeOnly) {
    EXPECT_THROW(OrbTween::shake(nullptr), rt::Error);
    EXPECT_TRUE(manager->_tweens->items.empty());
    auto shake = OrbTween::shake(target);
    EXPECT_EQ(shake->axes, OrbAxes::XY);
    EXPECT_EQ(shake->intensity, 0.05);
    EXPECT_EQ(shake->duration, 1);
    EXPECT_TRUE(shake->isTweenOf(rt::Value(target), rt::Value("shake")));
    EXPECT_TRUE(shake->isTweenOf(rt::Value(target), rt::Value()));
    EXPECT_FALSE(shake->isTweenOf(rt::Value(target), rt::Value("offset")));
    // No step has run yet, so the 3 that destroy puts back was remembered when the shake was
    // created.
    target->offset->x = 50;
    shake->destroy();
    EXPECT_EQ(target->offset->x, 3);
}

TEST_F(ValueTweensTest, ShakeEndsWhateverSpriteAScriptLeftIt) {
    struct Case {
        const char* what;
        rt::Value sprite;
    };
    const rt::Ref<TweenTarget> noOffset = rt::make<TweenTarget>();
    noOffset->offset = nullptr;
    for (const Case& c : {Case{"an object with no offset", rt::Value(noOffset)},
                          Case{"a class with no offset field", rt::Value(rt::make<OrbBasePoint>(1, 2))},
                          Case{"a record with a number for offset", record({{"offset", rt::Value(5)}})}}) {
        auto shake = OrbTween::shake(target);
        // Swaps the sprite behind the tween's back. Destroying it tries to restore an offset that
        // is null, absent or no object, and must get through that quietly.
        rt::setField(rt::Value(shake), "sprite", c.sprite);
        EXPECT_NO_THROW(shake->destroy()) << c.what;
    }
}

}  // namespace
