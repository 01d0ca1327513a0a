/*
 * Extends the platform's file reference with a browse that takes mode, path and title, and
 * remembers where a save went. The reflection block at the end offers both to scripts.
 */
#include "states/editors/content/FileReferenceCustom.h"

FileReferenceCustom::FileReferenceCustom() = default;

bool FileReferenceCustom::browseEx(platform::FileDialogType mode, const std::optional<std::string>& defaultPath,
                                   const std::optional<std::string>& title, const rt::Ref<rt::Array>& typeFilter) {
    // Cleared before the dialog opens, so nothing of an earlier file remains while the new answer
    // is pending.
    data_ = rt::Value();
    path_.clear();
    openDialog(mode, typeFilter ? std::optional(dialogFilter(*typeFilter)) : std::nullopt, defaultPath, title);
    return true;
}

void FileReferenceCustom::saveFileDialog_onSelect(const std::string& path) {
    // Recorded before the base class handles the answer, so whatever that runs already sees the
    // new path.
    _trackSavedPath = path;
    FileReference::saveFileDialog_onSelect(path);
}

RT_REFLECT(FileReferenceCustom, "states.editors.content.FileReferenceCustom", platform::FileReference) {
    r.construct([](rt::Args) { return rt::make<FileReferenceCustom>(); });
    r.field("_trackSavedPath", &FileReferenceCustom::_trackSavedPath);
    r.method("browseEx", &FileReferenceCustom::browseEx, {rt::Value(), rt::Value(), rt::Value(), rt::Value()});
    r.method("saveFileDialog_onSelect", [](FileReferenceCustom* f, const std::string& path) {
        // Calls by reflection pass this check first; direct C++ calls skip it.
        f->checkDialogAnswer(path);
        f->saveFileDialog_onSelect(path);
    });
}
