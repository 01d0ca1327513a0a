#pragma once

#include "backend/BaseStage.h"
#include "cutscenes/DialogueBox.h"
#include "objects/BGSprite.h"
#include "orb/util/OrbTimer.h"

// The school gone wrong: an animated red school, an afterimage trail behind the opponent, ghouls
// that "Trigger BG Ghouls" flashes on screen, and its own music. In story mode the song opens
// with the opponent coming apart on a red screen, then the pixel dialogue of its dialogue file.
class SchoolEvil : public BaseStage {
    RT_CLASS(SchoolEvil);

public:
    // Made when a "Trigger BG Ghouls" event is queued with low quality off.
    rt::Ref<BGSprite> bgGhouls;
    // Null until `initDoof` finds a dialogue file.
    rt::Ref<DialogueBox> doof;

    void create() override;
    void createPost() override;
    void eventCalled(const std::string& eventName, const std::string& value1, const std::string& value2,
                     std::optional<double> flValue1, std::optional<double> flValue2, double strumTime) override;
    void eventPushed(const rt::Ref<QueuedEvent>& event) override;
    // Drops the dialogue box, whose end would start this stage's countdown.
    void destroy() override;

    void initDoof();
    void schoolIntro();

private:
    // The intro's pending fade to white, until the death sound ends.
    rt::Ref<OrbTimer> whiteOut_;
    bool introDone_ = false;

    // The intro's last step: the crazed sprite and the red screen go, and the dialogue shows.
    void introDied(const rt::Ref<OrbSprite>& crazy, const rt::Ref<OrbSprite>& red);
};
