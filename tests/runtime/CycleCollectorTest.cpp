#include <gtest/gtest.h>

#include <algorithm>

#include "../MemoryLimit.h"
#include "runtime/Array.h"
#include "runtime/CycleCollector.h"
#include "runtime/Maps.h"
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

// A map keyed by a list that something else holds leaves the list as it is, however few entries
// the map has (a small map holds each key once, a large one once more in its index), and a map
// keyed by itself that nothing else holds is freed.
TEST(CycleCollector, MapKeysAreHeldFromOutsideOnceForEachHolderThereIs) {
    for (const int entries : {1, 15, 16, 40}) {
        const int64_t before = rt::Object::liveCount();
        rt::Ref<rt::Array> key;
        {
            rt::CycleCollector collector;
            {
                const rt::CycleCollector::Scope scope(collector);
                key = rt::make<rt::Array>(std::initializer_list<rt::Value>{1, 2});
                auto map = rt::make<rt::ObjectMap>();
                map->set(rt::Ref<rt::Object>(key.get()), rt::Value(1));
                for (int i = 1; i < entries; ++i) map->set(rt::make<rt::Array>(), rt::Value(i));
                map->set(rt::Ref<rt::Object>(map.get()), rt::Value(map));
            }
            collector.collect();
            EXPECT_EQ(key->length(), 2) << entries << " entries";
        }
        EXPECT_EQ(rt::Object::liveCount(), before + 1) << entries << " entries";
    }
}

}  // namespace
