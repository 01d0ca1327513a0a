// Lists of locals of every length keep their entries through growing, copying and freeing, with
// blocks reused in turn, and lists freed on a thread other than the one that made them, which
// then ends, leave every list made afterwards intact.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "quorvex/hscript/Interp.h"

namespace hscript_test {
namespace {

using quorvex::hscript::LocalSlot;
using quorvex::hscript::Locals;
using quorvex::hscript::LocalVar;

Locals listOf(size_t n, int tag) {
    Locals l;
    for (size_t i = 0; i < n; ++i)
        l.push_back({rt::Name("v" + std::to_string(i)), rt::make<LocalVar>(rt::Value(tag * 1000 + int(i)), false)});
    return l;
}

void expectList(const Locals& l, size_t n, int tag) {
    ASSERT_EQ(l.size(), n);
    for (size_t i = 0; i < n; ++i) {
        EXPECT_EQ(l[i].name, rt::Name("v" + std::to_string(i)));
        EXPECT_EQ(l[i].var->r.toInt(), tag * 1000 + int(i));
        EXPECT_EQ(l[i].var->refCount(), 1);
    }
}

TEST(LocalsLists, EveryLengthKeepsItsEntriesAcrossReuse) {
    for (int round = 0; round < 3; ++round) {
        std::vector<Locals> lists;
        for (size_t n = 0; n <= 90; ++n) lists.push_back(listOf(n, round));
        // Copies take blocks of their own size, every other list freed in between.
        std::vector<Locals> copies;
        for (size_t n = 0; n <= 90; n += 2) {
            Locals copy = lists[n];
            lists[n] = Locals();
            copies.push_back(std::move(copy));
        }
        for (size_t n = 1; n <= 90; n += 2) expectList(lists[n], n, round);
        for (size_t i = 0; i < copies.size(); ++i) expectList(copies[i], 2 * i, round);
    }
}

TEST(LocalsLists, ListsFreedOnAnEndedThreadLeaveLaterListsIntact) {
    std::vector<Locals> made;
    for (size_t n = 1; n <= 70; ++n) made.push_back(listOf(n, 1));
    std::thread([&] {
        // Freed here, and made and freed here, before the thread ends.
        made.clear();
        for (size_t n = 1; n <= 70; ++n) expectList(listOf(n, 2), n, 2);
    }).join();
    std::vector<Locals> after;
    for (size_t n = 1; n <= 70; ++n) after.push_back(listOf(n, 3));
    for (size_t n = 1; n <= 70; ++n) expectList(after[n - 1], n, 3);
}

}  // namespace
}  // namespace hscript_test
