#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "backend/BaseStage.h"
#include "objects/BGSprite.h"
#include "orb/addons/display/OrbTiledSprite.h"
#include "orb/graphics/frames/OrbAtlasFrames.h"
#include "orb/group/OrbTypedSpriteGroup.h"
#include "orb/sound/OrbSound.h"
#include "orb/util/OrbTimer.h"
#include "runtime/Array.h"
#include "shaders/RainShader.h"
#include "states/stages/VedoState.h"
#include "states/stages/objects/DUzoSpeaker.h"
#include "states/stages/objects/SpraycanAtlasSprite.h"

// The rainy street at night: a scrolling sky, city layers, a highway with two passing cars and a
// traffic light, the speaker the girlfriend sits on (she raises a knife while the player's health
// is low), a pile of spray cans with the can the opponent throws and the player shoots, and rain
// that grows over the song. Its note types make the opponent light, kick and knee the can and the
// player cock and fire; in story mode two songs get video cutscenes.
//
// Fields that low quality skips, and the props and sounds the chart's note types do not need,
// stay null.
class HarborStreets : public BaseStage {
    RT_CLASS(HarborStreets);

public:
    ~HarborStreets() override;

    int32_t MIN_BLINK_DELAY = 3;
    int32_t MAX_BLINK_DELAY = 7;
    double VULTURE_THRESHOLD = 0.5;
    int32_t blinkCountdown = 3;
    rt::Ref<RainShader> rainShader;
    double rainShaderStartIntensity = 0;
    double rainShaderEndIntensity = 0;
    rt::Ref<OrbTiledSprite> scrollingSky;
    rt::Ref<BGSprite> harborTraffic;
    rt::Ref<BGSprite> harborCars;
    rt::Ref<BGSprite> harborCars2;
    rt::Ref<OrbSprite> viraFade;
    rt::Ref<SpraycanAtlasSprite> spraycan;
    rt::Ref<BGSprite> spraycanPile;
    // Every scenery sprite in the order added; a shot darkens them all.
    rt::Ref<rt::Array> darkenable = rt::make<rt::Array>();
    rt::Ref<DUzoSpeaker> duzo;
    // The chart's distinct note types in order of first appearance.
    rt::Ref<rt::Array> noteTypes = rt::make<rt::Array>();
    bool videoEnded = false;
    rt::Value cutsceneHandler;
    rt::Ref<OrbTypedSpriteGroup> casingGroup;
    rt::Ref<OrbAtlasFrames> casingFrames;
    rt::Ref<OrbSound> gunPrepSnd;
    rt::Ref<OrbSound> bonkSnd;
    rt::Ref<OrbSound> lightCanSnd;
    rt::Ref<OrbSound> kickCanSnd;
    rt::Ref<OrbSound> kneeCanSnd;
    VedoState currentVedoState = VedoState::STATE_DEFAULT;
    bool animationFinished = false;
    // Traffic: the light is red; the beat of its last change and the beats to the next.
    bool lightsStop = false;
    int32_t lastChange = 0;
    int32_t changeInterval = 8;
    bool carWaiting = false;
    bool carInterruptable = true;
    bool car2Interruptable = true;
    rt::Ref<OrbTimer> viraFlicker;

    void update(double elapsed) override;
    void create() override;
    void createPost() override;
    void startSong() override;
    void beatHit() override;
    void sectionHit() override;
    void goodNoteHit(const rt::Ref<Note>& note) override;
    void opponentNoteHit(const rt::Ref<Note>& note) override;
    void noteMiss(const rt::Ref<Note>& note) override;
    // Stops the flicker and cutscene timers, which hold the stage.
    void destroy() override;

    void precache();
    void setupRainShader();

    // Traffic.
    void driveCar(const rt::Ref<BGSprite>& sprite);
    void driveCarBack(const rt::Ref<OrbSprite>& sprite);
    void driveCarLights(const rt::Ref<BGSprite>& sprite);
    void finishCarLights(const rt::Ref<BGSprite>& sprite);
    void changeLights(int32_t beat);

    // The girlfriend on the speaker.
    void transitionState();
    void onVedoAnimationFinished(const std::string& animationName);
    void updateDUzoEye(bool finishInstantly = false);

    // Shots and their traces.
    void createCasing();
    void darkenStageProps();
    void showViraFade();

    // Story-mode cutscenes.
    void videoCutscene(const std::optional<std::string>& videoName = std::nullopt);
    void deduvezCutscene();

private:
    void traffic();
    void addScenery(const rt::Ref<OrbSprite>& sprite);
    void prepareSpraycan();
    void prepareGun();
    void startFlicker(double tick);
    void cutsceneFinished(const rt::Value& music);
    void cutsceneSkipped(const rt::Value& music);
    bool spraycanReady_ = false;
    bool gunReady_ = false;
    // What the functions that end car trips reach: the stage while it lives, so that the kept
    // trip options do not hold the stage.
    struct TripLink : rt::Object {
        HarborStreets* stage = nullptr;
    };
    rt::Ref<TripLink> tripLink_;
    // The angle and path options of each kind of car trip, made with the traffic and reused; a
    // path's holds the function that ends the trip.
    rt::Value tripOptions_[4][2];
    void makeTripOptions();
    void trip(const rt::Ref<OrbSprite>& car, int32_t kind, double fromAngle, double toAngle, double duration,
              double startDelay = 0);
    rt::Value tripDone(int32_t kind);
};
