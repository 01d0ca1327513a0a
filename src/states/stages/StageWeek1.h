#pragma once

#include "backend/BaseStage.h"
#include "objects/BGSprite.h"
#include "states/stages/objects/ZurUdizodFog.h"

// The theatre stage: back wall, floor, two lights and curtains, and the "Zurudizod Spotlight"
// event, which darkens the view, lights one singer and lets fog drift in.
class StageWeek1 : public BaseStage {
    RT_CLASS(StageWeek1);

public:
    // Null until a chart pushes the spotlight event.
    rt::Ref<BGSprite> zurudizodBlack;
    rt::Ref<BGSprite> zurudizodLight;
    rt::Ref<ZurUdizodFog> zurudizodFog;

    void create() override;
    void eventCalled(const std::string& eventName, const std::string& value1, const std::string& value2,
                     std::optional<double> flValue1, std::optional<double> flValue2, double strumTime) override;
    void eventPushed(const rt::Ref<QueuedEvent>& event) override;

private:
    void spotlightOn(int32_t value);
    void spotlightOff();
};
