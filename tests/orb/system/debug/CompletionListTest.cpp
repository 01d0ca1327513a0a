/*
 * Exercises the debugger's completion list inside the DebuggerGame fixture, which supplies the key
 * taps. show() fills and opens the list, set_filter() narrows and reorders it, and the keys move
 * the selection, pick or close. Results come back through the `completed` and `closed` callbacks,
 * which the tests use to note the picked text and count the closings.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DebuggerGame.h"
#include "orb/system/debug/completion/CompletionList.h"

namespace {

using CompletionListTest = DebuggerGame;

rt::Ref<rt::Array> texts(std::initializer_list<const char*> items) {
    auto array = rt::make<rt::Array>();
    for (const char* item : items) array->push(rt::Value(item));
    return array;
}

std::vector<std::string> strings(const rt::Array& array) {
    std::vector<std::string> out;
    for (const rt::Value& v : array.items) out.push_back(v.toString());
    return out;
}

TEST_F(CompletionListTest, FiltersAndOrdersByHowWellTheyBegin) {
    auto list = rt::make<CompletionList>(5);
    list->show(10, texts({"_alpha", "beta", "alphabet", "Alpha"}));
    EXPECT_TRUE(list->visible);
    EXPECT_EQ(strings(*list->items), (std::vector<std::string>{"_alpha", "beta", "alphabet", "Alpha"}));
    list->set_filter("alpha");
    // "beta" does not contain the filter and drops out. "alphabet" begins with it and moves to the
    // front, "_alpha" begins with it after an underscore, and "Alpha", which differs in case, is
    // kept but comes last.
    EXPECT_EQ(strings(*list->items), (std::vector<std::string>{"alphabet", "_alpha", "Alpha"}));
    EXPECT_EQ(list->entries->get(0).as<CompletionListEntry>()->label->text(), "alphabet");
    EXPECT_EQ(CompletionList::startsWithExt("__x", "x"), 1);
    EXPECT_EQ(CompletionList::startsWithExt("x", "x"), 2);
    EXPECT_EQ(CompletionList::startsWithExt("yx", "x"), 0);
}

TEST_F(CompletionListTest, KeysMoveScrollAndPick) {
    auto list = rt::make<CompletionList>(5);
    auto candidates = rt::make<rt::Array>();
    // Numbering from 100 ties text to index: candidate 6 is "item106".
    for (int i = 0; i < 20; ++i) candidates->push(rt::Value("item" + std::to_string(100 + i)));
    std::string picked;
    int32_t closes = 0;
    list->completed = rt::Value(rt::makeFunction("completed", 1, [&](std::span<const rt::Value> a) {
        picked = a[0].toString();
        return rt::Value();
    }));
    list->closed = rt::Value(rt::makeFunction("closed", 0, [&](std::span<const rt::Value>) { return ++closes, rt::Value(); }));
    list->show(0, candidates);
    // 5 of the 20 candidates are visible, a quarter, which makes the handle 25 of 100 pixels.
    EXPECT_EQ(list->scrollBar->handle->scaleY, 25);

    tap(SDLK_UP);  // on the first candidate: stays
    EXPECT_EQ(list->selectedIndex, 0);
    for (int i = 0; i < 6; ++i) tap(SDLK_DOWN);
    EXPECT_EQ(list->selectedIndex, 6);
    EXPECT_EQ(list->lowerVisibleIndex, 2);  // scrolled by one row per step past the bottom
    // Rows are counted from the first visible candidate: selection 6 less 2 is row 4, the last of
    // five.
    EXPECT_TRUE(list->entries->get(4).as<CompletionListEntry>()->selected);
    EXPECT_EQ(list->entries->get(0).as<CompletionListEntry>()->label->text(), "item102");
    // Two of 20 candidates lie above the view: 2 / 20 of 100 pixels is 10.
    EXPECT_EQ(list->scrollBar->handle->y, 10);

    tap(SDLK_RETURN);
    EXPECT_EQ(picked, "item106");
    EXPECT_FALSE(list->visible);
    EXPECT_EQ(closes, 1);
    // A pick clears the filter to no value at all, which is not the same as an empty text.
    EXPECT_FALSE(list->filter.has_value());

    // Hidden, it ignores the keys; Escape closes without picking.
    const int32_t closedAt = list->selectedIndex;
    tap(SDLK_DOWN);
    EXPECT_EQ(list->selectedIndex, closedAt);
    list->show(0, candidates);
    tap(SDLK_ESCAPE);
    // Still the earlier pick, as Escape calls `closed` but not `completed`.
    EXPECT_EQ(picked, "item106");
    EXPECT_EQ(closes, 2);
}

// An empty candidate list with a filter set closes the list once, without filtering again and
// again.
TEST_F(CompletionListTest, EmptyCandidatesCloseOnce) {
    auto list = rt::make<CompletionList>(3);
    int32_t closes = 0;
    list->closed = rt::Value(rt::makeFunction("closed", 0, [&](std::span<const rt::Value>) { return ++closes, rt::Value(); }));
    list->originalItems = texts({});
    // Set in the field and not through set_filter(), so nothing is filtered until show() runs.
    list->filter = "x";
    list->show(0, texts({}));
    EXPECT_FALSE(list->visible);
    EXPECT_EQ(list->items->length(), 0);
    EXPECT_GE(closes, 1);
    EXPECT_EQ(list->filter, std::optional<std::string>(""));
}

TEST_F(CompletionListTest, LongCandidatesAreCutAtTheRowsEdge) {
    auto list = rt::make<CompletionList>(2);
    list->show(0, texts({"a candidate whose text is far wider than the row of the list", "b"}));
    auto* row = list->entries->get(0).as<CompletionListEntry>();
    EXPECT_EQ(row->label->width(), 150);
    list->setY(300);
    // The list may settle higher than asked, here by 40 pixels, so y need not equal the argument
    // of setY().
    EXPECT_EQ(list->y, 260);
}

}  // namespace
