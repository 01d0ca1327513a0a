#pragma once

#include <vector>

#include "Steps.h"

// The stage characters (their files "characters/<name>.json" and sheets), their health icons and
// their story-menu figures: one step per character.
std::vector<Step> characterSteps();
