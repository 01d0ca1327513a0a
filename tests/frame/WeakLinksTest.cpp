// Weak references take no memory to watch an object or to let it go: their links live in the
// references themselves, so writing one, which cannot fail, never has to allocate.
#include <gtest/gtest.h>

#include <vector>

#include "AllocationCount.h"
#include "runtime/Array.h"
#include "runtime/Weak.h"

namespace {

using rt::Array;
using rt::Ref;
using rt::Weak;

// Thousands of objects (so that many share a bucket of the table of watchers), each watched by
// two references, and a thousand more references to the first: written, copied, moved to other
// objects, written again with what they hold, cleared, and then half the objects deleted. Every
// reference reads what it was last given, or null once that object is gone; none allocates.
TEST(WeakLinks, WatchAndForgetWithoutAllocating) {
    constexpr size_t kObjects = 5000;
    std::vector<Ref<Array>> objects;
    for (size_t i = 0; i < kObjects; ++i) objects.push_back(rt::make<Array>());
    std::vector<Weak<Array>> first(kObjects), second(kObjects), onFirst(1000);
    const size_t before = allocationsMade();
    for (size_t i = 0; i < kObjects; ++i) first[i] = objects[i].get();
    for (size_t i = 0; i < kObjects; ++i) second[i] = first[(i + 1) % kObjects];
    for (Weak<Array>& w : onFirst) w = objects[0].get();
    for (size_t i = 0; i < kObjects; i += 3) first[i] = objects[kObjects - 1 - i].get();
    for (size_t i = 0; i < kObjects; ++i) second[i] = second[i].get();
    for (size_t i = 1; i < onFirst.size(); i += 2) onFirst[i] = nullptr;
    for (size_t i = 0; i < kObjects; i += 2) objects[i] = nullptr;
    if (kAllocationsCounted) {
        EXPECT_EQ(allocationsMade() - before, 0u);
    }

    const auto expected = [&](size_t i) { return objects[i].get(); };  // null once deleted
    for (size_t i = 0; i < kObjects; ++i) {
        ASSERT_EQ(first[i].get(), expected(i % 3 == 0 ? kObjects - 1 - i : i)) << i;
        ASSERT_EQ(second[i].get(), expected((i + 1) % kObjects)) << i;
    }
    for (const Weak<Array>& w : onFirst) EXPECT_EQ(w.get(), nullptr);
}

}  // namespace
