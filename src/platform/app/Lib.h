#pragma once

#include <cstdint>
#include <string>

#include "runtime/Reflect.h"

struct SDL_Window;

namespace platform {

class Clock;
class Sprite;

// Process-wide access to the running application: its timer, its root display object and its
// window with the type of the window's rendering context.
// Only statics; it is an Object so that scripts find it by name.
class Lib final : public rt::Object {
    RT_CLASS(Lib);

public:
    Lib() = delete;

    // Whole milliseconds since the application started (since the process started when no
    // application runs).
    static int32_t getTimer();
    // The root display object on the stage; null when no application runs.
    static Sprite* current();

    // The application's window; null when no application runs.
    static SDL_Window* window();
    // "opengl" when the window draws through an OpenGL context, "software" when the stage is
    // drawn on the CPU; without an application, "opengl" while a GL context is current (a window
    // of one's own), else empty.
    static std::string contextType();

    // Ends the application as a quit the system asks for does: after this frame, with a "close"
    // that cannot be held.
    static void closeWindow();

    // Called by the application as it starts (its clock, root, window and context type) and
    // ends (nulls).
    static void attach(Clock* clock, Sprite* current, SDL_Window* window = nullptr, std::string contextType = {});
};

}  // namespace platform
