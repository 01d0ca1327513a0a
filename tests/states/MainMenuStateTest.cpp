/*
 * Drives the main menu with keys, pointer moves and clicks, and checks the highlighted index and
 * the screen that follows. Each test enters the menu and waits until its fade-in has closed before
 * sending input. Choosing an item or going back sets transitioning, and further steps carry the
 * fade through to the next state.
 */
#include "MenuGame.h"
#include "backend/CustomFadeTransition.h"
#include "states/MainMenuState.h"

namespace {

class MainMenuStateTest : public MenuGame {};

TEST_F(MainMenuStateTest, KeysWrapTheHighlightAndBackReturnsToTheTitle) {
    auto menu = enter(rt::make<MainMenuState>());
    ASSERT_EQ(reach<MainMenuState>(), menu.get());
    // Parks the pointer off the items, so that hovering cannot move the highlight while the keys
    // are tested.
    pointAt(1270, 10);
    EXPECT_EQ(menu->curSelected, 0);
    // Up from index 0 wraps to 3, the last item, and down from 3 wraps back to 0.
    press(OrbKey::UP);
    EXPECT_EQ(menu->curSelected, 3);
    press(OrbKey::DOWN);
    EXPECT_EQ(menu->curSelected, 0);
    menu->menuItems->forEachMember([&](OrbSprite* item) {
        EXPECT_DOUBLE_EQ(item->alpha, item->ID == 0 ? 1 : 0.6) << item->ID;
        EXPECT_DOUBLE_EQ(item->scale->x, item->ID == 0 ? 0.82 : 0.75) << item->ID;
    });
    press(OrbKey::ESCAPE);
    EXPECT_TRUE(menu->transitioning);
    // The switch runs the fade-out of half a second first.
    auto* fade = dynamic_cast<CustomFadeTransition*>(menu->subState ? menu->subState.get() : menu->_requestedSubState.get());
    ASSERT_NE(fade, nullptr);
    EXPECT_FALSE(fade->isTransIn);
    EXPECT_DOUBLE_EQ(fade->duration, 0.5);
    EXPECT_NE(reach<TitleState>(), nullptr);
}

TEST_F(MainMenuStateTest, AcceptOnTheFirstItemOpensSongSelectionAfterTheCameraFade) {
    auto menu = enter(rt::make<MainMenuState>());
    ASSERT_EQ(reach<MainMenuState>(), menu.get());
    press(OrbKey::ENTER);
    EXPECT_TRUE(menu->transitioning);
    // A key pressed after the choice must not move the highlight while the switch is under way.
    press(OrbKey::DOWN);
    EXPECT_EQ(menu->curSelected, 0);
    // The new screen opens under the fade-in of the same length, and reads input once it closed.
    ASSERT_TRUE(stepUntil([&] { return current<FreeplayState>() != nullptr; }));
    // Read before calling reach, which returns only once this substate has closed.
    auto* fadeIn = dynamic_cast<CustomFadeTransition*>(game->_state->subState.get());
    ASSERT_NE(fadeIn, nullptr);
    EXPECT_TRUE(fadeIn->isTransIn);
    EXPECT_DOUBLE_EQ(fadeIn->duration, 0.5);
    auto* freeplay = reach<FreeplayState>(40);
    ASSERT_NE(freeplay, nullptr);
}

TEST_F(MainMenuStateTest, PointingHighlightsAndClickingChooses) {
    for (const char* item : {"Menu_Freeplay", "Menu_Settings", "Menu_Credits", "Menu_Gallery"})
        picture(std::string("Hollowtinkers_Menu/New/") + item, 0xFF20A040, 120);
    auto menu = enter(rt::make<MainMenuState>());
    ASSERT_EQ(reach<MainMenuState>(), menu.get());
    pointAt(100, 330 + 20);
    step();
    EXPECT_EQ(menu->curSelected, 1);
    // Leaving the items keeps the last highlight, here 1, and chooses nothing.
    pointAt(1200, 20);
    step();
    EXPECT_EQ(menu->curSelected, 1);
    EXPECT_FALSE(menu->transitioning);
    // clickAt moves the pointer and steps before pressing, so this one call both highlights item 0
    // and chooses it.
    clickAt(100, 220 + 20);
    EXPECT_EQ(menu->curSelected, 0);
    EXPECT_TRUE(menu->transitioning);
    EXPECT_NE(reach<FreeplayState>(), nullptr);
}

}  // namespace
