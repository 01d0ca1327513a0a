#pragma once

#include <string>
#include <vector>

#include "Figure.h"

#include "Steps.h"

// The stage characters (their files "characters/<name>.json" and sheets), their health icons and
// their story-menu figures: one step per character.
std::vector<Step> characterSteps();

// How the character of that file name looks ("bf", "dad", "gf", "vevoza", "spirit"); the
// boyfriend's look for any other name.
Look characterLook(const std::string& name);
