// Lists of the machine's over-aligned records start on their alignment whatever the general
// allocator hands out, as they grow and shrink, and give back what they took.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "quorvex/hscript/AlignedRoom.h"

namespace {

struct alignas(32) Wide {
    int64_t v[5] = {};
};

TEST(AlignedRoom, ListsStartOnTheirAlignmentAsTheyGrow) {
    std::vector<Wide, quorvex::hscript::AlignedRoom<Wide>> list;
    // (Blocks of assorted sizes in between, so that the allocator's starts vary.)
    std::vector<std::vector<char>> others;
    for (int64_t i = 0; i < 200; ++i) {
        others.emplace_back(static_cast<size_t>(i % 7) * 8 + 1);
        list.push_back({{i, i, i, i, i}});
        ASSERT_EQ(reinterpret_cast<uintptr_t>(list.data()) % alignof(Wide), 0u) << "at " << i;
    }
    for (int64_t i = 0; i < 200; ++i) ASSERT_EQ(list[static_cast<size_t>(i)].v[4], i);
    list.resize(3);
    list.shrink_to_fit();
    EXPECT_EQ(reinterpret_cast<uintptr_t>(list.data()) % alignof(Wide), 0u);
    EXPECT_EQ(list[2].v[0], 2);
    const std::vector<Wide, quorvex::hscript::AlignedRoom<Wide>> copy = list;
    EXPECT_EQ(reinterpret_cast<uintptr_t>(copy.data()) % alignof(Wide), 0u);
}

}  // namespace
