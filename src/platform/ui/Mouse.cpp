#include "platform/ui/Mouse.h"

#include <SDL.h>

namespace platform {

void Mouse::show() { SDL_ShowCursor(SDL_ENABLE); }

void Mouse::hide() { SDL_ShowCursor(SDL_DISABLE); }

RT_REFLECT(Mouse, "openfl.ui.Mouse", rt::Object) {
    r.staticMethod("show", &Mouse::show);
    r.staticMethod("hide", &Mouse::hide);
}

}  // namespace platform
