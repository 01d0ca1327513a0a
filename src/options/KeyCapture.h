#pragma once

#include <cstdint>
#include <string>

#include "objects/Alphabet.h"
#include "orb/OrbSprite.h"
#include "orb/group/OrbGroup.h"

// The binding mode that the key binding page and key-binding option rows share: a veil with a
// two-line prompt, the cancel and erase holds, and the capture of the next key or gamepad input.
namespace keycapture {

// The veil and the prompt lines of one binding.
struct Prompt {
    rt::Ref<OrbSprite> black;
    rt::Ref<Alphabet> text;
    rt::Ref<Alphabet> text2;
};

// What a frame of the binding mode does: capture (no control held), wait (a control is held, not
// yet long enough), cancel or erase.
enum class Hold { FREE, HOLDING, CANCEL, ERASE };

// Veils the page, shows "Rebinding" with the name, switches the volume keys off and plays the
// scroll sound.
Prompt open(OrbGroup& page, const std::string& name);
// Destroys the veil and the prompt and takes them out of the page.
void close(OrbGroup& page, Prompt& prompt);
// Counts the hold of the cancel control (ESCAPE, B) or else the erase control (BACKSPACE, BACK);
// reports it once held past half a second. Without either the count returns to 0.

Hold holds(double elapsed, double& holdingEsc);
// The key (keyboard) or gamepad input taken this frame, or NONE: a press other than the cancel and
// erase controls, or a release of one of them (a short tap binds the control itself).
int32_t captured(bool keyboard);
// The display name of a key code or gamepad input id.
std::string nameOf(int32_t code, bool keyboard);
// In gamepad mode with a PlayStation 4 pad, the one-letter names "[" and "]" show the glyph.
void playstationCheck(Alphabet& text, bool keyboard);

}  // namespace keycapture
