/*
 * Checks a list of radio items that acts as a window onto a possibly longer list of labels.
 * Clicks, the arrows and the mouse wheel go in, and the tests read which labels are shown, which
 * item is checked and which label is picked. Item numbers count places on screen, while the pick
 * belongs to a label, so the two differ by `curScroll` once the group is scrolled. A click reports
 * to the owner's callback and then to the editor stub, both through one log that keeps their
 * order.
 */
#include "backend/ui/VorpaUIRadioGroup.h"

#include <gtest/gtest.h>

#include <tuple>

#include "EditorStub.h"
#include "orb/OrbCamera.h"
#include "runtime/ClassInfo.h"
#include "runtime/Error.h"

namespace {

// Each label carries its own index, so a shown text tells which label an item stands for.
rt::Ref<rt::Array> labels(int32_t count) {
    auto array = rt::make<rt::Array>();
    for (int32_t i = 0; i < count; ++i) array->push(rt::Value("L" + std::to_string(i)));
    return array;
}

class VorpaUIRadioGroupTest : public WidgetTest {
protected:
    // Item i's box spans x 100..116, y 100 + 25i .. 116 + 25i.
    rt::Ref<VorpaUIRadioGroup> group(int32_t labelCount, int32_t maxItems = 0) {
        // 25 is the distance between items. With `maxItems` at 0 the group makes one item for each
        // label.
        auto g = place(rt::make<VorpaUIRadioGroup>(100, 100, labels(labelCount), 25, maxItems));
        frame();
        return g;
    }
    // `i` counts items, not labels: after scrolling by 3, item 0 shows "L3".
    static VorpaUIRadioItem* item(const VorpaUIRadioGroup& g, int32_t i) { return g.radios->get(i).as<VorpaUIRadioItem>(); }
    // Hidden items are included, so the result has one entry per item and not per visible label.
    static std::vector<std::string> shownLabels(const VorpaUIRadioGroup& g) {
        std::vector<std::string> out;
        for (int32_t i = 0; i < g.radios->length(); ++i) out.push_back(item(g, i)->get_label());
        return out;
    }
    // The middle of the 16-pixel box: item 2 is clicked at y 158.
    void clickItem(int32_t i) { click(108, 108 + 25 * i); }
};

TEST_F(VorpaUIRadioGroupTest, LaysOneItemPerLabelInAColumn) {
    auto g = group(3);
    ASSERT_EQ(g->radios->length(), 3);
    for (int32_t i = 0; i < 3; ++i) {
        EXPECT_DOUBLE_EQ(item(*g, i)->x, 100);
        EXPECT_DOUBLE_EQ(item(*g, i)->y, 100 + 25 * i);
        EXPECT_FALSE(item(*g, i)->checked);
    }
    EXPECT_EQ(shownLabels(*g), (std::vector<std::string>{"L0", "L1", "L2"}));
    // -1 stands for no checked item.
    EXPECT_EQ(g->checked, -1);
    EXPECT_FALSE(g->arrowUp->visible);
    EXPECT_FALSE(g->arrowDown->visible);
}

TEST_F(VorpaUIRadioGroupTest, AClickChecksTheItemCallsTheOwnerThenTellsTheEditor) {
    auto g = group(3);
    g->onClick = logs("group");
    clickItem(1);
    EXPECT_EQ(g->checked, 1);
    EXPECT_EQ(g->checkedRadio.get(), item(*g, 1));
    // Reading the log also empties it, so each check sees only what came after the one before.
    EXPECT_EQ(taken(), (Log{"group", "event:radiogroup_click"}));
    // The sender is the whole group, not the item that was clicked.
    EXPECT_EQ(editor->lastSender.as<VorpaUIRadioGroup>(), g.get());

    // Again on the checked item: it stays checked and reports again.
    clickItem(1);
    EXPECT_TRUE(item(*g, 1)->checked);
    EXPECT_EQ(taken(), (Log{"group", "event:radiogroup_click"}));
    clickItem(2);
    EXPECT_FALSE(item(*g, 1)->checked);
    EXPECT_TRUE(item(*g, 2)->checked);

    g->broadcastRadioGroupEvent = false;
    // Throws away the reports of the click on item 2, so that the next check holds the click on
    // item 0 alone.
    taken();
    clickItem(0);
    EXPECT_EQ(taken(), (Log{"group"}));
}

TEST_F(VorpaUIRadioGroupTest, ScrollsThroughTheLabelsWithTheArrows) {
    // Five labels in two items can scroll by at most 3.
    auto g = group(5, 2);
    EXPECT_EQ(shownLabels(*g), (std::vector<std::string>{"L0", "L1"}));
    EXPECT_TRUE(g->arrowUp->visible);
    // An arrow is dimmed to 0.4 when there is nothing further in its direction; at the top that is
    // the up arrow.
    EXPECT_DOUBLE_EQ(g->arrowUp->alpha, 0.4);
    EXPECT_DOUBLE_EQ(g->arrowDown->alpha, 1);
    EXPECT_DOUBLE_EQ(g->arrowUp->x, 100);
    // The arrows sit below the last item: 100 + 2 * 25.
    EXPECT_DOUBLE_EQ(g->arrowUp->y, 150);
    EXPECT_DOUBLE_EQ(g->arrowDown->x, 100 + 24 + 8);
    EXPECT_DOUBLE_EQ(g->arrowDown->y, 150);

    // Presses the middle of the down arrow four times; the last press finds the end and leaves the
    // scroll at 3.
    for (int32_t expected : {1, 2, 3, 3}) {
        click(144, 159);
        EXPECT_EQ(g->curScroll, expected);
    }
    EXPECT_EQ(shownLabels(*g), (std::vector<std::string>{"L3", "L4"}));
    EXPECT_DOUBLE_EQ(g->arrowDown->alpha, 0.4);
    EXPECT_DOUBLE_EQ(g->arrowUp->alpha, 1);
    click(112, 159);
    EXPECT_EQ(g->curScroll, 2);
    // Scrolling is not a pick, so none of these clicks may report.
    EXPECT_TRUE(log.empty());
}

TEST_F(VorpaUIRadioGroupTest, MoreItemsThanLabelsHidesTheRest) {
    // The two spare items exist but are neither drawn nor active. Since both labels fit, there are
    // no arrows.
    auto g = group(2, 4);
    ASSERT_EQ(g->radios->length(), 4);
    EXPECT_TRUE(item(*g, 1)->visible);
    for (int32_t i : {2, 3}) {
        EXPECT_FALSE(item(*g, i)->visible);
        EXPECT_FALSE(item(*g, i)->active);
    }
    EXPECT_FALSE(g->arrowUp->visible);
    EXPECT_FALSE(g->arrowDown->visible);
}

// Scrolling moves the items over the labels, never the pick: the picked label's item is checked
// whenever it shows, and no other item is checked while it is out of view.
TEST_F(VorpaUIRadioGroupTest, ScrollingNeverChangesThePickedLabel) {
    auto g = group(5, 2);
    // Goes from the checked item to the label it shows at the moment, and gives an empty string
    // when the pick is out of view.
    const auto checkedLabel = [&] { return g->checked < 0 ? std::string() : item(*g, g->checked)->get_label(); };
    clickItem(1);
    EXPECT_EQ(checkedLabel(), "L1");
    // The pointer has to rest on the items, or the wheel does nothing.
    mouseTo(130, 110);
    // "L1" is item 1 at scroll 0 and item 0 at scroll 1; at 2 and 3 it is above the view. The way
    // back up must show it again at 1 and 0.
    for (const auto& [notches, shown] : std::vector<std::pair<int32_t, std::string>>{
             {-1, "L1"}, {-1, ""}, {-1, ""}, {1, ""}, {1, "L1"}, {1, "L1"}}) {
        wheel(notches);
        EXPECT_EQ(checkedLabel(), shown) << "at scroll " << g->curScroll;
        int32_t checkedItems = 0;
        // Counted item by item, because an item could still look checked while the group's own
        // `checked` says -1.
        for (int32_t i = 0; i < g->radios->length(); ++i) checkedItems += item(*g, i)->checked ? 1 : 0;
        EXPECT_EQ(checkedItems, shown.empty() ? 0 : 1);
    }

    // A pick made while scrolled is a label too.
    wheel(-3);
    // At scroll 3 item 0 shows "L3". Back at the top that label is hidden, and at scroll 2 it
    // returns as item 1.
    clickItem(0);
    EXPECT_EQ(checkedLabel(), "L3");
    wheel(3);
    EXPECT_EQ(g->checked, -1);
    wheel(-2);
    EXPECT_EQ(checkedLabel(), "L3");
}

// The group names the picked label by its place in the labels whatever the scroll; picking a
// label by that place scrolls it into view.
TEST_F(VorpaUIRadioGroupTest, ThePickIsNamedByItsLabelWhateverTheScroll) {
    struct Case {
        int32_t scrollNotches;  // turns down before the click
        int32_t clickedItem;
        int32_t picked;
    };
    // Nine labels in five items allow a scroll of 4. Three turns and item 1 give label 4; six
    // turns stop at 4, where item 4 is label 8.
    const Case clicks[] = {{0, 1, 1}, {-3, 1, 4}, {-6, 4, 8}};
    for (const Case& c : clicks) {
        SCOPED_TRACE(c.scrollNotches);
        auto g = group(9, 5);
        mouseTo(130, 110);
        wheel(c.scrollNotches);
        clickItem(c.clickedItem);
        EXPECT_EQ(g->pickedLabel(), c.picked);
        EXPECT_EQ(g->pickedText(), "L" + std::to_string(c.picked));
        wheel(6);
        EXPECT_EQ(g->pickedLabel(), c.picked) << "the pick stays when it scrolls out of view";
    }

    auto g = group(9, 5);
    // Moves only as far as needed: label 7 needs scroll 3 to be the last item, label 2 then scroll
    // 2 to be the first, and label 4 is already in view as item 2. Nine labels end at 8, so 9
    // clears the pick as -1 does, and the scroll stays.
    for (const auto& [label, scroll, checked] : std::vector<std::tuple<int32_t, int32_t, int32_t>>{
             {7, 3, 4}, {2, 2, 0}, {4, 2, 2}, {9, 2, -1}, {-1, 2, -1}}) {
        g->pickLabel(label);
        EXPECT_EQ(g->curScroll, scroll) << label;
        EXPECT_EQ(g->checked, checked) << label;
        EXPECT_EQ(g->pickedLabel(), checked < 0 ? -1 : label);
        EXPECT_EQ(g->pickedText(), checked < 0 ? "" : "L" + std::to_string(label));
    }
}

TEST_F(VorpaUIRadioGroupTest, CheckedIsClampedToTheItems) {
    auto g = group(3);
    EXPECT_EQ(g->set_checked(7), 2);
    EXPECT_EQ(g->set_checked(-5), -1);
    // With no labels there is no item to check, so even 0 gives -1.
    g->set_labels(rt::make<rt::Array>());
    EXPECT_EQ(g->set_checked(1), -1);
    EXPECT_EQ(g->set_checked(0), -1);

    auto scrolled = group(6, 2);
    // Scroll 4 and item 1 pick the last of six labels. Four labels then allow a scroll of at most
    // 2, and a single label none, which leaves the check on item 0.
    scrolled->set_curScroll(4);
    scrolled->set_checked(1);
    scrolled->set_labels(labels(4));
    EXPECT_EQ(scrolled->curScroll, 2);
    scrolled->set_labels(labels(1));
    EXPECT_EQ(scrolled->curScroll, 0);
    EXPECT_EQ(scrolled->checked, 0);
}

// A null entry keeps its item, with an empty text, while a null list leaves no items at all.
TEST_F(VorpaUIRadioGroupTest, ANullLabelShowsEmptyAndANullListIsEmpty) {
    auto list = labels(2);
    list->set(1, rt::Value());
    auto g = place(rt::make<VorpaUIRadioGroup>(100, 100, list));
    EXPECT_EQ(item(*g, 1)->get_label(), "");
    g->set_labels(nullptr);
    EXPECT_EQ(g->radios->length(), 0);
}

TEST_F(VorpaUIRadioGroupTest, TheWheelScrollsOnlyOverTheItems) {
    auto g = group(5, 2);
    mouseTo(600, 600);
    wheel(-1);
    EXPECT_EQ(g->curScroll, 0);
    mouseTo(130, 110);
    wheel(-1);
    EXPECT_EQ(g->curScroll, 1);
    // Five turns from scroll 1 stop at 3, and the surplus is not kept: one turn back gives 2 at
    // once.
    wheel(-5);
    EXPECT_EQ(g->curScroll, 3);
    wheel(1);
    EXPECT_EQ(g->curScroll, 2);
}

TEST_F(VorpaUIRadioGroupTest, ANewTextWidthMovesRowItemsOnlyAtTheNextLayout) {
    // Laid out in a row, where each item takes its text width plus the space: 50 + 10 = 60.
    auto g = place(rt::make<VorpaUIRadioGroup>(100, 100, labels(3), 10, 0, true, 50));
    EXPECT_DOUBLE_EQ(item(*g, 2)->x, 100 + 60 * 2);
    g->set_textWidth(80);
    EXPECT_DOUBLE_EQ(item(*g, 2)->text->get_fieldWidth(), 80);
    EXPECT_DOUBLE_EQ(item(*g, 2)->x, 100 + 60 * 2);
    // The space is 10 already, but assigning it lays the row out again, now with 80 + 10 = 90 per
    // item.
    g->set_space(10);
    EXPECT_DOUBLE_EQ(item(*g, 2)->x, 100 + 90 * 2);
}

TEST_F(VorpaUIRadioGroupTest, AHugeMaxItemsIsAnError) {
    auto g = group(3);
    // The error comes before anything changes, so the limit and the three items stay as they were.
    EXPECT_THROW(rt::setProperty(rt::Value(g), rt::Name("maxItems"), rt::Value(1e9)), rt::Error);
    EXPECT_EQ(g->maxItems, 0);
    EXPECT_EQ(g->radios->length(), 3);
}

// A script that makes a group its own arrow gets an error; a cycle through another group's arrow
// draws each group once instead of recursing.
TEST_F(VorpaUIRadioGroupTest, AnArrowThatWouldDrawTheGroupIsRefused) {
    auto g = group(5, 2);
    const rt::Value self(g);
    for (const char* field : {"arrowUp", "arrowDown"}) {
        SCOPED_TRACE(field);
        EXPECT_THROW(rt::setProperty(self, rt::Name(field), self), rt::Error);
        // The refused assignment leaves the former arrow in place.
        EXPECT_NE(rt::getProperty(self, rt::Name(field)).as<OrbSprite>(), g.get());
    }
    auto other = group(5, 2);
    // Neither group is its own arrow, so both assignments pass the check and close a loop of two.
    rt::setProperty(self, rt::Name("arrowDown"), rt::Value(other));
    rt::setProperty(rt::Value(other), rt::Name("arrowDown"), self);
    frame();
    g->draw();
    other->draw();
    // A camera set on either group reaches both through the cycle, and ends there.
    const auto camera = rt::make<OrbCamera>();
    rt::setProperty(self, rt::Name("camera"), rt::Value(camera));
    EXPECT_EQ(other->get_camera(), camera);
    const auto cameras = rt::make<rt::Array>(std::initializer_list<rt::Value>{rt::Value(camera)});
    rt::setProperty(rt::Value(other), rt::Name("cameras"), rt::Value(cameras));
    EXPECT_EQ(g->get_camera(), camera);
    // Cutting one link opens the loop again before the groups are torn down.
    rt::setProperty(rt::Value(other), rt::Name("arrowDown"), rt::Value());
}

}  // namespace
