#pragma once

#include <vector>

#include "Steps.h"

// The built-in stages: each stage's file "stages/<name>.json" and its scenery pictures.
std::vector<Step> stageSteps();
