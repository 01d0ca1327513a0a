/*
 * Registers the camera modes' runtime names, listed in declaration order.
 */
#include "orb/addons/transition/TransitionCameraMode.h"

RT_ENUM(TransitionCameraMode, "orb.addons.transition.TransitionCameraMode", "TOP", "NEW", "DEFAULT");
