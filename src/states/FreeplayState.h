#pragma once

#include <string>

#include "backend/MusicBeatState.h"
#include "orb/OrbSprite.h"
#include "orb/sound/OrbSound.h"

// Song selection by mouse: two song buttons, a back button and, once both songs have a score on
// their hard charts, a button to the second main menu. A chosen song loads its hard chart (or,
// without one, its plain chart), fills the play state's statics and starts the play state after
// a two-second fade to black.
class FreeplayState : public MusicBeatState {
    RT_CLASS(FreeplayState);

public:
    rt::Ref<OrbSprite> bg;
    rt::Ref<OrbSprite> backBtn;
    rt::Ref<OrbSprite> btnNP;
    rt::Ref<OrbSprite> btnTLM;
    // Null while the second main menu is locked.
    rt::Ref<OrbSprite> btnNextKii;
    // A choice was made; input is ignored from then on.
    bool selectedSomethin = false;

    // Set by scripts only; stopped and dropped by `destroyFreeplayVocals`.
    static rt::Ref<OrbSound> vocals;

    void create() override;
    void update(double elapsed) override;
    // Loads the song's chart and leaves for the play state; a song without a chart is refused.
    void selectSong(const std::string& name);

    static void destroyFreeplayVocals();
};
