#pragma once

#include <string>

#include "backend/BaseStage.h"
#include "cutscenes/DialogueBox.h"
#include "runtime/Array.h"

// What the two school stages share: the pixel game-over variants, and the intro's pixel dialogue
// box read from the song's dialogue text file.
class SchoolDialogue {
public:
    SchoolDialogue() = delete;

    // Sets the game-over character and sounds to their pixel variants where the chart leaves
    // the key blank.
    static void usePixelGameOver();
    // The trimmed lines of "data/<song>/<song>Dialogue_<language>.txt", else of the file without
    // the language (none when it cannot be read); null when neither exists.
    static rt::Ref<rt::Array> readLines(const std::string& song);
    // A box over `lines` on the play state's HUD camera whose end starts the stage's countdown and
    // which reports its lines to the play state; not added yet.
    static rt::Ref<DialogueBox> makeBox(BaseStage& stage, const rt::Ref<rt::Array>& lines);
};
