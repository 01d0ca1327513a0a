// Cost of drawing textured triangle strips into a camera's draw stack and recording the batches
// on its canvas, as each frame's draw phase does: 500 strips of a 4×4-cell grid mesh (25
// vertices, 32 triangles), half with vertex colours, so the frame holds two triangle batches.
// Fails when a frame allocates after the first two.
#include "AllocationCounter.h"

#include <vector>

#include "orb/OrbCamera.h"
#include "orb/OrbG.h"
#include "orb/OrbStrip.h"
#include "orb/system/frontEnds/BitmapFrontEnd.h"
#include "platform/display/Graphics.h"

namespace {

// An n×n-cell grid of 8-pixel cells with uvs over the whole texture.
void fillGrid(OrbStrip& strip, int n) {
    strip.vertices->clear();
    strip.uvtData->clear();
    strip.indices->clear();
    for (int row = 0; row <= n; ++row)
        for (int col = 0; col <= n; ++col) {
            strip.vertices->insert(strip.vertices->end(), {col * 8.0, row * 8.0});
            strip.uvtData->insert(strip.uvtData->end(), {double(col) / n, double(row) / n});
        }
    for (int row = 0; row < n; ++row)
        for (int col = 0; col < n; ++col) {
            const int32_t a = row * (n + 1) + col, b = a + 1, c = a + n + 1, d = c + 1;
            strip.indices->insert(strip.indices->end(), {a, b, d, d, c, a});
        }
}

void BM_StripsIntoTheDrawStack(benchmark::State& state) {
    constexpr int kStrips = 500, kCells = 4;
    OrbG::renderTile = true;
    OrbG::renderBlit = false;
    auto camera = rt::make<OrbCamera>(0, 0, 640, 480);
    auto cameras = rt::make<rt::Array>();
    cameras->items.push_back(rt::Value(camera));
    const auto graphic = OrbG::bitmap->create(16, 16, 0xFFFFFFFF, true);
    std::vector<rt::Ref<OrbStrip>> strips;
    for (int i = 0; i < kStrips; ++i) {
        auto strip = rt::make<OrbStrip>((i % 20) * 32.0, (i / 20) * 16.0);
        strip->set_graphic(graphic);
        strip->set_cameras(cameras);
        fillGrid(*strip, kCells);
        if (i >= kStrips / 2) strip->colors = std::vector<int32_t>((kCells + 1) * (kCells + 1), int32_t(0xFFFF8000));
        strips.push_back(strip);
    }
    const auto frame = [&] {
        camera->clearDrawStack();
        camera->canvas->graphics()->clear();
        for (const auto& strip : strips) strip->draw();
        camera->render();
    };
    // The second frame records more: the uncoloured batch's fill then also snapshots the colour
    // values the coloured batch left on the shared shader.
    frame();
    bench::measureWithoutAllocation(state, frame);
    state.SetItemsProcessed(state.iterations() * kStrips * kCells * kCells * 2);
    camera->clearDrawStack();
}

}  // namespace

BENCHMARK(BM_StripsIntoTheDrawStack);
