#pragma once

#include <string>

#include "backend/MusicBeatState.h"
#include "orb/OrbSprite.h"

// The second main menu, unlocked from song selection: a random character background that sways
// with the pointer, three buttons (freeplay, settings, quit) and a song panel that slides up from
// below with one song. Driven by the mouse alone.
class MainMenu2State : public MusicBeatState {
    RT_CLASS(MainMenu2State);

public:
    rt::Ref<OrbSprite> bg;
    rt::Ref<OrbSprite> titleKii;
    rt::Ref<OrbSprite> btnFreeplay;
    rt::Ref<OrbSprite> btnSettings;
    rt::Ref<OrbSprite> btnQuit;
    rt::Ref<OrbSprite> txtSelect;
    rt::Ref<OrbSprite> btnMP;
    // Shown only while the pointer is over the song button.
    rt::Ref<OrbSprite> photoMP;
    rt::Ref<OrbSprite> btnBack;
    rt::Ref<OrbSprite> tvOverlay;
    // The song panel is in view or sliding into view.
    bool inFreeplay = false;
    // The state is being left; clicks are ignored.
    bool transitioning = false;

    void create() override;
    void update(double elapsed) override;
    void goToFreeplay();
    void goToMenu();
    // Loads the song's hard chart and leaves for the play state; a song without one is refused.
    void selectSong(const std::string& name);

private:
    // Slides the buttons and the panel by `dy` pixels.
    void slide(double dy);
};
