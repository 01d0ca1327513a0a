#pragma once

#include <string>
#include <utility>
#include <vector>

#include "Figure.h"
#include "Steps.h"

// The stage characters (their files "characters/<name>.json" and sheets), their health icons and
// their story-menu figures: one step per character.
std::vector<Step> characterSteps();

// How the character of that file name looks; the boyfriend's look for a name it does not know.
Look characterLook(const std::string& name);
// The size of the frames of the named character's sheet.
std::pair<int, int> characterFrameSize(const std::string& name);

// The character standing on the girlfriend's speaker, the speaker on the bottom edge of the frame.
void drawOnSpeaker(cairo_t* cr, const Look& look, const Pose& pose, int width, int height);
