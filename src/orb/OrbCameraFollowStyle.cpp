/*
 * Registers the follow styles' names, in the enum's order.
 */
#include "orb/OrbCameraFollowStyle.h"

RT_ENUM(OrbCameraFollowStyle, "orb.OrbCameraFollowStyle", "LOCKON", "PLATFORMER", "TOPDOWN", "TOPDOWN_TIGHT",
        "SCREEN_BY_SCREEN", "NO_DEAD_ZONE");
