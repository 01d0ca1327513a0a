/*
 * Edits a list of dialogue lines and previews the selected one with portrait, box and typed text.
 * The selected line's record is what counts: `changeText` copies it into the fields and the
 * preview, while `UIEvent` and the checkbox write changes back to it. `update` reads the keys that
 * step through lines and expressions and that add, remove, undo and redo lines. The whole file is
 * turned into one text, used both for saving and for telling whether there are unsaved edits.
 * Callbacks reach the editor through `_link`, which is cleared when the editor goes.
 */
#include "states/editors/dialogue/DialogueEditorState.h"

#include <algorithm>

#include "backend/Paths.h"
#include "backend/ui/VorpaUIButton.h"
#include "orb/OrbCamera.h"
#include "orb/OrbG.h"
#include "orb/OrbSubState.h"
#include "orb/animation/OrbAnimationController.h"
#include "orb/input/OrbBaseKeyList.h"
#include "orb/input/keyboard/OrbKey.h"
#include "orb/input/keyboard/OrbKeyboard.h"
#include "orb/input/mouse/OrbMouse.h"
#include "orb/math/OrbMath.h"
#include "orb/system/frontEnds/SoundFrontEnd.h"
#include "platform/events/KeyboardEvent.h"
#include "runtime/Error.h"
#include "runtime/Json.h"
#include "runtime/Numbers.h"
#include "states/editors/content/EditorFolders.h"
#include "states/editors/content/EditorLayout.h"
#include "states/editors/content/OverlayClearance.h"
#include "states/editors/content/UnsavedEdits.h"

namespace {

using C = DialogueEditorState;

const rt::Name DIALOGUE("dialogue");
const rt::Name SOUND("sound");
const rt::Name SPEED("speed");
const rt::Name PORTRAIT("portrait");
const rt::Name BOX_STATE("boxState");
const rt::Name EXPRESSION("expression");
const rt::Name TEXT("text");

std::string textOf(const rt::Record& record, rt::Name key) {
    // A missing field reads as an empty string, so the fields and comparisons below need no null
    // check.
    const rt::Value value = record.get(key);
    return value.isNull() ? std::string() : value.toString();
}

bool justPressed(int32_t key) { return rt::deref(rt::deref(OrbG::keys).justPressed).check(key); }

rt::Ref<OrbText> label(double y, int32_t size) { return EditorLayout::screenText(y, OrbG::width - 20, size, "left"); }

}  // namespace

std::string DialogueEditorState::DEFAULT_TEXT = "coolswag";
double DialogueEditorState::DEFAULT_SPEED = 0.05;
std::string DialogueEditorState::DEFAULT_BUBBLETYPE = "normal";

DialogueEditorState::DialogueEditorState() = default;

// Callbacks hold their own reference to the link and can outlive the editor. Clearing the target
// here covers an editor that is deleted without `destroy` having run.
DialogueEditorState::~DialogueEditorState() { _link->target = nullptr; }

void DialogueEditorState::destroy() {
    // The link is cut and the dialog's listeners ended before the base tears the state down, so a
    // late answer finds no half-destroyed editor.
    _link->target = nullptr;
    _listeners.end(_file);
    MusicBeatState::destroy();
}

void DialogueEditorState::create() {
    // Keeps this state updating and drawing beneath an open prompt, which is why `update` has to
    // test `subState` before it reads keys.
    persistentUpdate = true;
    persistentDraw = true;
    OrbG::camera->bgColor = 0xFF808080;

    // Must exist before `dialogueFile`, whose first line is made by `copyDefaultLine` from this
    // template.
    defaultLine = rt::make<rt::Record>(std::initializer_list<std::pair<rt::Name, rt::Value>>{
        {SOUND, ""},
        {SPEED, 0.05},
        {PORTRAIT, rt::Value(DialogueCharacter::DEFAULT_CHARACTER)},
        {BOX_STATE, rt::Value(DEFAULT_BUBBLETYPE)},
        {EXPRESSION, "talk"},
        {TEXT, rt::Value(DEFAULT_TEXT)}});
    dialogueFile = rt::make<rt::Record>(std::initializer_list<std::pair<rt::Name, rt::Value>>{
        {DIALOGUE, rt::Value(rt::make<rt::Array>(std::initializer_list<rt::Value>{rt::Value(copyDefaultLine())}))}});

    buildPreview();
    addEditorBox();
    OrbG::mouse->set_visible(true);

    auto help = label(10, 16);
    help->set_text("Press O to remove the current dialogue line, Press P to add another line after the current one.");
    add(help.get());
    selectedText = label(32, 24);
    add(selectedText.get());
    animText = label(62, 24);
    add(animText.get());
    OverlayClearance::keepClear(*this, {help.get(), selectedText.get(), animText.get()});

    buildText();
    statusLine.create(*this);
    // Comes after everything above is built, because it writes to the fields, the labels, the
    // portrait and the text. Adding 0 shows the first line without moving.
    changeText(0);
    // Taken after the first fill, so a new file starts out as having no unsaved edits.
    unsavedMark_.take(dialogueText());
    MusicBeatState::create();
}

// Makes a new record on each call, so that editing one line can't change another or the template.
// The sound starts empty whatever the template holds; the other values come from it.
rt::Ref<rt::Record> DialogueEditorState::copyDefaultLine() const {
    return rt::make<rt::Record>(std::initializer_list<std::pair<rt::Name, rt::Value>>{
        {SOUND, ""},
        {SPEED, defaultLine->get(SPEED)},
        {PORTRAIT, defaultLine->get(PORTRAIT)},
        {BOX_STATE, defaultLine->get(BOX_STATE)},
        {EXPRESSION, defaultLine->get(EXPRESSION)},
        {TEXT, defaultLine->get(TEXT)}});
}

void DialogueEditorState::addEditorBox() {
    // Ten pixels stay free at the right edge: on a screen 1280 wide the panel runs from 1020 to
    // 1270.
    UI_box = EditorLayout::panel(OrbG::width - 260, 10, 250, 210, {"Dialogue Line"});
    addDialogueLineUI();
    add(UI_box.get());
}

void DialogueEditorState::addDialogueLineUI() {
    // Each row is placed from the one above it, so moving this field moves them all: the rows
    // start at y 20, 60, 100, 135 and, for the buttons, 160.
    characterInputText = rt::make<VorpaUIInputText>(10, 20, 80, std::string("bf"), 8);
    speedStepper = rt::make<VorpaUINumericStepper>(10, characterInputText->y + 40, 0.005, 0.05, 0, 0.5, 3);
    angryCheckbox = rt::make<VorpaUICheckBox>(speedStepper->x + 120, speedStepper->y, std::string("Angry Textbox"), 200);
    angryCheckbox->onClick = linkedAction(_link, "angry", [](DialogueEditorState& s) {
        s.updateTextBox();
        // Only two states are written, so a click replaces any other box state the line had.
        s.selectedLine().set(BOX_STATE, rt::Value(s.angryCheckbox->checked ? "angry" : "normal"));
    });
    soundInputText = rt::make<VorpaUIInputText>(10, speedStepper->y + 40, 150, std::string(), 8);
    lineInputText = rt::make<VorpaUIInputText>(10, soundInputText->y + 35, 200, DEFAULT_TEXT, 8);
    const rt::Ref<OwnerLink<DialogueEditorState>> link = _link;
    lineInputText->onPressEnter = rt::Value(rt::makeFunction("onPressEnter", 1, [link](std::span<const rt::Value> args) {
        DialogueEditorState& s = link->get();
        const auto* event = args.empty() ? nullptr : args[0].as<platform::KeyboardEvent>();
        // With Shift the field keeps the focus and gains a line break. Enter alone gives up the
        // focus, which lets `update` read the shortcut keys again.
        if (event && event->shiftKey) {
            s.lineInputText->set_text(s.lineInputText->text + "\n");
            s.lineInputText->set_caretIndex(s.lineInputText->caretIndex + 1);
        } else {
            VorpaUIInputText::set_focusOn(nullptr);
        }
        return rt::Value();
    }));
    auto load = rt::make<VorpaUIButton>(20, lineInputText->y + 25, std::string("Load Dialogue"),
                                        linkedAction(_link, "loadDialogue", [](DialogueEditorState& s) { s.loadDialogue(); }));
    auto save = rt::make<VorpaUIButton>(load->x + 120, load->y, std::string("Save Dialogue"),
                                        linkedAction(_link, "saveDialogue", [](DialogueEditorState& s) { s.saveDialogue(); }));

    const auto characterLabel = EditorLayout::caption(10, characterInputText->y, "Character:");
    const auto speedLabel = EditorLayout::caption(10, speedStepper->y, "Interval/Speed (ms):");
    const auto soundLabel = EditorLayout::caption(10, soundInputText->y, "Sound file name:");
    const auto textLabel = EditorLayout::caption(10, lineInputText->y, "Text:");
    EditorLayout::fill(*UI_box, "Dialogue Line",
                       {characterLabel.get(), speedLabel.get(), soundLabel.get(), textLabel.get(), characterInputText.get(),
                        angryCheckbox.get(), speedStepper.get(), soundInputText.get(), lineInputText.get(), load.get(),
                        save.get()});
}

// Never returns an empty list: a missing or empty one is replaced by a list with one default line,
// stored in the file itself. Callers rely on this when they use `length() - 1` as the highest
// index, and some call it just for the repair.
rt::Array& DialogueEditorState::lines() const {
    rt::Array* list = dialogueFile->get(DIALOGUE).asArray();
    if (!list || list->length() == 0) {
        auto fresh = rt::make<rt::Array>(std::initializer_list<rt::Value>{rt::Value(copyDefaultLine())});
        dialogueFile->set(DIALOGUE, rt::Value(fresh));
        // The raw pointer stays valid after `fresh` goes out of scope, because the file's record
        // now holds the list.
        list = fresh.get();
    }
    return *list;
}

rt::Record& DialogueEditorState::selectedLine() {
    rt::Array& list = lines();
    // Scripts can set `curSelected` to any number, so it is wrapped before use: with three lines,
    // 5 becomes 2 and -1 becomes 2.
    curSelected = OrbMath::wrap(curSelected, 0, list.length() - 1);
    rt::Record* line = list.get(curSelected).asRecord();
    if (!line) {
        // An entry that is not a line object becomes a default line, so it can be edited.
        list.set(curSelected, rt::Value(copyDefaultLine()));
        line = list.get(curSelected).asRecord();
    }
    return *line;
}

// Null when the portrait's JSON is no record or has no list, so each caller tests the result
// before using it.
rt::Array* DialogueEditorState::animations() const {
    const rt::Record* file = character->jsonFile.asRecord();
    return file ? file->get("animations").asArray() : nullptr;
}

// Empty when there is no list or the entry is no record; such an entry still counts in the total
// shown.
std::string DialogueEditorState::animationName(int32_t index) const {
    const rt::Array* list = animations();
    const rt::Record* entry = list ? list->get(index).asRecord() : nullptr;
    return entry ? textOf(*entry, "anim") : std::string();
}

// `spaced` changes only the closing bracket, " )" or ")". The index is widened before 1 is added
// so that it can't overflow.
void DialogueEditorState::showAnimationLabel(bool spaced) {
    const rt::Array* list = animations();
    animText->set_text("Animation: " + animationName(curAnim) + " (" + std::to_string(int64_t{curAnim} + 1) + " / " +
                       std::to_string(list ? list->length() : 0) + (spaced ? " )" : ")") + " - Press W or S to scroll");
}

// Moves the selection by `add` and refreshes everything that depends on it. Code that has changed
// the list or replaced the file calls it with 0 to show the result.
void DialogueEditorState::changeText(int32_t add) {
    const int32_t count = lines().length();
    // Wraps at both ends: with four lines, 1 added at index 3 gives 4 and then 0, and -1 added at
    // index 0 gives 3.
    curSelected = OrbMath::wrap(rt::wrapAdd(curSelected, add), 0, count - 1);
    rt::Record& line = selectedLine();

    // The fields are filled first because the preview steps below read them back: the typing delay
    // from the stepper, the sound and the portrait's name from the text fields.
    characterInputText->set_text(textOf(line, PORTRAIT));
    lineInputText->set_text(textOf(line, TEXT));
    angryCheckbox->set_checked(textOf(line, BOX_STATE) == "angry");
    speedStepper->set_value(line.get(SPEED).toFloat());
    soundInputText->set_text(textOf(line, SOUND));

    daText->delay = speedStepper->value;
    const std::string sound = soundInputText->text;
    // An empty name, or one of spaces only, plays "dialogue". The line's record keeps what it had.
    daText->sound = sound.find_first_not_of(' ') == std::string::npos ? "dialogue" : sound;

    // Start at the first expression, which is also what remains selected if the line names one
    // this portrait lacks.
    curAnim = 0;
    // The JSON is read before the portrait is rebuilt, and both before `animations()` is asked, so
    // the list below is the new portrait's.
    character->reloadCharacterJson(characterInputText->text);
    reloadCharacter();
    reloadText(false);
    updateTextBox();

    const rt::Array* list = animations();
    if (list && list->length() > 0) {
        const std::string expression = textOf(line, EXPRESSION);
        for (int32_t i = 0; i < list->length(); ++i) {
            // The first entry with the line's expression wins: a match on the third entry sets
            // `curAnim` to 2.
            if (animationName(i) == expression) {
                curAnim = i;
                break;
            }
        }
        character->playAnim(animationName(curAnim), daText->finishedText);
        showAnimationLabel(true);
    } else {
        animText->set_text("ERROR! NO ANIMATIONS FOUND");
    }
    characterAnimSpeed();
    // Lines are counted from 1 on screen, while `curSelected` counts from 0.
    selectedText->set_text("Line: (" + std::to_string(curSelected + 1) + " / " + std::to_string(count) +
                           ") - Press A or D to scroll");
}

// Carries edits from the fields to the selected line's record and to the preview. The event's id
// gives the kind of control, and comparing the sender's pointer tells which one it was.
void DialogueEditorState::UIEvent(const std::string& id, const rt::Value& sender) {
    if (id == VorpaUIInputText::CHANGE_EVENT && sender.as<VorpaUIInputText>()) {
        const auto* field = sender.as<VorpaUIInputText>();
        if (field == characterInputText.get()) {
            character->reloadCharacterJson(field->text);
            reloadCharacter();
            const rt::Array* list = animations();
            if (list && list->length() > 0) {
                // An index into the former portrait's expressions means nothing in the new list,
                // so the selection returns to the first.
                curAnim = 0;
                if (!list->get(0).isNull()) {
                    character->playAnim(animationName(0), daText->finishedText);
                    showAnimationLabel(false);
                } else {
                    animText->set_text("ERROR! NO ANIMATIONS FOUND");
                }
                characterAnimSpeed();
            }
            selectedLine().set(PORTRAIT, rt::Value(field->text));
            reloadText(false);
            updateTextBox();
        } else if (field == lineInputText.get()) {
            // The record is changed along with the preview, since saving and the unsaved check
            // read only the record.
            selectedLine().set(TEXT, rt::Value(field->text));
            daText->set_text(field->text);
            reloadText(true);
        } else if (field == soundInputText.get()) {
            daText->finishText();
            selectedLine().set(SOUND, rt::Value(field->text));
            daText->sound = field->text;
        }
    } else if (id == VorpaUINumericStepper::CHANGE_EVENT && sender.as<VorpaUINumericStepper>() == speedStepper.get()) {
        double speed = speedStepper->value;
        // Written as a negated test so that NaN also ends as 0. A value of 0.0005 becomes 0, while
        // 0.001 is kept.
        if (!(speed >= 0.001)) speed = 0;
        selectedLine().set(SPEED, rt::Value(speed));
        daText->delay = speed;
        reloadText(false);
    }
}

void DialogueEditorState::update(double elapsed) {
    // After leaving has begun, the keys and the portrait are left alone and only the base update
    // runs.
    if (transitioning) {
        MusicBeatState::update(elapsed);
        return;
    }
    // Stands before the prompt test, so the portrait stays animated while a prompt is open.
    portraitUpkeep();

    // The preview goes on under an open prompt, but the keys are the prompt's.
    if (subState) {
        MusicBeatState::update(elapsed);
        return;
    }
    // While a field has the focus, letters belong to it; otherwise typing "d" or "o" would change
    // or remove lines.
    if (!VorpaUIInputText::focusOn) {
        if (justPressed(OrbKey::SPACE)) reloadText(false);
        if (justPressed(OrbKey::ESCAPE)) {
            leave();
            // Returning here skips the remaining keys and the base update for this frame.
            return;
        }
        // O is read here but acted on after the scroll keys, so pressing D and O in one frame
        // removes the line just moved to. O takes precedence over P.
        const bool removing = justPressed(OrbKey::O);
        if (justPressed(OrbKey::W)) scrollExpression(-1);
        if (justPressed(OrbKey::D)) changeText(1);
        if (justPressed(OrbKey::S)) scrollExpression(1);
        if (justPressed(OrbKey::A)) changeText(-1);
        if (removing) removeLine();
        else if (justPressed(OrbKey::P)) addLine();
        // With both Z and Y pressed in one frame, Y decides and the step is a redo.
        if (OrbG::keys->pressed->check(OrbKey::CONTROL) && (justPressed(OrbKey::Z) || justPressed(OrbKey::Y)))
            undoLine(justPressed(OrbKey::Y));
    }
    MusicBeatState::update(elapsed);
}

void DialogueEditorState::scrollExpression(int32_t change) {
    const rt::Array* list = animations();
    if (!list || list->length() == 0) return;
    // An index outside the list is reset before stepping, and the step then wraps: with three
    // expressions, S at index 2 gives 3 and then 0.
    if (curAnim < 0 || curAnim >= list->length()) curAnim = 0;
    curAnim += change;
    if (curAnim < 0) curAnim = list->length() - 1;
    else if (curAnim >= list->length()) curAnim = 0;
    const std::string name = animationName(curAnim);
    // The line only stores an expression the portrait can play. For any other entry the label
    // moves on, but the record keeps its former expression.
    if (character->dialogueAnimations->exists(name)) {
        character->playAnim(name, daText->finishedText);
        selectedLine().set(EXPRESSION, rt::Value(name));
    }
    showAnimationLabel(false);
}

void DialogueEditorState::removeLine() {
    rt::Array& list = lines();
    curSelected = OrbMath::wrap(curSelected, 0, list.length() - 1);
    // Recorded before the erase, while the line can still be read from the list.
    recordLine({true, curSelected, list.get(curSelected)});
    list.items.erase(list.items.begin() + curSelected);
    // Called for its repair: if the only line was removed, a default line takes its place.
    lines();
    // Removing the last of three lines leaves index 2 in a list of two, which `changeText` wraps
    // to 0. Elsewhere the line that followed is now selected.
    changeText(0);
    statusLine.show("Line removed (Ctrl + Z brings it back)", false);
}

void DialogueEditorState::addLine() {
    rt::Array& list = lines();
    curSelected = OrbMath::wrap(curSelected, 0, list.length() - 1);
    // The same record goes into the history and into the list, because `undoLine` finds an added
    // line again by its object.
    const rt::Value line(copyDefaultLine());
    recordLine({false, curSelected + 1, line});
    list.items.insert(list.items.begin() + curSelected + 1, line);
    // The new line sits directly after the selected one, so a step of 1 always lands on it without
    // wrapping.
    changeText(1);
}

// Keeps the steps newest first, with the undone ones at the front, `linesUndone_` of them. A new
// step drops those, so they can't be redone: with steps c, b, a and one undone, recording d leaves
// d, b, a.
void DialogueEditorState::recordLine(LineStep step) {
    constexpr size_t kHistoryLimit = 30;
    lineSteps_.erase(lineSteps_.begin(), lineSteps_.begin() + static_cast<std::ptrdiff_t>(linesUndone_));
    linesUndone_ = 0;
    lineSteps_.insert(lineSteps_.begin(), std::move(step));
    // One step is added at a time, so dropping one from the back is enough to hold the limit; the
    // oldest is lost.
    if (lineSteps_.size() > kHistoryLimit) lineSteps_.pop_back();
}

void DialogueEditorState::undoLine(bool forward) {
    // Redo needs an undone step, and undo one that is not undone yet. This test also keeps the
    // index below within `lineSteps_`.
    if (forward ? linesUndone_ == 0 : linesUndone_ >= lineSteps_.size())
        return statusLine.show(forward ? "Nothing to redo" : "Nothing to undo");
    // The counter is the index of the next step to undo, and the one before it is the next to
    // redo. With c, b, a and nothing undone, undo takes index 0 and sets the counter to 1; redo
    // sets it back to 0 and takes c again.
    const LineStep& step = lineSteps_[forward ? --linesUndone_ : linesUndone_++];
    rt::Array& list = lines();
    // A removal taken back, or an addition made again, puts the line back; the others take it out.
    if (step.removed != forward) {
        // The list may be shorter than when the step was recorded, so the place is limited to its
        // end: index 5 in a list of three inserts at 3.
        const int32_t at = std::clamp(step.index, 0, list.length());
        list.items.insert(list.items.begin() + at, step.line);
        curSelected = at;
    } else {
        // Searched by object, not by index or content, so two default lines with the same text are
        // told apart. A line no longer in the list is simply not erased.
        const auto held = std::find_if(list.items.begin(), list.items.end(),
                                       [&](const rt::Value& v) { return v.rawObject() == step.line.rawObject(); });
        if (held != list.items.end()) list.items.erase(held);
        // Refills a list that has just become empty, so the upper bound of the clamp below can't
        // fall to -1.
        lines();
        curSelected = std::clamp(step.index, 0, list.length() - 1);
    }
    // The selection is already set, so a step of 0 only shows it. The steps themselves are not
    // recorded again.
    changeText(0);
    statusLine.show(std::string(forward ? "Redo: " : "Undo: ") + (step.removed ? "line removed" : "line added"), false);
}

void DialogueEditorState::leave() {
    // The callback holds the link and not `this`, and sets `transitioning` once leaving goes
    // ahead, so later frames read no more keys.
    unsavededits::leave(*this, hasUnsavedEdits(), [link = _link] {
        unsavededits::toHub();
        if (link->target) link->target->transitioning = true;
    });
}

void DialogueEditorState::loadDialogue() {
    // Attached before the dialog opens, so that each outcome has its handler; the handlers detach
    // them again.
    _listeners.begin(_file, _link, &DialogueEditorState::onLoadComplete, &DialogueEditorState::onLoadCancel, &DialogueEditorState::onLoadError);
    _file->browse(FileDialogListeners::filters("JSON", "json"));
}

void DialogueEditorState::onLoadComplete(const rt::Value&) {
    // Unreadable or no JSON: said so, and the open file stays as it is.
    const std::optional<FileDialogListeners::ChosenJson> chosen =
        _listeners.endWithJson(_file, "dialogue", [this](const std::string& message) { statusLine.show(message); });
    if (!chosen) return;
    rt::Record* loaded = chosen->json.asRecord();
    const rt::Array* list = loaded ? loaded->get(DIALOGUE).asArray() : nullptr;
    // Refused before the prompt, so the open file, its selection and its mark stay as they are.
    if (!list || list->length() == 0) return statusLine.show("Not a dialogue file: it needs a non-empty \"dialogue\" list");

    FileDialogListeners::loaded(chosen->name);
    unsavededits::confirmDrop(*this, hasUnsavedEdits(), unsavededits::question("load " + chosen->name), "Load",
                              [link = _link, record = rt::Ref<rt::Record>(loaded)] {
                                  DialogueEditorState* self = link->target;
                                  if (!self) return;
                                  self->dialogueFile = record;
                                  // The old selection is kept where it fits and wrapped where it
                                  // doesn't: index 7 in a file of four lines becomes 3.
                                  self->changeText(0);
                                  // Taken after `changeText`, which may have replaced an unusable
                                  // entry by a default line, so such a repair does not count as an
                                  // edit.
                                  self->unsavedMark_.take(self->dialogueText());
                              });
}

void DialogueEditorState::onLoadCancel(const rt::Value&) {
    _listeners.end(_file);
    FileDialogListeners::loadCancelled();
}

void DialogueEditorState::onLoadError(const rt::Value&) {
    _listeners.end(_file);
    FileDialogListeners::loadFailed([this](const std::string& message) { statusLine.show(message); });
}

// The save, the backup and the unsaved check share this text, so they can't disagree about what
// the file holds.
std::string DialogueEditorState::dialogueText() const { return rt::Json::stringify(rt::Value(dialogueFile), "\t"); }

bool DialogueEditorState::hasUnsavedEdits() const { return unsavedMark_.differs(dialogueText()); }

// Setting false takes the present text as the saved one. The return value is the argument, not the
// mark's resulting state.
bool DialogueEditorState::set_unsavedProgress(bool unsaved) {
    if (unsaved) unsavedMark_.forget();
    else unsavedMark_.take(dialogueText());
    return unsaved;
}

void DialogueEditorState::saveDialogue() {
    const std::string text = dialogueText();
    if (text.empty()) return;
    // The mark is given the exact text of this save before the dialog opens; the handlers then
    // confirm or drop it.
    unsavedMark_.saving(text);
    _listeners.begin(_file, _link, &DialogueEditorState::onSaveComplete, &DialogueEditorState::onSaveCancel, &DialogueEditorState::onSaveError);
    _file->save(rt::Value(text), editorfolders::savePath("data/", "dialogue.json"));
}

void DialogueEditorState::onSaveComplete(const rt::Value&) {
    // Held in a local so the file object is still alive when `saved` reads it.
    const rt::Ref<platform::FileReference> file = _listeners.end(_file);
    FileDialogListeners::saved(file.get(), [this](const std::string& message) { statusLine.show(message, false); });
    unsavedMark_.saveDone();
}

void DialogueEditorState::onSaveCancel(const rt::Value&) {
    _listeners.end(_file);
    // A cancelled save confirms nothing, so the mark is told to drop the text it was given.
    unsavedMark_.saveDropped();
}

void DialogueEditorState::onSaveError(const rt::Value&) {
    _listeners.end(_file);
    unsavedMark_.saveDropped();
    FileDialogListeners::saveFailed([this](const std::string& message) { statusLine.show(message); });
}

bool DialogueEditorState::repairScriptDamage(const rt::Error& failure) { return recovery_.goOn(*this, failure); }

NextState DialogueEditorState::leaveAfterFailure(const rt::Error& failure) {
    return EditorRecovery::leave("dialogue editor", failure, *this);
}

bool DialogueEditorState::unsavedWork() { return hasUnsavedEdits(); }

void DialogueEditorState::saveWork() { saveDialogue(); }

std::optional<std::string> DialogueEditorState::backUpWork() {
    return EditorRecovery::backUp(hasUnsavedEdits(), "dialogue", dialogueText());
}

// The strings are the names by which scripts reach these members, so changing one breaks scripts
// that use it even though the C++ still builds.
RT_REFLECT(DialogueEditorState, "states.editors.DialogueEditorState", MusicBeatState) {
    r.construct([](rt::Args) { return rt::make<C>(); });
    r.staticField("DEFAULT_TEXT", &C::DEFAULT_TEXT);
    r.staticField("DEFAULT_SPEED", &C::DEFAULT_SPEED);
    r.staticField("DEFAULT_BUBBLETYPE", &C::DEFAULT_BUBBLETYPE);
    r.field("character", &C::character);
    r.field("box", &C::box);
    r.field("daText", &C::daText);
    r.field("selectedText", &C::selectedText);
    r.field("animText", &C::animText);
    r.field("defaultLine", &C::defaultLine);
    r.field("dialogueFile", &C::dialogueFile);
    // Reading it compares the texts afresh, so there is no stored flag to keep up to date; writing
    // goes through the setter.
    r.property("unsavedProgress", &C::hasUnsavedEdits, &C::set_unsavedProgress);
    r.field("UI_box", &C::UI_box);
    r.field("characterInputText", &C::characterInputText);
    r.field("lineInputText", &C::lineInputText);
    r.field("angryCheckbox", &C::angryCheckbox);
    r.field("speedStepper", &C::speedStepper);
    r.field("soundInputText", &C::soundInputText);
    r.field("curSelected", &C::curSelected);
    r.field("curAnim", &C::curAnim);
    r.field("transitioning", &C::transitioning);
    r.field("_file", &C::_file);
    r.method("create", &C::create);
    r.method("update", &C::update);
    r.method("UIEvent", &C::UIEvent);
    r.method("addEditorBox", &C::addEditorBox);
    r.method("addDialogueLineUI", &C::addDialogueLineUI);
    // The default of 0 lets a call without an argument refresh the selected line in place.
    r.method("changeText", &C::changeText, {0});
    r.method("copyDefaultLine", &C::copyDefaultLine);
    r.method("loadDialogue", &C::loadDialogue);
    r.method("saveDialogue", &C::saveDialogue);
    // The handlers ignore their event argument, so a default empty value lets them be called
    // without one.
    r.method("onLoadComplete", &C::onLoadComplete, {rt::Value()});
    r.method("onLoadCancel", &C::onLoadCancel, {rt::Value()});
    r.method("onLoadError", &C::onLoadError, {rt::Value()});
    r.method("onSaveComplete", &C::onSaveComplete, {rt::Value()});
    r.method("onSaveCancel", &C::onSaveCancel, {rt::Value()});
    r.method("onSaveError", &C::onSaveError, {rt::Value()});
    r.method("reloadCharacter", &C::reloadCharacter);
    r.method("reloadText", &C::reloadText);
    r.method("updateTextBox", &C::updateTextBox);
    r.method("characterAnimSpeed", &C::characterAnimSpeed);
}
