/*
 * Opens the gameplay modifiers over the story menu, changes rows by key press, and checks the
 * settings map, the row texts and what survives a restart. The scroll type and scroll speed rows
 * are linked: switching the type changes how the speed is shown. The menu underneath stops
 * updating for as long as the page is open.
 */
#include "../states/MenuGame.h"
#include "options/GameplayChangersSubstate.h"

namespace {

class GameplayChangersSubstateTest : public MenuGame {};

TEST_F(GameplayChangersSubstateTest, ControlOnTheStoryMenuOpensTheModifiersWhichLinkScrollTypeAndSpeed) {
    week("first", R"(["Opening Act", "dad", [1, 2, 3]])");
    enter(rt::make<StoryMenuState>());
    StoryMenuState* menu = reach<StoryMenuState>();
    ASSERT_NE(menu, nullptr);
    // Starting from an empty map shows which defaults the page writes by itself: scroll type and
    // speed appear, while opponentplay stays absent.
    ClientPrefs::data->gameplaySettings = rt::make<rt::StringMap>();
    press(OrbKey::CONTROL);
    auto* modifiers = dynamic_cast<GameplayChangersSubstate*>(menu->subState.get());
    ASSERT_NE(modifiers, nullptr);
    EXPECT_FALSE(menu->persistentUpdate);
    const rt::StringMap& settings = *ClientPrefs::data->gameplaySettings;
    EXPECT_EQ(settings.get("scrolltype").toString(), "multiplicative");
    EXPECT_EQ(settings.get("scrollspeed").toFloat(), 1);
    EXPECT_FALSE(settings.exists("opponentplay"));
    for (int i = 0; i < 5; ++i) step();

    press(OrbKey::LEFT);
    EXPECT_EQ(settings.get("scrolltype").toString(), "constant");
    press(OrbKey::DOWN);
    // The presses carry the speed from 1 to 3, a value the multiplicative type also accepts, so
    // switching back keeps the number and changes only the text, from 3 to 3X.
    for (int i = 0; i < 40; ++i) press(OrbKey::RIGHT);
    EXPECT_DOUBLE_EQ(settings.get("scrollspeed").toFloat(), 3);
    EXPECT_EQ(modifiers->get_curOption()->_text.value_or(""), "3");
    press(OrbKey::UP);
    press(OrbKey::RIGHT);
    EXPECT_EQ(settings.get("scrolltype").toString(), "multiplicative");
    EXPECT_DOUBLE_EQ(settings.get("scrollspeed").toFloat(), 3);
    EXPECT_EQ(modifiers->getOptionByName("Scroll Speed")->_text.value_or(""), "3X");

    // Reset restores every row; back saves and closes, and the story menu updates again.
    press(OrbKey::R);
    EXPECT_DOUBLE_EQ(settings.get("scrollspeed").toFloat(), 1);
    // The highlight is still on the scroll type row, so two steps down pass scroll speed and land
    // on song speed.
    press(OrbKey::DOWN);
    press(OrbKey::DOWN);
    press(OrbKey::RIGHT);
    EXPECT_DOUBLE_EQ(settings.get("songspeed").toFloat(), 1.05);
    press(OrbKey::ESCAPE);
    step();
    EXPECT_FALSE(menu->subState);
    EXPECT_TRUE(menu->persistentUpdate);
    restartGame();
    EXPECT_DOUBLE_EQ(ClientPrefs::getGameplaySetting("songspeed").toFloat(), 1.05);
}

}  // namespace
