#pragma once

#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "orb/util/typeLimit/NextState.h"

class EditorWork;
class MusicBeatState;
namespace rt {
class Error;
}

// How an editor meets an error that ends one of its frames (a file's content, a fault of the
// game's own) without losing the work: the error is shown and the editor goes on; when errors
// keep ending its frames, its unsaved work is written to a backup and the editors' hub shows the
// error and where the backup went.
class EditorRecovery {
public:
    // The editor shows `failure`, closes its sub-state (whose frame may be the failing one) and
    // goes on; false once more than a few failures came within a second of the editor's time.
    bool goOn(MusicBeatState& editor, const rt::Error& failure);

    // The hub, showing that `editor` stopped on `failure` and where its work's backup went.
    static NextState leave(const std::string& editor, const rt::Error& failure, EditorWork& work);
    // The backup of an editor whose backup is its file as its save writes it (`text`), named after
    // `base`: its path; none, and nothing written, when nothing is `unsaved`.
    static std::optional<std::string> backUp(bool unsaved, const std::string& base, const std::string& text);

    // The folder of the editors' backups, beside the program.
    static constexpr const char* FOLDER = "backups";
    // `base` followed by "_%Y-%m-%d_%H-%M-%S" of `now` in local time.
    static std::string datedName(const std::string& base, std::time_t now);

private:
    // The editor's times (`MusicBeatState.timePassedOnState`) of the failures of the last second.
    std::vector<double> failures_;
};
