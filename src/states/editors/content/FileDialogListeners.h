#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>

#include "orb/util/OwnerLink.h"
#include "platform/events/EventListener.h"
#include "platform/net/FileReference.h"
#include "runtime/Array.h"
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

    // Ends the dialog whose reference `file` holds: takes its handlers off, empties `file` and
    // hands the reference back (null when none was open).
    rt::Ref<platform::FileReference> end(rt::Ref<platform::FileReference>& file);

    // Ends any dialog `file` holds and puts a new reference there, whose answers reach the
    // owner's handlers through `link` (nobody once the owner is gone); the caller then opens the
    // dialog on it.
    template <class T>
    platform::FileReference& begin(rt::Ref<platform::FileReference>& file, const rt::Ref<OwnerLink<T>>& link,
                                   void (T::*select)(const rt::Value&), void (T::*cancel)(const rt::Value&),
                                   void (T::*error)(const rt::Value&)) {
        end(file);
        file = rt::make<platform::FileReference>();
        auto call = [&link](void (T::*handler)(const rt::Value&)) {
            return [link, handler] {
                if (link->target) (link->target->*handler)(rt::Value());
            };
        };
        attach(*file, call(select), call(cancel), call(error));
        return *file;
    }

    // The filter list of an open dialog that shows one kind of file.
    static rt::Ref<rt::Array> filters(const std::string& description, const std::string& extension);

    // The answers the editors give alike; `show` puts a message on the editor's screen.
    static void loadCancelled();
    static void loadFailed(const std::function<void(const std::string&)>& show);
    // A finished save: "Saved to <the file's path>", shown through `show` as a notice.
    static void saved(const platform::FileReference* file, const std::function<void(const std::string&)>& show);
    static void saved(const std::string& path, const std::function<void(const std::string&)>& show);
    static void saveFailed(const std::function<void(const std::string&)>& show);

    // The JSON in the file a load dialog chose, with the file's name (extension included).
    struct ChosenJson {
        rt::Value json;
        std::string name;
    };
    // Ends the load dialog whose reference `file` holds (see `end`) and reads the JSON in the file
    // it chose (see `readChosenJson`); none when it chose no file or the file cannot be read.
    std::optional<ChosenJson> endWithJson(rt::Ref<platform::FileReference>& file, const std::string& what,
                                          const std::function<void(const std::string&)>& report);
    // Traces a finished load of the file named `name`, without its ".json".
    static void loaded(const std::string& name);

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
