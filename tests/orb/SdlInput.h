#pragma once

// Mouse and keyboard input put into SDL's own queue, as a user's arrives, so that it reaches the
// game through the application's event loop. Each event is followed by one frame of the fixture
// (CRTP: the fixture has `app` and `frame()`); window and stage pixels are taken to be the same.

#include <SDL.h>

#include <cstdint>
#include <string>

template <class Fixture>
class SdlInput {
public:
    // The pointer moves to a point of the window.
    void mouseTo(int32_t x, int32_t y) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.windowID = windowId();
        e.motion.x = x;
        e.motion.y = y;
        e.motion.xrel = x - mouseX;
        e.motion.yrel = y - mouseY;
        e.motion.state = leftDown_ ? SDL_BUTTON_LMASK : 0;
        mouseX = x;
        mouseY = y;
        push(e);
    }
    // A button goes down or up where the pointer is.
    void mouseButton(bool down, uint8_t button = SDL_BUTTON_LEFT) {
        SDL_Event e{};
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.windowID = windowId();
        e.button.button = button;
        e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.button.clicks = 1;
        e.button.x = mouseX;
        e.button.y = mouseY;
        if (button == SDL_BUTTON_LEFT) leftDown_ = down;
        push(e);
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
        e.wheel.windowID = windowId();
        e.wheel.y = notches;
        e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
        e.wheel.mouseX = mouseX;
        e.wheel.mouseY = mouseY;
        push(e);
    }

    // A key goes down (or up) with the modifiers given (KMOD_LSHIFT, KMOD_LCTRL...), as a
    // keyboard sends it.
    void sdlKey(bool down, SDL_Keycode key, uint16_t mod = KMOD_NONE) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.windowID = windowId();
        e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.sym = key;
        e.key.keysym.scancode = SDL_GetScancodeFromKey(key);
        e.key.keysym.mod = mod;
        push(e);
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

    int32_t mouseX = 0;
    int32_t mouseY = 0;

private:
    Fixture& fixture() { return static_cast<Fixture&>(*this); }
    uint32_t windowId() { return SDL_GetWindowID(fixture().app->window()); }
    void push(SDL_Event& e) {
        SDL_PushEvent(&e);
        fixture().frame();
    }
    bool leftDown_ = false;
};
