/*
 * Keeps one process-wide record of the running application, which attach overwrites as a whole and
 * the getters read. While no clock is attached, the timer falls back to a clock owned by the
 * record.
 */
#include "platform/app/Lib.h"

#include <SDL.h>

#include <cmath>

#include "platform/app/SteadyClock.h"
#include "platform/display/Sprite.h"

namespace platform {

namespace {

struct LibState {
    SteadyClock processClock;
    Clock* clock = &processClock;
    double start = 0;
    Sprite* current = nullptr;
    SDL_Window* window = nullptr;
    std::string contextType;
};

LibState& state() {
    static LibState s;
    return s;
}

}  // namespace

int32_t Lib::getTimer() {
    LibState& s = state();
    return static_cast<int32_t>(std::floor(s.clock->now() - s.start));
}

Sprite* Lib::current() { return state().current; }

SDL_Window* Lib::window() { return state().window; }

std::string Lib::contextType() {
    if (state().window) return state().contextType;
    return SDL_GL_GetCurrentContext() ? "opengl" : "";
}

void Lib::closeWindow() {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    // SDL copies the event into its queue, so a local one is enough.
    SDL_PushEvent(&quit);
}

// The pointers are kept without ownership, so nulls must be attached before their objects go away.
void Lib::attach(Clock* clock, Sprite* current, SDL_Window* window, std::string contextType) {
    LibState& s = state();
    s.window = window;
    s.contextType = std::move(contextType);
    s.clock = clock ? clock : &s.processClock;
    // Makes the timer begin at 0: with a start of 5000, a reading of 5016.7 gives 16.
    s.start = clock ? clock->now() : 0;
    s.current = current;
}

RT_REFLECT(Lib, "openfl.Lib", rt::Object) {
    r.staticMethod("getTimer", &Lib::getTimer);
    r.staticProperty("current", &Lib::current);
}

}  // namespace platform
