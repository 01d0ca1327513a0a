#pragma once

#include "backend/MusicBeatState.h"
#include "backend/ui/VorpaUIEvent.h"

// The note-splash editor: a splash sheet's animations, offsets and colours per lane.
class NoteSplashEditorState : public MusicBeatState, public VorpaUIEvent {
    RT_CLASS(NoteSplashEditorState);

public:
    NoteSplashEditorState();

    void UIEvent(const std::string& id, const rt::Value& sender) override;
};
