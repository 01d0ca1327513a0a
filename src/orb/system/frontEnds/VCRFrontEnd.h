#pragma once

#include "runtime/Reflect.h"

// The pause switch of the game loop: while paused, frames measure time but run no step and no
// draw; `stepRequested` lets one frame through.
class VCRFrontEnd : public rt::Object {
    RT_CLASS(VCRFrontEnd);

public:
    bool paused = false;
    bool stepRequested = false;

    void pause();
    void resume();
};
