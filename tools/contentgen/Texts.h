#pragma once

#include <vector>

#include "Steps.h"

// The game's plain-text data: the language files under "data/" (one per language, named by its
// code) and the credits list "data/credits.txt".
std::vector<Step> textSteps();
