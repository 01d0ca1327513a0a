// The stage file writer: the objects back into the record's "objects" list in drawing order,
// the whole record printed as tab-indented JSON and handed to the save dialog.

#include <filesystem>

#include "backend/Mods.h"
#include "orb/OrbG.h"
#include "orb/system/frontEnds/LogFrontEnd.h"
#include "runtime/Json.h"
#include "states/editors/content/EditorFolders.h"
#include "states/editors/content/FileDialogListeners.h"
#include "states/editors/stage/StageEditorMetaSprite.h"
#include "runtime/Error.h"
#include "states/editors/stage/StageEditorState.h"

// Rebuilds the "objects" list from stageSprites and writes it into the live stageJson, so calling
// this changes the record in memory. Entries that are not a StageEditorMetaSprite are left out. If
// stageJson is not a record, nothing is touched.
void StageEditorState::saveObjectsToJson() {
    rt::Record* record = stageJson.asRecord();
    if (!record) return;
    auto objects = rt::make<rt::Array>();
    for (const rt::Value& entry : rt::deref(stageSprites).items)
        if (const auto* meta = entry.as<StageEditorMetaSprite>()) objects->push(rt::Value(meta->formatToJson()));
    record->set("objects", rt::Value(objects));
}

// Not a plain read: the sprites are written back into stageJson first, so the text holds their
// present state.
std::string StageEditorState::stageText() {
    saveObjectsToJson();
    return rt::Json::stringify(stageJson, "\t");
}

// Prints the whole stage and compares it with the mark, so this is too heavy to call in each
// frame.
bool StageEditorState::hasUnsavedEdits() { return unsavedMark_.differs(stageText()); }

// False takes the present text as the new mark, true drops the mark. The argument is returned
// because scripts use this as a property setter.
bool StageEditorState::set_unsavedProgress(bool unsaved) {
    if (unsaved) unsavedMark_.forget();
    else unsavedMark_.take(stageText());
    return unsaved;
}

// Has to be called before create(): marked_ makes create() skip taking a fresh mark, so edits
// carried over from the replaced editor still count as unsaved.
void StageEditorState::keepMarkOf(const StageEditorState& replaced) {
    unsavedMark_ = replaced.unsavedMark_;
    marked_ = true;
}

void StageEditorState::saveData() {
    // _file is set while a file dialog is open. A second one would overwrite the listeners that
    // removeListeners() needs for the first.
    if (_file) return;
    const std::string data = stageText();
    if (data.empty()) return;
    // The mark is given the exact text handed to the dialog, because saveDone() is later called
    // without any text.
    unsavedMark_.saving(data);
    _file = rt::make<platform::FileReference>();
    _saveSelect = listener(&StageEditorState::onSaveComplete);
    _saveCancel = listener(&StageEditorState::onSaveCancel);
    _saveError = listener(&StageEditorState::onSaveError);
    _file->addEventListener("select", _saveSelect);
    _file->addEventListener("cancel", _saveCancel);
    _file->addEventListener("ioError", _saveError);
    // With no stage name, as after "Load Template", the suggested file is "new-stage.json".
    _file->save(rt::Value(data),
                editorfolders::savePath("stages/", (lastLoadedStage.empty() ? std::string("new-stage") : lastLoadedStage) + ".json"));
}

void StageEditorState::onSaveComplete(const rt::Value&) {
    if (!_file) return;
    // The path is read before _file is moved away below.
    const std::filesystem::path saved(_file->get_path());
    removeListeners(_saveSelect, _saveCancel, _saveError);
    // The local reference keeps the file object alive for the call to saved(), while _file is
    // already null and free for the next dialog.
    const rt::Ref<platform::FileReference> file = std::move(_file);
    _file = nullptr;
    FileDialogListeners::saved(file.get(), [this](const std::string& message) { showOutput(message, false); });
    unsavedMark_.saveDone();
    // A file saved into one of the stage folders is a stage of the drop-down from now on, and
    // the stage the editor holds: Reload reads it back.
    std::error_code error;
    // The extension has to match in exact case. The error argument makes equivalent() return false
    // instead of throwing when a folder cannot be examined.
    if (saved.extension() == ".json")
        for (const std::string& folder : Mods::directoriesWithFile("assets/shared/", "stages/"))
            if (std::filesystem::equivalent(saved.parent_path(), folder, error)) {
                // The stem drops folder and extension: "stages/park.json" gives "park".
                lastLoadedStage = saved.stem().string();
                break;
            }
    reloadStageDropDown();
}

// Neither a cancel nor an error calls saveDone(), so the edits are not taken as saved.
void StageEditorState::onSaveCancel(const rt::Value&) {
    if (!_file) return;
    removeListeners(_saveSelect, _saveCancel, _saveError);
    _file = nullptr;
}

void StageEditorState::onSaveError(const rt::Value&) {
    if (!_file) return;
    removeListeners(_saveSelect, _saveCancel, _saveError);
    _file = nullptr;
    OrbG::log->error(rt::Value("Problem saving file"));
    showOutput("Problem saving file", true);
}
