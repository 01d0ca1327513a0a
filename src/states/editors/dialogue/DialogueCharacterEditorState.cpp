/*
 * Builds and runs the editor for a dialogue portrait, whose model is the JSON record held by
 * `character`. Panel callbacks and `UIEvent` write into that record and then rebuild what shows
 * it: the portrait, its two tinted ghosts, the speech bubble or the animation list. `create` has
 * to make the portrait before the panels, as they read their first values from the record, and
 * takes the unsaved mark once everything is built. Callbacks reach the editor through `_link`,
 * which is cut when the editor goes away. The close of the window uses `unsavedWork`, `saveWork`
 * and `backUpWork`.
 */
#include "states/editors/dialogue/DialogueCharacterEditorState.h"

#include <algorithm>

#include "backend/TextUtil.h"
#include "backend/ui/VorpaUIButton.h"
#include "backend/ui/VorpaUICheckBox.h"
#include "cutscenes/DialogueBoxVorpa.h"
#include "orb/OrbG.h"
#include "orb/OrbSubState.h"
#include "orb/input/mouse/OrbMouse.h"
#include "orb/system/frontEnds/CameraFrontEnd.h"
#include "platform/app/Clipboard.h"
#include "runtime/Function.h"
#include "states/editors/content/EditorLayout.h"
#include "states/editors/content/OverlayClearance.h"
#include "states/editors/content/SpeechBubble.h"
#include "states/editors/content/UnsavedEdits.h"

namespace {

using C = DialogueCharacterEditorState;

// Keys of the record as the character file spells them. A changed string would leave that field of
// existing files unread here.
const rt::Name ANIMATIONS("animations");
const rt::Name ANIM("anim");
const rt::Name LOOP_NAME("loop_name");
const rt::Name IDLE_NAME("idle_name");
const rt::Name LOOP_OFFSETS("loop_offsets");
const rt::Name IDLE_OFFSETS("idle_offsets");
const rt::Name DIALOGUE_POS("dialogue_pos");

// Puts a line holding just a tab between the hints, which spaces them out, and nothing before the
// first: "A" and "B" become "A\n\t\nB".
std::string joined(std::initializer_list<const char*> lines) {
    std::string text;
    for (const char* line : lines) text += (text.empty() ? "" : "\n\t\n") + std::string(line);
    return text;
}

// Null reads as empty text, so comparisons and input fields need no null case of their own.
std::string textOf(const rt::Record& record, rt::Name key) {
    const rt::Value value = record.get(key);
    return value.isNull() ? std::string() : value.toString();
}

// Makes a new list on each call, so sprites given the same camera do not share one array.
rt::Ref<rt::Array> cameraList(const rt::Ref<OrbCamera>& camera) {
    return rt::make<rt::Array>(std::initializer_list<rt::Value>{rt::Value(camera)});
}

}  // namespace

// These texts are not constants and are reflected as static fields. `create` reads this one and
// TIP_TEXT_MAIN, so a change made before the editor opens shows in it.
std::string DialogueCharacterEditorState::DEFAULT_TEXT = "Lorem ipsum dolor sit amet";
std::string DialogueCharacterEditorState::TIP_TEXT_MAIN =
    joined({"JKLI - Move camera (Hold Shift to move 4x faster)", "Q/E - Zoom out/in", "R - Reset Camera",
            "H - Toggle Speech Bubble", "Space - Reset text"});
std::string DialogueCharacterEditorState::TIP_TEXT_OFFSET =
    joined({"JKLI - Move camera (Hold Shift to move 4x faster)", "Q/E - Zoom out/in", "R - Reset Camera",
            "H - Toggle Ghosts", "WASD - Move Looping animation offset (Red)",
            "Arrow Keys - Move Idle/Finished animation offset (Blue)", "Hold Shift to move offsets 10x faster"});

DialogueCharacterEditorState::DialogueCharacterEditorState() = default;

// Covers an editor freed without `destroy`. Callbacks hold the link itself, which can outlive the
// editor, so its target must not be left pointing at freed memory.
DialogueCharacterEditorState::~DialogueCharacterEditorState() { _link->target = nullptr; }

void DialogueCharacterEditorState::destroy() {
    // The link and the listeners go first, so that nothing calls back into the editor while the
    // base class takes it apart.
    _link->target = nullptr;
    _listeners.end(_file);
    MusicBeatState::destroy();
}

// Puts an empty record in place when `jsonFile` holds none, so callers can read and set fields
// without a check, even on this const method. It needs `character` to exist, and the reference is
// good until `jsonFile` is given another value.
rt::Record& DialogueCharacterEditorState::record() const {
    if (!character->jsonFile.asRecord()) character->jsonFile = rt::Value(rt::make<rt::Record>());
    return *character->jsonFile.asRecord();
}

// Null when the field is missing or is not an array; callers check for that, and
// `addOrUpdateAnimation` then makes the list.
rt::Array* DialogueCharacterEditorState::animations() const { return record().get(ANIMATIONS).asArray(); }

// Null for an index outside the list, for a missing list and for an entry that is not a record.
rt::Record* DialogueCharacterEditorState::animationAt(int32_t index) const {
    rt::Array* list = animations();
    return list && index >= 0 && index < list->length() ? list->get(index).asRecord() : nullptr;
}

void DialogueCharacterEditorState::create() {
    persistentUpdate = true;
    persistentDraw = true;
    camGame = initVorpaCamera();
    camGame->bgColor = 0xFF808080;
    camHUD = rt::make<OrbCamera>();
    // Clears the alpha byte and keeps the colour, so the HUD camera's background does not cover
    // the portrait drawn by `camGame`.
    camHUD->bgColor &= 0x00FFFFFF;
    OrbG::cameras->add(camHUD, false);

    mainGroup = rt::make<OrbTypedSpriteGroup>();
    mainGroup->set_cameras(cameraList(camGame));
    // Despite its name this group is drawn by `camGame`, like the portraits; the fixed texts are
    // what `camHUD` draws. It is added after `mainGroup` so that the bubble and its text lie over
    // the portrait.
    hudGroup = rt::make<OrbTypedSpriteGroup>();
    hudGroup->set_cameras(cameraList(camGame));
    add(mainGroup.get());
    add(hudGroup.get());

    character = rt::make<DialogueCharacter>();
    character->scrollFactor->set(0, 0);
    mainGroup->add(character.get());
    auto ghost = [this](uint32_t colour) {
        auto made = rt::make<DialogueCharacter>();
        // Ghosts start fully transparent, so the editor opens with just the portrait in view.
        made->set_alpha(0);
        made->set_color(colour);
        made->isGhost = true;
        // The ghosts are given the portrait's own `jsonFile`, since they show the same
        // expressions. After an edit to the list they need `reloadAnimations` just as the portrait
        // does.
        made->jsonFile = character->jsonFile;
        made->set_cameras(cameraList(camGame));
        mainGroup->add(made.get());
        return made;
    };
    // Red for the looping animation and blue for the idle one, the colours TIP_TEXT_OFFSET names;
    // `playGhosts` depends on the same pairing.
    ghostLoop = ghost(0xFFFF0000);
    ghostIdle = ghost(0xFF0000FF);

    box = SpeechBubble::make(false);
    hudGroup->add(box.get());

    // The texts fixed on the screen, drawn by the HUD camera.
    const auto hudText = [this](double y, double fieldWidth, int32_t size, const char* alignment) {
        auto text = EditorLayout::screenText(y, fieldWidth, size, alignment);
        text->set_cameras(cameraList(camHUD));
        add(text.get());
        return text;
    };
    tipText = hudText(10, OrbG::width - 20, 16, "right");
    tipText->set_text(TIP_TEXT_MAIN);
    offsetLoopText = hudText(10, 0, 32, "left");
    // Both offset lines start hidden. At 10 and 46 they take the same strip of the screen as
    // `animText` at 22.
    offsetLoopText->set_visible(false);
    offsetIdleText = hudText(46, 0, 32, "left");
    offsetIdleText->set_visible(false);
    animText = hudText(22, OrbG::width - 20, 24, "left");
    OverlayClearance::keepClear(*this, {offsetLoopText.get(), offsetIdleText.get(), animText.get()});

    reloadCharacter();
    updateTextBox();

    daText = rt::make<TypedAlphabet>(DialogueBoxVorpa::DEFAULT_TEXT_X, DialogueBoxVorpa::DEFAULT_TEXT_Y, std::string(), 0.05, false);
    daText->setScale(0.7);
    daText->set_text(DEFAULT_TEXT);
    hudGroup->add(daText.get());

    addEditorBox();
    statusLine.create(*this, cameraList(camHUD));
    OrbG::mouse->set_visible(true);
    // Has to follow `addEditorBox`, which makes the radio buttons this sets. It also reloads the
    // portrait and the bubble for the side the record names.
    updateCharTypeBox();
    // Taken last, so that whatever the set-up above put into the record counts as the starting
    // point and not as an edit.
    unsavedMark_.take(characterText());
    MusicBeatState::create();
}

void DialogueCharacterEditorState::addEditorBox() {
    // The type panel comes first because the main panel is placed 10 pixels past its right edge.
    UI_typebox = EditorLayout::typePanel(900, cameraList(camHUD));
    addTypeUI();
    add(UI_typebox.get());

    UI_mainbox = EditorLayout::panel(UI_typebox->x + UI_typebox->get_width() + 10, OrbG::height - 300, 200, 250,
                                     {"Animations", "Character"}, cameraList(camHUD));
    addAnimationsUI();
    addCharacterUI();
    add(UI_mainbox.get());
    UI_mainbox->set_selectedName(std::string("Character"));
    // Read back from the panel, so `lastTab` starts out agreeing with the tab in view.
    lastTab = UI_mainbox->selectedName.value_or("");
}

void DialogueCharacterEditorState::addTypeUI() {
    characterTypeRadio = EditorLayout::typeRadio(*UI_typebox, {"Left", "Center", "Right"});
    characterTypeRadio->onClick = linkedAction(_link, "characterType", [](C& s) {
        static const char* const sides[] = {"left", "center", "right"};
        // The order of `sides` must match the labels above and the numbers in `updateCharTypeBox`.
        // The clamp keeps the index inside the array: -1 would give "left" and 3 would give
        // "right".
        const rt::Value side(sides[std::clamp(s.characterTypeRadio->pickedLabel(), 0, 2)]);
        s.record().set(DIALOGUE_POS, side);
        s.updateCharTypeBox();
    });
}

void DialogueCharacterEditorState::addAnimationsUI() {
    // The dropdown's function takes arguments, so it is made by hand and keeps its own hold on the
    // link, where the buttons use `linkedAction`.
    const rt::Ref<OwnerLink<C>> link = _link;
    animationDropDown = rt::make<VorpaUIDropDownMenu>(
        10, 30, rt::make<rt::Array>(std::initializer_list<rt::Value>{""}),
        rt::Value(rt::makeFunction("select", 2, [link](std::span<const rt::Value> args) {
            C& s = link->get();
            const std::string label = args.size() > 1 ? args[1].toString() : std::string();
            // Ignores a label that has no loaded animation, such as the blank entry that stands in
            // for an empty list.
            if (!s.character->dialogueAnimations->exists(label)) return rt::Value();
            s.playGhosts(label);
            s.curSelectedAnim = label;
            const rt::Record* entry = s.character->dialogueAnimations->get(label).asRecord();
            // An entry that is not a record still plays on the ghosts, but the offsets and input
            // fields keep what they showed.
            if (entry) {
                s.showOffsets(*entry);
                s.animationInputText->set_text(textOf(*entry, ANIM));
                s.loopInputText->set_text(textOf(*entry, LOOP_NAME));
                s.idleInputText->set_text(textOf(*entry, IDLE_NAME));
            }
            return rt::Value();
        })));
    animationInputText = rt::make<VorpaUIInputText>(15, 85, 80, std::string(), 8);
    // Each row is placed from the one above: the name at 85, the loop name at 120, the idle name
    // at 160 and the buttons at 190. Moving one shifts those below it.
    loopInputText = rt::make<VorpaUIInputText>(15, animationInputText->y + 35, 150, std::string(), 8);
    idleInputText = rt::make<VorpaUIInputText>(15, loopInputText->y + 40, 150, std::string(), 8);
    auto addUpdate = rt::make<VorpaUIButton>(10, idleInputText->y + 30, std::string("Add/Update"),
                                             linkedAction(_link, "addUpdate", [](C& s) { s.addOrUpdateAnimation(); }));
    auto remove = rt::make<VorpaUIButton>(100, idleInputText->y + 30, std::string("Remove"),
                                          linkedAction(_link, "remove", [](C& s) { s.removeAnimation(); }));

    const auto dropLabel = EditorLayout::caption(animationDropDown->x, animationDropDown->y, "Animations:");
    const auto nameLabel = EditorLayout::caption(animationInputText->x, animationInputText->y, "Animation name:");
    const auto loopLabel = EditorLayout::caption(loopInputText->x, loopInputText->y, "Loop name on .XML file:");
    const auto idleLabel = EditorLayout::caption(idleInputText->x, idleInputText->y, "Idle/Finished name on .XML file:");
    EditorLayout::fill(*UI_mainbox, "Animations",
                       {dropLabel.get(), nameLabel.get(), loopLabel.get(), idleLabel.get(), animationInputText.get(),
                        loopInputText.get(), idleInputText.get(), addUpdate.get(), remove.get(), animationDropDown.get()});
    // Replaces the blank entry the dropdown was made with by the names in the record, so the
    // dropdown has to exist by now.
    reloadAnimationsDropDown();
}

// Plays one expression on both ghosts, the looping form on the red one and, through the second
// argument, the idle form on the blue one. The portrait itself is left as it is.
void DialogueCharacterEditorState::playGhosts(const std::string& name) {
    ghostLoop->playAnim(name);
    ghostIdle->playAnim(name, true);
}

// The button does one of two things. A name that is already loaded gets its loop and idle names
// replaced in the record, and its offsets stay; another name is added as a new entry with zero
// offsets. Either way the portrait and both ghosts rebuild their animations from the record.
void DialogueCharacterEditorState::addOrUpdateAnimation() {
    const std::string name = TextUtil::trim(animationInputText->text);
    rt::Array* list = animations();
    if (character->dialogueAnimations->exists(name) && list) {
        for (const rt::Value& value : list->items) {
            rt::Record* entry = value.asRecord();
            // Names are compared trimmed on both sides, so "happy " in the file matches "happy" in
            // the field. The first match is the one updated.
            if (!entry || TextUtil::trim(textOf(*entry, ANIM)) != name) continue;
            entry->set(LOOP_NAME, rt::Value(loopInputText->text));
            entry->set(IDLE_NAME, rt::Value(idleInputText->text));
            break;
        }
        for (DialogueCharacter* portrait : {character.get(), ghostLoop.get(), ghostIdle.get()}) portrait->reloadAnimations();
        // The ghosts' animations were just rebuilt, so the selected one is played again to show
        // its new frames. Another expression being edited does not disturb what they show.
        if (curSelectedAnim == name) playGhosts(name);
        // The names did not change, so the dropdown needs no reload.
        return;
    }
    if (!list) {
        record().set(ANIMATIONS, rt::Value(rt::make<rt::Array>()));
        // Read again from the record, so that the push below goes into the array the record holds.
        list = animations();
    }
    // Makes a new array per call. One array shared by both fields would make moving the loop
    // offset move the idle offset too.
    auto zero = [] { return rt::Value(rt::make<rt::Array>(std::initializer_list<rt::Value>{0, 0})); };
    list->push(rt::Value(rt::make<rt::Record>(std::initializer_list<std::pair<rt::Name, rt::Value>>{
        {ANIM, rt::Value(name)},
        {LOOP_NAME, rt::Value(loopInputText->text)},
        {LOOP_OFFSETS, zero()},
        {IDLE_NAME, rt::Value(idleInputText->text)},
        {IDLE_OFFSETS, zero()}})));
    // Copied before the list is replaced and put back after, so that adding an expression does not
    // move the selection.
    const std::optional<std::string> selected = animationDropDown->selectedLabel;
    for (DialogueCharacter* portrait : {character.get(), ghostLoop.get(), ghostIdle.get()}) portrait->reloadAnimations();
    reloadAnimationsDropDown();
    animationDropDown->set_selectedLabel(selected);
}

// Asks before removing, and does so just when the list holds the name in the field; otherwise the
// button does nothing. The removal itself is left to `dropAnimation`.
void DialogueCharacterEditorState::removeAnimation() {
    const std::string name = TextUtil::trim(animationInputText->text);
    const rt::Array* list = animations();
    const bool held = list && std::any_of(list->items.begin(), list->items.end(), [&](const rt::Value& v) {
                          const rt::Record* entry = v.asRecord();
                          return entry && TextUtil::trim(textOf(*entry, ANIM)) == name;
                      });
    if (!held) return;
    // The answer comes after this method has returned, so the callback holds copies of the link
    // and the name. Text typed meanwhile does not change which expression is removed.
    unsavededits::confirmDrop(*this, true, "Remove the expression \"" + name + "\"?", "Remove",
                              [link = _link, name] { link->get().dropAnimation(name); });
}

// Looks the name up again rather than taking an index, as the list may have changed while the
// question was open. It removes the first match, and does nothing if there is none left.
void DialogueCharacterEditorState::dropAnimation(const std::string& name) {
    rt::Array* list = animations();
    if (!list) return;
    for (size_t i = 0; i < list->items.size(); ++i) {
        const rt::Record* entry = list->items[i].asRecord();
        if (!entry || TextUtil::trim(textOf(*entry, ANIM)) != name) continue;
        const std::optional<std::string> selected = animationDropDown->selectedLabel;
        list->items.erase(list->items.begin() + static_cast<std::ptrdiff_t>(i));
        for (DialogueCharacter* portrait : {character.get(), ghostLoop.get(), ghostIdle.get()}) portrait->reloadAnimations();
        reloadAnimationsDropDown();
        // When the removed expression was the selected one, the ghosts turn to the first that
        // remains. With an empty list there is nothing to play.
        if (list->length() > 0 && selected == name)
            if (const rt::Record* first = animationAt(0)) playGhosts(textOf(*first, ANIM));
        animationDropDown->set_selectedLabel(selected);
        // Emptied so that the fields no longer describe an expression that is gone.
        for (VorpaUIInputText* field : {animationInputText.get(), loopInputText.get(), idleInputText.get()})
            field->set_text(std::string());
        // Leaving here matters: the erase has moved the later entries down and `entry` may no
        // longer be valid.
        return;
    }
}

void DialogueCharacterEditorState::addCharacterUI() {
    const rt::Record& file = record();
    const rt::Array* position = file.get("position").asArray();
    // Gives 0 for a missing position or a list that is too short: [25] starts the steppers at 25
    // and 0.
    auto element = [position](int32_t i) { return position && i < position->length() ? position->get(i).toFloat() : 0.0; };

    imageInputText = rt::make<VorpaUIInputText>(10, 30, 80, textOf(file, "image"), 8);
    // The steppers go by tens from -2000 to 2000 with no decimals. A change comes back through
    // `UIEvent`, which tells them apart by pointer.
    xStepper = rt::make<VorpaUINumericStepper>(imageInputText->x, imageInputText->y + 50, 10, element(0), -2000, 2000, 0);
    yStepper = rt::make<VorpaUINumericStepper>(imageInputText->x + 80, xStepper->y, 10, element(1), -2000, 2000, 0);
    scaleStepper = rt::make<VorpaUINumericStepper>(imageInputText->x, xStepper->y + 50, 0.05, file.get("scale").toFloat(), 0.1, 10, 2);
    auto noAntialiasing = rt::make<VorpaUICheckBox>(scaleStepper->x + 80, scaleStepper->y, std::string("No Antialiasing"), 100);
    // Ticked just for a real true, so a missing field leaves the box clear.
    noAntialiasing->set_checked(file.get("no_antialiasing") == rt::Value(true));
    // A plain pointer is enough, as the callback that uses it hangs on this same box.
    VorpaUICheckBox* checkBox = noAntialiasing.get();
    noAntialiasing->onClick = linkedAction(_link, "noAntialiasing", [checkBox](C& s) {
        s.record().set("no_antialiasing", rt::Value(checkBox->checked));
        // The file stores the negative, so the sprite gets the opposite of the tick.
        s.character->set_antialiasing(!checkBox->checked);
    });
    auto reload = rt::make<VorpaUIButton>(10, scaleStepper->y + 60, std::string("Reload Image"),
                                          linkedAction(_link, "reload", [](C& s) { s.reloadCharacter(); }));
    auto load = rt::make<VorpaUIButton>(reload->x + 100, reload->y, std::string("Load Character"),
                                        linkedAction(_link, "load", [](C& s) { s.loadCharacter(); }));
    // Placed from the row below it: Reload and Load stand at 190 and Save at 165, above Load.
    auto save = rt::make<VorpaUIButton>(load->x, reload->y - 25, std::string("Save Character"),
                                        linkedAction(_link, "save", [](C& s) { s.saveCharacter(); }));

    const auto imageLabel = EditorLayout::caption(imageInputText->x, imageInputText->y, "Image file name:");
    const auto positionLabel = EditorLayout::caption(xStepper->x, xStepper->y, "Position Offset:");
    const auto scaleLabel = EditorLayout::caption(scaleStepper->x, scaleStepper->y, "Scale:");
    EditorLayout::fill(*UI_mainbox, "Character",
                       {imageLabel.get(), positionLabel.get(), scaleLabel.get(), imageInputText.get(), xStepper.get(),
                        yStepper.get(), scaleStepper.get(), noAntialiasing.get(), reload.get(), load.get(), save.get()});
}

void DialogueCharacterEditorState::UIEvent(const std::string& id, const rt::Value& sender) {
    // Typing in the three animation fields does not touch the record; their text is read when
    // Add/Update is pressed. The image name is stored as it is typed, but this branch does not
    // reload the portrait, which is what the Reload Image button is for.
    if (id == VorpaUIInputText::CHANGE_EVENT && sender.as<VorpaUIInputText>() == imageInputText.get()) {
        record().set("image", rt::Value(imageInputText->text));
    } else if (id == VorpaUINumericStepper::CHANGE_EVENT && sender.as<VorpaUINumericStepper>()) {
        const auto* stepper = sender.as<VorpaUINumericStepper>();
        if (stepper == scaleStepper.get()) {
            record().set("scale", rt::Value(stepper->value));
        } else if (stepper == xStepper.get() || stepper == yStepper.get()) {
            rt::Array* position = record().get("position").asArray();
            // A file may have no position or a short one, so the list is made or filled up to two
            // numbers before one is set. With [5] and the y stepper moved to 30, it becomes [5, 0]
            // and then [5, 30].
            if (!position) {
                record().set("position", rt::Value(rt::make<rt::Array>(std::initializer_list<rt::Value>{0, 0})));
                position = record().get("position").asArray();
            }
            while (position->length() < 2) position->push(rt::Value(0));
            position->set(stepper == xStepper.get() ? 0 : 1, rt::Value(stepper->value));
        }
        // Steppers other than these three do not change the record here, so they cause no reload.
        if (stepper == scaleStepper.get() || stepper == xStepper.get() || stepper == yStepper.get()) reloadCharacter();
    }
}

// Drops one last v or V from `prefix`, then adds the clipboard with its line feeds taken out, so
// the result fits a one-line field: "abv" with "c\nd" gives "abcd". An empty clipboard leaves the
// shortened prefix.
std::string DialogueCharacterEditorState::ClipboardAdd(const std::optional<std::string>& prefix) {
    std::string start = prefix.value_or("");
    if (!start.empty() && (start.back() == 'v' || start.back() == 'V')) start.pop_back();
    std::string clipboard = platform::Clipboard::text().value_or("");
    clipboard.erase(std::remove(clipboard.begin(), clipboard.end(), '\n'), clipboard.end());
    return start + clipboard;
}

void DialogueCharacterEditorState::reloadAnimationsDropDown() {
    // Builds a new array rather than changing the one the dropdown already has. Entries that are
    // not records are skipped, so positions in the dropdown can differ from those in the record's
    // list.
    animationArray = rt::make<rt::Array>();
    if (const rt::Array* list = animations())
        for (const rt::Value& value : list->items)
            if (const rt::Record* entry = value.asRecord()) animationArray->push(rt::Value(textOf(*entry, ANIM)));
    // The dropdown is not given an empty list; a single blank entry stands in.
    if (animationArray->length() == 0) animationArray->push(rt::Value(std::string()));
    animationDropDown->set_list(animationArray);
}

void DialogueCharacterEditorState::updateCharTypeBox() {
    const std::string side = textOf(record(), DIALOGUE_POS);
    // Whatever is not "left" or "center", a missing side included, shows as Right.
    characterTypeRadio->set_checked(side == "left" ? 0 : side == "center" ? 1 : 2);
    reloadCharacter();
    updateTextBox();
}

// Takes the side from the record, so the record has to be set before this is called.
void DialogueCharacterEditorState::updateTextBox() { SpeechBubble::showSide(*box, textOf(record(), DIALOGUE_POS), false); }

bool DialogueCharacterEditorState::repairScriptDamage(const rt::Error& failure) { return recovery_.goOn(*this, failure); }

NextState DialogueCharacterEditorState::leaveAfterFailure(const rt::Error& failure) {
    return EditorRecovery::leave("dialogue portrait editor", failure, *this);
}

// The window's close asks this first, and again on later frames while it waits for a save; the
// window closes once it turns false.
bool DialogueCharacterEditorState::unsavedWork() { return hasUnsavedEdits(); }

// The close does not take the return of this call as the end of the save; it watches `unsavedWork`
// instead.
void DialogueCharacterEditorState::saveWork() { saveCharacter(); }

std::optional<std::string> DialogueCharacterEditorState::backUpWork() {
    // Backs up the same text `create` gave to the unsaved mark, read afresh, so the backup holds
    // the edits as they stand at that moment.
    return EditorRecovery::backUp(hasUnsavedEdits(), "portrait", characterText());
}

RT_REFLECT(DialogueCharacterEditorState, "states.editors.DialogueCharacterEditorState", MusicBeatState) {
    r.construct([](rt::Args) { return rt::make<C>(); });
    r.staticField("DEFAULT_TEXT", &C::DEFAULT_TEXT);
    r.staticField("TIP_TEXT_MAIN", &C::TIP_TEXT_MAIN);
    r.staticField("TIP_TEXT_OFFSET", &C::TIP_TEXT_OFFSET);
    r.field("box", &C::box);
    r.field("daText", &C::daText);
    r.field("tipText", &C::tipText);
    r.field("offsetLoopText", &C::offsetLoopText);
    r.field("offsetIdleText", &C::offsetIdleText);
    r.field("animText", &C::animText);
    r.field("camGame", &C::camGame);
    r.field("camHUD", &C::camHUD);
    r.field("mainGroup", &C::mainGroup);
    r.field("hudGroup", &C::hudGroup);
    r.field("character", &C::character);
    r.field("ghostLoop", &C::ghostLoop);
    r.field("ghostIdle", &C::ghostIdle);
    r.field("curAnim", &C::curAnim);
    // Worked out when read, not a stored flag: reading it calls `hasUnsavedEdits`, and setting it
    // goes through `set_unsavedProgress`.
    r.property("unsavedProgress", &C::hasUnsavedEdits, &C::set_unsavedProgress);
    r.field("UI_typebox", &C::UI_typebox);
    r.field("UI_mainbox", &C::UI_mainbox);
    r.field("characterTypeRadio", &C::characterTypeRadio);
    r.field("curSelectedAnim", &C::curSelectedAnim);
    r.field("animationArray", &C::animationArray);
    r.field("animationDropDown", &C::animationDropDown);
    r.field("animationInputText", &C::animationInputText);
    r.field("loopInputText", &C::loopInputText);
    r.field("idleInputText", &C::idleInputText);
    r.field("imageInputText", &C::imageInputText);
    r.field("scaleStepper", &C::scaleStepper);
    r.field("xStepper", &C::xStepper);
    r.field("yStepper", &C::yStepper);
    r.field("currentGhosts", &C::currentGhosts);
    r.field("lastTab", &C::lastTab);
    r.field("transitioning", &C::transitioning);
    r.field("_file", &C::_file);
    r.method("create", &C::create);
    r.method("update", &C::update);
    r.method("UIEvent", &C::UIEvent);
    r.method("ClipboardAdd", &C::ClipboardAdd, {""});
    r.method("addEditorBox", &C::addEditorBox);
    r.method("addTypeUI", &C::addTypeUI);
    r.method("addAnimationsUI", &C::addAnimationsUI);
    r.method("addCharacterUI", &C::addCharacterUI);
    r.method("reloadAnimationsDropDown", &C::reloadAnimationsDropDown);
    r.method("updateCharTypeBox", &C::updateCharTypeBox);
    r.method("updateTextBox", &C::updateTextBox);
    r.method("reloadCharacter", &C::reloadCharacter);
    r.method("loadCharacter", &C::loadCharacter);
    r.method("saveCharacter", &C::saveCharacter);
    // These handlers have a null default for their argument, so scripts can call them without an
    // event.
    r.method("onLoadComplete", &C::onLoadComplete, {rt::Value()});
    r.method("onLoadCancel", &C::onLoadCancel, {rt::Value()});
    r.method("onLoadError", &C::onLoadError, {rt::Value()});
    r.method("onSaveComplete", &C::onSaveComplete, {rt::Value()});
    r.method("onSaveCancel", &C::onSaveCancel, {rt::Value()});
    r.method("onSaveError", &C::onSaveError, {rt::Value()});
}
