#pragma once

// For as long as this lives, a plain state is the refuge of a failed frame, not the game's main
// menu, which needs the game's services.

#include <functional>
#include <utility>

#include "orb/OrbGame.h"

class PlainRefuge {
public:
    PlainRefuge() : game_(std::exchange(OrbGame::refuge(), [](const rt::Error&) { return NextState(rt::make<OrbState>()); })) {}
    ~PlainRefuge() { OrbGame::refuge() = game_; }
    PlainRefuge(const PlainRefuge&) = delete;
    PlainRefuge& operator=(const PlainRefuge&) = delete;

private:
    std::function<NextState(const rt::Error&)> game_;
};
