/*
 * Registers the host's members with the reflection system under string names, so that stages and
 * handlers can reach them without knowing the C++ type; each string has to match the name they ask
 * for.
 */
#include "StreetHost.h"

RT_REFLECT(StreetHost, "tests.stages.StreetHost", SongHost) {
    using C = StreetHost;
    r.field("boyfriendGroup", &C::boyfriendGroup);
    r.field("dadGroup", &C::dadGroup);
    r.field("gfGroup", &C::gfGroup);
    r.field("unspawnNotes", &C::unspawnNotes);
    r.field("notes", &C::notes);
    r.field("camFollow", &C::camFollow);
    r.field("camGame", &C::camGame);
    r.field("gameOverTimer", &C::gameOverTimer);
    r.field("health", &C::health);
    r.field("combo", &C::combo);
    r.field("startedCountdown", &C::startedCountdown);
    r.field("practiceMode", &C::practiceMode);
    r.field("endingSong", &C::endingSong);
    r.field("isCameraOnForcedPos", &C::isCameraOnForcedPos);
    r.field("cameraSpeed", &C::cameraSpeed);
}
