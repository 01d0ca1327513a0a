/*
 * Passes pointer requests straight to SDL, or keeps only the latest one between
 * keepUntilFirstFrame and firstFrameShown.
 */
#include "platform/ui/Mouse.h"

#include <SDL.h>

#include <utility>

namespace platform {

namespace {

constexpr int kNothingKept = -1;
bool keeping = false;
int kept = kNothingKept;  // SDL_ENABLE or SDL_DISABLE while keeping

void setPointer(int state) {
    if (keeping) kept = state;
    else SDL_ShowCursor(state);
}

}  // namespace

void Mouse::show() { setPointer(SDL_ENABLE); }

void Mouse::hide() { setPointer(SDL_DISABLE); }

void Mouse::keepUntilFirstFrame() {
    keeping = true;
    kept = kNothingKept;
}

void Mouse::firstFrameShown() {
    keeping = false;
    // Empties the slot as it reads it. A hide followed by a show leaves one SDL_ENABLE call; no
    // request leaves the pointer untouched.
    if (const int state = std::exchange(kept, kNothingKept); state != kNothingKept) SDL_ShowCursor(state);
}

RT_REFLECT(Mouse, "openfl.ui.Mouse", rt::Object) {
    r.staticMethod("show", &Mouse::show);
    r.staticMethod("hide", &Mouse::hide);
}

}  // namespace platform
