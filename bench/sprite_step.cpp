// Cost of the sprites' own part of a frame: 500 sprites of an animated sheet, turned, scaled,
// tinted, faded and clipped, updated (motion and animation) and drawn into one camera's quad
// batch, which is emptied after each frame. Fails when a frame allocates.
#include "AllocationCounter.h"

#include "orb/OrbCamera.h"
#include "orb/OrbG.h"
#include "orb/OrbSprite.h"
#include "orb/animation/OrbAnimationController.h"
#include "platform/display/BitmapData.h"
#include "runtime/Array.h"

namespace {

void BM_SpriteUpdateAndDraw(benchmark::State& state) {
    OrbG::renderTile = true;
    OrbG::renderBlit = false;
    auto camera = rt::make<OrbCamera>(0, 0, 640, 480);
    OrbG::camera = camera;
    auto cameras = rt::make<rt::Array>();
    cameras->items.push_back(rt::Value(camera));
    auto sheet = rt::make<platform::BitmapData>(64, 16, true, 0xFF336699);
    auto frames = rt::make<rt::Array>();
    for (int32_t i : {0, 1, 2, 3}) frames->items.push_back(i);

    std::vector<rt::Ref<OrbSprite>> sprites;
    for (int32_t i = 0; i < 500; ++i) {
        auto sprite = rt::make<OrbSprite>(i % 40 * 16, i / 40 * 16);
        sprite->loadGraphic(rt::Value(sheet), true);
        sprite->set_cameras(cameras);
        sprite->animation->add("spin", frames, 24);
        sprite->animation->play("spin");
        sprite->velocity->set(5, 3);
        sprite->angularVelocity = 90;
        sprite->scale->set(1.5, 1.5);
        sprite->set_color(0xFF8040);
        sprite->set_alpha(0.75);
        if (i % 2) sprite->set_clipRect(OrbRect::get(0, 0, 12, 16));
        sprites.push_back(sprite);
    }
    bench::measureWithoutAllocation(state, [&] {
        for (const auto& sprite : sprites) sprite->update(1.0 / 60);
        for (const auto& sprite : sprites) sprite->draw();
        camera->clearDrawStack();
    });
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(sprites.size()));
}
BENCHMARK(BM_SpriteUpdateAndDraw);

}  // namespace
