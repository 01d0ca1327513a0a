#pragma once

#include <optional>
#include <string>

#include "backend/MusicBeatState.h"
#include "backend/ui/VorpaUIEvent.h"

// The stage editor: a stage file's objects, characters' places and camera, laid out on screen.
class StageEditorState : public MusicBeatState, public VorpaUIEvent {
    RT_CLASS(StageEditorState);

public:
    explicit StageEditorState(std::optional<std::string> stageName = std::nullopt, rt::Value cachedJson = rt::Value());

    rt::Value stageJson;
    std::string lastLoadedStage;

    void UIEvent(const std::string& id, const rt::Value& sender) override;
};
