// Every registered class walked by name with hostile values (ClassWalk.h), on a running game with
// the built content, in shards that run side by side. Nothing but the runtime's script error may
// come out; a crash, a sanitizer report or a hang ends the program naming the member.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "../states/GeneratedGame.h"
#include "ClassWalk.h"
#include "runtime/ClassInfo.h"

namespace {

constexpr int kShards = 8;
constexpr uint64_t kSeed = 0x5eed'0f'c1a55;

class ClassWalkTest : public GeneratedGame, public ::testing::WithParamInterface<int> {};

TEST_P(ClassWalkTest, OnlyScriptErrorsComeOut) {
#ifdef TEST_HAS_SANITIZER_INTERFACE
    // The walk writes unrelated objects into every field, so it makes reference cycles that no
    // reference-counted program frees: what it allocates is not checked for leaks.
    const __lsan::ScopedDisabler cyclesUnchecked;
#endif
    walk::installReporters(std::chrono::seconds(120));
    const int shard = GetParam();
    std::vector<rt::ClassInfo*> classes = rt::ClassInfo::all();
    // By name, so that a shard holds the same classes whatever the registration order.
    std::sort(classes.begin(), classes.end(), [](auto* a, auto* b) { return a->name() < b->name(); });
    // Two argument lists per operation (besides none) keep each shard to seconds here.
    walk::ClassWalk walker(kSeed + shard, 2);
    // CLASS_WALK_CLASS=<dotted name> walks that class alone (in the first shard), to reproduce.
    const char* only = std::getenv("CLASS_WALK_CLASS");
    size_t walked = 0;
    for (size_t i = only ? 0 : shard; i < classes.size(); i += only ? 1 : kShards) {
        if (only && (shard != 0 || classes[i]->name() != only)) continue;
        walker.walk(*classes[i]);
        ++walked;
        traces.clear();
    }
    if (!only) EXPECT_GT(walked, 0u);
    RecordProperty("operations", std::to_string(walker.operations));
    for (const std::string& failure : walker.failures) ADD_FAILURE() << failure;
}

INSTANTIATE_TEST_SUITE_P(Shards, ClassWalkTest, ::testing::Range(0, kShards));

}  // namespace
