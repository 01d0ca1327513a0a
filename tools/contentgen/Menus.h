#pragma once

#include <vector>

#include "Steps.h"

// The menus' pictures: the title splash, the main menu's looping backdrop, walker, overlay and
// item buttons, the story menu's arrows, lock, week titles, difficulties and backdrop, song
// selection's cards, the second main menu, the options' check box and the loading screen.
std::vector<Step> menuSteps();
