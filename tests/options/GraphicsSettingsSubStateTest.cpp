/*
 * Opens the graphics page over an empty state and checks the framerate default taken from the
 * display, and the settings that act as soon as their row changes. The preview character appears
 * with the smoothing row and hides again on the next one.
 */
#include "../states/MenuGame.h"
#include "options/GraphicsSettingsSubState.h"

namespace {

class GraphicsSettingsSubStateTest : public MenuGame {
protected:
    GraphicsSettingsSubState* open() {
        auto holder = enter(rt::make<MusicBeatState>());
        auto page = rt::make<GraphicsSettingsSubState>();
        holder->openSubState(page);
        step();
        for (int i = 0; i < 5; ++i) step();
        // The page lives on as the holder's substate, so this pointer is good only until the page
        // closes or another state is entered.
        return page.get();
    }
    static Option& framerateRow(GraphicsSettingsSubState& page) {
        // Found by position, so the framerate row has to stay the last one.
        return *page.optionsArray->get(page.optionsArray->length() - 1).as<Option>();
    }
};

TEST_F(GraphicsSettingsSubStateTest, TheFramerateDefaultFollowsTheDisplayWithinItsRange) {
    // 144 is kept, 50 and 0 are raised to 60, and 360 is cut to 240.
    for (const auto& [refresh, expected] : {std::pair{144, 144}, std::pair{50, 60}, std::pair{360, 240}, std::pair{0, 60}}) {
        // Must be set before open(), which builds the page and its default.
        ClientPrefs::displayRefreshRate = [refresh = refresh] { return refresh; };
        GraphicsSettingsSubState* page = open();
        EXPECT_EQ(framerateRow(*page).defaultValue.toInt(), expected) << refresh;
    }
}

TEST_F(GraphicsSettingsSubStateTest, SmoothingPreviewAndFramerateApplyAtOnce) {
    GraphicsSettingsSubState* page = open();
    EXPECT_FALSE(page->boyfriend->visible);
    press(OrbKey::DOWN);
    EXPECT_TRUE(page->boyfriend->visible);
    press(OrbKey::ENTER);
    EXPECT_FALSE(ClientPrefs::data->antialiasing);
    EXPECT_FALSE(page->bg->antialiasing);
    EXPECT_FALSE(page->boyfriend->antialiasing);
    press(OrbKey::DOWN);
    EXPECT_FALSE(page->boyfriend->visible);

    while (page->curOption->variable != "framerate") press(OrbKey::DOWN);
    // A known start makes one press give 61, which both engine rates must follow.
    ClientPrefs::data->framerate = 60;
    press(OrbKey::RIGHT);
    EXPECT_EQ(ClientPrefs::data->framerate, 61);
    EXPECT_EQ(OrbG::updateFramerate, 61);
    EXPECT_EQ(OrbG::drawFramerate, 61);
    EXPECT_EQ(page->curOption->_text.value_or(""), "61 FPS");
}

}  // namespace
