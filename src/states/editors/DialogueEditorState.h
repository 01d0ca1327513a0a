#pragma once

#include "backend/MusicBeatState.h"
#include "backend/ui/VorpaUIEvent.h"

// The dialogue editor: a song's dialogue lines, their speakers and their look, with a live box.
class DialogueEditorState : public MusicBeatState, public VorpaUIEvent {
    RT_CLASS(DialogueEditorState);

public:
    DialogueEditorState();

    void UIEvent(const std::string& id, const rt::Value& sender) override;
};
