// Cost of one collection of a script's containers (CycleCollector), over 20,000 lists that
// something outside holds: of numbers; each holding a sprite the game holds too (what the sprite
// owns is never looked at); each holding a sprite only it holds (the sprite's fields are followed,
// as a cycle could close through them); and a script's function values, each capturing a list of
// its own, which a collection starts from too (their records and lists are followed), or
// built-in methods of lists read as values, each of a list of its own. Items are the lists
// collected.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "orb/OrbSprite.h"
#include "quorvex/hscript/Interp.h"
#include "quorvex/hscript/Parser.h"
#include "runtime/Array.h"
#include "runtime/CycleCollector.h"

namespace {

constexpr int kLists = 20000;

enum class Entry { Numbers, SpriteHeldElsewhere, SpriteOnlyTheListHolds };

void collectOver(benchmark::State& state, Entry entry) {
    rt::CycleCollector collector;
    std::vector<rt::Ref<rt::Array>> lists;
    std::vector<rt::Ref<OrbSprite>> sprites;
    {
        const rt::CycleCollector::Scope scope(collector);
        for (int i = 0; i < kLists; ++i) {
            auto list = rt::make<rt::Array>();
            if (entry == Entry::Numbers) {
                list->push(rt::Value(i));
                list->push(rt::Value(i + 1));
            } else {
                const auto sprite = rt::make<OrbSprite>();
                if (entry == Entry::SpriteHeldElsewhere) sprites.push_back(sprite);
                list->push(rt::Value(sprite));
            }
            lists.push_back(std::move(list));
        }
    }
    for (auto _ : state) collector.collect();
    state.SetItemsProcessed(state.iterations() * kLists);
}

void CollectListsOfNumbers(benchmark::State& state) { collectOver(state, Entry::Numbers); }
void CollectListsOfSpritesHeldElsewhere(benchmark::State& state) { collectOver(state, Entry::SpriteHeldElsewhere); }
void CollectListsOfSpritesOnlyTheyHold(benchmark::State& state) { collectOver(state, Entry::SpriteOnlyTheListHolds); }
// 20,000 functions a script keeps in a list it gave back, each capturing a list of its own.
void CollectOverAScriptsFunctions(benchmark::State& state) {
    const auto in = rt::make<quorvex::hscript::Interp>();
    rt::Value kept;
    {
        const rt::CycleCollector::Scope scope(in->madeContainers());
        const std::string text = "var kept = []; for (i in 0..." + std::to_string(kLists) +
                                 ") { var l = [i]; kept.push(function() { return l; }); } kept";
        kept = in->execute(rt::make<quorvex::hscript::Parser>()->parseString(text).get());
    }
    for (auto _ : state) in->madeContainers().collect();
    state.SetItemsProcessed(state.iterations() * kLists);
}

// 20,000 built-in methods of lists a script keeps in a list it gave back, each of a list of its
// own: the collection starts from each method read as a value and follows it to its list.
void CollectOverAScriptsListMethods(benchmark::State& state) {
    const auto in = rt::make<quorvex::hscript::Interp>();
    rt::Value kept;
    {
        const rt::CycleCollector::Scope scope(in->madeContainers());
        const std::string text = "var kept = []; for (i in 0..." + std::to_string(kLists) + ") kept.push([i].push); kept";
        kept = in->execute(rt::make<quorvex::hscript::Parser>()->parseString(text).get());
    }
    for (auto _ : state) in->madeContainers().collect();
    state.SetItemsProcessed(state.iterations() * kLists);
}

BENCHMARK(CollectListsOfNumbers)->Unit(benchmark::kMillisecond);
BENCHMARK(CollectListsOfSpritesHeldElsewhere)->Unit(benchmark::kMillisecond);
BENCHMARK(CollectListsOfSpritesOnlyTheyHold)->Unit(benchmark::kMillisecond);
BENCHMARK(CollectOverAScriptsFunctions)->Unit(benchmark::kMillisecond);
BENCHMARK(CollectOverAScriptsListMethods)->Unit(benchmark::kMillisecond);

}  // namespace
