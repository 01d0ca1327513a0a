/*
 * Registers the border styles for scripts, names in enumerator order.
 */
#include "orb/text/OrbTextBorderStyle.h"

RT_ENUM(OrbTextBorderStyle, "orb.text.OrbTextBorderStyle", "NONE", "SHADOW", "OUTLINE", "OUTLINE_FAST");
