/*
 * Subscribes three callbacks to a file reference's events and turns the file a dialog chose into
 * parsed JSON. `begin` passes through `end` and then `attach`, so one object serves one dialog at
 * a time. A load goes from `endWithJson` through `end` to `readChosenJson`, which gets the text
 * from `readChosenFile`. The static functions keep no state: they log, or hand a message to the
 * function the caller passed.
 */
#include "states/editors/content/FileDialogListeners.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "backend/GameLog.h"
#include "orb/OrbG.h"
#include "orb/system/frontEnds/LogFrontEnd.h"
#include "platform/net/FileFilter.h"
#include "runtime/Error.h"
#include "runtime/Json.h"

namespace {
// Shares its index with `listeners_` and with `handlers` in `attach`, so a change of order or
// length must be made in all three.
const char* const EVENTS[] = {"select", "cancel", "ioError"};
}  // namespace

void FileDialogListeners::attach(platform::FileReference& file, std::function<void()> select,
                                 std::function<void()> cancel, std::function<void()> error) {
    // Takes the previous listeners off this `file` only. Those registered on another reference
    // would be forgotten here yet stay subscribed there, which is why `begin` ends the old
    // reference first.
    detach(&file);
    std::function<void()> handlers[] = {std::move(select), std::move(cancel), std::move(error)};
    for (size_t i = 0; i < listeners_.size(); ++i) {
        // The handler is called unchecked, and an empty std::function throws when called, so all
        // three must be set.
        listeners_[i] = platform::EventListener::make([handler = std::move(handlers[i])](platform::Event&) { handler(); });
        file.addEventListener(EVENTS[i], listeners_[i]);
    }
}

void FileDialogListeners::detach(platform::FileReference* file) {
    for (size_t i = 0; i < listeners_.size(); ++i) {
        if (file && listeners_[i]) file->removeEventListener(EVENTS[i], listeners_[i]);
        listeners_[i] = nullptr;
    }
}

rt::Ref<platform::FileReference> FileDialogListeners::end(rt::Ref<platform::FileReference>& file) {
    // Holds the reference after the caller's slot is emptied, so the listeners can still be taken
    // off it and its path and name read.
    rt::Ref<platform::FileReference> ended = std::move(file);
    file = nullptr;
    detach(ended.get());
    return ended;
}

rt::Ref<rt::Array> FileDialogListeners::filters(const std::string& description, const std::string& extension) {
    return rt::make<rt::Array>(
        std::initializer_list<rt::Value>{rt::Value(rt::make<platform::FileFilter>(description, extension))});
}

std::optional<FileDialogListeners::ChosenJson> FileDialogListeners::endWithJson(
    rt::Ref<platform::FileReference>& file, const std::string& what, const std::function<void(const std::string&)>& report) {
    // Ending comes before reading, so `file` is empty even when the read fails.
    const rt::Ref<platform::FileReference> chosen = end(file);
    // Choosing nothing is no error: `report` stays uncalled.
    if (!chosen || chosen->get_path().empty()) return std::nullopt;
    std::optional<rt::Value> json = readChosenJson(chosen->get_path(), what, report);
    if (!json) return std::nullopt;
    return ChosenJson{std::move(*json), chosen->get_name()};
}

void FileDialogListeners::loaded(const std::string& name) {
    // Cuts five characters whatever they are: "stage.json" gives "stage". The size check keeps the
    // unsigned subtraction from wrapping on shorter names.
    GameLog::trace("Successfully loaded file: " + (name.size() > 5 ? name.substr(0, name.size() - 5) : std::string()));
}

void FileDialogListeners::loadCancelled() { GameLog::trace("Cancelled file loading."); }

void FileDialogListeners::loadFailed(const std::function<void(const std::string&)>& show) {
    GameLog::trace("Problem loading file");
    show("Problem loading file");
}

void FileDialogListeners::saved(const platform::FileReference* file, const std::function<void(const std::string&)>& show) {
    // A null `file` gives an empty path, and the message then ends after "Saved to ".
    saved(file ? file->get_path() : std::string(), show);
}

void FileDialogListeners::saved(const std::string& path, const std::function<void(const std::string&)>& show) {
    OrbG::log->notice(rt::Value("Successfully saved file."));
    show("Saved to " + std::filesystem::path(path).generic_string());
}

void FileDialogListeners::saveFailed(const std::function<void(const std::string&)>& show) {
    OrbG::log->error(rt::Value("Problem saving file"));
    show("Problem saving file");
}

std::optional<std::string> FileDialogListeners::readChosenFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    // An empty file inserts nothing and sets only the fail state of `text`, so the result is an
    // empty string, not none.
    text << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return std::move(text).str();
}

std::optional<rt::Value> FileDialogListeners::readChosenJson(const std::string& path, const std::string& what,
                                                             const std::function<void(const std::string&)>& report) {
    const std::optional<std::string> text = readChosenFile(path);
    if (!text) {
        report("Could not read " + path);
        return std::nullopt;
    }
    // Only rt::Error becomes a report and an empty result; any other exception goes on to the
    // caller.
    try {
        return rt::Json::parse(*text);
    } catch (const rt::Error& error) {
        const std::string message = "Could not read the " + what + " file: " + error.what();
        GameLog::trace(std::string("Problem loading file: ") + error.what());
        if (OrbG::log) OrbG::log->error(rt::Value(message));
        report(message);
        return std::nullopt;
    }
}
