#pragma once

#include <string>

#include "backend/MusicBeatState.h"
#include "orb/OrbSprite.h"
#include "orb/group/OrbTypedGroup.h"
#include "runtime/Array.h"

// The main menu: an animated background, a walking character, an overlay and four picture items
// (song selection, settings, credits, gallery) chosen with the menu actions or the mouse. A choice
// blows up the item, fades the camera to black and switches to the item's screen; back returns
// to the title screen. Holds the engine's version text, which the presence client, the script
// bridges, the update check and the chart exporter read.
class MainMenuState : public MusicBeatState {
    RT_CLASS(MainMenuState);

public:
    MainMenuState();

    int32_t curSelected = 0;
    rt::Ref<OrbTypedGroup<OrbSprite>> menuItems;
    // Item names: each is the item's picture and the key of its target screen.
    rt::Ref<rt::Array> optionShifts;
    rt::Ref<OrbSprite> bgLoop;
    rt::Ref<OrbSprite> skarrowWalk;
    rt::Ref<OrbSprite> popOverlay;
    // A choice or back was taken; input is ignored from then on.
    bool transitioning = false;

    static std::string vorpaEngineVersion;

    void create() override;
    void update(double elapsed) override;
    // Moves the highlight by `huh`, jumping to the other end past either end, and restyles the items.
    void changeItem(int32_t huh = 0);
    void selectItem();
};
