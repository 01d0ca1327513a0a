#pragma once

#include "orb/OrbSprite.h"

// A soldier of the tank stage who runs across the field toward an end point and is shot there
// at `strumTime` of the song: his x follows the song position each frame, and once the shot
// animation has played out he is killed.
class GunnersBG : public OrbSprite {
    RT_CLASS(GunnersBG);

public:
    // The speaker character's chart notes ([time in ms, lane, ...]) sorted by time; the
    // character sets the list when it is made and takes its cues from the same list.
    static rt::Ref<rt::Array> animationNotes;

    GunnersBG(double x, double y, bool facingRight);

    // Pixels per millisecond of song time.
    double tankSpeed = 0.7;
    // How far the end point lies beyond its base, away from where the soldier comes from.
    double endingOffset = 0;
    bool goingRight = false;
    // Song time (ms) of the shot.
    double strumTime = 0;

    // Places the soldier and draws a new end point and speed; the animation stays as it is.
    void resetShit(double x, double y, bool goingRight);
    void update(double elapsed) override;
};
