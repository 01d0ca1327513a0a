#pragma once

#include <optional>
#include <string>

namespace platform {
class Stage;
}

// The window's close while a modder's work is unsaved. In an editor holding unsaved work the
// close is held and the editor asks: "Save" runs the editor's save and closes once the work is
// written (a save cancelled or failed stays), "Discard" closes, "Cancel" stays. A close that
// cannot be held (the system ending the program), and any close during a play test of unsaved
// chart edits, write the work to a backup, which the next start names.
namespace windowclose {

// Listens to the stage's "close" ahead of its other listeners, and names the backups the last
// run's closes wrote over the first state of this one.
void install(platform::Stage& stage);

// The list of the backups closes wrote, one path a line, until a start names them.
constexpr const char* NOTE = "backups/kept-at-close.txt";
// The message naming the backups of the note, which is then removed; none without a note.
std::optional<std::string> takeNote();

}  // namespace windowclose
