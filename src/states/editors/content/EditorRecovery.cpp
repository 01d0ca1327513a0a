/*
 * Decides what happens after an error ends an editor's frame. `goOn` reports it and lets the
 * editor continue until failures come too quickly; `leave` then tries to back the work up and
 * builds the hub state that tells the user. An editor can implement its backup with `backUp`,
 * which names the file by `fileNamePart` and `datedName`.
 */
#include "states/editors/content/EditorRecovery.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "backend/GameLog.h"
#include "backend/MusicBeatState.h"
#include "orb/OrbG.h"
#include "orb/system/frontEnds/LogFrontEnd.h"
#include "runtime/Error.h"
#include "runtime/FileWrites.h"
#include "states/editors/MasterEditorMenu.h"
#include "states/editors/content/EditorWork.h"

namespace {

constexpr double kWindowSeconds = 1;
constexpr size_t kMostFailures = 3;

// A name typed into an editor, as a backup's file name: anything but letters, digits, "-" and "_"
// (a folder separator, "..") becomes "_".
std::string fileNamePart(std::string name) {
    // The cast is needed because `isalnum` is undefined for negative `char` values, as bytes
    // outside ASCII can be. "../my song" becomes "___my_song".
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '_') c = '_';
    return name;
}

}  // namespace

bool EditorRecovery::goOn(MusicBeatState& editor, const rt::Error& failure) {
    const double now = MusicBeatState::timePassedOnState;
    // Failures at 10.0, 10.3, 10.6 and 10.9 make four within the window, so the last returns
    // false. Had the fourth come at 11.5, only 10.6 would remain beside it and the editor would go
    // on.
    std::erase_if(failures_, [now](double at) { return !(now - at <= kWindowSeconds); });
    failures_.push_back(now);
    if (failures_.size() > kMostFailures) return false;
    const std::string message = std::string("The editor met an error and goes on:\n") + failure.what();
    GameLog::trace(message);
    if (OrbG::log) OrbG::log->error(rt::Value(message));
    if (editor.subState) editor.closeSubState();
    editor.showFailure(message);
    return true;
}

NextState EditorRecovery::leave(const std::string& editor, const rt::Error& failure, EditorWork& work) {
    std::string message = "The " + editor + " stopped on an error:\n" + failure.what();
    // A failed backup must not keep the user from reaching the hub, so its error only becomes part
    // of the message.
    try {
        if (const std::optional<std::string> kept = work.backUpWork()) message += "\nYour unsaved work is in " + *kept;
    } catch (const std::exception& e) {
        message += std::string("\nYour unsaved work could not be written: ") + e.what();
    }
    GameLog::trace(message);
    return MusicBeatState::showingFailure(rt::make<MasterEditorMenu>(), message);
}

std::optional<std::string> EditorRecovery::backUp(bool unsaved, const std::string& base, const std::string& text) {
    if (!unsaved) return std::nullopt;
    rt::FileWrites::makeFolders(FOLDER, rt::FileWrites::Whose::Game);
    const std::string path = std::string(FOLDER) + "/" + datedName(fileNamePart(base), std::time(nullptr)) + ".json";
    if (const std::error_code error = rt::FileWrites::replace(path, text, rt::FileWrites::Whose::Game))
        throw rt::Error(rt::Value("Could not write \"" + path + "\": " + error.message()));
    return path;
}

std::string EditorRecovery::datedName(const std::string& base, std::time_t now) {
    // The stamp takes 20 characters and its terminator, which fits for four-digit years.
    char date[32];
    std::tm local{};
    localtime_r(&now, &local);
    std::strftime(date, sizeof date, "_%Y-%m-%d_%H-%M-%S", &local);
    return base + date;
}
