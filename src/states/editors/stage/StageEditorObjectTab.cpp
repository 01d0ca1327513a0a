// The stage editor's "Object" page: name, image, colour, scale, scroll factor, opacity, angle,
// flips, smoothing and quality levels of the selected object, and the animation editor.

#include <cmath>

#include "backend/GameLog.h"
#include "backend/StageData.h"
#include "backend/ui/VorpaUIBox.h"
#include "backend/ui/VorpaUIButton.h"
#include "backend/ui/VorpaUICheckBox.h"
#include "backend/ui/VorpaUIInputText.h"
#include "backend/ui/VorpaUINumericStepper.h"
#include "backend/ui/VorpaUIRadioGroup.h"
#include "backend/ui/VorpaUITab.h"
#include "objects/Character.h"
#include "runtime/EReg.h"
#include "states/editors/stage/StageEditorAnimationSubstate.h"
#include "runtime/Error.h"
#include "states/editors/stage/StageEditorMetaSprite.h"
#include "states/editors/stage/StageEditorParts.h"
#include "states/editors/stage/StageEditorState.h"

using namespace stage_editor;

namespace {

// A square is scaled in whole numbers from 50 to 10000 in steps of 50, other objects from 0.05 to
// 10 in steps of 0.05. Both steppers are shared by all objects, so updateSelectedUI calls this
// again at each selection.
void stepperRange(VorpaUINumericStepper& stepper, bool square) {
    stepper.set_decimals(square ? 0 : 2);
    stepper.set_max(square ? 10000 : 10);
    stepper.set_min(square ? 50 : 0.05);
    stepper.step = square ? 50 : 0.05;
}
}  // namespace

// Builds the page's widgets and ties each to the selection. The callbacks ask for the selected
// object when they run, so the widgets are made once and serve whichever object is picked;
// updateSelectedUI carries values the other way, from object to widgets.
void StageEditorState::addObjectTab() {
    OrbTypedSpriteGroup& page = rt::deref(rt::deref(rt::deref(UI_box).getTab("Object")).menu);
    // Runs `edit` on the selected ordinary object.
    const auto onSelected = [this](const std::string& name, std::function<void(StageEditorState&, StageEditorMetaSprite&)> edit) {
        // `edit` is captured by copy since it is called long after this function has returned.
        // Without a selected ordinary object the widget's change has no effect on the stage.
        return callback(name, [edit](StageEditorState& self, std::span<const rt::Value>) {
            if (StageEditorMetaSprite* selected = self.getSelected()) edit(self, *selected);
        });
    };

    page.add(label(10, 12, 150, "Name (for Lua/HScript):").get());
    nameInputText = rt::make<VorpaUIInputText>(10, 30, 120, "", 8);
    // Matches runs of characters other than letters, digits, underscore and hyphen, so in "my
    // wall!" it finds the space and the exclamation mark.
    rt::deref(nameInputText).set_customFilterPattern(rt::make<rt::EReg>("[^a-zA-Z0-9_\\-]*", "g"));
    // Runs on each change of the text. A refused name returns early and leaves the object's old
    // name in place, though the box still shows what was typed.
    rt::deref(nameInputText).onChange = onSelected("rename", [](StageEditorState& self, StageEditorMetaSprite& selected) {
        const std::string name = rt::deref(self.nameInputText).text;
        if (name.empty()) return self.showOutput("Sprite name cannot be empty!", true);
        // These names mark the character layers by type, so an ordinary object may not carry one.
        if (StageEditorMetaSprite::isReservedName(name))
            return self.showOutput("To avoid conflicts, this name cannot be used!", true);
        for (const rt::Value& entry : rt::deref(self.stageSprites).items) {
            const auto* other = entry.as<StageEditorMetaSprite>();
            // The object itself is skipped by address; otherwise typing its present name again
            // would be refused as taken.
            if (other && other != &selected && other->name == name)
                return self.showOutput("Name \"" + name + "\" is already in use!", true);
        }
        selected.name = name;
        // The row keeps the name through a scroll of the list, which labels its items again.
        VorpaUIRadioGroup& list = rt::deref(self.spriteListRadioGroup);
        // pickedRow may give a negative row, and the label list may be absent or shorter, so all
        // three are tested before the write.
        if (const int32_t row = self.pickedRow(); row >= 0 && list.labels && row < list.labels->length())
            list.labels->set(row, name);
        // The stored label alone does not change the button on screen, so that one is renamed as
        // well.
        if (list.checkedRadio) list.checkedRadio->set_label(name);
        // Hides the message an earlier refused name may have left, now that this one is accepted.
        self.outputTime = 0;
        rt::deref(self.outputTxt).set_alpha(0);
    });
    page.add(nameInputText.get());

    page.add(rt::make<VorpaUIButton>(10, 65, "Change Image", callback("changeImage", [](StageEditorState& self, std::span<const rt::Value>) {
        GameLog::trace("attempt to load image");
        self.loadImage();
    })).get());
    imgTxt = label(10, 50, 200, "Image: ");
    page.add(imgTxt.get());
    page.add(rt::make<VorpaUIButton>(100, 65, "Animations", onSelected("animations", [](StageEditorState& self, StageEditorMetaSprite& selected) {
        if (selected.type != "animatedSprite") return self.showOutput("Only Animated Sprites can hold Animation data.", true);
        // The animation editor is one object held by the state and opened again on later clicks,
        // so it must not be destroyed when it closes.
        self.destroySubStates = false;
        self.persistentDraw = false;
        // Set before opening, so the substate starts with the object selected now and not the one
        // from its last use.
        self.animationEditor->target = rt::Ref<StageEditorMetaSprite>(&selected);
        self.openSubState(self.animationEditor);
    })).get());

    page.add(label(10, 92, 80, "Color:").get());
    colorInputText = rt::make<VorpaUIInputText>(10, 110, 80, "FFFFFF", 8);
    // A "#" cannot be typed under this filter, which is why set_color tries the text with one
    // added.
    rt::deref(colorInputText).set_filterMode(VorpaUIInputText::FILTER_LETTERS_DIGITS);
    // Applied at each keystroke, so the sprite may turn white for a moment while a half-typed
    // colour does not parse.
    rt::deref(colorInputText).onChange = onSelected("color", [](StageEditorState& self, StageEditorMetaSprite& selected) {
        selected.set_color(rt::deref(self.colorInputText).text);
    });
    page.add(colorInputText.get());

    page.add(label(10, 137, 100, "Scale (X/Y):").get());
    // The arguments match the ordinary range in stepperRange. The lower bound of 0.05 keeps an
    // object from being scaled to nothing.
    scaleStepperX = rt::make<VorpaUINumericStepper>(10, 155, 0.05, 1, 0.05, 10, 2);
    scaleStepperY = rt::make<VorpaUINumericStepper>(80, 155, 0.05, 1, 0.05, 10, 2);
    // One callback serves both steppers and sends both axes, so whichever was changed, the pair
    // stored is the one on screen.
    const rt::Value scaled = onSelected("scale", [](StageEditorState& self, StageEditorMetaSprite& selected) {
        selected.setScale(rt::deref(self.scaleStepperX).value, rt::deref(self.scaleStepperY).value);
    });
    rt::deref(scaleStepperX).onValueChange = scaled;
    rt::deref(scaleStepperY).onValueChange = scaled;
    page.add(scaleStepperX.get());
    page.add(scaleStepperY.get());

    page.add(label(10, 177, 150, "Scroll Factor (X/Y):").get());
    // Here the lower bound is 0, as an object may stay put while the camera moves.
    scrollStepperX = rt::make<VorpaUINumericStepper>(10, 195, 0.05, 1, 0, 10, 2);
    scrollStepperY = rt::make<VorpaUINumericStepper>(80, 195, 0.05, 1, 0, 10, 2);
    const rt::Value scrolled = onSelected("scroll", [](StageEditorState& self, StageEditorMetaSprite& selected) {
        selected.setScrollFactor(rt::deref(self.scrollStepperX).value, rt::deref(self.scrollStepperY).value);
    });
    rt::deref(scrollStepperX).onValueChange = scrolled;
    rt::deref(scrollStepperY).onValueChange = scrolled;
    page.add(scrollStepperX.get());
    page.add(scrollStepperY.get());

    page.add(label(10, 217, 80, "Opacity:").get());
    alphaStepper = rt::make<VorpaUINumericStepper>(10, 235, 0.1, 1, 0, 1, 2, 60, true);
    rt::deref(alphaStepper).onValueChange = onSelected("alpha", [](StageEditorState& self, StageEditorMetaSprite& selected) {
        selected.set_alpha(rt::deref(self.alphaStepper).value);
    });
    page.add(alphaStepper.get());
    antialiasingCheckbox = rt::make<VorpaUICheckBox>(100, 235, "Anti-Aliasing", 80);
    rt::deref(antialiasingCheckbox).onClick = onSelected("antialiasing", [](StageEditorState& self, StageEditorMetaSprite& selected) {
        // The box is put back to unchecked because the click has already toggled it; a square is
        // not smoothed.
        if (selected.type == "square") {
            rt::deref(self.antialiasingCheckbox).set_checked(false);
            selected.set_antialiasing(false);
        } else {
            selected.set_antialiasing(rt::deref(self.antialiasingCheckbox).checked);
        }
    });
    page.add(antialiasingCheckbox.get());

    page.add(label(10, 257, 80, "Angle:").get());
    angleStepper = rt::make<VorpaUINumericStepper>(10, 275, 10, 0, 0, 360, 0);
    rt::deref(angleStepper).onValueChange = onSelected("angle", [](StageEditorState& self, StageEditorMetaSprite& selected) {
        selected.set_angle(rt::deref(self.angleStepper).value);
    });
    page.add(angleStepper.get());

    flipXCheckBox = rt::make<VorpaUICheckBox>(10, 300, "Flip X", 60);
    flipYCheckBox = rt::make<VorpaUICheckBox>(100, 300, "Flip Y", 60);
    // Shared by both boxes and applies both flips at once. For a square it clears the ticks too,
    // since set_flipX and set_flipY would refuse the flip but leave the boxes checked.
    const rt::Value flipped = onSelected("flip", [](StageEditorState& self, StageEditorMetaSprite& selected) {
        if (selected.type == "square") {
            rt::deref(self.flipXCheckBox).set_checked(false);
            rt::deref(self.flipYCheckBox).set_checked(false);
            selected.set_flipX(false);
            selected.set_flipY(false);
        } else {
            selected.set_flipX(rt::deref(self.flipXCheckBox).checked);
            selected.set_flipY(rt::deref(self.flipYCheckBox).checked);
        }
    });
    rt::deref(flipXCheckBox).onClick = flipped;
    rt::deref(flipYCheckBox).onClick = flipped;
    page.add(flipXCheckBox.get());
    page.add(flipYCheckBox.get());

    page.add(label(70, 327, 100, "Visible in:").get());
    lowQualityCheckbox = rt::make<VorpaUICheckBox>(10, 345, "Low Quality", 70);
    highQualityCheckbox = rt::make<VorpaUICheckBox>(100, 345, "High Quality", 70);
    const rt::Value quality = onSelected("quality", [](StageEditorState& self, StageEditorMetaSprite& selected) {
        // Low quality is bit 1 and high quality bit 2, the bits that the object's draw and update
        // test. Both boxes give 3, high alone gives 2, and neither gives 0, which hides the object
        // in both views.
        selected.filters = (rt::deref(self.lowQualityCheckbox).checked ? 1 : 0) + (rt::deref(self.highQualityCheckbox).checked ? 2 : 0);
    });
    rt::deref(lowQualityCheckbox).onClick = quality;
    rt::deref(highQualityCheckbox).onClick = quality;
    page.add(lowQualityCheckbox.get());
    page.add(highQualityCheckbox.get());
}

// Refreshes the page from the selection in two stages: the position text, which character layers
// have too, then the widgets, which belong to ordinary objects. The text is hidden first, so
// nothing stale remains when there is no selection.
void StageEditorState::updateSelectedUI() {
    rt::deref(posTxt).set_visible(false);
    StageEditorMetaSprite* shown = getSelected(false);
    if (!shown) return;
    // Rounds to the nearest whole number with halves going up: 12.5 shows as 13 and -12.5 as -12.
    // The object keeps its exact position.
    double x = std::floor(shown->get_x() + 0.5);
    double y = std::floor(shown->get_y() + 0.5);
    // A character's sprite is displaced by its own offset, which is taken off to show the stage
    // position: x 500 with an offset of 30 reads 470.
    if (auto* character = dynamic_cast<Character*>(shown->sprite.get())) {
        x -= element(rt::Value(character->positionArray), 0);
        y -= element(rt::Value(character->positionArray), 1);
    }
    rt::deref(posTxt).set_text("X: " + rt::Value(x).toString() + "\nY: " + rt::Value(y).toString());
    rt::deref(posTxt).set_visible(true);

    // Asked again without the false argument, which leaves out character layers. For those the
    // function ends here and the widgets keep their earlier contents.
    StageEditorMetaSprite* selected = getSelected();
    if (!selected) return;
    rt::deref(colorInputText).set_text(selected->color);
    rt::deref(nameInputText).set_text(selected->name.value_or(""));
    rt::deref(imgTxt).set_text("Image: " + selected->image);
    const bool square = selected->type == "square";
    // The range has to change before the value: a square's 200 would otherwise meet the upper
    // bound of 10 left by a sprite selected before it.
    stepperRange(*scaleStepperX, square);
    stepperRange(*scaleStepperY, square);
    rt::deref(scaleStepperX).set_value(element(rt::Value(selected->scale), 0));
    rt::deref(scaleStepperY).set_value(element(rt::Value(selected->scale), 1));
    rt::deref(scrollStepperX).set_value(element(rt::Value(selected->scroll), 0));
    rt::deref(scrollStepperY).set_value(element(rt::Value(selected->scroll), 1));
    rt::deref(angleStepper).set_value(selected->get_angle());
    rt::deref(alphaStepper).set_value(selected->get_alpha());
    // Reads the stored request, not the sprite's flag, so the box stays ticked even when the
    // game's setting has smoothing off.
    rt::deref(antialiasingCheckbox).set_checked(selected->antialiasing);
    rt::deref(flipXCheckBox).set_checked(selected->get_flipX());
    rt::deref(flipYCheckBox).set_checked(selected->get_flipY());
    // Takes apart the sum made by the quality callback: filters 2 leaves the low box clear and
    // ticks the high one.
    rt::deref(lowQualityCheckbox).set_checked((selected->filters & 1) != 0);
    rt::deref(highQualityCheckbox).set_checked((selected->filters & 2) != 0);
}
