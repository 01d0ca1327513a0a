/*
 * Registers the mode names, listed in the order of the enum's values.
 */
#include "orb/tile/OrbTilemapAutoTiling.h"

RT_ENUM(OrbTilemapAutoTiling, "orb.tile.OrbTilemapAutoTiling", "OFF", "AUTO", "ALT", "FULL");
