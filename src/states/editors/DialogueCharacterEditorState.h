#pragma once

#include "backend/MusicBeatState.h"
#include "backend/ui/VorpaUIEvent.h"

// The dialogue portrait editor: one portrait file's animations, offsets and scale.
class DialogueCharacterEditorState : public MusicBeatState, public VorpaUIEvent {
    RT_CLASS(DialogueCharacterEditorState);

public:
    DialogueCharacterEditorState();

    void UIEvent(const std::string& id, const rt::Value& sender) override;
};
