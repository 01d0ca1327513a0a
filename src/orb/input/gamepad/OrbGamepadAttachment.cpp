/*
 * Names the attachments for scripts, in the order the enum declares them.
 */
#include "orb/input/gamepad/OrbGamepadAttachment.h"

RT_ENUM(OrbGamepadAttachment, "orb.input.gamepad.OrbGamepadAttachment", "WII_NUNCHUCK", "WII_CLASSIC_CONTROLLER",
        "NONE");
