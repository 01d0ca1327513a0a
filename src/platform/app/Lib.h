#pragma once

#include <cstdint>

#include "runtime/Reflect.h"

namespace platform {

class Clock;
class Sprite;

// Process-wide access to the running application: its timer and its root display object.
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

    // Called by the application as it starts (its clock and root) and ends (nulls).
    static void attach(Clock* clock, Sprite* current);
};

}  // namespace platform
