/*
 * Registers the host's fields with the reflection layer under their own names, so that stage code
 * can find them by name.
 */
#include "SongHost.h"

RT_REFLECT(SongHost, "tests.stages.SongHost", MusicBeatState) {
    using C = SongHost;
    r.field("boyfriend", &C::boyfriend);
    r.field("dad", &C::dad);
    r.field("gf", &C::gf);
    r.field("camHUD", &C::camHUD);
    r.field("defaultCamZoom", &C::defaultCamZoom);
    r.field("camZooming", &C::camZooming);
    r.field("inCutscene", &C::inCutscene);
    r.field("songName", &C::songName);
}
