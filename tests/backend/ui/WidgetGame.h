#pragma once

// A running game of 1280 × 720 game pixels in a window of the same size, driven the way a user
// drives it: mouse and keyboard events go into SDL's queue and reach the game through the
// application's own event loop, one frame at a time on the test's clock.

#include <SDL.h>

#include <string>

#include "../ServicesGame.h"
#include "backend/Paths.h"
#include "orb/OrbState.h"
#include "orb/system/frontEnds/BitmapFrontEnd.h"
#include "platform/assets/AssetLibrary.h"
#include "platform/assets/Assets.h"

class WidgetGame : public ServicesGame {
protected:
    void SetUp() override {
        gameWidth = windowWidth = 1280;
        gameHeight = windowHeight = 720;
        ServicesGame::SetUp();
    }

    // One frame of the application: the queued events, then one game step.
    void frame() {
        now += 17;
        game->_accumulator = 0;
        app->runFrame();
    }
    void frames(int32_t count) {
        for (int32_t i = 0; i < count; ++i) frame();
    }

    // The pointer moves to a point of the game (game and window pixels are the same here).
    void mouseTo(int32_t x, int32_t y) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.windowID = SDL_GetWindowID(app->window());
        e.motion.x = x;
        e.motion.y = y;
        e.motion.xrel = x - mouseX;
        e.motion.yrel = y - mouseY;
        e.motion.state = leftDown ? SDL_BUTTON_LMASK : 0;
        mouseX = x;
        mouseY = y;
        push(e);
        frame();
    }
    // The left button goes down or up where the pointer is.
    void mouseButton(bool down, uint8_t button = SDL_BUTTON_LEFT) {
        SDL_Event e{};
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.windowID = SDL_GetWindowID(app->window());
        e.button.button = button;
        e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.button.clicks = 1;
        e.button.x = mouseX;
        e.button.y = mouseY;
        if (button == SDL_BUTTON_LEFT) leftDown = down;
        push(e);
        frame();
    }
    void mouseDown() { mouseButton(true); }
    void mouseUp() { mouseButton(false); }
    // Moves there, presses and releases the left button.
    void click(int32_t x, int32_t y) {
        mouseTo(x, y);
        mouseDown();
        mouseUp();
    }
    // Presses at one point, moves to the other in `stepsBetween` moves, releases there.
    void drag(int32_t fromX, int32_t fromY, int32_t toX, int32_t toY, int32_t stepsBetween = 4) {
        mouseTo(fromX, fromY);
        mouseDown();
        for (int32_t i = 1; i <= stepsBetween; ++i)
            mouseTo(fromX + (toX - fromX) * i / stepsBetween, fromY + (toY - fromY) * i / stepsBetween);
        mouseUp();
    }
    void wheel(int32_t notches) {
        SDL_Event e{};
        e.type = SDL_MOUSEWHEEL;
        e.wheel.windowID = SDL_GetWindowID(app->window());
        e.wheel.y = notches;
        e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
        e.wheel.mouseX = mouseX;
        e.wheel.mouseY = mouseY;
        push(e);
        frame();
    }

    // A key goes down (or up) with the modifiers given (KMOD_LSHIFT, KMOD_LCTRL...), as a
    // keyboard sends it; each is followed by one frame.
    void sdlKey(bool down, SDL_Keycode key, uint16_t mod = KMOD_NONE) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.windowID = SDL_GetWindowID(app->window());
        e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.sym = key;
        e.key.keysym.scancode = SDL_GetScancodeFromKey(key);
        e.key.keysym.mod = mod;
        push(e);
        frame();
    }
    // One press and release of a key.
    void tap(SDL_Keycode key, uint16_t mod = KMOD_NONE) {
        sdlKey(true, key, mod);
        sdlKey(false, key, mod);
    }
    // Types text of lower-case letters, digits, spaces and punctuation of a US keyboard, one
    // key press each.
    void typeKeys(const std::string& text) {
        for (const char c : text) tap(static_cast<SDL_Keycode>(c));
    }

    // As at start-up: the default library is the build's manifest, which lists the widget
    // pictures built into the program; nothing is cached or tracked from an earlier game.
    static void knowWidgetImages() {
        platform::Assets::registerLibrary(
            "default", platform::AssetLibrary::fromManifest(std::string(BUILD_OUTPUT_DIR) + "/manifest/default.json"));
        Paths::currentTrackedAssets = rt::make<rt::StringMap>();
        Paths::localTrackedAssets = rt::make<rt::Array>();
        OrbG::bitmap->reset();
    }

    template <class S>
    rt::Ref<S> enterState(rt::Ref<S> state) {
        OrbG::switchState(NextState(rt::Ref<OrbState>(state)));
        frame();
        return state;
    }

    // The default cameras of this game only: an earlier game's destroyed cameras, left in the
    // shared default list, would otherwise stand first in it.
    int32_t mouseX = 0;
    int32_t mouseY = 0;

private:
    static void push(SDL_Event& e) { SDL_PushEvent(&e); }
    bool leftDown = false;
};
