/*
 * Fits the window to the display's DPI once per run: `fixScaling` asks SDL for the measurements
 * and leaves the arithmetic to `placement`, which touches no window. If a query fails, the window
 * stays as it is.
 */
#include "backend/Native.h"

#include <SDL.h>

#include "main/Main.h"
#include "platform/app/Lib.h"
#include "runtime/Numbers.h"

bool Native::fixedScaling = false;

// Marking the process DPI-aware is a Windows call; SDL's windows already are elsewhere.
void Native::registerDPIAware() {}

// At 120 DPI the scale is 1.25, so a 1280 × 720 game gets 1600 × 900, placed at 160, 90 on a 1920
// × 1080 display.
Native::Placement Native::placement(double dpi, double gameWidth, double gameHeight, double boundsWidth,
                                    double boundsHeight) {
    const double dpiScale = dpi / 96;
    Placement out;
    out.width = rt::toInt32(gameWidth * dpiScale);
    out.height = rt::toInt32(gameHeight * dpiScale);
    out.x = rt::toInt32((boundsWidth - out.width) * 0.5);
    out.y = rt::toInt32((boundsHeight - out.height) * 0.5);
    return out;
}

void Native::fixScaling() {
    if (fixedScaling) return;
    // Set before the queries, so a failed attempt is not repeated.
    fixedScaling = true;
    SDL_Window* window = platform::Lib::window();
    float dpi = 0;
    if (!window || SDL_GetNumVideoDisplays() < 1 || SDL_GetDisplayDPI(0, &dpi, nullptr, nullptr) != 0 || !(dpi > 0))
        return;
    SDL_Rect bounds{};
    const int display = SDL_GetWindowDisplayIndex(window);
    if (display < 0 || SDL_GetDisplayBounds(display, &bounds) != 0) return;
    const rt::Value game(Main::game);
    const Placement at = placement(dpi, rt::getField(game, "width").toFloat(), rt::getField(game, "height").toFloat(),
                                   bounds.w, bounds.h);
    if (at.width <= 0 || at.height <= 0) return;
    SDL_SetWindowSize(window, at.width, at.height);
    int width = at.width, height = at.height;
    // The window may not have got the size asked for, so the real one is read back. The second
    // `placement` call passes 96, a scale of 1, and so only centres.
    SDL_GetWindowSize(window, &width, &height);
    // Centred within the display that holds the window, whose bounds start at its own origin.
    const Placement centred = placement(96, width, height, bounds.w, bounds.h);
    SDL_SetWindowPosition(window, bounds.x + centred.x, bounds.y + centred.y);
}

RT_REFLECT(Native, "backend.Native", rt::Object) {
    r.staticField("fixedScaling", &Native::fixedScaling);
    r.staticMethod("registerDPIAware", &Native::registerDPIAware);
    r.staticMethod("fixScaling", &Native::fixScaling);
}
