#pragma once

#include <vector>

#include "Steps.h"

// The dialogue content: the speech bubble and the dialogue portraits of the JSON dialogue, the
// pixel dialogue box's sheets, hand and portraits, and the songs' dialogue files (JSON with the
// song script that opens it for normal weeks, text files for the pixel week).
std::vector<Step> dialogueSteps();
