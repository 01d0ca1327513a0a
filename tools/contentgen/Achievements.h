#pragma once

#include "Context.h"

// The achievement icons "achievements/<id>" of the built-in achievements, and "unknownMod",
// the icon of an achievement whose own is missing.
void writeAchievementIcons(const Context& context);
