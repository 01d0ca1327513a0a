// The dialogue portrait editor's files: a portrait file read through the open dialog, the record
// written as tab-indented JSON through the save dialog.
#include <algorithm>

#include "backend/TextUtil.h"
#include "orb/OrbG.h"
#include "runtime/Error.h"
#include "runtime/Json.h"
#include "states/editors/dialogue/DialogueCharacterEditorState.h"
#include "states/editors/content/EditorFolders.h"
#include "states/editors/content/UnsavedEdits.h"

// The listeners are attached before the dialog opens, so whichever of the three outcomes arrives
// finds its handler. Every one of those handlers detaches them again.
void DialogueCharacterEditorState::loadCharacter() {
    _listeners.begin(_file, _link, &DialogueCharacterEditorState::onLoadComplete, &DialogueCharacterEditorState::onLoadCancel, &DialogueCharacterEditorState::onLoadError);
    _file->browse(FileDialogListeners::filters("JSON", "json"));
}

void DialogueCharacterEditorState::onLoadComplete(const rt::Value&) {
    // Unreadable or no JSON: said so, and the open portrait stays as it is.
    const std::optional<FileDialogListeners::ChosenJson> chosen =
        _listeners.endWithJson(_file, "portrait", [this](const std::string& message) { statusLine.show(message); });
    if (!chosen) return;
    const rt::Record* loaded = chosen->json.asRecord();
    // Checked before the prompt below, so a wrong file neither raises a question nor touches the
    // open portrait.
    if (!loaded || loaded->get("dialogue_pos").isNull()) return statusLine.show("Not a portrait file: it needs \"dialogue_pos\"");

    FileDialogListeners::loaded(chosen->name);
    // The answer comes later, so the callback holds the link and the parsed JSON by value instead
    // of `this`. A link whose target is null makes it do nothing.
    unsavededits::confirmDrop(*this, hasUnsavedEdits(), unsavededits::question("load " + chosen->name), "Load",
                              [link = _link, json = chosen->json] {
                                  if (link->target) link->target->takeLoaded(json);
                              });
}

// The new record goes in first, because `reloadCharacter` rebuilds all three portraits from it.
void DialogueCharacterEditorState::takeLoaded(const rt::Value& loaded) {
    character->jsonFile = loaded;
    reloadCharacter();
    reloadAnimationsDropDown();
    updateCharTypeBox();
    updateTextBox();
    daText->resetDialogue();
    const rt::Record& loadedRecord = record();
    imageInputText->set_text(loadedRecord.get("image").isNull() ? std::string() : loadedRecord.get("image").toString());
    scaleStepper->set_value(loadedRecord.get("scale").toFloat());
    // A missing or short list gives 0 for the axis it lacks: [40] sets x to 40 and y to 0.
    const rt::Array* position = loadedRecord.get("position").asArray();
    xStepper->set_value(position && position->length() > 0 ? position->get(0).toFloat() : 0);
    yStepper->set_value(position && position->length() > 1 ? position->get(1).toFloat() : 0);
    // Taken from the record rather than from the file's bytes, so a portrait just loaded counts as
    // saved even if its file was indented differently.
    unsavedMark_.take(characterText());
}

void DialogueCharacterEditorState::onLoadCancel(const rt::Value&) {
    _listeners.end(_file);
    FileDialogListeners::loadCancelled();
}

void DialogueCharacterEditorState::onLoadError(const rt::Value&) {
    _listeners.end(_file);
    FileDialogListeners::loadFailed([this](const std::string& message) { statusLine.show(message); });
}

std::string DialogueCharacterEditorState::proposedName(const std::string& image) {
    const std::string trimmed = TextUtil::trim(image);
    // Without a "_", `find` gives npos and the whole name is kept: "Gf Angry" ends as
    // "gfangry.json". An empty field gives just ".json".
    std::string name = TextUtil::toLower(trimmed.substr(0, trimmed.find('_')));
    name.erase(std::remove(name.begin(), name.end(), ' '), name.end());
    return name + ".json";
}

// The same text serves the save, the comparison and the mark, so an edit is whatever would change
// the written file.
std::string DialogueCharacterEditorState::characterText() const {
    return rt::Json::stringify(rt::Value(character->jsonFile), "\t");
}

bool DialogueCharacterEditorState::hasUnsavedEdits() const {
    // Before `create` there is no portrait, and nothing held.
    return character && unsavedMark_.differs(characterText());
}

// Returns its argument, not the resulting state of the mark.
bool DialogueCharacterEditorState::set_unsavedProgress(bool unsaved) {
    if (unsaved) unsavedMark_.forget();
    else unsavedMark_.take(characterText());
    return unsaved;
}

void DialogueCharacterEditorState::saveCharacter() {
    const std::string text = characterText();
    if (text.empty()) return;
    // The mark gets the very text handed to the dialog, and the handlers below report later
    // whether that save was done or dropped.
    unsavedMark_.saving(text);
    _listeners.begin(_file, _link, &DialogueCharacterEditorState::onSaveComplete, &DialogueCharacterEditorState::onSaveCancel, &DialogueCharacterEditorState::onSaveError);
    _file->save(rt::Value(text), editorfolders::savePath("images/dialogue/", proposedName(imageInputText->text)));
}

void DialogueCharacterEditorState::onSaveComplete(const rt::Value&) {
    // The reference is kept in a local so the file object lives until `saved` has read it.
    const rt::Ref<platform::FileReference> file = _listeners.end(_file);
    FileDialogListeners::saved(file.get(), [this](const std::string& message) { statusLine.show(message, false); });
    unsavedMark_.saveDone();
}

void DialogueCharacterEditorState::onSaveCancel(const rt::Value&) {
    _listeners.end(_file);
    unsavedMark_.saveDropped();
}

void DialogueCharacterEditorState::onSaveError(const rt::Value&) {
    _listeners.end(_file);
    unsavedMark_.saveDropped();
    FileDialogListeners::saveFailed([this](const std::string& message) { statusLine.show(message); });
}
