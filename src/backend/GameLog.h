#pragma once

#include <string>

// Console lines of the game's services, written through the program's trace function so that
// whatever replaced it (the engine's log window, a test) sees them.
class GameLog {
public:
    GameLog() = delete;

    static void trace(const std::string& text);
};
