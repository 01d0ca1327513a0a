// The note-splash editor's frame: the status line, the offset keys with key repeat, previews of
// a splash on the receptors, the mouse on the receptors, leaving and the help.
#include <cmath>

#include "backend/Controls.h"
#include "objects/Note.h"
#include "orb/OrbG.h"
#include "orb/OrbSubState.h"
#include "orb/animation/OrbAnimationController.h"
#include "orb/input/OrbBaseKeyList.h"
#include "orb/input/OrbInput.h"
#include "orb/input/gamepad/OrbGamepadInputID.h"
#include "orb/input/gamepad/OrbGamepadManager.h"
#include "orb/input/keyboard/OrbKey.h"
#include "orb/input/keyboard/OrbKeyboard.h"
#include "orb/input/mouse/OrbMouse.h"
#include "orb/tweens/OrbTween.h"
#include "orb/tweens/misc/VarTween.h"
#include "states/editors/content/UnsavedEdits.h"
#include "states/editors/notesplash/NoteSplashEditorHelpSubState.h"
#include "states/editors/notesplash/NoteSplashEditorState.h"

namespace {

// In seconds: an arrow must be held longer than the delay before it repeats, and then moves the
// offsets about sixty times per second.
constexpr double REPEAT_DELAY = 0.6;
constexpr double REPEAT_STEP = 1.0 / 60;

OrbBaseKeyList& keys(bool justPressed) {
    OrbKeyboard& keyboard = rt::deref(OrbG::keys);
    return rt::deref(justPressed ? keyboard.justPressed : keyboard.pressed);
}
bool pressed(int32_t key) { return keys(false).check(key); }
bool justPressed(int32_t key) { return keys(true).check(key); }

// "[a, b]": the list's text with a blank after every comma.
std::string listText(const rt::Value& list) {
    std::string text = list.toString();
    std::string spaced;
    for (const char c : text) {
        spaced += c;
        if (c == ',') spaced += ' ';
    }
    return spaced;
}

// Whether `shown` holds the numbers of `list` (none when it is not a list); a list holding
// anything but numbers never matches, so its text is built anew.
bool sameItems(const std::vector<double>& shown, const rt::Array* list) {
    const size_t count = list ? static_cast<size_t>(list->length()) : 0;
    if (shown.size() != count) return false;
    for (size_t i = 0; i < count; ++i)
        if (!list->items[i].isNumber() || list->items[i].toFloat() != shown[i]) return false;
    return true;
}

// Something other than a number is stored as 0 just to keep the count; sameItems still rejects
// such a list.
void keepItems(std::vector<double>& shown, const rt::Array* list) {
    shown.clear();
    if (list)
        for (const rt::Value& item : list->items) shown.push_back(item.isNumber() ? item.toFloat() : 0);
}

}  // namespace

void NoteSplashEditorState::updateStatus() {
    const rt::Array* copied = copiedOffset.get();
    const bool named = curAnim && !curAnim->empty();
    const rt::Record* animation = !config.isNull() && named ? animationRecord(curAnim) : nullptr;
    const rt::Array* offsets = animation ? animation->get("offsets").asArray() : nullptr;
    if (statusBuilt_ && sameItems(shownCopied_, copied) && shownAnim_ == curAnim && shownHasRecord_ == (animation != nullptr) &&
        sameItems(shownOffsets_, offsets))
        return;
    statusBuilt_ = true;
    keepItems(shownCopied_, copied);
    shownAnim_ = curAnim;
    // Kept apart from the offsets because a missing record and a record without offsets both leave
    // that list empty, yet only the latter is shown as [0, 0].
    shownHasRecord_ = animation != nullptr;
    keepItems(shownOffsets_, offsets);

    // With offsets 10 and -5 on an animation "a", the second line reads "Current Animation: a
    // ([10, -5])".
    std::string status = "Copied Offsets: " + listText(rt::Value(copiedOffset)) + "\nCurrent Animation: " +
                         (named ? *curAnim : std::string("NONE"));
    if (!config.isNull() && status.find("NONE") == std::string::npos)
        status += " (" + (animation && !offsets ? std::string("[0, 0]") : listText(animation ? animation->get("offsets") : rt::Value())) + ")";
    curText->set_text(status);
}

void NoteSplashEditorState::update(double elapsed) {
    MusicBeatState::update(elapsed);
    // Repeated each frame because the width follows the text; it keeps the line's right end 5
    // pixels from the screen edge.
    errorText->set_x(OrbG::width - errorText->get_width() - 5);

    updateStatus();

    if (!config.isNull()) {
        // The label tells what addOrUpdate would do with the name typed at this moment, which may
        // differ from the current animation.
        addButton->set_label(animationRecord(curAnimText->text) ? "Update" : "Add");
        rt::setField(config, "scale", rt::Value(scaleNumericStepper->value));
    }
    // Has to follow the scale write above, or that write would make a skin just opened look
    // edited, and has to precede the back key, which asks about unsaved edits.
    if (markOnNextFrame_) {
        unsavedMark_.take(skinText(config));
        markOnNextFrame_ = false;
    }

    // While a text field has the focus, keys belong to it: arrows do not move offsets, and the
    // back key does not leave.
    if (!VorpaUIInputText::focusOn) {
        moveOffsets(elapsed);
        if (rt::deref(Controls::instance).get_BACK()) {
            unsavededits::leave(*this, hasUnsavedEdits());
            return;
        }
        if (justPressed(OrbKey::F1)) openSubState(rt::make<NoteSplashEditorHelpSubState>());
    }

    OrbMouse& mouse = rt::deref(OrbG::mouse);
    // The test on the whole group comes first; inside it each receptor is tested on its own, and
    // outside it all go back to "static".
    if (mouse.overlaps(strums.get())) {
        for (const rt::Value& member : strums->get_members()->items)
            if (auto* strum = member.as<StrumNote>()) updateStrumMouse(*strum);
    } else {
        for (const rt::Value& member : strums->get_members()->items)
            if (auto* strum = member.as<StrumNote>()) strum->playAnim(std::string("static"));
    }
}

// Handles the Ctrl shortcuts, then the first press of an arrow, then its repeats, all on the
// current animation. Without a record it returns at once, and then Space previews nothing either.
void NoteSplashEditorState::moveOffsets(double elapsed) {
    rt::Record* animation = curAnim && !curAnim->empty() ? animationRecord(curAnim) : nullptr;
    if (!animation) return;
    // A record may come without offsets (a hand-written skin); they read as [0, 0], and the
    // list is written only by a key that changes it, so looking at an animation edits nothing.
    const auto offset = [animation](int32_t i) {
        const rt::Array* offsets = animation->get("offsets").asArray();
        return offsets ? offsets->get(i).toFloat() : 0.0;
    };
    const auto writableOffsets = [animation]() -> rt::Array& {
        if (!animation->get("offsets").asArray())
            animation->set("offsets", rt::Value(rt::make<rt::Array>(std::initializer_list<rt::Value>{0, 0})));
        rt::Array& offsets = *animation->get("offsets").asArray();
        while (offsets.length() < 2) offsets.push(rt::Value(0));
        return offsets;
    };
    auto move = [&](double dx, double dy) {
        // Opposite arrows held together cancel to zero; returning here keeps them from writing an
        // offsets list into a record that has none.
        if (dx == 0 && dy == 0) return;
        const double x = offset(0) + dx;
        const double y = offset(1) + dy;
        rt::Array& offsets = writableOffsets();
        offsets.set(0, rt::Value(x));
        offsets.set(1, rt::Value(y));
    };

    bool changed = false;
    if (pressed(OrbKey::CONTROL)) {
        if (justPressed(OrbKey::C)) {
            const rt::Array* offsets = animation->get("offsets").asArray();
            // Copied item by item, so moving the animation afterwards does not change what was
            // copied.
            copiedOffset = offsets ? rt::make<rt::Array>(offsets->items)
                                   : rt::make<rt::Array>(std::initializer_list<rt::Value>{0, 0});
        } else if (justPressed(OrbKey::V)) {
            // Another copy, so animations pasted from the same source do not share one list. The
            // call after it pads a pasted list that is too short.
            animation->set("offsets", rt::Value(rt::make<rt::Array>(copiedOffset->items)));
            writableOffsets();
            changed = true;
        } else if (justPressed(OrbKey::R)) {
            animation->set("offsets", rt::Value(rt::make<rt::Array>(std::initializer_list<rt::Value>{0, 0})));
            changed = true;
        }
    }

    // The gamepad manager may be absent, so it is tested first. Shift or the left shoulder button
    // makes each move 10 instead of 1.
    const bool shoulder = OrbG::gamepads && OrbG::gamepads->anyHasState(OrbGamepadInputID::LEFT_SHOULDER, OrbInput::PRESSED);
    const double step = pressed(OrbKey::SHIFT) || shoulder ? 10 : 1;
    // Gives 1, -1 or 0. Left and Up are the plus keys, so Shift with Left turns [3, 4] into [13,
    // 4].
    auto axis = [](bool (*state)(int32_t), int32_t plus, int32_t minus) {
        return static_cast<double>(state(plus)) - static_cast<double>(state(minus));
    };
    if (justPressed(OrbKey::LEFT) || justPressed(OrbKey::RIGHT) || justPressed(OrbKey::UP) || justPressed(OrbKey::DOWN)) {
        move(axis(justPressed, OrbKey::LEFT, OrbKey::RIGHT) * step, axis(justPressed, OrbKey::UP, OrbKey::DOWN) * step);
        changed = true;
    }
    if (pressed(OrbKey::LEFT) || pressed(OrbKey::RIGHT) || pressed(OrbKey::UP) || pressed(OrbKey::DOWN)) {
        // Counts the time during which any arrow is down, so changing arrows without letting go of
        // all of them does not restart the delay.
        holdingArrowsTime += elapsed;
        bool repeated = false;
        if (holdingArrowsTime > REPEAT_DELAY) {
            holdingArrowsElapsed += elapsed;
            // Spends the frame's time in fixed steps, which makes the speed independent of the
            // frame rate. With nothing carried over, a frame of 0.04 seconds makes two moves and
            // leaves about 0.007 for the next.
            while (holdingArrowsElapsed > REPEAT_STEP) {
                move(axis(pressed, OrbKey::LEFT, OrbKey::RIGHT) * step, axis(pressed, OrbKey::UP, OrbKey::DOWN) * step);
                holdingArrowsElapsed -= REPEAT_STEP;
                repeated = true;
            }
        }
        // One preview per frame is enough however many steps were made; returning avoids a second
        // one below.
        if (repeated) {
            playCurAnim();
            return;
        }
    } else {
        holdingArrowsTime = 0;
    }
    if (changed || justPressed(OrbKey::SPACE)) playCurAnim();
}

void NoteSplashEditorState::playCurAnim() {
    const rt::Record* animation = animationRecord(curAnim);
    if (!animation) return;
    const rt::Value noteData = animation->get("noteData");
    // A missing or non-numeric note data previews as 0.
    playStrumAnim(curAnim, noteData.isNumber() || noteData.isBool() ? noteData.toInt() : 0);
    OrbTween::cancelTweensOf(rt::Value(errorText));
    errorText->set_alpha(0);
}

void NoteSplashEditorState::updateStrumMouse(StrumNote& strum) {
    OrbMouse& mouse = rt::deref(OrbG::mouse);
    if (!mouse.overlaps(&strum)) {
        strum.playAnim(std::string("static"));
        return;
    }
    if (mouse.get_justPressed()) {
        // Forced, so a second click restarts the animation even while it is still playing.
        strum.playAnim(std::string("confirm"), true);
        auto spawned = rt::make<NoteSplash>(0, 0, imageSkin);
        spawned->inEditor = true;
        spawned->set_config(config);
        spawned->babyArrow = rt::Ref<StrumNote>(&strum);
        // Brings any ID into 0 to 3, negative ones too: 5 gives 1, and -1 gives 3, where a plain
        // remainder would stay -1.
        spawned->spawnSplashNote(0, 0, ((strum.ID % 4) + 4) % 4);
        splashes->add(spawned.get());
        return;
    }
    // Without this test "pressed" would be requested again on every frame of hovering, and
    // "confirm" would be cut off on the frame after a click.
    const std::optional<std::string> current = strum.animation->get_name();
    if (current != std::optional<std::string>("pressed") && current != std::optional<std::string>("confirm"))
        strum.playAnim(std::string("pressed"));
}

// Whether the animation exists is asked of a fresh splash that has been given the edited config,
// so the preview follows unsaved changes. If the name is missing, that splash is not added to the
// group and an error is shown.
void NoteSplashEditorState::playStrumAnim(const std::optional<std::string>& name, int32_t noteData) {
    auto spawned = rt::make<NoteSplash>(0, 0, imageSkin);
    spawned->inEditor = true;
    spawned->set_config(config);
    if (noteData < 0) noteData = 0;
    if (name && spawned->animation->exists(*name)) {
        // The receptor is chosen by the remainder, while the splash gets the full number: note
        // data 5 plays on receptor 1 but spawns with 5. The clamp above keeps the index from going
        // negative.
        const rt::Value member = strums->get_members()->get(noteData % 4);
        spawned->babyArrow = rt::Ref<StrumNote>(member.as<StrumNote>());
        spawned->spawnSplashNote(0, 0, noteData, nullptr, false);
        spawned->set_alpha(1);
        splashes->add(spawned.get());
        return;
    }
    showError("ERROR while playing splash");
}
