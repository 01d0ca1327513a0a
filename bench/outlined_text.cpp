// Rebuild time of a script's megabyte of outlined text (as a Lua `makeLuaText` makes it: an
// outline of size 2), cut to the largest picture one texture holds: on one line (automatic width)
// and wrapped at 1280 pixels. Each iteration marks the text changed and rebuilds its picture.
#include <benchmark/benchmark.h>

#include <string>

#include "orb/OrbG.h"
#include "orb/system/frontEnds/BitmapFrontEnd.h"
#include "orb/text/OrbText.h"

namespace {

void BM_OutlinedMegabyteText(benchmark::State& state) {
    OrbG::renderTile = true;
    OrbG::renderBlit = false;
    std::string huge;
    while (huge.size() < (1u << 20)) huge += "word ";
    auto text = rt::make<OrbText>(0, 0, double(state.range(0)), huge, 16);
    text->setBorderStyle(OrbTextBorderStyle::OUTLINE, 0xFF000000, 2);
    text->regenGraphic();
    for (auto _ : state) {
        text->_regen = true;
        text->regenGraphic();
        benchmark::DoNotOptimize(text->graphic->bitmap->getPixel32(0, 0));
    }
    state.counters["width"] = text->graphic->bitmap->width();
    state.counters["height"] = text->graphic->bitmap->height();
    OrbG::bitmap->reset();
}

}  // namespace

BENCHMARK(BM_OutlinedMegabyteText)->Arg(0)->Arg(1280)->Unit(benchmark::kMillisecond)->Iterations(2);
