#pragma once

#include <string>

#include "backend/MusicBeatState.h"
#include "orb/text/OrbText.h"

// A full-screen message over a dimmed picture, blinking slowly, with one action for accept and one
// for back given by the caller; a null action disables its key.
class ErrorState : public MusicBeatState {
    RT_CLASS(ErrorState);

public:
    ErrorState(std::string error, rt::Value accept, rt::Value back);

    rt::Value acceptCallback;
    rt::Value backCallback;
    std::string errorMsg;
    // Phase of the blinking, degrees.
    double errorSine = 0;
    rt::Ref<OrbText> errorText;

    void create() override;
    void update(double elapsed) override;
};
