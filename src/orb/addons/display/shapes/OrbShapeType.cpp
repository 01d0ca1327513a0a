/*
 * Registers the shape kinds' runtime names, in the enum's order.
 */
#include "orb/addons/display/shapes/OrbShapeType.h"

RT_ENUM(OrbShapeType, "orb.addons.display.shapes.OrbShapeType", "ARROW", "BOX", "CIRCLE", "CROSS", "DONUT",
        "DOUBLE_CIRCLE", "GRID", "LIGHTNING", "LINE", "SQUARE_DONUT", "UNKNOWN");
