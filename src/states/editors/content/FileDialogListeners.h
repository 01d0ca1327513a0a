#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>

#include "platform/events/EventListener.h"
#include "platform/net/FileReference.h"
#include "runtime/Value.h"

// An editor's handlers of one native file dialog's answers ("select", "cancel", "ioError"),
// subscribed to the dialog's file reference and taken off again when the dialog has ended, so
// that a late answer of a replaced dialog reaches nobody.
class FileDialogListeners {
public:
    void attach(platform::FileReference& file, std::function<void()> select, std::function<void()> cancel,
                std::function<void()> error);
    // Takes the handlers off `file` (null: nothing to take off) and forgets them.
    void detach(platform::FileReference* file);

    // The whole text of the file the user chose; none when it cannot be read.
    static std::optional<std::string> readChosenFile(const std::string& path);
    // The JSON value in the file the user chose; none when the file cannot be read or holds no
    // JSON, after `report` was given the message ("Could not read the <what> file: ..."), which
    // also goes to the trace and the engine's log.
    static std::optional<rt::Value> readChosenJson(const std::string& path, const std::string& what,
                                                   const std::function<void(const std::string&)>& report);

private:
    std::array<rt::Ref<platform::EventListener>, 3> listeners_;
};
