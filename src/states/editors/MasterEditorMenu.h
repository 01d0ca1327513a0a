#pragma once

#include "backend/MusicBeatState.h"

// The editors hub: picks one of the eight editors and the mod folder they work in.
class MasterEditorMenu : public MusicBeatState {
    RT_CLASS(MasterEditorMenu);

public:
    MasterEditorMenu();
};
