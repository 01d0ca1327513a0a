#pragma once

#include "runtime/Reflect.h"

// The pause switch of the game loop: while paused, frames measure time but run no step and no
// draw; `stepRequested` lets one frame through.
class VCRFrontEnd : public rt::Object {
    RT_CLASS(VCRFrontEnd);

public:
    bool paused = false;
    bool stepRequested = false;

    // Pauses; the system pointer shows in place of the game's own cursor. Nothing when already
    // paused.
    void pause();
    // Resumes and hides the system pointer again for the game's cursor. Nothing when running.
    void resume();
};
