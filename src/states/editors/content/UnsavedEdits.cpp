/*
 * Guards the actions that would lose edits: with nothing unsaved the action runs at once and no
 * substate opens, otherwise it is wrapped as a runtime function and handed to a prompt.
 * `confirmDrop` uses the general Prompt and `leave` the exit one, with `toHub` as its default way
 * out.
 */
#include "states/editors/content/UnsavedEdits.h"

#include "backend/MusicBeatState.h"
#include "backend/Paths.h"
#include "orb/OrbG.h"
#include "orb/system/frontEnds/SoundFrontEnd.h"
#include "runtime/Function.h"
#include "states/editors/MasterEditorMenu.h"
#include "states/editors/content/ExitConfirmationPrompt.h"
#include "states/editors/content/Prompt.h"

namespace unsavededits {

namespace {

rt::Value callable(const char* name, std::function<void()> body) {
    // The wrapper owns `body`, so the action outlives the call that opened the prompt.
    return rt::Value(rt::makeFunction(name, 0, [body = std::move(body)](std::span<const rt::Value>) {
        body();
        return rt::Value();
    }));
}

}  // namespace

std::string question(const std::string& verb) { return "There's unsaved progress,\nare you sure you want to " + verb + "?"; }

void confirmDrop(OrbState& editor, bool unsaved, const std::string& ask, const std::optional<std::string>& accept,
                 std::function<void()> drop) {
    if (!unsaved) {
        drop();
        return;
    }
    // The null value is the prompt's `noFunction`, which would run after accepting as well. `drop`
    // itself runs before the prompt closes.
    editor.openSubState(rt::make<Prompt>(ask, callable("drop", std::move(drop)), rt::Value(), accept));
}

void toHub() {
    MusicBeatState::switchState(NextState(rt::Ref<OrbState>(rt::make<MasterEditorMenu>())));
    OrbG::sound->playMusic(rt::Value(Paths::music("menuTheme")));
}

void leave(OrbState& editor, bool unsaved, std::function<void()> wayOut) {
    if (!unsaved) {
        wayOut();
        return;
    }
    editor.openSubState(rt::make<ExitConfirmationPrompt>(rt::Value(), callable("wayOut", std::move(wayOut))));
}

}  // namespace unsavededits
