#pragma once

#include "backend/BaseStage.h"
#include "cutscenes/DialogueBox.h"
#include "states/stages/objects/BackgroundGirls.h"

// The pixel school yard: sky, school, street, trees, petals and the cheering girls, who dance on
// every beat and change their mood on "BG Freaks Expression". In story mode the song opens with a
// fade from black and the pixel dialogue of its dialogue file.
class School : public BaseStage {
    RT_CLASS(School);

public:
    // Null with low quality on.
    rt::Ref<BackgroundGirls> bgGirls;
    // Null until `initDoof` finds a dialogue file.
    rt::Ref<DialogueBox> doof;

    void create() override;
    void beatHit() override;
    void eventCalled(const std::string& eventName, const std::string& value1, const std::string& value2,
                     std::optional<double> flValue1, std::optional<double> flValue2, double strumTime) override;
    // Drops the dialogue box, whose end would start this stage's countdown.
    void destroy() override;

    // Builds `doof` from the song's dialogue file; without one the intro's fade starts the
    // countdown.
    void initDoof();
    void schoolIntro();
};
