// The dialogue portrait editor's frame: the preview portraits rebuilt from the record and
// placed as the dialogue box places them, the camera, zoom, ghost, offset and expression keys,
// the tab change, and leaving.
#include <cmath>

#include "backend/DiscordClient.h"
#include "backend/Paths.h"
#include "cutscenes/DialogueBoxVorpa.h"
#include "orb/OrbG.h"
#include "orb/OrbSubState.h"
#include "orb/animation/OrbAnimation.h"
#include "orb/animation/OrbAnimationController.h"
#include "orb/graphics/frames/OrbAtlasFrames.h"
#include "orb/input/OrbBaseKeyList.h"
#include "orb/input/keyboard/OrbKey.h"
#include "orb/input/keyboard/OrbKeyboard.h"
#include "orb/system/frontEnds/SoundFrontEnd.h"
#include "states/editors/dialogue/DialogueCharacterEditorState.h"
#include "states/editors/content/UnsavedEdits.h"

namespace {

const rt::Name ANIM("anim");
const rt::Name LOOP_OFFSETS("loop_offsets");
const rt::Name IDLE_OFFSETS("idle_offsets");

// A missing field reads as an empty string, and a value of another type is turned into its text.
std::string textOf(const rt::Record& record, const char* key) {
    const rt::Value value = record.get(rt::Name(key));
    return value.isNull() ? std::string() : value.toString();
}

OrbBaseKeyList& keys(bool justPressed) {
    OrbKeyboard& keyboard = rt::deref(OrbG::keys);
    return rt::deref(justPressed ? keyboard.justPressed : keyboard.pressed);
}
bool pressed(int32_t key) { return keys(false).check(key); }
bool justPressed(int32_t key) { return keys(true).check(key); }

// The offset pair of an expression, made a list of two numbers in place.
rt::Array& offsetsOf(rt::Record& animation, rt::Name key) {
    rt::Array* list = animation.get(key).asArray();
    if (!list) {
        animation.set(key, rt::Value(rt::make<rt::Array>()));
        // Read back from the record, so the pointer refers to the list the record now holds.
        list = animation.get(key).asArray();
    }
    while (list->length() < 2) list->push(rt::Value(0));
    // At least two entries are present here, so callers may use index 0 and 1 unchecked: [5] has
    // become [5, 0].
    return *list;
}

// Only reads, unlike `offsetsOf`: showing a pair never changes the record. A missing list shows as
// "[]", and [7] shows as "[7,0]".
std::string pairText(const rt::Value& list) {
    const rt::Array* pair = list.asArray();
    if (!pair) return "[]";
    return "[" + (pair->length() > 0 ? pair->get(0).toString() : "0") + "," + (pair->length() > 1 ? pair->get(1).toString() : "0") + "]";
}

}  // namespace

// Rebuilds the portrait and both ghosts from the one record, then goes back to the first
// expression. It is also the step that makes a newly loaded record visible.
void DialogueCharacterEditorState::reloadCharacter() {
    rt::Record& file = record();
    const std::string image = textOf(file, "image");
    const rt::Value scale = file.get("scale");
    const double factor = scale.isNumber() ? scale.toFloat() : 1;
    for (DialogueCharacter* portrait : {character.get(), ghostLoop.get(), ghostIdle.get()}) {
        portrait->set_frames(Paths::getSparrowAtlas("dialogue/" + image));
        portrait->jsonFile = character->jsonFile;
        portrait->reloadAnimations();
        // The frames must be set before this, as the target width comes from `frameWidth`. The
        // placing below in turn needs the resized portrait, because it reads `get_width()`.
        portrait->setGraphicSize(std::floor(portrait->frameWidth * DialogueCharacter::DEFAULT_SCALE * factor));
        portrait->updateHitbox();
    }

    const std::string side = textOf(file, "dialogue_pos");
    // Any side other than "center" and "right", a missing one included, is placed as left. On a
    // screen 1280 wide, a centred portrait of width 400 starts at 640 - 200 = 440.
    double x = DialogueBoxVorpa::LEFT_CHAR_X;
    if (side == "center") x = OrbG::width / 2.0 - character->get_width() / 2;
    else if (side == "right") x = OrbG::width - character->get_width() + DialogueBoxVorpa::RIGHT_CHAR_X;
    const rt::Array* position = file.get("position").asArray();
    auto element = [position](int32_t i) { return position && i < position->length() ? position->get(i).toFloat() : 0.0; };
    // The group's own position is added so that a rebuild keeps the portrait in step with a view
    // already moved by the keys.
    character->set_x(x + element(0) + mainGroup->x);
    character->set_y(DialogueBoxVorpa::DEFAULT_CHAR_Y + element(1) + mainGroup->y);

    if (const rt::Record* first = animationAt(0)) {
        const std::string name = textOf(*first, "anim");
        character->playAnim(name);
        curSelectedAnim = name;
        playGhosts(name);
        showOffsets(*first);
    }
    // Matches the first expression played above, so the line of text and the portrait agree.
    curAnim = 0;
    showAnimationLine();
    DiscordClient::changePresence("Dialogue Character Editor", "Editting: " + image);
}

void DialogueCharacterEditorState::showOffsets(const rt::Record& animation) {
    offsetLoopText->set_text("Loop: " + pairText(animation.get(LOOP_OFFSETS)));
    offsetIdleText->set_text("Idle: " + pairText(animation.get(IDLE_OFFSETS)));
}

void DialogueCharacterEditorState::showAnimationLine() {
    const rt::Array* list = animations();
    const rt::Record* entry = animationAt(curAnim);
    // The index is shown from 1 and widened before the addition, so even the largest int32_t can't
    // overflow. An empty list with index 0 shows "(1 / 0)" and no name.
    animText->set_text("Animation: " + (entry ? textOf(*entry, "anim") : std::string()) + " (" + std::to_string(int64_t{curAnim} + 1) +
                       " / " + std::to_string(list ? list->length() : 0) + ") - Press W or S to scroll");
}

// Finds the record by name, since only the name is remembered. The portrait must know the
// animation and the list must hold an entry for it, else the result is null; of two entries with
// the same name the first is used.
rt::Record* DialogueCharacterEditorState::selectedAnimation() const {
    if (!curSelectedAnim || !character->dialogueAnimations->exists(*curSelectedAnim)) return nullptr;
    if (rt::Array* list = animations())
        for (const rt::Value& value : list->items)
            if (rt::Record* entry = value.asRecord(); entry && textOf(*entry, "anim") == *curSelectedAnim) return entry;
    return nullptr;
}

void DialogueCharacterEditorState::moveOffsets() {
    rt::Record* animation = selectedAnimation();
    if (!animation) return;
    const int32_t step = pressed(OrbKey::SHIFT) ? 10 : 1;
    // Left, up, right, down: x grows, y grows, x shrinks, y shrinks.
    const int32_t loopKeys[] = {OrbKey::A, OrbKey::W, OrbKey::D, OrbKey::S};
    const int32_t idleKeys[] = {OrbKey::LEFT, OrbKey::UP, OrbKey::RIGHT, OrbKey::DOWN};
    const int32_t signs[] = {1, 1, -1, -1};
    bool moved = false;
    for (int32_t i = 0; i < 4; ++i) {
        for (const auto& [key, list] : {std::pair{loopKeys[i], LOOP_OFFSETS}, std::pair{idleKeys[i], IDLE_OFFSETS}}) {
            if (!justPressed(key)) continue;
            rt::Array& offsets = offsetsOf(*animation, list);
            // Even positions in the key tables move x and odd ones y. Shift + D is i = 2, so axis
            // 0 with sign -1 and step 10: an x offset of 15 becomes 5.
            const int32_t axis = i % 2;
            // The cast drops a fraction before the step is added, so 12.7 moved by +1 becomes 13.
            offsets.set(axis, rt::Value(static_cast<int32_t>(offsets.get(axis).toFloat()) + step * signs[i]));
            moved = true;
        }
    }
    if (!moved) return;
    showOffsets(*animation);
    // The pair that was not moved may still be missing or short. `offsetsOf` fills it with zeros,
    // in the record too, so both ghosts can be placed.
    const rt::Array& loop = offsetsOf(*animation, LOOP_OFFSETS);
    const rt::Array& idle = offsetsOf(*animation, IDLE_OFFSETS);
    ghostLoop->offset->set(loop.get(0).toFloat(), loop.get(1).toFloat());
    ghostIdle->offset->set(idle.get(0).toFloat(), idle.get(1).toFloat());
}

// Swaps the two views by alpha: the ghosts at 0.6, so that each shows through the other, or the
// main portrait with its box.
void DialogueCharacterEditorState::changeTab() {
    const std::string tab = UI_mainbox->selectedName.value_or("");
    if (tab == "Animations") {
        hudGroup->set_alpha(0);
        mainGroup->set_alpha(0);
        ghostLoop->set_alpha(0.6);
        ghostIdle->set_alpha(0.6);
        tipText->set_text(TIP_TEXT_OFFSET);
        offsetLoopText->set_visible(true);
        offsetIdleText->set_visible(true);
        animText->set_visible(false);
    } else {
        hudGroup->set_alpha(1);
        mainGroup->set_alpha(1);
        ghostLoop->set_alpha(0);
        ghostIdle->set_alpha(0);
        tipText->set_text(TIP_TEXT_MAIN);
        offsetLoopText->set_visible(false);
        offsetIdleText->set_visible(false);
        animText->set_visible(true);
        updateTextBox();
        daText->resetDialogue();
        const rt::Array* list = animations();
        const int32_t count = list ? list->length() : 0;
        // Expressions may have been removed since this index was set, so it is brought back into
        // the list: index 3 with three entries left becomes 0, and -1 becomes 2.
        if (curAnim < 0) curAnim = count - 1;
        if (curAnim >= count) curAnim = 0;
        if (const rt::Record* entry = animationAt(curAnim)) character->playAnim(textOf(*entry, "anim"));
        showAnimationLine();
    }
    // Remembered so that `update` calls this once per tab change and not on every frame.
    lastTab = tab;
    currentGhosts = 0;
}

void DialogueCharacterEditorState::update(double elapsed) {
    MusicBeatState::update(elapsed);
    // Once the editor is leaving, only the base update runs and no key is read.
    if (transitioning) return;

    if (const rt::Ref<OrbAnimation> current = character->animation->get_curAnim()) {
        // While the text is still being typed, a finished animation is restarted so the portrait
        // keeps talking. Once the text is complete, the same expression is played again with the
        // finished flag set, which moves it to its idle animation.
        if (daText->finishedText) {
            if (character->animationIsLoop()) character->playAnim(character->animation->get_name().value_or(""), true);
        } else if (current->finished) {
            current->restart();
        }
    }

    // The preview goes on under an open prompt, but the keys are the prompt's.
    if (subState) return;
    // Letters typed into a field would otherwise act as shortcuts, since W, A, S, D and others are
    // plain keys here.
    if (VorpaUIInputText::focusOn) return;
    const std::string tab = UI_mainbox->selectedName.value_or("");

    if (justPressed(OrbKey::SPACE) && tab == "Character") {
        if (const rt::Record* entry = animationAt(curAnim)) character->playAnim(textOf(*entry, "anim"));
        daText->resetDialogue();
        updateTextBox();
    }

    // Scaled by the frame time, so the speed does not depend on the frame rate: at 1/60 s a frame
    // moves 5 pixels, or 20 with Shift.
    const double speed = (pressed(OrbKey::SHIFT) ? 1200 : 300) * elapsed;
    if (pressed(OrbKey::J)) mainGroup->set_x(mainGroup->x + speed);
    if (pressed(OrbKey::I)) mainGroup->set_y(mainGroup->y + speed);
    if (pressed(OrbKey::L)) mainGroup->set_x(mainGroup->x - speed);
    if (pressed(OrbKey::K)) mainGroup->set_y(mainGroup->y - speed);

    if (tab == "Animations") moveOffsets();

    // The step is a share of the current zoom, so zooming feels even: 0.5 after a frame of 0.02 s
    // becomes 0.49. The result stays between 0.1 and 1.
    if (pressed(OrbKey::Q) && camGame->zoom > 0.1) camGame->set_zoom(std::max(0.1, camGame->zoom - elapsed * camGame->zoom));
    if (pressed(OrbKey::E) && camGame->zoom < 1) camGame->set_zoom(std::min(1.0, camGame->zoom + elapsed * camGame->zoom));

    if (justPressed(OrbKey::H)) {
        if (tab == "Animations") {
            // Cycles through three views: 0 shows both ghosts at 0.6, 1 only the idle ghost at
            // full alpha, 2 only the talking one at full alpha.
            currentGhosts = (currentGhosts + 1) % 3;
            ghostLoop->set_visible(currentGhosts != 1);
            ghostIdle->set_visible(currentGhosts != 2);
            ghostLoop->set_alpha(currentGhosts == 2 ? 1 : 0.6);
            ghostIdle->set_alpha(currentGhosts == 1 ? 1 : 0.6);
        } else {
            hudGroup->set_visible(!hudGroup->visible);
        }
    }
    if (justPressed(OrbKey::R)) {
        camGame->set_zoom(1);
        mainGroup->setPosition(0, 0);
        hudGroup->set_visible(true);
    }

    if (tab != lastTab) changeTab();

    if (tab == "Character") {
        const rt::Array* list = animations();
        for (const auto& [key, change] : {std::pair{OrbKey::W, -1}, std::pair{OrbKey::S, 1}}) {
            if (!justPressed(key) || !list || list->length() == 0) continue;
            // An index outside the list is reset before the step, and the step wraps at both ends:
            // with four expressions, W at 0 gives -1 and then 3.
            if (curAnim < 0 || curAnim >= list->length()) curAnim = 0;
            curAnim += change;
            if (curAnim < 0) curAnim = list->length() - 1;
            else if (curAnim >= list->length()) curAnim = 0;
            if (const rt::Record* entry = animationAt(curAnim)) {
                const std::string name = textOf(*entry, "anim");
                // An entry the portrait has no animation for is still selected and shown in the
                // text, but not played.
                if (character->dialogueAnimations->exists(name)) character->playAnim(name, daText->finishedText);
            }
            showAnimationLine();
        }
    }

    if (justPressed(OrbKey::ESCAPE)) leave();

    // Done last, so the ghosts and the box follow moves made by this frame's keys without lagging
    // a frame.
    ghostLoop->setPosition(character->x, character->y);
    ghostIdle->setPosition(character->x, character->y);
    hudGroup->setPosition(mainGroup->x, mainGroup->y);
}

void DialogueCharacterEditorState::leave() {
    // The callback runs only when leaving goes ahead; setting `transitioning` there makes `update`
    // ignore the keys from then on.
    unsavededits::leave(*this, hasUnsavedEdits(), [link = _link] {
        unsavededits::toHub();
        if (link->target) link->target->transitioning = true;
    });
}
