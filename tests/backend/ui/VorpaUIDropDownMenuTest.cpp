/*
 * Opens, filters, scrolls and refills a drop-down menu inside a running state, and checks the
 * items shown, the selection and who is told about it. Selections made by the user arrive in the
 * fixture's selected list as "index:label", while the state records event ids in state->ids;
 * changes made in code must leave the selected list empty. Click points are computed from the
 * widget's own parts, so they follow its layout. Items are kept and hidden rather than removed,
 * which is why the tests look at visibility instead of counting members.
 */
#include "backend/ui/VorpaUIDropDownMenu.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "EventLog.h"
#include "backend/ui/VorpaUIButton.h"
#include "backend/ui/VorpaUICheckBox.h"
#include "backend/ui/VorpaUINumericStepper.h"
#include "runtime/ClassInfo.h"
#include "orb/animation/OrbAnimationController.h"
#include "runtime/Function.h"

namespace {

using Menu = rt::Ref<VorpaUIDropDownMenu>;

rt::Ref<rt::Array> labels(std::initializer_list<const char*> names) {
    auto array = rt::make<rt::Array>();
    for (const char* name : names) array->push(rt::Value(name));
    return array;
}

class VorpaUIDropDownMenuTest : public WidgetInStateTest {
protected:
    Menu addMenu(std::initializer_list<const char*> names, double width = 100) {
        // Joins both arguments into one string, so picking the second entry is recorded as
        // "1:beta" and a wrong index or label shows up in a single comparison.
        const rt::Value onSelect(rt::makeFunction("onSelect", 2, [this](std::span<const rt::Value> a) {
            selected.push_back(std::to_string(a[0].toInt()) + ":" + a[1].toString());
            return rt::Value();
        }));
        auto menu = rt::make<VorpaUIDropDownMenu>(100, 100, labels(names), onSelect, width);
        state->add(menu.get());
        return menu;
    }
    void clickText(const Menu& menu) { click(int32_t(menu->behindText->x + 5), int32_t(menu->behindText->y + 5)); }
    void clickButton(const Menu& menu) { click(int32_t(menu->button->x + 10), int32_t(menu->button->y + 10)); }
    // The labels of the items shown, top to bottom.
    static std::vector<std::string> shown(const Menu& menu) {
        std::vector<std::string> out;
        for (const rt::Value& entry : menu->_items->items) {
            auto* item = entry.as<VorpaUIDropDownItem>();
            // Hidden items stay in the group for later use, so they are passed over here. An item
            // without a label appears as "null" instead of being lost.
            if (item->visible) out.push_back(item->label.value_or("null"));
        }
        return out;
    }

    std::vector<std::string> selected;
};

using Labels = std::vector<std::string>;

TEST_F(VorpaUIDropDownMenuTest, ClickOpensAndAnItemSelects) {
    Menu menu = addMenu({"alpha", "beta", "gamma"});
    EXPECT_EQ(menu->selectedIndex, 0);
    EXPECT_EQ(menu->text, "alpha");
    EXPECT_TRUE(shown(menu).empty());
    EXPECT_EQ(menu->bg->get_height(), 20);

    clickText(menu);
    EXPECT_EQ(shown(menu), (Labels{"alpha", "beta", "gamma"}));
    auto* beta = menu->_items->get(1).as<VorpaUIDropDownItem>();
    // Items are stacked from one pixel below the text field, so the second one sits a full item
    // height further down.
    EXPECT_EQ(beta->y, menu->behindText->y + menu->behindText->get_height() + 1 + beta->get_height());
    // The item under the mouse takes the hover look.
    mouseTo(int32_t(beta->x + 20), int32_t(beta->y + 3));
    EXPECT_EQ(beta->bg->color & 0xFFFFFF, 0x0066FFu);
    EXPECT_EQ(beta->text->color & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(menu->_items->get(0).as<VorpaUIDropDownItem>()->bg->color & 0xFFFFFF, 0xFFFFFFu);
    // Choosing an item closes the list, reports to the owner and the state once each, and gives up
    // the keyboard focus.
    click(int32_t(beta->x + 20), int32_t(beta->y + 3));
    EXPECT_EQ(menu->selectedIndex, 1);
    EXPECT_EQ(menu->selectedLabel, "beta");
    EXPECT_EQ(menu->text, "beta");
    EXPECT_TRUE(shown(menu).empty());
    EXPECT_EQ(selected, (Labels{"1:beta"}));
    EXPECT_EQ(state->ids, (Labels{VorpaUIDropDownMenu::CLICK_EVENT}));
    EXPECT_EQ(VorpaUIInputText::focusOn, nullptr);

    // Without broadcasting the owner still hears of the click.
    menu->broadcastDropDownEvent = false;
    clickText(menu);
    auto* gamma = menu->_items->get(2).as<VorpaUIDropDownItem>();
    click(int32_t(gamma->x + 20), int32_t(gamma->y + 3));
    EXPECT_EQ(selected, (Labels{"1:beta", "2:gamma"}));
    // The owner's list has grown but the count of events is still the one from the first
    // selection.
    EXPECT_EQ(state->ids.size(), 1u);
}

// A press on an item of the open list is the list's alone: a widget the list covers, updated
// before or after the drop-down, does not take it too.
TEST_F(VorpaUIDropDownMenuTest, APressOnTheOpenListReachesNoWidgetItCovers) {
    struct Covered {
        const char* name;
        // Made with its pressed part at the point; then whether a press changed it.
        std::function<rt::Ref<OrbBasic>(double x, double y)> make;
        std::function<bool(OrbBasic&)> changed;
    };
    // The button's callback and its check share this counter by reference, so it has to be set
    // back to zero before each round.
    int32_t pressed = 0;
    const Covered widgets[] = {
        {"check box", [](double x, double y) { return rt::Ref<OrbBasic>(rt::make<VorpaUICheckBox>(x - 5, y - 5, "box")); },
         [](OrbBasic& w) { return static_cast<VorpaUICheckBox&>(w).checked; }},
        {"button",
         [&](double x, double y) {
             return rt::Ref<OrbBasic>(rt::make<VorpaUIButton>(x - 20, y - 5, "button", rt::Value(rt::makeFunction("pressed", 0, [&](auto) {
                                                                   ++pressed;
                                                                   return rt::Value();
                                                               }))));
         },
         [&](OrbBasic&) { return pressed > 0; }},
        {"stepper",
         [](double x, double y) {
             auto stepper = rt::make<VorpaUINumericStepper>(x, y, 1, 5);
             // Shifts the stepper so that its plus button begins 4 pixels left of the point. If
             // that button sits 40 pixels into the stepper, the stepper goes to x - 44 and the
             // button to x - 4.
             stepper->set_x(x - stepper->buttonPlus->x + stepper->x - 4);
             stepper->set_y(y - 4);
             return rt::Ref<OrbBasic>(stepper);
         },
         [](OrbBasic& w) { return static_cast<VorpaUINumericStepper&>(w).value != 5; }},
    };
    for (const Covered& covered : widgets) {
        // Members are updated in the order they were added, so the widget is tried both ahead of
        // the menu and behind it.
        for (const bool before : {true, false}) {
            SCOPED_TRACE(std::string(covered.name) + (before ? ", updated first" : ", updated last"));
            pressed = 0;
            selected.clear();
            const auto under = [](const Menu& m) { return m->_items->get(1).as<VorpaUIDropDownItem>(); };
            // The covered widget must be built at the place of the second item, which is only
            // known once a list is open. A throwaway menu supplies the point and is closed and
            // removed before the real round.
            Menu probe = addMenu({"alpha", "beta"});
            clickText(probe);
            const double x = under(probe)->x + 20, y = under(probe)->y + 3;
            click(4, 4);
            state->remove(probe.get());
            probe->destroy();

            const rt::Ref<OrbBasic> widget = covered.make(x, y);
            if (before) state->add(widget.get());
            Menu menu = addMenu({"alpha", "beta"});
            if (!before) state->add(widget.get());
            frame();
            clickText(menu);
            // If the list were not open, the click would never meet the item and the round would
            // say nothing about covering, so it stops here.
            ASSERT_TRUE(under(menu)->visible);
            click(int32_t(x), int32_t(y));
            EXPECT_EQ(selected, (Labels{"1:beta"}));
            EXPECT_FALSE(covered.changed(*widget));
            // Both are taken out of the state before being destroyed, which leaves nothing in the
            // way of the next round.
            state->remove(widget.get());
            state->remove(menu.get());
            widget->destroy();
            menu->destroy();
        }
    }
}

TEST_F(VorpaUIDropDownMenuTest, ButtonTogglesTheList) {
    Menu menu = addMenu({"alpha", "beta"});
    mouseTo(int32_t(menu->button->x + 10), int32_t(menu->button->y + 10));
    mouseDown();
    EXPECT_EQ(menu->button->animation->get_name(), "pressed");
    // The list opens on the press, while the button is still held and shows its pressed picture;
    // the release only changes the picture back.
    EXPECT_EQ(shown(menu).size(), 2u);
    mouseUp();
    EXPECT_EQ(menu->button->animation->get_name(), "normal");
    clickButton(menu);
    EXPECT_TRUE(shown(menu).empty());
    EXPECT_EQ(VorpaUIInputText::focusOn, nullptr);
}

TEST_F(VorpaUIDropDownMenuTest, TypingFiltersByPrefix) {
    Menu menu = addMenu({"stage", "street", "spooky", "tank"});
    clickText(menu);
    // Selects the whole label first, so the typed "st" replaces "stage" instead of being added to
    // it.
    keys("<C-a>st");
    EXPECT_EQ(shown(menu), (Labels{"stage", "street"}));
    keys("r");
    EXPECT_EQ(shown(menu), (Labels{"street"}));
    keys("x");
    EXPECT_TRUE(shown(menu).empty());
    // A filter that matches nothing is an empty array, not null; null means that no filter is
    // active, as after closing below.
    ASSERT_TRUE(menu->_curFilter);
    EXPECT_EQ(menu->_curFilter->length(), 0);
    // With no items the frame is the closed height of 20 plus the one-pixel gap.
    EXPECT_EQ(menu->bg->get_height(), 21);
    // Enter closes the list and puts the selected label back.
    keys("<enter>");
    EXPECT_EQ(menu->text, "stage");
    EXPECT_EQ(menu->_curFilter, nullptr);
    EXPECT_TRUE(selected.empty());
}

TEST_F(VorpaUIDropDownMenuTest, WheelAndKeysScrollWithinTheShownOptions) {
    Menu menu = addMenu({"a", "b", "c", "d"});
    clickText(menu);
    wheel(-1);
    EXPECT_EQ(menu->curScroll, 1);
    EXPECT_EQ(shown(menu), (Labels{"b", "c", "d"}));
    // Three steps from position 1 would reach 4, but the scroll stops at 3, the index of the last
    // option.
    keys("<down><down><down>");
    // Past the end the last option stays shown alone.
    EXPECT_EQ(shown(menu), (Labels{"d"}));
    EXPECT_EQ(menu->curScroll, 3);
    keys("<up>");
    EXPECT_EQ(menu->curScroll, 2);
    // Turning the wheel five notches up from position 2 stops at 0, and the first item is back at
    // the top of the list.
    wheel(5);
    EXPECT_EQ(menu->curScroll, 0);
    auto* first = menu->_items->get(0).as<VorpaUIDropDownItem>();
    EXPECT_EQ(first->y, menu->behindText->y + menu->behindText->get_height() + 1);
}

TEST_F(VorpaUIDropDownMenuTest, NewListsKeepTheSelectionAndReuseItems) {
    Menu menu = addMenu({"a", "b", "c"});
    menu->set_selectedLabel("b");
    const int32_t members = menu->get_length();
    // The selection follows its label into the new list. The surplus third item is hidden, not
    // removed, so the number of members stays the same.
    menu->set_list(labels({"c", "b"}));
    EXPECT_EQ(menu->selectedIndex, 1);
    EXPECT_EQ(menu->text, "b");
    EXPECT_EQ(menu->get_length(), members);
    // No entry is called "b" any more, so index, label and text are all cleared.
    menu->set_list(labels({"x"}));
    EXPECT_EQ(menu->selectedIndex, -1);
    EXPECT_EQ(menu->selectedLabel, std::nullopt);
    EXPECT_EQ(menu->text, "");
    menu->set_list(labels({"x", "y", "z", "w"}));
    // Four entries need one item more than the three already made, hence a single new member.
    EXPECT_EQ(menu->get_length(), members + 1);
    EXPECT_TRUE(selected.empty());

    // A list set while open closes it; the menu keeps the keyboard and the keys reopen it.
    clickText(menu);
    menu->set_list(labels({"p", "q"}));
    EXPECT_TRUE(shown(menu).empty());
    EXPECT_EQ(VorpaUIInputText::focusOn, menu);
    keys("<up>");
    EXPECT_EQ(shown(menu), (Labels{"p", "q"}));
    clickText(menu);
    auto* q = menu->_items->get(1).as<VorpaUIDropDownItem>();
    EXPECT_EQ(q->label, "q");

    // An index past the end clears the selection instead of being clamped to the last entry, and
    // so does a negative one.
    menu->set_selectedIndex(7);
    EXPECT_EQ(menu->selectedIndex, -1);
    menu->set_selectedIndex(-2);
    EXPECT_EQ(menu->text, "");
}

TEST_F(VorpaUIDropDownMenuTest, EmptyListOpensToAnEmptyFrame) {
    Menu menu = addMenu({}, 60);
    EXPECT_EQ(menu->selectedIndex, -1);
    EXPECT_EQ(menu->selectedLabel, std::nullopt);
    // The requested width of 60 still yields a text field 100 wide.
    EXPECT_EQ(menu->fieldWidth, 100);
    clickText(menu);
    EXPECT_EQ(menu->bg->get_height(), 21);
    // A huge scroll position and, below, an index without an item must both be tolerated when
    // there is nothing to show.
    EXPECT_NO_THROW(menu->showDropDown(true, 1 << 30, nullptr));
    EXPECT_NO_THROW(menu->clickedOn(99, std::nullopt));
}

TEST_F(VorpaUIDropDownMenuTest, ScriptsBuildAndSetItByName) {
    for (const char* name : {"backend.ui.VorpaUIDropDownMenu", "backend.ui.VorpaUIDropDownItem"})
        EXPECT_NE(rt::ClassInfo::byName(name), nullptr) << name;
    const rt::ClassInfo* info = rt::ClassInfo::byName("backend.ui.VorpaUIDropDownMenu");
    EXPECT_NE(info->findStatic(rt::Name("CLICK_EVENT")), nullptr);
    // Gives only the position and the list, so the callback and width have to fall back to their
    // defaults.
    const rt::Value made = info->construct(std::array<rt::Value, 3>{rt::Value(0), rt::Value(0), rt::Value(labels({"a", "b"}))});
    auto* menu = made.as<VorpaUIDropDownMenu>();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->text, "a");
    rt::setProperty(made, rt::Name("selectedLabel"), rt::Value("b"));
    EXPECT_EQ(menu->selectedIndex, 1);
    // Assigning null leaves an empty list rather than a null one, so reading its length afterwards
    // still works.
    EXPECT_NO_THROW(rt::setProperty(made, rt::Name("list"), rt::Value()));
    EXPECT_EQ(menu->list->length(), 0);
    EXPECT_NO_THROW(rt::callMethod(made, rt::Name("showDropDown"), {}));
    // A null option is not dropped: it takes up an entry, and the length becomes 1.
    EXPECT_NO_THROW(rt::callMethod(made, rt::Name("addOption"), std::array<rt::Value, 1>{rt::Value()}));
    EXPECT_EQ(menu->list->length(), 1);
    // This menu was never added to a state, so the test destroys it itself.
    menu->destroy();
}

}  // namespace
