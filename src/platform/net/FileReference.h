#pragma once

#include <optional>
#include <string>

#include "platform/events/EventDispatcher.h"
#include "platform/ui/FileDialogType.h"
#include "runtime/Array.h"
#include "runtime/Reflect.h"

namespace platform {

// A file that the user picks in the desktop's file dialog: `browse` asks for a file to open,
// `save` for a place to write data to. The answer arrives on the main thread as events: "select"
// when a file was chosen (and, for a save, written), "cancel" when the dialog was closed, and an
// IOErrorEvent "ioError" when no dialog could be shown or the file could not be written.
class FileReference : public EventDispatcher {
    RT_CLASS(FileReference);

public:
    FileReference();

    // The chosen file's path; empty before a choice. Read-only to scripts: the file that is read
    // or written is the one the user chose.
    const std::string& get_path() const { return path_; }
    // The bytes that a pending save writes; null when no save is pending.
    const rt::Value& get_data() const { return data_; }
    // The chosen file's name without its folder.
    std::string get_name() const;

    // An open-file dialog offering the files of `typeFilter`'s filters (an array of FileFilter),
    // or every file without one.
    bool browse(const rt::Ref<rt::Array>& typeFilter = nullptr);
    // A save dialog proposing `defaultFileName`; the chosen file gets `data` (a text as its
    // UTF-8 bytes, a byte array as its bytes, null as nothing).
    void save(const rt::Value& data, const std::string& defaultFileName = "");

    // The dialog's answers. Scripts reach the two that take a path only with the path that the
    // user last chose in this reference's dialog (see checkDialogAnswer).
    virtual void openFileDialog_onSelect(const std::string& path);
    virtual void openFileDialog_onCancel();
    virtual void saveFileDialog_onSelect(const std::string& path);
    virtual void saveFileDialog_onCancel();
    // Raises a script error unless `path` is what the user chose in this reference's dialog.
    void checkDialogAnswer(const std::string& path) const;
    // The dialog filter of an array of FileFilter: each filter's extension patterns with "*."
    // removed and ";" turned into ",", joined by ";" ("*.png;*.ogg" gives "png,ogg").
    static std::string dialogFilter(const rt::Array& filters);

protected:
    // A dialog whose select and cancel answers go to this reference's open handlers, and whose
    // failure becomes "ioError".
    void openDialog(FileDialogType type, const std::optional<std::string>& filter,
                    const std::optional<std::string>& defaultPath, const std::optional<std::string>& title);
    void dispatchIOError(const std::string& text);

    std::string path_;
    rt::Value data_;

private:
    // A dialog whose answers go to the save handlers when `saving`, else to the open ones.
    void showDialog(FileDialogType type, const std::optional<std::string>& filter,
                    const std::optional<std::string>& defaultPath, const std::optional<std::string>& title,
                    bool saving);

    std::string dialogPath_;
};

}  // namespace platform
