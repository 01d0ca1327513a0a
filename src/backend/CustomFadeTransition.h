#pragma once

#include "backend/MusicBeatSubstate.h"
#include "orb/OrbSprite.h"

// The wipe that every state switch runs: a black block with a soft gradient edge travelling from
// the top of the screen to the bottom on the topmost camera. A fade-out (`isTransIn` false)
// covers the screen and closes once it is black; a fade-in starts black and closes once the
// screen is uncovered. Its position follows the elapsed time of each frame.
class CustomFadeTransition : public MusicBeatSubstate {
    RT_CLASS(CustomFadeTransition);

public:
    CustomFadeTransition(double duration, bool isTransIn);

    bool isTransIn = false;
    rt::Ref<OrbSprite> transBlack;
    rt::Ref<OrbSprite> transGradient;
    // Nominal length of the wipe, seconds.
    double duration = 0;

    // Run, then cleared, by the next transition that closes; the switch that opened a fade-out
    // puts its switch here.
    static rt::Value finishCallback;

    void create() override;
    void update(double elapsed) override;
    void close() override;

private:
    // The zoom of the camera the wipe is drawn on, kept above 0.
    double zoom();
};
