// Per-draw frame work of a sprite: the tile-path matrix with a turn and mirroring, and clipping
// into the sprite's reused frame (a clip rectangle changes every draw). Each benchmark fails when
// its loop allocates: the clipped frame's rectangles come from and go back to their pool.
#include "AllocationCounter.h"

#include "orb/OrbG.h"
#include "orb/graphics/OrbGraphic.h"
#include "orb/graphics/frames/OrbFrame.h"
#include "orb/system/frontEnds/BitmapFrontEnd.h"

namespace {

rt::Ref<OrbFrame> turnedFrame() {
    OrbG::renderTile = true;
    OrbG::renderBlit = false;
    auto frame = rt::make<OrbFrame>(OrbG::bitmap->create(256, 256, 0xFFFFFFFF, true), 90, true);
    frame->set_frame(OrbRect::get(16, 32, 64, 96));
    frame->sourceSize->set(100, 70);
    frame->offset->set(2, 3);
    frame->cacheFrameMatrix();
    return frame;
}

void BM_PrepareMatrix(benchmark::State& state) {
    const auto frame = turnedFrame();
    OrbMatrix matrix;
    bench::measureWithoutAllocation(state, [&] {
        frame->prepareMatrix(&matrix, 90, false, true);
        benchmark::DoNotOptimize(matrix.tx);
    });
    state.SetItemsProcessed(state.iterations());
}

void BM_ClipToReusedFrame(benchmark::State& state) {
    const auto frame = turnedFrame();
    auto clipped = rt::make<OrbFrame>();
    auto clip = OrbRect::get();
    double x = 0;
    // The first cut fills the reused frame; the second returns its rectangle to the pool once.
    clipped = frame->clipTo(clip, clipped);
    bench::measureWithoutAllocation(state, [&] {
        x = x >= 40 ? 0 : x + 1;
        clip->set(x, 5, 50, 40);
        clipped = frame->clipTo(clip, clipped);
        benchmark::DoNotOptimize(clipped->frame->x);
    });
    state.SetItemsProcessed(state.iterations());
}

}  // namespace

BENCHMARK(BM_PrepareMatrix);
BENCHMARK(BM_ClipToReusedFrame);
