#pragma once

// The game on the generated content in a 1280 × 720 window, driven through SDL's event queue as
// a user drives it, with the character editor's widgets found on screen by their fields. Native
// dialogs cannot open (no display, no portal): a test answers the save dialog through its file
// reference.

#include <SDL.h>

#include <cctype>
#include <string>

#include "../../../orb/SdlInput.h"
#include "../../GeneratedGame.h"
#include "backend/ui/VorpaUIButton.h"
#include "backend/ui/VorpaUIInputText.h"
#include "../content/DialogTestSupport.h"
#include "platform/media/SoundMixer.h"
#include "states/editors/character/CharacterEditorState.h"

class CharacterEditorGame : public GeneratedGame, public SdlInput<CharacterEditorGame> {
    friend class SdlInput<CharacterEditorGame>;

public:
    void SetUp() override {
        env.set("GROOBA_NO_FILE_PORTAL", "1");
        env.set("DISPLAY", std::nullopt);
        env.set("WAYLAND_DISPLAY", std::nullopt);
        windowWidth = 1280;
        windowHeight = 720;
        GeneratedGame::SetUp();
        VorpaUIInputText::focusOn = nullptr;
    }
    void TearDown() override {
        VorpaUIInputText::focusOn = nullptr;
        GeneratedGame::TearDown();
    }

    // One frame of the application: the queued events, then one game step.
    void frame() {
        now += 17;
        game->_accumulator = 0;
        app->runFrame();
        platform::SoundMixer::update();
    }
    void sdlFrames(int32_t count) {
        for (int32_t i = 0; i < count; ++i) frame();
    }

    // The editor on the character, open and past its fade-in.
    CharacterEditorState* editor(const std::string& name = "bf", bool goToPlayState = false) {
        return open(rt::make<CharacterEditorState>(name, goToPlayState));
    }

    void clickOn(const OrbObject& object, double dx = 4, double dy = 4) {
        click(static_cast<int32_t>(object.x + dx), static_cast<int32_t>(object.y + dy));
    }
    // Opens the tab; a click on the open one would minimise the box instead.
    void selectTab(VorpaUIBox& box, const char* name) {
        if (box.selectedName != name) clickOn(rt::deref(box.getTab(name)), 10, 5);
    }
    // The button of that caption on a tab's page.
    VorpaUIButton& button(VorpaUIBox& box, const char* tab, const std::string& label) {
        for (const rt::Value& member : rt::deref(box.getTab(tab)).menu->get_members()->items)
            if (VorpaUIButton* found = member.as<VorpaUIButton>(); found && found->label == label) return *found;
        throw std::runtime_error("no button " + label);
    }
    // Types text of letters (capitals with Shift), digits, spaces and punctuation.
    void type(const std::string& text) {
        for (const char c : text) {
            if (std::isupper(static_cast<unsigned char>(c))) {
                sdlKey(true, SDLK_LSHIFT, KMOD_LSHIFT);
                tap(static_cast<SDL_Keycode>(std::tolower(c)), KMOD_LSHIFT);
                sdlKey(false, SDLK_LSHIFT);
            } else {
                tap(static_cast<SDL_Keycode>(c));
            }
        }
    }
    // Replaces the field's text by typing, then leaves it with a click on the backdrop.
    void fill(VorpaUIInputText& field, const std::string& text) {
        typeInto(field, text);
        click(300, 650);
    }
    // Takes the field's keyboard and replaces its text by typing.
    void typeInto(VorpaUIInputText& field, const std::string& text) {
        clickOn(*field.behindText, 3, 3);
        chord(SDLK_LCTRL, KMOD_LCTRL, SDLK_a);
        tap(SDLK_BACKSPACE);
        type(text);
    }
    // A key held down for a number of frames, then released.
    void hold(SDL_Keycode key, int32_t frameCount, uint16_t mod = KMOD_NONE) {
        sdlKey(true, key, mod);
        sdlFrames(frameCount);
        sdlKey(false, key, mod);
    }
    // One press of a key while a modifier key is held.
    void chord(SDL_Keycode modifier, uint16_t mod, SDL_Keycode key) {
        sdlKey(true, modifier, mod);
        tap(key, mod);
        sdlKey(false, modifier);
    }

    dialogtest::ScopedEnv env;
};
