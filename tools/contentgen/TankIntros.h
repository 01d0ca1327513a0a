#pragma once

#include <vector>

#include "Steps.h"

// The texture atlases of the tank stage's story intros: the captain's talking double
// ("images/cutscenes/gunner/") and the girlfriend's rescue ("images/cutscenes/viraAppears/").
std::vector<Step> tankIntroSteps();
