#pragma once

#include <vector>

#include "backend/BaseStage.h"
#include "objects/BGSprite.h"
#include "orb/group/OrbTypedGroup.h"
#include "states/stages/objects/HarborGlowGradient.h"
#include "states/stages/objects/HarborGlowParticle.h"
#include "states/stages/objects/HarborTrain.h"

// The harbor: a skyline whose windows light up in a new colour every four beats, a passing
// train, and the "Harbor Glow" event that blacks out the background and bathes the scene in one
// of the window colours.
class Harbor : public BaseStage {
    RT_CLASS(Harbor);

public:
    std::vector<uint32_t> harborLightsColors;
    rt::Ref<BGSprite> harborWindow;
    rt::Ref<BGSprite> harborStreet;
    rt::Ref<HarborTrain> harborTrain;
    int32_t curLight = -1;
    // Null until a chart pushes the glow event.
    rt::Ref<OrbSprite> blastedLightsBlack;
    rt::Ref<HarborGlowGradient> harborGlowGradient;
    rt::Ref<OrbTypedGroup<HarborGlowParticle>> harborGlowParticles;
    rt::Ref<BGSprite> harborWindowEvent;
    // -1 while no glow colour is chosen.
    int32_t curLightEvent = -1;

    void update(double elapsed) override;
    void create() override;
    void beatHit() override;
    void eventCalled(const std::string& eventName, const std::string& value1, const std::string& value2,
                     std::optional<double> flValue1, std::optional<double> flValue2, double strumTime) override;
    void eventPushed(const rt::Ref<QueuedEvent>& event) override;

    // A short white flash of the game camera, half transparent without flashing lights.
    void doFlash();

private:
    bool glowBuilt() const;
    void glowOff();
    void glowOn();
    void glowBurst();
    void zoomBump();
    // The index of `object` among the host's members; -1 when absent.
    int32_t memberIndex(const rt::Ref<OrbBasic>& object) const;
};
