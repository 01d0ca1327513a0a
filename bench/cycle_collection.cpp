// Cost of one collection of a script's containers (CycleCollector), over 20,000 lists that
// something outside holds: of numbers; each holding a sprite the game holds too (what the sprite
// owns is never looked at); each holding a sprite only it holds (the sprite's fields are followed,
// as a cycle could close through them). Items are the lists collected.
#include <benchmark/benchmark.h>

#include <vector>

#include "orb/OrbSprite.h"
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
BENCHMARK(CollectListsOfNumbers)->Unit(benchmark::kMillisecond);
BENCHMARK(CollectListsOfSpritesHeldElsewhere)->Unit(benchmark::kMillisecond);
BENCHMARK(CollectListsOfSpritesOnlyTheyHold)->Unit(benchmark::kMillisecond);

}  // namespace
