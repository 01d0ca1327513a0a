#pragma once

#include <functional>
#include <string>

#include "orb/OrbSprite.h"
#include "orb/addons/text/OrbTypeText.h"
#include "orb/group/OrbTypedSpriteGroup.h"
#include "orb/text/OrbText.h"
#include "orb/util/OrbTimer.h"
#include "orb/util/OwnerLink.h"
#include "runtime/Array.h"

// The pixel-art dialogue of the school songs: a tinted background fades in, the speech box opens,
// and each line (":speaker:text") types itself out beside the speaker's portrait. Accept
// completes or advances a line, back closes the whole dialogue; the close fades everything out
// and, 1.5 s after it began, calls `finishThing` and kills the box. The box dresses itself by
// the loaded song; a song it has no style of its own for takes the first school song's.
class DialogueBox : public OrbTypedSpriteGroup {
    RT_CLASS(DialogueBox);

public:
    // The flag is unused; `lines` is kept (not copied) and consumed from its front.
    DialogueBox(bool talkingRight = true, const rt::Ref<rt::Array>& lines = nullptr);
    // Stops its timers: a box let go without destroy leaves nothing counting for it.
    ~DialogueBox() override;

    rt::Ref<OrbSprite> box;
    std::string curCharacter;
    rt::Ref<rt::Array> dialogueList;
    rt::Ref<OrbTypeText> swagDialogue;
    // Functions without arguments, or null.
    rt::Value finishThing;
    rt::Value nextDialogueThing;
    rt::Value skipDialogueThing;
    rt::Ref<OrbSprite> portraitLeft;
    rt::Ref<OrbSprite> portraitRight;
    rt::Ref<OrbSprite> handSelect;
    rt::Ref<OrbSprite> bgFade;
    rt::Ref<OrbText> skipText;
    std::string songName;
    bool dialogueOpened = false;
    bool dialogueStarted = false;
    bool dialogueEnded = false;
    bool isEnding = false;

    void update(double elapsed) override;
    // Shows the first line of `dialogueList`; with none left the dialogue closes.
    void startDialogue();
    // Splits the first line into its speaker and its text, in place.
    void cleanDialog();
    // The closing sequence.
    void dialogueCompleted();
    void destroy() override;

private:
    rt::Ref<OrbTimer> fadeInTimer_;
    rt::Ref<OrbTimer> fadeOutTimer_;
    rt::Ref<OrbTimer> finishTimer_;
    // What the timers' and the typing's callbacks reach the box through, so they do not keep it
    // alive.
    rt::Ref<OwnerLink<DialogueBox>> link_ = rt::make<OwnerLink<DialogueBox>>(this);

    void cancelTimers();
    // A callback that runs `run` on the box while it lives.
    rt::Value linked(const char* name, std::function<void(DialogueBox&)> run) const;

    // A sprite of the sheet with its one-shot "enter" animation, sized for the pixel zoom.
    rt::Ref<OrbSprite> portrait(double x, const std::string& sheet, const std::string& prefix);
    void lineTyped();
};
