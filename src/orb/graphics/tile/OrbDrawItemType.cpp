/*
 * Registers the batch kinds for scripts, named in the enumerators' order.
 */
#include "orb/graphics/tile/OrbDrawItemType.h"

RT_ENUM(OrbDrawItemType, "orb.graphics.tile.OrbDrawItemType", "TILES", "TRIANGLES");
