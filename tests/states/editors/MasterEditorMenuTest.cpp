/*
 * Opens the editors' hub and drives it with key events: left and right choose the mod folder, up
 * and down the editor, Return opens it and Escape goes back. The fixture adds a single helper to
 * EditorGame, and the tests read the hub's fields next to the shared Mods::currentModDirectory,
 * which must follow the choice. Mod folders and a starting value of that directory are set up
 * before the hub opens, because the list and the first choice are checked as they stand on entry.
 * A parameterised test then walks the table of editors, its parameter being both the table row and
 * the number of Down presses.
 */
#include "states/editors/MasterEditorMenu.h"

#include <gtest/gtest.h>

#include <functional>
#include <typeinfo>

#include "EditorGame.h"
#include "orb/sound/OrbSound.h"
#include "orb/system/frontEnds/SoundFrontEnd.h"
#include "states/LoadingState.h"
#include "states/MainMenuState.h"
#include "states/editors/character/CharacterEditorState.h"
#include "states/editors/chart/ChartingState.h"
#include "states/editors/dialogue/DialogueCharacterEditorState.h"
#include "states/editors/dialogue/DialogueEditorState.h"
#include "states/editors/menucharacter/MenuCharacterEditorState.h"
#include "states/editors/notesplash/NoteSplashEditorState.h"
#include "states/editors/stage/StageEditorState.h"
#include "states/editors/week/WeekEditorState.h"

namespace {

class MasterEditorMenuTest : public EditorGame {
protected:
    // Null when the hub is not current, with its fade-in closed, within the 600 frames that
    // reach() allows; callers assert on it before use.
    MasterEditorMenu* openHub() { return open(rt::make<MasterEditorMenu>()); }
};

TEST_F(MasterEditorMenuTest, ListsEveryModFolderAfterTheNoneEntryAndShowsTheChoiceInCapitals) {
    for (const char* folder : {"alpha", "Beta"}) write(std::string("mods/") + folder + "/pack.json", "{}");
    Mods::currentModDirectory = "Beta";
    MasterEditorMenu* hub = openHub();
    ASSERT_NE(hub, nullptr);

    std::vector<std::string> expected{"null"};
    // The order comes from the game's own folder list, so the test fixes only that "null" stands
    // first. The size check below keeps two equally short lists from passing.
    for (const std::string& folder : Mods::getModDirectories()) expected.push_back(folder);
    std::vector<std::string> listed;
    for (const rt::Value& entry : hub->directories->items) listed.push_back(entry.toString());
    EXPECT_EQ(listed, expected);
    ASSERT_EQ(listed.size(), 3u);

    // The current folder is chosen on entry.
    EXPECT_EQ(hub->directories->get(hub->curDirectory).toString(), "Beta");
    EXPECT_EQ(hub->directoryTxt->text, "< LOADED MOD DIRECTORY: BETA >");
    EXPECT_EQ(Mods::currentModDirectory, "Beta");

    // Right past the last folder comes back to none; left from none goes to the last.
    while (hub->curDirectory != 0) tap(SDLK_RIGHT);
    EXPECT_EQ(hub->directoryTxt->text, "< NO MOD DIRECTORY LOADED >");
    EXPECT_EQ(Mods::currentModDirectory, "");
    tap(SDLK_LEFT);
    // Three entries, so one step left of index 0 wraps to 2.
    EXPECT_EQ(hub->curDirectory, 2);
    EXPECT_EQ(Mods::currentModDirectory, expected[2]);
}

TEST_F(MasterEditorMenuTest, WithoutModFoldersOnlyNoneIsListedAndAnUnknownCurrentFolderIsCleared) {
    Mods::currentModDirectory = "gone";
    MasterEditorMenu* hub = openHub();
    ASSERT_NE(hub, nullptr);
    EXPECT_EQ(hub->directories->length(), 1);
    EXPECT_EQ(Mods::currentModDirectory, "");
    // With a single entry both directions wrap from 0 to 0, and the empty directory must survive
    // it.
    for (const SDL_Keycode key : {SDLK_LEFT, SDLK_RIGHT}) {
        tap(key);
        EXPECT_EQ(hub->curDirectory, 0);
        EXPECT_EQ(hub->directoryTxt->text, "< NO MOD DIRECTORY LOADED >");
    }
}

TEST_F(MasterEditorMenuTest, SelectionWrapsAtBothEnds) {
    MasterEditorMenu* hub = openHub();
    ASSERT_NE(hub, nullptr);
    tap(SDLK_UP);
    EXPECT_EQ(hub->options->get(hub->curSelected).toString(), "Note Splash Editor");
    tap(SDLK_DOWN);
    EXPECT_EQ(hub->options->get(hub->curSelected).toString(), "Chart Editor");
    frames(30);
    EXPECT_EQ(hub->grpTexts->members->get(0).as<Alphabet>()->alpha, 1);
    EXPECT_EQ(hub->grpTexts->members->get(1).as<Alphabet>()->alpha, 0.6);
}

TEST_F(MasterEditorMenuTest, BackReturnsToTheMainMenu) {
    ASSERT_NE(openHub(), nullptr);
    tap(SDLK_ESCAPE);
    EXPECT_NE(reach<MainMenuState>(), nullptr);
}

struct Entry {
    const char* name;
    bool throughLoadingScreen;
    std::function<bool(OrbState*)> isEditor;
};

// The returned test holds for S and classes derived from it, and is false for a null state.
template <class S>
std::function<bool(OrbState*)> is() {
    return [](OrbState* state) { return dynamic_cast<S*>(state) != nullptr; };
}

class MasterEditorMenuEntryTest : public MasterEditorMenuTest, public ::testing::WithParamInterface<int32_t> {};

// Each entry opens its editor (the slow ones through the loading screen), in the mod folder
// chosen on the hub, with the music muted on the way.
TEST_P(MasterEditorMenuEntryTest, OpensItsEditorInTheChosenModFolder) {
    // The rows must keep the hub's order, since row i is reached by i presses of Down; the name
    // check before Return catches a mismatch.
    static const Entry entries[] = {
        {"Chart Editor", true, is<ChartingState>()},
        {"Character Editor", true, is<CharacterEditorState>()},
        {"Stage Editor", true, is<StageEditorState>()},
        {"Week Editor", false, is<WeekEditorState>()},
        {"Menu Character Editor", false, is<MenuCharacterEditorState>()},
        {"Dialogue Editor", true, is<DialogueEditorState>()},
        {"Dialogue Portrait Editor", true, is<DialogueCharacterEditorState>()},
        {"Note Splash Editor", false, is<NoteSplashEditorState>()},
    };
    const Entry& entry = entries[GetParam()];
    write("mods/mymod/pack.json", "{}");
    OrbG::sound->playMusic(rt::Value(Paths::music("menuTheme")));

    MasterEditorMenu* hub = openHub();
    ASSERT_NE(hub, nullptr);
    tap(SDLK_RIGHT);
    ASSERT_EQ(Mods::currentModDirectory, "mymod");
    for (int32_t i = 0; i < GetParam(); ++i) tap(SDLK_DOWN);
    ASSERT_EQ(hub->options->get(hub->curSelected).toString(), entry.name);

    tap(SDLK_RETURN);
    if (OrbG::sound->music) EXPECT_EQ(OrbG::sound->music->get_volume(), 0);
    bool sawLoadingScreen = false;
    // Looks at the state before each frame, so a loading screen that lasts a single frame is still
    // noticed. reach() could not note it on the way.
    for (int32_t i = 0; i < 600 && !entry.isEditor(game->_state.get()); ++i) {
        sawLoadingScreen = sawLoadingScreen || current<LoadingState>();
        frame();
    }
    ASSERT_TRUE(entry.isEditor(game->_state.get())) << entry.name;
    // Checked both ways: an entry marked false fails if it does pass through the loading screen.
    EXPECT_EQ(sawLoadingScreen, entry.throughLoadingScreen) << entry.name;
    EXPECT_EQ(Mods::currentModDirectory, "mymod");
}

// The range excludes its end: 0 to 7 for eight rows. A ninth row is tested only when the bound
// grows too.
INSTANTIATE_TEST_SUITE_P(Entries, MasterEditorMenuEntryTest, ::testing::Range(0, 8));

}  // namespace
