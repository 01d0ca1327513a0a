/*
 * Gives the dial outlines their runtime type name and value names.
 */
#include "orb/addons/display/OrbPieDialShape.h"

RT_ENUM(OrbPieDialShape, "orb.addons.display.OrbPieDialShape", "CIRCLE", "SQUARE");
