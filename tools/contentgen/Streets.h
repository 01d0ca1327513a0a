#pragma once

#include <vector>

#include "Steps.h"

// The two street stages: their stage files, scenery, sheets, the texture atlases of the speaker
// and the spray can, and the props of the can and the gun.
std::vector<Step> streetSteps();
