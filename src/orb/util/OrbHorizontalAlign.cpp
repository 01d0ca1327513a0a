/*
 * Gives the enum its script name and its value names in declared order.
 */
#include "orb/util/OrbHorizontalAlign.h"

RT_ENUM(OrbHorizontalAlign, "orb.util.OrbHorizontalAlign", "LEFT", "CENTER", "RIGHT");
