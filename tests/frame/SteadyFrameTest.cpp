// A steady frame of the game takes no memory: the application's whole frame (events, the mixer,
// the update, the draw, the stage rendered and shown), with a script called at every frame, its
// sprites updated and drawn among the game's, and the load meter counting both, over more than
// the meter's span, so that its sums go round their room. This program counts every allocation
// of the global operator new.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "../BudgetClock.h"
#include "../SanitizerInterface.h"
#include "../orb/input/HeadlessGame.h"
#include "orb/OrbSprite.h"
#include "orb/OrbState.h"
#include "runtime/RunningScript.h"
#include "runtime/ScriptBudget.h"
#include "runtime/ScriptLoad.h"

namespace {
std::atomic<size_t> allocations = 0;
}  // namespace

// Under the address sanitizer the libraries the program loads pair its own allocation functions
// with theirs: the count is this program's only without it.
#ifndef TEST_HAS_SANITIZER_INTERFACE
void* operator new(size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }
#endif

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
#ifdef TEST_HAS_SANITIZER_INTERFACE
    GTEST_SKIP() << "allocations are counted only without the address sanitizer";
#endif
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
    const size_t before = allocations.load();
    const int frames = static_cast<int>(2 * rt::ScriptLoad::kSpanMs / (1000.0 / 60));
    for (int i = 0; i < frames; ++i) frame();
    EXPECT_EQ(allocations.load() - before, 0u) << "in " << frames << " frames";
    EXPECT_FALSE(script.ended());
}

}  // namespace
