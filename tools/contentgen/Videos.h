#pragma once

#include <vector>

#include "Steps.h"

// The cutscene videos the stages play by name and the gallery's clips, drawn frame by frame and
// encoded by ffmpeg into "videos/".
std::vector<Step> videoSteps();
