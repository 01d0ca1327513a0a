/*
 * Plays mouse and key events against the debugger's interaction window and checks what its tools
 * do to sprites in the current state. An event passes through the application's frame first, and
 * the afterFrame hook then updates the window, which lets the active tools act on it. Tools share
 * the window's selectedItems: the pointer fills it, and the mover, eraser and transform work on
 * what it holds. Key releases reach the tools one update late, so tests that press DELETE run an
 * extra frame before they look at the outcome.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "../../ErrorText.h"
#include "DebuggerGame.h"
#include "orb/input/mouse/OrbMouse.h"
#include "orb/system/debug/OrbDebugger.h"
#include "orb/system/debug/interaction/Interaction.h"
#include "orb/system/debug/interaction/tools/Eraser.h"
#include "orb/system/debug/interaction/tools/Mover.h"
#include "orb/system/debug/interaction/tools/Pointer.h"
#include "orb/system/debug/interaction/tools/Transform.h"
#include "runtime/ClassInfo.h"

namespace {

// The interaction window in a debugger root on the overlay layer, updated after every frame as
// a debugger host would, with the debugger shown.
class InteractionTest : public DebuggerGame {
protected:
    // The base goes first because it creates the overlay and registers it with the tooltips, and
    // the window needs both containers. The hook is set once the window exists, and the closing
    // frame gives the window one update with the debugger shown.
    void SetUp() override {
        DebuggerGame::SetUp();
        root = rt::make<OrbDebugger>();
        overlay->addChild(root);
        window = rt::make<Interaction>(overlay);
        root->addChild(window);
        afterFrame = [this] { window->update(); };
        OrbG::debugger->set_visible(true);
        frame();
    }
    // The hook is dropped before the window it uses, and the window is destroyed while the overlay
    // and the tooltip registry are still in place.
    void TearDown() override {
        afterFrame = nullptr;
        window->destroy();
        DebuggerGame::TearDown();
    }
    // Clicks the tool bar button of the tool.
    void choose(const Tool& tool) {
        // Aims 5 pixels inside the button's corner, adding the window's position to the button's
        // own. For the pointer tool that gives x = 2 + 10 + 5 = 17.
        click(int32_t(window->x + tool.button->x + 5), int32_t(window->y + tool.button->y + 5));
    }
    // Returns borrowed pointers in selection order, so the test must hold its sprites for as long
    // as it compares them.
    std::vector<OrbBasic*> selection() const {
        std::vector<OrbBasic*> out;
        for (const rt::Value& v : window->selectedItems->members->items)
            if (auto* b = v.as<OrbBasic>()) out.push_back(b);
        return out;
    }
    Tool& tool(int32_t i) const { return *window->_tools->get(i).as<Tool>(); }

    rt::Ref<OrbDebugger> root;
    rt::Ref<Interaction> window;
};

TEST_F(InteractionTest, BuildsItsToolBar) {
    // Fatal on a mismatch, because the lines below dereference slots 0 to 3.
    ASSERT_EQ(window->_tools->length(), 4);
    EXPECT_NE(dynamic_cast<Pointer*>(&tool(0)), nullptr);
    EXPECT_NE(dynamic_cast<Mover*>(&tool(1)), nullptr);
    EXPECT_NE(dynamic_cast<Eraser*>(&tool(2)), nullptr);
    EXPECT_NE(dynamic_cast<Transform*>(&tool(3)), nullptr);
    // The eraser works by key alone and takes no place in the bar, so the transform tool's button
    // follows directly after the mover's.
    EXPECT_FALSE(tool(2).button);
    EXPECT_EQ(tool(0).button->x, 10);
    EXPECT_EQ(tool(1).button->x, 35);
    EXPECT_EQ(tool(3).button->y, 40);
    EXPECT_EQ(window->_width, 60);
    EXPECT_EQ(window->_height, 60);
    EXPECT_EQ(window->x, 2);
    EXPECT_EQ(window->y, 100);
    EXPECT_EQ(window->getTool(rt::Value(Mover::staticClass())).get(), &tool(1));

    window->removeTool(rt::Ref<Tool>(&tool(1)));
    // Indices shift with the removal as well: slot 2 held the eraser before and now holds the
    // transform tool.
    EXPECT_EQ(tool(2).button->x, 35);  // the transform tool moved up one slot
    EXPECT_EQ(tool(2).button->y, 20);
    EXPECT_EQ(window->_height, 35);
}

TEST_F(InteractionTest, PointerSelectsByClickAndByBox) {
    auto a = sprite(100, 50, 20, 20), b = sprite(150, 50, 20, 20), c = sprite(200, 150, 10, 10);
    choose(tool(0));
    ASSERT_EQ(window->activeTool.get(), &tool(0));
    EXPECT_FALSE(OrbG::mouse->enabled);  // the game's objects get no clicks meanwhile

    click(110, 60);
    EXPECT_EQ(selection(), std::vector<OrbBasic*>{a.get()});
    click(300, 10);
    EXPECT_TRUE(selection().empty());

    // The box spans x 90 to 175 and y 40 to 75, which covers a and b but not c at (200, 150).
    // Dragging backwards checks that the corners are put in order.
    drag(175, 75, 90, 40);  // from lower right to upper left
    auto picked = selection();
    EXPECT_EQ(picked.size(), 2u);
    EXPECT_NE(std::find(picked.begin(), picked.end(), b.get()), picked.end());

    // The pointer's world position is the cursor's centre, half the 11-pixel cursor further on.
    sdlKey(true, SDLK_LSHIFT);
    // The centre lands on (205.5, 155.5), inside the 10-pixel sprite c. With SHIFT held the click
    // adds to the two already selected instead of replacing them.
    click(200, 150);
    EXPECT_EQ(selection().size(), 3u);
    click(200, 150);  // SHIFT-click on a selected object removes it
    EXPECT_EQ(selection().size(), 2u);
    sdlKey(false, SDLK_LSHIFT);

    // The pointer's own button again: no tool, the system cursor back.
    choose(tool(0));
    EXPECT_FALSE(window->activeTool);
    EXPECT_TRUE(OrbG::mouse->enabled);
}

TEST_F(InteractionTest, MoverDragsWithControlAndEraserKills) {
    auto a = sprite(100, 50, 20, 20), b = sprite(150, 50, 20, 20);
    choose(tool(0));
    drag(95, 45, 175, 75);
    ASSERT_EQ(selection().size(), 2u);

    sdlKey(true, SDLK_LCTRL);
    // The drag covers 20 by 10 pixels, and both selected sprites move by that amount: a goes from
    // (100, 50) to (120, 60).
    drag(110, 60, 130, 70);
    sdlKey(false, SDLK_LCTRL);
    EXPECT_EQ(a->x, 120);
    EXPECT_EQ(a->y, 60);
    EXPECT_EQ(b->x, 170);
    EXPECT_EQ(selection().size(), 2u);  // the press did not also select anew

    tap(SDLK_DELETE);
    EXPECT_TRUE(a->exists);  // reported the update after the release
    frame();
    EXPECT_FALSE(a->exists);
    EXPECT_FALSE(b->exists);
    EXPECT_TRUE(selection().empty());
    // Without SHIFT the objects are only killed and remain members of the state.
    EXPECT_TRUE(OrbG::get_state()->members->items.size() >= 2);

    // SHIFT+DELETE also takes the object out of its groups.
    a->revive();
    // The deletion emptied the selection, so the revived sprite has to be put back by hand.
    window->selectedItems->add(a.get());
    sdlKey(true, SDLK_LSHIFT);
    tap(SDLK_DELETE);
    // SHIFT stays down through this frame, because the deletion is carried out here and not during
    // the tap.
    frame();
    sdlKey(false, SDLK_LSHIFT);
    const auto& members = OrbG::get_state()->members->items;
    EXPECT_EQ(std::find_if(members.begin(), members.end(), [&](const rt::Value& v) { return v.as<OrbBasic>() == a.get(); }),
              members.end());
}

TEST_F(InteractionTest, TransformScalesByItsMarkers) {
    auto target = sprite(100, 100, 20, 10);
    choose(tool(0));
    click(105, 100);
    choose(tool(3));
    auto& transform = dynamic_cast<Transform&>(tool(3));
    ASSERT_EQ(transform._target.get(), target.get());
    EXPECT_FALSE(window->shouldDrawItemsSelection);
    frame();
    // The bottom-right marker sits 5 pixels outside the hitbox's corner.
    const auto* corner = transform._markers->get(2).as<OrbBasePoint>();
    // The corner comes from position, size and margin: 100 + 20 + 5 = 125 across and 100 + 10 + 5
    // = 115 down.
    EXPECT_EQ(corner->x, 125);
    EXPECT_EQ(corner->y, 115);

    // The movement is +25 by -5 pixels, and the expected scales amount to a tenth per pixel: 1 +
    // 2.5 = 3.5 and 1 - 0.5 = 0.5. The width then is 20 × 3.5 = 70.
    drag(120, 110, 145, 105);  // on the marker, half the cursor further on
    EXPECT_DOUBLE_EQ(target->scale->x, 3.5);
    EXPECT_DOUBLE_EQ(target->scale->y, 0.5);
    EXPECT_DOUBLE_EQ(target->width, 70);
    // With the button released no marker is held, which -1 stands for.
    EXPECT_EQ(transform._actionMarker, -1);
    EXPECT_FALSE(transform._tooltip->visible);
    EXPECT_EQ(Transform::formatFloat(90), "90");
    EXPECT_EQ(Transform::formatFloat(90 * M_PI / 180), "1.571");
    OrbG::debugger->precision = 1;
    EXPECT_EQ(Transform::formatFloat(-1.46), "-1.5");
    OrbG::debugger->precision = 3;
}

TEST_F(InteractionTest, HiddenDebuggerStopsEveryTool) {
    auto a = sprite(100, 50, 20, 20);
    choose(tool(0));
    OrbG::debugger->set_visible(false);
    // The frames run by the click still call update, so an unchanged turn shows that a hidden
    // debugger makes it return before it counts.
    const int32_t turn = window->_turn;
    click(110, 60);
    EXPECT_TRUE(selection().empty());
    EXPECT_EQ(window->_turn, turn);
    // Clicks no longer select, so the sprite is added directly to show that DELETE is ignored too.
    window->selectedItems->add(a.get());
    tap(SDLK_DELETE);
    frame();
    EXPECT_TRUE(a->exists);
}

TEST_F(InteractionTest, KeysAreReportedTheTurnAfterTheirRelease) {
    // Without the hook the frames behind the key events do not advance the window, and the test
    // steps its turns itself.
    afterFrame = nullptr;
    sdlKey(true, SDLK_a);
    // Letters are looked up by the code of their capital, so the a key answers to 65.
    EXPECT_TRUE(window->keyPressed(65));
    sdlKey(false, SDLK_a);
    EXPECT_FALSE(window->keyJustPressed(65));
    window->update();
    EXPECT_TRUE(window->keyJustPressed(65));
    window->update();
    EXPECT_FALSE(window->keyJustPressed(65));
    EXPECT_FALSE(window->keyJustPressed(66));  // never released
}

TEST_F(InteractionTest, NeedsBothContainers) {
    EXPECT_EQ(errorOf([] { rt::make<Interaction>(nullptr); }), rt::kNullObjectReference);
    // Takes away the second container alone while the overlay stays valid; it is registered again
    // below for the teardown.
    Tooltip::_container = nullptr;
    EXPECT_EQ(errorOf([this] { rt::make<Interaction>(overlay); }), rt::kNullObjectReference);
    Tooltip::init(overlay);
}

}  // namespace
