// The note-splash editor's "Animation" panel: the skin's animations listed, selected, added,
// updated and removed, the template skin, and the image reload.
#include "backend/Paths.h"
#include "backend/TextUtil.h"
#include "backend/ui/VorpaUITab.h"
#include "objects/NoteSplashConfig.h"
#include "orb/OrbG.h"
#include "orb/tweens/OrbTween.h"
#include "orb/tweens/misc/VarTween.h"
#include "runtime/Function.h"
#include "runtime/Numbers.h"
#include "states/MenuFx.h"
#include "states/editors/notesplash/NoteSplashEditorState.h"
#include "states/editors/content/UnsavedEdits.h"

namespace {

using C = NoteSplashEditorState;

std::string textOf(const rt::Value& value) { return value.isNull() ? std::string() : value.toString(); }

}  // namespace

// Null stands alike for no name, no config, no `animations` record and an entry that is not a
// record, so callers test one pointer. The pointer reaches into `config`: moveOffsets edits the
// skin through it, and it must not be kept across a call that replaces the config or removes the
// entry.
rt::Record* NoteSplashEditorState::animationRecord(const std::optional<std::string>& name) const {
    if (!name || config.isNull()) return nullptr;
    const rt::Record* animations = rt::getField(config, "animations").asRecord();
    return animations && animations->has(rt::Name(*name)) ? animations->get(rt::Name(*name)).asRecord() : nullptr;
}

// `UI` with its "Animation" tab and `templateButton` must exist before this runs, since both are
// used here without being made. The callbacks reach the editor through `_link`.
void NoteSplashEditorState::addAnimTab() {
    VorpaUITab& tab = rt::deref(UI->getTab(std::string("Animation")));
    curAnimText = rt::make<VorpaUIInputText>(20, 37.5, 100, std::string(), 8);
    curAnimText->name = "name_input";
    // The second row hangs off the name field: 37.5 + 47.5 puts the inputs at 85, and their
    // labels, 30 below the name field, at 67.5.
    prefixField_ = rt::make<VorpaUIInputText>(20, curAnimText->y + 47.5, 100, std::string(), 8);
    numericStepperData = rt::make<VorpaUINumericStepper>(150, 37.5, 1, 0, 0, 999);
    indicesField_ = rt::make<VorpaUIInputText>(150, curAnimText->y + 47.5, 100, std::string(), 8);
    // The starting rates 22 and 26 are the ones clearAnimationFields puts back and parseTxt falls
    // back to; change them together.
    fpsLow_ = rt::make<VorpaUINumericStepper>(20, 127.5, 1, 22, 1, 120);
    fpsHigh_ = rt::make<VorpaUINumericStepper>(150, 127.5, 1, 26, 1, 120);
    addButton = rt::make<VorpaUIButton>(20, 185, std::string("Add/Update"), linkedAction(_link, "add", [](C& s) { s.addOrUpdate(); }));
    auto remove = rt::make<VorpaUIButton>(185, 185, std::string("Remove"), linkedAction(_link, "remove", [](C& s) { s.removeAnimation(); }));
    const rt::Ref<OwnerLink<C>> link = _link;
    animDropDown = rt::make<VorpaUIDropDownMenu>(
        -155, 57, rt::make<rt::Array>(std::initializer_list<rt::Value>{""}),
        rt::Value(rt::makeFunction("select", 2, [link](std::span<const rt::Value> args) {
            // The label is the second argument; a call with fewer gives an empty label, which
            // selectAnimation ignores.
            link->get().selectAnimation(args.size() > 1 ? args[1].toString() : std::string());
            return rt::Value();
        })));

    auto text = [](double x, double y, const char* content, int32_t size = 8) {
        return rt::make<OrbText>(x, y, 0, std::string(content), size);
    };
    const auto nameLabel = text(20, 20, "Animation Name:");
    const auto prefixLabel = text(curAnimText->x, curAnimText->y + 30, "Animation Prefix:");
    const auto dataLabel = text(150, 20, "Note Data:");
    const auto indicesLabel = text(150, curAnimText->y + 30, "Indices (OPTIONAL):");
    const auto lowLabel = text(20, 110, "Minimum FPS:");
    const auto highLabel = text(150, 110, "Maximum FPS:");
    for (OrbSprite* widget : std::initializer_list<OrbSprite*>{
             nameLabel.get(), curAnimText.get(), prefixLabel.get(), prefixField_.get(), dataLabel.get(),
             numericStepperData.get(), indicesLabel.get(), indicesField_.get(), lowLabel.get(), fpsLow_.get(),
             highLabel.get(), fpsHigh_.get(), addButton.get(), remove.get(), animDropDown.get()})
        tab.menu->add(widget);

    templateButton->onClick = linkedAction(_link, "template", [](C& s) { s.takeTemplate(); });
    reloadImage = linkedAction(_link, "reloadImage", [](C& s) { s.reloadSkinImage(); });
    // Replaces the single blank entry the drop-down was made with, and needs `animDropDown` to
    // exist already.
    refreshAnimationList();
}

// Rebuilds the drop-down from the config, so it has to run after a change to the animations or to
// `curAnim`. It may also choose the current animation, but it leaves filling the text fields to
// selectAnimation.
void NoteSplashEditorState::refreshAnimationList() {
    auto names = rt::make<rt::Array>();
    const rt::Record* animations = config.isNull() ? nullptr : rt::getField(config, "animations").asRecord();
    if (animations)
        for (const auto& [name, value] : animations->fields()) names->push(rt::Value(name.str()));
    // A skin without animations still gets one blank entry, so the `get(0)` below has an element
    // to read; the blank itself is never made current.
    if (names->length() == 0) names->push(rt::Value(std::string()));
    // Only a missing choice is filled in, with the first name in the list. A name already in
    // `curAnim` is kept, which is why callers clear it first when the old name no longer applies.
    if (!curAnim && !names->get(0).toString().empty()) curAnim = names->get(0).toString();
    animDropDown->set_list(names);
    animDropDown->set_selectedLabel(curAnim);
}

// Copies the record into the panel's widgets and then previews it. A blank or unknown label
// returns before anything is touched, so the fields and `curAnim` keep their values.
void NoteSplashEditorState::selectAnimation(const std::string& label) {
    const rt::Record* animation = label.empty() ? nullptr : animationRecord(label);
    if (!animation) return;
    curAnimText->set_text(label);
    prefixField_->set_text(textOf(animation->get("prefix")));
    numericStepperData->min = 0;
    numericStepperData->set_value(animation->get("noteData").toFloat());
    curAnim = label;
    // The rates are a [low, high] pair; a missing or short list passes 0 for the part it lacks.
    const rt::Array* fps = animation->get("fps").asArray();
    fpsLow_->set_value(fps && fps->length() > 0 ? fps->get(0).toFloat() : 0);
    fpsHigh_->set_value(fps && fps->length() > 1 ? fps->get(1).toFloat() : 0);
    const rt::Value indices = animation->get("indices");
    if (const rt::Array* list = indices.asArray(); list && list->length() > 0) {
        // The list's text comes with its brackets: "[0,1,2]" loses its first and last character
        // and shows as "0,1,2", the form addOrUpdate splits again. The length check above keeps
        // empty lists out of this step.
        const std::string shown = indices.toString();
        indicesField_->set_text(shown.substr(1, shown.size() - 2));
    }
    playStrumAnim(curAnim, animation->get("noteData").toInt());
}

// The typed name decides between adding and updating: an existing name has its entry rebuilt from
// the widgets. `config` is assigned from the call's result, so record pointers taken earlier must
// not be used afterwards.
void NoteSplashEditorState::addOrUpdate() {
    auto indices = rt::make<rt::Array>();
    std::vector<std::string> parts;
    const std::string typed = indicesField_->text;
    // The loop runs at least once, so an empty field gives one empty part, and a trailing comma
    // gives an empty last part.
    for (size_t start = 0;;) {
        const size_t comma = typed.find(',', start);
        parts.push_back(typed.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    // Fewer than two parts leave the list empty, which is how a blank field comes to mean no
    // indices. Parts that do not parse as integers are skipped: "1,x,3" gives 1 and 3.
    if (parts.size() >= 2)
        for (const std::string& part : parts)
            if (const auto index = rt::parseInt(part)) indices->push(rt::Value(*index));

    const std::string name = curAnimText->text;
    auto offsets = rt::make<rt::Array>(std::initializer_list<rt::Value>{0, 0});
    // The panel has no offset fields, so an update carries over the offsets set with the arrow
    // keys; without this they would fall back to [0, 0]. The items go into a new list, apart from
    // the old record's.
    if (const rt::Record* existing = animationRecord(name))
        if (const rt::Array* kept = existing->get("offsets").asArray()) offsets = rt::make<rt::Array>(kept->items);

    const int32_t noteData = static_cast<int32_t>(numericStepperData->value);
    config = NoteSplashConfig::addAnimationToConfig(
        config, scaleNumericStepper->value, name, prefixField_->text,
        rt::make<rt::Array>(std::initializer_list<rt::Value>{static_cast<int32_t>(fpsLow_->value), static_cast<int32_t>(fpsHigh_->value)}),
        offsets, indices, noteData);
    // Set before the refresh, which then keeps this name selected instead of picking the first
    // one.
    curAnim = name;
    playStrumAnim(curAnim, noteData);
    refreshAnimationList();
}

// Removes the animation in `curAnim`, not the name typed in the field. Nothing happens when there
// is no current animation or it has no entry in the skin.
void NoteSplashEditorState::removeAnimation() {
    rt::Record* animations = config.isNull() ? nullptr : rt::getField(config, "animations").asRecord();
    if (!animations || !curAnim || !animations->has(rt::Name(*curAnim))) return;
    animations->remove(rt::Name(*curAnim));
    // Cleared so that the refresh picks a remaining name: with "a" and "b" listed, removing "a"
    // makes "b" current. When none remains, `curAnim` stays empty.
    curAnim = std::nullopt;
    curAnimText->set_text(std::string());
    prefixField_->set_text(std::string());
    indicesField_->set_text(std::string());
    numericStepperData->set_value(0);
    refreshAnimationList();
}

// For use after the whole config has been replaced: the old current name may not exist in the new
// skin, so it is dropped and the refresh chooses from the new list. Unlike removeAnimation, this
// also resets the frame rates.
void NoteSplashEditorState::clearAnimationFields() {
    curAnim = std::nullopt;
    curAnimText->set_text(std::string());
    prefixField_->set_text(std::string());
    indicesField_->set_text(std::string());
    numericStepperData->set_value(0);
    fpsLow_->set_value(22);
    fpsHigh_->set_value(26);
    refreshAnimationList();
}

void NoteSplashEditorState::confirmReplacing(const std::string& verb, const std::string& accept,
                                             void (NoteSplashEditorState::*replace)()) {
    // The dialog's answer arrives later, so the closure holds the link and a member pointer
    // instead of `this`, and does nothing when the link has no target any more.
    unsavededits::confirmDrop(*this, hasUnsavedEdits(), unsavededits::question(verb), accept, [link = _link, replace] {
        if (link->target) (link->target->*replace)();
    });
}

void NoteSplashEditorState::takeTemplate() { confirmReplacing("load the template", "Load", &C::loadTemplate); }

// The new config must be in place before the calls that follow, because the animation list is
// rebuilt from it. The unsaved mark is left alone, so the template is compared with the skin last
// opened or saved and can itself count as an unsaved edit.
void NoteSplashEditorState::loadTemplate() {
    NoteSplash::configs->clear();
    config = NoteSplashConfig::createConfig();
    clearAnimationFields();
    parseRGB();
    changeShader->set_selectedLabel(std::string("Red"));
    chooseChannel();
}

// The file and image checks come before the question, so the user is not asked to drop edits for a
// skin that cannot be loaded.
void NoteSplashEditorState::reloadSkinImage() {
    errorText->set_color(0xFFFF0000);
    // A success message may still be waiting to fade; left running, that fade would also hide an
    // error shown now.
    OrbTween::cancelTweensOf(rt::Value(errorText));
    // A skin whose file is not JSON is refused before anything changes, so the open record stays.
    const std::string image = imageInputText->text;
    const std::string file = "images/" + image + ".json";
    // Only a file that exists is checked: an image without a JSON file passes, and loadSkinImage
    // then falls back to a new config. Text that cannot be read is parsed as "null".
    if (Paths::fileExists(file, "TEXT") &&
        NoteSplashConfig::readJson(Paths::getTextFromFile(file).value_or("null"), file).isNull())
        return showError("ERROR! " + image + ".json is not a valid splash file");
    if (!Paths::image(image)) {
        errorText->set_text("ERROR! Couldn't find " + image + ".png");
        errorText->set_alpha(1);
        return;
    }
    confirmReplacing("reload the image", "Reload", &C::loadSkinImage);
}

void NoteSplashEditorState::loadSkinImage() {
    // The field is static and shared: splashes spawned for previews from now on are built with
    // this image.
    imageSkin = imageInputText->text;
    errorText->set_color(0xFF008000);
    errorText->set_alpha(1);
    errorText->set_text("Succesfully loaded " + *imageSkin + ".png");
    NoteSplash::configs->clear();
    // The notice stays for one second, fades out over the next, and then the line turns red again,
    // ready for the next error.
    OrbTween::tween(rt::Value(errorText), menufx::fields({{"alpha", 0}}), 1,
                    menufx::fields({{"startDelay", 1}, {"onComplete", linkedAction(_link, "red", [](C& s) {
                                                            s.errorText->set_color(0xFFFF0000);
                                                        })}}));
    splash->loadSplash(imageSkin);
    splash->set_alpha(0.0001);
    // Read after loadSplash, which loads the skin into `splash`; a skin that brings no config
    // starts from a new one.
    config = splash->config.isNull() ? NoteSplashConfig::createConfig() : splash->config;
    // The skin just opened is the one on disk: the next frame takes it as saved.
    markOnNextFrame_ = true;
    clearAnimationFields();
    parseRGB();
    changeShader->set_selectedLabel(std::string("Red"));
    chooseChannel();
}
