/*
 * Edits one menu character record and previews it in one of three slots, which stand for opponent,
 * boyfriend and girlfriend. The record in characterFile is the source for everything: the input
 * fields, checkboxes and arrow keys write to it, and reloadSelectedCharacter and updateOffset
 * carry it over to the picked slot. Saving, backing up and the check for unsaved edits share one
 * printed text of that record, compared with a mark taken at creation, after a load and around a
 * save. Button actions and file dialog handlers reach the editor through a link whose target is
 * cleared when the editor goes away.
 */
#include "states/editors/menucharacter/MenuCharacterEditorState.h"

#include <algorithm>
#include <cctype>

#include "backend/ClientPrefs.h"
#include "backend/DiscordClient.h"
#include "backend/GameFiles.h"
#include "backend/Paths.h"
#include "backend/TextUtil.h"
#include "backend/ui/VorpaUIButton.h"
#include "orb/OrbG.h"
#include "orb/OrbSubState.h"
#include "orb/animation/OrbAnimation.h"
#include "orb/animation/OrbAnimationController.h"
#include "orb/graphics/frames/OrbAtlasFrames.h"
#include "orb/input/OrbBaseKeyList.h"
#include "orb/input/keyboard/OrbKey.h"
#include "orb/input/keyboard/OrbKeyboard.h"
#include "orb/input/mouse/OrbMouse.h"
#include "orb/system/frontEnds/SoundFrontEnd.h"
#include "runtime/Error.h"
#include "runtime/Json.h"
#include "states/editors/content/EditorFolders.h"
#include "states/editors/content/EditorLayout.h"
#include "states/editors/content/OverlayClearance.h"
#include "states/editors/content/UnsavedEdits.h"
#include "states/editors/content/VorpaJsonPrinter.h"

namespace {

using C = MenuCharacterEditorState;

// The keys of the record as they stand in the JSON file. The default record, the controls and the
// load check share them, so changing one changes the file format.
const rt::Name IMAGE("image");
const rt::Name IDLE("idle_anim");
const rt::Name CONFIRM("confirm_anim");
const rt::Name POSITION("position");
const rt::Name SCALE("scale");
const rt::Name FLIP_X("flipX");
const rt::Name ANTIALIASING("antialiasing");

constexpr const char* HELP = "Arrow Keys - Change Offset (Hold shift for 10x speed)\n\t\t\t\n"
                             "Space - Play \"Start Press\" animation (Boyfriend Character Type)";

// A missing or null entry reads as empty text, so the input fields stay blank instead of showing a
// printed null.
std::string textOf(const rt::Record& record, rt::Name key) {
    const rt::Value value = record.get(key);
    return value.isNull() ? std::string() : value.toString();
}

// The record's `position` as a list of two numbers, made one when it is missing or broken.
rt::Array& positionOf(rt::Record& record) {
    // The list is usable when its first two entries are numbers; further entries are left alone.
    rt::Array* list = record.get(POSITION).asArray();
    if (!list || list->length() < 2 || !list->get(0).isNumber() || !list->get(1).isNumber()) {
        // Each coordinate that is a number is kept and the other becomes 0, so [5] turns into [5,
        // 0] and ["a", 7] into [0, 7].
        auto fresh = rt::make<rt::Array>(std::initializer_list<rt::Value>{
            list && list->length() > 0 && list->get(0).isNumber() ? list->get(0) : rt::Value(0),
            list && list->length() > 1 && list->get(1).isNumber() ? list->get(1) : rt::Value(0)});
        // The repaired list is stored in the record, so later moves and the saved text use it. The
        // record also keeps the list alive once the local reference is gone, which the returned
        // reference depends on.
        record.set(POSITION, rt::Value(fresh));
        list = fresh.get();
    }
    return *list;
}

bool justPressed(int32_t key) { return rt::deref(rt::deref(OrbG::keys).justPressed).check(key); }

}  // namespace

// The order matches the type choices Opponent, Boyfriend and Girlfriend, because the same index
// picks the radio label, the slot and the default name.
MenuCharacterEditorState::MenuCharacterEditorState()
    : defaultCharacters(rt::make<rt::Array>(std::initializer_list<rt::Value>{"dad", "bf", "gf"})) {}

// Clears the link here too, for an editor that is freed without destroy having run.
MenuCharacterEditorState::~MenuCharacterEditorState() { _link->target = nullptr; }

// The link is cleared and the dialog listeners are ended before the base class tears down, so a
// late answer finds no target instead of a half-destroyed editor.
void MenuCharacterEditorState::destroy() {
    _link->target = nullptr;
    _listeners.end(_file);
    MusicBeatState::destroy();
}

// The order matters. The record and the slots have to exist before addEditorBox, whose controls
// read both, and the controls have to exist before updateCharacters asks which type is picked.
void MenuCharacterEditorState::create() {
    characterFile = rt::make<rt::Record>(std::initializer_list<std::pair<rt::Name, rt::Value>>{
        {IDLE, "M Dad Idle"},
        {IMAGE, "Menu_Dad"},
        {POSITION, rt::Value(rt::make<rt::Array>(std::initializer_list<rt::Value>{0, 0}))},
        {FLIP_X, false},
        {ANTIALIASING, true},
        {SCALE, 1},
        {CONFIRM, "M Dad Idle"}});
    DiscordClient::changePresence("Menu Character Editor", "Editting: " + textOf(*characterFile, IMAGE));

    grpWeekCharacters = rt::make<OrbTypedGroup<MenuCharacter>>();
    for (int32_t i = 0; i < 3; ++i) {
        // The slots sit a quarter of the screen apart. With a width of 1280 their x values are
        // 170, 490 and 810.
        auto slot = rt::make<MenuCharacter>(OrbG::width * 0.25 * (i + 1) - 150, defaultCharacters->get(i).toString());
        slot->y += 70;
        // Slots start out dimmed; reloadSelectedCharacter brings the picked one to full opacity.
        slot->set_alpha(0.2);
        grpWeekCharacters->add(slot.get());
    }
    auto band = rt::make<OrbSprite>(0, 56);
    band->makeGraphic(OrbG::width, 386, 0xFFF9CF51);
    add(band.get());
    add(grpWeekCharacters.get());

    txtOffsets = rt::make<OrbText>(20, 10, 0, std::string("[0, 0]"), 32);
    txtOffsets->setFormat(Paths::font("vcr.ttf"), 32, 0xFFFFFFFF, std::string("center"));
    txtOffsets->set_alpha(0.7);
    add(txtOffsets.get());

    auto help = rt::make<OrbText>(0, 540, OrbG::width, std::string(HELP), 16);
    help->setFormat(Paths::font("vcr.ttf"), 16, 0xFFFFFFFF, std::string("center"));
    help->scrollFactor->set(0, 0);
    add(help.get());

    addEditorBox();
    statusLine.create(*this);
    OrbG::mouse->set_visible(true);
    updateCharacters();
    OverlayClearance::keepClear(*this, {txtOffsets.get()});
    // Taken after updateCharacters, which passes the record through positionOf, so a newly opened
    // editor has no unsaved edits.
    unsavedMark_.take(characterText());
    MusicBeatState::create();
}

// The type panel comes first because addCharacterUI calls editedSlot, which reads the type radio.
void MenuCharacterEditorState::addEditorBox() {
    UI_typebox = EditorLayout::typePanel(100);
    addTypeUI();
    add(UI_typebox.get());

    UI_mainbox = EditorLayout::panel(OrbG::width - 340, OrbG::height - 265, 240, 215, {"Character"});
    addCharacterUI();
    add(UI_mainbox.get());

    auto load = rt::make<VorpaUIButton>(0, 480, std::string("Load Character"),
                                        linkedAction(_link, "loadCharacter", [](MenuCharacterEditorState& s) { s.loadCharacter(); }));
    // Both buttons are centred by their own width and then moved 60 pixels apart from the middle,
    // this one left and the save button right.
    load->set_x((OrbG::width - load->get_width()) / 2 - 60);
    add(load.get());
    auto save = rt::make<VorpaUIButton>(0, 480, std::string("Save Character"),
                                        linkedAction(_link, "saveCharacter", [](MenuCharacterEditorState& s) { s.saveCharacter(); }));
    save->set_x((OrbG::width - save->get_width()) / 2 + 60);
    add(save.get());
}

void MenuCharacterEditorState::addTypeUI() {
    characterTypeRadio = EditorLayout::typeRadio(*UI_typebox, {"Opponent", "Boyfriend", "Girlfriend"});
    // Picking another type keeps the open record and shows it in the newly picked slot, while the
    // other slots return to their default characters.
    characterTypeRadio->onClick =
        linkedAction(_link, "updateCharacters", [](MenuCharacterEditorState& s) { s.updateCharacters(); });
}

void MenuCharacterEditorState::addCharacterUI() {
    const rt::Record& file = *characterFile;

    imageInputText = rt::make<VorpaUIInputText>(10, 20, 80, textOf(file, IMAGE), 8);
    idleInputText = rt::make<VorpaUIInputText>(10, imageInputText->y + 35, 100, textOf(file, IDLE), 8);
    confirmInputText = rt::make<VorpaUIInputText>(10, idleInputText->y + 35, 100, textOf(file, CONFIRM), 8);

    flipXCheckbox = rt::make<VorpaUICheckBox>(10, confirmInputText->y + 30, std::string("Flip X"), 100);
    // The click changes the slot and the record together: the slot for an immediate preview, the
    // record so that the change is saved and counted as an edit.
    flipXCheckbox->onClick = linkedAction(_link, "flipX", [](MenuCharacterEditorState& s) {
        s.editedSlot().set_flipX(s.flipXCheckbox->checked);
        s.characterFile->set(FLIP_X, rt::Value(s.flipXCheckbox->checked));
    });
    antialiasingCheckbox = rt::make<VorpaUICheckBox>(10, flipXCheckbox->y + 30, std::string("Antialiasing"), 100);
    // The starting state comes from the picked slot itself, so the slots and the type radio are
    // needed by now.
    antialiasingCheckbox->set_checked(editedSlot().antialiasing);
    antialiasingCheckbox->onClick = linkedAction(_link, "antialiasing", [](MenuCharacterEditorState& s) {
        s.editedSlot().set_antialiasing(s.antialiasingCheckbox->checked);
        s.characterFile->set(ANTIALIASING, rt::Value(s.antialiasingCheckbox->checked));
    });
    // Typing in the image and animation fields changes just the record, so this button is what
    // makes the preview pick up new names.
    auto reload = rt::make<VorpaUIButton>(140, confirmInputText->y + 30, std::string("Reload Char"),
                                          linkedAction(_link, "reload", [](MenuCharacterEditorState& s) { s.reloadSelectedCharacter(); }));
    scaleStepper = rt::make<VorpaUINumericStepper>(140, imageInputText->y, 0.05, 1, 0.1, 30, 2);

    const auto imageLabel = EditorLayout::caption(10, imageInputText->y, "Image file name:");
    const auto idleLabel = EditorLayout::caption(10, idleInputText->y, "Idle animation on the .XML:");
    const auto scaleLabel = EditorLayout::caption(scaleStepper->x, scaleStepper->y, "Scale:");
    const auto confirmLabel = EditorLayout::caption(10, confirmInputText->y, "Start Press animation on the .XML:");
    EditorLayout::fill(*UI_mainbox, "Character",
                       {imageLabel.get(), idleLabel.get(), scaleLabel.get(), flipXCheckbox.get(), antialiasingCheckbox.get(),
                        reload.get(), confirmLabel.get(), imageInputText.get(), idleInputText.get(), confirmInputText.get(),
                        scaleStepper.get()});
}

// The index is forced into 0 to 2, so a picked label of -1, for example, gives the opponent slot.
// The slots must already have been created.
MenuCharacter& MenuCharacterEditorState::editedSlot() const {
    const int32_t index = std::clamp(characterTypeRadio->pickedLabel(), 0, 2);
    return rt::deref(grpWeekCharacters->members->get(index).as<MenuCharacter>());
}

// Puts the three default characters back, dims them all, and then lays the edited record over the
// picked slot.
void MenuCharacterEditorState::updateCharacters() {
    int32_t i = 0;
    grpWeekCharacters->forEachMember([&](MenuCharacter* slot) {
        // Emptied first so that changeCharacter is asked for a name that differs from the current
        // one, even when the slot already holds that default and merely has the edited look on
        // top.
        slot->character = std::string();
        // The counter relies on the group visiting its members in the order in which create added
        // them.
        slot->changeCharacter(defaultCharacters->get(i++).toString());
        slot->set_alpha(0.2);
    });
    reloadSelectedCharacter();
}

// Applies the whole record to the picked slot. The frames are set first because the animations are
// looked up in them by prefix, and the offset is applied after updateHitbox so that the record's
// position has the last word.
void MenuCharacterEditorState::reloadSelectedCharacter() {
    MenuCharacter& slot = editedSlot();
    slot.set_alpha(1);
    const std::string image = textOf(*characterFile, IMAGE);
    // A name that leads out of the character sheets' folder loads nothing.
    slot.set_frames(GameFiles::isContained(image) ? Paths::getSparrowAtlas("menucharacters/" + image) : nullptr);
    slot.animation->addByPrefix("idle", textOf(*characterFile, IDLE), 24);
    // Just the boyfriend slot gets this animation. It is added without looping, which lets update
    // notice its end and go back to idle.
    if (characterTypeRadio->pickedLabel() == 1) slot.animation->addByPrefix("confirm", textOf(*characterFile, CONFIRM), 24, false);
    // Only a real true flips the slot; a missing entry or one of another type counts as not
    // flipped.
    slot.set_flipX(characterFile->get(FLIP_X) == rt::Value(true));
    const rt::Value scale = characterFile->get(SCALE);
    // A scale that is missing or not a number is shown as 1, while the record keeps what it had.
    const double factor = scale.isNumber() ? scale.toFloat() : 1;
    slot.scale->set(factor, factor);
    slot.updateHitbox();
    slot.animation->play(std::string("idle"));
    updateOffset();
    DiscordClient::changePresence("Menu Character Editor", "Editting: " + image);
}

// Reading through positionOf guarantees two numbers here, whatever a loaded file contained. The
// label is written from the same values the slot receives.
void MenuCharacterEditorState::updateOffset() {
    rt::Array& position = positionOf(*characterFile);
    editedSlot().offset->set(position.get(0).toFloat(), position.get(1).toFloat());
    txtOffsets->set_text("[" + position.get(0).toString() + "," + position.get(1).toString() + "]");
}

// Changes the list inside the record, so a move counts as an edit at once, and then refreshes the
// slot and the label.
void MenuCharacterEditorState::moveOffset(int32_t dx, int32_t dy) {
    rt::Array& position = positionOf(*characterFile);
    position.set(0, rt::Value(position.get(0).toFloat() + dx));
    position.set(1, rt::Value(position.get(1).toFloat() + dy));
    updateOffset();
}

void MenuCharacterEditorState::update(double elapsed) {
    // The editor's keys work only while no text field has focus. Otherwise a space or an arrow key
    // meant for the text would also play an animation or move the character.
    if (!VorpaUIInputText::focusOn) {
        if (justPressed(OrbKey::ESCAPE)) unsavededits::leave(*this, hasUnsavedEdits());
        // Left and Up add to the position, Right and Down subtract from it. From [0, 0], Left with
        // Shift held gives [10, 0].
        const int32_t step = rt::deref(rt::deref(OrbG::keys).pressed).check(OrbKey::SHIFT) ? 10 : 1;
        if (justPressed(OrbKey::LEFT)) moveOffset(step, 0);
        if (justPressed(OrbKey::RIGHT)) moveOffset(-step, 0);
        if (justPressed(OrbKey::UP)) moveOffset(0, step);
        if (justPressed(OrbKey::DOWN)) moveOffset(0, -step);
        // Index 1 is both the Boyfriend label and the boyfriend's slot, the one for which
        // reloadSelectedCharacter adds "confirm".
        if (justPressed(OrbKey::SPACE) && characterTypeRadio->pickedLabel() == 1)
            rt::deref(grpWeekCharacters->members->get(1).as<MenuCharacter>()).animation->play(std::string("confirm"), true);
    } else {
        ClientPrefs::toggleVolumeKeys(false);
    }

    // Runs each frame, typing or not, so that a finished "confirm" returns to idle. The name is
    // optional, and a slot with no current animation simply fails the comparison.
    OrbAnimationController& boyfriend = *rt::deref(grpWeekCharacters->members->get(1).as<MenuCharacter>()).animation;
    if (boyfriend.get_name() == std::optional<std::string>("confirm") && boyfriend.get_finished())
        boyfriend.play(std::string("idle"), true);
    MusicBeatState::update(elapsed);
}

// Copies a changed control into the record. Text changes wait for the reload button, since a
// half-typed name would match no sheet or animation, while a scale change is shown right away.
void MenuCharacterEditorState::UIEvent(const std::string& id, const rt::Value& sender) {
    if (id == VorpaUIInputText::CHANGE_EVENT) {
        const auto* field = sender.as<VorpaUIInputText>();
        if (field == imageInputText.get()) characterFile->set(IMAGE, rt::Value(field->text));
        else if (field == idleInputText.get()) characterFile->set(IDLE, rt::Value(field->text));
        else if (field == confirmInputText.get()) characterFile->set(CONFIRM, rt::Value(field->text));
    } else if (id == VorpaUINumericStepper::CHANGE_EVENT && sender.as<VorpaUINumericStepper>() == scaleStepper.get()) {
        characterFile->set(SCALE, rt::Value(scaleStepper->value));
        reloadSelectedCharacter();
    }
}

// The one text form of the record. The save, the backup and the unsaved check all use it, so a
// change in how it prints affects all three.
std::string MenuCharacterEditorState::characterText() const {
    return VorpaJsonPrinter::print(rt::Value(characterFile), std::vector<std::string>{"position"});
}

bool MenuCharacterEditorState::hasUnsavedEdits() const { return unsavedMark_.differs(characterText()); }

// Setting true forgets the mark, and setting false takes the current text as saved. The given
// value is returned, not the newly computed state.
bool MenuCharacterEditorState::set_unsavedProgress(bool unsaved) {
    if (unsaved) unsavedMark_.forget();
    else unsavedMark_.take(characterText());
    return unsaved;
}

// The handlers are attached before browse opens the dialog, so its answer finds them in place.
void MenuCharacterEditorState::loadCharacter() {
    _listeners.begin(_file, _link, &C::onLoadComplete, &C::onLoadCancel, &C::onLoadError);
    _file->browse(FileDialogListeners::filters("JSON", "json"));
}

void MenuCharacterEditorState::onLoadComplete(const rt::Value&) {
    // Unreadable or no JSON: said so, and the open record stays as it is.
    const std::optional<FileDialogListeners::ChosenJson> chosen =
        _listeners.endWithJson(_file, "menu character", [this](const std::string& message) { statusLine.show(message); });
    if (!chosen) return;
    rt::Record* loaded = chosen->json.asRecord();
    // Both animation names must be present for the file to be accepted. The image may be missing
    // and then reads as empty text.
    if (!loaded || loaded->get(IDLE).isNull() || loaded->get(CONFIRM).isNull())
        return statusLine.show("Not a menu character file: it needs \"idle_anim\" and \"confirm_anim\"");

    FileDialogListeners::loaded(chosen->name);
    // The answer may come after this method has returned, so the action holds its own reference to
    // the loaded record and checks that the editor is still there before using it.
    unsavededits::confirmDrop(*this, hasUnsavedEdits(), unsavededits::question("load " + chosen->name), "Load",
                              [link = _link, record = rt::Ref<rt::Record>(loaded)] {
                                  if (link->target) link->target->takeLoaded(record);
                              });
}

// Replaces the open record, then brings the preview and the fields in line with it.
void MenuCharacterEditorState::takeLoaded(const rt::Ref<rt::Record>& loaded) {
    characterFile = loaded;
    reloadSelectedCharacter();
    imageInputText->set_text(textOf(*characterFile, IMAGE));
    idleInputText->set_text(textOf(*characterFile, IDLE));
    confirmInputText->set_text(textOf(*characterFile, CONFIRM));
    const rt::Value scale = characterFile->get(SCALE);
    if (scale.isNumber()) scaleStepper->set_value(scale.toFloat());
    updateOffset();
    // Taken last, when positionOf has already repaired a broken position, so such a file does not
    // count as edited the moment it is opened.
    unsavedMark_.take(characterText());
}

void MenuCharacterEditorState::onLoadCancel(const rt::Value&) {
    _listeners.end(_file);
    FileDialogListeners::loadCancelled();
}

void MenuCharacterEditorState::onLoadError(const rt::Value&) {
    _listeners.end(_file);
    FileDialogListeners::loadFailed([this](const std::string& message) { statusLine.show(message); });
}

// Suggests a file name from what follows the last underscore, in lower case and without spaces.
// "Menu_Dad" gives "dad.json" and "Menu_Big Guy" gives "bigguy.json"; with no underscore the whole
// name is used.
std::string MenuCharacterEditorState::proposedName(const std::string& image) {
    const std::string trimmed = TextUtil::trim(image);
    std::string name = TextUtil::toLower(trimmed.substr(trimmed.rfind('_') == std::string::npos ? 0 : trimmed.rfind('_') + 1));
    name.erase(std::remove(name.begin(), name.end(), ' '), name.end());
    return name + ".json";
}

// The mark is told the exact text that goes to the file. It is settled later by one of the three
// handlers: saveDone on success, saveDropped on cancel or error.
void MenuCharacterEditorState::saveCharacter() {
    const std::string text = characterText();
    if (text.empty()) return;
    unsavedMark_.saving(text);
    _listeners.begin(_file, _link, &C::onSaveComplete, &C::onSaveCancel, &C::onSaveError);
    // The suggested name follows the image field as it stands now, whether or not the preview has
    // been reloaded.
    _file->save(rt::Value(text), editorfolders::savePath("images/menucharacters/", proposedName(imageInputText->text)));
}

void MenuCharacterEditorState::onSaveComplete(const rt::Value&) {
    // Ending the listeners hands back the file reference, which is held here for the saved
    // message.
    const rt::Ref<platform::FileReference> file = _listeners.end(_file);
    FileDialogListeners::saved(file.get(), [this](const std::string& message) { statusLine.show(message, false); });
    unsavedMark_.saveDone();
}

// Nothing was written, so the pending text is dropped and the edits still count as unsaved.
void MenuCharacterEditorState::onSaveCancel(const rt::Value&) {
    _listeners.end(_file);
    unsavedMark_.saveDropped();
}

void MenuCharacterEditorState::onSaveError(const rt::Value&) {
    _listeners.end(_file);
    unsavedMark_.saveDropped();
    FileDialogListeners::saveFailed([this](const std::string& message) { statusLine.show(message); });
}

bool MenuCharacterEditorState::repairScriptDamage(const rt::Error& failure) { return recovery_.goOn(*this, failure); }

NextState MenuCharacterEditorState::leaveAfterFailure(const rt::Error& failure) {
    return EditorRecovery::leave("menu character editor", failure, *this);
}

bool MenuCharacterEditorState::unsavedWork() { return hasUnsavedEdits(); }

void MenuCharacterEditorState::saveWork() { saveCharacter(); }

// Passes on whether there are unsaved edits together with the same text a save would write.
std::optional<std::string> MenuCharacterEditorState::backUpWork() {
    return EditorRecovery::backUp(hasUnsavedEdits(), "menu-character", characterText());
}

RT_REFLECT(MenuCharacterEditorState, "states.editors.MenuCharacterEditorState", MusicBeatState) {
    using C = MenuCharacterEditorState;
    r.construct([](rt::Args) { return rt::make<C>(); });
    r.field("grpWeekCharacters", &C::grpWeekCharacters);
    r.field("characterFile", &C::characterFile);
    r.field("txtOffsets", &C::txtOffsets);
    r.field("defaultCharacters", &C::defaultCharacters);
    // Registered as a property because no such field exists: reading it compares the record with
    // the mark, and writing it goes through set_unsavedProgress.
    r.property("unsavedProgress", &C::hasUnsavedEdits, &C::set_unsavedProgress);
    r.field("UI_typebox", &C::UI_typebox);
    r.field("UI_mainbox", &C::UI_mainbox);
    r.field("characterTypeRadio", &C::characterTypeRadio);
    r.field("imageInputText", &C::imageInputText);
    r.field("idleInputText", &C::idleInputText);
    r.field("confirmInputText", &C::confirmInputText);
    r.field("scaleStepper", &C::scaleStepper);
    r.field("flipXCheckbox", &C::flipXCheckbox);
    r.field("antialiasingCheckbox", &C::antialiasingCheckbox);
    r.field("_file", &C::_file);
    r.method("create", &C::create);
    r.method("update", &C::update);
    r.method("UIEvent", &C::UIEvent);
    r.method("addEditorBox", &C::addEditorBox);
    r.method("addTypeUI", &C::addTypeUI);
    r.method("addCharacterUI", &C::addCharacterUI);
    r.method("updateCharacters", &C::updateCharacters);
    r.method("reloadSelectedCharacter", &C::reloadSelectedCharacter);
    r.method("updateOffset", &C::updateOffset);
    r.method("loadCharacter", &C::loadCharacter);
    r.method("saveCharacter", &C::saveCharacter);
    // The empty default value lets this handler and the five after it be called by name without an
    // event, which none of them reads.
    r.method("onLoadComplete", &C::onLoadComplete, {rt::Value()});
    r.method("onLoadCancel", &C::onLoadCancel, {rt::Value()});
    r.method("onLoadError", &C::onLoadError, {rt::Value()});
    r.method("onSaveComplete", &C::onSaveComplete, {rt::Value()});
    r.method("onSaveCancel", &C::onSaveCancel, {rt::Value()});
    r.method("onSaveError", &C::onSaveError, {rt::Value()});
}
