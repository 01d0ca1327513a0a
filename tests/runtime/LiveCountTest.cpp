#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "runtime/Array.h"

namespace rt::test {
namespace {

// Objects count as live from their making to their deletion on whatever threads those happen,
// the threads' counts kept once they have ended: made on threads that end and deleted here, then
// deleted on other threads that end, and made here and deleted on threads that end.
TEST(LiveCount, CountsObjectsAcrossThreadsThatEnd) {
    const int64_t before = Object::liveCount();
    std::vector<Ref<Array>> madeElsewhere(8);
    std::vector<std::thread> threads;
    for (Ref<Array>& made : madeElsewhere) threads.emplace_back([&made] { made = make<Array>(); });
    for (std::thread& t : threads) t.join();
    threads.clear();
    EXPECT_EQ(Object::liveCount(), before + 8);

    for (Ref<Array>& made : madeElsewhere) threads.emplace_back([held = std::move(made)]() mutable { held = nullptr; });
    for (std::thread& t : threads) t.join();
    threads.clear();
    EXPECT_EQ(Object::liveCount(), before);

    std::vector<Ref<Array>> madeHere;
    for (int i = 0; i < 8; ++i) madeHere.push_back(make<Array>());
    for (Ref<Array>& made : madeHere) threads.emplace_back([held = std::move(made)]() mutable { held = nullptr; });
    for (std::thread& t : threads) t.join();
    EXPECT_EQ(Object::liveCount(), before);
}

}  // namespace
}  // namespace rt::test
