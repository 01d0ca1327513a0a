#pragma once

#include "orb/OrbG.h"
#include "orb/math/OrbBasePoint.h"
#include "orb/system/scaleModes/BaseScaleMode.h"

// Stage pixels per game pixel on each axis, as the game's scale mode keeps them (1 before a scale
// mode exists).
inline double stageScaleX() { return OrbG::scaleMode ? OrbG::scaleMode->scale->x : 1.0; }
inline double stageScaleY() { return OrbG::scaleMode ? OrbG::scaleMode->scale->y : 1.0; }
