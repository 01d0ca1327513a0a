#pragma once

#include "backend/MusicBeatState.h"
#include "objects/Character.h"
#include "orb/OrbSubState.h"
#include "orb/OrbCamera.h"

// A beat-aware host with the fields of a song that the stages reach by name: the three
// characters, the HUD camera and the camera zoom.
class SongHost : public MusicBeatState {
    RT_CLASS(SongHost);

public:
    rt::Ref<Character> boyfriend;
    rt::Ref<Character> dad;
    rt::Ref<Character> gf;
    rt::Ref<OrbCamera> camHUD;
    double defaultCamZoom = 1.05;
    bool camZooming = false;
    bool inCutscene = false;
    std::string songName = "test";
};
