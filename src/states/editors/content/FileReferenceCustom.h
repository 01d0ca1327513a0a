#pragma once

#include <optional>
#include <string>

#include "platform/net/FileReference.h"
#include "platform/ui/FileDialogType.h"
#include "runtime/Reflect.h"

// The file reference of the editors' dialogs: a browse that takes the dialog's mode, default
// path and title, and a record of where the last save went.
class FileReferenceCustom : public platform::FileReference {
    RT_CLASS(FileReferenceCustom);

public:
    FileReferenceCustom();

    // The path that the last save dialog returned; none (null) before one.
    std::optional<std::string> _trackSavedPath;

    // Clears the stored data and path and shows the dialog of `mode`, offering the extensions
    // of `typeFilter` (an array of FileFilter; every file without one). Always true.
    bool browseEx(platform::FileDialogType mode = platform::FileDialogType::OPEN,
                  const std::optional<std::string>& defaultPath = {}, const std::optional<std::string>& title = {},
                  const rt::Ref<rt::Array>& typeFilter = nullptr);
    void saveFileDialog_onSelect(const std::string& path) override;
};
