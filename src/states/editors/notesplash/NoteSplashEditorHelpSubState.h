#pragma once

#include "backend/MusicBeatSubstate.h"

// The note-splash editor's help: its keys over a dimmed screen, closed with F1 or back.
class NoteSplashEditorHelpSubState : public MusicBeatSubstate {
    RT_CLASS(NoteSplashEditorHelpSubState);

public:
    NoteSplashEditorHelpSubState();

    void update(double elapsed) override;
};
