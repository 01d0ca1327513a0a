#pragma once

#include <optional>

#include "backend/MusicBeatState.h"
#include "objects/Alphabet.h"
#include "objects/Bar.h"
#include "objects/Character.h"
#include "orb/OrbCamera.h"
#include "orb/OrbSprite.h"
#include "orb/group/OrbTypedGroup.h"
#include "orb/group/OrbTypedSpriteGroup.h"
#include "orb/math/OrbBasePoint.h"
#include "orb/text/OrbText.h"
#include "orb/tweens/OrbTween.h"

// The calibration screen: two characters dance to a looping song at 128 beats per minute. In the
// combo-offset mode the rating picture and the combo numbers are placed by keys, by dragging with
// the mouse or with a gamepad-driven pointer; in the note-delay mode a bar from -500 to 500 ms sets
// the delay, which moves every beat reaction of the screen along with it.
class NoteOffsetState : public MusicBeatState {
    RT_CLASS(NoteOffsetState);

public:
    std::string stageDirectory = "week1";
    rt::Ref<Character> boyfriend;
    rt::Ref<Character> gf;
    rt::Ref<OrbCamera> camHUD;
    rt::Ref<OrbCamera> camGame;
    rt::Ref<OrbCamera> camOther;
    // Never added; its x anchors the combo placement.
    rt::Ref<OrbText> coolText;
    rt::Ref<OrbSprite> rating;
    rt::Ref<OrbTypedSpriteGroup> comboNums;
    rt::Ref<OrbTypedGroup<OrbText>> dumbTexts;
    // The delay the bar shows and edits, milliseconds.
    double barPercent = 0;
    int32_t delayMin = -500;
    int32_t delayMax = 500;
    rt::Ref<Bar> timeBar;
    rt::Ref<OrbText> timeTxt;
    rt::Ref<Alphabet> beatText;
    rt::Ref<OrbTween> beatTween;
    rt::Ref<OrbText> changeModeText;
    rt::Ref<OrbSprite> controllerPointer;
    bool _lastControllerMode = false;
    double holdTime = 0;
    // True for the combo-offset mode, false for the note-delay mode.
    bool onComboMenu = true;
    // Null: nothing dragged; false: the rating; true: the numbers.
    std::optional<bool> holdingObjectType;
    rt::Ref<OrbBasePoint> startMousePos = rt::make<OrbBasePoint>(0, 0);
    rt::Ref<OrbBasePoint> startComboOffset = rt::make<OrbBasePoint>(0, 0);
    rt::Ref<OrbTween> zoomTween;
    int32_t lastBeatHit = -1;

    void create() override;
    void update(double elapsed) override;
    void beatHit() override;
    void createTexts();
    void reloadTexts();
    void repositionCombo();
    void updateMode();
    void updateNoteDelay();

private:
    void updateComboPlacement(int32_t stepSize, double elapsed);
    void updateDelayBar(int32_t stepSize, double elapsed);
    void leave();
    // The pointer's screen position on the HUD camera: the gamepad pointer or the mouse.
    void pointerPosition(double& x, double& y) const;
    // Offset `index` of the combo placement; 0 when the array lacks it.
    static int32_t offsetAt(int32_t index);
    static void setOffset(int32_t index, int32_t value);
};
