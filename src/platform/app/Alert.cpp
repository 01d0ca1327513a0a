#include "platform/app/Alert.h"

#include <SDL.h>

#include <cstdio>

namespace platform {

void Alert::show(const std::string& message, const std::string& title) {
    SDL_Window* window = SDL_GL_GetCurrentWindow();
    if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), message.c_str(), window) == 0) return;
    std::fprintf(stderr, "%s: %s\n", title.c_str(), message.c_str());
    std::fflush(stderr);
}

}  // namespace platform
