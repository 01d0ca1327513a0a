#pragma once

// The song's game with the menus a player goes to after a song, and a check that each of them
// works as a player finds it: the main menu, song selection, the story menu, credits, options and
// the editors' hub are each switched to as the game switches (the fades out and in), and on the
// engine's clock the fade ends, a key moves the selection (song selection has none), and Escape
// goes back to the menu before it. The menus' keys are the game's: arrows, Enter and Escape.

#include <functional>
#include <string>

#include "PlayStateSong.h"
#include "backend/MusicBeatState.h"
#include "options/OptionsState.h"
#include "orb/input/keyboard/OrbKey.h"
#include "states/CreditsState.h"
#include "states/MainMenuState.h"
#include "states/StoryMenuState.h"
#include "states/TitleState.h"
#include "states/editors/MasterEditorMenu.h"

class MenusAfterTheSong : public PlayStateSong {
protected:
    void SetUp() override {
        PlayStateSong::SetUp();
        for (const auto& [action, code] : kMenuKeys)
            Controls::instance->keyboardBinds->set(action, rt::make<rt::Array>(std::initializer_list<rt::Value>{code}));
        // Two weeks, so that the story menu has a selection to move.
        for (const char* name : {"first", "second"})
            write(std::string("mods/weeks/") + name + ".json",
                  std::string(R"({"songs": [["Test", "dad", [0, 0, 0]]], "weekCharacters": ["", "", ""], "storyName": ")") +
                      name + R"(", "startUnlocked": true})");
        TitleState::initialized = true;
    }
    void TearDown() override {
        TitleState::initialized = false;
        PlayStateSong::TearDown();
    }

    // The song with a script (HScript; none when empty), played by the computer for up to `frames`
    // or to its end, and then left for song selection if it is still on; whether it was left
    // within them, and what the console said meanwhile.
    bool playAndLeave(const std::string& hscript, int32_t frames, std::string* console = nullptr) {
        if (!hscript.empty()) write("mods/scripts/a.hx", hscript);
        chart({"[500,0,0]"}, 1500);
        testing::internal::CaptureStdout();
        EXPECT_NO_THROW({
            play();
            // Gone already when its script destroyed it.
            if (PlayState::instance) PlayState::instance->cpuControlled = true;
            stepUntil(songLeft, frames);
        });
        const bool left = songLeft();
        if (!left) EXPECT_NO_THROW(enter(rt::make<FreeplayState>()));
        const std::string said = testing::internal::GetCapturedStdout();
        if (console) *console = said;
        EXPECT_TRUE(songLeft()) << "the song is left";
        return left;
    }
    static bool songLeft() { return OrbG::get_state() && !dynamic_cast<PlayState*>(OrbG::get_state().get()); }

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
    static constexpr std::pair<const char*, int32_t> kMenuKeys[] = {
        {"ui_up", OrbKey::UP}, {"ui_down", OrbKey::DOWN}, {"accept", OrbKey::ENTER}, {"back", OrbKey::ESCAPE}};
    // Frames a switch with its fades takes at most: well past a second of fading each way.
    static constexpr int32_t kSwitchFrames = 240;

    template <class S>
    static bool isA() {
        return dynamic_cast<S*>(OrbG::get_state().get()) != nullptr;
    }

    void press(int32_t code) {
        keyDown(code);
        step();
        keyUp(code);
        step();
    }

    template <class Menu>
    void works(const char* name, const std::function<int32_t(Menu&)>& selection, bool (*wentBack)()) {
        SCOPED_TRACE(name);
        EXPECT_NO_THROW(MusicBeatState::switchState(NextState(rt::Ref<OrbState>(rt::make<Menu>()))));
        Menu* menu = nullptr;
        EXPECT_NO_THROW(stepUntil(
            [&] {
                menu = dynamic_cast<Menu*>(OrbG::get_state().get());
                return menu && !menu->subState;
            },
            kSwitchFrames));
        ASSERT_TRUE(menu && !menu->subState) << "the menu is reached and its fade ends";
        if (selection) {
            const int32_t before = selection(*menu);
            EXPECT_NO_THROW(press(OrbKey::DOWN));
            EXPECT_NE(selection(*menu), before) << "a key moves the selection";
        }
        EXPECT_NO_THROW(press(OrbKey::ESCAPE));
        EXPECT_NO_THROW(stepUntil(wentBack, kSwitchFrames));
        EXPECT_TRUE(wentBack()) << "Escape goes back";
    }
};
