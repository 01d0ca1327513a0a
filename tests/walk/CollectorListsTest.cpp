// The lists the cycle collector searches with, as the process's allocator sees them: a look at
// every interpreter for those only they hold, made again over what a script keeps, takes nothing
// more than the last did; and the lists that a large collection left on the thread go as a script
// that is no other's ends (stopped, with no collection of its own to let go of them).
#include <gtest/gtest.h>

#include <vector>

#include "../states/GeneratedGame.h"
#include "ProcessGrowth.h"
#include "quorvex/hscript/Interp.h"
#include "runtime/Array.h"
#include "vorpalua/HScript.h"

namespace {

// What a script keeps: that many lists, each holding a list, which a collection searches.
constexpr int kKept = 60'000;
// What the game's other threads may take or give back meanwhile.
constexpr int64_t kLittle = int64_t(256) << 10;
// What the lists of a search over kKept lists take at the least (16 bytes a node, 12 a slot).
constexpr int64_t kListsAtLeast = int64_t(1) << 20;

class CollectorListsTest : public GeneratedGame {
protected:
    void SetUp() override {
        GeneratedGame::SetUp();
        keeper_ = HScript::create(rt::Value(), R"(
var kept = [];
function build(n) {
    for (i in 0...n) kept.push([[i]]);
    return kept.length;
}
)");
        const auto built = keeper_->call("build", rt::Value(rt::make<rt::Array>(std::vector<rt::Value>{rt::Value(kKept)})));
        ASSERT_TRUE(built);
        ASSERT_EQ(built->returnValue.toString(), std::to_string(kKept));
        quorvex::hscript::Interp::collectEveryScriptsGarbage();
    }
    void TearDown() override {
        keeper_->destroy();
        keeper_ = nullptr;
        GeneratedGame::TearDown();
    }

    rt::Ref<HScript> keeper_;
};

TEST_F(CollectorListsTest, ALookAgainOverWhatAScriptKeepsTakesNothingMore) {
    // The first look sizes the thread's lists.
    quorvex::hscript::Interp::letGoOfSelfHeld();
    const int64_t before = growth::held();
    quorvex::hscript::Interp::letGoOfSelfHeld();
    EXPECT_LT(growth::most() - before, kLittle);
}

TEST_F(CollectorListsTest, TheListsALargeCollectionLeftGoAsAScriptEnds) {
    const int64_t before = growth::held();
    // Stopped, its interpreter and what it keeps still here.
    keeper_->halt("its end");
    EXPECT_GT(before - growth::held(), kListsAtLeast);
}

}  // namespace
