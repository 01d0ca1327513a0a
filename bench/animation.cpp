// One animation step of 10,000 sprites, each playing a looping animation whose frames change on
// every step: time scaling, the frame timer, the frame shown on the sprite. After a warm-up step
// a step must not allocate; the benchmark counts calls of operator new and fails on any.
#include <benchmark/benchmark.h>

#include <vector>

#include "AllocationCounter.h"
#include "orb/OrbSprite.h"
#include "orb/animation/OrbAnimationController.h"
#include "orb/graphics/OrbGraphic.h"

namespace {

constexpr int kSprites = 10000;
constexpr int kFrames = 8;

void AnimationStepsPerFrameChange(benchmark::State& state) {
    auto graphic = OrbGraphic::fromBitmapData(rt::make<platform::BitmapData>(kFrames, 1), false, std::nullopt, false);
    auto collection = rt::make<OrbFramesCollection>(graphic, OrbFrameCollectionType::USER);
    for (int i = 0; i < kFrames; ++i) collection->addSpriteSheetFrame(OrbRect::get(i, 0, 1, 1));
    auto frames = rt::make<rt::Array>();
    for (int i = 0; i < kFrames; ++i) frames->push(i);

    std::vector<rt::Ref<OrbSprite>> sprites;
    std::vector<rt::Ref<OrbAnimationController>> controllers;
    for (int i = 0; i < kSprites; ++i) {
        sprites.push_back(rt::make<OrbSprite>());
        sprites.back()->set_frames(collection);
        controllers.push_back(rt::make<OrbAnimationController>(sprites.back().get()));
        controllers.back()->add("loop", frames, 60);
        controllers.back()->play("loop");
    }
    bench::measureWithoutAllocation(state, [&] {
        for (const auto& controller : controllers) controller->update(1.0 / 59);
    });
    state.SetItemsProcessed(state.iterations() * kSprites);
    for (const auto& controller : controllers) controller->destroy();
    for (const auto& sprite : sprites) sprite->destroy();
}
BENCHMARK(AnimationStepsPerFrameChange);

}  // namespace
