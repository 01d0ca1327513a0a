#pragma once

#include <cstdint>

namespace platform {

class Clock;
class Sprite;

// Process-wide access to the running application: its timer and its root display object.
class Lib {
public:
    // Whole milliseconds since the application started (since the process started when no
    // application runs).
    static int32_t getTimer();
    // The root display object on the stage; null when no application runs.
    static Sprite* current();

    // Called by the application as it starts (its clock and root) and ends (nulls).
    static void attach(Clock* clock, Sprite* current);
};

}  // namespace platform
