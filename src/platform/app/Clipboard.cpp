/*
 * Wraps SDL's clipboard calls; text() copies SDL's buffer into a string before freeing it, and
 * reports an empty text as none.
 */
#include "platform/app/Clipboard.h"

#include <SDL.h>

namespace platform {

std::optional<std::string> Clipboard::text() {
    if (!SDL_HasClipboardText()) return std::nullopt;
    char* text = SDL_GetClipboardText();
    if (!text) return std::nullopt;
    std::optional<std::string> result;
    if (*text) result = std::string(text);
    SDL_free(text);
    return result;
}

bool Clipboard::setText(const std::string& text) { return SDL_SetClipboardText(text.c_str()) == 0; }

}  // namespace platform
