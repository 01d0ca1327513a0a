// CharacterEditorState: the Ghost, Settings and Character tabs, their actions, and the widget
// events that write the Character tab's fields and steppers into the character.
#include <cmath>

#include "backend/ClientPrefs.h"
#include "backend/CoolUtil.h"
#include "backend/GameFiles.h"
#include "backend/GameLog.h"
#include "backend/Paths.h"
#include "backend/ui/VorpaUIButton.h"
#include "backend/ui/VorpaUISlider.h"
#include "orb/OrbG.h"
#include "orb/animation/OrbAnimation.h"
#include "orb/animation/OrbAnimationController.h"
#include "orb/system/frontEnds/SoundFrontEnd.h"
#include "runtime/ClassInfo.h"
#include "runtime/Error.h"
#include "states/editors/character/CharacterEditorState.h"
#include "states/editors/content/UnsavedEdits.h"

namespace {

// Reads the widget's position once, so the widget has to be placed before its caption is made.
void caption(OrbTypedSpriteGroup& menu, const OrbObject& widget, double width, const std::string& text) {
    menu.add(rt::make<OrbText>(widget.x, widget.y - 18, width, text).get());
}

// Writes `value` at `index`, lengthening a short list with zeros; a missing list becomes one.
void setElement(rt::Ref<rt::Array>& list, int32_t index, const rt::Value& value) {
    // The list is passed by reference, so the new one is stored in the character's own field and
    // not just in a local handle.
    if (!list) list = rt::make<rt::Array>();
    while (list->length() < index) list->push(0);
    // Padding stops when the length equals the index. For an empty list and index 2, two zeros are
    // pushed and this line writes the third element.
    list->set(index, value);
}

// Gives the steppers a start value of 0 when the character has no such list.
double element(const rt::Ref<rt::Array>& list, int32_t index) { return list ? list->get(index).toFloat() : 0; }

rt::Value animationRecord(const char* anim, const char* name) {
    return CharacterEditorState::newAnim(anim, name);
}

// The built-in character that "Load Template" applies: the boyfriend's sheet with his five basic
// animations, everything else at its default. A new record on every call.
rt::Value templateCharacter() {
    // The final 0 in the note prefixes narrows the match to names where the number follows
    // directly: "BF NOTE LEFT0001" fits, a name with another word after LEFT does not.
    auto animations = rt::make<rt::Array>(std::initializer_list<rt::Value>{
        animationRecord("idle", "BF idle dance"), animationRecord("singLEFT", "BF NOTE LEFT0"),
        animationRecord("singDOWN", "BF NOTE DOWN0"), animationRecord("singUP", "BF NOTE UP0"),
        animationRecord("singRIGHT", "BF NOTE RIGHT0")});
    // A function and not one shared value, so that position and camera_position get separate
    // arrays. setElement writes in place, and with a common array moving the character would move
    // its camera offset too.
    const auto pair = [] { return rt::Value(rt::make<rt::Array>(std::initializer_list<rt::Value>{0.0, 0.0})); };
    return rt::Value(rt::make<rt::Record>(std::initializer_list<std::pair<rt::Name, rt::Value>>{
        {"animations", rt::Value(animations)},
        {"image", "characters/BOYFRIEND"},
        {"scale", 1.0},
        {"sing_duration", 4.0},
        {"healthicon", "face"},
        {"position", pair()},
        {"camera_position", pair()},
        {"flip_x", false},
        {"no_antialiasing", false},
        {"healthbar_colors", rt::Value(rt::make<rt::Array>(std::initializer_list<rt::Value>{161, 161, 161}))},
        {"vocals_file", rt::Value()},
    }));
}

}  // namespace

// The three controls act on ghosts that outlive them: the button makes or refreshes one, the box
// and the slider restyle what is there.
void CharacterEditorState::addGhostUI() {
    OrbTypedSpriteGroup& menu = rt::deref(rt::deref(rt::deref(UI_box).getTab("Ghost")).menu);
    auto makeButton = rt::make<VorpaUIButton>(25, 15, "Make Ghost",
                                              action("makeGhost", 0, [](CharacterEditorState& e, auto) { e.makeGhost(); }));
    auto highlight = rt::make<VorpaUICheckBox>(makeButton->x + makeButton->bg->width + 20, makeButton->y, "Highlight Ghost", 100);
    // The box is captured as a plain pointer because the callback is stored in the box itself: an
    // owning reference would make it hold itself. The pointer stays valid as long as the box can
    // call it.
    highlight->onClick = action("highlightGhost", 0, [box = highlight.get()](CharacterEditorState& e, auto) {
        e.highlightGhost(box->checked);
    });
    auto opacity = rt::make<VorpaUISlider>(
        15, makeButton->y + 25, action("ghostOpacity", 1, [](CharacterEditorState& e, std::span<const rt::Value> args) {
            const double value = args.empty() ? 0 : args[0].toFloat();
            // The value is kept as well as applied, since makeGhost sets it again on the ghost it
            // shows. The atlas ghost may not exist yet, hence the check below.
            e.ghostAlpha = value;
            e.ghost->set_alpha(value);
            if (e.animateGhost) e.animateGhost->set_alpha(value);
        }),
        ghostAlpha, 0, 1);
    opacity->set_label("Opacity:");
    menu.add(makeButton.get());
    menu.add(highlight.get());
    menu.add(opacity.get());
}

// Freezes the character's current pose as a still picture to compare against. Sheets use ghost and
// atlases use animateGhost, which is created on first use; the one not in use is hidden. Without a
// current animation nothing happens.
void CharacterEditorState::makeGhost() {
    if (character->isAnimationNull()) return;
    const rt::Value entry = anims ? anims->get(curAnim) : rt::Value();
    if (!character->isAnimateAtlas) {
        // Graphic and frames come before the animations, because the copied animations refer to
        // frames by their index.
        ghost->loadGraphic(rt::Value(character->graphic));
        ghost->set_frames(character->get_frames());
        ghost->animation->copyFrom(character->animation.get());
        const rt::Ref<OrbAnimation> current = character->animation->get_curAnim();
        // Starts the copy at the frame the character is showing; the pause that follows keeps it
        // there.
        ghost->animation->play(current->name, true, false, current->curFrame);
        if (const rt::Ref<OrbAnimation> shown = ghost->animation->get_curAnim()) shown->pause();
    } else if (entry.asRecord()) {
        // Remembered before the object is created, because afterwards animateGhost is set and
        // could no longer tell whether its atlas still has to be loaded.
        const bool fresh = !animateGhost;
        if (fresh) {
            animateGhost = rt::make<VorpaOrbAnimate>(ghost->x, ghost->y);
            animateGhost->set_showPivot(false);
            // Inserted at the index of the sheet ghost, so both kinds of ghost sit at the same
            // depth.
            insert(memberIndex(ghost.get()), animateGhost.get());
            animateGhost->active = false;
        }
        try {
            // The atlas is loaded only for a new ghost or a changed image. Pressing the button
            // again for another pose of the same image reuses it.
            if (fresh || animateGhostImage != character->imageFile)
                Paths::loadAnimateAtlas(animateGhost, rt::Value(character->imageFile));
            std::vector<int32_t> indices;
            if (const rt::Array* list = rt::getField(entry, "indices").asArray())
                for (const rt::Value& index : list->items) indices.push_back(index.toInt());
            const std::string symbol = rt::getField(entry, "name").toString();
            // The pose is registered under the fixed name "anim" with rate 0, whatever the entry
            // is called. The symbol comes from the entry's "name" field, and an empty index list
            // means the whole symbol.
            if (!indices.empty()) animateGhost->anim->addBySymbolIndices("anim", symbol, indices, 0, false);
            else animateGhost->anim->addBySymbol("anim", symbol, 0, false);
            animateGhost->anim->play("anim", true, false, character->atlas->anim->get_curFrame());
            animateGhost->anim->pause();
        } catch (const rt::Error& error) {
            // Only a warning is logged, so a failed ghost does not interrupt the editing of the
            // character.
            OrbG::log->warn(rt::Value("Could not load atlas " + character->imageFile + ": " + error.what()));
        }
        animateGhostImage = character->imageFile;
    }

    // The casts give both branches a common pointer type. animateGhost may still be null here,
    // which is why both pointers are tested below.
    OrbSprite* shown = character->isAnimateAtlas ? static_cast<OrbSprite*>(animateGhost.get()) : ghost.get();
    OrbSprite* other = character->isAnimateAtlas ? ghost.get() : static_cast<OrbSprite*>(animateGhost.get());
    if (shown) {
        shown->setPosition(character->x, character->y);
        shown->set_antialiasing(character->antialiasing);
        shown->set_flipX(character->flipX);
        shown->set_alpha(ghostAlpha);
        // The order matters: updateHitbox works with the scale, so that is set first, and the
        // offset is copied last so that the character's value stands whatever updateHitbox did to
        // it.
        shown->scale->set(character->scale->x, character->scale->y);
        shown->updateHitbox();
        shown->offset->set(character->offset->x, character->offset->y);
        shown->set_visible(true);
        if (other) other->set_visible(false);
    }
    GameLog::trace("created ghost image");
}

// Brightens by adding 125 to the red, green and blue of each ghost, and takes it back by setting
// the additions to 0.
void CharacterEditorState::highlightGhost(bool on) {
    const double value = on ? 125 : 0;
    for (OrbSprite* sprite : {ghost.get(), static_cast<OrbSprite*>(animateGhost.get())}) {
        if (!sprite || !sprite->colorTransform) continue;
        sprite->colorTransform->redOffset = sprite->colorTransform->greenOffset = sprite->colorTransform->blueOffset = value;
        // The transform is switched on when needed but not off again: it may have been in use
        // before, and with zero offsets it adds nothing.
        sprite->useColorTransform = sprite->useColorTransform || on;
        sprite->dirty = true;
    }
}

void CharacterEditorState::addSettingsUI() {
    OrbTypedSpriteGroup& menu = rt::deref(rt::deref(rt::deref(UI_box).getTab("Settings")).menu);
    rt::deref(character);
    // The drop-down starts with one blank row, and reloadCharacterDropDown fills in the real names
    // at the end of this method.
    charDropDown = rt::make<VorpaUIDropDownMenu>(
        10, 30, rt::make<rt::Array>(std::initializer_list<rt::Value>{""}),
        action("chooseCharacter", 2, [](CharacterEditorState& e, std::span<const rt::Value> args) {
            // The label is the second argument. If it is missing, an empty text is passed, which
            // chooseCharacter ignores.
            e.chooseCharacter(args.size() > 1 ? args[1].toString() : "");
        }));
    check_player = rt::make<VorpaUICheckBox>(10, 60, "Playable Character", 100);
    check_player->set_checked(character->isPlayer);
    check_player->onClick = action("playableCharacter", 0, [](CharacterEditorState& e, auto) {
        // Side and flip change together, which keeps flipX equal to (originalFlipX != isPlayer).
        // With originalFlipX false, going from opponent to player turns both isPlayer and flipX
        // from false to true.
        e.character->isPlayer = !e.character->isPlayer;
        e.character->set_flipX(!e.character->flipX);
        e.updateCharacterPositions();
        e.updatePointerPos(false);
    });
    auto reload = rt::make<VorpaUIButton>(140, 20, "Reload Char",
                                          action("reloadChar", 0, [](CharacterEditorState& e, auto) { e.reloadCharacter(); }));
    auto templateButton = rt::make<VorpaUIButton>(140, 50, "Load Template",
                                                  action("loadTemplate", 0, [](CharacterEditorState& e, auto) { e.loadTemplate(); }));
    // The colours have their top bit set and do not fit a positive int32_t; the casts keep the
    // same 32 bits as a negative number.
    templateButton->normalStyle->set("bgColor", static_cast<int32_t>(0xFFFF0000));
    templateButton->normalStyle->set("textColor", static_cast<int32_t>(0xFFFFFFFF));

    menu.add(rt::make<OrbText>(charDropDown->x, charDropDown->y - 18, 80, "Character:").get());
    menu.add(check_player.get());
    menu.add(reload.get());
    menu.add(templateButton.get());
    menu.add(charDropDown.get());
    // Must follow the creation of charDropDown, because the method returns early without one.
    reloadCharacterDropDown();
    charDropDown->set_selectedLabel(_char);
}

// The file is checked before the question is asked, so nobody is made to give up edits for a file
// that cannot be loaded.
void CharacterEditorState::reloadCharacter() {
    if (_char.empty()) return showError("The template has no file to reload: save it first");
    if (const std::optional<std::string> error = characterFileError(_char)) return showError(*error);
    // The answer may come later, so the callback goes through the link and stops if the editor is
    // gone.
    unsavededits::confirmDrop(*this, hasUnsavedEdits(), unsavededits::question("reload"), "Reload", [link = link_] {
        if (!link->editor) return;
        CharacterEditorState& e = *link->editor;
        // Passing true keeps the player side that was chosen in the editor instead of guessing it
        // again from the name.
        e.addCharacter(true);
        e.updatePointerPos();
        e.reloadCharacterOptions();
        e.reloadCharacterDropDown();
        // Taken last, so that the state after all the steps above is what counts as unedited.
        e.unsavedMark_.take(e.characterText());
    });
}

void CharacterEditorState::loadTemplate() {
    unsavededits::confirmDrop(*this, hasUnsavedEdits(), unsavededits::question("load the template"), "Load", [link = link_] {
        if (link->editor) link->editor->applyTemplate();
    });
}

// Loads the template into the existing character object, whereas addCharacter creates a new one.
// Unlike switchToCharacter it takes no new mark, so the template is compared with the text marked
// before it.
void CharacterEditorState::applyTemplate() {
    // The template is no character file's: it is saved under a name the user gives it.
    _char.clear();
    character->loadCharacterFile(templateCharacter());
    // The template brings its own image, so the fallback for a failed image load has to change
    // with it.
    loadedImage_ = character->imageFile;
    character->missingCharacter = false;
    character->set_color(0xFFFFFFFF);
    character->set_alpha(1);
    // Comes after the file data is loaded, since anims has to point at the new list before the
    // widgets are filled from it.
    reloadAnimList();
    reloadCharacterOptions();
    updateCharacterPositions();
    updatePointerPos();
    reloadCharacterDropDown();
    updateHealthBar();
}

// Runs when a name is picked, but _char changes only in switchToCharacter. Each way out before
// that selects the old name again, except for an empty label, which is ignored.
void CharacterEditorState::chooseCharacter(const std::string& label) {
    if (label.empty()) return;
    const std::string path = Paths::getPath("characters/" + label + ".json", "TEXT", std::nullopt, true);
    if (!GameFiles::exists(path)) {
        // The drop-down already shows the picked name; reloading the list puts it back to _char
        // and drops names whose files are gone.
        reloadCharacterDropDown();
        OrbG::sound->play(rt::Value(Paths::sound("cancelMenu")));
        return;
    }
    if (const std::optional<std::string> error = characterFileError(label)) {
        reloadCharacterDropDown();
        showError(*error);
        return;
    }
    // The drop-down shows the current character until the user agrees to drop its edits.
    const bool unsaved = hasUnsavedEdits();
    if (unsaved) reloadCharacterDropDown();
    // The label is captured by value, because the reference passed in may no longer be valid when
    // the user answers.
    unsavededits::confirmDrop(*this, unsaved, unsavededits::question("switch"), "Switch", [link = link_, label] {
        if (link->editor) link->editor->switchToCharacter(label);
    });
}

// _char has to be set first, since addCharacter builds from it. The call without an argument lets
// the side be worked out anew for this character.
void CharacterEditorState::switchToCharacter(const std::string& label) {
    _char = label;
    addCharacter();
    reloadCharacterOptions();
    reloadCharacterDropDown();
    updatePointerPos();
    // From here on edits are measured against the character as it was just loaded.
    unsavedMark_.take(characterText());
}

// Builds the page with the character's current values. It needs both the character and the health
// icon to exist, which is why they are dereferenced before any widget is made.
void CharacterEditorState::addCharacterUI() {
    OrbTypedSpriteGroup& menu = rt::deref(rt::deref(rt::deref(UI_characterbox).getTab("Character")).menu);
    rt::deref(character);
    rt::deref(healthIcon);
    const auto stepper = [](double x, double y, double step, double value, double min, double max, int32_t decimals) {
        return rt::make<VorpaUINumericStepper>(x, y, step, value, min, max, decimals);
    };
    imageInputText = rt::make<VorpaUIInputText>(15, 30, 200, character->imageFile, 8);
    auto reloadImageButton = rt::make<VorpaUIButton>(imageInputText->x + 210, imageInputText->y - 3, "Reload Image",
                                                     action("reloadImage", 0, [](CharacterEditorState& e, auto) { e.reloadImage(); }));
    auto iconColorButton = rt::make<VorpaUIButton>(reloadImageButton->x, reloadImageButton->y + 30, "Get Icon Color",
                                                   action("getIconColor", 0, [](CharacterEditorState& e, auto) { e.takeIconColor(); }));
    // Starts from the name the icon sprite reports, while reloadCharacterOptions later fills in
    // the character's own healthIcon.
    healthIconInputText = rt::make<VorpaUIInputText>(15, imageInputText->y + 35, 75, healthIcon->getCharacter(), 8);
    vocalsInputText = rt::make<VorpaUIInputText>(15, healthIconInputText->y + 35, 75, character->vocalsFile, 8);
    // Each row hangs on the one above: image at y 30, icon at 65, vocals at 100, this stepper at
    // 145 and the scale at 185.
    singDurationStepper = stepper(15, vocalsInputText->y + 45, 0.1, character->singDuration, 0, 999, 1);
    scaleStepper = stepper(15, singDurationStepper->y + 40, 0.1, character->jsonScale, 0.05, 10, 2);
    flipXCheckBox = rt::make<VorpaUICheckBox>(singDurationStepper->x + 80, singDurationStepper->y, "Flip X", 50);
    // Works back from the shown flip to the file's flip by removing the side: a player drawn
    // flipped has an unflipped file value, so the box is clear.
    flipXCheckBox->set_checked(character->isPlayer ? !character->flipX : character->flipX);
    flipXCheckBox->onClick = action("flipX", 0, [](CharacterEditorState& e, auto) {
        // Changes the file's value first and then derives the shown flip from it and the side, so
        // the sprite and the saved record agree.
        e.character->originalFlipX = !e.character->originalFlipX;
        e.character->set_flipX(e.character->originalFlipX != e.character->isPlayer);
    });
    noAntialiasingCheckBox = rt::make<VorpaUICheckBox>(flipXCheckBox->x, flipXCheckBox->y + 40, "No Antialiasing", 80);
    noAntialiasingCheckBox->set_checked(character->noAntialiasing);
    noAntialiasingCheckBox->onClick = action("noAntialiasing", 0, [](CharacterEditorState& e, auto) {
        const bool checked = e.noAntialiasingCheckBox->checked;
        // The player's preference can switch smoothing off but is not saved: only the box's own
        // state goes into noAntialiasing, and so into the file.
        e.character->set_antialiasing(!checked && ClientPrefs::data->antialiasing);
        e.character->noAntialiasing = checked;
    });
    positionXStepper = stepper(flipXCheckBox->x + 110, flipXCheckBox->y, 10, element(character->positionArray, 0), -9000, 9000, 0);
    positionYStepper = stepper(positionXStepper->x + 70, positionXStepper->y, 10, element(character->positionArray, 1), -9000, 9000, 0);
    positionCameraXStepper = stepper(positionXStepper->x, positionXStepper->y + 40, 10, element(character->cameraPosition, 0), -9000, 9000, 0);
    positionCameraYStepper = stepper(positionYStepper->x, positionYStepper->y + 40, 10, element(character->cameraPosition, 1), -9000, 9000, 0);
    // The box above is at y 185, which puts this button at 225. The three colour steppers use the
    // same y and form one row with it.
    auto saveButton = rt::make<VorpaUIButton>(reloadImageButton->x, noAntialiasingCheckBox->y + 40, "Save Character",
                                              action("saveCharacter", 0, [](CharacterEditorState& e, auto) { e.saveCharacter(); }));
    const rt::Ref<rt::Array>& colors = character->healthColorArray;
    healthColorStepperR = stepper(singDurationStepper->x, saveButton->y, 20, element(colors, 0), 0, 255, 0);
    healthColorStepperG = stepper(singDurationStepper->x + 65, saveButton->y, 20, element(colors, 1), 0, 255, 0);
    healthColorStepperB = stepper(singDurationStepper->x + 130, saveButton->y, 20, element(colors, 2), 0, 255, 0);

    caption(menu, *imageInputText, 100, "Image file name:");
    caption(menu, *healthIconInputText, 100, "Health icon name:");
    caption(menu, *vocalsInputText, 100, "Vocals File Postfix:");
    caption(menu, *singDurationStepper, 120, "Sing Animation length:");
    caption(menu, *scaleStepper, 100, "Scale:");
    caption(menu, *positionXStepper, 100, "Character X/Y:");
    caption(menu, *positionCameraXStepper, 100, "Camera X/Y:");
    caption(menu, *healthColorStepperR, 100, "Health Bar R/G/B:");
    // The list needs OrbBasic as the common base of these widget classes. The cast back is
    // unchecked, so only widgets that are OrbSprites may be added to it.
    for (OrbBasic* widget : std::initializer_list<OrbBasic*>{
             imageInputText.get(), reloadImageButton.get(), iconColorButton.get(), healthIconInputText.get(),
             vocalsInputText.get(), singDurationStepper.get(), scaleStepper.get(), flipXCheckBox.get(),
             noAntialiasingCheckBox.get(), positionXStepper.get(), positionYStepper.get(), positionCameraXStepper.get(),
             positionCameraYStepper.get(), healthColorStepperR.get(), healthColorStepperG.get(),
             healthColorStepperB.get(), saveButton.get()})
        menu.add(static_cast<OrbSprite*>(widget));
}

// Applies the typed image name. If loading fails, reloadCharacterImage has already put the old
// name back and shown the error, so the rest is skipped.
void CharacterEditorState::reloadImage() {
    const std::optional<std::string> last = character->getAnimationName();
    character->imageFile = imageInputText->text;
    reloadCharacterImage();
    if (imageFailed_) return;
    if (!character->isAnimationNull() && last) character->playAnim(*last, true);
}

void CharacterEditorState::takeIconColor() {
    // The channels are taken from the packed colour by shift and mask: 0xFF31B0D1 gives 49, 176
    // and 209. The mask also drops the sign bits that shifting a negative value brings in.
    const int32_t color = CoolUtil::dominantColor(healthIcon);
    rt::Ref<rt::Array>& colors = character->healthColorArray;
    setElement(colors, 0, (color >> 16) & 0xFF);
    setElement(colors, 1, (color >> 8) & 0xFF);
    setElement(colors, 2, color & 0xFF);
    updateHealthBar();
}

// The typed text is stored even when the icon sprite reports another name. The presence is updated
// only when the reported icon really changed, not on each keystroke.
void CharacterEditorState::healthIconChanged() {
    const std::string before = healthIcon->getCharacter();
    healthIcon->changeIcon(healthIconInputText->text, false);
    character->healthIcon = healthIconInputText->text;
    if (healthIcon->getCharacter() != before) updatePresence();
}

// Compares identity, not content. A widget that has not been created yet matches no sender.
bool CharacterEditorState::isSender(const rt::Value& sender, const OrbBasic* widget) const {
    return widget && sender.rawObject() == widget;
}

// Finds the widget that sent the event by comparing pointers, writes its value into the character
// and refreshes only what depends on it. An unknown sender falls through without effect.
void CharacterEditorState::UIEvent(const std::string& id, const rt::Value& sender) {
    // Check boxes act through their own onClick callbacks, so handling the event here too would be
    // a second reaction to one click.
    if (id == VorpaUICheckBox::CLICK_EVENT) return;
    // Every event below writes into the character, which the editor holds once it is created.
    if (!character) return;
    if (id == VorpaUIInputText::CHANGE_EVENT) {
        // The icon is applied while typing. The image name is only stored, because its graphics
        // are loaded by reloadCharacterImage.
        if (isSender(sender, healthIconInputText.get())) healthIconChanged();
        else if (isSender(sender, vocalsInputText.get())) character->vocalsFile = vocalsInputText->text;
        else if (isSender(sender, imageInputText.get())) character->imageFile = imageInputText->text;
        return;
    }
    if (id != VorpaUINumericStepper::CHANGE_EVENT) return;
    // Colour channels are stored as whole numbers: 127.6 gives floor(128.1), which is 128. The
    // steppers' limits of 0 and 255 hold the result in range.
    const auto rounded = [](const VorpaUINumericStepper& stepper) {
        return rt::Value(static_cast<int32_t>(std::floor(stepper.value + 0.5)));
    };
    if (isSender(sender, scaleStepper.get())) {
        // The graphics are replaced first, so that scale and hitbox are set on the new ones. The
        // pointer follows because the character's size has changed.
        reloadCharacterImage();
        character->jsonScale = scaleStepper->value;
        character->scale->set(character->jsonScale, character->jsonScale);
        character->updateHitbox();
        updatePointerPos(false);
    } else if (isSender(sender, positionXStepper.get())) {
        // The new offset is stored before the update, which has to see it to move the character.
        setElement(character->positionArray, 0, positionXStepper->value);
        updateCharacterPositions();
    } else if (isSender(sender, positionYStepper.get())) {
        setElement(character->positionArray, 1, positionYStepper->value);
        updateCharacterPositions();
    } else if (isSender(sender, singDurationStepper.get())) {
        character->singDuration = singDurationStepper->value;
    } else if (isSender(sender, positionCameraXStepper.get())) {
        // A camera offset does not move the character, so only the pointer is updated.
        setElement(character->cameraPosition, 0, positionCameraXStepper->value);
        updatePointerPos();
    } else if (isSender(sender, positionCameraYStepper.get())) {
        setElement(character->cameraPosition, 1, positionCameraYStepper->value);
        updatePointerPos();
    } else if (isSender(sender, healthColorStepperR.get())) {
        // Only this channel is written. If the list was missing or short, setElement fills the
        // places before it with zeros.
        setElement(character->healthColorArray, 0, rounded(*healthColorStepperR));
        updateHealthBar();
    } else if (isSender(sender, healthColorStepperG.get())) {
        setElement(character->healthColorArray, 1, rounded(*healthColorStepperG));
        updateHealthBar();
    } else if (isSender(sender, healthColorStepperB.get())) {
        setElement(character->healthColorArray, 2, rounded(*healthColorStepperB));
        updateHealthBar();
    }
}
