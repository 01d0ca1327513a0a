#pragma once

#include "backend/BaseStage.h"

// The dark winter mall; in story mode before "frost-nightmare" the lights come on over a close-up
// high above the stage, then the camera zooms out to the stage.
class MallEvil : public BaseStage {
    RT_CLASS(MallEvil);

public:
    void create() override;

    void frostNightmareCutscene();
};
