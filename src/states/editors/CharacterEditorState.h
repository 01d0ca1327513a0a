#pragma once

#include <string>

#include "backend/MusicBeatState.h"
#include "backend/ui/VorpaUIEvent.h"
#include "objects/Character.h"

// The character editor: one character file's sheets, animations, offsets and colours.
class CharacterEditorState : public MusicBeatState, public VorpaUIEvent {
    RT_CLASS(CharacterEditorState);

public:
    explicit CharacterEditorState(std::string character = Character::DEFAULT_CHARACTER, bool goToPlayState = true);

    std::string _char;
    bool _goToPlayState = true;

    void UIEvent(const std::string& id, const rt::Value& sender) override;
};
