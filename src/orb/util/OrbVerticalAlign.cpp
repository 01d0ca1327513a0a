/*
 * Registers the enum's value names, in the order of its enumerators.
 */
#include "orb/util/OrbVerticalAlign.h"

RT_ENUM(OrbVerticalAlign, "orb.util.OrbVerticalAlign", "TOP", "CENTER", "BOTTOM");
