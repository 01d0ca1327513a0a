/*
 * Runs the steps of rebinding a key or gamepad input for a page that drives them frame by frame.
 * The page calls open once, asks holds and captured during its updates, and ends with close. The
 * hold counter belongs to the caller and is passed in by reference, so no state is kept here
 * between frames. open switches the volume keys off and close does not switch them back on, which
 * leaves that to the caller.
 */
#include "options/KeyCapture.h"

#include "backend/ClientPrefs.h"
#include "backend/InputFormatter.h"
#include "backend/Language.h"
#include "objects/AlphaCharacter.h"
#include "orb/OrbG.h"
#include "orb/input/OrbBaseKeyList.h"
#include "orb/input/gamepad/OrbGamepad.h"
#include "orb/input/gamepad/OrbGamepadInputID.h"
#include "orb/input/gamepad/OrbGamepadManager.h"
#include "orb/input/keyboard/OrbKey.h"
#include "orb/input/keyboard/OrbKeyboard.h"
#include "orb/tweens/OrbEase.h"
#include "orb/tweens/OrbTween.h"
#include "orb/tweens/misc/VarTween.h"
#include "states/MenuFx.h"

namespace keycapture {

namespace {

using Pad = OrbGamepadInputID;

int32_t capturedKey() {
    // The gamepad NONE also stands for "no key", so callers test one value in both modes.
    if (!OrbG::keys->justPressed->get_ANY() && !OrbG::keys->justReleased->get_ANY()) return Pad::NONE;
    const int32_t pressed = OrbG::keys->firstJustPressed();
    const int32_t released = OrbG::keys->firstJustReleased();
    // Pressing ESCAPE falls through and gives NONE; its release in a later frame gives ESCAPE.
    // That gap leaves time for the hold to count as a cancel. Another key pressed in the frame of
    // that release wins.
    if (pressed > -1 && pressed != OrbKey::ESCAPE && pressed != OrbKey::BACKSPACE) return pressed;
    if (released == OrbKey::ESCAPE || released == OrbKey::BACKSPACE) return released;
    return Pad::NONE;
}

int32_t capturedButton() {
    OrbGamepadManager& pads = *OrbG::gamepads;
    if (!pads.anyJustPressed(Pad::ANY) && !pads.anyJustPressed(Pad::LEFT_TRIGGER) &&
        !pads.anyJustPressed(Pad::RIGHT_TRIGGER) && !pads.anyJustReleased(Pad::ANY))
        return Pad::NONE;
    int32_t pressed = Pad::NONE;
    int32_t released = Pad::NONE;
    // Triggers are looked at before the other inputs, the left one first, and a trigger press
    // skips the search through the pads.
    if (pads.anyJustPressed(Pad::LEFT_TRIGGER)) {
        pressed = Pad::LEFT_TRIGGER;
    } else if (pads.anyJustPressed(Pad::RIGHT_TRIGGER)) {
        pressed = Pad::RIGHT_TRIGGER;
    } else {
        for (int32_t i = 0; i < pads.get_numActiveGamepads(); ++i) {
            const OrbGamepad* pad = pads.getByID(i);
            if (!pad) continue;
            pressed = pad->firstJustPressedID();
            released = pad->firstJustReleasedID();
            // Stops at the first pad with news, so a press and a release from different pads are
            // not mixed.
            if (pressed != Pad::NONE || released != Pad::NONE) break;
        }
    }
    // B and BACK follow the keyboard rule for ESCAPE and BACKSPACE: their press is passed over and
    // their release counts.
    if (pressed != Pad::NONE && pressed != Pad::BACK && pressed != Pad::B) return pressed;
    if (released == Pad::BACK || released == Pad::B) return released;
    return Pad::NONE;
}

}  // namespace

Prompt open(OrbGroup& page, const std::string& name) {
    Prompt prompt;
    prompt.black = rt::make<OrbSprite>();
    // One white pixel is stretched to the screen size, and updateHitbox then brings the hitbox in
    // line with the scale. The alpha starts at 0 for the fade to 0.6.
    prompt.black->makeGraphic(1, 1, 0xFFFFFFFF);
    prompt.black->scale->set(OrbG::width, OrbG::height);
    prompt.black->updateHitbox();
    prompt.black->set_alpha(0);
    OrbTween::tween(rt::Value(prompt.black), menufx::fields({{"alpha", 0.6}}), 0.35, menufx::tweenOptions(OrbEase::linear));
    page.add(prompt.black.get());

    auto values = rt::make<rt::Array>();
    // The name takes the place of {1}, so "Left" gives "Rebinding Left".
    values->push(name);
    prompt.text = rt::make<Alphabet>(OrbG::width / 2.0, 160,
                                     Language::getPhrase("controls_rebinding", rt::Value("Rebinding {1}"), values), false);
    prompt.text->set_alignment(Alignment::CENTERED);
    page.add(prompt.text.get());
    prompt.text2 = rt::make<Alphabet>(
        OrbG::width / 2.0, 340,
        Language::getPhrase("controls_rebinding2", rt::Value("Hold ESC to Cancel\nHold Backspace to Delete")), true);
    prompt.text2->set_alignment(Alignment::CENTERED);
    page.add(prompt.text2.get());

    // Otherwise a volume key pressed as the new binding would change the volume as well.
    ClientPrefs::toggleVolumeKeys(false);
    menufx::playSound("scrollMenu");
    return prompt;
}

void close(OrbGroup& page, Prompt& prompt) {
    for (OrbBasic* part : {static_cast<OrbBasic*>(prompt.black.get()), static_cast<OrbBasic*>(prompt.text.get()),
                           static_cast<OrbBasic*>(prompt.text2.get())}) {
        // Empty parts are skipped, so a prompt that was not fully set up can be closed. The prompt
        // keeps its references, so its parts are destroyed but not null afterwards.
        if (!part) continue;
        part->destroy();
        page.remove(part, true);
    }
}

Hold holds(double elapsed, double& holdingEsc) {
    const bool cancel = OrbG::keys->pressed->check(OrbKey::ESCAPE) || OrbG::gamepads->anyPressed(Pad::B);
    // Cancel wins when both controls are held.
    const bool erase = !cancel && (OrbG::keys->pressed->check(OrbKey::BACKSPACE) || OrbG::gamepads->anyPressed(Pad::BACK));
    if (!cancel && !erase) {
        holdingEsc = 0;
        return Hold::FREE;
    }
    // One count serves both controls, so going from one to the other without a free frame keeps
    // the time. With frames of 0.125 s the fourth reaches 0.5 and still waits; the fifth, at
    // 0.625, reports. Later frames go on reporting until release, so the caller must end the mode.
    holdingEsc += elapsed;
    if (holdingEsc <= 0.5) return Hold::HOLDING;
    return cancel ? Hold::CANCEL : Hold::ERASE;
}

int32_t captured(bool keyboard) { return keyboard ? capturedKey() : capturedButton(); }

std::string nameOf(int32_t code, bool keyboard) {
    return keyboard ? InputFormatter::getKeyName(code) : InputFormatter::getGamepadName(code);
}

void playstationCheck(Alphabet& text, bool keyboard) {
    if (keyboard) return;
    const OrbGamepad* pad = OrbG::gamepads->firstActive.get();
    // The test looks at the first active pad, which may be null when none is in use.
    if (!pad || pad->detectedModel != OrbGamepadModel::PS4 || (text.text != "[" && text.text != "]")) return;
    AlphaCharacter* letter = text.letterAt(0);
    if (!letter) return;
    letter->set_image("alphabet_playstation");
    letter->updateHitbox();
    // The shift is added to the offset that updateHitbox leaves, so it comes after that call.
    letter->offset->x += 4;
    letter->offset->y -= 5;
}

}  // namespace keycapture
