#pragma once

#include <SDL.h>

#include <cstdint>

#include "platform/events/KeyboardEvent.h"

namespace platform {

// The platform's key code of an SDL key: letters 65-90 and digits 48-57 (their ASCII codes),
// other keys their Windows virtual-key codes, except the system key 15, print screen 301 and
// the menu key 302; the dead acute and tilde keys 180 and 126 and the c-cedilla key 231 of other
// layouts. Keys of other layouts that have no such code are named by their position on
// a US keyboard; 0 for keys without any code.
int32_t keyCodeOf(const SDL_Keysym& key);
// The character a key types on a US layout, given the modifiers held; 0 for none.
int32_t charCodeOf(const SDL_Keysym& key);
KeyLocation keyLocationOf(const SDL_Keysym& key);

}  // namespace platform
