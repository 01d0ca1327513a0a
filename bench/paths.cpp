// Asset resolution through the mod folders and the image cache: 10,000 keys resolved with a
// current mod and two global mods enabled (each key tested on disk in every mod folder), and a
// warm `Paths.image` request of a cached graphic, which must not allocate.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "AllocationCounter.h"
#include "backend/Mods.h"
#include "backend/Paths.h"
#include "orb/OrbG.h"
#include "orb/OrbSprite.h"
#include "orb/system/frontEnds/BitmapFrontEnd.h"
#include "platform/display/BitmapData.h"

namespace {

namespace fs = std::filesystem;

// A working folder with three mods; every tenth key exists in one of them.
struct ModTree {
    ModTree() {
        previous = fs::current_path();
        root = fs::temp_directory_path() / ("grooba-bench-paths-" + std::to_string(::getpid()));
        fs::remove_all(root);
        const char* mods[] = {"alpha", "beta", "gamma"};
        for (int i = 0; i < 3; ++i) fs::create_directories(root / "mods" / mods[i] / "images");
        fs::create_directories(root / "assets/shared/images");
        for (int i = 0; i < 10000; i += 10)
            std::ofstream(root / "mods" / mods[(i / 10) % 3] / "images" / ("k" + std::to_string(i) + ".png")) << "x";
        fs::current_path(root);
        Mods::currentModDirectory = "alpha";
        Mods::globalMods = rt::make<rt::Array>(std::initializer_list<rt::Value>{"beta", "gamma"});
        for (int i = 0; i < 10000; ++i) keys.push_back("images/k" + std::to_string(i) + ".png");
    }
    ~ModTree() {
        Mods::currentModDirectory.clear();
        Mods::globalMods = rt::make<rt::Array>();
        fs::current_path(previous);
        fs::remove_all(root);
    }
    fs::path previous, root;
    std::vector<std::string> keys;
};

void ResolveThroughThreeMods(benchmark::State& state) {
    ModTree tree;
    for (auto _ : state)
        for (const std::string& key : tree.keys) benchmark::DoNotOptimize(Paths::getPath(key, "IMAGE"));
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(tree.keys.size()));
}
BENCHMARK(ResolveThroughThreeMods)->Unit(benchmark::kMillisecond);

void WarmImageCacheHit(benchmark::State& state) {
    ModTree tree;
    fs::create_directories("assets/shared/images");
    platform::BitmapData(4, 4, true, 0xFF336699).savePng("assets/shared/images/menuBackground.png");
    if (!Paths::image("menuBackground")) {
        state.SkipWithError("the image did not load");
        return;
    }
    Paths::localTrackedAssets->items.reserve(1001);
    bench::measureWithoutAllocation(state, [] {
        // A state's clean-up empties the request list and keeps its room.
        if (Paths::localTrackedAssets->items.size() > 1000) Paths::localTrackedAssets->items.clear();
        benchmark::DoNotOptimize(Paths::image("menuBackground"));
    });
    state.SetItemsProcessed(state.iterations());
    Paths::localTrackedAssets->items.clear();
    Paths::currentTrackedAssets = rt::make<rt::StringMap>();
    OrbG::bitmap->reset();
}
BENCHMARK(WarmImageCacheHit);

}  // namespace
