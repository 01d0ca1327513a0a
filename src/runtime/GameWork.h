#pragma once

#include <utility>

#include "runtime/ScriptMemory.h"

namespace rt {

// While one lives, the work on this thread is the game's own, whatever script call runs around it:
// what it makes is charged to no script, and so is no script's (ScriptMemory::charging). For the
// game's work a script's call may ask for: the record of what scripts changed giving back what
// they left, at a switch a script asked for.
class GameWork {
public:
    GameWork() noexcept : was_(std::exchange(detail::chargedWork, false)) {}
    ~GameWork() { detail::chargedWork = was_; }
    GameWork(const GameWork&) = delete;
    GameWork& operator=(const GameWork&) = delete;

private:
    bool was_;
};

}  // namespace rt
