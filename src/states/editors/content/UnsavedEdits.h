#pragma once

#include <functional>
#include <optional>
#include <string>

class OrbState;

// The one way an editor drops unsaved edits: every action that would lose them (leaving the
// editor, reloading or replacing what it edits) asks through here first.
namespace unsavededits {

// "There's unsaved progress,\nare you sure you want to <verb>?"
std::string question(const std::string& verb);

// Runs `drop` at once when nothing is unsaved; otherwise opens a prompt over `editor` asking
// `ask`, whose button `accept` ("OK" when null) runs `drop` and whose "Cancel" keeps the edits.
void confirmDrop(OrbState& editor, bool unsaved, const std::string& ask, const std::optional<std::string>& accept,
                 std::function<void()> drop);

// The editors hub, with the menu music.
void toHub();

// Leaves `editor` by `wayOut`: at once when nothing is unsaved, else after "Exit" in an
// ExitConfirmationPrompt, which hides the pointer first.
void leave(OrbState& editor, bool unsaved, std::function<void()> wayOut = toHub);

}  // namespace unsavededits
