/*
 * Checks the sprite helpers that move, space out, recolour, fade, mask and flicker objects. The
 * fixture installs its own game size and its own tween and timer managers, and the timed tests
 * advance the tweens by calling `tweens->update` with chosen steps, so the values halfway and at
 * the end are exact and do not depend on a clock. Positions are checked just before and just after
 * the threshold where a wrap or bound takes effect. Because the managers and the game size are
 * global, `TearDown` has to undo what `SetUp` installs.
 */
#include <gtest/gtest.h>

#include "../sprite/SpriteFixture.h"
#include "orb/OrbObject.h"
#include "orb/effects/OrbFlicker.h"
#include "orb/tweens/OrbTween.h"
#include "orb/tweens/OrbTweenManager.h"
#include "orb/util/OrbTimer.h"
#include "orb/util/OrbTimerManager.h"
#include "orb/util/OrbSpriteUtil.h"
#include "runtime/Function.h"

namespace {

using S = OrbSpriteUtil;

// Sprites on a 1280 × 720 game, with tween and timer managers of their own stepped by the test
// (an earlier test's game may have destroyed the global ones).
class SpriteUtilEffectsTest : public SpriteFixture {
protected:
    // The base fixture is set up first and torn down last, so the globals replaced here are
    // changed and put back while it is in place.
    void SetUp() override {
        SpriteFixture::SetUp();
        savedWidth = OrbG::width, savedHeight = OrbG::height;
        OrbG::width = 1280, OrbG::height = 720;
        OrbTween::globalManager = tweens = rt::make<OrbTweenManager>();
        savedTimers = OrbTimer::globalManager;
        OrbTimer::globalManager = timers = rt::make<OrbTimerManager>();
    }
    void TearDown() override {
        // Unfinished tweens and the manager hold each other; destroying the manager keeps its list.
        tweens->clear();
        tweens->destroy();
        OrbTween::globalManager = nullptr;
        timers->destroy();
        // The previous timer manager is put back, whereas the tween manager is left null, so code
        // run after this fixture has to install its own before tweening.
        OrbTimer::globalManager = savedTimers;
        OrbG::width = savedWidth, OrbG::height = savedHeight;
        SpriteFixture::TearDown();
    }

    static rt::Ref<OrbSprite> framed(double x, double y, int32_t width, int32_t height) {
        auto sprite = solid(width, height);
        sprite->setPosition(x, y);
        return sprite;
    }
    // Flattens the colour transform into four multipliers followed by four offsets, each in red,
    // green, blue, alpha order, so a whole transform compares as one array.
    static std::array<double, 8> transform(const OrbSprite& s) {
        const platform::ColorTransform& t = *s.colorTransform;
        return {t.redMultiplier, t.greenMultiplier, t.blueMultiplier, t.alphaMultiplier,
                t.redOffset,     t.greenOffset,     t.blueOffset,     t.alphaOffset};
    }

    int32_t savedWidth = 0, savedHeight = 0;
    rt::Ref<OrbTweenManager> tweens;
    rt::Ref<OrbTimerManager> timers, savedTimers;
};

}  // namespace

TEST_F(SpriteUtilEffectsTest, ScreenWrapAndBound) {
    struct Wrap {
        double x, y, wantX, wantY;
    };
    // Frame 64 × 32: the left and top tests use the frame's centre, the right and bottom ones the
    // position alone.
    const Wrap wraps[] = {{-31, 0, -31, 0}, {-32, 0, 1280, 0}, {1280, 0, 0, 0}, {1279, 0, 1279, 0},
                          {0, -16, 0, 720}, {0, -15, 0, -15}, {0, 720, 0, 0}, {-40, 800, 1280, 0}};
    // At x -32 the frame's centre is -32 + 32 = 0, which wraps to 1280; at -31 it is 1 and the
    // sprite stays. The last entry leaves on both axes, and each axis wraps on its own.
    for (const Wrap& w : wraps) {
        auto s = framed(w.x, w.y, 64, 32);
        S::screenWrap(s);
        EXPECT_EQ(s->x, w.wantX) << w.x << "," << w.y;
        EXPECT_EQ(s->y, w.wantY) << w.x << "," << w.y;
    }
    auto off = framed(-32, 0, 64, 32);
    // With false as the second argument the left test is off, so a position that wrapped in the
    // table now stays.
    S::screenWrap(off, false);
    EXPECT_EQ(off->x, -32);

    struct Bound {
        double x, y, minX, maxX, wantX, wantY;
    };
    // Frame 100 × 50 on 1280 × 720: x within 0..1180, y within 0..670; a maximum below the
    // minimum wins.
    const Bound bounds[] = {{-5, -5, 0, 0, 0, 0}, {2000, 900, 0, 0, 1180, 670}, {500, 300, 0, 0, 500, 300},
                            {50, 0, 0, 80, -20, 0}};
    // A maximum of 0 stands for the game's size, which gives 1280 - 100 = 1180 and 720 - 50 = 670.
    // With maxX 80 the limit is 80 - 100 = -20, and x ends there although the minimum is 0.
    for (const Bound& b : bounds) {
        auto s = framed(b.x, b.y, 100, 50);
        S::bound(s, b.minX, b.maxX);
        EXPECT_EQ(s->x, b.wantX) << b.x;
        EXPECT_EQ(s->y, b.wantY) << b.y;
    }
}

TEST_F(SpriteUtilEffectsTest, CameraBoundAndWrapFollowTheViewAndItsScroll) {
    // The fixture's camera: 64 × 48, no margins. Scrolled by (100, 0), screen x = world x - 100.
    camera->scroll->set(100, 0);
    auto wide = framed(80, 10, 100, 10);  // crosses both the left and the right edge
    // A null camera falls back to the fixture's. On screen the sprite spans -20 to 80 in a view 64
    // wide; moving its left edge to the view's puts it at world x 100.
    S::cameraBound(wide, nullptr, OrbDirectionFlags::LEFT);
    EXPECT_EQ(wide->x, 100);
    EXPECT_EQ(wide->y, 10);
    wide->setPosition(80, -20);
    // Without flags all four edges apply, so the top edge corrects y from -20 to 0 as well.
    S::cameraBound(wide);
    EXPECT_EQ(wide->x, 100);  // the left margin only, never both
    EXPECT_EQ(wide->y, 0);

    auto right = framed(170, 60, 10, 10);
    S::cameraBound(right);
    // The view ends at world x 100 + 64 = 164 and y 48; less the sprite's 10 pixels that is 154
    // and 38.
    EXPECT_EQ(right->x, 154);
    EXPECT_EQ(right->y, 38);

    // Wrapping: gone past the left reappears just outside the right, and the reverse.
    auto left = framed(85, 10, 10, 10);
    S::cameraWrap(left);
    // The sprite's right edge, 95, lies left of the view's start at 100, so it moves to the view's
    // right edge, 164.
    EXPECT_EQ(left->x, 164);
    auto past = framed(170, 10, 10, 10);
    S::cameraWrap(past);
    // Reappearing on the left means ending exactly at the view's start: 100 - 10 = 90.
    EXPECT_EQ(past->x, 90);
    auto below = framed(120, 50, 10, 10);
    // DOWN alone is tested. At y 50 the sprite is below the 48-pixel view and comes back just
    // above it.
    S::cameraWrap(below, camera, OrbDirectionFlags::DOWN);
    EXPECT_EQ(below->y, -10);
    camera->scroll->set(0, 0);
}

TEST_F(SpriteUtilEffectsTest, SpaceLaysObjectsOutEvenly) {
    auto three = [] {
        auto list = rt::make<rt::Array>();
        // Each object starts at a different x and y, so a coordinate that `space` leaves alone can
        // be told from one it sets. All are 50 × 20.
        for (int i = 0; i < 3; ++i) list->items.push_back(rt::Value(rt::make<OrbObject>(7.0 * i, 5.0 + i, 50, 20)));
        return list;
    };
    auto xs = [](const rt::Ref<rt::Array>& list) {
        std::vector<double> out;
        for (const rt::Value& v : list->items) out.push_back(v.as<OrbObject>()->x);
        return out;
    };
    auto ys = [](const rt::Ref<rt::Array>& list) {
        std::vector<double> out;
        for (const rt::Value& v : list->items) out.push_back(v.as<OrbObject>()->y);
        return out;
    };
    auto list = three();
    // Without the size flag the spacing runs from one start to the next, whatever the width: 100,
    // 110, 120.
    S::space(list, 100, 999, 10.0);
    EXPECT_EQ(xs(list), (std::vector<double>{100, 110, 120}));
    EXPECT_EQ(ys(list), (std::vector<double>{5, 6, 7}));  // no vertical spacing: start y unused

    list = three();
    // The flag adds each object's own size to the gap: 100 + 50 + 10 = 160 across and 0 + 20 + 4 =
    // 24 down.
    S::space(list, 100, 0, 10.0, 4.0, true);
    EXPECT_EQ(xs(list), (std::vector<double>{100, 160, 220}));
    EXPECT_EQ(ys(list), (std::vector<double>{0, 24, 48}));

    // A position function places instead of the setters; a single object is only placed.
    std::vector<std::string> calls;
    auto place = rt::makeFunction("place", 3, [&](std::span<const rt::Value> a) {
        calls.push_back(a[1].toString() + "," + a[2].toString());
        return rt::Value();
    });
    list = three();
    list->items.resize(1);
    S::space(list, 3, 4, 1.0, 1.0, false, rt::Value(place));
    EXPECT_EQ(calls, (std::vector<std::string>{"3,4"}));
    // The object keeps its original x of 0, so the position function took the place of the setter
    // and did not run in addition to it.
    EXPECT_EQ(xs(list), (std::vector<double>{0}));

    // The first object is needed as the starting point, so an empty list throws.
    EXPECT_THROW(S::space(rt::make<rt::Array>(), 0, 0), rt::Error);
}

TEST_F(SpriteUtilEffectsTest, TintAndBrightnessTransforms) {
    using T = std::array<double, 8>;
    struct Case {
        const char* name;
        void (*apply)(const rt::Ref<OrbSprite>&);
        T expected;
    };
    // A tint scales the old colour by 1 - alpha and adds the tint times alpha: 0x80 is 128, giving
    // 1 - 128/255 and an offset of 255 × 128/255 = 128. Brightness b uses 1 - |b| and adds 255 × b
    // only when b is positive, so 0.5 gives 127.5, rounded to 128. Values beyond 1 are not
    // clamped: 2 gives -1 and 510.
    const Case cases[] = {
        {"tint green", [](const rt::Ref<OrbSprite>& s) { S::setTint(s, 0xFF00FF00); }, {0, 0, 0, 1, 0, 255, 0, 0}},
        {"tint alpha 0", [](const rt::Ref<OrbSprite>& s) { S::setTint(s, 0x00FF00FF); }, {1, 1, 1, 1, 0, 0, 0, 0}},
        {"tint half red", [](const rt::Ref<OrbSprite>& s) { S::setTint(s, 0x80FF0000); },
         {1 - 128 / 255.0, 1 - 128 / 255.0, 1 - 128 / 255.0, 1, 128, 0, 0, 0}},
        {"brightness 0.5", [](const rt::Ref<OrbSprite>& s) { S::setBrightness(s, 0.5); }, {0.5, 0.5, 0.5, 1, 128, 128, 128, 0}},
        {"brightness -0.5", [](const rt::Ref<OrbSprite>& s) { S::setBrightness(s, -0.5); }, {0.5, 0.5, 0.5, 1, 0, 0, 0, 0}},
        {"brightness 1", [](const rt::Ref<OrbSprite>& s) { S::setBrightness(s, 1); }, {0, 0, 0, 1, 255, 255, 255, 0}},
        {"brightness 0", [](const rt::Ref<OrbSprite>& s) { S::setBrightness(s, 0); }, {1, 1, 1, 1, 0, 0, 0, 0}},
        {"brightness 2", [](const rt::Ref<OrbSprite>& s) { S::setBrightness(s, 2); }, {-1, -1, -1, 1, 510, 510, 510, 0}},
    };
    for (const Case& c : cases) {
        auto s = solid(4, 4);
        c.apply(s);
        const T got = transform(*s);
        for (size_t i = 0; i < 8; ++i) EXPECT_DOUBLE_EQ(got[i], c.expected[i]) << c.name << " [" << i << "]";
    }
}

TEST_F(SpriteUtilEffectsTest, FlashTintFadesFromTheColourToNeutral) {
    auto s = solid(4, 4);
    int completed = 0;
    auto done = rt::makeFunction("done", 0, [&](std::span<const rt::Value> args) {
        // The completion callback is called without arguments; the tween is not handed to it.
        EXPECT_TRUE(args.empty());
        ++completed;
        return rt::Value();
    });
    S::flashTint(s, 0x80FF0000, 0.5, {}, rt::Value(done));
    // A tiny first step starts the tween while its alpha still rounds to the byte 128, so the
    // transform is that of the full tint.
    tweens->update(0.0001);
    EXPECT_NEAR(transform(*s)[0], 1 - 128 / 255.0, 1e-9);
    EXPECT_EQ(transform(*s)[4], 128);
    tweens->update(0.5);
    EXPECT_EQ(transform(*s), (std::array<double, 8>{1, 1, 1, 1, 0, 0, 0, 0}));
    EXPECT_EQ(completed, 1);
    // A further step after the end shows that the callback runs once and not on each update.
    tweens->update(0.5);
    EXPECT_EQ(completed, 1);

    // Halfway with white: alpha byte round(sqrt(0.75) × 255) = 221.
    auto w = solid(4, 4);
    // No colour or duration is given. White over half a second is the default, so a step of 0.25
    // is the midpoint.
    S::flashTint(w);
    tweens->update(0.25);
    // The offset is rounded half up from 255 × 221/255, which is 221.
    EXPECT_DOUBLE_EQ(transform(*w)[4], std::floor(255 * 221 / 255.0 + 0.5));
    EXPECT_DOUBLE_EQ(transform(*w)[0], 1 - 221 / 255.0);
}

TEST_F(SpriteUtilEffectsTest, FadesTweenAlpha) {
    auto s = solid(4, 4);
    s->set_alpha(0.3);
    // The fade starts from the present alpha: halfway through the default one second it is 0.3 +
    // 0.7 × 0.5 = 0.65.
    S::fadeIn(s);
    tweens->update(0.5);
    EXPECT_NEAR(s->alpha, 0.65, 1e-9);

    auto r = solid(4, 4);
    r->set_alpha(0.3);
    // With true the alpha is reset to 0 first, so the midpoint is 0.5 whatever it was before.
    S::fadeIn(r, 1, true);
    tweens->update(0.5);
    EXPECT_NEAR(r->alpha, 0.5, 1e-9);

    int completed = 0;
    auto o = solid(4, 4);
    // Over two seconds from alpha 1, the first step of one second reaches 0.5 and the second ends
    // exactly on 0 and calls back.
    S::fadeOut(o, 2, rt::Value(rt::makeFunction("done", 1, [&](std::span<const rt::Value>) {
                       ++completed;
                       return rt::Value();
                   })));
    tweens->update(1);
    EXPECT_NEAR(o->alpha, 0.5, 1e-9);
    tweens->update(1);
    EXPECT_EQ(o->alpha, 0);
    EXPECT_EQ(completed, 1);
}

TEST_F(SpriteUtilEffectsTest, AlphaMasksTakeTheMasksAlphaAndKeepTheSource) {
    auto source = rt::make<platform::BitmapData>(4, 4, true, 0xFF336699);
    auto mask = rt::make<platform::BitmapData>(4, 4, true, 0);
    // Only this pixel of the mask is opaque. Its colour is black while the source is blue, so the
    // check below proves that just the alpha is taken from the mask.
    mask->setPixel32(1, 1, 0xFF000000);
    auto s = solid(2, 2);
    EXPECT_EQ(S::alphaMask(s, rt::Value(source), rt::Value(mask)), s);
    EXPECT_EQ(s->get_pixels()->getPixel32(0, 0) >> 24, 0u);
    EXPECT_EQ(s->get_pixels()->getPixel32(1, 1), 0xFF336699);
    EXPECT_EQ(source->getPixel32(0, 0), 0xFF336699);  // the source is not changed

    auto untouched = solid(2, 2);
    // Keeps the bitmap itself, not its contents, so the check after the call shows that a missing
    // mask returns null without giving the sprite a new bitmap.
    const auto before = untouched->get_pixels();
    EXPECT_FALSE(S::alphaMask(untouched, rt::Value(source), rt::Value()));
    EXPECT_EQ(untouched->get_pixels(), before);

    // The mask sprite's alpha over the sprite's hitbox size goes to the output sprite.
    auto sprite = solid(4, 4, 0xFFFF0000);
    // A fully transparent mask brings the output's alpha to 0 while the first sprite keeps its
    // opaque red.
    auto maskSprite = solid(4, 4, 0x00000000);
    auto output = solid(1, 1);
    EXPECT_EQ(S::alphaMaskOrbSprite(sprite, maskSprite, output), output);
    EXPECT_EQ(output->get_pixels()->getPixel32(2, 2) >> 24, 0u);
    EXPECT_EQ(sprite->get_pixels()->getPixel32(2, 2), 0xFFFF0000);
}

TEST_F(SpriteUtilEffectsTest, FlickerForwards) {
    auto s = solid(4, 4);
    EXPECT_FALSE(S::isFlickering(s.get()));
    EXPECT_TRUE(S::flicker(s.get()));
    EXPECT_TRUE(S::isFlickering(s.get()));
    // No manager is stepped in between, so stopping takes effect at once and returns the object it
    // was given.
    EXPECT_EQ(S::stopFlickering(s.get()), s.get());
    EXPECT_FALSE(S::isFlickering(s.get()));
}
