#include <gtest/gtest.h>

#include <algorithm>

#include "../MemoryLimit.h"
#include "runtime/Array.h"
#include "runtime/CycleCollector.h"
#include "runtime/ScriptBudget.h"

namespace {

// Lists holding themselves that nothing else holds are collected as the scripts' memory they hold
// grows, not only after a count of containers: a script call that keeps none of them stays far
// under the bound, though it made many times the bound in all.
TEST(CycleCollector, CollectsWhenTheScriptsMemoryGrows) {
    const MemoryLimit limit(64);
    rt::CycleCollector collector;
    const rt::CycleCollector::Scope scope(collector);
    const rt::ScriptHost::Life noScript;
    const rt::ScriptBudget::Call call(noScript, nullptr);
    const size_t before = rt::ScriptMemory::held();
    size_t most = before;
    for (int i = 0; i < 400; ++i) {
        auto list = rt::make<rt::Array>();
        list->set(100000, rt::Value(list));
        most = std::max(most, rt::ScriptMemory::held());
    }
    EXPECT_LT(most - before, rt::ScriptMemory::limit / 4);
}

}  // namespace
