#pragma once

#include <cstdint>
#include <string>

#include "cutscenes/DialogueCharacter.h"
#include "objects/TypedAlphabet.h"
#include "orb/group/OrbTypedSpriteGroup.h"
#include "orb/text/OrbText.h"
#include "runtime/Array.h"

// The speech-bubble dialogue of a dialogue file: a white veil fades in, the speaking portraits
// slide in from their sides, a bubble opens toward the speaker and each line types itself out
// while the speaker plays the line's expression. Accept completes or advances a line, back
// leaves the whole dialogue; once the bubble has folded and the veil has gone, `finishThing`
// runs and the box kills itself.
class DialogueBoxVorpa : public OrbTypedSpriteGroup {
    RT_CLASS(DialogueBoxVorpa);

public:
    static int32_t DEFAULT_TEXT_X;
    static int32_t DEFAULT_TEXT_Y;
    static int32_t LONG_TEXT_ADD;
    static double LEFT_CHAR_X;
    static double RIGHT_CHAR_X;
    static double DEFAULT_CHAR_Y;

    // `dialogueList` is a record whose "dialogue" array holds the lines; a music name starts that
    // music fading in. The first line shows at once.
    explicit DialogueBoxVorpa(const rt::Value& dialogueList, const std::string& song = "");

    int32_t scrollSpeed = 4000;
    rt::Value dialogue;
    rt::Value dialogueList;
    rt::Ref<OrbSprite> bgFade;
    rt::Ref<OrbSprite> box;
    std::string textToType;
    // The portraits (DialogueCharacter), one per speaker.
    rt::Ref<rt::Array> arrayCharacters = rt::make<rt::Array>();
    int32_t currentText = 0;
    double offsetPos = -600;
    rt::Ref<OrbText> skipText;
    rt::Ref<rt::Array> textBoxTypes;
    std::string curCharacter;
    bool dialogueStarted = false;
    bool dialogueEnded = false;
    rt::Ref<TypedAlphabet> daText;
    bool ignoreThisFrame = true;
    std::string closeSound = "dialogueClose";
    double closeVolume = 1;
    int32_t lastCharacter = -1;
    std::string lastBoxType;
    // Functions without arguments, or null.
    rt::Value finishThing;
    rt::Value nextDialogueThing;
    rt::Value skipDialogueThing;

    // The dialogue file at exactly that path, or the fallback script when there is none.
    static rt::Value parseDialogue(const std::string& path);
    // One line "DIALOGUE NOT FOUND" spoken by "bf".
    static rt::Value dummy();
    // Centres the bubble's offsets, then sets them by its animation and mirroring.
    static void updateBoxOffsets(OrbSprite* box);

    void spawnCharacters();
    // Shows the next line that is not null; with none left the dialogue closes.
    void startNextDialog();
    void update(double elapsed) override;

private:
    rt::Array* lines() const;
    DialogueCharacter* character(int32_t index) const;
    // Folds the bubble, drops the text and fades the music: the closing sequence.
    void beginClosing();
    void updateRunning(double elapsed);
    void updateClosing(double elapsed);
    void animatePortraits();
    void slidePortraits(double elapsed);
    // Plays the opening or looping version (`open`) of the bubble type the current animation
    // belongs to; nothing when it belongs to none.
    void replayBubble(bool open, bool reversed);
};
