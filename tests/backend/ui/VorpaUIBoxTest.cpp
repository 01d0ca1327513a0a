/*
 * Drives a tab box with simulated pointer input and direct setter calls, then checks its layout,
 * selection, minimizing, dragging and page handling. The fixture's box() puts a box into the
 * editor and runs one frame, so pointer tests start from a laid-out widget, and tabX with TAB_Y
 * gives the points to press. What the editor hears is collected in order as strings in log;
 * taken() hands that log over and empties it, so a test can check one step at a time. The order of
 * the strings matters as much as their presence, because it tells press, drag, drop and minimize
 * apart.
 */
#include "backend/ui/VorpaUIBox.h"

#include <gtest/gtest.h>

#include "EditorStub.h"
#include "backend/ui/VorpaUIButton.h"

namespace {

// Counts how often its page updates and draws it.
class CountingSprite : public OrbSprite {
public:
    // The elapsed time is ignored: the counters stand for frames, so they can be compared directly
    // with the number of frames a test ran.
    void update(double) override { ++updates; }
    void draw() override { ++draws; }
    int32_t updates = 0;
    int32_t draws = 0;
};

rt::Ref<rt::Array> names(std::initializer_list<const char*> list) {
    auto array = rt::make<rt::Array>();
    for (const char* name : list) array->push(rt::Value(name));
    return array;
}

class VorpaUIBoxTest : public WidgetTest {
protected:
    // 300 × 300 at (100, 100); tabs A B C D of 75 pixels along y 100..120.
    rt::Ref<VorpaUIBox> box(std::initializer_list<const char*> tabs = {"A", "B", "C", "D"}) {
        auto b = place(rt::make<VorpaUIBox>(100, 100, 300, 300, names(tabs)));
        frame();
        return b;
    }
    // The middle of tab i of a 4-tab box.
    static int32_t tabX(int32_t i) { return 100 + 75 * i + 37; }
    static constexpr int32_t TAB_Y = 110;
    // The background height tells an open default box (300) from one minimised by a click (40).
    static double panelHeight(const VorpaUIBox& b) { return b.bg->get_height(); }
};

TEST_F(VorpaUIBoxTest, TabsShareTheWidthInWholePixels) {
    struct Case {
        std::initializer_list<const char*> tabs;
        double width;
    };
    // 300 / 7 is 42.86, which is cut to 42: tab 6 starts at 100 + 42 * 6 = 352 and ends at 394,
    // leaving 6 pixels of the width unused.
    for (const Case& c : {Case{{"A", "B", "C", "D"}, 75}, Case{{"1", "2", "3", "4", "5", "6", "7"}, 42}}) {
        auto b = rt::make<VorpaUIBox>(100, 100, 300, 300, names(c.tabs));
        for (int32_t i = 0; i < b->tabs->length(); ++i) {
            auto* tab = b->tabs->get(i).as<VorpaUITab>();
            EXPECT_DOUBLE_EQ(tab->x, 100 + c.width * i);
            EXPECT_DOUBLE_EQ(tab->y, 100);
            EXPECT_DOUBLE_EQ(tab->get_width(), c.width);
            EXPECT_DOUBLE_EQ(tab->get_height(), 20);
        }
    }
}

TEST_F(VorpaUIBoxTest, SelectionByTabIndexAndName) {
    auto empty = rt::make<VorpaUIBox>(0, 0, 100, 100);
    EXPECT_EQ(empty->selectedIndex, -1);
    // The first tab added to an empty box becomes the selected one; later additions leave the
    // selection alone.
    VorpaUITab* first = empty->addTab("First");
    EXPECT_EQ(empty->selectedTab.get(), first);
    empty->addTab("Second");
    EXPECT_EQ(empty->selectedIndex, 0);
    EXPECT_EQ(empty->selectedName, "First");

    auto b = rt::make<VorpaUIBox>(0, 0, 300, 300, names({"One", "Two", "Three"}));
    EXPECT_EQ(b->getTab("Two"), b->tabs->get(1).as<VorpaUITab>());
    EXPECT_EQ(b->getTab("two"), nullptr);
    EXPECT_EQ(b->getTab("Four"), nullptr);
    // Too large an index is clamped to the last tab (99 becomes 2 with three tabs), while a
    // negative one means no selection and is stored as -1.
    EXPECT_EQ(b->set_selectedIndex(99), 2);
    EXPECT_EQ(b->selectedName, "Three");
    EXPECT_EQ(b->set_selectedIndex(-5), -1);
    EXPECT_EQ(b->selectedTab, nullptr);
    EXPECT_EQ(b->set_selectedName("Two"), "Two");
    EXPECT_EQ(b->selectedIndex, 1);
    // An unknown name is refused: the result is empty and tab 1 stays selected. A blank name,
    // below, clears the selection instead.
    EXPECT_EQ(b->set_selectedName("Nine"), std::nullopt);
    EXPECT_EQ(b->selectedIndex, 1);
    b->set_selectedName("   ");
    EXPECT_EQ(b->selectedIndex, -1);
    EXPECT_EQ(b->selectedName, std::nullopt);
}

TEST_F(VorpaUIBoxTest, PressingAnotherTabSelectsItThenReportsClickAndMinimize) {
    auto b = box();
    click(tabX(2), TAB_Y);
    EXPECT_EQ(b->selectedIndex, 2);
    // The minimize event also comes when another tab is pressed and the box stays open, so a
    // receiver can't take it as proof that the box is minimised.
    EXPECT_EQ(log, (Log{"event:uibox_click", "event:uibox_minimize"}));
    EXPECT_EQ(editor->lastSender.as<VorpaUIBox>(), b.get());
    EXPECT_FALSE(b->isMinimized);
    // The selected tab shows the selected look even under the pointer.
    EXPECT_EQ(b->tabs->get(2).as<VorpaUITab>()->color & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_DOUBLE_EQ(b->tabs->get(2).as<VorpaUITab>()->alpha, 1.0);
}

TEST_F(VorpaUIBoxTest, AQuickClickOnTheSelectedTabMinimisesAndAPressRestores) {
    auto b = box();
    click(tabX(0), TAB_Y);
    EXPECT_EQ(taken(), (Log{"event:uibox_click", "event:uibox_minimize"}));
    EXPECT_TRUE(b->isMinimized);
    EXPECT_DOUBLE_EQ(panelHeight(*b), 40);
    // Minimising gives up the selection, so the next press on a tab both restores the box and
    // selects that tab, as tab 3 does below.
    EXPECT_EQ(b->selectedIndex, -1);

    click(tabX(3), TAB_Y);
    EXPECT_EQ(taken(), (Log{"event:uibox_click", "event:uibox_minimize"}));
    EXPECT_FALSE(b->isMinimized);
    EXPECT_DOUBLE_EQ(panelHeight(*b), 300);
    EXPECT_EQ(b->selectedIndex, 3);

    // A slow click on the selected tab does not toggle.
    mouseDown();
    // The pointer still rests on tab 3, now selected. Holding the button for ten frames makes the
    // release too late to count as a quick click, so no minimize event follows.
    frames(10);
    mouseUp();
    EXPECT_FALSE(b->isMinimized);
    EXPECT_EQ(taken(), (Log{"event:uibox_click"}));
}

TEST_F(VorpaUIBoxTest, RestoringInCodeSelectsNoTab) {
    auto b = box();
    b->set_isMinimized(true);
    // Minimising cleared the selection and the setter has no pressed tab to choose, so the panel
    // comes back at full height with none selected.
    b->set_isMinimized(false);
    EXPECT_DOUBLE_EQ(panelHeight(*b), 300);
    EXPECT_EQ(b->selectedTab, nullptr);

    for (const bool value : {true, false}) {
        b->set_isMinimized(true);
        // Assigning canMinimize restores a minimised box whichever value is given, true included.
        b->set_canMinimize(value);
        EXPECT_FALSE(b->isMinimized);
        EXPECT_DOUBLE_EQ(panelHeight(*b), 300);
    }
    b->set_isMinimized(true);
    // A resize sets the panel height even while the box is minimised, and the flag stays set: the
    // panel is 200 high here, not 40.
    b->resize(300, 200);
    EXPECT_TRUE(b->isMinimized);
    EXPECT_DOUBLE_EQ(panelHeight(*b), 200);
}

TEST_F(VorpaUIBoxTest, DraggingTheTabRowMovesTheBox) {
    auto b = box();
    // The 60 by 40 path is walked in 12 steps, so the first is 60 / 12 = 5 across and 40 / 12, cut
    // to 3, down.
    drag(tabX(1), TAB_Y, tabX(1) + 60, TAB_Y + 40, 12);
    // The drag starts at the first move (5, 3 pixels), from where the box follows the pointer.
    EXPECT_DOUBLE_EQ(b->x, 100 + 55);
    EXPECT_DOUBLE_EQ(b->y, 100 + 40 - 3);
    EXPECT_DOUBLE_EQ(b->tabs->get(0).as<VorpaUITab>()->x, b->x);
    // Tab 1 was not selected, so its minimize event belongs to the press and precedes the drag.
    // For the selected tab the decision waits for the release, as the next test shows.
    EXPECT_EQ(log, (Log{"event:uibox_click", "event:uibox_minimize", "event:uibox_drag", "event:uibox_drop"}));
    EXPECT_FALSE(b->_draggingBox);
}

TEST_F(VorpaUIBoxTest, AQuickDragOfTheSelectedTabDropsThenToggles) {
    auto b = box();
    drag(tabX(0), TAB_Y, tabX(0) + 20, TAB_Y, 2);
    // Two steps are short enough for the release to count as a quick click as well, so the box is
    // dropped first and then minimised.
    EXPECT_EQ(log, (Log{"event:uibox_click", "event:uibox_drag", "event:uibox_drop", "event:uibox_minimize"}));
    EXPECT_TRUE(b->isMinimized);
}

TEST_F(VorpaUIBoxTest, SmallMovesOrAFixedBoxNeverDrag) {
    auto b = box();
    // Ten steps of one pixel each way start no drag although the pointer ends 10 pixels off. The
    // size of a single step decides, not the total distance.
    drag(tabX(1), TAB_Y, tabX(1) + 10, TAB_Y + 10, 10);
    EXPECT_DOUBLE_EQ(b->x, 100);
    b->canMove = false;
    drag(tabX(1), TAB_Y, tabX(1) + 60, TAB_Y + 60, 12);
    EXPECT_DOUBLE_EQ(b->x, 100);
    EXPECT_EQ(std::count(log.begin(), log.end(), "event:uibox_drag"), 0);
}

TEST_F(VorpaUIBoxTest, ClearingCanMoveEndsADrag) {
    auto b = box();
    mouseTo(tabX(1), TAB_Y);
    mouseDown();
    mouseTo(tabX(1) + 5, TAB_Y + 5);
    mouseTo(tabX(1) + 15, TAB_Y + 15);
    EXPECT_TRUE(b->_draggingBox);
    // Empties the log of the press and drag events, so that the drop is the only entry expected
    // afterwards.
    taken();
    b->canMove = false;
    // The button is still down here: the drop comes from the next frame noticing canMove, not from
    // a release.
    frame();
    EXPECT_EQ(taken(), (Log{"event:uibox_drop"}));
    EXPECT_FALSE(b->_draggingBox);
    mouseUp();
}

TEST_F(VorpaUIBoxTest, MinimizeOnFocusLostMinimisesOnAPressOutside) {
    auto b = box();
    b->minimizeOnFocusLost = true;
    // This point lies inside the panel (100 to 400 both ways) but below the tab row, so it neither
    // minimises the box nor reports a click.
    click(250, 300);
    EXPECT_FALSE(b->isMinimized);
    EXPECT_TRUE(log.empty());
    click(600, 600);
    EXPECT_TRUE(b->isMinimized);
    EXPECT_EQ(log, (Log{"event:uibox_minimize"}));
}

TEST_F(VorpaUIBoxTest, OnlyTheSelectedPageIsUpdatedAndDrawnUnderTheTabRow) {
    auto b = box();
    auto onA = rt::make<CountingSprite>();
    auto onB = rt::make<CountingSprite>();
    b->getTab("A")->menu->add(onA.get());
    b->getTab("B")->menu->add(onB.get());
    auto button = rt::make<VorpaUIButton>(10, 10, "Go", logs("page"));
    b->getTab("A")->menu->add(button.get());
    // The sprites were added after the frame that box() runs, so their counters start from zero
    // and equal these three frames.
    frames(3);
    EXPECT_EQ(onA->updates, 3);
    EXPECT_EQ(onA->draws, 3);
    EXPECT_EQ(onB->updates + onB->draws, 0);
    // Page members are placed from the lower edge of the tab row: 100 + 10 across, and 100 + 20 +
    // 10 down.
    EXPECT_DOUBLE_EQ(button->x, 110);
    EXPECT_DOUBLE_EQ(button->y, 130);

    click(130, 140);
    EXPECT_EQ(taken(), (Log{"page", "event:button_click"}));

    // No page is updated on the press of another tab.
    const int32_t before = onA->updates + onB->updates;
    mouseTo(tabX(1), TAB_Y);
    mouseDown();
    EXPECT_EQ(onA->updates + onB->updates, before + 1);  // the move frame only
    mouseUp();
    // The release frame is the first one in which the newly selected page is updated.
    EXPECT_EQ(onB->updates, 1);
}

TEST_F(VorpaUIBoxTest, AReceiverMayDestroyTheBox) {
    auto b = box();
    VorpaUIBox* raw = b.get();
    b = nullptr;
    log.clear();
    editor->log = nullptr;
    // Captures a plain pointer on purpose: the button sits inside the box and holds this function,
    // so a counted reference here would let the box keep itself alive.
    auto destroyOnClick = [this, raw](std::span<const rt::Value>) {
        editor->remove(raw, true);
        raw->destroy();
        return rt::Value();
    };
    auto button = rt::make<VorpaUIButton>(10, 10, "Close", rt::Value(rt::makeFunction("close", 0, destroyOnClick)));
    raw->getTab("A")->menu->add(button.get());
    frame();
    click(130, 140);
    // One more frame after the removal shows that the editor keeps running without the box.
    frame();
    EXPECT_EQ(editor->members->length(), 0);
}

}  // namespace
