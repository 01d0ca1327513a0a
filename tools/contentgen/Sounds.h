#pragma once

#include <vector>

#include "Steps.h"

// The sounds the game plays by name (menu blips, countdown, misses, death) and its music
// (title, menu, pause and game-over loops), each its own step.
std::vector<Step> soundSteps();
