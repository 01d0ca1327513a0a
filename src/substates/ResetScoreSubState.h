#pragma once

#include <string>

#include "backend/MusicBeatSubstate.h"
#include "objects/Alphabet.h"
#include "objects/HealthIcon.h"
#include "orb/OrbSprite.h"
#include "runtime/Array.h"

// A yes-or-no prompt that erases one saved score: a week's at one difficulty (week mode, `week`
// 0 or more) or a song's score and rating at one difficulty (song mode, `week` −1, with the
// character's icon). Left or right toggles the choice, accept confirms, back cancels.
class ResetScoreSubState : public MusicBeatSubstate {
    RT_CLASS(ResetScoreSubState);

public:
    ResetScoreSubState(const std::string& song, int32_t difficulty, const std::string& character, int32_t week = -1);

    rt::Ref<OrbSprite> bg;
    // The question's two rows, which fade in.
    rt::Ref<rt::Array> alphabetArray = rt::make<rt::Array>();
    rt::Ref<HealthIcon> icon;
    bool onYes = false;
    rt::Ref<Alphabet> yesText;
    rt::Ref<Alphabet> noText;
    std::string song;
    int32_t difficulty = 0;
    int32_t week = -1;

    void update(double elapsed) override;
    // Shows the chosen side at full size and opacity, the other smaller and dimmed.
    void updateOptions();

private:
    rt::Ref<Alphabet> row(double y, const std::string& text);
};
