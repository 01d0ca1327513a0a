#pragma once

#include <functional>

#include "backend/BaseStage.h"
#include "orb/util/OwnerLink.h"
#include "cutscenes/CutsceneHandler.h"
#include "objects/BGSprite.h"
#include "orb/group/OrbTypedGroup.h"
#include "orb/sound/OrbSound.h"
#include "orbanimate/VorpaOrbAnimate.h"
#include "states/stages/objects/BackgroundTank.h"
#include "states/stages/objects/GunnersBG.h"

// The battlefield: sky, drifting clouds, ruins in depth, smoke, a bobbing watchtower, a tank
// rolling behind, soldiers running across the field who are shot on the speaker's cues, and a
// row of tanks in front of the characters bobbing on beats and even countdown ticks. In story
// mode its three songs open with a scripted intro in place of the countdown.
class Tank : public BaseStage {
    RT_CLASS(Tank);

public:
    ~Tank() override;

    // Null with low quality.
    rt::Ref<BGSprite> tankWatchtower;
    rt::Ref<BackgroundTank> tankGround;
    rt::Ref<OrbTypedGroup<GunnersBG>> gunnerRun;
    rt::Ref<OrbTypedGroup<BGSprite>> foregroundSprites;
    // The current intro's runner and its sprites; destroyed when the intro ends.
    rt::Ref<CutsceneHandler> cutsceneHandler;
    rt::Ref<VorpaOrbAnimate> gunner;
    rt::Ref<VorpaOrbAnimate> vira;
    rt::Ref<OrbSprite> boyfriendCutscene;
    // The intro's sound started last, stopped by a skip.
    rt::Ref<OrbSound> audioPlaying;
    // For scripts.
    int32_t dualWieldAnimPlayed = 0;

    void create() override;
    void createPost() override;
    void countdownTick(Countdown count, int32_t num) override;
    void beatHit() override;
    void everyoneDance();

    // The intros (TankCutscenes.cpp).
    void prepareCutscene();
    void grumbleIntro();
    void cannonsIntro();
    void overloadIntro();
    void zoomBack();

private:
    void spawnGunners();
    void finishCutscene();
    void skipCutscene();
    // The overload intro's step when one of the atlas animations of `vira` ends.
    void viraAnimationEnded();

    // The listener of `viraAnimationEnded` on the atlas of `vira`, until the last animation ends.
    rt::Value viraEnded_;
    // What that listener and the intros' callbacks reach the stage through: a script may keep
    // `vira` or the runner after the stage is gone, and the stage holds the runner.
    rt::Ref<OwnerLink<Tank>> _link = rt::make<OwnerLink<Tank>>(this);

    // A function value without arguments that runs `action` on the stage while it lives.
    rt::Value linked(const char* name, std::function<void(Tank&)> action) const;
};
