// The dialogue portrait editor's files: a portrait file read through the open dialog, the record
// written as tab-indented JSON through the save dialog.
#include <algorithm>

#include "backend/GameLog.h"
#include "backend/TextUtil.h"
#include "orb/OrbG.h"
#include "orb/system/frontEnds/LogFrontEnd.h"
#include "platform/net/FileFilter.h"
#include "runtime/Error.h"
#include "runtime/Json.h"
#include "states/editors/DialogueCharacterEditorState.h"

// Clears the field and detaches the listeners, but hands the file back, so a caller can still read
// its path and name afterwards. With no dialog open it returns null.
rt::Ref<platform::FileReference> DialogueCharacterEditorState::endDialog() {
    rt::Ref<platform::FileReference> file = std::move(_file);
    _file = nullptr;
    _listeners.detach(file.get());
    return file;
}

void DialogueCharacterEditorState::loadCharacter() {
    // Lets go of an earlier dialog first, so its listeners cannot report into the editor once
    // _file points to the new one.
    endDialog();
    _file = rt::make<platform::FileReference>();
    const rt::Ref<OwnerLink<DialogueCharacterEditorState>> link = _link;
    _listeners.attach(
        *_file, [link] { link->get().onLoadComplete(); }, [link] { link->get().onLoadCancel(); },
        [link] { link->get().onLoadError(); });
    _file->browse(rt::make<rt::Array>(
        std::initializer_list<rt::Value>{rt::Value(rt::make<platform::FileFilter>("JSON", "json"))}));
}

void DialogueCharacterEditorState::onLoadComplete(const rt::Value&) {
    const rt::Ref<platform::FileReference> file = endDialog();
    // No file or an empty path means there is nothing to read, so the open portrait is kept.
    if (!file || file->get_path().empty()) return;
    // Unreadable or no JSON: said so, and the open portrait stays as it is.
    const std::optional<rt::Value> json = FileDialogListeners::readChosenJson(
        file->get_path(), "portrait", [this](const std::string& message) { statusLine.show(message); });
    if (!json) return;
    const rt::Value parsed = *json;
    const rt::Record* loaded = parsed.asRecord();
    // Checked before anything is replaced, so a JSON file of another kind only shows the message.
    if (!loaded || loaded->get("dialogue_pos").isNull()) return statusLine.show("Not a portrait file: it needs \"dialogue_pos\"");

    const std::string name = file->get_name();
    // Cuts the five characters of ".json" for the log: "hero.json" gives "hero", and a name of
    // five characters or fewer gives an empty one.
    GameLog::trace("Successfully loaded file: " + (name.size() > 5 ? name.substr(0, name.size() - 5) : std::string()));
    // From here on the new record is in place; the reloads and the input fields below follow it,
    // so the form shows the file just read.
    character->jsonFile = parsed;
    reloadCharacter();
    reloadAnimationsDropDown();
    updateCharTypeBox();
    updateTextBox();
    daText->resetDialogue();
    const rt::Record& loadedRecord = record();
    imageInputText->set_text(loadedRecord.get("image").isNull() ? std::string() : loadedRecord.get("image").toString());
    scaleStepper->set_value(loadedRecord.get("scale").toFloat());
    const rt::Array* position = loadedRecord.get("position").asArray();
    // A missing or short position counts as 0 for the absent axis: [12] gives x 12 and y 0.
    xStepper->set_value(position && position->length() > 0 ? position->get(0).toFloat() : 0);
    yStepper->set_value(position && position->length() > 1 ? position->get(1).toFloat() : 0);
}

void DialogueCharacterEditorState::onLoadCancel(const rt::Value&) {
    endDialog();
    GameLog::trace("Cancelled file loading.");
}

void DialogueCharacterEditorState::onLoadError(const rt::Value&) {
    endDialog();
    GameLog::trace("Problem loading file");
    statusLine.show("Problem loading file");
}

// Keeps the part before the first underscore, in lower case and without spaces: "Old Hero_Talk"
// gives "oldhero.json". Without an underscore find returns npos and the whole name is used; an
// empty image gives ".json".
std::string DialogueCharacterEditorState::proposedName(const std::string& image) {
    const std::string trimmed = TextUtil::trim(image);
    std::string name = TextUtil::toLower(trimmed.substr(0, trimmed.find('_')));
    name.erase(std::remove(name.begin(), name.end(), ' '), name.end());
    return name + ".json";
}

void DialogueCharacterEditorState::saveCharacter() {
    const std::string text = rt::Json::stringify(rt::Value(character->jsonFile), "\t");
    // Returns before endDialog, so when there is no text a dialog already open keeps its
    // listeners.
    if (text.empty()) return;
    endDialog();
    _file = rt::make<platform::FileReference>();
    const rt::Ref<OwnerLink<DialogueCharacterEditorState>> link = _link;
    _listeners.attach(
        *_file, [link] { link->get().onSaveComplete(); }, [link] { link->get().onSaveCancel(); },
        [link] { link->get().onSaveError(); });
    _file->save(rt::Value(text), proposedName(imageInputText->text));
}

void DialogueCharacterEditorState::onSaveComplete(const rt::Value&) {
    endDialog();
    OrbG::log->notice(rt::Value("Successfully saved file."));
}

void DialogueCharacterEditorState::onSaveCancel(const rt::Value&) { endDialog(); }

// Unlike a cancel, which ends quietly, a failure is reported both in the log and on the status
// line.
void DialogueCharacterEditorState::onSaveError(const rt::Value&) {
    endDialog();
    OrbG::log->error(rt::Value("Problem saving file"));
    statusLine.show("Problem saving file");
}
