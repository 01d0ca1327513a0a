/*
 * Works out the touch capacity from SDL's device count and holds the input mode for scripts.
 */
#include "platform/ui/Multitouch.h"

#include <SDL.h>

namespace platform {

namespace {
constexpr int32_t kPointsPerDevice = 10;
}

RT_ENUM(MultitouchInputMode, "openfl.ui.MultitouchInputMode", "GESTURE", "NONE", "TOUCH_POINT");

MultitouchInputMode Multitouch::inputMode = MultitouchInputMode::GESTURE;

// Counted afresh on each call: two touch devices give 20.
int32_t Multitouch::get_maxTouchPoints() { return SDL_GetNumTouchDevices() * kPointsPerDevice; }

RT_REFLECT(Multitouch, "openfl.ui.Multitouch", rt::Object) {
    r.staticProperty("maxTouchPoints", &Multitouch::get_maxTouchPoints);
    r.staticField("inputMode", &Multitouch::inputMode);
}

}  // namespace platform
