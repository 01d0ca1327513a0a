/*
 * Holds the direction names that the header's predicates compare against, and exposes both to
 * scripts.
 */
#include "orb/graphics/atlas/AseAtlasTagDirection.h"

// These are writable, and the predicates read them on each call, so a script that changes one
// changes the answers. "pingpong_reverse" counts as both reverse and ping-pong.
std::string AseAtlasTagDirection::FORWARD = "forward";
std::string AseAtlasTagDirection::REVERSE = "reverse";
std::string AseAtlasTagDirection::PINGPONG = "pingpong";
std::string AseAtlasTagDirection::PINGPONG_REVERSE = "pingpong_reverse";

RT_REFLECT(AseAtlasTagDirection, "orb.graphics.atlas._AseAtlasTagDirection.AseAtlasTagDirection_Impl_", rt::Object) {
    r.staticField("FORWARD", &AseAtlasTagDirection::FORWARD);
    r.staticField("REVERSE", &AseAtlasTagDirection::REVERSE);
    r.staticField("PINGPONG", &AseAtlasTagDirection::PINGPONG);
    r.staticField("PINGPONG_REVERSE", &AseAtlasTagDirection::PINGPONG_REVERSE);
    r.staticMethod("isForward", &AseAtlasTagDirection::isForward);
    r.staticMethod("isReverse", &AseAtlasTagDirection::isReverse);
    r.staticMethod("isPingPong", &AseAtlasTagDirection::isPingPong);
}
