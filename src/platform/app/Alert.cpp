#include "platform/app/Alert.h"

#include <SDL.h>

#include <cstdio>
#include <cstring>

namespace platform {

namespace {

// Whether the window lives on a real display. The offscreen and dummy drivers have none, and
// SDL's message box would then reach for a desktop helper program instead of failing.
bool onDisplay() {
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver && std::strcmp(driver, "offscreen") != 0 && std::strcmp(driver, "dummy") != 0;
}

}  // namespace

void Alert::show(const std::string& message, const std::string& title) {
    SDL_Window* window = SDL_GL_GetCurrentWindow();
    if (onDisplay() && SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), message.c_str(), window) == 0) return;
    std::fprintf(stderr, "%s: %s\n", title.c_str(), message.c_str());
    std::fflush(stderr);
}

}  // namespace platform
