#pragma once

#include "backend/BaseStage.h"
#include "objects/BGSprite.h"
#include "states/stages/objects/MallCrowd.h"

// The Christmas mall: two crowds and Santa bobbing on beats and countdown ticks, the lower crowd
// cheering on "Hey!", and in story mode the lights going out before "frost-nightmare".
class Mall : public BaseStage {
    RT_CLASS(Mall);

public:
    // Null with low quality.
    rt::Ref<BGSprite> upperBoppers;
    rt::Ref<MallCrowd> bottomBoppers;
    rt::Ref<BGSprite> santa;

    void create() override;
    void countdownTick(Countdown count, int32_t num) override;
    void beatHit() override;
    void eventCalled(const std::string& eventName, const std::string& value1, const std::string& value2,
                     std::optional<double> flValue1, std::optional<double> flValue2, double strumTime) override;

    void everyoneDance();
    void gingerbreadEndCutscene();
};
