#pragma once

#include <string>

#include "orb/OrbSprite.h"

// The speech bubble the dialogue and portrait editors show a sample line on, placed and sized
// as the game's dialogue box has it.
namespace SpeechBubble {

// The bubble fixed on the screen, playing "normal"; it has the "normal" and "center" shapes and,
// when `angry`, their angry ones ("angry", "center-angry") too.
rt::Ref<OrbSprite> make(bool angry);
// Shows the shape for the speaker's side ("left" is the normal one mirrored), angry or not.
void showSide(OrbSprite& bubble, const std::string& side, bool angry);

}  // namespace SpeechBubble
