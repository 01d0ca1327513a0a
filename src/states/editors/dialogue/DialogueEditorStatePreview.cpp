// The dialogue editor's preview: the selected line's portrait, speech bubble and typed text,
// placed as the game's dialogue box places them.
#include <algorithm>
#include <cmath>

#include "backend/DiscordClient.h"
#include "backend/Paths.h"
#include "cutscenes/DialogueBoxVorpa.h"
#include "orb/OrbG.h"
#include "orb/animation/OrbAnimation.h"
#include "orb/animation/OrbAnimationController.h"
#include "orb/graphics/frames/OrbAtlasFrames.h"
#include "states/editors/content/SpeechBubble.h"
#include "states/editors/dialogue/DialogueEditorState.h"

namespace {

// The portrait's base size factor, as the dialogue box shows it.
constexpr double PORTRAIT_SCALE = 0.7;

}  // namespace

// Both objects have to exist before reloadCharacter and updateTextBox run, because those use
// character and box without a null check.
void DialogueEditorState::buildPreview() {
    character = rt::make<DialogueCharacter>();
    character->scrollFactor->set(0, 0);
    add(character.get());

    box = SpeechBubble::make(true);
    add(box.get());
}

void DialogueEditorState::buildText() {
    daText = rt::make<TypedAlphabet>(DialogueBoxVorpa::DEFAULT_TEXT_X, DialogueBoxVorpa::DEFAULT_TEXT_Y, DEFAULT_TEXT);
    daText->setScale(0.7);
    add(daText.get());
}

void DialogueEditorState::updateTextBox() { SpeechBubble::showSide(*box, character->side(), angryCheckbox->checked); }

// Rebuilds the portrait from its file. The frames are set before the animations are reloaded, and
// the size is settled before placing, since the right and center positions are worked out from the
// width.
void DialogueEditorState::reloadCharacter() {
    const rt::Record* file = character->jsonFile.asRecord();
    const std::string image = file && !file->get("image").isNull() ? file->get("image").toString() : std::string();
    character->set_frames(Paths::getSparrowAtlas("dialogue/" + image));
    character->reloadAnimations();
    // A file scale of zero or less counts as 1, so the portrait cannot shrink to nothing. A frame
    // 500 wide with scale 1 becomes floor(500 * 0.7 * 1) = 350 wide.
    const double fileScale = character->fileScale() > 0 ? character->fileScale() : 1;
    character->setGraphicSize(std::floor(character->frameWidth * PORTRAIT_SCALE * fileScale));
    character->updateHitbox();

    character->set_x(DialogueBoxVorpa::LEFT_CHAR_X);
    character->set_y(DialogueBoxVorpa::DEFAULT_CHAR_Y);
    const std::string& side = character->side();
    if (side == "right") character->set_x(OrbG::width - character->get_width() + DialogueBoxVorpa::RIGHT_CHAR_X);
    else if (side == "center") character->set_x(OrbG::width / 2.0 - character->get_width() / 2);
    // The file's own position is added to the base place of whichever side was chosen.
    character->set_x(character->x + character->positionX());
    character->set_y(character->y + character->positionY());

    character->playAnim();
    characterAnimSpeed();
    const rt::Array* list = animations();
    if (character->animation->get_curAnim() && list && curAnim < list->length()) showAnimationLabel(false);
    else animText->set_text("ERROR! NO ANIMATIONS FOUND");
}

// Shows the line's text either complete or typed out. When it is typed, the selected expression is
// played again and its speed is set afresh.
void DialogueEditorState::reloadText(bool skipDialogue) {
    std::string text = lineInputText->text;
    if (text.empty()) text = " ";
    daText->set_text(text);
    if (skipDialogue) {
        daText->finishText();
    } else if (daText->delay > 0) {
        const rt::Array* list = animations();
        if (list && curAnim < list->length() && list->get(curAnim).asRecord())
            character->playAnim(animationName(curAnim));
        characterAnimSpeed();
    }
    // The row count belongs to the text just set, so this has to follow set_text.
    daText->set_y(DialogueBoxVorpa::DEFAULT_TEXT_Y - (daText->rows > 2 ? DialogueBoxVorpa::LONG_TEXT_ADD : 0));

    std::string presence = lineInputText->text;
    // One or two bytes of text are padded with three spaces, so "ab" is sent five characters long.
    if (presence.empty()) presence = "(Empty)";
    else if (presence.size() < 3) presence += "   ";
    DiscordClient::changePresence("Dialogue Editor", presence);
}

void DialogueEditorState::characterAnimSpeed() {
    const rt::Ref<OrbAnimation> current = character->animation->get_curAnim();
    if (!current) return;
    // A speed of 0.05 gives 24 frames a second and 0.1 gives 19.2. From 0.175 upwards the rate
    // stays at the lower bound of 12.
    const double rate = 24 - ((speedStepper->value - 0.05) / 5) * 480;
    current->set_frameRate(std::clamp(rate, 12.0, 48.0));
}

// While letters are still being typed, an expression that has ended is restarted. Once the text is
// finished, just a looping one is replayed and others rest on their end.
void DialogueEditorState::portraitUpkeep() {
    const rt::Ref<OrbAnimation> current = character->animation->get_curAnim();
    if (!current) return;
    if (daText->finishedText) {
        if (character->animationIsLoop() && current->finished)
            character->playAnim(character->animation->get_name().value_or(""), true);
    } else if (current->finished) {
        current->restart();
    }
}
