#pragma once

#include "backend/MusicBeatState.h"
#include "backend/ui/VorpaUIEvent.h"

// The chart editor: edits `PlayState.SONG` on a scrolling grid of note lanes while the song plays.
class ChartingState : public MusicBeatState, public VorpaUIEvent {
    RT_CLASS(ChartingState);

public:
    ChartingState();

    void UIEvent(const std::string& id, const rt::Value& sender) override;
};
