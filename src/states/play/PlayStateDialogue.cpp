// The JSON dialogue box before the countdown and after the song's end.

#include "orb/OrbG.h"
#include "orb/system/frontEnds/LogFrontEnd.h"
#include "runtime/Array.h"
#include "runtime/Function.h"
#include "runtime/Numbers.h"
#include "states/PlayState.h"

// Opens a dialogue box over the song and wires its three callbacks back to this state. A call
// while a box is open returns at once. Data without a filled "dialogue" array logs a warning and
// goes straight on through startAndEnd, so the song is not held up. The callbacks reach the state
// through its shared link, whose target destroy() sets to null, so a box that outlives the state
// does nothing.
void PlayState::startDialogue(const rt::Value& dialogueData, const std::string& musicName) {
    if (vorpaDialogue) return;
    const rt::Array* lines = rt::getField(dialogueData, "dialogue").asArray();
    if (!lines || lines->length() == 0) {
        OrbG::log->warn(rt::Value("Your dialogue file is badly formatted!"));
        startAndEnd();
        return;
    }
    inCutscene = true;
    vorpaDialogue = rt::make<DialogueBoxVorpa>(dialogueData, musicName);
    vorpaDialogue->scrollFactor->set(0, 0);
    const rt::Ref<OwnerLink<PlayState>> link = _link;
    // Read when the box opens, not when it finishes: this decides whether its end leads to endSong
    // or to startCountdown.
    const bool ending = endingSong;
    vorpaDialogue->finishThing = rt::makeFunction("dialogueDone", 0, [link, ending](std::span<const rt::Value>) {
        PlayState* self = link->target;
        if (!self) return rt::Value();
        // Cleared before going on, so a dialogue started from endSong or startCountdown gets past
        // the check for an open box.
        self->vorpaDialogue = nullptr;
        if (ending) self->endSong();
        else self->startCountdown();
        return rt::Value();
    });
    vorpaDialogue->nextDialogueThing = rt::makeFunction("startNextDialogue", 0, [link](std::span<const rt::Value>) {
        PlayState* self = link->target;
        if (!self) return rt::Value();
        self->startNextDialogue();
        return rt::Value();
    });
    vorpaDialogue->skipDialogueThing = rt::makeFunction("skipDialogue", 0, [link](std::span<const rt::Value>) {
        PlayState* self = link->target;
        if (!self) return rt::Value();
        self->skipDialogue();
        return rt::Value();
    });
    vorpaDialogue->set_cameras(rt::make<rt::Array>(std::vector<rt::Value>{rt::Value(camHUD)}));
    add(vorpaDialogue.get());
}

void PlayState::startNextDialogue() {
    // Counted before the hook runs, so scripts receive the advanced number; skipDialogue sends the
    // number as it stands.
    dialogueCount = rt::saturatingAdd(dialogueCount, 1);
    callOnScripts("onNextDialogue", {dialogueCount});
}

void PlayState::skipDialogue() { callOnScripts("onSkipDialogue", {dialogueCount}); }
