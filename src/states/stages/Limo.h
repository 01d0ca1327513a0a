#pragma once

#include "backend/BaseStage.h"
#include "objects/BGSprite.h"
#include "orb/group/OrbTypedGroup.h"
#include "orb/util/OrbTimer.h"
#include "states/stages/HenchmenKillState.h"
#include "states/stages/objects/BackgroundDancer.h"

// The limousine ride: a fast car that may speed past on any beat, and the "Kill Henchmen"
// sequence in which a pole sweeps the dancers off the background limousine, which then races off
// and comes back with them.
class Limo : public BaseStage {
    RT_CLASS(Limo);

public:
    // The fields that low quality skips stay null.
    rt::Ref<OrbTypedGroup<BackgroundDancer>> grpLimoDancers;
    rt::Ref<BGSprite> fastCar;
    bool fastCarCanDrive = true;
    HenchmenKillState limoKillingState = HenchmenKillState::WAIT;
    rt::Ref<BGSprite> limoMetalPole;
    rt::Ref<BGSprite> limoLight;
    rt::Ref<BGSprite> limoCorpse;
    rt::Ref<BGSprite> limoCorpseTwo;
    rt::Ref<BGSprite> bgLimo;
    rt::Ref<OrbTypedGroup<BGSprite>> grpLimoParticles;
    double dancersDiff = 320;
    // Pixels per second while the background limousine leaves and returns; positive moves it left.
    double limoSpeed = 0;
    // Running while the car is on its pass.
    rt::Ref<OrbTimer> carTimer;

    void create() override;
    void createPost() override;
    void update(double elapsed) override;
    void beatHit() override;
    void openSubState(const rt::Ref<OrbSubState>& subState) override;
    void closeSubState() override;
    void eventCalled(const std::string& eventName, const std::string& value1, const std::string& value2,
                     std::optional<double> flValue1, std::optional<double> flValue2, double strumTime) override;

    // Stops a running car pass, whose timer holds the stage.
    void destroy() override;

    void fastCarDrive();
    void resetFastCar();
    void killHenchmen();
    void resetLimoKill();
    void dancersParenting();

private:
    void stepKilling(double elapsed);
    void hitDancer(int32_t index, const BackgroundDancer& dancer);
    void gore(const char* image, double x, double y, const std::string& anim, bool flipped = false);
};
