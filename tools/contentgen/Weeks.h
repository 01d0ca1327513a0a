#pragma once

#include <vector>

#include "Steps.h"

// The story weeks: the week files and their list, and one step per song that composes it,
// renders its instrumental and vocal tracks and writes its chart for every difficulty; the same
// for the songs offered outside the weeks.
std::vector<Step> weekSteps();
