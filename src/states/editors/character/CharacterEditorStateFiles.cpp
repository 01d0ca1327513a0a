// CharacterEditorState: building the edited character from its file, rebuilding its graphics,
// the list of known characters, and saving the character file through the native save dialog.
#include <algorithm>
#include <cctype>
#include <filesystem>

#include "backend/GameFiles.h"
#include "backend/GameLog.h"
#include "backend/Mods.h"
#include "backend/Paths.h"
#include "orb/OrbG.h"
#include "orb/system/frontEnds/LogFrontEnd.h"
#include "orb/util/OrbDestroyUtil.h"
#include "platform/events/EventListener.h"
#include "platform/events/IOErrorEvent.h"
#include "runtime/ClassInfo.h"
#include "runtime/Error.h"
#include "runtime/Json.h"
#include "states/editors/character/CharacterEditorState.h"
#include "states/editors/content/EditorFolders.h"
#include "states/editors/content/FileDialogListeners.h"
#include "states/editors/content/VorpaJsonPrinter.h"

namespace {

constexpr const char* kSelect = "select";
constexpr const char* kCancel = "cancel";
constexpr const char* kIOError = "ioError";

// A missing list reads as 0, so the steppers can be filled for a character without positions.
double element(const rt::Ref<rt::Array>& list, int32_t index) { return list ? list->get(index).toFloat() : 0; }

// The sheet keys of an image value: several keys are joined by ",".
std::vector<std::string> splitImage(const std::string& image) {
    std::vector<std::string> keys;
    for (size_t start = 0;;) {
        const size_t comma = image.find(',', start);
        keys.push_back(image.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        // Without a further comma the piece just added ran to the end of the text. So there is at
        // least one key, and a value without commas comes back whole.
        if (comma == std::string::npos) return keys;
        start = comma + 1;
    }
}

}  // namespace

// Builds the character named by _char anew and puts it where the old one was. With reload the
// player side is kept; otherwise it is guessed from the name and may be corrected by the
// character's own editorIsPlayer.
void CharacterEditorState::addCharacter(bool reload) {
    int32_t index = -1;
    bool wasPlayer = false;
    if (character) {
        // The index and the side are read while the old character is still a member and still
        // alive. The index lets the new one take the same place among the members.
        index = memberIndex(character.get());
        wasPlayer = character->isPlayer;
        remove(character.get());
        character->destroy();
    }
    const bool side = reload ? wasPlayer : !predictCharacterIsNotPlayer(_char);
    character = rt::make<Character>(0, 0, _char, side);
    // A set editorIsPlayer beats the guess. For "dad" the guessed side is false; if editorIsPlayer
    // is true, the side is switched here.
    if (!reload && character->editorIsPlayer && *character->editorIsPlayer != side) {
        character->isPlayer = !character->isPlayer;
        // The shown flip is the file's flip combined with the side: an unflipped character on the
        // player side is drawn flipped. isPlayer has to be switched first for this to come out
        // right.
        character->set_flipX(character->originalFlipX != character->isPlayer);
        if (check_player) check_player->set_checked(character->isPlayer);
    }
    character->debugMode = true;
    character->missingCharacter = false;
    // Remembers the image in use, which reloadCharacterImage goes back to when another one fails
    // to load.
    loadedImage_ = character->imageFile;
    if (index > -1) insert(index, character.get());
    else add(character.get());
    updateCharacterPositions();
    reloadAnimList();
    if (healthBar && healthIcon) updateHealthBar();
}

// True means "not the player". Names that look playable are found first, then exceptions are taken
// back: "bf-pixel" gives false, but "bf-pixel-opponent" and "gf-playable" give true.
bool CharacterEditorState::predictCharacterIsNotPlayer(const std::string& name) {
    const bool player = name == "bf" || name.starts_with("bf-") || name.ends_with("-player") ||
                        name.ends_with("-playable") || name.ends_with("-dead");
    if (!player) return true;
    return name.ends_with("-opponent") || name.starts_with("gf-") || name.ends_with("-gf") || name == "gf";
}

// Swaps the graphics and registers the listed animations on them again, without changing the list.
// The outcome is left in imageFailed_, which reloadImage reads.
void CharacterEditorState::reloadCharacterImage() {
    if (!character) return;
    imageFailed_ = false;
    // A copy is needed: the failure branches reset character->imageFile and still name the
    // rejected image in their message.
    const std::string image = character->imageFile;
    // The new graphics are loaded first: an image that cannot be loaded leaves the character as
    // it was, with the error shown.
    rt::Ref<VorpaOrbAnimate> atlas;
    rt::Ref<OrbAtlasFrames> frames;
    // The presence of Animation.json in the image's folder decides between an atlas and ordinary
    // sheets.
    if (Paths::fileExists("images/" + image + "/Animation.json", "TEXT")) {
        atlas = rt::make<VorpaOrbAnimate>();
        atlas->set_showPivot(false);
        try {
            Paths::loadAnimateAtlas(atlas, rt::Value(image));
        } catch (const rt::Error& error) {
            atlas->destroy();
            imageFailed_ = true;
            character->imageFile = loadedImage_;
            showError("Could not load atlas " + image + ": " + error.what());
            return;
        }
    } else {
        frames = Paths::getMultiAtlas(splitImage(image));
        if (!frames) {
            imageFailed_ = true;
            character->imageFile = loadedImage_;
            showError("Could not load the image \"" + image + "\"");
            return;
        }
    }

    loadedImage_ = image;
    // Read before the swap, while the old animations still exist, so that the same one can be
    // resumed afterwards.
    const std::optional<std::string> last = character->getAnimationName();
    const std::vector<rt::Value> records = character->animationsArray->items;
    character->atlas = OrbDestroyUtil::destroy(character->atlas);
    character->isAnimateAtlas = false;
    character->set_color(0xFFFFFFFF);
    character->set_alpha(1);
    if (atlas) {
        character->atlas = atlas;
        // This flag must be right before the loop below, since addAnimation chooses the sprite or
        // the atlas by it.
        character->isAnimateAtlas = true;
    } else {
        character->set_frames(frames);
    }

    // Registrations belong to the old graphics, so each record is registered once more. Elements
    // that are no records are skipped.
    for (const rt::Value& record : records) {
        if (!record.asRecord()) continue;
        std::vector<int32_t> indices;
        if (const rt::Array* list = rt::getField(record, "indices").asArray())
            for (const rt::Value& index : list->items) indices.push_back(index.toInt());
        addAnimation(rt::getField(record, "anim").toString(), rt::getField(record, "name").toString(),
                     rt::getField(record, "fps").toInt(), rt::getField(record, "loop").toBool(), indices);
    }
    if (records.empty()) return;
    if (last && !last->empty()) character->playAnim(*last, true);
    else character->dance();
    if (character->isAnimateAtlas) character->copyAtlasValues();
}

// Returns a message, or nothing when the file passes. A missing file also gives nothing, so a
// caller that cares must check for it, as chooseCharacter does. Only the top-level object and its
// "image" string are checked.
std::optional<std::string> CharacterEditorState::characterFileError(const std::string& name) const {
    const std::string path = Paths::getPath("characters/" + name + ".json", "TEXT", std::nullopt, true);
    if (!GameFiles::exists(path)) return std::nullopt;
    const std::optional<std::string> text = GameFiles::readText(path);
    if (!text) return "Could not read " + path;
    // A parse error becomes a message here, before addCharacter replaces the current character.
    try {
        const rt::Value json = rt::Json::parse(*text);
        if (!json.asRecord()) return path + " holds no character";
        if (!rt::getField(json, "image").isString()) return path + " names no \"image\"";
    } catch (const std::exception& error) {
        return "Could not load " + path + ": " + error.what();
    }
    return std::nullopt;
}

// Copies from the character to the widgets, so it belongs after anything that replaces the
// character or loads new data into it.
void CharacterEditorState::reloadCharacterOptions() {
    if (!UI_characterbox || !character) return;
    // This box is on the Settings tab, so it is updated before the return for a missing Character
    // page.
    if (check_player) check_player->set_checked(character->isPlayer);
    // The Character page's widgets exist together.
    if (!imageInputText) return;
    imageInputText->set_text(character->imageFile);
    healthIconInputText->set_text(character->healthIcon.value_or(""));
    vocalsInputText->set_text(character->vocalsFile);
    singDurationStepper->set_value(character->singDuration);
    scaleStepper->set_value(character->jsonScale);
    flipXCheckBox->set_checked(character->originalFlipX);
    noAntialiasingCheckBox->set_checked(character->noAntialiasing);
    positionXStepper->set_value(element(character->positionArray, 0));
    positionYStepper->set_value(element(character->positionArray, 1));
    positionCameraXStepper->set_value(element(character->cameraPosition, 0));
    positionCameraYStepper->set_value(element(character->cameraPosition, 1));
    reloadAnimationDropDown();
    updateHealthBar();
}

// Names from the list files come first, then those of character files found in the folders; a
// repeated name keeps its first place. As it ends by selecting _char, it also serves to undo a
// choice in the drop-down.
void CharacterEditorState::reloadCharacterDropDown() {
    std::vector<std::string> names;
    const auto append = [&names](const std::string& name) {
        if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
    };
    for (const std::string& line : Mods::mergeAllTextsNamed("data/characterList.txt", Paths::getSharedPath()))
        append(line);
    for (const std::string& folder : Mods::directoriesWithFile(Paths::getSharedPath(), "characters/")) {
        for (const std::string& entry : GameFiles::listDirectory(folder)) {
            std::string lower = entry;
            // The parameter is unsigned char because tolower is undefined for negative values,
            // which bytes outside ASCII can have.
            std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
            // The lower-case copy is for the test only: "Dad.JSON" is listed as "Dad", with the 5
            // characters of the extension cut off.
            if (lower.ends_with(".json")) append(entry.substr(0, entry.size() - 5));
        }
    }
    if (names.empty()) names.push_back("");

    characterList = rt::make<rt::Array>();
    for (const std::string& name : names) characterList->push(name);
    if (!charDropDown) return;
    charDropDown->set_list(characterList);
    charDropDown->set_selectedLabel(_char);
}

// Needs a character, which characterText checks. flip_x takes originalFlipX and not the sprite's
// flipX, because the latter also contains the side, which is stored on its own.
rt::Value CharacterEditorState::characterRecord() const {
    const Character& c = *character;
    return rt::Value(rt::make<rt::Record>(std::initializer_list<std::pair<rt::Name, rt::Value>>{
        {"animations", rt::Value(c.animationsArray)},
        {"vocals_file", c.vocalsFile},
        {"no_antialiasing", c.noAntialiasing},
        {"image", c.imageFile},
        {"position", rt::Value(c.positionArray)},
        {"healthicon", c.healthIcon ? rt::Value(*c.healthIcon) : rt::Value()},
        {"flip_x", c.originalFlipX},
        {"healthbar_colors", rt::Value(c.healthColorArray)},
        {"camera_position", rt::Value(c.cameraPosition)},
        {"sing_duration", c.singDuration},
        {"scale", c.jsonScale},
        {"_editor_isPlayer", c.isPlayer},
    }));
}

// The same text is written to the file and used to detect unsaved edits, so a field added to
// characterRecord is covered by both.
std::string CharacterEditorState::characterText() const {
    if (!character) return std::string();
    return VorpaJsonPrinter::print(characterRecord(), std::vector<std::string>{"offsets", "position", "healthbar_colors",
                                                                              "camera_position", "indices"});
}

bool CharacterEditorState::hasUnsavedEdits() const { return unsavedMark_.differs(characterText()); }

bool CharacterEditorState::set_unsavedProgress(bool unsaved) {
    if (unsaved) unsavedMark_.forget();
    else unsavedMark_.take(characterText());
    return unsaved;
}

// A non-null _file means that a dialog is open, and a second save is refused until closeDialog
// clears it.
void CharacterEditorState::saveCharacter() {
    if (_file || !character) return;
    const std::string text = characterText();
    if (text.empty()) return;
    // Hands over the exact text being saved. The handlers settle it later: saveDone on completion,
    // saveDropped on cancel or error.
    unsavedMark_.saving(text);
    _file = rt::make<FileReferenceCustom>();
    const auto listen = [this](const char* type, void (CharacterEditorState::*handler)(const rt::Value&)) {
        // The listener holds the shared link instead of the editor, so an event that arrives when
        // link->editor is null does nothing.
        auto listener = platform::EventListener::make([link = link_, handler](platform::Event&) {
            if (CharacterEditorState* editor = link->editor) (editor->*handler)(rt::Value());
        });
        _file->addEventListener(type, listener);
        // Type and listener are kept together because closeDialog has to remove exactly these.
        saveListeners_.emplace_back(type, listener);
    };
    listen(kSelect, &CharacterEditorState::onSaveComplete);
    listen(kCancel, &CharacterEditorState::onSaveCancel);
    listen(kIOError, &CharacterEditorState::onSaveError);
    // An empty _char, as after loading the template, leads to the suggested name
    // "new-character.json".
    _file->save(rt::Value(text),
                editorfolders::savePath("characters/", (_char.empty() ? std::string("new-character") : _char) + ".json"));
}

// Must be called with _file set, which the three handlers check first. Clearing it allows the next
// save.
void CharacterEditorState::closeDialog() {
    for (const auto& [type, listener] : saveListeners_) _file->removeEventListener(type, listener);
    saveListeners_.clear();
    _file = nullptr;
}

void CharacterEditorState::onSaveComplete(const rt::Value&) {
    if (!_file) return;
    // This reference keeps the dialog object alive past closeDialog, since its path is read below.
    const rt::Ref<FileReferenceCustom> file = _file;
    closeDialog();
    unsavedMark_.saveDone();
    // The character is the one of the file it was saved to from now on: its name, its reload.
    _char = std::filesystem::path(file->get_path()).stem().string();
    // Runs after _char has changed, so the drop-down picks up a newly written file and selects the
    // new name.
    reloadCharacterDropDown();
    FileDialogListeners::saved(file.get(), [this](const std::string& message) { showMessage(message, 0xFFFFFFFF); });
}

void CharacterEditorState::onSaveCancel(const rt::Value&) {
    if (!_file) return;
    closeDialog();
    // The text was not written, so it must not become the mark for saved content.
    unsavedMark_.saveDropped();
}

void CharacterEditorState::onSaveError(const rt::Value&) {
    if (!_file) return;
    closeDialog();
    unsavedMark_.saveDropped();
    showError("Problem saving file");
}
