#pragma once

#include "backend/BaseStage.h"
#include "objects/BGSprite.h"
#include "orb/addons/display/OrbTiledSprite.h"
#include "shaders/RainShader.h"
#include "states/stages/objects/DUzoSpeaker.h"
#include "states/stages/objects/DeduvezDarevuHandler.h"
#include "states/stages/objects/ViraDarevuHandler.h"

// The fight stage: a blurred rainy street where the player and the opponent box instead of
// singing. Every note result goes to the player's fight handler and then the opponent's, which
// choose the fighters' animations; lightning strikes every 7 to 15 seconds and the rain speeds up
// for a moment after each good hit. In story mode "darevu" ends with a video.
//
// The scenery that low quality skips stays null, and so does the rain with shaders off.
class HarborDarevu : public BaseStage {
    RT_CLASS(HarborDarevu);

public:
    rt::Ref<RainShader> rainShader;
    // Factor on the rain's time step: raised by good hits, decaying towards 0.02.
    double rainTimeScale = 1.0;
    rt::Ref<OrbTiledSprite> scrollingSky;
    rt::Ref<BGSprite> skyAdditive;
    rt::Ref<BGSprite> lightning;
    rt::Ref<BGSprite> foregroundMultiply;
    rt::Ref<OrbSprite> additionalLighten;
    // Seconds until the next lightning strike.
    double lightningTimer = 3.0;
    rt::Ref<DUzoSpeaker> duzo;
    rt::Ref<ViraDarevuHandler> viraFight = rt::make<ViraDarevuHandler>();
    rt::Ref<DeduvezDarevuHandler> deduvezFight = rt::make<DeduvezDarevuHandler>();

    void update(double elapsed) override;
    void create() override;
    void createPost() override;
    void startSong() override;
    void beatHit() override;
    void goodNoteHit(const rt::Ref<Note>& note) override;
    void opponentNoteHit(const rt::Ref<Note>& note) override;
    void noteMiss(const rt::Ref<Note>& note) override;
    void noteMissPress(int32_t direction) override;

    void applyLightning();
    void precache();
    void setupRainShader();
};
