#pragma once

// The menus a player goes to after a song, on a running game, and a check that each of them works
// as a player finds it: the main menu, song selection, the story menu, credits, options and the
// editors' hub are each switched to as the game switches (the fades out and in), and on the
// engine's clock the fade ends, a key moves the selection (song selection has none), and Escape
// goes back to the menu before it. The menus' keys are the game's: arrows, Enter and Escape.

#include <gtest/gtest.h>

#include <functional>

#include "backend/MusicBeatState.h"
#include "options/OptionsState.h"
#include "orb/OrbG.h"
#include "orb/input/keyboard/OrbKey.h"
#include "states/CreditsState.h"
#include "states/FreeplayState.h"
#include "states/MainMenuState.h"
#include "states/StoryMenuState.h"
#include "states/TitleState.h"
#include "states/editors/MasterEditorMenu.h"

template <class Game>
class MenusWork : public Game {
protected:
    // Each menu works; a failure names the menu and what did not happen.
    void everyMenuWorks() {
        works<MainMenuState>("main menu", [](MainMenuState& m) { return m.curSelected; }, isA<TitleState>);
        works<FreeplayState>("song selection", nullptr, isA<MainMenuState>);
        works<StoryMenuState>("story menu", [](StoryMenuState&) { return StoryMenuState::curWeek; }, isA<MainMenuState>);
        works<CreditsState>("credits", [](CreditsState& m) { return m.curSelected; }, isA<MainMenuState>);
        works<OptionsState>("options", [](OptionsState&) { return OptionsState::curSelected; }, isA<MainMenuState>);
        works<MasterEditorMenu>("editors", [](MasterEditorMenu& m) { return m.curSelected; }, isA<MainMenuState>);
    }

private:
    // Frames a switch with its fades takes at most: well past a second of fading each way.
    static constexpr int32_t kSwitchFrames = 240;

    template <class S>
    static bool isA() {
        return dynamic_cast<S*>(OrbG::get_state().get()) != nullptr;
    }

    void menuFramesUntil(const std::function<bool()>& done) {
        for (int32_t i = 0; i < kSwitchFrames && !done(); ++i) this->step();
    }

    void pressInMenu(int32_t code) {
        this->keyDown(code);
        this->step();
        this->keyUp(code);
        this->step();
    }

    template <class Menu>
    void works(const char* name, const std::function<int32_t(Menu&)>& selection, bool (*wentBack)()) {
        SCOPED_TRACE(name);
        EXPECT_NO_THROW(MusicBeatState::switchState(NextState(rt::Ref<OrbState>(rt::make<Menu>()))));
        Menu* menu = nullptr;
        EXPECT_NO_THROW(menuFramesUntil([&] {
            menu = dynamic_cast<Menu*>(OrbG::get_state().get());
            return menu && !menu->subState;
        }));
        ASSERT_TRUE(menu && !menu->subState) << "the menu is reached and its fade ends";
        if (selection) {
            const int32_t before = selection(*menu);
            EXPECT_NO_THROW(pressInMenu(OrbKey::DOWN));
            EXPECT_NE(selection(*menu), before) << "a key moves the selection";
        }
        EXPECT_NO_THROW(pressInMenu(OrbKey::ESCAPE));
        EXPECT_NO_THROW(menuFramesUntil(wentBack));
        EXPECT_TRUE(wentBack()) << "Escape goes back";
    }
};
