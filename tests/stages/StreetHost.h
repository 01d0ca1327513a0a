#pragma once

#include "SongHost.h"
#include "objects/Note.h"
#include "orb/group/OrbTypedGroup.h"
#include "orb/group/OrbTypedSpriteGroup.h"
#include "orb/util/OrbTimer.h"

// A song host with the play state's members the street stages and the fight handlers reach by
// name: the character groups, health, the countdown flag, the camera's follow point and speed,
// the notes and the game-over timer.
class StreetHost : public SongHost {
    RT_CLASS(StreetHost);

public:
    rt::Ref<OrbTypedSpriteGroup> boyfriendGroup = rt::make<OrbTypedSpriteGroup>(770, 100);
    rt::Ref<OrbTypedSpriteGroup> dadGroup = rt::make<OrbTypedSpriteGroup>(100, 100);
    rt::Ref<OrbTypedSpriteGroup> gfGroup = rt::make<OrbTypedSpriteGroup>(400, 130);
    rt::Ref<rt::Array> unspawnNotes = rt::make<rt::Array>();
    rt::Ref<OrbTypedGroup<Note>> notes = rt::make<OrbTypedGroup<Note>>();
    rt::Ref<OrbObject> camFollow = rt::make<OrbObject>(500, 300);
    rt::Ref<OrbCamera> camGame;
    rt::Ref<OrbTimer> gameOverTimer;
    double health = 1;
    int32_t combo = 0;
    bool startedCountdown = false;
    bool practiceMode = false;
    bool endingSong = false;
    bool isCameraOnForcedPos = false;
    double cameraSpeed = 1;
};
