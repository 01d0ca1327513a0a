/*
 * Runs rt::boundedSort with comparators that break the rules a sort relies on: they answer
 * inconsistently, raise partway or empty the vector being sorted. The tests compare the vector
 * afterwards with a copy taken before the sort or with a known answer, so a lost, doubled or
 * half-moved item shows up. Nothing is shared between the tests.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "runtime/BoundedSort.h"
#include "runtime/Error.h"

namespace {

// Whatever the comparator answers, every item stays, once; a comparator that raises leaves the
// items as they were.
TEST(BoundedSort, KeepsEveryItemWhateverTheComparatorAnswers) {
    // The fixed seed gives the same answers on each run, so a failure can be repeated.
    std::mt19937 random(7);
    int calls = 0;
    struct Case {
        const char* what;
        std::function<bool(int, int)> before;
    };
    const Case cases[] = {
        {"an order", [](int a, int b) { return a < b; }},
        {"random answers", [&](int, int) { return random() % 2 == 0; }},
        {"always before", [](int, int) { return true; }},
        {"never before", [](int, int) { return false; }},
        {"not irreflexive", [](int a, int b) { return a <= b; }},
        {"each answer the opposite of the last", [&](int, int) { return ++calls % 2 == 0; }},
    };
    for (const Case& c : cases)
        for (const int n : {0, 1, 2, 3, 7, 16, 17, 33, 200}) {
            std::vector<int> items(static_cast<size_t>(n));
            // 37 shares no factor with the sizes used, so each number below n comes up once: n = 7
            // gives 0, 2, 4, 6, 1, 3, 5.
            for (int i = 0; i < n; ++i) items[static_cast<size_t>(i)] = (i * 37) % n;
            std::vector<int> expected = items;
            rt::boundedSort(items, c.before);
            // Most of these comparators define no order to expect, so both sides are put in true
            // order and only their contents are compared.
            std::sort(items.begin(), items.end());
            std::sort(expected.begin(), expected.end());
            EXPECT_EQ(items, expected) << c.what << ", " << n << " items";
        }
}

TEST(BoundedSort, IsStableAndLeavesTheItemsAsTheyWereWhenTheComparatorRaises) {
    std::vector<std::pair<int, char>> pairs = {{1, 'a'}, {0, 'b'}, {1, 'c'}, {0, 'd'}, {2, 'e'}, {0, 'f'}};
    rt::boundedSort(pairs, [](const auto& a, const auto& b) { return a.first < b.first; });
    std::string order;
    for (const auto& p : pairs) order += p.second;
    EXPECT_EQ(order, "bdface");

    // Raising at call 9 needs the sort to make at least nine comparisons of these six items; with
    // fewer, nothing is raised and EXPECT_THROW fails.
    for (const int raiseAt : {1, 3, 9}) {
        std::vector<std::string> items = {"d", "b", "e", "a", "c", "f"};
        const std::vector<std::string> before = items;
        int calls = 0;
        EXPECT_THROW(rt::boundedSort(items,
                                     [&](const std::string& a, const std::string& b) {
                                         if (++calls == raiseAt) throw rt::Error(rt::Value("bad compare"));
                                         return a < b;
                                     }),
                     rt::Error);
        EXPECT_EQ(items, before) << "raised at call " << raiseAt;
    }
}

// A comparator that changes what is being sorted meanwhile does not make the sort read what went.
TEST(BoundedSort, AComparatorThatChangesTheItemsMeanwhile) {
    std::vector<std::string> items(50, "x");
    rt::boundedSort(items, [&](const std::string& a, const std::string& b) {
        // The strings in the vector are destroyed here, before a and b are read below, so both
        // must refer to items kept elsewhere.
        items.clear();
        items.shrink_to_fit();
        return a < b;
    });
    EXPECT_EQ(items, std::vector<std::string>(50, "x"));
}

}  // namespace
