#pragma once

#include <optional>
#include <string>

#include "platform/ui/FileDialogType.h"
#include "runtime/Reflect.h"
#include "runtime/Value.h"

namespace platform {

// The desktop's own open, choose-folder and save dialogs. `browse` returns at once: the dialog
// runs on a worker thread, and its answer comes back to the main thread, where the frame's turn
// (MainThreadQueue) calls `onSelect` with the chosen path (`onSelectMultiple` with the array of
// paths for OPEN_MULTIPLE, else `onSelect` with the first), `onCancel` with nothing, or
// `onError` with the reason when no dialog could be shown. A dialog object may be dropped while
// its dialog is open; it lives on until the answer has been handed over, or until `closeAll`.
// A dialog a script opens counts against the scripts' bound on threads (ScriptStarts) while its
// worker waits, and closes unanswered as the script ends.
class FileDialog : public rt::Object {
    RT_CLASS(FileDialog);

public:
    rt::Value onSelect;
    rt::Value onSelectMultiple;
    rt::Value onCancel;
    rt::Value onError;

    // `filter`: groups of extensions without "*.", groups separated by ";", the extensions of a
    // group by "," ("png,ogg;json"); none for every file. True: the dialog is on its way.
    bool browse(FileDialogType type = FileDialogType::OPEN, const std::optional<std::string>& filter = {},
                const std::optional<std::string>& defaultPath = {}, const std::optional<std::string>& title = {});

    // Whether a dialog is open or its answer is yet to be handed over.
    static bool anyOpen();

    // Main thread: closes every dialog still open and waits for their threads; none of them
    // answers. The program's exit runs it, so that no dialog's thread outlives what it uses.
    static void closeAll();
};

}  // namespace platform
