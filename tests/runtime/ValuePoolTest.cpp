#include <gtest/gtest.h>

#include <cstring>
#include <thread>
#include <vector>

#include "runtime/Array.h"
#include "runtime/Json.h"
#include "runtime/Record.h"
#include "runtime/ValuePool.h"

namespace rt {
namespace {

// Blocks of every size taken at once never overlap, and a freed block can be taken again.
TEST(ValuePool, BlocksOfEverySizeAreDistinct) {
    std::vector<std::pair<unsigned char*, size_t>> blocks;
    for (int round = 0; round < 3; ++round)
        for (size_t bytes = 1; bytes <= ValuePool::kMaxBytes + 40; bytes += 7)
            for (int i = 0; i < 200; ++i) {
                auto* block = static_cast<unsigned char*>(ValuePool::allocate(bytes));
                std::memset(block, static_cast<int>(blocks.size() % 251), bytes);
                blocks.emplace_back(block, bytes);
            }
    for (size_t i = 0; i < blocks.size(); ++i) {
        const auto [block, bytes] = blocks[i];
        for (size_t b = 0; b < bytes; ++b) ASSERT_EQ(block[b], i % 251) << "block " << i << " of " << bytes;
        ValuePool::deallocate(block, bytes);
    }
}

// Values built on one thread and freed on another, and the blocks of threads that ended, go on
// being used without mixing contents.
TEST(ValuePool, ValuesCrossThreadsAndOutliveTheirThreads) {
    constexpr int kThreads = 4;
    std::vector<Value> built(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([t, &built] {
            for (int round = 0; round < 20; ++round) {
                Value doc = Json::parse("[{\"a\": [1, 2, \"three hundred and some\"]}, [], \"" +
                                        std::to_string(t) + "\"]");
                Value keep = doc;  // the last round's document is freed on the main thread
                built[static_cast<size_t>(t)] = keep;
            }
        });
    for (auto& thread : threads) thread.join();
    for (int t = 0; t < kThreads; ++t) {
        EXPECT_EQ(Json::stringify(built[static_cast<size_t>(t)], ""),
                  "[{\"a\":[1,2,\"three hundred and some\"]},[],\"" + std::to_string(t) + "\"]");
        built[static_cast<size_t>(t)] = Value();
    }
    // Values made now may take blocks the ended threads handed over.
    std::vector<Ref<Array>> arrays;
    for (int i = 0; i < 10000; ++i) arrays.push_back(make<Array>(std::vector<Value>{i, Value("x")}));
    for (int i = 0; i < 10000; ++i) ASSERT_EQ(arrays[static_cast<size_t>(i)]->get(0).toInt(), i);
}

}  // namespace
}  // namespace rt
