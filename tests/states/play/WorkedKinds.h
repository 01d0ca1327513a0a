#pragma once

// Game objects of the test's own, one class of each kind the game updates or draws, each derived
// from the engine's class every object of that kind derives from: by name "test.cause.Slow<kind>"
// for Sprite, Text, Atlas (an atlas sprite), Trail (a sprite group), Group, Object, Tilemap,
// Camera, Sound, Plugin, Tween, Timer and StageChild (a display object on the stage, whose draw is
// the window's, after the game's update). The game's update of one (a text's draw, a timer's loop)
// takes its field `load` in ms of the budget's clock, and its method `join` puts it into the play
// state's game as a script would. `test.cause.Driven.target` is where a script finds one the game
// made, `test.cause.Driven.startTweens(count)` starts that many of the game's field tweens in
// one call of the script that calls it, and `test.cause.Driven.work()` counts as one work.

#include <cstdint>

#include "../../BudgetClock.h"
#include "runtime/Value.h"

namespace worked {

// The clock their work moves on, and how many times the game worked on them.
extern BudgetClock* clock;
extern int64_t works;
// The one the game made, for a script to drive.
extern rt::Value target;

}  // namespace worked
