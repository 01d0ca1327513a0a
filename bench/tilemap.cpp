// A 200×200 tile map (16-pixel tiles of a 4-tile sheet) drawn through a 640×480 camera that
// scrolls a little every frame: the visible tiles go into the camera's draw stack as one quad
// batch and are recorded on its canvas. Fails when a frame allocates after one round of its
// scroll positions.
// Then a path search across the same size of map, walled into a serpentine so the flood covers
// most of it, with straight steps only and with diagonals; `pathPoints` is the simplified path.
#include "AllocationCounter.h"

#include <string>

#include "GridTilemap.h"
#include "orb/OrbG.h"
#include "orb/path/OrbPathSimplifier.h"
#include "orb/system/frontEnds/BitmapFrontEnd.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Graphics.h"

namespace {

constexpr int32_t kSide = 200, kTile = 16, kScrollCycle = 16;

// Tile values 0 to 3 in a fixed pattern, or with `serpentine` floor (0) cut by walls (1) every
// tenth column, open alternately at the bottom and at the top.
std::vector<int32_t> mapValues(bool serpentine) {
    std::vector<int32_t> values(size_t(kSide * kSide));
    for (int32_t row = 0; row < kSide; ++row)
        for (int32_t column = 0; column < kSide; ++column) {
            int32_t& value = values[size_t(row * kSide + column)];
            if (!serpentine) {
                value = (row * 7 + column * 3) % 4;
            } else {
                const bool wallColumn = column % 10 == 5;
                const bool gap = (column / 10) % 2 == 0 ? row == kSide - 1 : row == 0;
                value = wallColumn && !gap ? 1 : 0;
            }
        }
    return values;
}

rt::Ref<GridTilemap> makeMap(bool serpentine) {
    auto sheet = rt::make<platform::BitmapData>(4 * kTile, kTile, true, 0xFF808080);
    auto grid = rt::make<GridTilemap>();
    grid->loadMapFromArray(mapValues(serpentine), kSide, kSide, rt::Value(sheet), kTile, kTile);
    return grid;
}

void BM_TilemapDrawFrame(benchmark::State& state) {
    OrbG::renderTile = true;
    OrbG::renderBlit = false;
    auto camera = rt::make<OrbCamera>(0, 0, 640, 480);
    auto cameras = rt::make<rt::Array>();
    cameras->items.push_back(rt::Value(camera));
    auto grid = makeMap(false);
    grid->set_cameras(cameras);
    int32_t step = 0;
    const auto frame = [&] {
        // Sixteen scroll positions across the map, off the tile grid by a few pixels each.
        const int32_t at = step++ % kScrollCycle;
        camera->scroll->set(at * 151.0, at * 97.0);
        camera->clearDrawStack();
        camera->canvas->graphics()->clear();
        grid->draw();
        camera->render();
    };
    // One round of the scroll cycle first: the batch's buffers grow to its largest frame.
    for (int32_t i = 1; i < kScrollCycle; ++i) frame();
    bench::measureWithoutAllocation(state, frame);
    state.SetItemsProcessed(state.iterations() * grid->drawnTiles);
    state.counters["tilesPerFrame"] = grid->drawnTiles;
    camera->clearDrawStack();
}

void BM_TilemapPathSearch(benchmark::State& state) {
    auto grid = makeMap(true);
    const int32_t policy = int32_t(state.range(0));
    const double far = kSide * kTile - kTile / 2.0;
    int32_t points = 0;
    for (auto _ : state) {
        rt::Ref<rt::Array> path = grid->findPath(OrbBasePoint::get(8, 8), OrbBasePoint::get(far, far), nullptr, policy);
        if (!path) {
            state.SkipWithError("no path found");
            return;
        }
        points = path->length();
        benchmark::DoNotOptimize(path);
    }
    state.counters["pathPoints"] = points;
    state.SetItemsProcessed(state.iterations() * kSide * kSide);
}

}  // namespace

BENCHMARK(BM_TilemapDrawFrame);
BENCHMARK(BM_TilemapPathSearch)->Arg(0)->Arg(2)->Unit(benchmark::kMillisecond);
