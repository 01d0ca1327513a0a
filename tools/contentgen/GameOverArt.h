#pragma once

#include "Context.h"

// The game-over screen's pictures: the retry sign shown over the "vira-dead" character and the
// knife that the "vedo" girlfriend tosses in.
void writeGameOverArt(const Context& context);
