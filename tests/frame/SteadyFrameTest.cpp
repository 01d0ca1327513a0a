// A steady frame of the game takes no memory: the application's whole frame (events, the mixer,
// the update, the draw, the stage rendered and shown), with a script called at every frame, its
// sprites updated and drawn among the game's, and the load meter counting both, over more than
// the meter's span, so that its sums go round their room. This program counts every allocation
// of the global operator new (AllocationCount.h).
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "../BudgetClock.h"
#include "../orb/input/HeadlessGame.h"
#include "AllocationCount.h"
#include "orb/OrbSprite.h"
#include "orb/OrbState.h"
#include "orb/math/OrbRect.h"
#include "orb/text/OrbText.h"
#include "platform/display/BitmapData.h"
#include "runtime/RunningScript.h"
#include "runtime/ScriptBudget.h"
#include "runtime/ScriptLoad.h"

namespace {

// A script the game calls at every frame, its call taking `callMs` on the budget's clock.
class Script final : public rt::ScriptHost {
public:
    void reportLaterFailure(const rt::Error&) override {}
    std::string hostName() const override { return "script"; }

protected:
    void halted(const std::string&) override {}
};

class SteadyFrame : public HeadlessGame {
protected:
    // One frame of 1/60 s, the script's call taking a millisecond of it.
    void frame() {
        now += 1000.0 / 60;
        clock.advance(1000.0 / 60 - 1);
        {
            const rt::ScriptBudget::Call call(script.life(), "onUpdate");
            clock.advance(1);
        }
        app->runFrame();
    }

    BudgetClock clock{0};
    Script script;
};

TEST_F(SteadyFrame, AllocatesNothing) {
    if (!kAllocationsCounted) GTEST_SKIP() << "allocations are counted only without the address sanitizer";
    frame();
    // Sprites of the script's among the game's, each kind in turns.
    for (int i = 0; i < 20; ++i) {
        const rt::RunningScript running(nullptr, i % 4 < 2 ? &script : nullptr);
        auto sprite = rt::make<OrbSprite>(2.0 * i, 0);
        sprite->makeGraphic(4, 4, 0xFF000000u + uint32_t(i), true);
        game->_state->add(sprite.get());
    }
    // Mesa compiles its shader variants, and the game makes its pools, over the first frames.
    for (int i = 0; i < 60; ++i) frame();
    const size_t before = allocationsMade();
    const int frames = static_cast<int>(2 * rt::ScriptLoad::kSpanMs / (1000.0 / 60));
    for (int i = 0; i < frames; ++i) frame();
    EXPECT_EQ(allocationsMade() - before, 0u) << "in " << frames << " frames";
    EXPECT_FALSE(script.ended());
}

// A song's HUD takes no memory frame after frame once it has been drawn: a bar's fill clipped
// anew to its share every frame (its frame cut into the one it had, which keeps its graphic), and
// an outlined text whose digits change every half second, as a song's clock does.
TEST_F(SteadyFrame, HudRedrawnAllocatesNothing) {
    if (!kAllocationsCounted) GTEST_SKIP() << "allocations are counted only without the address sanitizer";
    auto fill = rt::make<OrbSprite>(0, 20);
    fill->makeGraphic(60, 8, 0xFF00FF00u, true);
    fill->set_clipRect(rt::make<OrbRect>(0, 0, 60, 8));
    game->_state->add(fill.get());
    auto clock = rt::make<OrbText>(0, 0, 64, std::string("0:00"), 12);
    clock->setBorderStyle(OrbTextBorderStyle::OUTLINE, 0xFF000000u, 1.5);
    game->_state->add(clock.get());
    int shown = 0;
    const auto hudFrame = [&](int i) {
        fill->clipRect->set(0, 0, 30 + 30 * std::sin(0.1 * i), 8);
        fill->set_clipRect(fill->clipRect);
        if (i % 30 == 0) clock->set_text("0:" + std::to_string(10 + shown++ % 50));
        frame();
    };
    // Every digit drawn once, and the frame's batches at their size.
    for (int i = 0; i < 600; ++i) hudFrame(i);
    const OrbFrame* const cut = fill->drawnFrame();
    const size_t before = allocationsMade();
    for (int i = 600; i < 1200; ++i) hudFrame(i);
    EXPECT_EQ(allocationsMade() - before, 0u);
    EXPECT_EQ(fill->drawnFrame(), cut) << "the clip is cut into the frame it had";
    EXPECT_EQ(cut->parent.get(), fill->graphic.get());
}

// A picture drawn on the CPU into another, as a frame without GL draws each sprite, takes no
// memory once it was drawn once.
TEST(SteadyDraw, APictureDrawnIntoAnotherAllocatesNothing) {
    if (!kAllocationsCounted) GTEST_SKIP() << "allocations are counted only without the address sanitizer";
    const auto target = rt::make<platform::BitmapData>(64, 48);
    const auto sprite = rt::make<platform::BitmapData>(32, 32, true, 0xFF40A0E0u);
    platform::Matrix at;
    at.translate(4, 4);
    target->draw(*sprite, at);
    const size_t before = allocationsMade();
    for (int i = 0; i < 10; ++i) target->draw(*sprite, at, i % 2 == 0);
    EXPECT_EQ(allocationsMade() - before, 0u);
}

}  // namespace
