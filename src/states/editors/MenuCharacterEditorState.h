#pragma once

#include "backend/MusicBeatState.h"
#include "backend/ui/VorpaUIEvent.h"

// The story-menu character editor: one menu character file on the story menu's three slots.
class MenuCharacterEditorState : public MusicBeatState, public VorpaUIEvent {
    RT_CLASS(MenuCharacterEditorState);

public:
    MenuCharacterEditorState();

    void UIEvent(const std::string& id, const rt::Value& sender) override;
};
