#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/FileDialogCancel.h"
#include "platform/ui/FileDialogType.h"

namespace platform {

// What a file dialog shows. `filter` lists groups of extensions: groups separated by ";", the
// extensions of a group by "," ("png,ogg;json"); empty for every file.
struct FileDialogRequest {
    FileDialogType type = FileDialogType::OPEN;
    std::string filter;
    std::string defaultPath;
    std::string title;
    // The environment ("NAME=value") that the dialog runs in, taken on the calling thread, so
    // that the worker never reads the process's own while the main thread may change it.
    std::vector<std::string> environment;
    // Ends the dialog early when cancelled (none: it stays until the user answers).
    std::shared_ptr<const FileDialogCancel> cancel;

    // The value of `name` in `environment`; empty when unset.
    std::string env(std::string_view name) const;
};

struct FileDialogAnswer {
    enum class Kind { Selected, Cancelled, Failed };
    Kind kind = Kind::Cancelled;
    std::vector<std::string> paths;  // the chosen files or folder, when selected
    std::string error;               // why, when failed
};

// Shows the desktop's own file dialog and waits for the user: the file-chooser portal over the
// session's D-Bus when one answers, else zenity, else a "no file dialog available" failure.
// Blocks for as long as the dialog is open, so it runs on a worker thread; it touches nothing of
// the caller's or the process's environment, only `request.environment`. Setting
// GROOBA_NO_FILE_PORTAL there skips the portal. `request.cancel` ends the wait: the dialog is
// closed and the answer is Cancelled.
class NativeFileDialog {
public:
    static FileDialogAnswer show(const FileDialogRequest& request);
    // Loads what `show` uses on first use (GIO), on the calling thread: what a program loads
    // before it arranges to end its dialogs at exit is still there when it ends them.
    static void prepare();

    // The filter's groups, each a list of extensions without "*.".
    static std::vector<std::vector<std::string>> filterGroups(const std::string& filter);

private:
    // None when no portal answers on the session bus.
    static std::optional<FileDialogAnswer> showPortal(const FileDialogRequest& request);
    // None when zenity cannot run (not installed, no display).
    static std::optional<FileDialogAnswer> showZenity(const FileDialogRequest& request);
};

}  // namespace platform
